#pragma once

#include "foundation/Tasks.h"

#include <QList>
#include <QThread>

#include <algorithm>
#include <memory>
#include <type_traits>
#include <vector>

namespace corvane {

/// `fn` applied to each item on as many workers as there are cores, the results in the items' order.
/// Many small jobs (a stat, a hash, a cut per file) then cost the awaiting thread a few hand-overs
/// instead of one each, while large ones still keep every core busy.
template<typename T, typename Fn, typename R = std::invoke_result_t<Fn, const T&>>
QCoro::Task<QList<R>> offloadEach(QList<T> items, Fn fn)
{
    const qsizetype count = items.size();
    const qsizetype lanes = std::min<qsizetype>(count, std::max(1, QThread::idealThreadCount()));
    auto shared = std::make_shared<const QList<T>>(std::move(items));
    auto work = std::make_shared<const Fn>(std::move(fn));
    std::vector<QCoro::Task<QList<R>>> running;
    running.reserve(size_t(std::max<qsizetype>(lanes, 0)));
    for (qsizetype lane = 0; lane < lanes; ++lane) {
        const qsizetype first = lane * count / lanes;
        const qsizetype last = (lane + 1) * count / lanes;
        running.push_back(offload([shared, work, first, last] {
            QList<R> part;
            part.reserve(last - first);
            for (qsizetype i = first; i < last; ++i) {
                part.append((*work)(shared->at(i)));
            }
            return part;
        }));
    }
    QList<R> results;
    results.reserve(count);
    for (QCoro::Task<QList<R>>& task : running) {
        QList<R> part = co_await std::move(task);
        results.append(std::move(part));
    }
    co_return results;
}

} // namespace corvane
