#pragma once

#include <QFuture>
#include <QHash>
#include <QPromise>
#include <QUuid>

#include <memory>
#include <optional>

namespace corvane {

/// The counts of brains' files under way, at most one per brain, and for each brain the number
/// of file saves its last count was read after. Whoever asks for a brain's count while one runs
/// waits for that one; only the count the table still holds may publish its figure, so a
/// cancelled or replaced count never puts back a figure the files no longer match. GUI thread.
class BrainFileCountJobs
{
public:
    /// One count of one brain; its future is what everyone asking meanwhile waits for.
    struct Job
    {
        QUuid brainId;
        std::shared_ptr<QPromise<int>> promise = std::make_shared<QPromise<int>>();
        QFuture<int> future = promise->future();
    };

    /// The count running for the brain; null when none.
    std::shared_ptr<Job> running(const QUuid& brainId) const { return m_jobs.value(brainId); }
    /// A new count of the brain, in the table in place of any other.
    std::shared_ptr<Job> start(const QUuid& brainId);
    /// Takes `job` out of the table when the table still holds it, and says so: only then may its
    /// figure be published. `readAfterSave`: the number of file saves seen when the count's read
    /// began, for a read known to follow them.
    bool finish(const std::shared_ptr<Job>& job, std::optional<quint64> readAfterSave);
    /// Gives the job's waiters their figure.
    static void answer(const std::shared_ptr<Job>& job, int files);
    /// The brain's running count no longer publishes (its waiters still get their figure).
    void drop(const QUuid& brainId) { m_jobs.remove(brainId); }
    void clear() { m_jobs.clear(); }

    /// A save touched file rows: counts read before it are out of date.
    void noteFileSave() { ++m_fileSaves; }
    quint64 fileSaves() const { return m_fileSaves; }
    /// The brain's last count was read after every file save seen so far.
    bool isCurrent(const QUuid& brainId) const;

private:
    QHash<QUuid, std::shared_ptr<Job>> m_jobs;
    quint64 m_fileSaves = 0;
    QHash<QUuid, quint64> m_countedAfterSave;
};

} // namespace corvane
