/*
 * Removes files, folders or a whole integration from a brain, first as store records and then as
 * index chunks. Each request is turned into a plan, a function that picks paths and row keys from
 * the brain's tree once that tree has been read on a worker. `removeEntries` takes the indexing
 * lock and raises the progress state, then `removeInBackground` runs `removeRecords`, forgets an
 * integration's tokens, deletes the chunks and releases the lock. Failures after the start reach
 * the user through the host, not through the return value.
 */
#include "brain/BrainRemovals.h"

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainViewModel.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/IndexingHub.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "store/IntegrationTokens.h"
#include "store/ObjectStore.h"
#include "store/Relationships.h"
#include "store/StoreValue.h"

#include <QFileInfo>

#include <utility>

namespace corvane {

namespace brain_removals_detail {

/// Takes out of the tree every row whose path is one of `paths`, at any depth, and with a row
/// its whole subtree; returns the rows taken out.
QList<QUuid> detachRows(BrainFileGraph& graph, QList<QUuid>& roots, const QSet<QString>& paths, const QSet<QUuid>& keys)
{
    // Parents come before their children in this list, and `visited` keeps a row reached twice
    // from being listed twice. A row also goes when its key is in `keys`, whatever its path.
    QList<QUuid> removed;
    QSet<QUuid> visited;
    const auto doomed = [&](const QUuid& key) {
        return keys.contains(key) || (graph.contains(key) && paths.contains(graph.row(key).path.value_or(QString())));
    };
    std::function<void(const QUuid&)> takeSubtree = [&](const QUuid& key) {
        if (visited.contains(key) || !graph.contains(key)) {
            return;
        }
        visited.insert(key);
        removed.append(key);
        for (const QUuid& child : graph.children(key).value_or(QList<QUuid>())) {
            takeSubtree(child);
        }
    };
    QSet<QUuid> walked;
    // Walks below kept rows too, as a doomed row may sit in a folder that stays. With roots [A,
    // B], A holding x and y, and x doomed by its path, A is kept with [y], the roots stay [A, B]
    // and x is returned.
    std::function<QList<QUuid>(const QList<QUuid>&)> prune = [&](const QList<QUuid>& members) {
        QList<QUuid> kept;
        for (const QUuid& key : members) {
            if (doomed(key)) {
                takeSubtree(key);
                continue;
            }
            kept.append(key);
            if (graph.contains(key) && !walked.contains(key)) {
                walked.insert(key);
                if (const std::optional<QList<QUuid>> children = graph.children(key)) {
                    const QList<QUuid> left = prune(*children);
                    // Pruning drops members and never adds or reorders them, so an equal size
                    // means an unchanged list and the parent needs no write.
                    if (left.size() != children->size()) {
                        graph.setChildren(key, left);
                    }
                }
            }
        }
        return kept;
    };
    roots = prune(roots);
    return removed;
}

} // namespace brain_removals_detail

const QString BrainRemovals::fileNotRemovedTitle = QStringLiteral("File not removed");

BrainRemovals::BrainRemovals(BrainRemovalServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{ }

Result<void> BrainRemovals::removeFileFromBrain(
    QStringList paths, const QString& fileName, const std::optional<BrainFiles>& brainFile)
{
    print("removeFileFromBrain", fileName.size());
    // The plan runs later on a worker, so it holds copies of the arguments. The first source that
    // yields something wins: the given paths, then the row, then the bare file name.
    RemovalPlan plan
        = [paths, fileName, brainFile](const BrainFileGraph& graph, const QList<QUuid>&) -> RemovalTargets {
        RemovalTargets targets { paths, {} };
        if (targets.paths.isEmpty() && brainFile) {
            if (brainFile->isFile) {
                targets.paths.append(brainFile->path.value_or(QString()));
            } else {
                targets.paths = BrainFileHub::getLoadedFilesList(graph, brainFile->objectId, brainFile->path);
                // The folder goes with its files; left behind it would list nothing it holds.
                targets.keys.insert(brainFile->objectId);
            }
        }
        if (targets.paths.isEmpty() && targets.keys.isEmpty()) {
            targets.paths.append(fileName);
        }
        return targets;
    };
    return removeEntries(std::move(plan), std::nullopt);
}

Result<void> BrainRemovals::removeFileRows(const QList<QUuid>& rowKeys)
{
    if (rowKeys.isEmpty()) {
        return {};
    }
    RemovalPlan plan = [rowKeys](const BrainFileGraph& graph, const QList<QUuid>&) -> RemovalTargets {
        RemovalTargets targets;
        for (const QUuid& key : rowKeys) {
            // The tree is read afresh, so a row chosen earlier may be gone by now; it is passed
            // over and the rest still go.
            if (!graph.contains(key)) {
                continue;
            }
            targets.keys.insert(key);
            const BrainFiles& row = graph.row(key);
            if (row.isFile) {
                targets.paths.append(row.path.value_or(QString()));
            }
            // Every file below, indexed or not: a chunk left behind would go on answering questions.
            for (const QUuid& leaf : BrainFileHub::getAllFile(graph, key)) {
                targets.paths.append(graph.row(leaf).path.value_or(QString()));
            }
        }
        // Paths may repeat here, as when a folder and a file inside it are both chosen;
        // `removeRecords` drops the repeats.
        return targets;
    };
    return removeEntries(std::move(plan), std::nullopt);
}

namespace brain_removals_detail {

/// Takes the planned rows out of the brain's tree and saves, on `context`; the paths whose chunks
/// are to go. Any thread (the context's).
Result<QStringList> removeRecords(StoreContext& context, const BrainItemNew& brain,
    const BrainRemovals::RemovalPlan& plan, const std::optional<QUuid>& integrationRecord)
{
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, brain, roots);
    if (!graph) {
        return graph.error();
    }
    BrainRemovals::RemovalTargets targets = plan(*graph, roots);
    targets.paths.removeDuplicates();
    // `detachRows` compares a row without a path as the empty string; an empty entry left here
    // would doom such rows.
    targets.paths.removeAll(QString());
    // With an integration the work goes on even without any entries, because its record still has
    // to go.
    if (targets.paths.isEmpty() && targets.keys.isEmpty() && !integrationRecord) {
        return QStringList();
    }
    const QSet<QString> doomedPaths(targets.paths.cbegin(), targets.paths.cend());
    // Rows are matched by path as well as by key, so a second row with the same path elsewhere in
    // the tree leaves too, as the chunks are removed by path. `roots` is pruned in place, which
    // has to happen before it is stored as the brain's file list below.
    const QList<QUuid> removedRows = detachRows(*graph, roots, doomedPaths, targets.keys);
    if (Result<void> committed = graph->commit(context, roots); !committed) {
        context.rollback();
        return committed.error();
    }
    context.setRelated(relationships::brainFiles, brain.objectId, roots);
    for (const QUuid& key : removedRows) {
        context.remove(graph->row(key));
    }
    if (integrationRecord) {
        if (Result<std::optional<ExternalIntegration>> source
            = context.fetchObject<ExternalIntegration>(*integrationRecord);
            source && source->has_value()) {
            context.remove(**source);
        }
    }
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        return saved.error();
    }
    // The planned paths, not just those a row matched: a path with no row left is still cleared
    // from the index.
    return targets.paths;
}

} // namespace brain_removals_detail

Result<void> BrainRemovals::removeEntries(RemovalPlan plan, std::optional<QUuid> integrationRecord)
{
    const auto fail = [this](int code, const QString& message) -> Result<void> {
        m_services.host->showProblem(message);
        return AppError(QStringLiteral("Corvane.Brain"), code, message);
    };
    const std::optional<BrainItemNew> target = m_services.host->target();
    if (!target || !m_services.store) {
        return fail(3, BrainViewModel::brainNotLoadedMessage);
    }
    // Records and chunks leave together under the lock, so no run writes the brain meanwhile. The
    // records go first: a removal cut short after them leaves chunks no record claims, never a
    // record that claims chunks already gone. The lock is taken here, so a refusal is told at once;
    // the tree is read and saved, and the brain's files opened, changed and saved, on workers, so
    // the window stays live for a large brain.
    std::shared_ptr<IndexingLease> lease;
    if (m_services.indexing && m_services.indexing->hub) {
        const QString name = target->safeName.value_or(target->name.value_or(QString()));
        Result<IndexingLease> taken = m_services.indexing->hub->acquireLockWithoutSession(
            storecodec::uuidText(target->brainId.value_or(target->objectId)), name, target->model.value_or(QString()),
            target->provider.value_or(QString()));
        if (!taken) {
            // An error code means something only within its domain, so both are compared. A busy
            // index gets its own message; other failures keep theirs.
            const bool busy
                = taken.error().domain() == indexingErrorDomain && taken.error().code() == int(IndexingError::Busy);
            return fail(5, busy ? BrainViewModel::lockHeldMessage : taken.error().message());
        }
        lease = std::make_shared<IndexingLease>(std::move(*taken));
    }
    // The running flag and progress values raised here are lowered by `finish`, which each ending
    // of the background work has to reach while this object lives.
    m_services.host->setRunning(true);
    showFileDupModal.set(true);
    isDeletingFiles.set(true);
    deletionProgressTotal.set(0);
    deletionProgressCurrent.set(0);
    deletionProgressFileName.set(QString());
    detach(removeInBackground(std::move(lease), *target, std::move(plan), std::move(integrationRecord)),
        QStringLiteral("Removing files from a brain"));
    return {};
}

QCoro::Task<void> BrainRemovals::removeInBackground(
    std::shared_ptr<IndexingLease> lease, BrainItemNew target, RemovalPlan plan, std::optional<QUuid> integrationRecord)
{
    // This object may be destroyed during a `co_await`, so `self` is checked after each wait
    // before a member is touched. The arguments are taken by value and live in the coroutine's own
    // frame.
    QPointer<BrainRemovals> self(this);
    const auto finish = [self](const std::optional<QString>& problem) {
        self->m_services.host->setRunning(false);
        self->showFileDupModal.set(false);
        self->isDeletingFiles.set(false);
        self->deletionProgressCurrent.set(0);
        self->deletionProgressTotal.set(0);
        self->deletionProgressFileName.set(QString());
        if (problem) {
            self->m_services.host->showProblem(*problem);
        }
        self->m_services.host->ended();
    };
    // The worker gets a context of its own and leaves the GUI's view context alone. The shared
    // pointer keeps it alive until the worker is done, even if this object goes first.
    std::shared_ptr<StoreContext> context = m_services.store->newBackgroundContext();
    auto recording = offload([context, target, plan, integrationRecord] {
        return brain_removals_detail::removeRecords(*context, target, plan, integrationRecord);
    });
    Result<QStringList> removedPaths = co_await std::move(recording);
    if (!self) {
        co_return;
    }
    if (!removedPaths) {
        finish(removedPaths.error().message());
        co_return;
    }
    if (integrationRecord) {
        // The record is gone, so nothing may use its tokens again: they leave the keyring with it.
        auto forgetting = removeIntegrationSecrets(m_services.secrets, *integrationRecord);
        co_await std::move(forgetting);
        if (!self) {
            co_return;
        }
    }
    const QStringList paths = *removedPaths;
    deletionProgressTotal.set(int(paths.size()));
    int position = 0;
    for (const QString& path : paths) {
        deletionProgressCurrent.set(++position);
        deletionProgressFileName.set(QFileInfo(path).fileName());
    }
    if (target.brainId) {
        m_services.host->countChanged(*target.brainId);
    }

    // Starts as a success with zero removed, so a removal that needs no index work ends without a
    // problem.
    Result<qsizetype> removed = qsizetype(0);
    const std::shared_ptr<IndexingSessions> sessions
        = m_services.indexing && m_services.indexing->hub ? m_services.indexing->hub->services().sessions : nullptr;
    if (lease && sessions && !paths.isEmpty()) {
        // The worker gets copies and not `this`. The name and model preference come from the
        // lease, so the work is done on the brain that was locked.
        auto removing = offload([sessions, brain = lease->safeName(), preference = lease->preference(), paths] {
            return sessions->removeOldDocs(brain, preference, paths);
        });
        removed = co_await std::move(removing);
        if (!self) {
            // The lease lets go of the lock as it goes.
            co_return;
        }
        if (removed) {
            print("Done removing from index...", *removed);
        }
    }
    // Released after a failed removal too. The first error wins: a release error is reported only
    // when the chunk removal itself had succeeded.
    if (lease) {
        auto releasing = lease->releaseOffThread();
        if (Result<void> saved = co_await std::move(releasing); removed && !saved) {
            removed = saved.error();
        }
    }
    if (!self) {
        co_return;
    }
    std::optional<QString> problem;
    // The rows are already gone from the store at this point, so the problem concerns the index.
    // An error text "disk full" is shown as "File not removed: disk full".
    if (!removed) {
        trackLog(QStringLiteral("Brain.Remove.File.Failed"), { { QStringLiteral("info"), removed.error().message() } });
        problem = fileNotRemovedTitle + QStringLiteral(": ") + removed.error().message();
    }
    if (target.brainId) {
        m_services.host->countChanged(*target.brainId);
    }
    finish(problem);
}

Result<void> BrainRemovals::deleteIntegration(const QUuid& integrationRecord)
{
    RemovalPlan plan = [integrationRecord](const BrainFileGraph& graph, const QList<QUuid>& roots) -> RemovalTargets {
        // Every entry of the integration, at any depth, and every file below them: all of it goes.
        RemovalTargets targets;
        // The whole tree is walked from the roots, because entries of the integration may sit
        // beneath rows that are not its own. `seen` keeps a row reached twice from being walked
        // again.
        QList<QUuid> pending = roots;
        QSet<QUuid> seen;
        while (!pending.isEmpty()) {
            const QUuid key = pending.takeLast();
            if (seen.contains(key) || !graph.contains(key)) {
                continue;
            }
            seen.insert(key);
            const BrainFiles& row = graph.row(key);
            if (row.externalIntegration == integrationRecord) {
                targets.keys.insert(key);
                if (row.isFile) {
                    targets.paths.append(row.path.value_or(QString()));
                }
                for (const QUuid& leaf : BrainFileHub::getAllFile(graph, key)) {
                    targets.paths.append(graph.row(leaf).path.value_or(QString()));
                }
            }
            pending.append(graph.children(key).value_or(QList<QUuid>()));
        }
        return targets;
    };
    // Passing the record makes `removeRecords` delete it and `removeInBackground` drop its tokens,
    // even when no entry was found.
    return removeEntries(std::move(plan), integrationRecord);
}

} // namespace corvane
