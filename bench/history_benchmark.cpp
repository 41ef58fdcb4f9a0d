// The answer history's costs, with the store on disk: the time the window's
// thread spends handing over one answer (the store written on the recorder's
// thread meanwhile), and, for a store of 1,000,000 answers (ten years of daily
// practice), the per-scale view's figures and the CSV export; for one of
// 100,000, each question's first answer. Prints markdown table rows.
#include "history/AnswerDatabase.h"
#include "history/AnswerRecorder.h"
#include "history/CsvExport.h"
#include "history/QuestionLog.h"
#include "history/ScaleFigures.h"
#include "history/Sqlite.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTimeZone>
#include <algorithm>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// Rounds p x (n - 1) to the nearest index of the sorted values, without interpolating: for 1,000
// values and p = 0.99, 989.01 + 0.5 gives index 989, with ten values above it. The values must not
// be empty, as size() - 1 is unsigned and would wrap. The vector is a copy, so the caller's order
// survives the sort.
double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(p * double(values.size() - 1) + 0.5);
    return values[index];
}

// With an even count this is the upper of the two middle values: index 500 of 1,000.
double median(std::vector<double> values) {
    return percentile(std::move(values), 0.5);
}

// Only the call to answered() is timed. Through the log's callbacks it reaches record(), so the
// figure covers both the log's own work and the hand-over to the recorder.
void handOverRow(const QString& folder) {
    const QString path = folder + QStringLiteral("/historique.sqlite");
    // Declared before the log, whose callbacks hold a reference to it, so it is also destroyed
    // after the log.
    history::AnswerRecorder recorder(history::moduleStoreOpener(), path);
    history::QuestionLog log([&recorder](const history::AnswerRecord& a) { recorder.record(a); },
                             [&recorder](const history::SeriesEnd& e) { recorder.endSeries(e); });
    constexpr int Answers = 1000;
    std::vector<double> microseconds;
    QDateTime moment(QDate(2026, 12, 17), QTime(10, 0));
    QElapsedTimer timer;
    for (int i = 0; i < Answers; ++i) {
        if (i % 20 == 0) {
            log.seriesEnded(true, moment);
        }
        log.questionAsked(5, 1 + i % 4, 60, 0, false, moment);
        moment = moment.addSecs(7);
        timer.start();
        log.answered(1 + i % 4, 7, moment);
        microseconds.push_back(double(timer.nsecsElapsed()) / 1000.0);
        // As a learner answers: the next question comes after a scale's length.
        if (i % 50 == 0) {
            // Outside the timed span. It keeps at most 50 answers waiting to be written, where a
            // loop without pauses could pile up far more than a learner does.
            recorder.waitUntilWritten();
        }
    }
    QElapsedTimer written;
    written.start();
    recorder.waitUntilWritten();
    std::printf("| history: the window's thread per recorded answer, store on disk (1,000 answers) "
                "| median %.3f ms, 99th percentile %.3f ms, max %.3f ms | at most 1 ms at the "
                "99th percentile |\n",
                median(microseconds) / 1000, percentile(microseconds, 0.99) / 1000,
                *std::max_element(microseconds.begin(), microseconds.end()) / 1000);
}

// Answers in series of 20, 274 a day: 1,000,000 is ten years of daily practice.
void writeLargeStore(const QString& path, int total) {
    { history::AnswerDatabase create(path); }
    // The temporary database above is already closed here; it was opened only so that the file has
    // the tables the inserts need.
    history::Connection connection(path, history::Connection::Access::ReadWrite);
    // A fixed seed, so that each run fills the store with the same draws.
    std::mt19937 random(17);
    std::uniform_int_distribution<int> scale(1, 4);
    std::uniform_int_distribution<int> anyAnswer(0, 16);
    std::uniform_real_distribution<double> chance(0, 1);
    // One transaction for all the rows: SQLite would otherwise commit every insert on its own, far
    // too slow for a million.
    connection.execute("BEGIN");
    history::Statement series(
        connection.handle(), "INSERT INTO series (id, started_utc_ms, ended_utc_ms, level, logged) "
                             "VALUES (?, ?, ?, 5, 1)");
    history::Statement answer(connection.handle(),
                              "INSERT INTO answer (series_id, answered_utc_ms, local_date, level, "
                              "asked, tonic, answered, first_answer, think_seconds, replays) "
                              "VALUES (?, ?, ?, 5, ?, 60, ?, ?, ?, 0)");
    constexpr int PerSeries = 20;
    // At 274 a day, row 999,999 falls on day 3,649, which is 14 December 2026, just before the
    // date the history is read for.
    const QDate firstDay = QDate(2026, 12, 17).addYears(-10);
    for (int row = 0; row < total; ++row) {
        const std::int64_t seriesNumber = row / PerSeries + 1;
        const QDate day = firstDay.addDays(row / 274);
        // Answers are 5 s apart from 10:00 UTC: row 300 is day 1, place 26, so 10:02:10.
        const std::int64_t ms =
            QDateTime(day, QTime(10, 0), QTimeZone::utc()).toMSecsSinceEpoch() + row % 274 * 5000;
        if (row % PerSeries == 0) {
            series.bind(1, seriesNumber).bind(2, ms).bind(3, ms + 200'000).run();
        }
        const int asked = scale(random);
        // About 72 % come out right: the 70 % copied, plus the 1 in 17 of the other draws that
        // hits the scale asked.
        const int given = chance(random) < 0.7 ? asked : anyAnswer(random);
        // The numbers count only the question marks; level, tonic and replays are constants in the
        // SQL.
        answer.bind(1, seriesNumber)
            .bind(2, ms)
            .bind(3, std::int64_t{history::localDateNumber(day)})
            .bind(4, std::int64_t(asked));
        // A draw of 0 is stored as NULL, in about 1.8 % of the rows.
        if (given == 0) {
            answer.bindNull(5);
        } else {
            answer.bind(5, std::int64_t(given));
        }
        answer.bind(6, std::int64_t(row % 3 == 0 ? 1 : 0)).bind(7, 2.0 + row % 9).run();
    }
    connection.execute("COMMIT");
}

void largeStoreRows(const QString& folder) {
    const QString path = folder + QStringLiteral("/grand.sqlite");
    writeLargeStore(path, 1'000'000);
    const double megabytes = double(QFile(path).size()) / 1e6;
    std::vector<double> view, csv;
    for (int run = 0; run < 3; ++run) {
        QElapsedTimer timer;
        timer.start();
        // A fixed date, so that the periods do not shift with the day the benchmark runs.
        const history::History read = history::readHistory(path, QDate(2026, 12, 17));
        history::scaleFigures(read.periods[int(history::Period::Total)]);
        view.push_back(double(timer.nsecsElapsed()) / 1e6);
        QFile out(folder + QStringLiteral("/export.csv"));
        out.open(QIODevice::WriteOnly);
        // Restarted after the open, but read after the close, so the flush of the last buffered
        // bytes counts.
        timer.start();
        history::writeAnswersCsv(path, out);
        out.close();
        csv.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("| history of 1,000,000 answers (%.0f MB): per-scale figures of the four periods "
                "(median of 3) | %.0f ms | under 500 ms |\n",
                megabytes, median(view));
    std::printf("| history of 1,000,000 answers: CSV export (%.0f MB, median of 3) | %.0f ms | "
                "under 3 s |\n",
                double(QFile(folder + QStringLiteral("/export.csv")).size()) / 1e6, median(csv));
}

// What the mastery rule and the targeted draw read after each answer: every
// question's first answer, from a store of 100,000 answers.
void firstAnswersRow(const QString& folder) {
    const QString path = folder + QStringLiteral("/cent-mille.sqlite");
    writeLargeStore(path, 100'000);
    // Opened once, outside the timing: the runs measure the query on an open store.
    history::AnswerDatabase store(path);
    std::vector<double> milliseconds;
    std::size_t count = 0;
    for (int run = 0; run < 5; ++run) {
        QElapsedTimer timer;
        timer.start();
        count = store.firstAnswers().size();
        milliseconds.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    std::printf("| history of 100,000 answers: every question's first answer (%zu, median of 5) "
                "| %.1f ms | under 50 ms |\n",
                count, median(milliseconds));
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    // Made under the working directory, not the system's temporary one, which may be held in
    // memory; it is deleted on return.
    QTemporaryDir folder(QDir::currentPath() + QStringLiteral("/history-bench-XXXXXX"));
    std::printf("| Measure | Result | Goal |\n|---|---|---|\n");
    handOverRow(folder.path());
    largeStoreRows(folder.path());
    firstAnswersRow(folder.path());
    return 0;
}
