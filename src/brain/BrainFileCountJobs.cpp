/*
 * Keeps a table of running counts by brain and compares job pointers, so a count that was dropped
 * or replaced can still answer its waiters but leaves the table and the freshness marks alone.
 */
#include "brain/BrainFileCountJobs.h"

namespace corvane {

std::shared_ptr<BrainFileCountJobs::Job> BrainFileCountJobs::start(const QUuid& brainId)
{
    auto job = std::make_shared<Job>();
    job->brainId = brainId;
    job->promise->start();
    m_jobs.insert(brainId, job);
    return job;
}

bool BrainFileCountJobs::finish(const std::shared_ptr<Job>& job, std::optional<quint64> readAfterSave)
{
    const bool held = m_jobs.value(job->brainId) == job;
    if (held) {
        m_jobs.remove(job->brainId);
        if (readAfterSave) {
            m_countedAfterSave.insert(job->brainId, *readAfterSave);
        } else {
            m_countedAfterSave.remove(job->brainId);
        }
    }
    return held;
}

void BrainFileCountJobs::answer(const std::shared_ptr<Job>& job, int files)
{
    job->promise->addResult(files);
    job->promise->finish();
}

bool BrainFileCountJobs::isCurrent(const QUuid& brainId) const
{
    // A brain without a mark falls back to the largest quint64, which the save counter does not
    // reach in practice, so it reads as not current.
    return m_countedAfterSave.value(brainId, ~quint64(0)) == m_fileSaves;
}

} // namespace corvane
