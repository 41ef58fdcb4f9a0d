#include "history/Schema.h"

#include "history/Sqlite.h"

#include <QByteArray>
#include <array>

namespace history {
namespace {

// Step N brings a file of version N to version N + 1. Steps are never changed
// once released: a new version adds a step.
constexpr std::array<const char*, SchemaVersion> Steps{
    // 0 -> 1: series and answers. Times are UTC milliseconds since the
    // epoch; local_date is the learner's date then, as yyyymmdd; a give-up
    // has no answered scale.
    R"sql(
    CREATE TABLE series (
        id INTEGER PRIMARY KEY,
        started_utc_ms INTEGER NOT NULL,
        ended_utc_ms INTEGER,
        level INTEGER NOT NULL,
        logged INTEGER NOT NULL DEFAULT 0
    );
    CREATE TABLE answer (
        id INTEGER PRIMARY KEY,
        series_id INTEGER NOT NULL REFERENCES series(id),
        answered_utc_ms INTEGER NOT NULL,
        local_date INTEGER NOT NULL,
        level INTEGER NOT NULL,
        asked INTEGER NOT NULL CHECK (asked BETWEEN 1 AND 16),
        tonic INTEGER NOT NULL,
        answered INTEGER CHECK (answered BETWEEN 1 AND 16),
        first_answer INTEGER NOT NULL,
        think_seconds REAL NOT NULL,
        replays INTEGER NOT NULL
    );
    -- The per-scale view's figures over all answers read this index alone;
    -- those of a day, a week or a series start from the next two.
    CREATE INDEX answer_by_kind ON answer (asked, answered, first_answer, think_seconds);
    CREATE INDEX answer_by_date ON answer (local_date);
    CREATE INDEX answer_by_series ON answer (series_id);
    )sql",
    // 1 -> 2: the timbre each answer's scale was played with (a General MIDI
    // program, 0 the piano), and whether a series is a targeted practice.
    R"sql(
    ALTER TABLE answer ADD COLUMN instrument INTEGER NOT NULL DEFAULT 0;
    ALTER TABLE series ADD COLUMN targeted INTEGER NOT NULL DEFAULT 0;
    )sql",
};

} // namespace

int schemaVersion(Connection& connection) {
    Statement version(connection.handle(), "PRAGMA user_version");
    return version.step() ? static_cast<int>(version.integer(0)) : 0;
}

int knownSchemaVersion(Connection& connection) {
    const int version = schemaVersion(connection);
    if (version > SchemaVersion) {
        throw StoreFailure(
            QStringLiteral("le fichier vient d'une version plus récente du programme "
                           "(schéma %1, celui-ci connaît le %2)")
                .arg(version)
                .arg(SchemaVersion)
                .toStdString());
    }
    return version;
}

void migrate(Connection& connection) {
    // Taken for writing at once, so that two copies opening a new file do
    // not both create the tables.
    connection.execute("BEGIN IMMEDIATE");
    try {
        const int version = knownSchemaVersion(connection);
        for (int step = version; step < SchemaVersion; ++step) {
            connection.execute(Steps[step]);
        }
        if (version < SchemaVersion) {
            // A pragma takes no bound value; the number is the program's own.
            connection.execute(
                QByteArray("PRAGMA user_version = " + QByteArray::number(SchemaVersion))
                    .constData());
        }
        connection.execute("COMMIT");
    } catch (...) {
        sqlite3_exec(connection.handle(), "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace history
