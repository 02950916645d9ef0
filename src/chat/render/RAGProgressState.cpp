/*
 * Tracks the progress of one answer as a list of steps that startPipeline creates and the later
 * calls look up by type and update, emitting changed for the views. Calls for a step that is not
 * in the list leave the steps alone. The free functions at the end condense the detailed steps
 * into the three simplified ones and the result count.
 */
#include "chat/render/RAGProgressState.h"

namespace corvane::chat {

// These texts also become the identifiers of the steps made in startPipeline.
QString rawValue(RAGStepType type)
{
    switch (type) {
    case RAGStepType::queryClassification:
        return QStringLiteral("query_classification");
    case RAGStepType::queryExpansion:
        return QStringLiteral("query_expansion");
    case RAGStepType::hybridSearch:
        return QStringLiteral("hybrid_search");
    case RAGStepType::deduplication:
        return QStringLiteral("deduplication");
    case RAGStepType::reranking:
        return QStringLiteral("reranking");
    case RAGStepType::rse:
        return QStringLiteral("rse");
    case RAGStepType::aiGeneration:
        return QStringLiteral("ai_generation");
    case RAGStepType::complete:
        return QStringLiteral("complete");
    }
    return {};
}

// The pointer reaches into m_steps, so it must not be kept across a change of the list. It is null
// before startPipeline, after reset, and for `complete`, which is not among the steps created.
RAGStep* RAGProgressState::firstOf(RAGStepType type)
{
    for (RAGStep& step : m_steps) {
        if (step.type == type) {
            return &step;
        }
    }
    return nullptr;
}

void RAGProgressState::startPipeline(const QString& brainName)
{
    // Clears the previous run, so its steps cannot pile up. Observers get two signals: one for the
    // emptied state from reset, then one for the filled list.
    reset();
    m_isActive = m_isWorking = m_isExpanded = true;
    m_brainName = brainName;
    for (RAGStepType type : { RAGStepType::queryClassification, RAGStepType::queryExpansion, RAGStepType::hybridSearch,
             RAGStepType::deduplication, RAGStepType::reranking, RAGStepType::rse, RAGStepType::aiGeneration }) {
        m_steps.append({ rawValue(type), type, {}, {}, {}, {} });
    }
    Q_EMIT changed();
}

void RAGProgressState::stepStarted(RAGStepType type)
{
    if (RAGStep* step = firstOf(type)) {
        step->status = { RAGStepStatus::Kind::inProgress, {} };
        step->startTime = QDateTime::currentDateTimeUtc();
        Q_EMIT changed();
    }
}

void RAGProgressState::stepCompleted(RAGStepType type, std::optional<RAGStepDetails> details)
{
    RAGStep* step = firstOf(type);
    if (!step) {
        return;
    }
    step->status = { RAGStepStatus::Kind::completed, {} };
    step->endTime = QDateTime::currentDateTimeUtc();
    step->details = details;
    if (details) {
        if (details->expandedQueries) {
            // The count starts at 1 in reset, and the expanded queries come on top: three of them
            // give 4.
            m_queryVariantCount = static_cast<int>(details->expandedQueries->size()) + 1;
        }
        if (details->totalChunks) {
            m_documentCount = *details->totalChunks;
        }
        // Checked second so that the final count wins: details with 40 total and 8 final chunks
        // leave 8. Details with neither keep the number from an earlier step.
        if (details->finalChunkCount) {
            m_documentCount = *details->finalChunkCount;
        }
    }
    Q_EMIT changed();
}

void RAGProgressState::stepSkipped(RAGStepType type, const QString& reason)
{
    if (RAGStep* step = firstOf(type)) {
        step->status = { RAGStepStatus::Kind::skipped, reason };
        Q_EMIT changed();
    }
}

// Marks the generation step as running and leaves m_isWorking set; the work ends with
// aiGenerationCompleted.
void RAGProgressState::completePipeline()
{
    if (RAGStep* step = firstOf(RAGStepType::aiGeneration)) {
        step->status = { RAGStepStatus::Kind::inProgress, {} };
    }
    Q_EMIT changed();
}

void RAGProgressState::aiGenerationCompleted()
{
    if (RAGStep* step = firstOf(RAGStepType::aiGeneration)) {
        step->status = { RAGStepStatus::Kind::completed, {} };
    }
    // m_isActive stays true, so the finished run remains active until reset.
    m_isWorking = false;
    Q_EMIT changed();
}

void RAGProgressState::toggleExpanded()
{
    m_isExpanded = !m_isExpanded;
    Q_EMIT changed();
}

void RAGProgressState::collapse()
{
    m_isExpanded = false;
    Q_EMIT changed();
}

void RAGProgressState::reset()
{
    m_isActive = false;
    m_isExpanded = true;
    m_isWorking = false;
    m_steps.clear();
    m_brainName.clear();
    m_queryVariantCount = 1;
    m_documentCount = 0;
    Q_EMIT changed();
}

QString simplifiedStepTitle(SimplifiedStep step)
{
    switch (step) {
    case SimplifiedStep::understanding:
        return QStringLiteral("Understanding your question");
    case SimplifiedStep::searching:
        return QStringLiteral("Searching your files");
    case SimplifiedStep::writing:
        return QStringLiteral("Writing answer");
    }
    return {};
}

// One running step makes the whole group in progress; otherwise one pending step makes it pending.
// Skipped steps count as done: search completed, deduplication skipped and reranking pending gives
// pending, and once the remaining steps are completed or skipped the group is completed.
RAGStepStatus::Kind simplifiedStatus(const QList<RAGStep>& steps, SimplifiedStep simplified)
{
    auto covers = [simplified](RAGStepType type) {
        switch (simplified) {
        case SimplifiedStep::understanding:
            return type == RAGStepType::queryClassification || type == RAGStepType::queryExpansion;
        case SimplifiedStep::searching:
            return type == RAGStepType::hybridSearch || type == RAGStepType::deduplication
                || type == RAGStepType::reranking || type == RAGStepType::rse;
        case SimplifiedStep::writing:
            return type == RAGStepType::aiGeneration;
        }
        return false;
    };
    // Tells an empty group from a finished one: without it, a list with no steps yet would read as
    // completed.
    bool any = false;
    bool pending = false;
    for (const RAGStep& step : steps) {
        if (!covers(step.type)) {
            continue;
        }
        any = true;
        if (step.status.kind == RAGStepStatus::Kind::inProgress) {
            return RAGStepStatus::Kind::inProgress;
        }
        pending = pending || step.status.kind == RAGStepStatus::Kind::pending;
    }
    return (pending || !any) ? RAGStepStatus::Kind::pending : RAGStepStatus::Kind::completed;
}

// Prefers the final count reported by the `rse` step, even when that is 0. Without one it falls
// back to `documentCount`, where 0 means no count: 12 gives 12, 0 gives none.
std::optional<int> searchResultCount(const QList<RAGStep>& steps, int documentCount)
{
    for (const RAGStep& step : steps) {
        if (step.type == RAGStepType::rse) {
            if (step.details && step.details->finalChunkCount) {
                return step.details->finalChunkCount;
            }
            break;
        }
    }
    return documentCount >= 1 ? std::optional(documentCount) : std::nullopt;
}

} // namespace corvane::chat
