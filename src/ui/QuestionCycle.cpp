// The life of one question: ask, replay, answer, give up.
#include "ui/Unit1c.h"

#include "midi/Umidi.h"
#include "platform/Clock.h"
#include "platform/Random.h"
#include "quiz/NumberText.h"
#include "quiz/QuestionNotes.h"
#include "quiz/QuestionOrder.h"
#include "quiz/QuizState.h"
#include "quiz/ScaleTypes.h"
#include "quiz/ThinkTime.h"
#include "ui/Announcer.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

#include <QLabel>

using namespace quiz;

namespace {

// What a screen reader is told once a question's sound is out.
const QString QuestionReady = QStringLiteral("Question prête : à vous de répondre.");
const QString WrongAnswer = QStringLiteral("Faux : la question reste ouverte.");

QString rightAnswer(const QString& scale, const QString& mark) {
    return QStringLiteral("Juste : %1. Note : %2 sur 20.").arg(scale, mark);
}

QString givenUp(const QString& scale) {
    return QStringLiteral("Abandon : %1.").arg(scale);
}

} // namespace

void TForm1::permute(int count) {
    permuteOrder(count);
}

// Fixes Tonic and NoteDuration for the whole question; replays read them again, so they sound on
// the same tonic.
void TForm1::BitBtn1Click(QObject* /*Sender*/) {
    Label9->setText(QString());
    Label10->hide();
    Button26->hide();
    NoteDuration = Speed == 2 ? FastNoteLength : SlowNoteLength;
    drawQuestion();
    // Raised before affiche shows it and before note divides by it.
    ++QuestionCount;
    affiche();
    platform::Randomize();
    Tonic = platform::Random(TonicRange) + LowestTonic;
    answerLog_.questionAsked(Level, ScaleType, Tonic, Midi->CurrentInstrument(),
                             targeted_.has_value(), platform::Now());
    Audition();
    announcer_->hideQuietly(BitBtn1);
    announcer_->announceWhenQuiet(QuestionReady);
    BitBtn4->setEnabled(true);
    BitBtn4->show();
    BitBtn3->show();
    // CheckAnswer ignores the answer buttons while this is false, so it is set only after Audition
    // has returned.
    QuestionOpen = true;
    maj();
    // maj has just filled NowSeconds. The reading comes after Audition, so the time spent in that
    // call is not think time.
    StartSeconds = NowSeconds;
}

// Leaves StartSeconds alone, so the think time keeps running over a replay.
void TForm1::BitBtn4Click(QObject* /*Sender*/) {
    answerLog_.replayed();
    Audition();
    announcer_->announceWhenQuiet(QuestionReady);
}

void TForm1::slowReplay() {
    // Only in a targeted practice, and while the question can be replayed.
    if (!targeted_ || !BitBtn4->isVisible()) {
        return;
    }
    answerLog_.replayed();
    Label9->setText(QString());
    // Doubles the length for this playing only: NoteDuration is unchanged, so BitBtn4 goes on
    // replaying at the question's own speed.
    playScaleOf(ScaleType, 2 * NoteDuration);
    announcer_->announceWhenQuiet(QuestionReady);
}

// Closes the question as given up. EndSeconds must be set and QuestionOpen cleared before note,
// which then adds the time between StartSeconds and EndSeconds to the total.
void TForm1::BitBtn3Click(QObject* /*Sender*/) {
    maj();
    EndSeconds = NowSeconds;
    answerLog_.answered(history::GaveUp, thinkTime(StartSeconds, EndSeconds), platform::Now());
    ++AbandonCount;
    QuestionOpen = false;
    announcer_->hideQuietly(Button26);
    BitBtn1->show();
    affiche();
    note();
    announcer_->hideQuietly(BitBtn3);
    // Set before the announcement, which reads the name back from this label.
    Label9->setText(scaleName(ScaleType));
    Midi->PlayAbandonSignal();
    announcer_->announceWhenQuiet(givenUp(Label9->text()));
}

void TForm1::Audition() {
    Label9->setText(QString());
    playScaleOf(ScaleType, NoteDuration);
}

// Plays the given type, not necessarily the one asked, on the question's tonic, which must lie in
// 0 to 255 to survive the cast.
void TForm1::playScaleOf(int type, int duration) {
    Midi->PlayScale(scaleCode(type), static_cast<std::uint8_t>(Tonic), duration);
}

void TForm1::maj() {
    // A steady reading rather than the time of day, so that a think time
    // stays right when the question spans midnight or a clock change.
    NowSeconds = platform::steadySecondStamp();
}

// A right answer closes the question; a wrong one leaves it open, so one question can add several
// to WrongCount. Two wrong answers and then the right one, alone in a series, give a grade of 20 /
// 3.
void CheckAnswer(int type) {
    if (!QuestionOpen) {
        return;
    }
    if (type == ScaleType) {
        Form1->maj();
        EndSeconds = NowSeconds;
        Form1->answerLog().answered(type, thinkTime(StartSeconds, EndSeconds), platform::Now());
        Midi->PlayCorrectSignal();
        ++CorrectCount;
        Form1->affiche();
        Form1->announcer().hideQuietly(Form1->BitBtn3);
        Form1->announcer().hideQuietly(Form1->Button26);
        // Cleared before note, which then adds the think time; the announcement comes after note
        // because it reads the new Grade.
        QuestionOpen = false;
        Form1->BitBtn1->show();
        Form1->note();
        Form1->announcer().announceWhenQuiet(
            rightAnswer(scaleName(type), cutNumberText(Grade, MarkLength)));
    } else {
        // The question stays open: its think time so far, without moving the
        // score panel's own clock readings.
        Form1->answerLog().answered(type, thinkTime(StartSeconds, platform::steadySecondStamp()),
                                    platform::Now());
        Midi->PlayWrongSignal();
        ++WrongCount;
        Form1->affiche();
        // QuestionOpen is still true here, so note updates the grade without adding think time.
        Form1->note();
        Form1->announcer().announceWhenQuiet(WrongAnswer);
        Form1->wrongAnswerGiven(type);
    }
}

// The handlers differ only in the scale type they pass: Button12 down to Button5 give the odd
// types 1 to 15, Button24 down to Button17 the even types 2 to 16.
void TForm1::Button12Click(QObject* /*Sender*/) {
    CheckAnswer(1);
}
void TForm1::Button24Click(QObject* /*Sender*/) {
    CheckAnswer(2);
}
void TForm1::Button11Click(QObject* /*Sender*/) {
    CheckAnswer(3);
}
void TForm1::Button23Click(QObject* /*Sender*/) {
    CheckAnswer(4);
}
void TForm1::Button10Click(QObject* /*Sender*/) {
    CheckAnswer(5);
}
void TForm1::Button22Click(QObject* /*Sender*/) {
    CheckAnswer(6);
}
void TForm1::Button9Click(QObject* /*Sender*/) {
    CheckAnswer(7);
}
void TForm1::Button21Click(QObject* /*Sender*/) {
    CheckAnswer(8);
}
void TForm1::Button8Click(QObject* /*Sender*/) {
    CheckAnswer(9);
}
void TForm1::Button20Click(QObject* /*Sender*/) {
    CheckAnswer(10);
}
void TForm1::Button7Click(QObject* /*Sender*/) {
    CheckAnswer(11);
}
void TForm1::Button19Click(QObject* /*Sender*/) {
    CheckAnswer(12);
}
void TForm1::Button6Click(QObject* /*Sender*/) {
    CheckAnswer(13);
}
void TForm1::Button18Click(QObject* /*Sender*/) {
    CheckAnswer(14);
}
void TForm1::Button5Click(QObject* /*Sender*/) {
    CheckAnswer(15);
}
void TForm1::Button17Click(QObject* /*Sender*/) {
    CheckAnswer(16);
}
