// The exit path of the main window: the exit button, the desktop's close,
// a close that nobody watches and the save before logout, all of which save
// the series that ends to the results file first.
#include "ui/Unit1c.h"

#include "platform/Clock.h"
#include "platform/MessageBox.h"
#include "platform/files/TextFile.h"
#include "quiz/QuizState.h"
#include "results/ResultsFile.h"
#include "results/ResultsLine.h"

#include <QApplication>
#include <QCloseEvent>
#include <cstdio>
#include <exception>

using namespace quiz;

void TForm1::Sauveresul() {
    results::appendResultsLine(results::resultsDirectory(), [] {
        return results::resultsLine(results::currentSeries(), platform::Now());
    });
}

void TForm1::saveEndingSeries() {
    // A series saved before a logout that did not happen is saved again only
    // once it has changed.
    if (QuestionCount > 0 && savedBeforeLogout_ != results::currentSeries()) {
        Sauveresul();
    }
}

void TForm1::BitBtn5Click(QObject* /*Sender*/) {
    // Exit clicks queued during a playback find the window already closing.
    if (closing_) {
        return;
    }
    closing_ = saveBeforeClosing();
    if (closing_) {
        close();
    }
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (closing_) {
        event->accept();
        return;
    }
    // A close asked for by the desktop while a handler plays sound waits for
    // the handler to end: the window and the sound object stay in place
    // under the playing code.
    if (handlerRunning_) {
        closeRequested_ = true;
        event->ignore();
        return;
    }
    // Any other close saves the series as the exit button does, so that a
    // finished series is never lost.
    runHandler([this] { closing_ = saveBeforeClosing(); });
    event->setAccepted(closing_);
}

bool TForm1::saveBeforeClosing() {
    try {
        saveEndingSeries();
        seriesEnded(true);
        return true;
    } catch (const platform::FileError& error) {
        if (!unattendedClose_) {
            platform::ShowMessage(QString::fromUtf8(error.what()));
        }
        // A termination signal may also have come while the message was up.
        if (unattendedClose_) {
            std::fprintf(stderr, "%s\n", error.what());
            seriesEnded(false);
            return true;
        }
        const bool quitting = platform::AskYesNo(QStringLiteral("Quitter sans enregistrer ?"));
        if (quitting) {
            seriesEnded(false);
        }
        return quitting;
    }
}

void TForm1::seriesEnded(bool logged) {
    answerLog_.seriesEnded(logged, platform::Now());
}

void TForm1::closeUnattended() {
    unattendedClose_ = true;
    // A box waiting for an answer would hold the close back until someone
    // came: it is closed as its close button would (the question as "Non").
    if (QWidget* box = QApplication::activeModalWidget()) {
        box->close();
    }
    close();
}

void TForm1::saveBeforeLogout() {
    if (closing_) {
        return;
    }
    // Called from the session manager's signal: nothing may escape into the
    // event loop, and nobody is asked.
    try {
        saveEndingSeries();
        savedBeforeLogout_ = results::currentSeries();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
    }
}
