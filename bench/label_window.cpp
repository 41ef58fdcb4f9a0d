// The fair floor for the start-up figures: the program's kind of window
// (frameless, 640 x 480, same toolkit set-up) showing one label in the
// program's default font, so that the font database and the first text
// drawing are paid here as in the program.
#include "platform/Toolkit.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char* argv[]) {
    platform::prepareToolkit();
    QApplication application(argc, argv);
    installFontSubstitutes();
    QWidget window;
    window.setWindowFlag(Qt::FramelessWindowHint);
    window.setFixedSize(640, 480);
    window.setWindowTitle(QStringLiteral("label"));
    QFont font(QStringLiteral("Comic Sans MS"));
    font.setPixelSize(11);
    window.setFont(font);
    QLabel label(QStringLiteral("Reconnaissance auditive de gammes"), &window);
    label.move(200, 12);
    window.show();
    return application.exec();
}
