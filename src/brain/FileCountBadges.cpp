/*
 * Counts each brain's files on a worker and publishes the figures, the ids being counted and the
 * ids whose walk hit its bound. A request looks in the cache, then in the job table, and then
 * starts a job whose future its askers share. The finishing step writes the published values only
 * if the table still accepts the job, but answers the job either way. Saves raise a counter in the
 * job table and restart one timer, which recounts cached brains one after another. A count carries
 * the counter's value from before its read, so a save made meanwhile leads to another refresh.
 */
#include "brain/FileCountBadges.h"

#include "brain/BrainFileGraph.h"
#include "brain/BrainItemHub.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/StoreValue.h"

#include <QCoroFuture>
#include <QElapsedTimer>
#include <QFuture>
#include <QLoggingCategory>
#include <QTimer>

#include <utility>

namespace corvane {

namespace file_count_badges_detail {

Q_LOGGING_CATEGORY(brainCountLog, "Corvane.BrainCount")

/// The brain's files counted in a context of the worker's own: nothing of the GUI thread's
/// context is touched while counting.
BrainFileHub::CountTraversalSummary countBrainFiles(StoreContext& context, const QUuid& brainId)
{
    QElapsedTimer clock;
    clock.start();
    const QString idText = storecodec::uuidText(brainId);
    // The outer result tells of a failed read, the inner optional of a brain that is not stored.
    // Only the first is logged; both give a default summary, which the caller handles like a
    // finished count.
    Result<std::optional<BrainItemNew>> brain = BrainItemHub::getBrainItem(context, brainId);
    if (!brain) {
        qCWarning(brainCountLog, "Failed loading brain count for %s: %s", qPrintable(idText),
            qPrintable(brain.error().message()));
        return {};
    }
    if (!brain->has_value()) {
        return {};
    }
    QList<QUuid> roots;
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, **brain, roots);
    if (!graph) {
        qCWarning(brainCountLog, "Failed loading brain count for %s: %s", qPrintable(idText),
            qPrintable(graph.error().message()));
        return {};
    }
    const BrainFileHub::CountTraversalSummary summary
        = BrainFileHub::countFilteredFiles(*graph, roots, FileCountBadges::brainFileCountBound);
    qCDebug(brainCountLog, "Loaded brain count for %s in %f ms, files: %d, visited: %d, limitHit: %d",
        qPrintable(idText), double(clock.nsecsElapsed()) / 1e6, summary.totalFiles, summary.visitedNodes,
        int(summary.hitTraversalLimit));
    return summary;
}

} // namespace file_count_badges_detail

using file_count_badges_detail::brainCountLog;

FileCountBadges::FileCountBadges(QPointer<ObjectStore> store, QObject* parent)
    : ObservableObject(parent)
    , m_store(std::move(store))
    , m_refreshWork(new QTimer(this))
{
    m_refreshWork->setSingleShot(true);
    m_refreshWork->setInterval(badgeRefreshDelay);
    connect(m_refreshWork, &QTimer::timeout, this, [this] {
        QList<QUuid> cached = cachedBrainFileCounts.get().keys();
        // Reading and clearing in one step leaves a removal noted from here on to the next
        // refresh.
        const bool removed = std::exchange(m_removedSinceRefresh, false);
        // A brain counted from a read made after the last save of any file already shows its figure.
        cached.removeIf([this, removed](const QUuid& id) {
            // A brain at its bound stays out as well, unless a save since the last refresh removed
            // rows.
            return m_jobs.isCurrent(id) || (!removed && boundedBrainFileCountIDs.get().contains(id));
        });
        if (!cached.isEmpty()) {
            detach(refreshCachedCounts(cached), QStringLiteral("Brain badge counts"));
        }
    });
}

void FileCountBadges::followFileSave(bool removedRows)
{
    // The flag adds up over a burst: a save that removes rows, followed by one that only adds
    // some, must still recount the bounded brains.
    m_removedSinceRefresh = m_removedSinceRefresh || removedRows;
    m_jobs.noteFileSave();
    scheduleRefresh();
}

void FileCountBadges::scheduleRefresh()
{
    // Starting a running timer begins its interval anew, so saves at 0, 300 and 600 ms lead to one
    // refresh at about 1350 ms.
    m_refreshWork->start();
}

QCoro::Task<void> FileCountBadges::refreshCachedCounts(QList<QUuid> brainIds)
{
    // The badges may be destroyed while a count is awaited, so the pointer is checked before each
    // use of a member.
    QPointer<FileCountBadges> self(this);
    for (const QUuid& brainId : brainIds) {
        if (!self) {
            co_return;
        }
        // Forced, because these brains are in the cache and an unforced load would just return the
        // old figure.
        auto counting = loadTotalFileCountForBrain(brainId, true);
        co_await std::move(counting);
    }
}

int FileCountBadges::getTotalFileCountForBrain(const QUuid& brainId)
{
    if (const std::optional<int> cached = cachedTotalFileCountForBrain(brainId)) {
        return *cached;
    }
    loadBrainFileCountIfNeeded(brainId);
    // The same 0 stands for an empty brain; the cached lookup, which gives no value here, tells
    // the two apart.
    return 0;
}

std::optional<int> FileCountBadges::cachedTotalFileCountForBrain(const QUuid& brainId) const
{
    const auto found = cachedBrainFileCounts.get().constFind(brainId);
    return found == cachedBrainFileCounts.get().constEnd() ? std::nullopt : std::optional<int>(*found);
}

bool FileCountBadges::isBrainFileCountLoading(const QUuid& brainId) const
{
    return loadingBrainFileCountIDs.get().contains(brainId);
}

// The id is taken by value because the coroutine may still need it after the caller's own copy is
// gone.
QCoro::Task<int> FileCountBadges::loadTotalFileCountForBrain(QUuid brainId, bool forceRefresh)
{
    const QString idText = storecodec::uuidText(brainId);
    if (!forceRefresh) {
        if (const std::optional<int> cached = cachedTotalFileCountForBrain(brainId)) {
            qCDebug(brainCountLog, "Brain count cache hit for %s: %d", qPrintable(idText), *cached);
            co_return *cached;
        }
    }
    // A forced load looks here too, which keeps one count per brain. Nothing is awaited between
    // this lookup and the start below, so no second job for the brain can slip in on this thread.
    if (std::shared_ptr<BrainFileCountJobs::Job> running = m_jobs.running(brainId)) {
        qCDebug(brainCountLog, "Joining in-flight brain count request for %s", qPrintable(idText));
        QFuture<int> future = running->future;
        co_return co_await std::move(future);
    }
    qCDebug(brainCountLog, "Brain count cache miss for %s", qPrintable(idText));
    std::shared_ptr<BrainFileCountJobs::Job> job = m_jobs.start(brainId);
    // The job is in the table before its id is published, so an observer that asks for the count
    // in response joins it.
    loadingBrainFileCountIDs.update([&brainId](QSet<QUuid>& ids) { ids.insert(brainId); });
    QFuture<int> future = job->future;
    auto running = runFileCount(job);
    // The count runs detached from the asker that started it; askers wait on the job's future and
    // touch no member afterwards.
    detach(std::move(running), QStringLiteral("Brain file count"));
    co_return co_await std::move(future);
}

QCoro::Task<void> FileCountBadges::runFileCount(std::shared_ptr<BrainFileCountJobs::Job> job)
{
    BrainFileHub::CountTraversalSummary summary;
    if (m_store) {
        std::shared_ptr<StoreContext> context = m_store->newBackgroundContext();
        const QUuid brainId = job->brainId;
        QPointer<FileCountBadges> self(this);
        // Saves noted before the read began have been written, so the read holds them.
        const quint64 saves = m_jobs.fileSaves();
        // The worker gets only the context, kept alive by the shared pointer, and a copy of the
        // id, so it does not depend on the badges living on.
        auto counting
            = offload([context, brainId] { return file_count_badges_detail::countBrainFiles(*context, brainId); });
        summary = co_await std::move(counting);
        if (self) {
            finishFileCount(job, summary, saves);
            co_return;
        }
    }
    // Reached when the store is gone or the badges were destroyed during the count. Waiters must
    // still be answered, though nothing is cached.
    BrainFileCountJobs::answer(job, summary.totalFiles);
}

void FileCountBadges::finishFileCount(const std::shared_ptr<BrainFileCountJobs::Job>& job,
    const BrainFileHub::CountTraversalSummary& summary, std::optional<quint64> readAfterSave)
{
    const QUuid brainId = job->brainId;
    // A job that was dropped or replaced is turned away here. The published values then stay as
    // whoever overtook it left them.
    if (m_jobs.finish(job, readAfterSave)) {
        cachedBrainFileCounts.update([&](QHash<QUuid, int>& counts) { counts.insert(brainId, summary.totalFiles); });
        boundedBrainFileCountIDs.update([&](QSet<QUuid>& ids) {
            if (summary.hitTraversalLimit) {
                ids.insert(brainId);
            } else {
                // A brain that has shrunk below the bound has to leave the set, or later refreshes
                // would keep skipping it.
                ids.remove(brainId);
            }
        });
        loadingBrainFileCountIDs.update([&brainId](QSet<QUuid>& ids) { ids.remove(brainId); });
        // A save that came while the read ran found no figure to count again, and the figure read
        // may miss what it wrote: the refresh it asked for has to come once more.
        if (readAfterSave && *readAfterSave != m_jobs.fileSaves()) {
            // For example, a read begun at save 7 with the counter now at 8 starts the timer
            // again.
            scheduleRefresh();
        }
    }
    // Answered last, so a waiter that resumes finds the cache and the loading set already up to
    // date.
    BrainFileCountJobs::answer(job, summary.totalFiles);
}

FileCountBadges::Recount FileCountBadges::beginRecount(const QUuid& brainId)
{
    // The recount is in the table before the old figure goes, so a badge asking for it at once
    // waits for this read rather than starting one of its own.
    Recount recount { m_jobs.start(brainId), 0 };
    loadingBrainFileCountIDs.update([&brainId](QSet<QUuid>& ids) { ids.insert(brainId); });
    cachedBrainFileCounts.update([&brainId](QHash<QUuid, int>& counts) { counts.remove(brainId); });
    boundedBrainFileCountIDs.update([&brainId](QSet<QUuid>& ids) { ids.remove(brainId); });
    // Taken as the last step, so the caller's read must begin after this returns: saves noted up
    // to here count as seen by it. The caller then has to finish or abandon the recount, since
    // waiters on its future are answered there.
    recount.saves = m_jobs.fileSaves();
    return recount;
}

void FileCountBadges::finishRecount(const Recount& recount, const BrainFileHub::CountTraversalSummary& summary)
{
    finishFileCount(recount.job, summary, recount.saves);
}

void FileCountBadges::abandonRecount(const Recount& recount, int files)
{
    // Touches the job alone, which is why it works without a living object.
    BrainFileCountJobs::answer(recount.job, files);
}

QCoro::Task<void> FileCountBadges::preloadBrainFileCounts(QList<QUuid> brainIds)
{
    QPointer<FileCountBadges> self(this);
    constexpr qsizetype batchSize = 5;
    // Twelve brains make batches of 5, 5 and 2; a batch ends when its slowest count does.
    for (qsizetype start = 0; start < brainIds.size(); start += batchSize) {
        QList<QFuture<int>> batch;
        for (const QUuid& brainId : brainIds.mid(start, batchSize)) {
            if (!self) {
                co_return;
            }
            if (cachedTotalFileCountForBrain(brainId)) {
                continue;
            }
            loadBrainFileCountIfNeeded(brainId);
            // The load runs up to its first wait before it returns, so its job is in the table by
            // now and its future can be collected.
            if (std::shared_ptr<BrainFileCountJobs::Job> running = m_jobs.running(brainId)) {
                batch.append(running->future);
            }
        }
        for (QFuture<int>& future : batch) {
            co_await std::move(future);
        }
    }
}

void FileCountBadges::loadBrainFileCountIfNeeded(const QUuid& brainId)
{
    auto loading = loadTotalFileCountForBrain(brainId, false);
    detach(std::move(loading), QStringLiteral("Brain file count"));
}

void FileCountBadges::cancelBrainFileCountLoad(const QUuid& brainId)
{
    // The worker's read is not interrupted. Its result is refused when it finishes, its waiters
    // still get the figure, and the next request starts a new count.
    m_jobs.drop(brainId);
    loadingBrainFileCountIDs.update([&brainId](QSet<QUuid>& ids) { ids.remove(brainId); });
}

void FileCountBadges::invalidateBrainFileCount(const QUuid& brainId)
{
    cachedBrainFileCounts.update([&brainId](QHash<QUuid, int>& counts) { counts.remove(brainId); });
    boundedBrainFileCountIDs.update([&brainId](QSet<QUuid>& ids) { ids.remove(brainId); });
    // Without this, a count that read the old rows could put its figure back into the cache just
    // emptied.
    cancelBrainFileCountLoad(brainId);
}

void FileCountBadges::invalidateAllBrainFileCounts()
{
    cachedBrainFileCounts.set({});
    boundedBrainFileCountIDs.set({});
    // A refresh still pending on the timer then finds no cached brain and does nothing.
    m_jobs.clear();
    loadingBrainFileCountIDs.set({});
}

} // namespace corvane

#include "moc_FileCountBadges.cpp"
