// The answer history read from a file that another program changed: reading
// it either fails with a reason or gives counts that are never negative and
// figures within their bounds; the periods lie within the whole history
// unless the file is damaged in a way that reading does not see (an index
// that disagrees with its table, which only a full integrity check finds);
// and the export either fails with a reason or writes a header and rows.
#include "FuzzCheck.h"
#include "history/AnswerStore.h"
#include "history/CsvExport.h"
#include "history/ScaleFigures.h"
#include "history/Sqlite.h"

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

namespace {

// Whether SQLite's full check finds the file damaged.
bool damaged(const QString& path) {
    try {
        history::Connection connection(path, history::Connection::Access::ReadOnly);
        history::Statement check(connection.handle(), "PRAGMA integrity_check");
        return !check.step() || check.text(0) != QStringLiteral("ok");
    } catch (const history::StoreFailure&) {
        return true;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("historique.sqlite"));
    QFile::remove(path + QStringLiteral("-wal"));
    QFile::remove(path + QStringLiteral("-shm"));
    {
        QFile file(path);
        FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        FUZZ_CHECK(file.write(reinterpret_cast<const char*>(data), qint64(size)) == qint64(size));
    }
    try {
        const history::History read = history::readHistory(path, QDate(2026, 12, 17));
        const auto& total = read.periods[int(history::Period::Total)];
        std::int64_t answers = 0;
        bool periodsWithinTotal = true;
        for (int asked = 0; asked <= history::ScaleCount; ++asked) {
            for (int answered = 0; answered <= history::ScaleCount; ++answered) {
                FUZZ_CHECK(total.firstAnswers[asked][answered] >= 0);
                FUZZ_CHECK(total.firstAnswers[asked][answered] <= total.answers[asked][answered]);
                for (const auto& period : read.periods) {
                    FUZZ_CHECK(period.answers[asked][answered] >= 0);
                    periodsWithinTotal = periodsWithinTotal && period.answers[asked][answered] <=
                                                                   total.answers[asked][answered];
                }
                answers += total.answers[asked][answered];
            }
        }
        FUZZ_CHECK(answers == read.answerCount);
        FUZZ_CHECK(periodsWithinTotal || damaged(path));
        for (const history::ScaleFigure& figure : history::scaleFigures(total)) {
            FUZZ_CHECK(figure.firstRightShare >= 0 && figure.firstRightShare <= 1);
        }
    } catch (const history::StoreFailure& failure) {
        FUZZ_CHECK(failure.what()[0] != '\0');
    }
    QBuffer csv;
    csv.open(QIODevice::WriteOnly);
    try {
        history::writeAnswersCsv(path, csv);
        FUZZ_CHECK(csv.data().startsWith("série,"));
        FUZZ_CHECK(csv.data().endsWith("\r\n"));
    } catch (const history::StoreFailure& failure) {
        FUZZ_CHECK(failure.what()[0] != '\0');
    }
    return 0;
}
