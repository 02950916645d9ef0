#pragma once

#include "store/BrainFileOperations.h"
#include "store/Entities.h"

#include <QHash>

#include <QCoro/QCoroTask>

namespace corvane {

class ObjectStore;
class StoreContext;
class UserDefaults;

/// Fills the summary indexing state (`isFullyLoadedAsync`) of every brain file record that has
/// none, once per installation. The run-once flag is written only after every brain was saved, so
/// an interrupted or failed run is repeated at the next launch.
class CoreDataManualMigration
{
public:
    CoreDataManualMigration(ObjectStore& mainStore, UserDefaults& defaults);

    static inline const QString flagKey = QStringLiteral("CoreDataManualMigrationForisFullyLoadedAsync");

    /// True while the flag holds no value (any stored value, even false, means done).
    bool CoreDataManualMigrationNeededForIsFullyLoadedAsync() const;

    /// Runs the back-fill on a worker when needed; true when it is done (now or before).
    QCoro::Task<bool> doCoreDataMigrationForIsFullyLoadedAsync();

    /// The back-fill itself, on the calling thread with the given context; true when every brain
    /// was saved.
    static bool startMigrationCoreDataForIsFullyLoadedAsync(StoreContext& context);

private:
    ObjectStore& m_store;
    UserDefaults& m_defaults;
};

/// A brain's file records in memory, for walks over folder sets. Sets are read from the store on
/// first use. Folder sets may hold records that are not below the folder, even its ancestors, so
/// every walk guards against cycles.
class BrainFileTree
{
public:
    explicit BrainFileTree(StoreContext& context);

    /// The members of a record's set; nothing when the set was never made or cannot be read. The id
    /// is taken by value: callers pass one of this tree's records, which reading the set may move.
    std::optional<QList<BrainFiles>> children(QUuid objectId);
    BrainFiles& record(const BrainFiles& file);

    /// `BrainFileHub.getLoadedFilesList`: distinct paths of indexed records at or below `file`.
    QSet<QString> loadedPaths(const BrainFiles& file);
    /// `BrainFileHub.getUnloadedFileList`: paths of file records at or below `file` that are not
    /// indexed, each once.
    QSet<QString> unloadedFilePaths(const BrainFiles& file);
    /// `isFullyLoaded(for:)`.
    FileLoadedStatus isFullyLoaded(const BrainFiles& file);

private:
    template<typename Visit> void walkBelow(const BrainFiles& file, Visit visit);

    StoreContext& m_context;
    QHash<QUuid, BrainFiles> m_records;
    QHash<QUuid, std::optional<QList<QUuid>>> m_children;
};

} // namespace corvane
