/*
 * Holds what the progress panel shows of one run and derives its durations, counts and summary.
 * The mutators pass their work to onMain(), so fields change on the thread the object lives on,
 * and sendWillChange() goes out before the first write. startPipeline() lays out the steps, the
 * step methods update them, completePipeline() opens the answer step and aiGenerationCompleted()
 * ends the run, after which summary() has a result. The free functions at the end condense the
 * steps into three simpler ones.
 */
#include "rag/RAGProgressState.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace corvane {

// Seconds, from milliseconds: 2350 ms gives 2.35. A step completed without having been started has
// no start time and so no duration.
std::optional<double> RAGStep::duration() const
{
    if (!startTime || !endTime) {
        return std::nullopt;
    }
    return double(startTime->msecsTo(*endTime)) / 1000.0;
}

RAGProgressState::RAGProgressState(std::function<QDateTime()> now, QObject* parent)
    : ObservableObject(parent)
    , m_now(std::move(now))
{ }

// Uses the clock given to the constructor, or the current UTC time when that function is empty.
// Taking all timestamps from here keeps the differences between them meaningful.
QDateTime RAGProgressState::now() const
{
    return m_now ? m_now() : QDateTime::currentDateTimeUtc();
}

// Runs the body at once on the object's own thread, and otherwise queues it there. In the queued
// case the caller returns before the change is made, so it must not read the new state right away.
// Bodies capture their arguments by value because they may outlive the call.
void RAGProgressState::onMain(std::function<void()> body)
{
    if (QThread::currentThread() == thread()) {
        body();
        return;
    }
    QPointer<RAGProgressState> self(this);
    QMetaObject::invokeMethod(
        this,
        [self, body = std::move(body)] {
            // The bodies use a raw this pointer, so they must not run once the object is gone.
            if (self) {
                body();
            }
        },
        Qt::QueuedConnection);
}

// The pointer leads into the list and is good only until steps is next altered, so callers use it
// within a single body. It is null for a type not in the list, which makes reports that arrive
// before a start or after a reset go unheeded.
RAGStep* RAGProgressState::find(RAGStepType type)
{
    for (RAGStep& step : steps) {
        if (step.type == type) {
            return &step;
        }
    }
    return nullptr;
}

// Sends no notification itself; callers do that first.
void RAGProgressState::resetInternal()
{
    isActive = false;
    isExpanded = true;
    isWorking = false;
    steps.clear();
    brainName.clear();
    // The question itself counts as one variant.
    queryVariantCount = 1;
    documentCount = 0;
    m_startTime.reset();
    m_endTime.reset();
}

void RAGProgressState::startPipeline(const QString& name)
{
    onMain([this, name] {
        sendWillChange();
        // Clears the previous run before the new values are set; done later, it would wipe them.
        resetInternal();
        isActive = true;
        isWorking = true;
        isExpanded = true;
        brainName = name;
        m_startTime = now();
        // RAGStepType::complete is left out, so a report for it finds no step and changes nothing.
        for (RAGStepType type :
            { RAGStepType::queryClassification, RAGStepType::queryExpansion, RAGStepType::hybridSearch,
                RAGStepType::deduplication, RAGStepType::reranking, RAGStepType::rse, RAGStepType::aiGeneration }) {
            steps.append(RAGStep { type, {}, std::nullopt, std::nullopt, std::nullopt });
        }
    });
}

void RAGProgressState::stepStarted(RAGStepType type)
{
    onMain([this, type] {
        if (RAGStep* step = find(type)) {
            sendWillChange();
            step->status = { RAGStepStatus::Kind::inProgress, {} };
            step->startTime = now();
        }
    });
}

void RAGProgressState::stepCompleted(RAGStepType type, const std::optional<RAGStepDetails>& details)
{
    onMain([this, type, details] {
        RAGStep* step = find(type);
        if (!step) {
            return;
        }
        sendWillChange();
        step->status = { RAGStepStatus::Kind::completed, {} };
        step->endTime = now();
        step->details = details;
        if (details) {
            if (details->expandedQueries) {
                // Adds the original question: three expanded queries make four variants.
                queryVariantCount = int(details->expandedQueries->size()) + 1;
            }
            if (details->totalChunks) {
                documentCount = *details->totalChunks;
            }
            // Tested after totalChunks so that the final count wins when both are present. Over a
            // run that reports 40 chunks found, 28 after deduplication and 12 selected,
            // documentCount goes 40, 28, 12.
            if (details->finalChunkCount) {
                documentCount = *details->finalChunkCount;
            }
        }
    });
}

void RAGProgressState::stepSkipped(RAGStepType type, const QString& reason)
{
    onMain([this, type, reason] {
        if (RAGStep* step = find(type)) {
            sendWillChange();
            step->status = RAGStepStatus::skipped(reason);
        }
    });
}

// Marks the end of retrieval, not of the run: the answer step starts here and isWorking stays true
// until aiGenerationCompleted().
void RAGProgressState::completePipeline()
{
    onMain([this] {
        if (RAGStep* step = find(RAGStepType::aiGeneration)) {
            sendWillChange();
            step->status = { RAGStepStatus::Kind::inProgress, {} };
            step->startTime = now();
        }
    });
}

void RAGProgressState::aiGenerationCompleted()
{
    onMain([this] {
        sendWillChange();
        // Read once, so that the step and the run end at the same instant.
        const QDateTime end = now();
        if (RAGStep* step = find(RAGStepType::aiGeneration)) {
            step->status = { RAGStepStatus::Kind::completed, {} };
            step->endTime = end;
        }
        isWorking = false;
        m_endTime = end;
    });
}

void RAGProgressState::collapse()
{
    onMain([this] {
        sendWillChange();
        isExpanded = false;
    });
}

void RAGProgressState::toggleExpanded()
{
    onMain([this] {
        sendWillChange();
        isExpanded = !isExpanded;
    });
}

void RAGProgressState::reset()
{
    onMain([this] {
        sendWillChange();
        resetInternal();
    });
}

// The first step in progress in list order, or nothing between steps.
std::optional<int> RAGProgressState::currentStepIndex() const
{
    for (int i = 0; i < steps.size(); ++i) {
        if (steps[i].status.isInProgress()) {
            return i;
        }
    }
    return std::nullopt;
}

int RAGProgressState::completedStepCount() const
{
    return int(std::count_if(steps.begin(), steps.end(), [](const RAGStep& s) { return s.status.isCompleted(); }));
}

// Gives nothing while the run is working or when none has started. Counts whose step carries no
// details keep the summary's defaults.
std::optional<RAGProgressSummary> RAGProgressState::summary() const
{
    if (isWorking || !m_startTime) {
        return std::nullopt;
    }
    auto detailsOf = [this](RAGStepType type) -> const RAGStepDetails* {
        for (const RAGStep& step : steps) {
            if (step.type == type) {
                return step.details ? &*step.details : nullptr;
            }
        }
        return nullptr;
    };
    RAGProgressSummary summary;
    summary.totalDuration = double(m_startTime->msecsTo(m_endTime.value_or(now()))) / 1000.0;
    summary.queryVariantCount = queryVariantCount;
    if (const RAGStepDetails* d = detailsOf(RAGStepType::hybridSearch)) {
        summary.totalDocumentsSearched = d->totalChunks.value_or(0);
    }
    if (const RAGStepDetails* d = detailsOf(RAGStepType::deduplication)) {
        summary.documentsAfterDedup = d->totalChunks.value_or(0);
    }
    if (const RAGStepDetails* d = detailsOf(RAGStepType::reranking); d && d->afterRanking) {
        summary.documentsAfterRerank = int(d->afterRanking->size());
    }
    const RAGStepDetails* rse = detailsOf(RAGStepType::rse);
    // Prefers the count reported by the segment step and falls back to the latest documentCount,
    // for example when that step was skipped.
    summary.finalDocumentCount = rse && rse->finalChunkCount ? *rse->finalChunkCount : documentCount;
    summary.stepsCompleted = completedStepCount();
    summary.stepsSkipped = int(std::count_if(
        steps.begin(), steps.end(), [](const RAGStep& s) { return s.status.kind == RAGStepStatus::Kind::skipped; }));
    return summary;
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

// One covered step in progress decides the result at once. Otherwise a pending one keeps the group
// pending, and a skipped one counts as done: completed plus skipped gives completed, completed
// plus pending gives pending. With no covered step in the list the group is pending.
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
    bool any = false;
    bool pending = false;
    for (const RAGStep& step : steps) {
        if (!covers(step.type)) {
            continue;
        }
        any = true;
        if (step.status.isInProgress()) {
            return RAGStepStatus::Kind::inProgress;
        }
        pending = pending || step.status.kind == RAGStepStatus::Kind::pending;
    }
    return (pending || !any) ? RAGStepStatus::Kind::pending : RAGStepStatus::Kind::completed;
}

// A final count from the segment step is returned as it is, even 0, whereas a documentCount below
// 1 gives nothing.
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

} // namespace corvane

#include "moc_RAGProgressState.cpp"
