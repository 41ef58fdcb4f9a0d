// The floor for the start-up figures: a bare Qt 6 window of the program's
// size and kind (frameless, 640 x 480), with nothing inside it.
#include <QApplication>
#include <QWidget>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setFixedSize(640, 480);
    window.setWindowTitle(QStringLiteral("bare"));
    window.show();
    return application.exec();
}
