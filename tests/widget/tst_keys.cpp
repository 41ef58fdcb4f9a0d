// The main window's keys: the table of answer and action keys, keys of hidden
// or greyed buttons, modifiers and auto-repeat, keys queued behind a click;
// and what a screen reader is told, with the focus move that waits for it.
#include "QuizFixture.h"
#include "quiz/QuizState.h"
#include "quiz/ScaleTypes.h"
#include "ui/Announcer.h"
#include "ui/AnswerKeys.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QSignalSpy>
#include <QTest>
#include <qpa/qwindowsysteminterface.h>

namespace {

std::vector<int> answeredTypes(const TestEnvironment& environment) {
    std::vector<int> types;
    for (const history::AnswerRecord& answer : environment.recordedAnswers()) {
        types.push_back(answer.answered);
    }
    return types;
}

// The types answered by pressing the first level's keys in order until the
// asked one: E, R, T, Y are types 1 to 4.
std::vector<int> answersUpTo(int asked) {
    // For an asked type of 3 this gives 1, 2, 3: two wrong answers, then the right one. Keys after
    // it add nothing, since the right answer closes the question.
    std::vector<int> types;
    for (int type = 1; type <= asked; ++type) {
        types.push_back(type);
    }
    return types;
}

// The event goes straight to the window and is handled before this returns, so results can be
// checked on the next line. It passes by the focused widget and carries no text, so only the key
// code and modifiers count.
void pressKey(QWidget* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              bool autoRepeat = false) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers, QString(), autoRepeat);
    QApplication::sendEvent(window, &press);
}

// Delivers a left click and keys through the window system's queue, as a
// learner's hand does, rather than straight to the widgets.
void queueClick(QWidget* widget) {
    // Aims at the middle of the widget. The window system needs the point twice more, relative to
    // the window and to the screen.
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    // Child widgets usually have no native window of their own, so the event is addressed to the
    // top-level one.
    QWindow* window = widget->window()->windowHandle();
    const QPointF inWindow = widget->mapTo(widget->window(), local);
    const QPointF global = widget->mapToGlobal(local);
    // The first button argument is the state after the event and the second the button that
    // changed: left and left for the press, none and left for the release.
    QWindowSystemInterface::handleMouseEvent(window, inWindow, global, Qt::LeftButton,
                                             Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window, inWindow, global, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
}

// Nothing is handled here. The events wait in the same queue as those of queueClick() until the
// event loop runs, and keep their order there.
void queueKey(QWidget* widget, int key) {
    QWindow* window = widget->window()->windowHandle();
    QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyPress, key, Qt::NoModifier);
    QWindowSystemInterface::handleKeyEvent(window, QEvent::KeyRelease, key, Qt::NoModifier);
}

} // namespace

class KeysTest : public ProgramTest {
    Q_OBJECT

private slots:
    void eachLetterHasItsMeaning() {
        // Qt's key codes for A to Z are consecutive and equal to the ASCII capitals, which the
        // conversion to a letter relies on.
        for (int key = Qt::Key_A; key <= Qt::Key_Z; ++key) {
            const char letter = char('A' + (key - Qt::Key_A));
            const ui::KeyMeaning meaning = ui::keyMeaning(key, Qt::NoModifier, false);
            // A letter's place in AnswerKeys is its scale type less one: E is at index 0 and means
            // type 1. A letter that is not found must be one of the five action keys or mean
            // nothing.
            const auto* answer = std::find(ui::AnswerKeys.begin(), ui::AnswerKeys.end(), letter);
            if (answer != ui::AnswerKeys.end()) {
                QCOMPARE(meaning.command, ui::KeyCommand::Answer);
                QCOMPARE(meaning.scaleType, int(answer - ui::AnswerKeys.begin()) + 1);
            } else {
                const ui::KeyCommand expected = letter == 'N'   ? ui::KeyCommand::Ask
                                                : letter == 'B' ? ui::KeyCommand::Replay
                                                : letter == 'X' ? ui::KeyCommand::GiveUp
                                                : letter == 'C' ? ui::KeyCommand::Contrast
                                                : letter == 'V' ? ui::KeyCommand::SlowReplay
                                                                : ui::KeyCommand::None;
                QCOMPARE(meaning.command, expected);
            }
            // Shift (or Caps Lock) changes nothing; Ctrl, Alt, Meta and a held
            // key's repeats mean nothing.
            QCOMPARE(ui::keyMeaning(key, Qt::ShiftModifier, false).command, meaning.command);
            for (const Qt::KeyboardModifier held :
                 {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
                QCOMPARE(ui::keyMeaning(key, held, false).command, ui::KeyCommand::None);
            }
            QCOMPARE(ui::keyMeaning(key, Qt::NoModifier, true).command, ui::KeyCommand::None);
        }
        // Space and Return must stay free, since they press the focused button.
        for (const int other : {int(Qt::Key_Space), int(Qt::Key_Return), int(Qt::Key_1),
                                int(Qt::Key_Eacute), int(Qt::Key_F1)}) {
            QCOMPARE(ui::keyMeaning(other, Qt::NoModifier, false).command, ui::KeyCommand::None);
        }
    }

    void answerKeysPressOnlyShownAndEnabledButtons_data() {
        QTest::addColumn<int>("level");
        for (int level = 1; level <= 5; ++level) {
            QTest::addRow("level %d", level) << level;
        }
    }

    void answerKeysPressOnlyShownAndEnabledButtons() {
        QFETCH(int, level);
        QAction* items[] = {form->Ascendants1, form->Descendants1, form->Ascendantsetdescendants1,
                            form->Simultans1, form->N2};
        // The level command comes before the question, because it would end one already open.
        emit items[level - 1]->triggered();
        pressKey(form, Qt::Key_N);
        QVERIFY(quiz::QuestionOpen);
        const int asked = quiz::ScaleType;
        // Types 5..16: hidden below their level, greyed from it on.
        for (int type = 5; type <= 16; ++type) {
            // AnswerKeys is indexed from 0 and the types from 1; the letter's distance from A is
            // then added to Key_A.
            pressKey(form, Qt::Key_A + (ui::AnswerKeys[type - 1] - 'A'));
        }
        // Twelve keys were pressed on an open question, and none may leave a record or a wrong
        // answer in the score.
        QVERIFY(answeredTypes(*environment).empty());
        QCOMPARE(form->Label5->text(), QStringLiteral("Fausses : 0"));
        // The asked type is one of these four, whichever the quiz drew, so the question is always
        // answered by the end. If it is 3, E and R are wrong, T is right, and Y comes too late to
        // count.
        for (const char key : {'E', 'R', 'T', 'Y'}) {
            pressKey(form, Qt::Key_A + (key - 'A'));
        }
        QCOMPARE(answeredTypes(*environment), answersUpTo(asked));
        QCOMPARE(form->Label4->text(), QStringLiteral("Justes : 1"));
    }

    void actionKeysActAsTheirButtonsWhenShown() {
        // Before any question: nothing to replay or give up.
        pressKey(form, Qt::Key_B);
        pressKey(form, Qt::Key_X);
        QVERIFY(environment->heardPitches().empty());
        QCOMPARE(form->Label6->text(), QStringLiteral("Abandons : 0"));

        pressKey(form, Qt::Key_N);
        QCOMPARE(form->Label3->text(), QStringLiteral("Questions: 1"));
        // One playing of the question gives sixteen pitches, so the replay below brings the total
        // to 32.
        QCOMPARE(environment->heardPitches().size(), std::size_t(16));
        // The question button is hidden while the question is open.
        pressKey(form, Qt::Key_N);
        QCOMPARE(form->Label3->text(), QStringLiteral("Questions: 1"));
        pressKey(form, Qt::Key_B);
        QCOMPARE(environment->heardPitches().size(), std::size_t(32));
        pressKey(form, Qt::Key_X);
        QCOMPARE(form->Label6->text(), QStringLiteral("Abandons : 1"));
        QCOMPARE(form->Label9->text(), quiz::scaleName(quiz::ScaleType));
    }

    void modifiersAndRepeatsPressNothing() {
        for (const Qt::KeyboardModifier held :
             {Qt::ControlModifier, Qt::AltModifier, Qt::MetaModifier}) {
            pressKey(form, Qt::Key_N, held);
        }
        // The last argument marks the press as a repeat of a held key, which must not ask a
        // question either.
        pressKey(form, Qt::Key_N, Qt::NoModifier, true);
        QCOMPARE(form->Label3->text(), QStringLiteral("Questions: 0"));
        // With Shift held (a capital, as with Caps Lock), a key acts.
        pressKey(form, Qt::Key_N, Qt::ShiftModifier);
        QCOMPARE(form->Label3->text(), QStringLiteral("Questions: 1"));
        // A held answer key answers once.
        const int wrong = quiz::ScaleType == 1 ? 2 : 1;
        // If type 1 was asked, the wrong type is 2, at index 1 of the table: the key R.
        const int key = Qt::Key_A + (ui::AnswerKeys[wrong - 1] - 'A');
        pressKey(form, key);
        pressKey(form, key, Qt::NoModifier, true);
        pressKey(form, key, Qt::NoModifier, true);
        // A wrong answer leaves the question open, so repeats that counted would make this 2 or 3.
        QCOMPARE(form->Label5->text(), QStringLiteral("Fausses : 1"));
    }

    void keysQueuedBehindAClickComeAfterIt() {
        // All events are queued before any is handled. If a key overtook the click, it would find
        // no open question and its answer would be lost, leaving the recorded types short.
        queueClick(form->BitBtn1);
        for (const int key : {Qt::Key_E, Qt::Key_R, Qt::Key_T, Qt::Key_Y}) {
            queueKey(form, key);
        }
        // The waiting comparison runs the event loop, and that is what delivers the queue.
        QTRY_COMPARE(form->Label4->text(), QStringLiteral("Justes : 1"));
        QCOMPARE(answeredTypes(*environment), answersUpTo(environment->recordedAnswers()[0].asked));
    }

    void eachButtonNamesItsKey() {
        for (int type = 1; type <= 16; ++type) {
            // A screen reader reads the description after the button's name, so this is how the
            // key becomes known without sight of the window.
            QCOMPARE(form->answerButton(type)->accessibleDescription(),
                     QStringLiteral("Touche ") + QLatin1Char(ui::AnswerKeys[type - 1]));
        }
        QCOMPARE(form->BitBtn1->accessibleDescription(),
                 QStringLiteral("Joue une nouvelle gamme à reconnaître. Touche N"));
        QCOMPARE(form->BitBtn4->accessibleDescription(),
                 QStringLiteral("Rejoue la gamme de la question. Touche B"));
        QCOMPARE(form->BitBtn3->accessibleDescription(),
                 QStringLiteral("Abandonne la question et affiche le nom de la gamme. Touche X"));
    }

    void eachResultIsAnnouncedOnceTheSoundIsOut() {
        form->activateWindow();
        // Qt gives a focus widget only in an active window, so the focus checks would fail without
        // this wait.
        QVERIFY(QTest::qWaitForWindowActive(form));
        QCOMPARE(QApplication::focusWidget(), form->BitBtn1);
        ui::Announcer& announcer = form->announcer();

        pressKey(form, Qt::Key_N);
        // The focused question button hides; the focus waits with the
        // announcement for the sound to be out, then moves on as Tab would.
        QCOMPARE(QApplication::focusWidget(), nullptr);
        // Holds because pressKey() returns before the event loop runs again, so no timer has had a
        // chance to fire.
        QCOMPARE(announcer.lastAnnouncement(), QString());
        QTRY_COMPARE(announcer.lastAnnouncement(),
                     QStringLiteral("Question prête : à vous de répondre."));
        QCOMPARE(QApplication::focusWidget(), form->Button11);

        const int asked = quiz::ScaleType;
        // Picks type 2 if type 1 was asked and type 1 otherwise, then takes one off for the index.
        pressKey(form, Qt::Key_A + (ui::AnswerKeys[(asked == 1 ? 2 : 1) - 1] - 'A'));
        QTRY_COMPARE(announcer.lastAnnouncement(),
                     QStringLiteral("Faux : la question reste ouverte."));
        pressKey(form, Qt::Key_A + (ui::AnswerKeys[asked - 1] - 'A'));
        // One wrong and one right answer give the mark of 10.
        QTRY_COMPARE(announcer.lastAnnouncement(),
                     QStringLiteral("Juste : %1. Note : 10 sur 20.").arg(quiz::scaleName(asked)));

        // The text awaited next was heard before, but the announcement now standing is that of the
        // right answer, so the wait still proves a new one.
        pressKey(form, Qt::Key_N);
        QTRY_COMPARE(announcer.lastAnnouncement(),
                     QStringLiteral("Question prête : à vous de répondre."));
        pressKey(form, Qt::Key_X);
        QTRY_COMPARE(announcer.lastAnnouncement(),
                     QStringLiteral("Abandon : %1.").arg(quiz::scaleName(quiz::ScaleType)));
    }

    void anAnnouncementWaitsForTheNextSoundToEnd() {
        // The spy counts announcements, as the last text alone could not tell one from two of the
        // same.
        QSignalSpy announced(&form->announcer(), &ui::Announcer::announced);
        pressKey(form, Qt::Key_N);
        // A replay before the first announcement is made: one announcement,
        // after the replay's sound.
        pressKey(form, Qt::Key_B);
        QTRY_COMPARE(announced.count(), 1);
        // Waits 200 ms beyond the tail after a sound, so that a second announcement would have had
        // time to arrive and be counted.
        QTest::qWait(ui::Announcer::SoundTailMilliseconds + 200);
        QCOMPARE(announced.count(), 1);
    }
};

QTEST_MAIN(KeysTest)
#include "tst_keys.moc"
