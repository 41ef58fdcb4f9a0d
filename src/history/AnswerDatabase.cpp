#include "history/AnswerDatabase.h"

#include "history/Schema.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <sys/stat.h>

namespace history {
namespace {

// The reason given for a file of another kind at the store's place.
void requireRegularFileOrNothing(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0 && !S_ISREG(status.st_mode)) {
        throw StoreFailure(QStringLiteral("ce n'est pas un fichier ordinaire").toStdString());
    }
}

// The name a damaged file at path is given, at moment.
QString setAsidePath(const QString& path, const QDateTime& moment) {
    return path + QStringLiteral(".endommagé-") +
           moment.toString(QStringLiteral("yyyy-MM-dd-HHmmss"));
}

} // namespace

bool isDamage(const StoreFailure& failure) {
    const auto* sqlite = dynamic_cast<const SqliteFailure*>(&failure);
    return sqlite != nullptr &&
           (sqlite->code() == SQLITE_CORRUPT || sqlite->code() == SQLITE_NOTADB);
}

AnswerDatabase::AnswerDatabase(QString path) : path_(std::move(path)) {
    const QString folder = QFileInfo(path_).absolutePath();
    if (!QDir().mkpath(folder)) {
        throw StoreFailure(
            QStringLiteral("le dossier %1 ne peut être créé").arg(folder).toStdString());
    }
    // Opened as a write would open it: a damaged store is set aside and a
    // new one begun.
    writing([] {});
}

void AnswerDatabase::open() {
    connection_.reset();
    // A FIFO or a device at the store's place would hold SQLite's reads.
    requireRegularFileOrNothing(path_);
    auto connection = std::make_unique<Connection>(path_, Connection::Access::Create);
    check(connection->handle(),
          sqlite3_busy_timeout(connection->handle(), BusyTimeoutMilliseconds));
    // The first read of the file tells a damaged one or another kind of file,
    // and one of a later version, which is left as it is.
    knownSchemaVersion(*connection);
    {
        Statement journal(connection->handle(), "PRAGMA journal_mode = WAL");
        journal.step();
    }
    // Committed answers survive the program's end at any moment; with the
    // write-ahead log, only a power cut may take the last ones.
    connection->execute("PRAGMA synchronous = NORMAL; PRAGMA foreign_keys = ON");
    migrate(*connection);
    connection_ = std::move(connection);
}

void AnswerDatabase::setAside() {
    connection_.reset();
    const QString aside = setAsidePath(path_, QDateTime::currentDateTime());
    if (!QFile::rename(path_, aside)) {
        throw StoreFailure(QStringLiteral("le fichier endommagé ne peut être mis de côté sous %1")
                               .arg(aside)
                               .toStdString());
    }
    // Its write-ahead log belongs with it; the shared-memory index is
    // rebuilt from the log by whoever opens it.
    QFile::rename(path_ + QStringLiteral("-wal"), aside + QStringLiteral("-wal"));
    QFile::remove(path_ + QStringLiteral("-shm"));
    seriesRows_.clear();
    std::fprintf(stderr,
                 "gammes : l'historique des réponses %s est endommagé ; il est mis de côté sous "
                 "%s et un nouveau est commencé.\n",
                 qPrintable(path_), qPrintable(aside));
}

template <typename Write> void AnswerDatabase::writing(Write write) {
    try {
        if (!connection_) {
            open();
        }
        write();
    } catch (const StoreFailure& failure) {
        if (!isDamage(failure)) {
            throw;
        }
        setAside();
        open();
        write();
    }
}

std::int64_t AnswerDatabase::seriesRow(const AnswerRecord& answer) {
    if (const auto found = seriesRows_.constFind(answer.series); found != seriesRows_.cend()) {
        return *found;
    }
    Statement insert(connection_->handle(),
                     "INSERT INTO series (started_utc_ms, level) VALUES (?, ?)");
    insert.bind(1, answer.seriesStartedUtcMs).bind(2, std::int64_t{answer.level}).run();
    const std::int64_t row = connection_->lastInsertedRow();
    seriesRows_.insert(answer.series, row);
    return row;
}

void AnswerDatabase::record(const AnswerRecord& answer) {
    writing([this, &answer] {
        const bool newSeries = !seriesRows_.contains(answer.series);
        // A series' row and its first answer go in together.
        connection_->execute("BEGIN IMMEDIATE");
        try {
            const std::int64_t series = seriesRow(answer);
            Statement insert(connection_->handle(),
                             "INSERT INTO answer (series_id, answered_utc_ms, local_date, level, "
                             "asked, tonic, answered, first_answer, think_seconds, replays) "
                             "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
            insert.bind(1, series)
                .bind(2, answer.answeredUtcMs)
                .bind(3, std::int64_t{answer.localDate})
                .bind(4, std::int64_t{answer.level})
                .bind(5, std::int64_t{answer.asked})
                .bind(6, std::int64_t{answer.tonic});
            if (answer.answered == GaveUp) {
                insert.bindNull(7);
            } else {
                insert.bind(7, std::int64_t{answer.answered});
            }
            insert.bind(8, std::int64_t{answer.firstAnswer ? 1 : 0})
                .bind(9, answer.thinkSeconds)
                .bind(10, std::int64_t{answer.replays})
                .run();
            connection_->execute("COMMIT");
        } catch (...) {
            sqlite3_exec(connection_->handle(), "ROLLBACK", nullptr, nullptr, nullptr);
            if (newSeries) {
                seriesRows_.remove(answer.series);
            }
            throw;
        }
    });
}

void AnswerDatabase::endSeries(const SeriesEnd& end) {
    writing([this, &end] {
        const auto found = seriesRows_.constFind(end.series);
        if (found == seriesRows_.cend()) {
            return;
        }
        Statement update(connection_->handle(),
                         "UPDATE series SET ended_utc_ms = ?, logged = ? WHERE id = ?");
        update.bind(1, end.endedUtcMs)
            .bind(2, std::int64_t{end.logged ? 1 : 0})
            .bind(3, *found)
            .run();
    });
}

} // namespace history
