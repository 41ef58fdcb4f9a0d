#include "results/ResultsLine.h"

#include "platform/RegionalSettings.h"
#include "platform/Windows1252.h"
#include "quiz/NumberText.h"
#include "quiz/QuizState.h"

namespace results {
namespace {

// How many scales each level asks about; other values name no level.
QString levelText(std::int32_t level) {
    switch (level) {
    case 1:
        return QStringLiteral(", 4 gammes");
    case 2:
        return QStringLiteral(", 6 gammes");
    case 3:
        return QStringLiteral(", 10 gammes");
    case 4:
        return QStringLiteral(", 12 gammes");
    case 5:
        return QStringLiteral(", 16 gammes");
    default:
        return QString();
    }
}

constexpr int AverageLength = 4;
constexpr int MarkLength = 5;

// The regional text of a field when the file's character set holds it, else
// the numeric text that it always holds.
QString holdable(const QString& regional, const QString& numeric) {
    return platform::holdsInWindows1252(regional) ? regional : numeric;
}

} // namespace

QString resultsLine(const SeriesFigures& series, const QDateTime& moment) {
    QString line = holdable(platform::shortDateText(moment), platform::numericDateText(moment));
    // A moment of exactly midnight is written as its date alone.
    if (moment.time() != QTime(0, 0)) {
        line += QLatin1Char(' ') + holdable(platform::longTimeText(moment),
                                            moment.time().toString(QStringLiteral("HH:mm:ss")));
    }
    const QString separator =
        holdable(platform::regionalSettings().decimalSeparator, QStringLiteral("."));
    line += QStringLiteral(" Reconnaissance auditive de Gammes ");
    line += levelText(series.level);
    line += QStringLiteral(", Questions: ") + QString::number(series.questionCount);
    line += QStringLiteral(", Justes: ") + QString::number(series.correctCount);
    line += QStringLiteral(", Fausses: ") + QString::number(series.wrongCount);
    line += QStringLiteral(", Abandons: ") + QString::number(series.abandonCount);
    const long double average = series.totalThinkTime / series.questionCount;
    line += QStringLiteral(", Rapidité: ") +
            quiz::cutNumberText(average, AverageLength, separator) + QStringLiteral(" sec.");
    if (series.grade == quiz::NoMark) {
        line += QStringLiteral(", Pas de notation");
    } else {
        line +=
            QStringLiteral(", Note: ") + quiz::cutNumberText(series.grade, MarkLength, separator);
    }
    return line;
}

} // namespace results
