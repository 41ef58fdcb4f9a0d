// What a screen reader says of the main window's questions, and when: each
// announcement waits until the sound of the handler that made it has been
// heard out, and so does a focus move that hiding the focused button causes,
// so that the reader never speaks over the notes. An announcement is the
// name of a notification of no size that appears on the accessibility bus:
// screen readers speak a notification when it shows, wherever the focus is,
// and nothing of it is drawn.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <functional>
#include <vector>

class QWidget;

namespace ui {

class Announcer : public QObject {
    Q_OBJECT
public:
    // From the end of a handler's last note until its sound is heard out (below
    // -60 dBFS): the sound output's lead, about 140 ms, and the piano's release,
    // longest for the wrong-answer signal's low notes (about 520 ms); with room
    // for a screen reader that speaks sooner than Orca's 40 ms.
    static constexpr int SoundTailMilliseconds = 1000;

    // The notification is a child of window.
    explicit Announcer(QWidget* window);

    // A handler starts: until it ends, nothing is announced and no focus moves.
    void handlerStarted();
    // The handler has ended: what it left to say is said once its sound is out.
    void handlerEnded();

    // Says text once the running handler's sound is out; a later
    // announcement made before then replaces it.
    void announceWhenQuiet(const QString& text);
    // Adds text to what the running handler leaves to say, or says it alone
    // at the next quiet moment when that has been said; then runs shown, for
    // what the window shows with it.
    void announceAlsoWhenQuiet(const QString& text, std::function<void()> shown);
    // Hides widget; when it held the focus, the focus moves on as Tab would
    // have moved it then, once the running handler's sound is out.
    void hideQuietly(QWidget* widget);

    // The last text said, for tests; empty before the first.
    QString lastAnnouncement() const { return last_; }

signals:
    void announced(const QString& text);

private:
    void speak();

    QWidget* notification_;
    QTimer quiet_;
    int runningHandlers_ = 0;
    QString pending_;
    std::vector<std::function<void()>> pendingShown_;
    QPointer<QWidget> pendingFocus_;
    QString last_;
};

} // namespace ui
