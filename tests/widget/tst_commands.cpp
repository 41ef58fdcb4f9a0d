// The settings button, its menu and the commands it holds: levels, speed,
// score reset, on the real main window.
#include "QuizFixture.h"
#include "quiz/QuizState.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QAction>
#include <QMenu>
#include <QTest>
#include <memory>

namespace {

// The twelve answer buttons that levels show and hide, with the level that shows each.
std::vector<std::pair<QPushButton*, int>> levelButtons() {
    // The number is the lowest level that shows the button, so a level shows the entries at or
    // below it: level 3 shows those marked 2 and 3, six of the twelve. The list is built anew on
    // each call, which reads the pointers from Form1 as it stands then.
    return {{Form1->Button10, 2}, {Form1->Button22, 2}, {Form1->Button9, 3}, {Form1->Button21, 3},
            {Form1->Button8, 3},  {Form1->Button20, 3}, {Form1->Button7, 4}, {Form1->Button19, 4},
            {Form1->Button6, 5},  {Form1->Button18, 5}, {Form1->Button5, 5}, {Form1->Button17, 5}};
}

// These four stay shown and enabled whatever level compareShownButtons() is asked about.
std::vector<QPushButton*> levelOneButtons() {
    return {Form1->Button11, Form1->Button12, Form1->Button23, Form1->Button24};
}

} // namespace

class CommandsTest : public ProgramTest {
    Q_OBJECT

private:
    // A failed QVERIFY returns from this helper alone. The test is marked as failed, but the slot
    // that called it runs on to its next line. The same holds for the other helpers here.
    void compareShownButtons(int level) {
        for (const auto& [button, shownFrom] : levelButtons()) {
            // Comparing the two truth values checks both directions: at level 2 a button marked 3
            // must be hidden, and one marked 2 must be visible.
            QVERIFY2(button->isVisible() == (level >= shownFrom), qPrintable(button->text()));
            // Showing a button does not enable it: at level 5 all twelve are visible and still
            // greyed.
            QVERIFY(!button->isEnabled());
        }
        for (QPushButton* button : levelOneButtons()) {
            QVERIFY(button->isVisible());
            QVERIFY(button->isEnabled());
        }
    }

    // The state shared by a level command and a score reset: counters at zero, no think time or
    // mark after their captions, the question button ready, and the give-up and replay buttons
    // hidden. The captions are compared exactly, with their differing spaces before the colon.
    void compareFreshPanel() {
        QCOMPARE(form->Label3->text(), QStringLiteral("Questions: 0"));
        QCOMPARE(form->Label4->text(), QStringLiteral("Justes : 0"));
        QCOMPARE(form->Label5->text(), QStringLiteral("Fausses : 0"));
        QCOMPARE(form->Label6->text(), QStringLiteral("Abandons : 0"));
        QCOMPARE(form->Label7->text(), QStringLiteral("Réflexion moy.: "));
        QCOMPARE(form->Label8->text(), QStringLiteral("Note  :"));
        QVERIFY(form->BitBtn1->isVisible());
        QVERIFY(form->BitBtn1->isEnabled());
        QVERIFY(!form->BitBtn3->isVisible());
        QVERIFY(!form->BitBtn4->isVisible());
    }

    // Answers the open question right, as the learner would after hearing it.
    void answerRight(std::size_t askedFrom) {
        // Works out the answer from the notes sent since askedFrom, not from quiz::ScaleType, so
        // it succeeds only if the scale that sounded is also the one the quiz judges by. Take
        // askedFrom from the MIDI log before asking, or earlier notes are mixed in.
        const RecognisedScale heard = recogniseScale(environment->heardPitches(askedFrom));
        QVERIFY(heard.type != 0);
        QTest::mouseClick(answerButton(heard.type), Qt::LeftButton);
    }

private slots:
    void theSettingsButtonOpensTheMenuBesideIt() {
        // The fixed window position makes the menu's place predictable: 423 is 100 + 323 and 316
        // is 50 + 266.
        form->move(100, 50);
        QTest::mouseClick(form->Button25, Qt::LeftButton);
        QTRY_VERIFY(form->PopupMenu1->isVisible());
        QCOMPARE(form->PopupMenu1->pos(), QPoint(423, 316));
        // An open popup grabs the mouse, so it is closed before the test ends.
        form->PopupMenu1->hide();
    }

    void levelCommandsShowTheirAnswerButtons_data() {
        QTest::addColumn<int>("level");
        for (int level = 1; level <= 5; ++level) {
            QTest::addRow("level %d", level) << level;
        }
    }

    void levelCommandsShowTheirAnswerButtons() {
        QFETCH(int, level);
        // The order of this array gives the levels, 1 to 5 from left to right; the action names do
        // not. Emitting triggered() runs what is connected to the action without opening the menu.
        QAction* items[] = {form->Ascendants1, form->Descendants1, form->Ascendantsetdescendants1,
                            form->Simultans1, form->N2};
        emit items[level - 1]->triggered();
        QCOMPARE(quiz::Level, level);
        compareShownButtons(level);
        QCOMPARE(form->Label1->text(), items[level - 1]->text());
        // The label takes the level's text although it is hidden itself, so the text is still a
        // way to read which command ran.
        QVERIFY(form->Label1->isHidden());
        QCOMPARE(form->Label2->text(), QStringLiteral("Lent"));
        QCOMPARE(quiz::Speed, 1);
        compareFreshPanel();
    }

    void buttonsOfOtherLevelValuesStayAsTheyAre() {
        form->Montrelesboutons(3);
        // Values just outside 1 to 5, and a negative one, must neither show nor hide anything: the
        // six buttons of level 3 stay.
        for (int level : {0, 6, -1}) {
            form->Montrelesboutons(level);
            compareShownButtons(3);
        }
    }

    void aLevelCommandEndsAnOpenQuestion() {
        // Marks the place in the MIDI log before the question, so that the last check counts the
        // notes from here on.
        const std::size_t from = environment->midi->size();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        QVERIFY(quiz::QuestionOpen);
        emit form->Ascendants1->triggered();
        compareFreshPanel();
        // The answer buttons do nothing until the next question.
        const std::size_t messages = environment->midi->size();
        for (QPushButton* button : levelOneButtons()) {
            QTest::mouseClick(button, Qt::LeftButton);
        }
        QCOMPARE(environment->midi->size(), messages);
        // Sixteen pitches are those of the one question; neither the level command nor the four
        // clicks added a note.
        QVERIFY(environment->heardPitches(from).size() == 16);
    }

    void theSpeedCommandsSetTheShownSpeed() {
        // Speed 2 is set before speed 1, so the second command has a real change to make.
        emit form->Difficile12intervalles1->triggered();
        QCOMPARE(form->Label2->text(), QStringLiteral("Rapide"));
        QCOMPARE(quiz::Speed, 2);
        emit form->Moyen8intervalles1->triggered();
        QCOMPARE(form->Label2->text(), QStringLiteral("Lent"));
        QCOMPARE(quiz::Speed, 1);
    }

    void theScoreResetKeepsLevelButtonsAndSpeed() {
        // Level 4 and speed 2 differ from the level 5 and speed 1 that other tests here find
        // without setting them, so a reset that restored those would be noticed.
        emit form->Simultans1->triggered();
        emit form->Difficile12intervalles1->triggered();
        const std::size_t from = environment->midi->size();
        QTest::mouseClick(form->BitBtn1, Qt::LeftButton);
        answerRight(from);
        QCOMPARE(form->Label4->text(), QStringLiteral("Justes : 1"));

        emit form->Barmezro1->triggered();
        compareFreshPanel();
        QCOMPARE(quiz::Level, 4);
        compareShownButtons(4);
        QCOMPARE(form->Label2->text(), QStringLiteral("Rapide"));
        QCOMPARE(quiz::Speed, 2);
    }

    void theHyphenItemsChangeNothing() {
        const QString before = form->Label3->text() + form->Label1->text() + form->Label2->text();
        emit form->Facile4intervalles1->triggered();
        emit form->SurMesure1->triggered();
        QCOMPARE(form->Label3->text() + form->Label1->text() + form->Label2->text(), before);
        // No command has set a level in this test: 5 is the one the window starts with.
        QCOMPARE(quiz::Level, 5);
        compareShownButtons(5);
    }
};

QTEST_MAIN(CommandsTest)
#include "tst_commands.moc"
