// The targeted practice on the real window: where it is found, how it starts
// and ends a series, the scale named heard beside the one asked, the slow
// replay, what the history records; and the level opened by mastery through
// the history's own writer.
#include "QuizFixture.h"
#include "quiz/QuizState.h"
#include "quiz/ScaleTypes.h"
#include "results/ResultsFile.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QMenu>
#include <QTest>

namespace {

// Given to RunningProgram at start so a test can trigger the targeted practice at once. Tests that
// pass an empty array begin without it and have to earn the second level.
const QByteArray LevelTwoOpen("[Progression]\nniveaux=2\nrapide=true\ntimbre=true\n");

// Gets the number of series from the line breaks, less one line that does not count as a series:
// two breaks give 1. A file that cannot be opened gives 0, but one that opens empty would give -1.
int seriesLines() {
    QFile file(results::resultsFilePath(results::resultsDirectory()));
    if (!file.open(QIODevice::ReadOnly)) {
        return 0;
    }
    return static_cast<int>(file.readAll().count('\n')) - 1;
}

// The notes of a scale type of the second level's set, up and down from tonic.
std::vector<int> scaleNotes(int type, int tonic) {
    // Semitones above the tonic, indexed directly by quiz::ScaleType. Types count from 1, so the
    // empty first row keeps the others aligned. Type 6 on tonic 60 rises 60, 62, 64, 67, 69, 72. A
    // type above 6 makes at() throw.
    static const std::vector<std::vector<int>> semitones{
        {},
        {0, 2, 4, 5, 7, 9, 11, 12},
        {0, 2, 3, 5, 7, 8, 11, 12},
        {0, 2, 3, 5, 7, 9, 11, 12},
        {0, 2, 3, 5, 7, 8, 10, 12},
        {0, 2, 4, 6, 8, 10, 12},
        {0, 2, 4, 7, 9, 12},
    };
    return upAndDown(semitones.at(type), tonic);
}

} // namespace

// Each test builds its own RunningProgram, while the current question is read from the globals
// quiz::ScaleType and quiz::Tonic, which have to be read after the click on BitBtn1 that asks it.
class TargetedTest : public QObject {
    Q_OBJECT

private slots:
    void theMenuOffersItOnceTheSecondLevelIsOpen() {
        RunningProgram newLearner(QByteArray{});
        QCOMPARE(newLearner.form->PopupMenu1->actions().size(), 11);
        newLearner.form->progressEarned(2);
        // The twelfth entry may appear some time after progressEarned returns, so the check is
        // retried with events running, for up to three seconds.
        QTRY_COMPARE_WITH_TIMEOUT(newLearner.form->PopupMenu1->actions().size(), 12, 3000);
        QCOMPARE(newLearner.form->PopupMenu1->actions().last()->text(),
                 QStringLiteral("Entraînement ciblé"));
        QVERIFY(newLearner.form->PopupMenu1->actions().last()->isEnabled());
    }

    void itEndsTheSeriesAndALevelCommandEndsIt() {
        RunningProgram program(LevelTwoOpen);
        TForm1& form = *program.form;
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
        form.Entrainementcible1->trigger();
        // The shuffled series was saved, and a fresh one begins, targeted.
        QCOMPARE(seriesLines(), 1);
        QCOMPARE(form.Label3->text(), QStringLiteral("Questions: 0"));
        QCOMPARE(form.Label2->text(), QStringLiteral("Lent, ciblé"));
        form.Difficile12intervalles1->trigger();
        QCOMPARE(form.Label2->text(), QStringLiteral("Rapide, ciblé"));
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        // The type asked can vary from run to run, so only the range of the second level's set is
        // checked.
        QVERIFY(quiz::ScaleType >= 1 && quiz::ScaleType <= 6);
        QTest::mouseClick(form.BitBtn3, Qt::LeftButton);

        // Leaving the practice saves its one answer as the second series. The question that
        // follows belongs to a third, which is still open and so not counted.
        form.levelItem(2)->trigger();
        QCOMPARE(seriesLines(), 2);
        QCOMPARE(form.Label2->text(), QStringLiteral("Rapide"));
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QTest::mouseClick(form.BitBtn3, Qt::LeftButton);

        // One record for each click on BitBtn1 followed by BitBtn3, in order: shuffled, targeted,
        // shuffled again.
        const std::vector<history::AnswerRecord> answers = program.environment.recordedAnswers();
        QCOMPARE(answers.size(), std::size_t(3));
        QCOMPARE(answers[0].targeted, false);
        QCOMPARE(answers[1].targeted, true);
        QCOMPARE(answers[2].targeted, false);
    }

    void theScaleNamedAndTheSlowReplayAreHeard() {
        RunningProgram program(LevelTwoOpen);
        TForm1& form = *program.form;
        form.Entrainementcible1->trigger();
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        const int asked = quiz::ScaleType;
        const int tonic = quiz::Tonic;
        // The answer must be wrong: 5, or 6 when 5 was asked. These two scales have seven and six
        // notes against eight for the others, so the replay cannot be mistaken for the asked
        // scale.
        const int named = asked == 5 ? 6 : 5;
        QVERIFY(!form.Button26->isVisible());
        QTest::mouseClick(form.answerButton(named), Qt::LeftButton);
        QVERIFY(form.Button26->isVisible());

        // Marks the end of what has been played so far, so that only the notes set off by the next
        // key are compared. It is taken again before the slow replay.
        std::size_t from = program.environment.midi->size();
        QTest::keyClick(&form, Qt::Key_C);
        QCOMPARE(program.environment.heardPitches(from), scaleNotes(named, tonic));

        from = program.environment.midi->size();
        QTest::keyClick(&form, Qt::Key_V);
        const std::vector<HeardNote> slow = program.environment.heardNotes(from);
        QCOMPARE(program.environment.heardPitches(from), scaleNotes(asked, tonic));
        // The pitch comparison above already requires several notes, so this loop cannot pass by
        // having nothing to compare.
        for (std::size_t k = 1; k < slow.size(); ++k) {
            QCOMPARE(slow[k].on - slow[k - 1].on, 800.0);
        }

        QTest::mouseClick(form.answerButton(asked), Qt::LeftButton);
        QVERIFY(!form.Button26->isVisible());
        const std::vector<history::AnswerRecord> answers = program.environment.recordedAnswers();
        QCOMPARE(answers.size(), std::size_t(2));
        QCOMPARE(answers[1].answered, asked);
        // The two replays are the C and V keys pressed between the wrong answer and the right one.
        QCOMPARE(answers[1].replays, 2);
    }

    void outsideATargetedPracticeNothingChanges() {
        RunningProgram program(LevelTwoOpen);
        TForm1& form = *program.form;
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        const int asked = quiz::ScaleType;
        QTest::mouseClick(form.answerButton(asked == 1 ? 2 : 1), Qt::LeftButton);
        QVERIFY(!form.Button26->isVisible());
        // Taken after the question and the wrong answer, so an unchanged size means that neither
        // key played anything.
        const std::size_t from = program.environment.midi->size();
        QTest::keyClick(&form, Qt::Key_C);
        QTest::keyClick(&form, Qt::Key_V);
        QCOMPARE(program.environment.midi->size(), from);
    }

    // Twenty-four right answers at the first level, through the history's
    // writer: the second level opens once the last signal is heard out.
    void masteryOpensTheSecondLevel() {
        RunningProgram program(QByteArray{});
        TForm1& form = *program.form;
        for (int question = 0; question < 24; ++question) {
            QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
            QTest::mouseClick(form.answerButton(quiz::ScaleType), Qt::LeftButton);
            // The level must still be closed after each of the first 23 answers. After the last,
            // index 23, either state passes, because the opening may come later and is awaited
            // below.
            QVERIFY(!form.Descendants1->isEnabled() || question == 23);
        }
        QTRY_VERIFY_WITH_TIMEOUT(form.Descendants1->isEnabled(), 5000);
        QVERIFY(form.Label10->text().startsWith(QStringLiteral("Bravo ! Le niveau")));
        QVERIFY(form.answerButton(5)->isEnabled());
        QCOMPARE(form.PopupMenu1->actions().size(), 12);
    }
};

QTEST_MAIN(TargetedTest)
#include "tst_targeted.moc"
