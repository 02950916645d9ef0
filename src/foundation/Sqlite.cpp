/*
 * Wraps SQLite's C interface in move-only owners whose failures come back as `Result` values.
 * `Database::open` makes a connection, `prepare` hands out a `Statement` on it, and values go in
 * through `bind`, rows come out through `step` and the column readers, and `reset` readies the
 * statement for another round. Connection and statement each hold a raw handle that a move sets to
 * null in the source, so one owner releases it. `Transaction` holds a pointer to the `Database`
 * object itself, which must therefore stay in place until the transaction ends.
 */
#include "foundation/Sqlite.h"

#include "foundation/PrivateFiles.h"

#include <QFileInfo>

#include <sqlite3.h>

namespace corvane::sqlite {

// With a connection, the text is that of its most recent failed call, so call this before anything
// else runs on the connection. Without one, only the general text for `code` is available.
AppError makeError(int code, const QString& context, sqlite3* db)
{
    QString detail = db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString::fromUtf8(sqlite3_errstr(code));
    return AppError(QStringLiteral("sqlite"), code, context + QStringLiteral(": ") + detail);
}

// Database

Database::Database() = default;

// Takes ownership of the handle; the destructor closes it.
Database::Database(sqlite3* db)
    : m_db(db)
{ }

Database::~Database()
{
    close();
}

Database::Database(Database&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
{ }

Database& Database::operator=(Database&& other) noexcept
{
    // Without this check, assigning an object to itself would close its own connection.
    if (this != &other) {
        close();
        m_db = std::exchange(other.m_db, nullptr);
    }
    return *this;
}

void Database::close()
{
    if (m_db) {
        // close_v2 defers the close until statements still alive are finalised, so a forgotten
        // statement cannot leave a dangling handle.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
    }
}

// The steps run in a fixed order: file permissions, the open itself, connection settings, then a
// first read. A failure at any step after the open closes the connection on return.
Result<Database> Database::open(const QString& path, OpenOptions options)
{
    int flags = SQLITE_OPEN_NOMUTEX;
    if (options.readOnly) {
        flags |= SQLITE_OPEN_READONLY;
    } else {
        flags |= SQLITE_OPEN_READWRITE;
        if (options.create) {
            flags |= SQLITE_OPEN_CREATE;
        }
    }
    if (!options.readOnly && !path.isEmpty() && path != QStringLiteral(":memory:")) {
        // The journals SQLite makes beside a store take the store's own permissions, so a store
        // made the user's alone before it opens keeps every file of it so.
        if (options.create || QFileInfo::exists(path)) {
            keepFilePrivate(path);
        }
        // Journals left from an earlier run already have their permissions, so each one found is
        // handled by itself.
        for (const QString& beside : { QStringLiteral("-wal"), QStringLiteral("-shm"), QStringLiteral("-journal") }) {
            if (QFileInfo::exists(path + beside)) {
                keepFilePrivate(path + beside);
            }
        }
    }
    sqlite3* raw = nullptr;
    const QByteArray utf8 = path.toUtf8();
    const int rc = sqlite3_open_v2(utf8.constData(), &raw, flags, nullptr);
    // SQLite usually gives a handle even when opening fails, and it must still be closed. Wrapping
    // it before `rc` is checked lets every return below do that, while `raw` stays usable for the
    // error text.
    Database db(raw);
    if (rc != SQLITE_OK) {
        return makeError(rc, QStringLiteral("cannot open database"), raw);
    }
    // From here on error codes may be extended ones: a broken UNIQUE constraint gives 2067, not
    // 19. Compare with a primary code after masking, as 2067 & 0xff = 19.
    sqlite3_extended_result_codes(raw, 1);
    sqlite3_busy_timeout(raw, int(options.busyTimeout.count()));
    // SQLite keeps this setting per connection, not in the file, so it has to be made at every
    // open.
    if (options.foreignKeys) {
        if (auto r = db.exec(QStringLiteral("PRAGMA foreign_keys = ON")); !r) {
            return r.error();
        }
    }
    // WAL mode is recorded in the database file, which a read-only connection cannot write, and an
    // in-memory database has no file to log beside.
    if (options.walJournal && !options.readOnly && path != QStringLiteral(":memory:")) {
        if (auto r = db.exec(QStringLiteral("PRAGMA journal_mode = WAL")); !r) {
            return r.error();
        }
    }
    // A file that is not a database only fails at the first read; read now so open() reports it.
    if (auto r = db.exec(QStringLiteral("SELECT count(*) FROM sqlite_schema")); !r) {
        return r.error();
    }
    return db;
}

// Gives 0 both for a closed database and when SQLite cannot tell.
qint64 Database::cacheBytes() const
{
    int current = 0;
    int highest = 0;
    if (!m_db || sqlite3_db_status(m_db, SQLITE_DBSTATUS_CACHE_USED, &current, &highest, 0) != SQLITE_OK) {
        return 0;
    }
    return current;
}

void Database::releaseCache()
{
    if (m_db) {
        sqlite3_db_release_memory(m_db);
    }
}

// Runs the statements in `sql` in turn and drops any rows. It stops at the first error; outside a
// transaction, the statements before that one keep their effect.
Result<void> Database::exec(const QString& sql)
{
    if (!m_db) {
        return Failure(QStringLiteral("sqlite"), NotOpen, QStringLiteral("database is not open"));
    }
    char* message = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_exec(m_db, utf8.constData(), nullptr, nullptr, &message);
    if (rc != SQLITE_OK) {
        QString text = message ? QString::fromUtf8(message) : QString::fromUtf8(sqlite3_errstr(rc));
        // SQLite allocated the message, so it must be freed with SQLite's own function, and only
        // after the text has been copied.
        sqlite3_free(message);
        return Failure(QStringLiteral("sqlite"), rc, QStringLiteral("statement failed: ") + text);
    }
    return {};
}

// Compiles the first statement in `sql` only. Text holding no statement, such as a lone comment,
// succeeds with a null handle, and `step()` then reports Misuse.
Result<Statement> Database::prepare(const QString& sql)
{
    if (!m_db) {
        return Failure(QStringLiteral("sqlite"), NotOpen, QStringLiteral("database is not open"));
    }
    sqlite3_stmt* stmt = nullptr;
    const QByteArray utf8 = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, utf8.constData(), int(utf8.size()), &stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return makeError(rc, QStringLiteral("cannot prepare statement"), m_db);
    }
    return Statement(stmt, m_db);
}

qint64 Database::lastInsertRowId() const
{
    return m_db ? sqlite3_last_insert_rowid(m_db) : 0;
}

int Database::changes() const
{
    return m_db ? sqlite3_changes(m_db) : 0;
}

Result<QVariant> Database::pragmaValue(const QString& name)
{
    // Pragma names cannot be bound; only identifiers of our own reach here.
    for (QChar c : name) {
        // "user_version" passes, while a space, semicolon or quote is refused. An empty name gets
        // through the loop and fails in `prepare` instead.
        if (!(c.isLetterOrNumber() || c == u'_')) {
            return Failure(QStringLiteral("sqlite"), Misuse, QStringLiteral("invalid pragma name"));
        }
    }
    auto stmt = prepare(QStringLiteral("PRAGMA ") + name);
    if (!stmt) {
        return stmt.error();
    }
    auto row = stmt->step();
    if (!row) {
        return row.error();
    }
    return *row ? stmt->value(0) : QVariant();
}

Result<int> Database::userVersion()
{
    auto value = pragmaValue(QStringLiteral("user_version"));
    if (!value) {
        return value.error();
    }
    return value->toInt();
}

Result<void> Database::setUserVersion(int version)
{
    return exec(QStringLiteral("PRAGMA user_version = ") + QString::number(version));
}

QString Database::lastErrorMessage() const
{
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QStringLiteral("database is not open");
}

// Statement

Statement::Statement() = default;

// Owns `stmt` but only borrows `db`, which it needs for error texts.
Statement::Statement(sqlite3_stmt* stmt, sqlite3* db)
    : m_stmt(stmt)
    , m_db(db)
{ }

Statement::~Statement()
{
    if (m_stmt) {
        sqlite3_finalize(m_stmt);
    }
}

Statement::Statement(Statement&& other) noexcept
    : m_stmt(std::exchange(other.m_stmt, nullptr))
    , m_db(std::exchange(other.m_db, nullptr))
    , m_bindError(std::move(other.m_bindError))
{ }

Statement& Statement::operator=(Statement&& other) noexcept
{
    if (this != &other) {
        if (m_stmt) {
            sqlite3_finalize(m_stmt);
        }
        m_stmt = std::exchange(other.m_stmt, nullptr);
        m_db = std::exchange(other.m_db, nullptr);
        m_bindError = std::move(other.m_bindError);
    }
    return *this;
}

// Keeps the first failure and its text at once, since later calls on the connection overwrite the
// message. The result is always success; `step()` is where the failure surfaces.
Result<void> Statement::checkBind(int rc)
{
    if (rc != SQLITE_OK && !m_bindError) {
        m_bindError = makeError(rc, QStringLiteral("cannot bind parameter"), m_db);
    }
    return {};
}

// Gives 0 for an unknown name. Positions start at 1, so binding to 0 fails and a misspelt name
// shows up as an error at the next `step()`.
int Statement::parameterIndex(const char* name) const
{
    return m_stmt ? sqlite3_bind_parameter_index(m_stmt, name) : 0;
}

// The length is passed in bytes, not characters: "abc" is 3 × 2 = 6.
Statement& Statement::bind(int index, const QString& text)
{
    // SQLite copies the text (SQLITE_TRANSIENT), so the temporary UTF-16 buffer may go away.
    (void)checkBind(
        sqlite3_bind_text16(m_stmt, index, text.utf16(), int(text.size() * sizeof(char16_t)), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bind(int index, qint64 value)
{
    (void)checkBind(sqlite3_bind_int64(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, double value)
{
    (void)checkBind(sqlite3_bind_double(m_stmt, index, value));
    return *this;
}

Statement& Statement::bind(int index, const QByteArray& blob)
{
    (void)checkBind(
        sqlite3_bind_blob64(m_stmt, index, blob.constData(), sqlite3_uint64(blob.size()), SQLITE_TRANSIENT));
    return *this;
}

Statement& Statement::bindNull(int index)
{
    (void)checkBind(sqlite3_bind_null(m_stmt, index));
    return *this;
}

Statement& Statement::bind(int index, const QVariant& value)
{
    // Must come before the switch, whose default branch would otherwise bind an invalid variant as
    // text.
    if (value.isNull()) {
        return bindNull(index);
    }
    switch (value.typeId()) {
    case QMetaType::Bool:
        return bind(index, value.toBool());
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return bind(index, value.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return bind(index, value.toDouble());
    case QMetaType::QByteArray:
        return bind(index, value.toByteArray());
    // Other types are stored as their string form, so a date goes in as text and reads back as
    // text.
    default:
        return bind(index, value.toString());
    }
}

// Once this has returned false, do not call it again without `reset()`: SQLite would start the
// statement over, and an INSERT would run twice.
Result<bool> Statement::step()
{
    if (!m_stmt) {
        return Failure(QStringLiteral("sqlite"), Misuse, QStringLiteral("statement is not prepared"));
    }
    // The error is copied, not cleared, so each further step returns it until `reset()`.
    if (m_bindError) {
        AppError error = *m_bindError;
        return error;
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) {
        return true;
    }
    if (rc == SQLITE_DONE) {
        return false;
    }
    // The text is taken before the reset below, which can change the connection's message. That
    // reset leaves the bindings in place.
    AppError error = makeError(rc, QStringLiteral("statement failed"), m_db);
    sqlite3_reset(m_stmt);
    return error;
}

// On failure it returns before `reset()`, so bindings and a kept bind error remain until the
// caller resets.
Result<void> Statement::run()
{
    auto r = step();
    if (!r) {
        return r.error();
    }
    reset();
    return {};
}

void Statement::reset()
{
    if (m_stmt) {
        sqlite3_reset(m_stmt);
        // `sqlite3_reset` alone keeps the old values. Clearing them means a parameter not bound
        // again is NULL in the next run, not a leftover.
        sqlite3_clear_bindings(m_stmt);
    }
    m_bindError.reset();
}

int Statement::columnCount() const
{
    return m_stmt ? sqlite3_column_count(m_stmt) : 0;
}

// Columns count from 0, unlike parameters, and may be read only while `step()` has a row. Ask this
// before reading the column as another type, since a conversion makes the reported type undefined.
bool Statement::isNull(int column) const
{
    return sqlite3_column_type(m_stmt, column) == SQLITE_NULL;
}

qint64 Statement::int64(int column) const
{
    return sqlite3_column_int64(m_stmt, column);
}

double Statement::real(int column) const
{
    return sqlite3_column_double(m_stmt, column);
}

QString Statement::text(int column) const
{
    // The text is fetched before its size because fetching may convert it to UTF-16, and the size
    // must be that of the converted form: 6 bytes make 3 characters.
    const void* data = sqlite3_column_text16(m_stmt, column);
    const int bytes = sqlite3_column_bytes16(m_stmt, column);
    if (!data) {
        return QString();
    }
    return QString::fromUtf16(static_cast<const char16_t*>(data), bytes / qsizetype(sizeof(char16_t)));
}

// SQLite gives a null pointer for an empty blob as well as for NULL, so both come back empty;
// `isNull` tells them apart.
QByteArray Statement::blob(int column) const
{
    const void* data = sqlite3_column_blob(m_stmt, column);
    const int bytes = sqlite3_column_bytes(m_stmt, column);
    return data ? QByteArray(static_cast<const char*>(data), bytes) : QByteArray();
}

// Follows the type SQLite stored, not the one bound: a bool goes in as 1 and comes back as the
// integer 1.
QVariant Statement::value(int column) const
{
    switch (sqlite3_column_type(m_stmt, column)) {
    case SQLITE_INTEGER:
        return QVariant(int64(column));
    case SQLITE_FLOAT:
        return QVariant(real(column));
    case SQLITE_TEXT:
        return QVariant(text(column));
    case SQLITE_BLOB:
        return QVariant(blob(column));
    default:
        return QVariant();
    }
}

QString Statement::columnName(int column) const
{
    return QString::fromUtf8(sqlite3_column_name(m_stmt, column));
}

// Transaction

Transaction::Transaction(Database& db, bool nested)
    : m_db(&db)
    , m_nested(nested)
{ }

// The emptied source does nothing when destroyed; otherwise returning from `begin` could roll back
// the transaction just started.
Transaction::Transaction(Transaction&& other) noexcept
    : m_db(std::exchange(other.m_db, nullptr))
    , m_nested(other.m_nested)
{ }

namespace {
// All nesting levels share this name. SQLite picks the newest savepoint of that name, so nested
// transactions must end in reverse order of their start.
const QString nestedSavepoint = QStringLiteral("corvane_nested");
} // namespace

Result<Transaction> Transaction::begin(Database& db)
{
    // Autocommit is off exactly while a transaction is open. A closed database skips this branch
    // and gets its NotOpen error from `exec` below.
    if (db.handle() && sqlite3_get_autocommit(db.handle()) == 0) {
        if (auto r = db.exec(QStringLiteral("SAVEPOINT ") + nestedSavepoint); !r) {
            return r.error();
        }
        return Transaction(db, true);
    }
    // IMMEDIATE takes the write lock now, so a conflict shows at begin and not half-way through.
    if (auto r = db.exec(QStringLiteral("BEGIN IMMEDIATE")); !r) {
        return r.error();
    }
    return Transaction(db, false);
}

Result<void> Transaction::commit()
{
    if (!m_db) {
        return Failure(QStringLiteral("sqlite"), Misuse, QStringLiteral("transaction already ended"));
    }
    // Cleared before any SQL runs, so whatever the outcome the destructor does nothing more and a
    // second `commit()` reports Misuse.
    Database* db = std::exchange(m_db, nullptr);
    if (m_nested) {
        auto r = db->exec(QStringLiteral("RELEASE ") + nestedSavepoint);
        // ROLLBACK TO undoes the changes but leaves the savepoint on the stack; RELEASE then
        // removes it.
        if (!r) {
            (void)db->exec(QStringLiteral("ROLLBACK TO ") + nestedSavepoint);
            (void)db->exec(QStringLiteral("RELEASE ") + nestedSavepoint);
        }
        return r;
    }
    auto r = db->exec(QStringLiteral("COMMIT"));
    // A failed COMMIT, for example on a busy database, can leave the transaction open. Without the
    // rollback the next `begin` would take it for an outer transaction and only set a savepoint.
    // The caller still gets the COMMIT error.
    if (!r) {
        db->exec(QStringLiteral("ROLLBACK")).ok();
    }
    return r;
}

// Errors are dropped, as a destructor cannot report them; SQLite may also have rolled back by
// itself already, and then ROLLBACK fails.
Transaction::~Transaction()
{
    if (!m_db) {
        return;
    }
    if (m_nested) {
        // Undoes this savepoint's changes only; the outer transaction goes on.
        (void)m_db->exec(QStringLiteral("ROLLBACK TO ") + nestedSavepoint);
        (void)m_db->exec(QStringLiteral("RELEASE ") + nestedSavepoint);
        return;
    }
    (void)m_db->exec(QStringLiteral("ROLLBACK"));
}

} // namespace corvane::sqlite
