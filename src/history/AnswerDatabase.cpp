#include "history/AnswerDatabase.h"

#include "history/FolderLock.h"
#include "history/Schema.h"
#include "history/StorePlace.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace history {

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
    // new one begun. A file held busy now is opened by the first write.
    try {
        writing([] {});
    } catch (const StoreFailure& failure) {
        if (!failure.busy()) {
            throw;
        }
    }
}

void AnswerDatabase::open() {
    connection_.reset();
    // Two copies beginning a store at once would each write its first pages
    // and journal; one at a time, the second opens what the first made.
    const FolderLock lock(QFileInfo(path_).absolutePath());
    // A FIFO or a device at the store's place would hold SQLite's reads.
    storePlace(path_);
    openedFile_ = fileIdentity(path_);
    auto connection = std::make_unique<Connection>(path_, Connection::Access::Create);
    if (!openedFile_) {
        // Made by this connection, or by another copy a moment before.
        openedFile_ = fileIdentity(path_);
    }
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
    seriesRows_.clear();
    if (!openedFile_) {
        return;
    }
    const QString aside = setDamagedFileAside(path_, *openedFile_, QDateTime::currentDateTime());
    // Empty: another copy of the program set it aside first.
    if (!aside.isEmpty()) {
        std::fprintf(stderr,
                     "gammes : l'historique des réponses %s est endommagé ; il est mis de côté "
                     "sous %s et un nouveau est commencé.\n",
                     qPrintable(path_), qPrintable(aside));
    }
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
                     "INSERT INTO series (started_utc_ms, level, targeted) VALUES (?, ?, ?)");
    insert.bind(1, answer.seriesStartedUtcMs)
        .bind(2, std::int64_t{answer.level})
        .bind(3, std::int64_t{answer.targeted ? 1 : 0})
        .run();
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
                             "asked, tonic, answered, first_answer, think_seconds, replays, "
                             "instrument) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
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
                .bind(11, std::int64_t{answer.instrument})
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

std::vector<quiz::QuestionOutcome> AnswerDatabase::firstAnswers() {
    std::vector<quiz::QuestionOutcome> outcomes;
    writing([this, &outcomes] {
        outcomes.clear();
        // Answers are numbered as they are committed, and a question's first
        // answer comes before the next question is asked.
        Statement select(connection_->handle(),
                         "SELECT level, asked, answered, replays, think_seconds FROM answer "
                         "WHERE first_answer = 1 ORDER BY id");
        while (select.step()) {
            outcomes.push_back({static_cast<int>(select.integer(0)),
                                static_cast<int>(select.integer(1)),
                                select.isNull(2) ? GaveUp : static_cast<int>(select.integer(2)),
                                static_cast<int>(select.integer(3)), select.real(4)});
        }
    });
    return outcomes;
}

} // namespace history
