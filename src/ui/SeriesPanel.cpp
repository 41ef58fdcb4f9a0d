// The series: reset, and the score panel's texts.
#include "ui/Unit1c.h"

#include "quiz/NumberText.h"
#include "quiz/QuizState.h"
#include "quiz/ThinkTime.h"
#include "ui/AutoSizeLabel.h"
#include "ui/GlyphButton.h"

using namespace quiz;

namespace {

const QString ThinkTimePrefix = QStringLiteral("Réflexion moy.: ");

} // namespace

void TForm1::init() {
    // Without this, a new series that happened to equal the one saved before a logout would be
    // taken as saved and skipped at exit.
    savedBeforeLogout_.reset();
    QuestionCount = 0;
    CorrectCount = 0;
    WrongCount = 0;
    AbandonCount = 0;
    Grade = NoMark;
    affiche();
    BitBtn1->setEnabled(true);
    BitBtn1->show();
    BitBtn4->hide();
    BitBtn3->hide();
    QuestionOpen = false;
    permute(16);
    TotalThinkTime = 0;
    OrderPos = 1;
}

// Puts Label7 back to its bare prefix, so the handlers that have an average to show call note
// afterwards.
void TForm1::affiche() {
    Label3->setText(QStringLiteral("Questions: ") + QString::number(QuestionCount));
    Label4->setText(QStringLiteral("Justes : ") + QString::number(CorrectCount));
    Label5->setText(QStringLiteral("Fausses : ") + QString::number(WrongCount));
    Label6->setText(QStringLiteral("Abandons : ") + QString::number(AbandonCount));
    Label7->setText(ThinkTimePrefix);
    QString mark = QStringLiteral("Note  :");
    if (Grade != NoMark) {
        mark += cutNumberText(Grade, MarkLength);
    }
    Label8->setText(mark);
}

// A wrong answer or a give-up weighs as much as a right one: 3 right, 1 wrong and 1 given up make
// 60 / 5 = 12. One of the counters must be raised first, or the divisor is 0.
void TForm1::note() {
    const std::int32_t answers = CorrectCount + WrongCount + AbandonCount;
    Grade = static_cast<long double>(20 * CorrectCount) / answers;
    Label8->setText(QStringLiteral("Moyenne  : ") + cutNumberText(Grade, MarkLength));
    // Adds the time once the question has ended; a wrong answer calls note with it still open.
    if (!QuestionOpen) {
        TotalThinkTime = TotalThinkTime + thinkTime(StartSeconds, EndSeconds);
    }
    const long double average = TotalThinkTime / static_cast<long double>(QuestionCount);
    Label7->setText(ThinkTimePrefix + cutNumberText(average, AverageLength) +
                    QStringLiteral(" sec."));
}
