// Ending a series on the real main window: the exit button, a desktop close,
// the level commands and the score reset save the series to the results file
// when it holds a question, and a failed save leaves everything as it was.
#include "QuizFixture.h"
#include "quiz/QuizState.h"
#include "results/ResultsFile.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"
#include "ui/Unit1c.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

const QByteArray Header("R\xE9sultat des tests\r\n");

QString resultsPath() {
    return results::resultsFilePath(results::resultsDirectory());
}

QByteArray resultsBytes() {
    QFile file(resultsPath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The series lines of the results file, without the header, in Windows-1252.
QList<QByteArray> seriesLines() {
    QList<QByteArray> lines = resultsBytes().split('\n');
    lines.removeFirst();
    lines.removeLast();
    return lines;
}

QByteArray cannotCreateMessage() {
    return QStringLiteral("Ne peut créer le fichier %1").arg(resultsPath()).toUtf8();
}

} // namespace

class SeriesEndTest : public ProgramTest {
    Q_OBJECT

private:
    void askQuestion() {
        form->BitBtn1Click(nullptr);
        QVERIFY(quiz::QuestionOpen);
    }

    // A regular file where the results directory belongs: no save can succeed.
    void blockResultsDirectory() {
        QFile blocker(results::resultsDirectory());
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    }

    void unblockResultsDirectory() { QVERIFY(QFile::remove(results::resultsDirectory())); }

    QByteArray lastMessage() const {
        return environment->messages.isEmpty() ? QByteArray()
                                               : environment->messages.last().toUtf8();
    }

private slots:
    void theExitButtonSavesOneLineAndCloses() {
        askQuestion();
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QVERIFY(resultsBytes().startsWith(Header));
        const QList<QByteArray> lines = seriesLines();
        QCOMPARE(lines.size(), 1);
        // The virtual clock starts at 17 December 2026, 10:00.
        QVERIFY2(lines[0].startsWith("17/12/2026 10:00:"), lines[0].constData());
        QVERIFY2(lines[0].endsWith(" Reconnaissance auditive de Gammes , 16 gammes, Questions: 1, "
                                   "Justes: 0, Fausses: 0, Abandons: 0, Rapidit\xE9: 0 sec., Pas "
                                   "de notation\r"),
                 lines[0].constData());
        QVERIFY(environment->messages.isEmpty());
    }

    void aSeriesWithoutQuestionWritesNothing() {
        emit form->Ascendants1->triggered();
        emit form->Barmezro1->triggered();
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        QVERIFY(!QFileInfo::exists(results::resultsDirectory()));
        QVERIFY(environment->messages.isEmpty());
    }

    void aFailedSaveLeavesLevelSeriesAndWindowAndTheNextAttemptSaves() {
        blockResultsDirectory();
        askQuestion();
        const QString panel = form->Label3->text() + form->Label8->text();

        emit form->Ascendants1->triggered();
        QCOMPARE(lastMessage(), cannotCreateMessage());
        QCOMPARE(quiz::Level, 5);
        QVERIFY(form->Button17->isVisible());
        QCOMPARE(form->Label1->text(), QStringLiteral("Gamme Majeure et mineures habituelles"));
        QCOMPARE(quiz::QuestionCount, 1);
        QVERIFY(quiz::QuestionOpen);
        QVERIFY(form->BitBtn3->isVisible());

        emit form->Barmezro1->triggered();
        QCOMPARE(environment->messages.size(), 2);
        QCOMPARE(form->Label3->text() + form->Label8->text(), panel);
        QCOMPARE(quiz::QuestionCount, 1);

        // Level commands and the score reset stop at the message; the exit
        // then asks, and "Non" keeps the window and the series.
        QVERIFY(environment->questions.isEmpty());
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(environment->messages.size(), 3);
        QCOMPARE(lastMessage(), cannotCreateMessage());
        QCOMPARE(environment->questions, QStringList{QStringLiteral("Quitter sans enregistrer ?")});
        QVERIFY(form->isVisible());
        QCOMPARE(quiz::QuestionCount, 1);
        QVERIFY(quiz::QuestionOpen);

        unblockResultsDirectory();
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QCOMPARE(environment->messages.size(), 3);
        QVERIFY(!form->isVisible());
        QCOMPARE(seriesLines().size(), 1);
    }

    void aDesktopCloseSavesTooAndStaysOpenWhenTheSaveFails() {
        askQuestion();
        blockResultsDirectory();
        QVERIFY(!form->close());
        QCOMPARE(lastMessage(), cannotCreateMessage());
        QVERIFY(form->isVisible());

        unblockResultsDirectory();
        QVERIFY(form->close());
        QVERIFY(!form->isVisible());
        const QList<QByteArray> lines = seriesLines();
        QCOMPARE(lines.size(), 1);
        QVERIFY(lines[0].contains(", Questions: 1,"));
    }

    void aDesktopCloseDuringAPlaybackWaitsForItsEndThenSaves() {
        // The close arrives while the first note of the scale sounds.
        bool openWhileSounding = false;
        environment->clock.onSleep = [&] {
            if (environment->heardPitches().size() == 1) {
                form->close();
                openWhileSounding = form->isVisible();
            }
        };
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        environment->clock.onSleep = nullptr;
        QVERIFY(openWhileSounding);
        QCOMPARE(environment->heardPitches().size(), std::size_t{16}); // the whole scale
        QVERIFY(!form->isVisible());
        QCOMPARE(seriesLines().size(), 1);
    }

    void anExitPressedByAnActionDuringAPlaybackWaitsForItsEnd() {
        // As a screen reader's action presses it: not input, so the
        // playback's wait lets it through.
        bool openWhileSounding = false;
        environment->clock.onSleep = [&] {
            if (environment->heardPitches().size() == 1) {
                form->BitBtn5->click();
                openWhileSounding = form->isVisible();
            }
        };
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        environment->clock.onSleep = nullptr;
        QVERIFY(openWhileSounding);
        QCOMPARE(environment->heardPitches().size(), std::size_t{16});
        QVERIFY(!form->isVisible());
        QCOMPARE(seriesLines().size(), 1);
    }

    // A save that keeps failing does not trap the learner: after the message,
    // "Oui" to "Quitter sans enregistrer ?" ends the program.
    void aFailedSaveAtTheExitOrADesktopCloseLetsTheLearnerQuit() {
        for (const bool byExitButton : {true, false}) {
            restartProgram();
            askQuestion();
            blockResultsDirectory();
            environment->answerYes = true;
            if (byExitButton) {
                QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
            } else {
                QVERIFY(form->close());
            }
            QCOMPARE(environment->messages, QStringList{QString::fromUtf8(cannotCreateMessage())});
            QCOMPARE(environment->questions.size(), 1);
            QVERIFY(!form->isVisible());

            // A desktop close answered "Non" keeps the window.
            restartProgram();
            askQuestion();
            blockResultsDirectory();
            QVERIFY(!form->close());
            QCOMPARE(environment->questions.size(), 1);
            QVERIFY(form->isVisible());
        }
    }

    // Exit clicks and close requests that come after the exit has saved
    // (queued behind a playback, or a double-click) do nothing more.
    void repeatedExitsAndClosesSaveOnce() {
        askQuestion();
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        form->close();
        emit form->BitBtn5->clicked();
        QCOMPARE(seriesLines().size(), 1);

        restartProgram();
        askQuestion();
        QVERIFY(form->close());
        emit form->BitBtn5->clicked();
        QVERIFY(form->close());
        QCOMPARE(seriesLines().size(), 1);
    }

    // A level command or the score reset replayed after the first has saved
    // finds a series without question and writes nothing more.
    void aRepeatedLevelCommandOrResetSavesOnce() {
        askQuestion();
        emit form->Descendants1->triggered();
        emit form->Descendants1->triggered();
        emit form->Barmezro1->triggered();
        emit form->Barmezro1->triggered();
        QCOMPARE(seriesLines().size(), 1);
    }

    // A termination signal closes the window unwatched: the series is saved;
    // when the save fails nobody is asked and the window closes all the same.
    void anUnattendedCloseSavesAndNeverAsks() {
        askQuestion();
        form->closeUnattended();
        QVERIFY(!form->isVisible());
        QCOMPARE(seriesLines().size(), 1);

        restartProgram();
        askQuestion();
        blockResultsDirectory();
        form->closeUnattended();
        QVERIFY(!form->isVisible());
        QVERIFY(environment->messages.isEmpty());
        QVERIFY(environment->questions.isEmpty());
    }

    // The session manager's request before logout saves; a close that follows
    // writes nothing more unless the series changed in between.
    void aSaveBeforeLogoutIsNotRepeated() {
        askQuestion();
        form->saveBeforeLogout();
        QCOMPARE(seriesLines().size(), 1);
        QVERIFY(form->isVisible());
        QVERIFY(form->close());
        QCOMPARE(seriesLines().size(), 1);

        restartProgram();
        askQuestion();
        form->saveBeforeLogout();
        form->BitBtn3Click(nullptr); // the logout was cancelled; the learner goes on
        QTest::mouseClick(form->BitBtn5, Qt::LeftButton);
        const QList<QByteArray> lines = seriesLines();
        QCOMPARE(lines.size(), 2);
        QVERIFY2(lines[1].contains(", Abandons: 1,"), lines[1].constData());
    }

    void aDesktopCloseWithoutQuestionWritesNothing() {
        QVERIFY(form->close());
        QVERIFY(!QFileInfo::exists(results::resultsDirectory()));
    }

    void aLevelCommandSavesTheOpenQuestionThenStartsAFreshSeries() {
        askQuestion();
        emit form->Descendants1->triggered();
        const QList<QByteArray> lines = seriesLines();
        QCOMPARE(lines.size(), 1);
        // The line carries the level of the series that ended.
        QVERIFY2(lines[0].contains(" Gammes , 16 gammes, Questions: 1, Justes: 0, Fausses: 0, "
                                   "Abandons: 0, Rapidit\xE9: 0 sec., Pas de notation\r"),
                 lines[0].constData());
        QCOMPARE(quiz::Level, 2);
        QCOMPARE(quiz::QuestionCount, 0);
        QVERIFY(!quiz::QuestionOpen);
        QVERIFY(form->BitBtn1->isVisible());
        QVERIFY(!form->BitBtn3->isVisible());
        QVERIFY(!form->BitBtn4->isVisible());
        QCOMPARE(form->Label3->text(), QStringLiteral("Questions: 0"));

        // The same level again, and the score reset, each save their own series.
        askQuestion();
        emit form->Descendants1->triggered();
        askQuestion();
        form->BitBtn3Click(nullptr);
        emit form->Barmezro1->triggered();
        const QList<QByteArray> after = seriesLines();
        QCOMPARE(after.size(), 3);
        QVERIFY2(after[1].contains(" Gammes , 6 gammes, Questions: 1,"), after[1].constData());
        QVERIFY2(
            after[2].contains(", 6 gammes, Questions: 1, Justes: 0, Fausses: 0, Abandons: 1, "),
            after[2].constData());
        QVERIFY2(after[2].endsWith(", Note: 0\r"), after[2].constData());
    }

    void theSpeedCommandsSaveNothing() {
        askQuestion();
        emit form->Difficile12intervalles1->triggered();
        emit form->Moyen8intervalles1->triggered();
        QVERIFY(!QFile::exists(resultsPath()));
        QCOMPARE(quiz::QuestionCount, 1);
    }
};

QTEST_MAIN(SeriesEndTest)
#include "tst_series_end.moc"
