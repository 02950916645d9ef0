#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class ObjectStore;
class StoreContext;
class UserDefaults;

/// The launch-time checks and moves of brain data: the legacy-brain check and the move of brain
/// folders from the old documents location into the application's own data folder.
class MigrationHub
{
public:
    /// Where brains were and are kept; the free-space reader is injectable for tests.
    struct AppContainerPaths
    {
        QString documents; // the user's documents folder
        QString applicationSupport; // the application data root ("Corvane/brains" goes inside)
        std::optional<QString> ubiquityContainer;
        /// Bytes available on the volume of the new folder; nothing when unknown.
        std::function<std::optional<qint64>()> availableSpace;
        static AppContainerPaths system();
    };

    struct AppContainerBrainMigrationPlan
    {
        std::optional<QString> sourceDirectory;
        QString destinationDirectory;
        bool isAlreadyMigrated = false;
    };

    explicit MigrationHub(ObjectStore& mainStore);

    /// True when the store holds at least two named early brains and no current brain. Counts on
    /// a worker; never fails (an unreadable store gives false).
    QCoro::Task<bool> needBrainMigrationAlert();

    /// Moves (or copies, when there is room for both) brain folders into the new location and
    /// re-points brain records. Runs every launch until everything succeeded once; a brain whose
    /// record could not be saved is retried next launch. Started on the GUI thread, which reads and
    /// writes the settings; the files, the free-space reader and the records are a worker's, so
    /// the thread keeps turning while folders are copied. Whatever reads brain folders awaits it.
    QCoro::Task<void> doAppContainerMigration(std::shared_ptr<UserDefaults> defaults, AppContainerPaths paths);

    static AppContainerBrainMigrationPlan determineMigrationPlan(const QString& currentFilePath,
        const QString& oldLocalBrainsPath, const QString& newLocalBrainsPath,
        const std::optional<QString>& oldiCloudBrainsPath);
    /// Moves or copies one file or folder; into an existing folder it merges (files present on
    /// both sides stay on both sides; a moved-from folder goes only once nothing visible is left).
    static Result<void> migrateItem(const QString& source, const QString& destination, bool shouldCopy);
    static std::optional<QString> normalizedPath(const std::optional<QString>& path);
    /// Bytes of the visible files below a folder; 0 for a missing folder.
    static qint64 calculateDirectorySize(const std::optional<QString>& folder);

    static inline const QString completedKey = QStringLiteral("appContainerMigrationCompleted+1");
    static inline const QString statusKey = QStringLiteral("appContainerBrainMigrationStatus");

private:
    struct WorkerOutcome
    {
        QVariantMap status;
        /// The shared folders were migrated and the brains could be read.
        bool complete = false;
    };
    /// The file work and the per-brain pass, on the worker's own context.
    static WorkerOutcome migrateOnWorker(StoreContext& context, const AppContainerPaths& paths, QVariantMap status);

    /// Moves only the files this program wrote into the shared notes and meeting folders; a user's
    /// own files, and folders of those names the program never writes on this system, stay put.
    static bool migrateSharedBrainDirectories(const QString& from, const QString& to, bool shouldCopy);

    ObjectStore& m_store;
};

} // namespace corvane
