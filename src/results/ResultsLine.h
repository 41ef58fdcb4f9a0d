// The line of the results file that records one finished series.
#pragma once

#include <QDateTime>
#include <QString>
#include <cstdint>

namespace results {

// What a results line records of a series: its level, counts, mark and think time.
struct SeriesFigures {
    std::int32_t level = 0;
    std::int32_t questionCount = 0;
    std::int32_t correctCount = 0;
    std::int32_t wrongCount = 0;
    std::int32_t abandonCount = 0;
    long double grade = 0;          // as stored; 21 means no mark
    long double totalThinkTime = 0; // seconds

    bool operator==(const SeriesFigures&) const = default;
};

// The figures of the series now running, from the quiz's variables.
SeriesFigures currentSeries();

// The line for a series saved at moment, with the dates, times and decimal
// separator of the installed regional settings; a field whose regional text
// Windows-1252 cannot hold is written in digits instead (the date by
// numericDateText, the time as HH:mm:ss, a full stop as separator).
// questionCount must be positive.
QString resultsLine(const SeriesFigures& series, const QDateTime& moment);

} // namespace results
