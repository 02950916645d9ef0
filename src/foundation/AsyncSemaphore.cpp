/*
 * Keeps a permit count and a queue of callbacks under one mutex, and runs callbacks only once it
 * is unlocked. A coroutine enters through permit(), which wraps acquire() as an awaitable and
 * yields a Permit whose destructor gives the permit back. Callbacks queue only while the count is
 * below one, because release() raises it only when nobody waits.
 */
#include "foundation/AsyncSemaphore.h"

#include "foundation/CallbackAwaitable.h"

#include <utility>

namespace corvane {

AsyncSemaphore::AsyncSemaphore(int permits)
    : m_value(permits)
{ }

void AsyncSemaphore::acquire(std::function<void()> granted)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_value < 1) {
            m_waiters.push_back(std::move(granted));
            return;
        }
        --m_value;
    }
    // Runs unlocked: the mutex is not recursive, and the callback may call back into this
    // semaphore.
    granted();
}

void AsyncSemaphore::release()
{
    std::function<void()> next;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiters.empty()) {
            ++m_value;
            return;
        }
        // The count is left alone: with 0 free and two waiting, this leaves 0 free and one
        // waiting.
        next = std::move(m_waiters.front());
        m_waiters.pop_front();
    }
    next();
}

int AsyncSemaphore::available() const
{
    std::lock_guard lock(m_mutex);
    return m_value;
}

int AsyncSemaphore::waiting() const
{
    std::lock_guard lock(m_mutex);
    return int(m_waiters.size());
}

AsyncSemaphore::Permit::Permit(std::shared_ptr<AsyncSemaphore> semaphore)
    : m_semaphore(std::move(semaphore))
{ }

AsyncSemaphore::Permit::Permit(Permit&& other) noexcept
    : m_semaphore(std::exchange(other.m_semaphore, nullptr))
{ }

AsyncSemaphore::Permit& AsyncSemaphore::Permit::operator=(Permit&& other) noexcept
{
    if (this != &other) {
        // Overwriting the pointer without this would lose the permit already held.
        release();
        m_semaphore = std::exchange(other.m_semaphore, nullptr);
    }
    return *this;
}

AsyncSemaphore::Permit::~Permit()
{
    release();
}

void AsyncSemaphore::Permit::release()
{
    // The member is emptied first, so a repeated release, or the destructor after one, does
    // nothing.
    if (std::shared_ptr<AsyncSemaphore> semaphore = std::exchange(m_semaphore, nullptr)) {
        semaphore->release();
    }
}

namespace {
// The permit travels to the awaiter inside a shared box, because a completion is copyable and a
// permit is not; a box nobody took gives its permit back when it goes.
using PermitBox = std::shared_ptr<AsyncSemaphore::Permit>;
} // namespace

QCoro::Task<AsyncSemaphore::Permit> AsyncSemaphore::permit(std::shared_ptr<AsyncSemaphore> semaphore)
{
    auto waiting = awaitCallback<PermitBox>([semaphore](Completion<PermitBox> done) {
        semaphore->acquire([semaphore, done] { done(std::make_shared<Permit>(semaphore)); });
    });
    PermitBox box = co_await std::move(waiting);
    co_return std::move(*box);
}

} // namespace corvane
