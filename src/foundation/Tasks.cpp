#include "foundation/Tasks.h"

#include "foundation/AppError.h"
#include "foundation/DebugLog.h"

#include <QCoreApplication>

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
