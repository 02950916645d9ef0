#pragma once

#include "foundation/Tasks.h"

#include <QList>
#include <QThread>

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

/// Runs `side` on a thread of its own while `here` runs on the calling thread, and returns once both
/// ended: for two blocking reads from a worker, where waiting on the pool could wait on itself.
/// Without a thread to be had, `side` runs after `here`. `here` begins once `side` runs.
template<typename Side, typename Here> void runAlongside(Side side, Here here)
{
    std::thread other;
    std::binary_semaphore started { 0 };
    try {
        other = std::thread([&side, &started] {
            started.release();
            side();
        });
    } catch (const std::system_error&) {
        here();
        side();
        return;
    }
    struct Join
    {
        std::thread& thread;
        ~Join() { thread.join(); }
    } join { other };
    // A new thread waits on the core of the thread that made it, often until the next scheduler tick
    // moves it: with `here` keeping that core busy, `side` began about 2 ms late. Waiting for it to
    // begin lets it run at once, and the wake-up puts this thread on a core of its own.
    started.acquire();
    here();
}

} // namespace corvane
