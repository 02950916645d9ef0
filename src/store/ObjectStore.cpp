#include "store/ObjectStore.h"

#include "foundation/DebugLog.h"
#include "foundation/UsageLog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QThread>

namespace corvane {

namespace {
const QString storeRecoveryMessage = QStringLiteral("Database Recovery Required");
const QString storeRecoveryInformative = QStringLiteral(
    "We could not find your datastore file, or it appears to be corrupted. The only option is to recreate a fresh "
    "setup. Your Duzev Arizi data will still be preserved—if you recreate with the same names, the existing data "
    "will be reused. However, the UI will not display any of the existing records at this time.");

QString storeTagged(const QString& tag, const QString& withTag, const QString& plain)
{
    return tag.isEmpty() ? plain : withTag.arg(tag);
}

bool isCorruption(const AppError& error)
{
    if (error.domain() != u"sqlite") {
        return false;
    }
    const int primary = error.code() & 0xff;
    return primary == 11 /* SQLITE_CORRUPT */ || primary == 26 /* SQLITE_NOTADB */;
}
} // namespace

ObjectStore::ObjectStore(
    StoreDefinition definition, StoreProfile profile, QString folder, StoreServices services, QObject* parent)
    : QObject(parent)
    , m_definition(std::move(definition))
    , m_profile(std::move(profile))
    , m_folder(std::move(folder))
    , m_services(std::move(services))
{
    qRegisterMetaType<corvane::StoreChanges>();
    QDir().mkpath(m_folder);
    if (auto failure = openAndMigrate()) {
        recover(*failure);
    } else {
        m_state = State::Loaded;
    }
    m_viewContext.reset(new StoreContext(this, thread()));
}

ObjectStore::~ObjectStore() = default;

QString ObjectStore::filePath() const
{
    return QDir(m_folder).filePath(m_definition.name + QStringLiteral(".sqlite"));
}

Result<sqlite::Database> ObjectStore::openConnection() const
{
    sqlite::OpenOptions options;
    options.create = false;
    auto db = sqlite::Database::open(filePath(), options);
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

std::unique_ptr<StoreContext> ObjectStore::newBackgroundContext()
{
    return std::unique_ptr<StoreContext>(new StoreContext(this, nullptr));
}

Result<void> ObjectStore::save()
{
    if (!isLoaded() && m_profile.saveRequiresLoadedStore) {
        return Failure(storeErrorDomain, StoreNotLoaded, QStringLiteral("the store is not loaded"));
    }
    if (!m_viewContext->hasChanges()) {
        return {};
    }
    return m_viewContext->save();
}

std::optional<ObjectStore::OpenFailure> ObjectStore::openAndMigrate()
{
    // A file that is not a database is recognised before SQLite touches it: on such a file SQLite
    // may discard the write-ahead log, which can hold the user's latest changes.
    {
        QFile existing(filePath());
        if (existing.exists() && existing.size() > 0 && existing.open(QIODevice::ReadOnly)) {
            static const QByteArray header("SQLite format 3\0", 16);
            if (existing.read(16) != header) {
                return OpenFailure { FailureKind::Corrupt,
                    AppError(QStringLiteral("sqlite"), 26, QStringLiteral("file is not a database")) };
            }
        }
    }
    auto opened = sqlite::Database::open(filePath());
    if (!opened) {
        return OpenFailure { isCorruption(opened.error()) ? FailureKind::Corrupt : FailureKind::Unreadable,
            opened.error() };
    }
    sqlite::Database& db = *opened;
    auto classify = [](const AppError& error, FailureKind otherwise) {
        return OpenFailure { isCorruption(error) ? FailureKind::Corrupt : otherwise, error };
    };
    if (auto r = db.exec(QStringLiteral(
            "CREATE TABLE IF NOT EXISTS corvane_schema (part TEXT PRIMARY KEY, version INTEGER NOT NULL)"));
        !r) {
        return classify(r.error(), FailureKind::Unreadable);
    }
    for (const SchemaPart& part : m_definition.parts) {
        auto read = db.prepare(QStringLiteral("SELECT version FROM corvane_schema WHERE part = ?"));
        if (!read) {
            return classify(read.error(), FailureKind::Unreadable);
        }
        read->bind(1, part.name);
        auto row = read->step();
        if (!row) {
            return classify(row.error(), FailureKind::Unreadable);
        }
        int version = *row ? int(read->int64(0)) : 0;
        read->reset();
        if (version > part.version()) {
            return OpenFailure { FailureKind::MigrationFailed,
                AppError(storeErrorDomain, MigrationFailed,
                    QStringLiteral("schema part %1 has version %2, newer than this program's %3")
                        .arg(part.name)
                        .arg(version)
                        .arg(part.version())) };
        }
        for (; version < part.version(); ++version) {
            auto transaction = sqlite::Transaction::begin(db);
            if (!transaction) {
                return classify(transaction.error(), FailureKind::Unreadable);
            }
            for (const QString& statement : part.steps.at(version)) {
                if (auto r = db.exec(statement); !r) {
                    return classify(AppError(r.error().domain(), r.error().code(),
                                        QStringLiteral("migration of %1 to version %2 failed: %3")
                                            .arg(part.name)
                                            .arg(version + 1)
                                            .arg(r.error().message())),
                        FailureKind::MigrationFailed);
                }
            }
            auto mark = db.prepare(QStringLiteral("INSERT INTO corvane_schema (part, version) VALUES (?, ?) "
                                                  "ON CONFLICT(part) DO UPDATE SET version = excluded.version"));
            if (!mark) {
                return classify(mark.error(), FailureKind::MigrationFailed);
            }
            if (auto r = mark->bind(1, part.name).bind(2, version + 1).run(); !r) {
                return classify(r.error(), FailureKind::MigrationFailed);
            }
            if (auto r = transaction->commit(); !r) {
                return classify(r.error(), FailureKind::MigrationFailed);
            }
        }
    }
    return std::nullopt;
}

bool ObjectStore::moveAside(FailureKind kind, QString* error)
{
    const QString kindName = kind == FailureKind::Corrupt ? QStringLiteral("corrupt")
        : kind == FailureKind::MigrationFailed            ? QStringLiteral("unmigrated")
                                                          : QStringLiteral("unreadable");
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    QString target = filePath() + u'.' + kindName + u'-' + stamp;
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

void ObjectStore::recover(const OpenFailure& failure)
{
    const QString& tag = m_profile.tag;
    const QString kindText = failure.kind == FailureKind::Corrupt ? QStringLiteral("corrupt file")
        : failure.kind == FailureKind::MigrationFailed            ? QStringLiteral("migration failed")
                                                                  : QStringLiteral("unreadable file");
    const QString errorLine = QStringLiteral("Error: ") + failure.error.describe();
    const QString userInfoLine = QStringLiteral("User Info: [kind: %1, code: %2, store: %3]")
                                     .arg(kindText)
                                     .arg(failure.error.code())
                                     .arg(m_definition.name);
    print(storeTagged(tag, QStringLiteral("⚠️ CoreData Error: Failed to load persistent stores (%1)"),
              QStringLiteral("⚠️ CoreData Error: Failed to load persistent stores")),
        errorLine, userInfoLine);
    const QString failureEvent = QStringLiteral("Error.%1.loadPersistentStores").arg(m_profile.stackName);
    track(failureEvent, { userInfoLine, errorLine });

    if (m_services.alert) {
        // Queued so the alert shows after the opening thread went on; tied to the store so it is
        // dropped with it.
        auto alert = m_services.alert;
        QMetaObject::invokeMethod(
            this, [alert] { alert(storeRecoveryMessage, storeRecoveryInformative); }, Qt::QueuedConnection);
    }

    QString moveError;
    if (!moveAside(failure.kind, &moveError)) {
        const QString line = storeTagged(tag, QStringLiteral("Failed to move aside corrupt %1 store: "),
                                 QStringLiteral("Failed to move aside corrupt store: "))
            + moveError;
        print(line);
        track(failureEvent, { QStringLiteral("Failed to move aside corrupt store: ") + moveError });
        m_state = State::Unavailable;
        return;
    }
    if (!m_quarantinedPath.isEmpty()) {
        print(QStringLiteral("Moved the unreadable store aside to: ") + m_quarantinedPath);
    }

    if (auto again = openAndMigrate()) {
        print(storeTagged(tag, QStringLiteral("❌ Failed to recreate %1 store: "),
                  QStringLiteral("❌ Failed to recreate store: "))
            + again->error.describe());
        track(failureEvent, { QStringLiteral("Failed to recreate store: ") + again->error.describe() });
        m_state = State::Unavailable;
        return;
    }
    print(storeTagged(tag, QStringLiteral("✅ Successfully recreated %1 persistent store"),
        QStringLiteral("✅ Successfully recreated persistent store")));
    track(QStringLiteral("Success.%1.loadPersistentStores").arg(m_profile.stackName),
        { QStringLiteral("Successfully recreated persistent store") });
    m_state = State::Rebuilt;
}

void ObjectStore::track(const QString& event, const QStringList& info) const
{
    if (m_services.track) {
        m_services.track(event, info);
    } else {
        trackLog(event, { { QStringLiteral("info"), info } });
    }
}

void ObjectStore::announce(StoreChanges changes)
{
    changes.storeName = m_definition.name;
    if (QThread::currentThread() == thread()) {
        Q_EMIT didSave(changes);
        return;
    }
    QPointer<ObjectStore> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, changes = std::move(changes)] {
            if (self) {
                Q_EMIT self->didSave(changes);
            }
        },
        Qt::QueuedConnection);
}

} // namespace corvane

#include "moc_ObjectStore.cpp"
