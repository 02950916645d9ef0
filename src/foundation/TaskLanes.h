#pragma once

#include "foundation/Tasks.h"

#include <QList>
#include <QThread>
#include <QThreadPool>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <semaphore>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

namespace corvane {

namespace detail {

/// The items of one `offloadEach`, claimed one by one by whichever lane is free.
template<typename T, typename Fn, typename R> struct EachRun
{
    EachRun(QList<T> given, Fn work)
        : items(std::move(given))
        , fn(std::move(work))
        , results(size_t(items.size()))
    { }

    /// Takes and does items until none is left; true when this lane did the last one.
    bool work()
    {
        const auto count = size_t(items.size());
        bool last = false;
        for (size_t i = next.fetch_add(1); i < count; i = next.fetch_add(1)) {
            try {
                results[i].emplace(fn(items.at(qsizetype(i))));
            } catch (...) {
                std::lock_guard keeping(failing);
                if (!failure) {
                    failure = std::current_exception();
                }
            }
            last = done.fetch_add(1) + 1 == count;
        }
        return last;
    }

    const QList<T> items;
    const Fn fn;
    std::vector<std::optional<R>> results;
    std::atomic<size_t> next { 0 };
    std::atomic<size_t> done { 0 };
    std::mutex failing;
    std::exception_ptr failure;
    std::mutex ending;
    std::condition_variable ended;
};

} // namespace detail

/// `fn` applied to each item on as many workers as there are cores, the results in the items' order.
/// The awaiting thread hands over once whatever the count: many small jobs (a stat, a hash, a cut
/// per file) would otherwise cost it a pool start, a watcher and a resumption each. The worker it
/// hands to does items too, so the work ends even when no other worker is free, and helpers that
/// start late find nothing left.
template<typename T, typename Fn, typename R = std::invoke_result_t<Fn, const T&>>
QCoro::Task<QList<R>> offloadEach(QList<T> items, Fn fn)
{
    if (items.isEmpty()) {
        co_return QList<R>();
    }
    auto run = std::make_shared<detail::EachRun<T, Fn, R>>(std::move(items), std::move(fn));
    auto gathering = offload([run] {
        const qsizetype helpers = std::min<qsizetype>(run->items.size(), std::max(1, QThread::idealThreadCount())) - 1;
        for (qsizetype h = 0; h < helpers; ++h) {
            std::lock_guard submitting(detail::poolHandover());
            workerPool().start([run] {
                {
                    std::lock_guard started(detail::poolHandover());
                }
                if (run->work()) {
                    std::lock_guard telling(run->ending);
                    run->ended.notify_all();
                }
            });
        }
        run->work();
        // Every item left is held by a helper already running, so this wait always ends.
        std::unique_lock waiting(run->ending);
        run->ended.wait(waiting, [&] { return run->done.load() == size_t(run->items.size()); });
        if (run->failure) {
            std::rethrow_exception(run->failure);
        }
        QList<R> results;
        results.reserve(run->items.size());
        for (std::optional<R>& result : run->results) {
            results.append(std::move(*result));
        }
        return results;
    });
    co_return co_await std::move(gathering);
}

namespace detail {

/// A `runAlongside` side, run by whichever claims it first: a thread beside, or the caller after
/// `here` when no thread has begun it.
struct SideRun
{
    std::atomic<bool> claimed { false };
    std::binary_semaphore ended { 0 };
    std::exception_ptr failure;
};

} // namespace detail

/// Runs `side` on another thread while `here` runs on the calling thread, and returns once both
/// ended: for two blocking reads from a worker. `side` goes to a free thread of the worker pool,
/// else to a thread of its own; should none have begun it when `here` ends, it runs here then, so
/// waiting on the pool never waits on itself. An exception from either is rethrown once both ended, `here`'s
/// first.
template<typename Side, typename Here> void runAlongside(Side side, Here here)
{
    auto run = std::make_shared<detail::SideRun>();
    // Read only by whoever claims the run, which this call waits for; a pool thread that begins
    // after the caller claimed it leaves without touching it.
    Side* const work = &side;
    auto claim = [run, work] {
        {
            std::lock_guard started(detail::poolHandover());
        }
        if (run->claimed.exchange(true)) {
            return;
        }
        try {
            (*work)();
        } catch (...) {
            run->failure = std::current_exception();
        }
        run->ended.release();
    };
    // A thread of the pool sleeping on its queue wakes at once; a new thread waits for the scheduler
    // to find it a core, on a busy machine for milliseconds.
    bool handed = false;
    {
        std::lock_guard submitting(detail::poolHandover());
        handed = workerPool().tryStart(claim);
    }
    std::thread own;
    if (!handed) {
        try {
            own = std::thread(claim);
        } catch (const std::system_error&) { }
    }
    std::exception_ptr failure;
    try {
        here();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!run->claimed.exchange(true)) {
        try {
            side();
        } catch (...) {
            run->failure = std::current_exception();
        }
    } else {
        run->ended.acquire();
    }
    if (own.joinable()) {
        own.join();
    }
    if (failure) {
        std::rethrow_exception(failure);
    }
    if (run->failure) {
        std::rethrow_exception(run->failure);
    }
}

} // namespace corvane
