/*
 * Keeps one SQLite file usable for the program: it opens the file, raises each schema part to the
 * version the definition asks for, and decides what becomes of a file that fails. A failure with a
 * cause outside the file leaves it in place with the store closed; a damaged file or a failed
 * migration is moved aside and a fresh one built. Contexts share a StoreCore with the store,
 * holding path, state and change counts, so a worker's context can outlive the store and still
 * find valid data. The core also carries saves back as didSave on the store's own thread.
 */
#include "store/ObjectStore.h"

#include "foundation/DebugLog.h"
#include "foundation/MainThread.h"
#include "foundation/PrivateFiles.h"
#include "foundation/UsageLog.h"
#include "store/StoreCore.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

#include <sqlite3.h>

namespace corvane {

namespace {
const QString storeRecoveryMessage = QStringLiteral("Database Recovery Required");
const QString storeRecoveryInformative = QStringLiteral(
    "We could not find your datastore file, or it appears to be corrupted. The only option is to recreate a fresh "
    "setup. Your Duzev Arizi data will still be preserved—if you recreate with the same names, the existing data "
    "will be reused. However, the UI will not display any of the existing records at this time.");

// An empty tag selects the untagged text; otherwise the tag fills %1, so "stores (%1)" with the
// tag "main" becomes "stores (main)".
QString storeTagged(const QString& tag, const QString& withTag, const QString& plain)
{
    return tag.isEmpty() ? plain : withTag.arg(tag);
}

// Belongs to the Closed outcome, where the file is not moved; reportClosed() must keep it that way
// for this text to stay true.
const QString storeClosedMessage = QStringLiteral("Database Not Available");
const QString storeClosedInformative = QStringLiteral(
    "Corvane could not open its data: the file is in use by another program, the disk is full, or the file "
    "cannot be read or written. Nothing was changed or removed. Close other copies of Corvane, free some disk "
    "space or check the folder's permissions, then try again.");

// What a failed SQLite call says about the file itself. Only a file that is plainly not a usable
// database is damaged; every cause outside the file (another program's lock, the disk, the
// permissions) passes, and the file must then be left exactly as it is.
enum class SqliteFailure
{
    Damaged,
    Environment,
    // Errors from another domain, negative codes and unlisted results such as SQLITE_ERROR. They
    // say nothing about the file, so the caller decides what they mean.
    Other,
};

SqliteFailure sqliteFailureOf(const AppError& error)
{
    // Other domains number their errors independently, so their codes must not be compared with
    // SQLite's.
    if (error.domain() != u"sqlite" || error.code() < 0) {
        return SqliteFailure::Other;
    }
    // Extended result codes keep the primary code in the low byte: SQLITE_IOERR_READ is 266
    // (0x10A), and masking leaves 10, SQLITE_IOERR.
    switch (error.code() & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return SqliteFailure::Damaged;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_IOERR:
    case SQLITE_FULL:
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_NOMEM:
    case SQLITE_INTERRUPT:
    case SQLITE_PROTOCOL:
    case SQLITE_AUTH:
    case SQLITE_NOLFS:
        return SqliteFailure::Environment;
    default:
        return SqliteFailure::Other;
    }
}

// Wording for the log only. The causes share one fallback, so SQLITE_NOMEM, for example, reads
// "unavailable" although sqliteFailureOf() lists it as an environment failure.
QString closedCauseText(const AppError& error)
{
    if (error.domain() != u"sqlite" || error.code() < 0) {
        return QStringLiteral("unavailable");
    }
    switch (error.code() & 0xff) {
    case SQLITE_BUSY:
        return QStringLiteral("busy");
    case SQLITE_LOCKED:
        return QStringLiteral("locked");
    case SQLITE_IOERR:
        return QStringLiteral("read or write error");
    case SQLITE_FULL:
        return QStringLiteral("disk full");
    case SQLITE_CANTOPEN:
        return QStringLiteral("cannot open");
    case SQLITE_PERM:
        return QStringLiteral("permission denied");
    case SQLITE_READONLY:
        return QStringLiteral("read-only");
    default:
        return QStringLiteral("unavailable");
    }
}
} // namespace

namespace store_detail {

Result<sqlite::Database> StoreCore::openConnection() const
{
    sqlite::OpenOptions options;
    // A file that has gone missing must be an error here; creating it would give an empty database
    // without the tables openAndMigrate() sets up.
    options.create = false;
    options.busyTimeout = busyTimeout;
    auto db = sqlite::Database::open(filePath, options);
    if (!db) {
        return db;
    }
    // Replacing a large folder touches pages all over the key indexes; with SQLite's small default
    // cache they would be written out and read back many times within one save. With write-ahead
    // logging, NORMAL synchronisation still never corrupts the file (a crash can only lose the
    // last commits).
    if (auto r = db->exec(QStringLiteral("PRAGMA cache_size = -32768; PRAGMA synchronous = NORMAL")); !r) {
        return r.error();
    }
    return db;
}

// Waits for the lock announce() holds while posting, so once this returns with null no worker is
// still using the old pointer.
void StoreCore::setOwner(ObjectStore* store)
{
    std::lock_guard lock(m_ownerLock);
    m_owner = store;
}

// Useful only for comparison with an earlier reading. Reopenings are added for every entity, even
// one without changes: 3 counted changes and 2 reopenings read as 5.
quint64 StoreCore::changeCount(const QString& entity) const
{
    std::lock_guard lock(m_countLock);
    return m_changeCounts.value(entity) + m_reopenings.load();
}

// An entity goes up by one per announcement, however many of its records the save touched.
void StoreCore::countChanges(const QSet<QString>& entities)
{
    std::lock_guard lock(m_countLock);
    for (const QString& entity : entities) {
        ++m_changeCounts[entity];
    }
}

void StoreCore::announce(StoreChanges changes)
{
    changes.storeName = storeName;
    // Counted before the signal, so a slot that asks for changeCount() already sees this save, and
    // counted even when no store is left to tell.
    countChanges(changes.entities);
    std::unique_lock lock(m_ownerLock);
    ObjectStore* store = m_owner;
    if (!store) {
        return;
    }
    if (QThread::currentThread() == store->thread()) {
        // The store is destroyed only on its own thread, which is this one.
        lock.unlock();
        // The lock is released by now because a slot may save again and return to announce(),
        // which needs the same lock.
        Q_EMIT store->didSave(changes);
        return;
    }
    // Posting is safe while the lock keeps the store from going; a store that goes before the
    // event is delivered takes the event with it. The changes belong to the event alone and are
    // released on the store's thread.
    postToThreadOf(store, [store, changes = std::move(changes)] { Q_EMIT store->didSave(changes); });
}

} // namespace store_detail

ObjectStore::ObjectStore(
    StoreDefinition definition, StoreProfile profile, QString folder, StoreServices services, QObject* parent)
    : QObject(parent)
    , m_definition(std::move(definition))
    , m_profile(std::move(profile))
    , m_folder(std::move(folder))
    , m_services(std::move(services))
    , m_core(std::make_shared<store_detail::StoreCore>())
{
    // Qt needs the type registered to carry didSave through a queued connection.
    qRegisterMetaType<corvane::StoreChanges>();
    m_core->filePath = filePath();
    m_core->storeName = m_definition.name;
    m_core->busyTimeout = m_services.busyTimeout;
    m_core->setOwner(this);
    // The core must have its path, timeout and owner by now. The view context does not exist yet,
    // so nothing reached from open() may use it.
    open();
    m_viewContext.reset(new StoreContext(m_core, thread()));
}

ObjectStore::~ObjectStore()
{
    // The owner is cleared first: after that no announcement can reach the half-destroyed store,
    // while the core itself lives on with the contexts that share it.
    m_core->setOwner(nullptr);
    // Contexts that outlive the store (handed to a worker) fail from now on instead of writing.
    m_core->state = State::Unavailable;
}

ObjectStore::State ObjectStore::state() const
{
    return m_core->state.load();
}

bool ObjectStore::isLoaded() const
{
    return m_core->isLoaded();
}

// Failed openings pass through here as well as good ones, so what was read under the former state
// can be recognised as out of date.
void ObjectStore::setState(State state)
{
    m_core->state = state;
    m_core->countReopening();
}

quint64 ObjectStore::changeCount(const QString& entity) const
{
    return m_core->changeCount(entity);
}

// The constructor copies this path into the core, so folder and definition name must not change
// afterwards, or connections and recovery would work on different files.
QString ObjectStore::filePath() const
{
    return QDir(m_folder).filePath(m_definition.name + QStringLiteral(".sqlite"));
}

Result<sqlite::Database> ObjectStore::openConnection() const
{
    return m_core->openConnection();
}

// The caller owns the context. It shares the core but, unlike the view context, is given no thread
// at creation.
std::unique_ptr<StoreContext> ObjectStore::newBackgroundContext()
{
    return std::unique_ptr<StoreContext>(new StoreContext(m_core, nullptr));
}

Result<void> ObjectStore::save()
{
    // Checked before looking for changes: with this profile setting an unloaded store refuses even
    // an empty save, while without it an empty save succeeds in any state.
    if (!isLoaded() && m_profile.saveRequiresLoadedStore) {
        // As any failed save: the refused changes do not wait to be written by a later one.
        m_viewContext->rollback();
        return Failure(storeErrorDomain, StoreNotLoaded, QStringLiteral("the store is not loaded"));
    }
    if (!m_viewContext->hasChanges()) {
        return {};
    }
    return m_viewContext->save();
}

void ObjectStore::open()
{
    // SQLite creates a missing file but not a missing folder, so this comes before the first open.
    makePrivateFolder(m_folder);
    if (auto failure = openAndMigrate()) {
        // Stays set while the store is closed or unavailable; recover() clears it again once a
        // rebuild succeeds.
        m_openError = failure->error;
        if (failure->kind == FailureKind::Closed) {
            reportClosed(*failure);
        } else {
            recover(*failure);
        }
        return;
    }
    m_openError.reset();
    setState(State::Loaded);
}

// Only Closed is tried again; Unavailable and Rebuilt are returned as they are. Another failure
// for an outside cause reports itself anew, so the user is offered a further try.
ObjectStore::State ObjectStore::reopen()
{
    if (state() == State::Closed) {
        open();
    }
    return state();
}

// Gives nothing on success. It can be run again on the same file, because recorded versions are
// skipped and a failed step leaves the steps committed before it in place.
std::optional<ObjectStore::OpenFailure> ObjectStore::openAndMigrate()
{
    // Damage is only ever concluded from the file; any other failure leaves the store closed.
    auto fail = [](const AppError& error) {
        // An unclassified error counts as Closed here, so doubt never gets the file moved aside.
        // The same error inside a migration step becomes MigrationFailed through failStep.
        return OpenFailure {
            sqliteFailureOf(error) == SqliteFailure::Damaged ? FailureKind::Corrupt : FailureKind::Closed, error
        };
    };
    // A step of a migration that fails on its own (not for a cause outside the file) is a failed
    // migration.
    auto failStep = [](const AppError& error) {
        switch (sqliteFailureOf(error)) {
        case SqliteFailure::Damaged:
            return OpenFailure { FailureKind::Corrupt, error };
        case SqliteFailure::Environment:
            return OpenFailure { FailureKind::Closed, error };
        case SqliteFailure::Other:
            break;
        }
        return OpenFailure { FailureKind::MigrationFailed, error };
    };
    // A file that is not a database is recognised before SQLite touches it: on such a file SQLite
    // may discard the write-ahead log, which can hold the user's latest changes.
    {
        // The block ends before SQLite opens the file, because on POSIX systems closing a second
        // handle would drop the locks the process holds on it.
        QFile existing(filePath());
        // A missing or empty file passes, since SQLite takes it for a new database. One that
        // cannot be opened passes too, and SQLite's own attempt then names the cause.
        if (existing.exists() && existing.size() > 0 && existing.open(QIODevice::ReadOnly)) {
            // Fifteen characters and a zero byte; the explicit length keeps the zero, which would
            // otherwise end the array.
            static const QByteArray header("SQLite format 3\0", 16);
            const QByteArray start = existing.read(16);
            // Must come before the comparison: a failed read returns too few bytes, which would
            // pass for damage and get a good file moved aside.
            if (existing.error() != QFileDevice::NoError) {
                return OpenFailure { FailureKind::Closed,
                    AppError(QStringLiteral("sqlite"), SQLITE_IOERR_READ, QStringLiteral("the file cannot be read")) };
            }
            // A file shorter than 16 bytes also ends here, as its start cannot equal the header.
            if (start != header) {
                return OpenFailure { FailureKind::Corrupt,
                    AppError(QStringLiteral("sqlite"), SQLITE_NOTADB, QStringLiteral("file is not a database")) };
            }
        }
    }
    sqlite::OpenOptions options;
    options.busyTimeout = m_services.busyTimeout;
    auto opened = sqlite::Database::open(filePath(), options);
    if (!opened) {
        return fail(opened.error());
    }
    sqlite::Database& db = *opened;
    if (auto r = db.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS corvane_schema (part TEXT PRIMARY KEY, version INTEGER NOT NULL)"));
        !r) {
        return fail(r.error());
    }
    for (const SchemaPart& part : m_definition.parts) {
        auto read = db.prepare(QStringLiteral("SELECT version FROM corvane_schema WHERE part = ?"));
        if (!read) {
            return fail(read.error());
        }
        read->bind(1, part.name);
        auto row = read->step();
        if (!row) {
            return fail(row.error());
        }
        // A part without a row has never been set up and starts at 0, so all its steps run.
        int version = *row ? int(read->int64(0)) : 0;
        // Ends the SELECT, which would otherwise keep its read open on the connection that now
        // runs the migration's transactions.
        read->reset();
        // Steps only lead upwards. A file from a newer program is therefore handled like a failed
        // migration, and recover() moves it aside as "unmigrated".
        if (version > part.version()) {
            return OpenFailure { FailureKind::MigrationFailed,
                AppError(storeErrorDomain, MigrationFailed,
                    QStringLiteral("schema part %1 has version %2, newer than this program's %3")
                        .arg(part.name)
                        .arg(version)
                        .arg(part.version())) };
        }
        // The step at index n leads from version n to n + 1: a part at 1 with a target of 3 runs
        // steps 1 and 2, recording 2 and then 3.
        for (; version < part.version(); ++version) {
            // Statements and version mark share one transaction, so the recorded version always
            // matches the tables. Failing to begin says nothing about the step itself, hence fail
            // and not failStep.
            auto transaction = sqlite::Transaction::begin(db);
            if (!transaction) {
                return fail(transaction.error());
            }
            for (const QString& statement : part.steps.at(version)) {
                if (auto r = db.exec(statement); !r) {
                    // Domain and code are carried over unchanged because failStep classifies by
                    // them; only the text gains the part and version.
                    return failStep(AppError(r.error().domain(), r.error().code(),
                        QStringLiteral("migration of %1 to version %2 failed: %3")
                            .arg(part.name)
                            .arg(version + 1)
                            .arg(r.error().message())));
                }
            }
            auto mark = db.prepare(QStringLiteral("INSERT INTO corvane_schema (part, version) VALUES (?, ?) "
                                                  "ON CONFLICT(part) DO UPDATE SET version = excluded.version"));
            if (!mark) {
                return failStep(mark.error());
            }
            if (auto r = mark->bind(1, part.name).bind(2, version + 1).run(); !r) {
                return failStep(r.error());
            }
            if (auto r = transaction->commit(); !r) {
                return failStep(r.error());
            }
        }
    }
    return std::nullopt;
}

// Fills the error only when it returns false. True can also mean there was no file to move, in
// which case m_quarantinedPath stays as it was.
bool ObjectStore::moveAside(FailureKind kind, QString* error)
{
    Q_ASSERT(kind != FailureKind::Closed);
    const QString kindName = kind == FailureKind::Corrupt ? QStringLiteral("corrupt") : QStringLiteral("unmigrated");
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = filePath() + u'.' + kindName + u'-' + stamp;
    // QFile::rename does not overwrite, so the name must be free. A second file kept within the
    // same second gets "-2", the next "-3".
    for (int n = 2; QFile::exists(target); ++n) {
        target = filePath() + u'.' + kindName + u'-' + stamp + u'-' + QString::number(n);
    }
    QFile file(filePath());
    if (!file.exists()) {
        return true;
    }
    if (!file.rename(target)) {
        *error = file.errorString();
        return false;
    }
    // The companions move under the same new name, so SQLite can still open the kept file with
    // its journal should someone want the data back.
    for (const QString& suffix : { QStringLiteral("-wal"), QStringLiteral("-shm") }) {
        QFile companion(filePath() + suffix);
        if (companion.exists() && !companion.rename(target + suffix)) {
            print(QStringLiteral("Could not move aside ") + suffix + QStringLiteral(": ") + companion.errorString());
        }
    }
    m_quarantinedPath = target;
    return true;
}

// Ends in Rebuilt or Unavailable, never Loaded, so callers can tell a fresh, empty store from the
// user's own.
void ObjectStore::recover(const OpenFailure& failure)
{
    const QString& tag = m_profile.tag;
    const QString kindText
        = failure.kind == FailureKind::Corrupt ? QStringLiteral("corrupt file") : QStringLiteral("migration failed");
    const QString errorLine = QStringLiteral("Error: ") + failure.error.describe();
    const QString userInfoLine = QStringLiteral("User Info: [kind: %1, code: %2, store: %3]")
                                     .arg(kindText)
                                     .arg(failure.error.code())
                                     .arg(m_definition.name);
    print(storeTagged(tag, QStringLiteral("⚠️ CoreData Error: Failed to load persistent stores (%1)"),
              QStringLiteral("⚠️ CoreData Error: Failed to load persistent stores")),
        errorLine, userInfoLine);
    const QString failureEvent = this->failureEvent();
    track(failureEvent, { userInfoLine, errorLine });

    if (m_services.alert) {
        // Queued so the alert shows after the opening thread went on; tied to the store so it is
        // dropped with it.
        auto alert = m_services.alert;
        QMetaObject::invokeMethod(
            this, [alert] { alert(storeRecoveryMessage, storeRecoveryInformative); }, Qt::QueuedConnection);
    }

    QString moveError;
    // Without the move a second attempt would meet the same file, so the store gives up here. The
    // failed attempt's connection was local to openAndMigrate() and is already closed.
    if (!moveAside(failure.kind, &moveError)) {
        const QString line = storeTagged(tag, QStringLiteral("Failed to move aside corrupt %1 store: "),
                                 QStringLiteral("Failed to move aside corrupt store: "))
            + moveError;
        print(line);
        track(failureEvent, { QStringLiteral("Failed to move aside corrupt store: ") + moveError });
        setState(State::Unavailable);
        return;
    }
    if (!m_quarantinedPath.isEmpty()) {
        print(QStringLiteral("Moved the unreadable store aside to: "), LoggedPath(m_quarantinedPath));
    }

    // Any failure now is final, even an outside cause such as a full disk: the state becomes
    // Unavailable, which reopen() does not retry.
    if (auto again = openAndMigrate()) {
        print(storeTagged(tag, QStringLiteral("❌ Failed to recreate %1 store: "),
                  QStringLiteral("❌ Failed to recreate store: "))
            + again->error.describe());
        track(failureEvent, { QStringLiteral("Failed to recreate store: ") + again->error.describe() });
        setState(State::Unavailable);
        return;
    }
    print(storeTagged(tag, QStringLiteral("✅ Successfully recreated %1 persistent store"),
        QStringLiteral("✅ Successfully recreated persistent store")));
    track(QStringLiteral("Success.%1.loadPersistentStores").arg(m_profile.stackName),
        { QStringLiteral("Successfully recreated persistent store") });
    m_openError.reset();
    setState(State::Rebuilt);
}

void ObjectStore::reportClosed(const OpenFailure& failure)
{
    const QString errorLine = QStringLiteral("Error: ") + failure.error.describe();
    const QString userInfoLine = QStringLiteral("User Info: [kind: %1, code: %2, store: %3]")
                                     .arg(closedCauseText(failure.error))
                                     .arg(failure.error.code())
                                     .arg(m_definition.name);
    print(storeTagged(m_profile.tag, QStringLiteral("⚠️ CoreData Error: Failed to load persistent stores (%1)"),
              QStringLiteral("⚠️ CoreData Error: Failed to load persistent stores")),
        errorLine, userInfoLine);
    print(QStringLiteral("The store was left as it is and stays closed until it can be opened"));
    track(failureEvent(), { userInfoLine, errorLine });
    // Set before the alert is queued, since the retry goes through reopen(), which acts only on a
    // closed store.
    setState(State::Closed);

    if (m_services.closedAlert) {
        auto alert = m_services.closedAlert;
        // The retry callback may be called long after the alert was shown. The pointer turns null
        // when the store is destroyed, and the retry then does nothing.
        QPointer<ObjectStore> self(this);
        QMetaObject::invokeMethod(
            this,
            [alert, self] {
                alert(storeClosedMessage, storeClosedInformative, [self] {
                    if (self) {
                        self->reopen();
                    }
                });
            },
            Qt::QueuedConnection);
    } else if (m_services.alert) {
        // This alert takes no retry callback, so it can only inform; another attempt then needs a
        // call to reopen() from elsewhere.
        auto alert = m_services.alert;
        QMetaObject::invokeMethod(
            this, [alert] { alert(storeClosedMessage, storeClosedInformative); }, Qt::QueuedConnection);
    }
}

QString ObjectStore::failureEvent() const
{
    return QStringLiteral("Error.%1.loadPersistentStores").arg(m_profile.stackName);
}

void ObjectStore::track(const QString& event, const QStringList& info) const
{
    // A supplied tracker replaces the usage log; an event never goes to both.
    if (m_services.track) {
        m_services.track(event, info);
    } else {
        trackLog(event, { { QStringLiteral("info"), info } });
    }
}

} // namespace corvane

#include "moc_ObjectStore.cpp"
