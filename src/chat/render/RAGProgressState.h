#pragma once

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QStringList>

#include <optional>

namespace corvane::chat {

enum class RAGStepType
{
    queryClassification,
    queryExpansion,
    hybridSearch,
    deduplication,
    reranking,
    rse,
    aiGeneration,
    complete,
};

/// "query_classification", … as the pipeline names its steps.
QString rawValue(RAGStepType type);

struct RAGStepStatus
{
    enum class Kind
    {
        skipped,
        pending,
        inProgress,
        completed,
    };
    Kind kind = Kind::pending;
    QString skipReason;
    bool operator==(const RAGStepStatus&) const = default;
};

struct RAGStepDetails
{
    std::optional<QStringList> expandedQueries;
    std::optional<int> totalChunks;
    std::optional<int> finalChunkCount;
};

struct RAGStep
{
    QString id;
    RAGStepType type = RAGStepType::queryClassification;
    RAGStepStatus status;
    std::optional<RAGStepDetails> details;
    std::optional<QDateTime> startTime;
    std::optional<QDateTime> endTime;
};

/// The brain-search progress of one chat thread, filled by the retrieval pipeline and drawn by the
/// retrieval progress panel. Main thread only.
class RAGProgressState : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    bool isActive() const { return m_isActive; }
    bool isExpanded() const { return m_isExpanded; }
    bool isWorking() const { return m_isWorking; }
    const QList<RAGStep>& steps() const { return m_steps; }
    const QString& brainName() const { return m_brainName; }
    int queryVariantCount() const { return m_queryVariantCount; }
    int documentCount() const { return m_documentCount; }

    void startPipeline(const QString& brainName);
    void stepStarted(RAGStepType type);
    void stepCompleted(RAGStepType type, std::optional<RAGStepDetails> details = std::nullopt);
    void stepSkipped(RAGStepType type, const QString& reason);
    void completePipeline();
    void aiGenerationCompleted();
    void toggleExpanded();
    void collapse();
    void reset();

Q_SIGNALS:
    void changed();

private:
    RAGStep* firstOf(RAGStepType type);

    bool m_isActive = false;
    bool m_isExpanded = true;
    bool m_isWorking = false;
    QList<RAGStep> m_steps;
    QString m_brainName;
    int m_queryVariantCount = 1;
    int m_documentCount = 0;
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

} // namespace corvane::chat
