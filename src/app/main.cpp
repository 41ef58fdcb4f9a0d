// Entry point: the start-up and shut-down order of the program.
#include "app/TerminationRequests.h"
#include "midi/Umidi.h"
#include "platform/Toolkit.h"
#include "ui/Fonts.h"
#include "ui/Unit1c.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    platform::prepareToolkit();

    // The toolkit must exist for the sound module's message box to show; no
    // window exists until the sound output has been opened.
    QApplication application(argc, argv);
    installFontSubstitutes();

    Umidi::initialization();
    int exitCode = 0;
    {
        TForm1 form;
        installTerminationRequests(form);
        form.show();
        exitCode = application.exec();
        Umidi::finalization();
    }
    return exitCode;
}
