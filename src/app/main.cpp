// Entry point: the start-up and shut-down order of the program.
#include "midi/Umidi.h"
#include "ui/Fonts.h"
#include "ui/Unit1c.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // The window is laid out in device pixels at 96 dpi and is never scaled
    // by the desktop's text size; this must be said before Qt starts.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    qunsetenv("QT_SCALE_FACTOR");
    qunsetenv("QT_SCREEN_SCALE_FACTORS");

    // The toolkit must exist for the sound module's message box to show; no
    // window exists until the sound output has been opened.
    QApplication application(argc, argv);
    installFontSubstitutes();

    Umidi::initialization();
    int exitCode = 0;
    {
        TForm1 form;
        form.show();
        exitCode = application.exec();
        Umidi::finalization();
    }
    return exitCode;
}
