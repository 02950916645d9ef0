/*
 * Keeps two tables keyed by thread, the running answer and its latest search progress. Both hold
 * shared pointers, so a run taken out here lives on while others hold it.
 */
#include "chat/AnswerRuns.h"

#include "foundation/Observable.h"

namespace corvane::chat {

void AnswerRuns::cancelAll()
{
    for (const std::shared_ptr<AnswerRun>& run : std::as_const(m_runs)) {
        run->cancel.cancel();
    }
}

void AnswerRuns::begin(const std::shared_ptr<AnswerRun>& run)
{
    m_progress.remove(run->threadId);
    m_runs.insert(run->threadId, run);
}

void AnswerRuns::release(const AnswerRun& run)
{
    // A stopped run may end after a later send took its thread; removing by thread alone would
    // drop the newer run.
    if (isCurrent(run)) {
        m_owner.sendWillChange();
        m_runs.remove(run.threadId);
    }
}

std::shared_ptr<RAGProgressState> AnswerRuns::beginProgress(const QUuid& thread)
{
    auto progress = std::make_shared<RAGProgressState>();
    m_progress.insert(thread, progress);
    return progress;
}

void AnswerRuns::collapseProgress(const QUuid& thread)
{
    if (std::shared_ptr<RAGProgressState> state = m_progress.value(thread)) {
        state->aiGenerationCompleted();
        state->collapse();
    }
}

} // namespace corvane::chat
