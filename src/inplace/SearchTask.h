#pragma once

#include "inplace/QuickActionContent.h"

#include <QList>
#include <QString>

#include <functional>
#include <mutex>
#include <optional>

namespace corvane::inplace {

/// One search of the quick action bar: the term, and the receiver of its results until the bar
/// drops it (a newer search started, the results arrived, the bar closed). The content source may
/// answer from any thread; results handed to a dropped search go nowhere.
class SearchTask
{
public:
    /// Gets the results, or none when the source gave up. Called under the task's lock, so it
    /// must only pass the list on (to the bar's thread) and never call back into the task.
    using Completion = std::function<void(std::optional<QList<QuickFilter>> results)>;

    SearchTask(QString searchTerm, Completion completion);
    SearchTask(const SearchTask&) = delete;
    SearchTask& operator=(const SearchTask&) = delete;

    const QString& searchTerm() const { return m_searchTerm; }
    /// Hands the results over when the search is still wanted. Any thread.
    void complete(QList<QuickFilter> results);
    /// The source gives up: the bar shows an empty list. Any thread.
    void cancel();
    /// True once the bar no longer wants the results. Any thread.
    bool isCancelled() const;
    /// The bar's side: the results are no longer wanted.
    void drop();

private:
    void deliver(std::optional<QList<QuickFilter>> results);

    const QString m_searchTerm;
    mutable std::mutex m_completionLock;
    Completion m_completion;
};

} // namespace corvane::inplace
