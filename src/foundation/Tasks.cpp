#include "foundation/Tasks.h"

#include "foundation/AppError.h"
#include "foundation/DebugLog.h"

#include <algorithm>
#include <sched.h>
#include <thread>

namespace corvane {

QThreadPool& workerPool()
{
    // As many threads as Qt's own pool; waits for its running work when the program ends, as that
    // one does.
    static QThreadPool pool;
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
