/*
 * Builds the text that records one series from its figures and the moment of saving. The date,
 * time and decimal separator each fall back to a plain form on their own. The labels and numbers
 * then follow in the fixed order in which parseSeriesLine reads them back, so writer and reader
 * must change together.
 */
#include "results/ResultsLine.h"

#include "platform/RegionalSettings.h"
#include "platform/files/Windows1252.h"
#include "quiz/NumberText.h"
#include "quiz/QuizState.h"
#include "results/ResultsLineFields.h"

namespace results {
namespace {

// The regional text of a field when the file's character set holds it, else
// the numeric text that it always holds.
QString holdable(const QString& regional, const QString& numeric) {
    return platform::holdsInWindows1252(regional) ? regional : numeric;
}

} // namespace

// The reader tries these same texts from level 1 up, so none may be the start of a later one. An
// unknown level adds nothing, and such a line reads back as level 0.
QStringView levelText(std::int32_t level) {
    switch (level) {
    case 1:
        return u", 4 gammes";
    case 2:
        return u", 6 gammes";
    case 3:
        return u", 10 gammes";
    case 4:
        return u", 12 gammes";
    case 5:
        return u", 16 gammes";
    default:
        return {};
    }
}

SeriesFigures currentSeries() {
    return {quiz::Level,        quiz::QuestionCount, quiz::CorrectCount,  quiz::WrongCount,
            quiz::AbandonCount, quiz::Grade,         quiz::TotalThinkTime};
}

QString resultsLine(const SeriesFigures& series, const QDateTime& moment) {
    QString line = holdable(platform::shortDateText(moment), platform::numericDateText(moment));
    // A moment of exactly midnight is written as its date alone.
    if (moment.time() != QTime(0, 0)) {
        line += QLatin1Char(' ') + holdable(platform::longTimeText(moment),
                                            moment.time().toString(QStringLiteral("HH:mm:ss")));
    }
    const QString separator =
        holdable(platform::regionalSettings().decimalSeparator, QStringLiteral("."));
    line += SeriesTitle;
    line += levelText(series.level);
    line += QuestionsLabel;
    line += QString::number(series.questionCount);
    line += CorrectLabel;
    line += QString::number(series.correctCount);
    line += WrongLabel;
    line += QString::number(series.wrongCount);
    line += AbandonLabel;
    line += QString::number(series.abandonCount);
    // The long double total keeps the fraction: 50 seconds over 4 questions give 12.5.
    const long double average = series.totalThinkTime / series.questionCount;
    line += SpeedLabel;
    line += quiz::cutNumberText(average, quiz::AverageLength, separator);
    line += SpeedUnit;
    // The no-mark value, 21, must not be written as a number: the reader rejects the whole line
    // when its mark is above 20.
    if (series.grade == quiz::NoMark) {
        line += NoMarkText;
    } else {
        line += MarkLabel;
        line += quiz::cutNumberText(series.grade, quiz::MarkLength, separator);
    }
    return line;
}

} // namespace results
