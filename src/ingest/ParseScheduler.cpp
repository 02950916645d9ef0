#include "ingest/ParseScheduler.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

#include <QThreadPool>

#include <atomic>
#include <vector>

namespace corvane {

ParseScheduler::ParseScheduler(QThreadPool* pool)
    : m_pool(pool ? pool : &workerPool())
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
    auto promise = std::make_shared<QPromise<ParseOutcome>>();
    promise->start();
    QFuture<ParseOutcome> future = promise->future();
    enqueue(kind, Pending { std::move(job), [promise](ParseOutcome outcome) {
                               promise->addResult(std::move(outcome));
                               promise->finish();
                           } });
    return future;
}

QFuture<QList<ParseOutcome>> ParseScheduler::runAll(QList<Request> requests)
{
    struct Gathering
    {
        std::vector<ParseOutcome> outcomes;
        std::atomic<qsizetype> left { 0 };
        QPromise<QList<ParseOutcome>> promise;
    };
    auto gathering = std::make_shared<Gathering>();
    gathering->outcomes.resize(size_t(requests.size()));
    gathering->left = requests.size();
    gathering->promise.start();
    QFuture<QList<ParseOutcome>> future = gathering->promise.future();
    if (requests.isEmpty()) {
        gathering->promise.addResult(QList<ParseOutcome>());
        gathering->promise.finish();
        return future;
    }
    std::lock_guard submitting(detail::poolHandover());
    m_pool->start([this, gathering, requests = std::move(requests)]() mutable {
        {
            std::lock_guard started(detail::poolHandover());
        }
        for (qsizetype i = 0; i < requests.size(); ++i) {
            // Each job writes only its own slot; the last one to end sees every slot written.
            enqueue(requests[i].kind, Pending { std::move(requests[i].job), [gathering, i](ParseOutcome outcome) {
                                                   gathering->outcomes[size_t(i)] = std::move(outcome);
                                                   if (gathering->left.fetch_sub(1, std::memory_order_acq_rel) == 1) {
                                                       gathering->promise.addResult(QList<ParseOutcome>(
                                                           std::make_move_iterator(gathering->outcomes.begin()),
                                                           std::make_move_iterator(gathering->outcomes.end())));
                                                       gathering->promise.finish();
                                                   }
                                               } });
        }
    });
    return future;
}

void ParseScheduler::enqueue(const QString& kind, Pending pending)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_running.value(kind) >= m_limits.value(kind, 6)) {
            m_waiting[kind].push_back(std::move(pending));
            return;
        }
        ++m_running[kind];
    }
    start(kind, std::move(pending));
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
        std::function<void(ParseOutcome)> deliver = std::move(pending.deliver);
        finished(kind);
        deliver(std::move(outcome));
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
