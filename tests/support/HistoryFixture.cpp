/*
 * Builds answer stores with known contents for tests. fixtureAnswer fills in one record from a few
 * arguments and fixed values, and writeFixtureStore records a series of them through
 * AnswerDatabase, dated relative to FixtureToday and not to the real clock. writeFirstVersionStore
 * goes beneath that class and writes its tables in plain SQL, so the result has the old layout.
 * databaseOpener supplies a function that opens a store and reports failure as text.
 */
#include "HistoryFixture.h"

#include "history/AnswerDatabase.h"
#include "history/Sqlite.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QTimeZone>

history::AnswerRecord fixtureAnswer(history::SeriesNumber series, const QDate& day, int second,
                                    int asked, int answered, bool first, double thinkSeconds) {
    history::AnswerRecord answer;
    answer.series = series;
    // Seconds count from 10:00 UTC, so second 20 is answered at 10:00:20. Answers with the same
    // series and day share this start.
    const QDateTime start(day, QTime(10, 0), QTimeZone::utc());
    answer.seriesStartedUtcMs = start.toMSecsSinceEpoch();
    answer.answeredUtcMs = start.addSecs(second).toMSecsSinceEpoch();
    // Taken from day itself and not from the timestamp, so the machine's time zone cannot shift
    // it.
    answer.localDate = history::localDateNumber(day);
    answer.level = 5;
    answer.asked = asked;
    answer.tonic = 60;
    answer.answered = answered;
    answer.firstAnswer = first;
    answer.thinkSeconds = thinkSeconds;
    return answer;
}

void writeFixtureStore(const QString& path) {
    history::AnswerDatabase store(path);
    const QDate tenDaysAgo = FixtureToday.addDays(-10);
    const QDate threeDaysAgo = FixtureToday.addDays(-3);
    store.record(fixtureAnswer(1, tenDaysAgo, 10, 1, 1, true, 3));
    store.record(fixtureAnswer(1, tenDaysAgo, 20, 2, 3, true, 4));
    store.record(fixtureAnswer(1, tenDaysAgo, 30, 2, 2, false, 7));
    store.endSeries({1, tenDaysAgo.startOfDay(QTimeZone::utc()).toMSecsSinceEpoch(), true});
    // Rises by one with each answer to keep their times distinct and in order: wrong answers fall
    // on 1, 3, 5, 7 and 9, their corrections on 2, 4, 6, 8 and 10, and the right first answer on
    // 11.
    int second = 0;
    for (const int wrong : {6, 6, 7, 6, 6}) {
        store.record(fixtureAnswer(2, threeDaysAgo, ++second, 5, wrong, true));
        store.record(fixtureAnswer(2, threeDaysAgo, ++second, 5, 5, false, 5));
    }
    store.record(fixtureAnswer(2, threeDaysAgo, ++second, 5, 5, true, 1));
    store.record(fixtureAnswer(3, FixtureToday, 10, 2, history::GaveUp, true, 9));
    store.record(fixtureAnswer(3, FixtureToday, 20, 1, 1, true, 2));
}

history::AnswerStoreOpener databaseOpener() {
    return [](const QString& path, QString& failure) -> std::unique_ptr<history::AnswerStore> {
        // Only StoreFailure becomes a null store with a message; another exception passes through
        // to the caller.
        try {
            return std::make_unique<history::AnswerDatabase>(path);
        } catch (const history::StoreFailure& error) {
            failure = QString::fromUtf8(error.what());
            return nullptr;
        }
    };
}

void writeFirstVersionStore(const QString& path) {
    // The first version's tables, as a copy of the program that made them left them.
    QDir().mkpath(QFileInfo(path).path());
    history::Connection connection(path, history::Connection::Access::Create);
    connection.execute(R"sql(
        CREATE TABLE series (id INTEGER PRIMARY KEY, started_utc_ms INTEGER NOT NULL,
            ended_utc_ms INTEGER, level INTEGER NOT NULL, logged INTEGER NOT NULL DEFAULT 0);
        CREATE TABLE answer (id INTEGER PRIMARY KEY,
            series_id INTEGER NOT NULL REFERENCES series(id),
            answered_utc_ms INTEGER NOT NULL, local_date INTEGER NOT NULL,
            level INTEGER NOT NULL, asked INTEGER NOT NULL CHECK (asked BETWEEN 1 AND 16),
            tonic INTEGER NOT NULL, answered INTEGER CHECK (answered BETWEEN 1 AND 16),
            first_answer INTEGER NOT NULL, think_seconds REAL NOT NULL,
            replays INTEGER NOT NULL);
        CREATE INDEX answer_by_kind ON answer (asked, answered, first_answer, think_seconds);
        CREATE INDEX answer_by_date ON answer (local_date);
        CREATE INDEX answer_by_series ON answer (series_id);
        INSERT INTO series VALUES (1, 0, 1, 5, 1);
        INSERT INTO answer VALUES (1, 1, 0, 20261201, 5, 3, 60, 3, 1, 4, 0);
        PRAGMA user_version = 1;)sql");
}
