// A learner who has opened levels: the window they find at start-up, the
// scales asked at each level, and what happens when their answers open more.
#include "QuizFixture.h"
#include "quiz/QuizState.h"
#include "quiz/ScaleTypes.h"
#include "quiz/SettingsFile.h"
#include "ui/Announcer.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <set>

namespace {

// The level each answer button is shown from, by scale type.
int shownFrom(int type) {
    // Levels count from 1, and each entry of ScalesPerLevel is the highest scale type of its
    // level. With the counts tested below, 4, 6, 10, 12 and 16, type 5 passes level 1 and stops at
    // level 2. The type must not exceed the last entry, or the loop would run past the table.
    int level = 1;
    while (quiz::ScalesPerLevel[level] < type) {
        ++level;
    }
    return level;
}

// Two limits act apart: openLevels decides which buttons are enabled, level which are visible.
// With 3 open and level 5, types 1 to 10 can be clicked and the others are shown greyed. The form
// must be on the screen, since isVisible() is false otherwise.
void compareOpenWindow(TForm1& form, int openLevels, int level, bool fast, bool timbre) {
    for (int type = 1; type <= quiz::ScaleTypeCount; ++type) {
        QPushButton* button = form.answerButton(type);
        QVERIFY2(button->isEnabled() == (type <= quiz::ScalesPerLevel[openLevels]),
                 qPrintable(button->text()));
        QVERIFY2(button->isVisible() == (shownFrom(type) <= level), qPrintable(button->text()));
    }
    const std::array<QAction*, 5> levels{form.Ascendants1, form.Descendants1,
                                         form.Ascendantsetdescendants1, form.Simultans1, form.N2};
    for (int item = 1; item <= 5; ++item) {
        QCOMPARE(levels[item - 1]->isEnabled(), item <= openLevels);
    }
    QCOMPARE(form.Difficile12intervalles1->isEnabled(), fast);
    QCOMPARE(form.Choixdutimbre1->isEnabled(), timbre);
}

// The scale types of the next `count` questions, each given up.
std::vector<int> askAndGiveUp(TForm1& form, int count) {
    std::vector<int> asked;
    for (int question = 0; question < count; ++question) {
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        asked.push_back(quiz::ScaleType);
        QTest::mouseClick(form.BitBtn3, Qt::LeftButton);
    }
    return asked;
}

// typesUpTo(4) gives {1, 2, 3, 4}, the set a complete round at the first level must produce.
std::set<int> typesUpTo(int count) {
    std::set<int> types;
    for (int type = 1; type <= count; ++type) {
        types.insert(type);
    }
    return types;
}

} // namespace

class ProgressTest : public QObject {
    Q_OBJECT

private slots:
    void aLearnerFindsWhatTheyOpenedAndLastChose_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("openLevels");
        QTest::addColumn<int>("level");
        QTest::addColumn<bool>("fast");
        // The fast speed is open but not chosen, so the program starts slow. Without a chosen
        // level it starts at level 5, with the closed scales visible but greyed.
        QTest::newRow("levels open, nothing chosen")
            << QByteArray("[Progression]\nniveaux=3\nrapide=true\ntimbre=true\n") << 3 << 5
            << false;
        // The chosen level lies below the opened ones: buttons up to level 4 are enabled, but only
        // those up to level 2 are shown.
        QTest::newRow("a level and the fast speed chosen")
            << QByteArray("[Progression]\nniveaux=4\nrapide=true\ntimbre=true\n"
                          "[Choix]\nniveau=2\nvitesse=rapide\n")
            << 4 << 2 << true;
        QTest::newRow("a teacher opened every level")
            << QByteArray("[Progression]\nniveaux=5\n") << 5 << 5 << false;
    }

    void aLearnerFindsWhatTheyOpenedAndLastChose() {
        QFETCH(QByteArray, file);
        QFETCH(int, openLevels);
        QFETCH(int, level);
        QFETCH(bool, fast);
        // The settings text goes in before the form is used, because the test is about what
        // start-up makes of it.
        RunningProgram program(file);
        TForm1& form = *program.form;
        // Whether fast and timbre are open is read back from the settings. The fast column means
        // something else: the speed chosen.
        const quiz::Settings settings = quiz::readSettings();
        compareOpenWindow(form, openLevels, level, settings.progress.fast,
                          settings.progress.timbre);
        QCOMPARE(quiz::Level, level);
        QCOMPARE(quiz::Speed, fast ? 2 : 1);
        QCOMPARE(form.Label2->text(), fast ? QStringLiteral("Rapide") : QStringLiteral("Lent"));
        QVERIFY(!form.Label10->isVisible());
    }

    // Each round of as many questions as the set holds asks every scale of it once.
    void theQuestionsAskTheSetOfTheLevelWhenItIsOpen_data() {
        QTest::addColumn<int>("openLevels");
        QTest::addColumn<int>("level"); // 0: the start-up's level
        QTest::addColumn<int>("asked");
        QTest::newRow("new learner at start-up") << 1 << 0 << 4;
        QTest::newRow("two open, start-up") << 2 << 0 << 6;
        QTest::newRow("three open, level 1 chosen") << 3 << 1 << 4;
        QTest::newRow("three open, level 3 chosen") << 3 << 3 << 10;
        // Start-up shows level 5, yet the questions stay within the three open levels, hence 10
        // and not 16.
        QTest::newRow("three open, start-up") << 3 << 0 << 10;
        QTest::newRow("four open") << 4 << 4 << 12;
        QTest::newRow("all open, start-up") << 5 << 0 << 16;
    }

    void theQuestionsAskTheSetOfTheLevelWhenItIsOpen() {
        QFETCH(int, openLevels);
        QFETCH(int, level);
        QFETCH(int, asked);
        RunningProgram program(QByteArray("[Progression]\nniveaux=") +
                               QByteArray::number(openLevels) + '\n');
        TForm1& form = *program.form;
        if (level != 0) {
            // A disabled action ignores trigger(), so each row must choose a level no higher than
            // the number open.
            form.levelItem(level)->trigger();
        }
        for (int round = 0; round < 3; ++round) {
            const std::vector<int> types = askAndGiveUp(form, asked);
            // As many questions as types, and a set equal to the full range, leave no room for a
            // repeat: four questions giving {1, 2, 3, 4} asked each once.
            QCOMPARE(std::set<int>(types.begin(), types.end()), typesUpTo(asked));
            for (int type : types) {
                QVERIFY(form.answerButton(type)->isEnabled());
                QVERIFY(form.answerButton(type)->isVisible());
            }
        }
    }

    void answersThatOpenALevelOpenItOnceTheSoundIsOut() {
        RunningProgram program(QByteArray{});
        TForm1& form = *program.form;
        compareOpenWindow(form, 1, 5, false, false);
        // Reports the earned level directly, so the test need not answer enough questions to reach
        // it.
        form.progressEarned(2);
        // Nothing changes before the quiet moment.
        QVERIFY(!form.Label10->isVisible());
        QVERIFY(!form.Descendants1->isEnabled());
        const QString message = QStringLiteral(
            "Bravo ! Le niveau « + gamme par tons et pentatoniques » est ouvert, ainsi que "
            "« Rapide » et « Choix du timbre » : voir Paramètres.");
        // Runs the event loop while it polls, so the delayed news can arrive; it goes on as soon
        // as the text matches.
        QTRY_COMPARE_WITH_TIMEOUT(form.Label10->text(), message, 3000);
        QVERIFY(form.Label10->isVisible());
        QCOMPARE(form.announcer().lastAnnouncement(), message);
        compareOpenWindow(form, 2, 5, true, true);
        // Reads the settings again to show that the new level was saved and not just displayed.
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        QCOMPARE(quiz::readSettings().progress, (quiz::Progress{2, true, true}));

        // The next question takes the news away; the same news again says nothing.
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        QVERIFY(!form.Label10->isVisible());
        form.progressEarned(2);
        form.progressEarned(1);
        // That nothing appears cannot be polled for, so the test has to let the time pass.
        QTest::qWait(1500);
        QVERIFY(!form.Label10->isVisible());

        // Two levels at once (a lost settings file, a history of higher levels).
        form.progressEarned(4);
        QTRY_COMPARE_WITH_TIMEOUT(
            form.Label10->text(),
            QStringLiteral("Bravo ! Les niveaux « + Mode de FA,SOL,RE,MI » et « + Majeur "
                           "harmonique et Bartok » sont ouverts : voir Paramètres."),
            3000);
        compareOpenWindow(form, 4, 5, true, true);
    }

    // The news comes after the right answer's announcement, in the same breath.
    void theNewsFollowsTheAnswersAnnouncement() {
        RunningProgram program(QByteArray{});
        TForm1& form = *program.form;
        QTest::mouseClick(form.BitBtn1, Qt::LeftButton);
        // Read after the question is asked, since it decides which button is the right answer.
        const int type = quiz::ScaleType;
        // The news arrives before the answer's announcement has been made.
        QObject::connect(form.answerButton(type), &QPushButton::clicked, &form,
                         [&form] { form.progressEarned(2); });
        QTest::mouseClick(form.answerButton(type), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(form.Label10->isVisible(), 3000);
        const QString said = form.announcer().lastAnnouncement();
        // lastAnnouncement() holds one text, so finding the answer at its start and the news at
        // its end shows that they were joined; two separate announcements would leave just the
        // later one.
        QVERIFY2(said.startsWith(QStringLiteral("Juste : ")), qPrintable(said));
        QVERIFY2(said.endsWith(QStringLiteral(": voir Paramètres.")), qPrintable(said));
    }
};

QTEST_MAIN(ProgressTest)
#include "tst_progress.moc"
