// Reads the results file back: the series lines it holds, in file order, and
// how many lines (header, foreign or damaged lines) were not series lines.
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>
#include <cstdint>
#include <optional>
#include <vector>

namespace results {

// One series line of the results file.
struct SeriesRecord {
    QString dateTime;   // as the regional settings of that day wrote it
    std::int32_t level; // 1 to 5; 0 when the line names no level
    std::int32_t questionCount;
    std::int32_t correctCount;
    std::int32_t wrongCount;
    std::int32_t abandonCount;
    double averageThinkTime;    // seconds, from its cut text
    std::optional<double> mark; // out of 20, from its cut text; none for ", Pas de notation"
};

struct ResultsLog {
    std::vector<SeriesRecord> series;
    int skippedLineCount = 0;
};

// The series of one line (without its line end), or nothing when the line is
// not a whole series line. Numbers may carry a point or a comma.
std::optional<SeriesRecord> parseSeriesLine(QStringView line);

// The series of a whole file's bytes: Windows-1252 text whose lines end at CR
// LF, LF or CR; every line that is not a series line is skipped and counted.
ResultsLog parseResultsLog(const QByteArray& fileBytes);

// The series of the file at path. Throws platform::FileError when the file
// cannot be opened or read.
ResultsLog readResultsLog(const QString& path);

} // namespace results
