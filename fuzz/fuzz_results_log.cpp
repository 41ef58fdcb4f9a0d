// The results log reader, on any bytes: every line is a series or counted as
// skipped, line ends of any kind read as CR LF do, and a series line written
// back from its parsed figures (as the program writes them) reads as the
// same series.
#include "FuzzCheck.h"
#include "platform/files/TextFile.h"
#include "results/ResultsLineFields.h"
#include "results/ResultsLogReader.h"

#include <cstddef>
#include <cstdint>

namespace {

// The part of a series line from its title to its last counter.
QString fixedPart(const results::SeriesRecord& series) {
    QString text = results::SeriesTitle.toString();
    text += results::levelText(series.level);
    text += results::QuestionsLabel;
    text += QString::number(series.questionCount);
    text += results::CorrectLabel;
    text += QString::number(series.correctCount);
    text += results::WrongLabel;
    text += QString::number(series.wrongCount);
    text += results::AbandonLabel;
    text += QString::number(series.abandonCount);
    return text;
}

// The whole line as the program would write these figures, after the date.
QString writtenBack(const results::SeriesRecord& series) {
    QString text = series.dateTime + fixedPart(series);
    text += results::SpeedLabel;
    text += QString::number(series.averageThinkTime, 'g', 15);
    text += results::SpeedUnit;
    if (series.mark) {
        text += results::MarkLabel;
        text += QString::number(*series.mark, 'g', 15);
    } else {
        text += results::NoMarkText;
    }
    return text;
}

bool sameSeries(const results::SeriesRecord& a, const results::SeriesRecord& b) {
    return a.dateTime == b.dateTime && fixedPart(a) == fixedPart(b) &&
           a.averageThinkTime == b.averageThinkTime && a.mark == b.mark;
}

bool sameLog(const results::ResultsLog& a, const results::ResultsLog& b) {
    if (a.series.size() != b.series.size() || a.skippedLineCount != b.skippedLineCount) {
        return false;
    }
    for (std::size_t i = 0; i < a.series.size(); ++i) {
        if (!sameSeries(a.series[i], b.series[i])) {
            return false;
        }
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const results::ResultsLog log = results::parseResultsLog(bytes);

    const QByteArray ended = platform::WithCrLfLineEnds(bytes);
    FUZZ_CHECK(sameLog(log, results::parseResultsLog(ended)));
    FUZZ_CHECK(static_cast<qsizetype>(log.series.size()) + log.skippedLineCount ==
               ended.count("\r\n"));

    for (const results::SeriesRecord& series : log.series) {
        FUZZ_CHECK(series.questionCount >= 0 && series.correctCount >= 0 &&
                   series.wrongCount >= 0 && series.abandonCount >= 0);
        FUZZ_CHECK(!series.mark || (*series.mark >= 0 && *series.mark <= 20));
        const std::optional<results::SeriesRecord> again =
            results::parseSeriesLine(writtenBack(series));
        FUZZ_CHECK(again && sameSeries(*again, series));
    }
    return 0;
}
