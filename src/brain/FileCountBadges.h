#pragma once

#include "brain/BrainFileCountJobs.h"
#include "brain/BrainFileHub.h"
#include "brain/LoadedBrainTree.h"
#include "foundation/Observable.h"

#include <QCoro/QCoroTask>

#include <chrono>

#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QUuid>

#include <memory>
#include <optional>

class QTimer;

namespace corvane {

class ObjectStore;

/// The number of files each brain holds, as its badge in the sidebar, the chat header and the
/// dashboard shows it: counted off the GUI thread, kept per brain, one count per brain at a time,
/// and counted again shortly after brain files were saved. GUI thread.
class FileCountBadges : public ObservableObject
{
    Q_OBJECT
public:
    explicit FileCountBadges(QPointer<ObjectStore> store, QObject* parent = nullptr);

    /// Files per brain id, as last counted.
    Published<QHash<QUuid, int>> cachedBrainFileCounts { this };
    /// Brains whose count is being made.
    Published<QSet<QUuid>> loadingBrainFileCountIDs { this };
    /// Brains whose cached count stopped at the walk's bound: they hold at least that many.
    Published<QSet<QUuid>> boundedBrainFileCountIDs { this };

    /// The bound of one count's walk, in rows visited.
    static constexpr int brainFileCountBound = LoadedBrainTree::countBound;
    /// How long after the last save of brain files the cached counts are made again.
    static constexpr std::chrono::milliseconds badgeRefreshDelay { 750 };

    /// The cached count, else 0 while a count is started.
    int getTotalFileCountForBrain(const QUuid& brainId);
    std::optional<int> cachedTotalFileCountForBrain(const QUuid& brainId) const;
    bool isBrainFileCountLoading(const QUuid& brainId) const;
    /// The brain's count from the cache, from the count already running for it, or from a new
    /// count. A forced load recounts unless a count is running, which it joins.
    QCoro::Task<int> loadTotalFileCountForBrain(QUuid brainId, bool forceRefresh = false);
    void loadBrainFileCountIfNeeded(const QUuid& brainId);
    /// Counts the brains five at a time, a batch after the other.
    QCoro::Task<void> preloadBrainFileCounts(QList<QUuid> brainIds);
    /// Stops waiting for the brain's running count: its result will not reach the cache.
    void cancelBrainFileCountLoad(const QUuid& brainId);
    void invalidateBrainFileCount(const QUuid& brainId);
    void invalidateAllBrainFileCounts();

    /// A save changed brain file rows: counts read before it are out of date. Every cached count
    /// is made again once, `badgeRefreshDelay` after the last such save, so a burst of saves (an
    /// indexing run saves often) costs one count per brain. A count that stopped at the bound is
    /// made again only after a save that `removedRows`: rows added or changed leave such a brain at
    /// least as large, and its count would read every row of it again to stop at the bound again.
    void followFileSave(bool removedRows = true);

    /// A count of one brain whose figure is read elsewhere, together with other figures of the
    /// brain. Whoever asks for the brain's count meanwhile waits for that read.
    struct Recount
    {
        std::shared_ptr<BrainFileCountJobs::Job> job;
        /// The file saves seen when the read began.
        quint64 saves = 0;
    };
    /// Takes the brain's cached figure away and puts the recount in the table in its place.
    Recount beginRecount(const QUuid& brainId);
    /// Shows the recount's figure, unless a newer count or an invalidation overtook it.
    void finishRecount(const Recount& recount, const BrainFileHub::CountTraversalSummary& summary);
    /// Gives the recount's waiters their figure when the badges are gone.
    static void abandonRecount(const Recount& recount, int files);

private:
    void scheduleRefresh();
    /// A save since the last refresh removed file rows.
    bool m_removedSinceRefresh = false;
    QCoro::Task<void> refreshCachedCounts(QList<QUuid> brainIds);
    QCoro::Task<void> runFileCount(std::shared_ptr<BrainFileCountJobs::Job> job);
    /// Writes a finished count when the table still holds its job; `readAfterSave` is the number of
    /// file saves seen when the count's read began, for a read known to follow them.
    void finishFileCount(const std::shared_ptr<BrainFileCountJobs::Job>& job,
        const BrainFileHub::CountTraversalSummary& summary, std::optional<quint64> readAfterSave);

    QPointer<ObjectStore> m_store;
    BrainFileCountJobs m_jobs;
    /// The pending re-count of the cached figures; restarted by each save.
    QTimer* m_refreshWork = nullptr;
};

} // namespace corvane
