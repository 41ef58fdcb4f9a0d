// The millisecond sleep on the user-interface thread: it waits at least its
// time, the window keeps repainting meanwhile, and clicks that arrive during
// the wait are handled only after it.
#include "platform/Clock.h"
#include "platform/Toolkit.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>

namespace {

class PaintCounter : public QWidget {
public:
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override { ++paints; }
};

// Delivers a left click through the window system's queue, as a real
// mouse does, rather than straight to the widget.
void queueClick(QWidget* widget) {
    const QPointF local(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(local);
    QWindow* window = widget->window()->windowHandle();
    const QPointF inWindow = widget->mapTo(widget->window(), local);
    QWindowSystemInterface::handleMouseEvent(window, inWindow, global, Qt::LeftButton,
                                             Qt::LeftButton, QEvent::MouseButtonPress);
    QWindowSystemInterface::handleMouseEvent(window, inWindow, global, Qt::NoButton, Qt::LeftButton,
                                             QEvent::MouseButtonRelease);
}

} // namespace

class SleepTest : public QObject {
    Q_OBJECT

private slots:
    void clicksDuringTheWaitAreHandledAfterIt() {
        QPushButton button(QStringLiteral("?"));
        button.resize(100, 30);
        button.show();
        QVERIFY(QTest::qWaitForWindowExposed(&button));
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] { ++clicks; });

        QTimer::singleShot(20, this, [&button] { queueClick(&button); });
        QElapsedTimer waited;
        waited.start();
        platform::Sleep(150);
        QVERIFY(waited.elapsed() >= 150);
        QCOMPARE(clicks, 0);
        QTRY_COMPARE(clicks, 1);
    }

    void theWindowRepaintsDuringTheWait() {
        PaintCounter widget;
        widget.resize(100, 100);
        widget.show();
        QVERIFY(QTest::qWaitForWindowExposed(&widget));
        QTRY_VERIFY(widget.paints > 0);
        const int before = widget.paints;
        QTimer::singleShot(20, &widget, [&widget] { widget.update(); });
        platform::Sleep(150);
        QVERIFY(widget.paints > before);
    }
};

// The toolkit is prepared as the program prepares it, before it starts.
int main(int argc, char* argv[]) {
    platform::prepareToolkit();
    QApplication application(argc, argv);
    SleepTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_sleep.moc"
