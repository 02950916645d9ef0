#include "store/MigrationHub.h"

#include "foundation/DebugLog.h"
#include "foundation/PrivateFiles.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "store/BrainRecords.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStorageInfo>

#include <filesystem>
#include <limits>

namespace corvane {

namespace {
const QString appMigrationLog = QStringLiteral("[AppContainerMigration] ");

QStringList visibleEntries(const QString& folder, bool* ok)
{
    QDir dir(folder);
    *ok = dir.exists();
    return dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
}

Result<void> appMigrationError(const QString& message)
{
    return Failure(QStringLiteral("migration"), 1, message);
}

Result<void> removeDirectoryIfEmpty(const QString& folder)
{
    QDir dir(folder);
    if (!dir.exists()) {
        return appMigrationError(QStringLiteral("cannot list a folder"));
    }
    // Hidden entries count: they are not migrated, so a folder that still holds one is not empty.
    if (!dir.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden).isEmpty()) {
        return {};
    }
    if (!QDir().rmdir(folder)) {
        return appMigrationError(QStringLiteral("cannot remove a folder"));
    }
    return {};
}

Result<void> copyOrMove(const QString& source, const QString& destination, bool shouldCopy)
{
    std::error_code ec;
    const std::filesystem::path from = source.toStdString();
    const std::filesystem::path to = destination.toStdString();
    if (!shouldCopy) {
        std::filesystem::rename(from, to, ec);
        if (!ec) {
            return {};
        }
        // Another volume: copy, then remove the source.
        ec.clear();
    }
    std::filesystem::copy(from, to, std::filesystem::copy_options::recursive, ec);
    if (ec) {
        std::error_code ignored;
        std::filesystem::remove_all(to, ignored);
        return appMigrationError(QString::fromStdString(ec.message()));
    }
    if (!shouldCopy) {
        std::filesystem::remove_all(from, ec);
        if (ec) {
            return appMigrationError(QString::fromStdString(ec.message()));
        }
    }
    return {};
}
} // namespace

MigrationHub::AppContainerPaths MigrationHub::AppContainerPaths::system()
{
    AppContainerPaths paths;
    paths.documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    paths.applicationSupport = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
    const QString root = paths.applicationSupport;
    paths.availableSpace = [root]() -> std::optional<qint64> {
        QStorageInfo info(root);
        if (!info.isValid()) {
            return std::nullopt;
        }
        return info.bytesAvailable();
    };
    return paths;
}

MigrationHub::MigrationHub(ObjectStore& mainStore)
    : m_store(mainStore)
{ }

QCoro::Task<bool> MigrationHub::needBrainMigrationAlert()
{
    // The worker gets a context of its own; it outlives the store safely (it then only fails).
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    auto counting = offload([context]() -> bool {
        auto legacy = context->count<BrainItem>(Predicate::hasText(QStringLiteral("name")));
        if (!legacy) {
            print(QStringLiteral("Error fetching brain items:"), legacy.error().describe());
            return false;
        }
        if (*legacy == 0) {
            return false;
        }
        auto current = context->count<BrainItemNew>();
        if (!current) {
            print(QStringLiteral("Error fetching brain items:"), current.error().describe());
            return false;
        }
        print(QStringLiteral("Old Brain count:"), *legacy, QStringLiteral("New Brain count:"), *current);
        return *legacy >= 2 && *current == 0;
    });
    co_return co_await std::move(counting);
}

std::optional<QString> MigrationHub::normalizedPath(const std::optional<QString>& path)
{
    if (!path || path->isEmpty()) {
        return std::nullopt;
    }
    return QDir::cleanPath(QFileInfo(*path).absoluteFilePath());
}

qint64 MigrationHub::calculateDirectorySize(const std::optional<QString>& folder)
{
    if (!folder || !QFileInfo(*folder).isDir()) {
        return 0;
    }
    qint64 total = 0;
    // Without QDir::Hidden the iterator neither lists hidden entries nor descends into them.
    QDirIterator it(*folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QFileInfo info = it.fileInfo();
        if (info.isFile()) {
            total += info.size();
        }
    }
    return total;
}

MigrationHub::AppContainerBrainMigrationPlan MigrationHub::determineMigrationPlan(const QString& currentFilePath,
    const QString& oldLocalBrainsPath, const QString& newLocalBrainsPath,
    const std::optional<QString>& oldiCloudBrainsPath)
{
    const auto current = normalizedPath(currentFilePath);
    const auto oldICloud = normalizedPath(oldiCloudBrainsPath);
    if (current == normalizedPath(newLocalBrainsPath)) {
        return { std::nullopt, newLocalBrainsPath, true };
    }
    if (oldiCloudBrainsPath && current == oldICloud) {
        return { std::nullopt, newLocalBrainsPath, true };
    }
    if (currentFilePath.contains(u"iCloud") || currentFilePath.contains(u"Mobile Documents") || current == oldICloud) {
        if (!currentFilePath.isEmpty()) {
            print(appMigrationLog + QStringLiteral("Leaving iCloud brain at its existing path"));
        }
        return { std::nullopt, newLocalBrainsPath, true };
    }
    const std::optional<QString> oldLocal
        = QFileInfo::exists(oldLocalBrainsPath) ? std::optional<QString>(oldLocalBrainsPath) : std::nullopt;
    if (!currentFilePath.isEmpty() && current != normalizedPath(oldLocalBrainsPath)) {
        if (QFileInfo::exists(currentFilePath)) {
            return { currentFilePath, newLocalBrainsPath, false };
        }
        return { oldLocal, newLocalBrainsPath, false };
    }
    return { oldLocal, newLocalBrainsPath, false };
}

Result<void> MigrationHub::migrateItem(const QString& source, const QString& destination, bool shouldCopy)
{
    const QFileInfo from(source);
    if (!from.exists() && !from.isSymLink()) {
        return {};
    }
    const QFileInfo to(destination);
    if (!to.exists()) {
        return copyOrMove(source, destination, shouldCopy);
    }
    if (!from.isDir()) {
        return {};
    }
    if (!to.isDir()) {
        return appMigrationError(QStringLiteral("a file is in the way of a folder"));
    }
    bool ok = false;
    const QStringList entries = visibleEntries(source, &ok);
    if (!ok) {
        return appMigrationError(QStringLiteral("cannot list a folder"));
    }
    for (const QString& entry : entries) {
        if (entry.startsWith(u'.')) {
            continue;
        }
        if (auto r = migrateItem(QDir(source).filePath(entry), QDir(destination).filePath(entry), shouldCopy); !r) {
            return r;
        }
    }
    if (!shouldCopy) {
        return removeDirectoryIfEmpty(source);
    }
    return {};
}

namespace {

// The files this program writes into the shared folders, by their place below the folder:
// captured notes ("<brain>/<yyyy_MM>/<app>/<title>-<dd at HH_mm>[ n].md") and meeting summaries
// ("<folder>/<recording path>/<file>.md"). Anything else there is the user's own and stays put.
const QList<std::pair<QString, QRegularExpression>>& ownSharedLayouts()
{
    static const QList<std::pair<QString, QRegularExpression>> layouts {
        { QStringLiteral("notes"),
            QRegularExpression(
                QStringLiteral("^[^/]+/\\d{4}_\\d{2}/[^/]+/[^/]*-\\d{2} at \\d{2}_\\d{2}( \\d+)?\\.md$")) },
        { QStringLiteral("CorvaneZoomFiles"), QRegularExpression(QStringLiteral("^[^/]+/[^/.]+/[^/]+\\.md$")) },
    };
    return layouts;
}

// Removes the folders between `folder` and `root` that the move left empty; a folder holding
// anything at all, hidden entries included, stays.
void removeEmptiedFolders(QString folder, const QString& root)
{
    while (folder != root && folder.startsWith(root + u'/') && QDir().rmdir(folder)) {
        folder = QFileInfo(folder).path();
    }
}

} // namespace

bool MigrationHub::migrateSharedBrainDirectories(const QString& from, const QString& to, bool shouldCopy)
{
    if (!QFileInfo::exists(from)) {
        return true;
    }
    for (const auto& [name, layout] : ownSharedLayouts()) {
        const QString source = QDir(from).filePath(name);
        const QString destination = QDir(to).filePath(name);
        if (!QFileInfo(source).isDir() || QFileInfo(source).isSymLink()) {
            continue;
        }
        QStringList own;
        QDirIterator it(source, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            it.next();
            const QString relative = QDir(source).relativeFilePath(it.filePath());
            if (!it.fileInfo().isSymLink() && layout.match(relative).hasMatch()) {
                own.append(relative);
            }
        }
        for (const QString& relative : std::as_const(own)) {
            const QString target = QDir(destination).filePath(relative);
            if (!makePrivateFolder(QFileInfo(target).path())) {
                print(appMigrationLog + QStringLiteral("Error migrating shared directory '%1'").arg(name));
                return false;
            }
            if (auto r = migrateItem(QDir(source).filePath(relative), target, shouldCopy); !r) {
                print(appMigrationLog + QStringLiteral("Error migrating shared directory '%1'").arg(name));
                return false;
            }
            if (!shouldCopy) {
                removeEmptiedFolders(QFileInfo(QDir(source).filePath(relative)).path(), source);
            }
        }
        if (!shouldCopy) {
            QDir().rmdir(source);
        }
        print(appMigrationLog + QStringLiteral("Migrated shared directory '%1': %2 files").arg(name).arg(own.size()));
    }
    return true;
}

QCoro::Task<void> MigrationHub::doAppContainerMigration(std::shared_ptr<UserDefaults> defaults, AppContainerPaths paths)
{
    if (defaults->boolValue(completedKey)) {
        print(appMigrationLog + QStringLiteral("Migration already completed, skipping."));
        co_return;
    }
    print(appMigrationLog + QStringLiteral("Starting migration..."));
    QVariantMap status;
    {
        const QVariantMap stored = defaults->dictionaryValue(statusKey);
        bool allBool = true;
        for (const QVariant& v : stored) {
            allBool = allBool && v.typeId() == QMetaType::Bool;
        }
        if (allBool) {
            status = stored;
        }
    }
    if (paths.documents.isEmpty()) {
        print(appMigrationLog + QStringLiteral("Could not find Documents directory, skipping."));
        co_return;
    }
    if (paths.applicationSupport.isEmpty()) {
        print(appMigrationLog + QStringLiteral("Could not find Application Support directory, skipping."));
        co_return;
    }
    // The folders are copied or moved, and the records re-pointed, on a worker with a context of
    // its own: a large brain folder would otherwise hold the window for as long as the copy takes.
    // Its save reaches the view context's observers on this thread. The settings stay here.
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    auto migrating = offload([context, paths = std::move(paths), status = std::move(status)]() mutable {
        return migrateOnWorker(*context, paths, std::move(status));
    });
    const WorkerOutcome outcome = co_await std::move(migrating);
    defaults->setValue(statusKey, outcome.status);
    bool allDone = outcome.complete;
    for (const QVariant& v : std::as_const(outcome.status)) {
        allDone = allDone && v.toBool();
    }
    if (allDone) {
        defaults->setValue(completedKey, true);
        print(appMigrationLog + QStringLiteral("All brains migrated successfully. Migration complete."));
    } else {
        print(appMigrationLog + QStringLiteral("Some brains failed, will retry on next launch."));
    }
}

MigrationHub::WorkerOutcome MigrationHub::migrateOnWorker(
    StoreContext& context, const AppContainerPaths& paths, QVariantMap status)
{
    const QString oldLocal = QDir(paths.documents).filePath(QStringLiteral("brains"));
    std::optional<QString> oldICloud;
    if (paths.ubiquityContainer) {
        oldICloud = QDir(*paths.ubiquityContainer).filePath(QStringLiteral("Documents/brains"));
    }
    const QString newLocal = QDir(paths.applicationSupport).filePath(QStringLiteral("Corvane/brains"));
    if (!QFileInfo::exists(newLocal)) {
        if (makePrivateFolder(newLocal)) {
            print(appMigrationLog + QStringLiteral("Created the brains directory"));
        } else {
            print(appMigrationLog + QStringLiteral("Error creating the brains directory"));
        }
    }

    const qint64 size = calculateDirectorySize(oldLocal);
    const qint64 available
        = (paths.availableSpace ? paths.availableSpace() : std::nullopt).value_or(std::numeric_limits<qint64>::max());
    // 2 × size cannot overflow for any real folder; compare as halves to be sure.
    const bool shouldCopy = size < available / 2 + (available % 2);
    const QString mode = shouldCopy ? QStringLiteral("copy") : QStringLiteral("move");
    print(appMigrationLog
        + QStringLiteral("Source size: %1 bytes, Available: %2 bytes, Will %3").arg(size).arg(available).arg(mode));

    const bool sharedOk = migrateSharedBrainDirectories(oldLocal, newLocal, shouldCopy);

    auto brains = context.fetch<BrainItemNew>();
    // Brains that could not be read were not examined: the run is not complete.
    const bool fetched = brains.ok();
    if (!fetched) {
        print(appMigrationLog + QStringLiteral("Error fetching brains: ") + brains.error().describe());
    }
    const QList<BrainItemNew> found = brains.valueOr({});
    print(appMigrationLog + QStringLiteral("Found %1 brains to check.").arg(found.size()));
    // Brains are told apart in the log by their place in the fetch: their names are the user's.
    QStringList repointed;
    qsizetype position = 0;
    for (BrainItemNew brain : found) {
        ++position;
        const QString name = brain.safeName.value_or(QString());
        if (name.isEmpty()) {
            continue;
        }
        if (status.value(name).toBool()) {
            print(appMigrationLog + QStringLiteral("Brain %1 already migrated, skipping.").arg(position));
            continue;
        }
        const auto plan = determineMigrationPlan(brain.filePath.value_or(QString()), oldLocal, newLocal, oldICloud);
        if (plan.isAlreadyMigrated) {
            status.insert(name, true);
            continue;
        }
        bool ok = true;
        const std::pair<QString, QString> items[] = {
            { brainIndexFolderName(name), QStringLiteral("index") },
            { brainProgressFileName(name), QStringLiteral("progress") },
        };
        for (const auto& [item, kind] : items) {
            if (!plan.sourceDirectory) {
                break;
            }
            const QString source = QDir(*plan.sourceDirectory).filePath(item);
            const QString destination = QDir(plan.destinationDirectory).filePath(item);
            if (!QFileInfo::exists(source)) {
                print(appMigrationLog
                    + QStringLiteral("Brain %1 has no %2 at its old place, skipping.").arg(position).arg(kind));
                continue;
            }
            if (auto r = migrateItem(source, destination, shouldCopy); !r) {
                print(appMigrationLog
                    + QStringLiteral("Error %1ing the %2 of brain %3: %4")
                          .arg(mode, kind)
                          .arg(position)
                          .arg(r.error().message()));
                ok = false;
                continue;
            }
            print(appMigrationLog + QStringLiteral("Migrated the %1 of brain %2").arg(kind).arg(position));
        }
        if (ok) {
            brain.filePath = plan.destinationDirectory;
            context.update(brain);
            repointed.append(name);
            status.insert(name, true);
            print(appMigrationLog + QStringLiteral("Updated the folder of brain %1").arg(position));
        } else {
            status.insert(name, false);
            print(appMigrationLog + QStringLiteral("Brain %1 had errors, will retry next launch.").arg(position));
        }
    }
    if (!repointed.isEmpty()) {
        if (auto saved = context.save(); saved) {
            print(appMigrationLog + QStringLiteral("CoreData saved successfully."));
        } else {
            print(appMigrationLog + QStringLiteral("CoreData save error: ") + saved.error().describe());
            // The records still point at the old place: those brains are not migrated until a
            // save succeeds (in move mode their files are found at the new place next time).
            context.rollback();
            for (const QString& name : repointed) {
                status.insert(name, false);
            }
        }
    }
    return WorkerOutcome { std::move(status), sharedOk && fetched };
}

} // namespace corvane
