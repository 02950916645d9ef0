#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <chrono>
#include <memory>
#include <optional>

struct sqlite3;
struct sqlite3_stmt;

namespace corvane::sqlite {

/// Error codes of the "sqlite" domain; `AppError::code()` carries the SQLite result code otherwise.
enum ErrorCode
{
    NotOpen = -1,
    Misuse = -2,
};

class Statement;

struct OpenOptions
{
    bool readOnly = false;
    bool create = true;
    /// Write-ahead logging lets readers run while one writer works.
    bool walJournal = true;
    bool foreignKeys = true;
    std::chrono::milliseconds busyTimeout { 5000 };
};

/// One SQLite connection. Not shared between threads: each thread opens its own (SQLite serialises
/// writers across connections through the file lock and the busy time-out).
class Database
{
public:
    Database();
    ~Database();
    Database(Database&&) noexcept;
    Database& operator=(Database&&) noexcept;
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    /// Opens (and by default creates) the file; ":memory:" opens a private in-memory database.
    static Result<Database> open(const QString& path, OpenOptions options = {});

    bool isOpen() const { return m_db != nullptr; }
    void close();

    /// Runs statements without parameters (schema, pragmas). Never pass outside text here.
    Result<void> exec(const QString& sql);
    Result<Statement> prepare(const QString& sql);

    qint64 lastInsertRowId() const;
    int changes() const;
    /// A pragma's first value, e.g. `pragmaValue("user_version")`.
    Result<QVariant> pragmaValue(const QString& name);
    Result<int> userVersion();
    Result<void> setUserVersion(int version);

    /// The bytes this connection's page cache holds now.
    qint64 cacheBytes() const;
    /// Lets go of the pages this connection's cache holds and does not use (outside a statement's
    /// run, all of them); they are read again from the file when next needed.
    void releaseCache();

    /// The last error of this connection, for messages.
    QString lastErrorMessage() const;
    sqlite3* handle() const { return m_db; }

private:
    explicit Database(sqlite3* db);
    sqlite3* m_db = nullptr;
};

/// A prepared statement; parameters are bound by position (1-based) or by name (":name").
class Statement
{
public:
    Statement();
    ~Statement();
    Statement(Statement&&) noexcept;
    Statement& operator=(Statement&&) noexcept;
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& bind(int index, const QString& text);
    Statement& bind(int index, const char16_t* text) { return bind(index, QString::fromUtf16(text)); }
    Statement& bind(int index, qint64 value);
    Statement& bind(int index, int value) { return bind(index, qint64(value)); }
    Statement& bind(int index, bool value) { return bind(index, qint64(value ? 1 : 0)); }
    Statement& bind(int index, double value);
    Statement& bind(int index, const QByteArray& blob);
    Statement& bindNull(int index);
    /// QVariant of null, bool, integer, double, string or byte array.
    Statement& bind(int index, const QVariant& value);
    template<typename T> Statement& bind(const char* name, const T& value) { return bind(parameterIndex(name), value); }
    int parameterIndex(const char* name) const;

    /// Advances one row: true while a row is available, false when done; an error ends the walk.
    Result<bool> step();
    /// Runs a statement that returns no rows, then resets it for reuse.
    Result<void> run();
    void reset();

    int columnCount() const;
    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    QByteArray blob(int column) const;
    QVariant value(int column) const;
    QString columnName(int column) const;

private:
    friend class Database;
    Statement(sqlite3_stmt* stmt, sqlite3* db);
    Result<void> checkBind(int rc);

    sqlite3_stmt* m_stmt = nullptr;
    sqlite3* m_db = nullptr;
    // The first bind failure is kept and reported by the next step/run, so chained binds stay simple.
    std::optional<AppError> m_bindError;
};

/// BEGIN IMMEDIATE … COMMIT; rolls back when destroyed without `commit()` (an early return or an
/// exception leaves the database as it was). Begun while the connection is already inside a
/// transaction, it is a savepoint of that one: its commit keeps its changes for the outer one to
/// commit or roll back, so a caller can make several calls that each transact into one change.
class Transaction
{
public:
    static Result<Transaction> begin(Database& db);
    Transaction(Transaction&&) noexcept;
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();

    Result<void> commit();

private:
    Transaction(Database& db, bool nested);
    Database* m_db = nullptr;
    bool m_nested = false;
};

/// SQLite's own message for a result code, wrapped as an error of the "sqlite" domain.
AppError makeError(int code, const QString& context, sqlite3* db = nullptr);

} // namespace corvane::sqlite
