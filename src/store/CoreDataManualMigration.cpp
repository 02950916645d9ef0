/*
 * Back-fills the indexing summary of stored file records, one brain at a time, and sets a run-once
 * flag when all of them succeeded. The entry coroutine hands the work to a worker with its own
 * StoreContext. For each brain a fresh BrainFileTree loads folder sets on demand, and a recursive
 * pass computes missing states from it, writing results both to the tree and to the context. Each
 * brain is saved separately, so a failure in one does not undo those already saved.
 */
#include "store/CoreDataManualMigration.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "store/BrainRecords.h"
#include "store/ObjectStore.h"

#include <QPointer>
#include <QSet>

namespace corvane {

BrainFileTree::BrainFileTree(StoreContext& context)
    : m_context(context)
{ }

// The first copy seen of a record stays the one in use; later copies with the same id are ignored.
// The reference is valid only until another record is added, because a growing hash moves its
// values.
BrainFiles& BrainFileTree::record(const BrainFiles& file)
{
    auto it = m_records.find(file.objectId);
    if (it == m_records.end()) {
        it = m_records.insert(file.objectId, file);
    }
    return it.value();
}

// Caches member ids, not records, so the list returned is built from the current state in
// m_records, including changes the back-fill has just made.
std::optional<QList<BrainFiles>> BrainFileTree::children(QUuid objectId)
{
    auto cached = m_children.constFind(objectId);
    if (cached == m_children.constEnd()) {
        auto members = m_context.related<BrainFiles>(relationships::folderFiles, objectId);
        std::optional<QList<QUuid>> ids;
        if (members && *members) {
            ids.emplace();
            for (const BrainFiles& member : **members) {
                record(member);
                ids->append(member.objectId);
            }
        } else if (!members) {
            print(QStringLiteral("Cannot read a folder's files: ") + members.error().describe());
        }
        // A missing set and a failed read are both cached as "no set", so a folder that could not
        // be read is not tried again during this tree's life.
        cached = m_children.insert(objectId, ids);
    }
    if (!cached.value()) {
        return std::nullopt;
    }
    QList<BrainFiles> list;
    for (const QUuid& id : *cached.value()) {
        list.append(m_records.value(id));
    }
    return list;
}

// Walks with an explicit stack, starting with the record itself. The seen set ends cycles and also
// makes a record reachable through two folders count once. current is a copy because children may
// move the stored records.
template<typename Visit> void BrainFileTree::walkBelow(const BrainFiles& file, Visit visit)
{
    QSet<QUuid> seen;
    QList<BrainFiles> pending { record(file) };
    while (!pending.isEmpty()) {
        const BrainFiles current = pending.takeLast();
        if (seen.contains(current.objectId)) {
            continue;
        }
        seen.insert(current.objectId);
        visit(current);
        if (auto below = children(current.objectId)) {
            pending.append(*below);
        }
    }
}

QSet<QString> BrainFileTree::loadedPaths(const BrainFiles& file)
{
    QSet<QString> paths;
    walkBelow(file, [&paths](const BrainFiles& f) {
        // Folders count here as well as files, unlike in unloadedFilePaths, which looks at files
        // only. A folder that is not indexed therefore never makes a tree partial by itself.
        if (f.isLoaded == brainfilekind::indexedLoadType) {
            paths.insert(f.path.value_or(QString()));
        }
    });
    return paths;
}

QSet<QString> BrainFileTree::unloadedFilePaths(const BrainFiles& file)
{
    QSet<QString> paths;
    walkBelow(file, [&paths](const BrainFiles& f) {
        if (f.isFile && f.isLoaded != brainfilekind::indexedLoadType) {
            paths.insert(f.path.value_or(QString()));
        }
    });
    return paths;
}

// With "a.txt" indexed and "b.txt" not, the loaded set is {a.txt} and the unloaded set is {b.txt},
// which gives partiallyIndexed. Without any indexed record the answer is notIndexed, also for an
// empty folder. Both walks share the cached sets, so the second one needs no further store reads.
FileLoadedStatus BrainFileTree::isFullyLoaded(const BrainFiles& file)
{
    if (loadedPaths(file).isEmpty()) {
        return FileLoadedStatus::notIndexed;
    }
    return unloadedFilePaths(file).isEmpty() ? FileLoadedStatus::fullyIndexed : FileLoadedStatus::partiallyIndexed;
}

namespace {
// One level of a brain's tree and everything below it; `pathsMet` is this call's own copy, so
// what a branch meets does not hide records of its siblings' branches.
void backfillLevel(BrainFileTree& tree, StoreContext& context, const std::optional<QList<BrainFiles>>& set,
    QStringList pathsMet, QSet<QUuid>& onPath)
{
    for (const BrainFiles& member : nsSetToBrainfiles(set)) {
        // A copy: reading the tree below records more files, which may move the tree's records.
        BrainFiles file = tree.record(member);
        const QString path = file.path.value_or(QString());
        // A path already met on this level or on the way down to it is handled once. If a set
        // lists "/a" twice, the second record is skipped along with its subtree.
        if (pathsMet.contains(path)) {
            continue;
        }
        pathsMet.append(path);
        bool changed = false;
        // Only records without a state get one, so repeating the back-fill keeps what an earlier
        // run saved.
        if (!file.isFullyLoadedAsync) {
            file.isFullyLoadedAsync = fileLoadedStatusText(tree.isFullyLoaded(file));
            changed = true;
        }
        if (!file.isFile && !onPath.contains(file.objectId)) {
            if (auto below = tree.children(file.objectId)) {
                // onPath is shared by all levels and holds just the folders currently being
                // descended, so the id must be taken out again after the call.
                onPath.insert(file.objectId);
                backfillLevel(tree, context, below, pathsMet, onPath);
                onPath.remove(file.objectId);
                file.progressStatus = 1.0;
                changed = true;
            }
        }
        if (changed) {
            // The record is looked up afresh because the recursion may have moved it. Writing the
            // copy back loses nothing: the deeper levels had this path in pathsMet and so left the
            // record alone.
            tree.record(member) = file;
            context.update(file);
        }
    }
}
} // namespace

CoreDataManualMigration::CoreDataManualMigration(ObjectStore& mainStore, UserDefaults& defaults)
    : m_store(mainStore)
    , m_defaults(defaults)
{ }

bool CoreDataManualMigration::CoreDataManualMigrationNeededForIsFullyLoadedAsync() const
{
    return !m_defaults.contains(flagKey);
}

QCoro::Task<bool> CoreDataManualMigration::doCoreDataMigrationForIsFullyLoadedAsync()
{
    // When the flag exists, this finishes at once, without creating a context or using a worker.
    if (!CoreDataManualMigrationNeededForIsFullyLoadedAsync()) {
        co_return true;
    }
    // The worker owns its context, and nothing of this object is touched once the work is handed
    // over: the migration object or the store may be gone when it ends.
    std::shared_ptr<StoreContext> context = m_store.newBackgroundContext();
    QPointer<UserDefaults> defaults(&m_defaults);
    auto work = offload([context]() -> bool { return startMigrationCoreDataForIsFullyLoadedAsync(*context); });
    const bool done = co_await std::move(work);
    // The QPointer turns null if the defaults were destroyed during the wait. flagKey is static,
    // so reading it needs no living migration object.
    if (done && defaults) {
        defaults->setValue(flagKey, true);
    }
    co_return done;
}

bool CoreDataManualMigration::startMigrationCoreDataForIsFullyLoadedAsync(StoreContext& context)
{
    auto brains = context.fetch<BrainItemNew>();
    if (!brains) {
        print(QStringLiteral("Error fetching brain items: ") + brains.error().describe());
        trackLog(QStringLiteral("CoreDataManualMigration-brain-fetch"),
            { { QStringLiteral("info"), brains.error().describe() } });
        return false;
    }
    bool allSaved = true;
    for (BrainItemNew brain : *brains) {
        auto files = context.related<BrainFiles>(relationships::brainFiles, brain.objectId);
        if (!files) {
            print(QStringLiteral("Error fetching brain items: ") + files.error().describe());
            allSaved = false;
            continue;
        }
        // A brain that never had a file set has nothing to fill; it is neither stamped nor counted
        // as a failure.
        if (!*files) {
            continue;
        }
        // A new tree per brain keeps cached records from outliving a rollback, after which they
        // would no longer match the store.
        BrainFileTree tree(context);
        QSet<QUuid> onPath;
        backfillLevel(tree, context, *files, {}, onPath);
        if (auto stamped = stampBrainForSave(brain, context); !stamped) {
            print(stamped.error().describe());
            allSaved = false;
            continue;
        }
        // The stamp changes the brain's date, so the brain is written even when none of its files
        // needed a state.
        context.update(brain);
        if (auto saved = context.save(); !saved) {
            print(saved.error().describe());
            // Drops the changes that could not be saved; left in the context, they would be part
            // of the next brain's save.
            context.rollback();
            allSaved = false;
        }
    }
    return allSaved;
}

} // namespace corvane
