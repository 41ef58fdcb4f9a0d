#include "results/ResultsLogReader.h"

#include "platform/files/TextFile.h"
#include "platform/files/Windows1252.h"
#include "results/ResultsLineFields.h"

#include <array>

namespace results {
namespace {

// Reads the fields of a series line from left to right; every read fails
// (returns false or nothing) when the text does not follow.
class FieldCursor {
public:
    explicit FieldCursor(QStringView text) : rest_(text) {}

    bool atEnd() const { return rest_.isEmpty(); }

    bool skip(QStringView expected) {
        if (!rest_.startsWith(expected)) {
            return false;
        }
        rest_ = rest_.mid(expected.size());
        return true;
    }

    // A counter: decimal digits that fit a 32-bit signed integer.
    std::optional<std::int32_t> counter() {
        qsizetype length = 0;
        while (length < rest_.size() && isDigit(rest_[length])) {
            ++length;
        }
        bool fits = false;
        const int value = length == 0 ? 0 : rest_.first(length).toInt(&fits);
        if (!fits) {
            return std::nullopt;
        }
        rest_ = rest_.mid(length);
        return value;
    }

    // A cut general number text: an optional minus, digits, and optionally a
    // point or a comma followed by more digits (none when the cut fell right
    // after the separator, as in "333,").
    std::optional<double> cutNumber() {
        qsizetype at = 0;
        const bool negative = at < rest_.size() && rest_[at] == u'-';
        if (negative) {
            ++at;
        }
        std::int64_t digits = 0;
        int digitCount = 0;
        int fractionDigits = 0;
        bool separatorSeen = false;
        for (; at < rest_.size(); ++at) {
            const QChar c = rest_[at];
            if (isDigit(c)) {
                if (digitCount == MaxDigits) {
                    return std::nullopt;
                }
                digits = digits * 10 + digit(c);
                ++digitCount;
                fractionDigits += separatorSeen ? 1 : 0;
            } else if ((c == u',' || c == u'.') && !separatorSeen && digitCount > 0) {
                separatorSeen = true;
            } else {
                break;
            }
        }
        if (digitCount == 0) {
            return std::nullopt;
        }
        rest_ = rest_.mid(at);
        // Both operands are exact, so the quotient is the nearest double to
        // the decimal text.
        const double value = static_cast<double>(digits) / PowersOfTen[fractionDigits];
        return negative ? -value : value;
    }

private:
    static constexpr int MaxDigits = 15;
    static constexpr std::array<double, MaxDigits + 1> PowersOfTen = {
        1e0, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

    static bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }
    static int digit(QChar c) { return c.unicode() - u'0'; }

    QStringView rest_;
};

std::int32_t readLevel(FieldCursor& cursor) {
    for (std::int32_t level = LowestLevel; level <= HighestLevel; ++level) {
        if (cursor.skip(levelText(level))) {
            return level;
        }
    }
    return 0;
}

std::optional<std::int32_t> labelledCounter(FieldCursor& cursor, QStringView label) {
    return cursor.skip(label) ? cursor.counter() : std::nullopt;
}

} // namespace

std::optional<SeriesRecord> parseSeriesLine(QStringView line) {
    // The date and time may hold anything, so the fixed part is found by its title.
    const qsizetype titleAt = line.lastIndexOf(SeriesTitle);
    if (titleAt < 0) {
        return std::nullopt;
    }
    FieldCursor cursor(line.mid(titleAt + SeriesTitle.size()));
    SeriesRecord record{};
    record.dateTime = line.left(titleAt).toString();
    record.level = readLevel(cursor);
    const auto questions = labelledCounter(cursor, QuestionsLabel);
    const auto correct = labelledCounter(cursor, CorrectLabel);
    const auto wrong = labelledCounter(cursor, WrongLabel);
    const auto abandons = labelledCounter(cursor, AbandonLabel);
    if (!abandons || !wrong || !correct || !questions || !cursor.skip(SpeedLabel)) {
        return std::nullopt;
    }
    const auto average = cursor.cutNumber();
    if (!average || !cursor.skip(SpeedUnit)) {
        return std::nullopt;
    }
    record.questionCount = *questions;
    record.correctCount = *correct;
    record.wrongCount = *wrong;
    record.abandonCount = *abandons;
    record.averageThinkTime = *average;
    if (cursor.skip(MarkLabel)) {
        record.mark = cursor.cutNumber();
        if (!record.mark || *record.mark < 0 || *record.mark > 20) {
            return std::nullopt;
        }
    } else if (!cursor.skip(NoMarkText)) {
        return std::nullopt;
    }
    if (!cursor.atEnd()) {
        return std::nullopt;
    }
    return record;
}

ResultsLog parseResultsLog(const QByteArray& fileBytes) {
    // Lines end as the results file's writer reads them: at CR, LF or CR LF.
    const QString text = platform::decodeWindows1252(platform::WithCrLfLineEnds(fileBytes));
    ResultsLog log;
    const QLatin1StringView lineEnd("\r\n");
    for (qsizetype lineStart = 0; lineStart < text.size();) {
        const qsizetype end = text.indexOf(lineEnd, lineStart);
        if (auto record = parseSeriesLine(QStringView(text).mid(lineStart, end - lineStart))) {
            log.series.push_back(std::move(*record));
        } else {
            ++log.skippedLineCount;
        }
        lineStart = end + lineEnd.size();
    }
    return log;
}

ResultsLog readResultsLog(const QString& path) {
    try {
        return parseResultsLog(platform::ReadRegularFile(path));
    } catch (const platform::FileError&) {
        throw platform::FileError(QStringLiteral("Ne peut lire le fichier %1").arg(path));
    }
}

} // namespace results
