#pragma once

#include "foundation/Observable.h"
#include "rag/RAGProgress.h"

#include <QDateTime>

#include <functional>
#include <optional>

namespace corvane {

/// Where one step of a run stands; a skipped step says why.
struct RAGStepStatus
{
    enum class Kind
    {
        pending,
        inProgress,
        completed,
        skipped,
    };
    Kind kind = Kind::pending;
    QString skipReason;

    static RAGStepStatus skipped(QString reason) { return { Kind::skipped, std::move(reason) }; }
    /// A skipped step is not completed.
    bool isCompleted() const { return kind == Kind::completed; }
    bool isInProgress() const { return kind == Kind::inProgress; }
    bool operator==(const RAGStepStatus&) const = default;
};

/// One step of the progress panel.
struct RAGStep
{
    RAGStepType type = RAGStepType::queryClassification;
    RAGStepStatus status;
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
    std::optional<RAGStepDetails> details;

    /// Seconds from start to end; absent unless both are known.
    std::optional<double> duration() const;
};

/// What a finished run did, for the panel's closing line.
struct RAGProgressSummary
{
    double totalDuration = 0;
    int queryVariantCount = 1;
    int totalDocumentsSearched = 0;
    int documentsAfterDedup = 0;
    int documentsAfterRerank = 0;
    int finalDocumentCount = 0;
    int stepsCompleted = 0;
    int stepsSkipped = 0;
};

/// The state behind one thread's retrieval progress panel. It is the pipeline's progress delegate:
/// a report made on the GUI thread applies at once, one made on another thread is posted to the GUI
/// thread (and dropped if the state is gone by then). Each operation that changes something sends
/// one `objectWillChange` first; the properties themselves are plain.
class RAGProgressState : public ObservableObject, public RAGProgressDelegate
{
    Q_OBJECT
public:
    explicit RAGProgressState(std::function<QDateTime()> now = {}, QObject* parent = nullptr);

    bool isActive = false;
    bool isExpanded = true;
    bool isWorking = false;
    QList<RAGStep> steps;
    QString brainName;
    int queryVariantCount = 1;
    int documentCount = 0;

    void startPipeline(const QString& brainName);
    void stepStarted(RAGStepType type);
    void stepCompleted(RAGStepType type, const std::optional<RAGStepDetails>& details);
    void stepSkipped(RAGStepType type, const QString& reason);
    /// Retrieval is over; the answer's generation step begins.
    void completePipeline();
    /// The answer has started arriving: the work is over.
    void aiGenerationCompleted();
    void collapse();
    void toggleExpanded();
    void reset();

    std::optional<int> currentStepIndex() const;
    int completedStepCount() const;
    /// Absent while working. The duration runs to the end of the work, so it stays the same however
    /// late it is read.
    std::optional<RAGProgressSummary> summary() const;

    // ---- RAGProgressDelegate ----
    void ragPipelineDidStart(const QString& brainName) override { startPipeline(brainName); }
    void ragPipelineStepStarted(RAGStepType step) override { stepStarted(step); }
    void ragPipelineStepCompleted(RAGStepType step, const std::optional<RAGStepDetails>& details) override
    {
        stepCompleted(step, details);
    }
    void ragPipelineStepSkipped(RAGStepType step, const QString& reason) override { stepSkipped(step, reason); }
    void ragPipelineDidComplete() override { completePipeline(); }

private:
    /// Runs `body` on the GUI thread: now when called there, else posted.
    void onMain(std::function<void()> body);
    RAGStep* find(RAGStepType type);
    void resetInternal();
    QDateTime now() const;

    std::function<QDateTime()> m_now;
    std::optional<QDateTime> m_startTime;
    std::optional<QDateTime> m_endTime;
};

/// The three plain-language steps the panel shows in place of the pipeline's seven.
enum class SimplifiedStep
{
    understanding,
    searching,
    writing,
};

QString simplifiedStepTitle(SimplifiedStep step);
/// In progress when any covered step is; pending when any is pending or none is there; else done
/// (a skipped step counts as done).
RAGStepStatus::Kind simplifiedStatus(const QList<RAGStep>& steps, SimplifiedStep step);
/// The first "rse" step's final chunk count, else a positive document count, else none.
std::optional<int> searchResultCount(const QList<RAGStep>& steps, int documentCount);

} // namespace corvane
