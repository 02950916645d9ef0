#pragma once

#include "chat/AnswerRun.h"
#include "rag/RAGProgressState.h"

#include <QHash>
#include <QList>
#include <QUuid>

#include <memory>
#include <optional>

namespace corvane {
class ObservableObject;
} // namespace corvane

namespace corvane::chat {

/// The answer running for each thread, and the retrieval progress of each thread's latest brain
/// search. One answer per thread: a thread's run stays registered from its sending until it ends.
class AnswerRuns
{
public:
    explicit AnswerRuns(ObservableObject& owner)
        : m_owner(owner)
    { }
    AnswerRuns(const AnswerRuns&) = delete;
    AnswerRuns& operator=(const AnswerRuns&) = delete;
    ~AnswerRuns() = default;

    bool isStreaming(const std::optional<QUuid>& thread) const { return thread && m_runs.contains(*thread); }
    bool isEmpty() const { return m_runs.isEmpty(); }
    std::shared_ptr<AnswerRun> runFor(const QUuid& thread) const { return m_runs.value(thread); }
    /// Whether the run still answers its thread (not replaced by a later send after a stop).
    bool isCurrent(const AnswerRun& run) const { return m_runs.value(run.threadId).get() == &run; }
    QList<QUuid> threads() const { return m_runs.keys(); }

    /// Stops every run at whatever step it is in, without ending its turn.
    void cancelAll();
    /// Registers the run for its thread; the thread's former retrieval progress goes.
    void begin(const std::shared_ptr<AnswerRun>& run);
    /// Unregisters the run, but only while it is still its thread's.
    void release(const AnswerRun& run);

    std::shared_ptr<RAGProgressState> progressOf(const QUuid& thread) const { return m_progress.value(thread); }
    /// A fresh retrieval progress for the thread's search.
    std::shared_ptr<RAGProgressState> beginProgress(const QUuid& thread);
    /// The retrieval is over as the answer starts: the thread's panel folds away.
    void collapseProgress(const QUuid& thread);

private:
    ObservableObject& m_owner;
    QHash<QUuid, std::shared_ptr<AnswerRun>> m_runs;
    QHash<QUuid, std::shared_ptr<RAGProgressState>> m_progress;
};

} // namespace corvane::chat
