#include "inplace/SearchTask.h"

namespace corvane::inplace {

SearchTask::SearchTask(QString searchTerm, Completion completion)
    : m_searchTerm(std::move(searchTerm))
    , m_completion(std::move(completion))
{ }

void SearchTask::complete(QList<QuickFilter> results)
{
    deliver(std::move(results));
}

void SearchTask::cancel()
{
    deliver(std::nullopt);
}

void SearchTask::deliver(std::optional<QList<QuickFilter>> results)
{
    std::lock_guard held(m_completionLock);
    if (m_completion) {
        m_completion(std::move(results));
    }
}

bool SearchTask::isCancelled() const
{
    std::lock_guard held(m_completionLock);
    return !m_completion;
}

void SearchTask::drop()
{
    std::lock_guard held(m_completionLock);
    m_completion = nullptr;
}

} // namespace corvane::inplace
