// The question cycle on the real main window: ask, hear, answer, give up,
// replay, with the score panel after each event and the notes sent to the
// recording MIDI device.
#include "QuizFixture.h"
#include "quiz/QuizState.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QTest>
#include <algorithm>
#include <memory>

namespace {

// The texts exactly as the labels show them, so that a comparison covers the wording and spacing
// as well as the figures.
struct Panel {
    QString questions, right, wrong, abandons, thinkTime, mark;
};

// The order of the labels must match the order of Panel's fields, since the braces fill them by
// position.
Panel panel() {
    return {Form1->Label3->text(), Form1->Label4->text(), Form1->Label5->text(),
            Form1->Label6->text(), Form1->Label7->text(), Form1->Label8->text()};
}

// A failed QCOMPARE returns from this helper only: the failure is recorded, the later fields go
// unchecked, and the calling test runs on.
void comparePanel(const Panel& expected) {
    const Panel shown = panel();
    QCOMPARE(shown.questions, expected.questions);
    QCOMPARE(shown.right, expected.right);
    QCOMPARE(shown.wrong, expected.wrong);
    QCOMPARE(shown.abandons, expected.abandons);
    QCOMPARE(shown.thinkTime, expected.thinkTime);
    QCOMPARE(shown.mark, expected.mark);
}

// Which buttons stand as the learner sees them: ask, give up, replay.
struct Buttons {
    bool ask, giveUp, replay;
};

// isVisible() also depends on the window: with the form hidden, all three would read false.
void compareButtons(const Buttons& expected) {
    QCOMPARE(Form1->BitBtn1->isVisible(), expected.ask);
    QCOMPARE(Form1->BitBtn3->isVisible(), expected.giveUp);
    QCOMPARE(Form1->BitBtn4->isVisible(), expected.replay);
}

// The three states of a cycle: before the first question, while a question waits for its answer,
// and after a right answer or a give-up. Replay stays available in the last one, and asking and
// giving up are never offered together.
constexpr Buttons Fresh{true, false, false};
constexpr Buttons Open{false, true, true};
constexpr Buttons Closed{true, false, true};

} // namespace

class QuestionCycleTest : public ProgramTest {
    Q_OBJECT

private:
    // Clicks a button as the learner does.
    void click(QAbstractButton* button) { QTest::mouseClick(button, Qt::LeftButton); }

    // Asks a question whose scale, at 400 ms a note, ends in the given
    // second of the day; returns the scale recognised from the notes heard.
    RecognisedScale askEndingAt(int second) {
        // A scale is sixteen notes, so at 400 ms each it lasts 6.4 s. Starting 7 s early and
        // adding 0.6 s makes it end exactly on the second: for 100 the clock starts at 93.6, and
        // 93.6 + 6.4 = 100. Tests can then count think time from a whole second.
        environment->clock.setTimeOfDay(second - 7);
        environment->clock.advance(600);
        // Taken before the click, so that notes from earlier questions stay out of the
        // recognition.
        const std::size_t from = environment->midi->size();
        click(form->BitBtn1);
        const RecognisedScale heard = recogniseScale(environment->heardPitches(from));
        // QVERIFY2 leaves with a bare return, which a function returning a value does not allow;
        // the lambda gives it a void function to leave.
        [&] { QVERIFY2(heard.type != 0, "the notes heard are not a level-1 scale"); }();
        return heard;
    }

    // Checks pitch, length in milliseconds and the absence of gaps for all notes recorded since
    // from. The sizes are compared first because a mismatch returns there, which keeps pitches[i]
    // within range.
    void compareNotes(std::size_t from, const std::vector<int>& pitches, double length) {
        const std::vector<HeardNote> notes = environment->heardNotes(from);
        QCOMPARE(notes.size(), pitches.size());
        for (std::size_t i = 0; i < notes.size(); ++i) {
            QCOMPARE(notes[i].note, pitches[i]);
            QCOMPARE(notes[i].off - notes[i].on, length);
            if (i > 0) {
                QCOMPARE(notes[i].on, notes[i - 1].off); // joined end to end
            }
        }
    }

    // Stays within the four scales of level 1, whose buttons can be pressed: 1 gives 2, and 2, 3
    // or 4 give 1.
    int wrongTypeFor(int type) { return type == 1 ? 2 : 1; }

private slots:
    void aShortSeriesShowsItsScoreAfterEachEvent() {
        compareButtons(Fresh);
        comparePanel({"Questions: 0", "Justes : 0", "Fausses : 0", "Abandons : 0",
                      "Réflexion moy.: ", "Note  :"});

        std::size_t from = environment->midi->size();
        const RecognisedScale first = askEndingAt(100);
        // Scale types count from 1, the table from 0.
        const AskedScale& firstScale = askedScales()[first.type - 1];
        compareNotes(from, upAndDown(firstScale.semitones, first.tonic), 400);
        compareButtons(Open);
        comparePanel({"Questions: 1", "Justes : 0", "Fausses : 0", "Abandons : 0",
                      "Réflexion moy.: ", "Note  :"});

        from = environment->midi->size();
        // The clock still stands where the scale ended, hence the 0 sec. expected below. A wrong
        // answer leaves the question open, and the same question can still be answered right.
        click(answerButton(wrongTypeFor(first.type)));
        compareNotes(from, {34, 33, 32, 31, 30}, 100);
        compareButtons(Open);
        comparePanel({"Questions: 1", "Justes : 0", "Fausses : 1", "Abandons : 0",
                      "Réflexion moy.: 0 sec.", "Moyenne  : 0"});

        // Twelve seconds after the scale ended at 100. The wrong answer adds no time of its own to
        // the average, which reads 12 and not 6. One right answer out of two events gives 20 * 1 /
        // 2 = 10.
        environment->clock.setTimeOfDay(112);
        from = environment->midi->size();
        click(answerButton(first.type));
        compareNotes(from, {86, 87, 88, 89, 90}, 50);
        compareButtons(Closed);
        comparePanel({"Questions: 1", "Justes : 1", "Fausses : 1", "Abandons : 0",
                      "Réflexion moy.: 12 sec.", "Moyenne  : 10"});

        // A new question empties the think time and shows the mark under its other label, "Note",
        // until the next answer or give-up.
        const RecognisedScale second = askEndingAt(130);
        comparePanel({"Questions: 2", "Justes : 1", "Fausses : 1", "Abandons : 0",
                      "Réflexion moy.: ", "Note  :10"});

        // Seven seconds after the scale ended at 130, so the average becomes (12 + 7) / 2 = 9.5.
        // The give-up counts against the mark: 20 * 1 / 3 = 6.666, cut and not rounded.
        environment->clock.setTimeOfDay(137);
        from = environment->midi->size();
        click(form->BitBtn3);
        const std::vector<HeardNote> burst = environment->heardNotes(from);
        QCOMPARE(burst.size(), std::size_t{10});
        // The give-up's signal has no fixed tune here: only its ten notes, their range and their
        // length are checked.
        for (const HeardNote& note : burst) {
            QVERIFY(note.note >= 72 && note.note <= 95);
            QCOMPARE(note.off - note.on, 50.0);
        }
        compareButtons(Closed);
        comparePanel({"Questions: 2", "Justes : 1", "Fausses : 1", "Abandons : 1",
                      "Réflexion moy.: 9.5 sec.", "Moyenne  : 6.666"});
        QCOMPARE(form->Label9->text(), QString::fromUtf8(askedScales()[second.type - 1].name));
    }

    void theScaleIsCountedBeforeItSoundsAndTimedAfter() {
        // The question count is on screen while the first note sounds.
        QString countWhileSounding;
        environment->clock.setTimeOfDay(1000);
        const std::size_t from = environment->midi->size();
        // The hook runs while the program waits on the virtual clock, that is during the playback.
        // Only the first non-empty text is kept, so later notes cannot replace what stood at the
        // start.
        environment->clock.onSleep = [&] {
            if (countWhileSounding.isEmpty()) {
                countWhileSounding = form->Label3->text();
            }
        };
        click(form->BitBtn1);
        // The hook refers to local variables, so it is removed before they go out of scope.
        environment->clock.onSleep = nullptr;
        QCOMPARE(countWhileSounding, QStringLiteral("Questions: 1"));
        // The think time starts when the last note has ended: a right answer
        // at once counts no time at all.
        const RecognisedScale heard = recogniseScale(environment->heardPitches(from));
        // Also guards the next click, since type 0 stands for notes that were not recognised.
        QVERIFY(heard.type != 0);
        click(answerButton(heard.type));
        QCOMPARE(form->Label7->text(), QStringLiteral("Réflexion moy.: 0 sec."));
    }

    // A screen reader presses a button through its accessible action, which
    // reaches the window even while a scale plays, unlike a click or a key.
    void aButtonPressedByAnActionDuringAPlaybackActsAfterIt() {
        // The replay button appears only once a question has been asked.
        askEndingAt(100);
        const std::size_t from = environment->midi->size();
        QStringList abandonsWhilePlaying;
        // Presses give-up once, during the first note: the text added further down makes the list
        // non-empty, so another wait within that note does not press again.
        environment->clock.onSleep = [&] {
            const std::size_t heard = environment->heardPitches(from).size();
            if (heard == 1 && abandonsWhilePlaying.isEmpty()) {
                form->BitBtn3->click();
            }
            // Sampling stops at the sixteenth note, because the give-up may act as soon as that
            // note has ended.
            if (heard < 16) {
                abandonsWhilePlaying << form->Label6->text();
            }
        };
        click(form->BitBtn4);
        environment->clock.onSleep = nullptr;
        // If the count never moved, all the samples collapse into a single text.
        abandonsWhilePlaying.removeDuplicates();
        QCOMPARE(abandonsWhilePlaying, QStringList{QStringLiteral("Abandons : 0")});
        // The whole replay, then the give-up's signal.
        QVERIFY(environment->heardPitches(from).size() > 16);
        QCOMPARE(form->Label6->text(), QStringLiteral("Abandons : 1"));
        compareButtons(Closed);
    }

    void answerButtonsDoNothingWithoutAnOpenQuestion() {
        // Takes the panel and the recorder's size afresh at each call, so the same check serves
        // before a question, after a right answer and after a give-up. One of the four types is
        // the right one for the last scale asked, so a right answer is tried as well as wrong
        // ones.
        const auto pressAllAndCompare = [this] {
            const Panel before = panel();
            const std::size_t messages = environment->midi->size();
            for (int type = 1; type <= 4; ++type) {
                click(answerButton(type));
            }
            QCOMPARE(environment->midi->size(), messages);
            comparePanel(before);
        };
        pressAllAndCompare(); // before the first question

        RecognisedScale heard = askEndingAt(200);
        click(answerButton(heard.type));
        pressAllAndCompare(); // after a right answer

        askEndingAt(300);
        click(form->BitBtn3);
        pressAllAndCompare(); // after a give-up
        compareButtons(Closed);
    }

    void greyedAnswerButtonsCannotBePressed() {
        askEndingAt(400);
        const std::size_t messages = environment->midi->size();
        // These buttons belong to scales outside the level. An accepted press would play an answer
        // signal, so an unchanged recorder shows that the click was ignored.
        for (QPushButton* button :
             {form->Button5, form->Button10, form->Button17, form->Button22}) {
            click(button);
        }
        QCOMPARE(environment->midi->size(), messages);
        QCOMPARE(quiz::WrongCount, 0);
    }

    void aReplayPlaysTheSameScaleAndEmptiesTheRevealedName() {
        const std::size_t askFrom = environment->midi->size();
        askEndingAt(500);
        const std::vector<HeardNote> asked = environment->heardNotes(askFrom);
        // Giving up reveals the name, which the replay must then empty.
        click(form->BitBtn3);
        QVERIFY(!form->Label9->text().isEmpty());
        const Panel before = panel();

        std::vector<int> pitches;
        for (const HeardNote& note : asked) {
            pitches.push_back(note.note);
        }
        const std::size_t replayFrom = environment->midi->size();
        click(form->BitBtn4);
        compareNotes(replayFrom, pitches, 400);
        QCOMPARE(form->Label9->text(), QString());
        comparePanel(before);
        compareButtons(Closed); // the replay does not reopen the question
    }

    void aReplayKeepsTheNoteLengthOfItsAsk() {
        askEndingAt(600);
        // The signal is emitted directly, as if the menu entry had been chosen. A replay that used
        // the new speed would give 180 ms notes.
        emit form->Difficile12intervalles1->triggered(); // "Rapide" while the question is open
        const std::size_t from = environment->midi->size();
        click(form->BitBtn4);
        const std::vector<HeardNote> replayed = environment->heardNotes(from);
        QCOMPARE(replayed.size(), std::size_t{16});
        QCOMPARE(replayed.front().off - replayed.front().on, 400.0);
        compareButtons(Open);
    }

    void theSpeedSetsTheNoteLengthOfTheNextQuestion() {
        emit form->Difficile12intervalles1->triggered();
        std::size_t from = environment->midi->size();
        click(form->BitBtn1);
        QCOMPARE(environment->heardNotes(from).front().off -
                     environment->heardNotes(from).front().on,
                 180.0);
        // The ask button is hidden while a question is open, so this one is closed before the next
        // can be asked.
        click(form->BitBtn3);
        emit form->Moyen8intervalles1->triggered();
        from = environment->midi->size();
        click(form->BitBtn1);
        QCOMPARE(environment->heardNotes(from).back().off - environment->heardNotes(from).back().on,
                 400.0);
    }

    void everyFourQuestionsAskTheFourScalesOnceEach() {
        for (int round = 0; round < 5; ++round) {
            std::vector<int> types;
            for (int i = 0; i < 4; ++i) {
                // Questions end 20 s apart, from 1000 to 1380, so the time of day moves forward
                // through all twenty.
                const RecognisedScale heard = askEndingAt(1000 + 20 * (4 * round + i));
                QVERIFY(heard.tonic >= 55 && heard.tonic <= 78);
                types.push_back(heard.type);
                click(form->BitBtn3);
            }
            // The order within a round is free; sorting leaves only the rule that no scale is
            // missing or repeated.
            std::sort(types.begin(), types.end());
            QCOMPARE(types, (std::vector<int>{1, 2, 3, 4}));
        }
    }

    void aQuestionLeftOpenOverMidnightCountsItsRealTime() {
        // Ten seconds before midnight. With the answer at second 5 of the next day, the time is 10
        // + 5 = 15 s; a plain difference of the times of day would be negative.
        askEndingAt(86390);
        environment->clock.setTimeOfDay(5);
        click(form->BitBtn3);
        QCOMPARE(form->Label7->text(), QStringLiteral("Réflexion moy.: 15 sec."));
    }

    // The autumn change sets the clock back an hour while the learner thinks
    // for 13 s.
    void aQuestionOverADaylightSavingChangeCountsItsRealTime() {
        // The scale ends at 02:59:54. Six seconds later the clock goes from 03:00:00 back to
        // 02:00:00, and seven more seconds pass: 6 + 7 = 13. The wall clock alone would give
        // nearly an hour below zero.
        askEndingAt(3 * 3600 - 6);
        environment->clock.advance(6'000);
        environment->clock.changeWallClock(environment->clock.localNow().addSecs(-3600));
        environment->clock.advance(7'000);
        // The type is read from the program's own state, so this is the right answer and closes
        // the question.
        click(answerButton(quiz::ScaleType));
        QCOMPARE(form->Label7->text(), QStringLiteral("Réflexion moy.: 13 sec."));
    }
};

QTEST_MAIN(QuestionCycleTest)
#include "tst_question_cycle.moc"
