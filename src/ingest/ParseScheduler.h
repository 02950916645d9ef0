#pragma once

#include "ingest/ParseOutcome.h"

#include <QFuture>
#include <QHash>
#include <QPromise>

#include <deque>
#include <functional>
#include <memory>
#include <mutex>

class QThreadPool;

namespace corvane {

/// Runs parse jobs on a thread pool with a limit per kind of file across every caller.
///
/// A job over its kind's limit waits in a queue, not on a thread: it is handed to the pool only
/// when a job of its kind ends, so a thousand queued files pin no thread. Thread-safe.
class ParseScheduler
{
public:
    using Job = std::function<ParseOutcome()>;
    struct Request
    {
        QString kind;
        Job job;
    };

    /// `pool` runs the jobs (the program's worker pool when null); it must outlive the scheduler's jobs.
    explicit ParseScheduler(QThreadPool* pool = nullptr);
    ~ParseScheduler();

    void setLimit(const QString& kind, int limit);
    int limit(const QString& kind) const;

    /// A job that throws ends as a failure with a generic reason; the future always finishes.
    QFuture<ParseOutcome> run(const QString& kind, Job job);
    /// The outcomes of `requests` in their order, each job under its kind's limit as with `run`.
    /// The jobs are queued from a worker and the list ends as one result, so a caller waiting on
    /// a batch pays one hand-over for it, not one per file.
    QFuture<QList<ParseOutcome>> runAll(QList<Request> requests);

private:
    struct Pending
    {
        Job job;
        /// Called once with the job's outcome, after its permit was handed on.
        std::function<void(ParseOutcome)> deliver;
    };
    void enqueue(const QString& kind, Pending pending);
    void start(const QString& kind, Pending pending);
    void finished(const QString& kind);

    QThreadPool* m_pool;
    mutable std::mutex m_mutex;
    QHash<QString, int> m_limits;
    QHash<QString, int> m_running;
    QHash<QString, std::deque<Pending>> m_waiting;
};

} // namespace corvane
