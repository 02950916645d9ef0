#include "foundation/CallbackAwaitable.h"

#include "foundation/DebugLog.h"
#include "foundation/MainThread.h"

namespace corvane::detail {

void CallbackRendezvous::suspend(std::coroutine_handle<> handle)
{
    std::lock_guard lock(m_mutex);
    m_waiter = handle;
    m_anchor = new QObject;
}

void CallbackRendezvous::abandon()
{
    QObject* anchor = nullptr;
    {
        std::lock_guard lock(m_mutex);
        m_waiter = nullptr;
        anchor = std::exchange(m_anchor, nullptr);
    }
    // On the awaiting thread: deleting the anchor discards a resumption already posted to it.
    delete anchor;
}

void CallbackRendezvous::logSecondCall()
{
    print(QStringLiteral("awaitCallback: completion called again; the later call is ignored"));
}

void CallbackRendezvous::postResumeLocked()
{
    // Posting under the lock keeps the anchor alive: abandon() takes the same lock before deleting it.
    // The completion may run on another thread than the awaiting one, so the resumption is handed over
    // through the program's hand-over lock, which orders the captured rendezvous for the thread checker.
    postToThreadOf(m_anchor, [self = shared_from_this()] { self->resumeNow(); });
}

void CallbackRendezvous::resumeNow()
{
    std::coroutine_handle<> waiter;
    QObject* anchor = nullptr;
    {
        std::lock_guard lock(m_mutex);
        waiter = std::exchange(m_waiter, nullptr);
        anchor = std::exchange(m_anchor, nullptr);
    }
    if (anchor) {
        anchor->deleteLater();
    }
    if (waiter) {
        waiter.resume();
    }
}

} // namespace corvane::detail
