// Entry point: the start-up and shut-down order of the program.
#include "app/BilanLoader.h"
#include "app/CommandLine.h"
#include "app/ExportCommand.h"
#include "app/TerminationRequests.h"
#include "history/AnswerRecorder.h"
#include "midi/Umidi.h"
#include "platform/Toolkit.h"
#include "platform/midiout/MidiOut.h"
#include "quiz/QuestionOrder.h"
#include "ui/Fonts.h"
#include "ui/Unit1c.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    // Read before the toolkit starts, so that --help, --version and a wrong
    // argument are answered without a display and without opening a window.
    const app::CommandLine commandLine = app::readCommandLine(argc, argv);
    if (commandLine.exitStatus)
        return *commandLine.exitStatus;

    if (commandLine.exportPath) {
        QCoreApplication application(argc, argv);
        return app::exportHistory(*commandLine.exportPath);
    }
    if (commandLine.bilan) {
        // The chart window follows the desktop's usual style and scaling; its
        // image is drawn without any display.
        if (commandLine.pngPath)
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QApplication application(argc, argv);
        return app::startBilan(commandLine.pngPath, commandLine.perScale);
    }

    // The first series' question order is shuffled on a thread of its own
    // while the program starts.
    quiz::shuffleAhead();
    platform::prepareToolkit();

    // The toolkit must exist for the sound module's message box to show.
    QApplication application(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral(GAMMES_APP_ID));
    installFontSubstitutes();

    // The MIDI outputs are looked for on another thread while the window is
    // built. Nobody sees the window until the sound output has been opened.
    platform::findSystemMidiDevicesInBackground();
    int exitCode = 0;
    {
        TForm1 form;
        Umidi::initialization();
        // An instrument chosen in an earlier run is made ready while the window shows.
        form.prepareInstrument();
        installTerminationRequests(form);
        if (commandLine.targeted)
            form.startTargetedPractice();
        form.show();
        exitCode = application.exec();
        Umidi::finalization();
    }
    // Answers still on their way to the history are written before the end.
    history::finishRecording();
    return exitCode;
}
