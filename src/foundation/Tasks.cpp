#include "foundation/Tasks.h"

#include "foundation/AppError.h"
#include "foundation/DebugLog.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <sched.h>
#include <thread>

namespace corvane {

QThreadPool& workerPool()
{
    // As many threads as Qt's own pool. Its threads are ended with the application, as Qt ends its
    // own pool's: a thread left to static destruction exits after the per-thread caches it filled
    // (fonts, for one) were torn down, and what they hold is never freed.
    static QThreadPool pool;
    static std::atomic<const QCoreApplication*> endsWith = nullptr;
    const QCoreApplication* application = QCoreApplication::instance();
    if (application && endsWith.exchange(application) != application) {
        qAddPostRoutine([] { workerPool().waitForDone(); });
    }
    return pool;
}

int usableCores()
{
    // Sized for machines beyond glibc's fixed 1024-CPU set.
    constexpr int setSize = 4096;
    cpu_set_t* set = CPU_ALLOC(setSize);
    int cores = 0;
    if (set) {
        const size_t bytes = CPU_ALLOC_SIZE(setSize);
        CPU_ZERO_S(bytes, set);
        if (sched_getaffinity(0, bytes, set) == 0) {
            cores = CPU_COUNT_S(bytes, set);
        }
        CPU_FREE(set);
    }
    if (cores <= 0) {
        cores = int(std::thread::hardware_concurrency());
    }
    return std::max(1, cores);
}

bool detail::onApplicationThread()
{
    const QCoreApplication* application = QCoreApplication::instance();
    return application && QThread::currentThread() == application->thread();
}

namespace {

/// A suspended coroutine's resumption, posted to the application's thread.
class ResumeEvent : public QEvent
{
public:
    static QEvent::Type type()
    {
        static const auto registered = QEvent::Type(QEvent::registerEventType());
        return registered;
    }

    explicit ResumeEvent(std::coroutine_handle<> awaiting)
        : QEvent(type())
        , awaiting(awaiting)
    { }

    const std::coroutine_handle<> awaiting;
};

/// Takes the resumptions on the application's thread; a child of the application, so it goes
/// with it, after the pool was waited for.
class Resumer : public QObject
{
public:
    using QObject::QObject;

    bool event(QEvent* event) override
    {
        if (event->type() != ResumeEvent::type()) {
            return QObject::event(event);
        }
        std::coroutine_handle<> awaiting;
        {
            // Taken by the worker while it made the event: the coroutine is resumed after it.
            std::lock_guard resumed(detail::poolHandover());
            awaiting = static_cast<ResumeEvent*>(event)->awaiting;
        }
        awaiting.resume();
        return true;
    }
};

/// The application's resumer, made again for an application made after an earlier one ended.
/// Only ever touched on the application's thread.
QObject* applicationResumer()
{
    static QPointer<QObject> resumer;
    QCoreApplication* application = QCoreApplication::instance();
    if (!resumer || resumer->parent() != application) {
        resumer = new Resumer(application);
    }
    return resumer;
}

} // namespace

void detail::ApplicationWorkerTurn::await_suspend(std::coroutine_handle<> awaiting)
{
    QObject* const resumer = applicationResumer();
    std::lock_guard submitting(poolHandover());
    workerPool().start([work = std::move(m_work), awaiting, resumer] {
        {
            std::lock_guard started(poolHandover());
        }
        work();
        // The event is made under the hand-over lock and posted after it: its wake-up of the
        // application's thread would otherwise find the lock still held and wait for it.
        QEvent* resuming = nullptr;
        {
            std::lock_guard handing(poolHandover());
            resuming = new ResumeEvent(awaiting);
        }
        QCoreApplication::postEvent(resumer, resuming);
    });
}

void detail::logDetachedFailure(const QString& what, std::exception_ptr failure)
{
    QString reason;
    try {
        std::rethrow_exception(failure);
    } catch (const AppException& e) {
        reason = e.error().describe();
    } catch (const std::exception& e) {
        reason = QString::fromUtf8(e.what());
    } catch (...) {
        reason = QStringLiteral("unknown exception");
    }
    print(what + QStringLiteral(" failed: ") + reason);
}

} // namespace corvane
