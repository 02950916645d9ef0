#include "ingest/ParseScheduler.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

#include <QThreadPool>

namespace corvane {

ParseScheduler::ParseScheduler(QThreadPool* pool)
    : m_pool(pool ? pool : QThreadPool::globalInstance())
{ }

ParseScheduler::~ParseScheduler() = default;

void ParseScheduler::setLimit(const QString& kind, int limit)
{
    std::lock_guard lock(m_mutex);
    m_limits.insert(kind, std::max(1, limit));
}

int ParseScheduler::limit(const QString& kind) const
{
    std::lock_guard lock(m_mutex);
    return m_limits.value(kind, 6);
}

QFuture<ParseOutcome> ParseScheduler::run(const QString& kind, Job job)
{
    Pending pending { std::move(job), std::make_shared<QPromise<ParseOutcome>>() };
    pending.promise->start();
    QFuture<ParseOutcome> future = pending.promise->future();
    {
        std::lock_guard lock(m_mutex);
        if (m_running.value(kind) >= m_limits.value(kind, 6)) {
            m_waiting[kind].push_back(std::move(pending));
            return future;
        }
        ++m_running[kind];
    }
    start(kind, std::move(pending));
    return future;
}

void ParseScheduler::start(const QString& kind, Pending pending)
{
    // The job crosses to the pool through the hand-over lock, so ThreadSanitizer sees the worker
    // start after the job was written (a job is often started by another job's worker).
    std::lock_guard submitting(detail::poolHandover());
    m_pool->start([this, kind, pending = std::move(pending)]() mutable {
        {
            std::lock_guard started(detail::poolHandover());
        }
        ParseOutcome outcome;
        try {
            outcome = pending.job();
        } catch (const std::exception&) {
            outcome = ParseOutcome::failed(QStringLiteral("The file could not be parsed."));
        } catch (...) {
            outcome = ParseOutcome::failed(QStringLiteral("The file could not be parsed."));
        }
        // The permit is handed on before the result is published, so a caller that drops the
        // scheduler once its futures are done never races this job's last use of it.
        std::shared_ptr<QPromise<ParseOutcome>> promise = std::move(pending.promise);
        finished(kind);
        promise->addResult(std::move(outcome));
        promise->finish();
    });
}

void ParseScheduler::finished(const QString& kind)
{
    Pending next;
    {
        std::lock_guard lock(m_mutex);
        std::deque<Pending>& waiting = m_waiting[kind];
        if (waiting.empty()) {
            --m_running[kind];
            return;
        }
        // The ending job's permit passes straight to the next waiting job of its kind.
        next = std::move(waiting.front());
        waiting.pop_front();
    }
    start(kind, std::move(next));
}

} // namespace corvane
