/*
 * Runs closures on one dedicated thread by posting them to an object that lives there. Callers
 * either block on a semaphore or await a future, and `stop` queues the loop's end behind work
 * already accepted.
 */
#include "platform/AccessibilityThread.h"

#include <QCoro/QCoroFuture>

#include <QFutureInterface>
#include <QSemaphore>

namespace corvane {

AccessibilityThread::AccessibilityThread(const QString& name)
{
    m_thread.setObjectName(name);
    m_context = new QObject;
    // Posted calls run in the thread this object belongs to, so it moves before anything can be
    // posted.
    m_context->moveToThread(&m_thread);
    QObject::connect(&m_thread, &QThread::finished, m_context, &QObject::deleteLater);
    m_thread.start();
}

AccessibilityThread::~AccessibilityThread()
{
    stop();
}

void AccessibilityThread::stop()
{
    Q_ASSERT(!isCurrent());
    {
        std::lock_guard stopping(m_state);
        if (m_stopped) {
            return;
        }
        m_stopped = true;
    }
    // Queued behind whatever was handed over before, so those still run; through the hand-over
    // lock like every other call, so ThreadSanitizer sees the queued call as written before it runs.
    postToThreadOf(m_context, [this] { m_thread.quit(); });
    m_thread.wait();
}

bool AccessibilityThread::handOver(std::function<void()> fn, bool wait)
{
    // Shared with the closure, so the semaphore outlives a waiter that wakes and returns while
    // `release` is still finishing.
    auto ran = wait ? std::make_shared<QSemaphore>() : nullptr;
    {
        // Check and post share one lock with `stop`, so accepted work is always queued ahead of
        // the quit.
        std::lock_guard handing(m_state);
        if (m_stopped) {
            return false;
        }
        postToThreadOf(m_context, [fn = std::move(fn), ran]() mutable {
            fn();
            if (ran) {
                ran->release();
            }
        });
    }
    if (ran) {
        ran->acquire();
    }
    return true;
}

QCoro::Task<void> AccessibilityThread::run(std::function<void()> reads)
{
    QFutureInterface<void> running;
    running.reportStarted();
    QFuture<void> done = running.future();
    auto outcome = std::make_shared<detail::OffloadOutcome<void>>();
    const bool queued = handOver(
        [outcome, reads = std::move(reads), running]() mutable {
            // `fill` catches what `reads` throws, so the future still finishes; `take` rethrows it
            // in the awaiting coroutine.
            fill(*outcome, reads);
            running.reportFinished();
        },
        false);
    if (!queued) {
        co_return;
    }
    co_await done;
    take(*outcome);
}

} // namespace corvane
