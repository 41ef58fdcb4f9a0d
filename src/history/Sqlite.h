// A thin hold on SQLite's C interface: a connection and its prepared
// statements closed with their owners, values bound by position (never
// pasted into the SQL text), and every failure thrown as a StoreFailure
// that carries SQLite's own message and code.
#pragma once

#include "history/AnswerStore.h"

#include <QString>
#include <cstdint>
#include <sqlite3.h>

namespace history {

// A StoreFailure that also keeps SQLite's primary result code.
class SqliteFailure : public StoreFailure {
public:
    SqliteFailure(int code, const QString& message);
    int code() const { return code_; }

private:
    int code_;
};

class Statement {
public:
    Statement(sqlite3* database, const char* sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    // The highest parameter number in the statement's text.
    int parameterCount() const;
    Statement& bind(int position, std::int64_t value);
    Statement& bind(int position, double value);
    Statement& bindNull(int position);
    // True while a row is there to read; false once done.
    bool step();
    // Runs a statement that returns no rows, and makes it ready to run again.
    void run();
    void reset();

    int columnCount() const;
    std::int64_t integer(int column) const;
    QString text(int column) const;
    double real(int column) const;
    bool isNull(int column) const;

private:
    sqlite3* database_;
    sqlite3_stmt* statement_ = nullptr;
};

class Connection {
public:
    enum class Access { ReadOnly, ReadWrite, Create };

    // Opens the database file at path (Create: makes it when missing).
    Connection(const QString& path, Access access);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    sqlite3* handle() const { return database_; }
    // Runs SQL text of its own (no values from outside), one or more statements.
    void execute(const char* sql);
    std::int64_t lastInsertedRow() const;

private:
    sqlite3* database_ = nullptr;
};

// Throws the failure of database for a result code other than SQLITE_OK.
void check(sqlite3* database, int resultCode);

} // namespace history
