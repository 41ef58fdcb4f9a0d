/*
 * Wraps SQLite's C calls so that a failing result code becomes an exception with a message for the
 * learner. A Connection owns the database handle, and a Statement is prepared on that handle,
 * bound, stepped and read column by column. Statement calls report through check, whereas opening
 * and execute build the failure themselves, because their message has to be copied before its
 * source is released. Each Statement has to be destroyed before the Connection it was made from.
 */
#include "history/Sqlite.h"

namespace history {
namespace {

// What a result code means to the learner; SQLite's own message for the rest.
QString reason(int code, const QString& message) {
    switch (code) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return QStringLiteral("une autre copie du programme le tient occupé");
    case SQLITE_FULL:
        return QStringLiteral("le disque est plein");
    case SQLITE_READONLY:
        return QStringLiteral("il ne peut être écrit (lecture seule)");
    case SQLITE_PERM:
    case SQLITE_AUTH:
        return QStringLiteral("l'accès en est refusé");
    case SQLITE_CANTOPEN:
        return QStringLiteral("il ne peut être ouvert ni créé");
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return QStringLiteral("il est endommagé ou n'est pas une base de données");
    case SQLITE_IOERR:
        return QStringLiteral("erreur de lecture ou d'écriture");
    default:
        return QStringLiteral("erreur de SQLite (%1)").arg(message);
    }
}

} // namespace

// The flag handed to StoreFailure is true just for the busy and locked codes, which sets them
// apart from the other failures.
SqliteFailure::SqliteFailure(int code, const QString& message)
    : StoreFailure(reason(code, message).toStdString(),
                   code == SQLITE_BUSY || code == SQLITE_LOCKED),
      code_(code) {}

void check(sqlite3* database, int resultCode) {
    // Row and done are the normal results of a step, not failures.
    if (resultCode == SQLITE_OK || resultCode == SQLITE_ROW || resultCode == SQLITE_DONE) {
        return;
    }
    // SQLite keeps this message for the latest call on the connection, so check has to come before
    // another call replaces it. Without a connection, only the code's general text is available.
    const char* message =
        database != nullptr ? sqlite3_errmsg(database) : sqlite3_errstr(resultCode);
    // The low byte of an extended code is its primary code: 522 & 0xFF gives 10, SQLITE_IOERR,
    // which reason() can match.
    throw SqliteFailure(resultCode & 0xFF, QString::fromUtf8(message));
}

Statement::Statement(sqlite3* database, const char* sql) : database_(database) {
    // The length -1 reads the text up to its terminating zero. When preparing fails, SQLite leaves
    // statement_ null, so the throw leaves nothing to finalize.
    check(database_, sqlite3_prepare_v2(database_, sql, -1, &statement_, nullptr));
}

Statement::~Statement() {
    sqlite3_finalize(statement_);
}

int Statement::parameterCount() const {
    return sqlite3_bind_parameter_count(statement_);
}

// Positions count from 1, and one the statement does not have throws. Returning the statement lets
// calls be chained.
Statement& Statement::bind(int position, std::int64_t value) {
    check(database_, sqlite3_bind_int64(statement_, position, value));
    return *this;
}

Statement& Statement::bind(int position, double value) {
    check(database_, sqlite3_bind_double(statement_, position, value));
    return *this;
}

Statement& Statement::bindNull(int position) {
    check(database_, sqlite3_bind_null(statement_, position));
    return *this;
}

bool Statement::step() {
    const int result = sqlite3_step(statement_);
    if (result != SQLITE_ROW && result != SQLITE_DONE) {
        // The statement must be reset before its next run; the step's own
        // result is the one to report.
        sqlite3_reset(statement_);
        check(database_, result);
    }
    return result == SQLITE_ROW;
}

void Statement::run() {
    while (step()) {
    }
    reset();
}

// A reset alone would keep the bound values. Clearing them turns them into NULL, so every value
// must be bound again before the next run. The result of sqlite3_reset is ignored because it only
// repeats the last step's failure.
void Statement::reset() {
    sqlite3_reset(statement_);
    sqlite3_clear_bindings(statement_);
}

int Statement::columnCount() const {
    return sqlite3_column_count(statement_);
}

// SQLite's buffer lasts only until the next step or reset, so the text is copied into the QString.
QString Statement::text(int column) const {
    return QString::fromUtf8(
        reinterpret_cast<const char*>(sqlite3_column_text(statement_, column)));
}

// A NULL column reads as 0 here; isNull tells the two apart.
std::int64_t Statement::integer(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double Statement::real(int column) const {
    return sqlite3_column_double(statement_, column);
}

bool Statement::isNull(int column) const {
    return sqlite3_column_type(statement_, column) == SQLITE_NULL;
}

Connection::Connection(const QString& path, Access access) {
    const int flags = access == Access::ReadOnly ? SQLITE_OPEN_READONLY
                      : access == Access::Create ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                                                 : SQLITE_OPEN_READWRITE;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &database_, flags, nullptr);
    if (result != SQLITE_OK) {
        // A failed open usually still yields a handle, which must be closed here since the
        // destructor does not run after a throwing constructor. The message belongs to that handle
        // and is copied first.
        const QString message = QString::fromUtf8(sqlite3_errmsg(database_));
        sqlite3_close(database_);
        database_ = nullptr;
        throw SqliteFailure(result & 0xFF, message);
    }
    sqlite3_extended_result_codes(database_, 0);
}

Connection::~Connection() {
    // sqlite3_close refuses while a statement is still unfinalized, and the connection would then
    // stay open.
    sqlite3_close(database_);
}

void Connection::execute(const char* sql) {
    char* error = nullptr;
    const int result = sqlite3_exec(database_, sql, nullptr, nullptr, &error);
    if (result != SQLITE_OK) {
        // The error text is allocated by SQLite, so it is copied before being freed and freed
        // before the throw.
        const QString message = QString::fromUtf8(error != nullptr ? error : "");
        sqlite3_free(error);
        throw SqliteFailure(result & 0xFF, message);
    }
}

std::int64_t Connection::lastInsertedRow() const {
    return sqlite3_last_insert_rowid(database_);
}

} // namespace history
