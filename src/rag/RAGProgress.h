#pragma once

#include "foundation/Result.h"
#include "index/document/Document.h"

#include <QJsonObject>
#include <QJsonValue>

#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

namespace corvane {

/// The steps of a retrieval-augmented answer, in the order the progress panel lists them. The
/// pipeline reports all but the last two, which belong to the answer itself.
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

namespace ragStepType {
/// Every step in panel order.
const QList<RAGStepType>& allCases();
/// The step's name in stored and exchanged records ("hybrid_search").
QString rawValue(RAGStepType type);
/// Only an exact, case-sensitive raw value names a step.
std::optional<RAGStepType> fromRawValue(const QString& raw);
QString displayName(RAGStepType type);
/// The name of the symbol the panel draws beside the step.
QString icon(RAGStepType type);
QJsonValue toJson(RAGStepType type);
Result<RAGStepType> fromJson(const QJsonValue& value);
} // namespace ragStepType

/// One chunk as the progress panel shows it: never more than the first 100 characters of text.
struct RAGDocumentPreview
{
    QString id;
    QString fileName;
    std::optional<QString> pageOrChunk;
    float score = 0;
    std::optional<QString> preview;

    static RAGDocumentPreview from(const Document& document);
    bool operator==(const RAGDocumentPreview&) const = default;

    /// Absent optional fields are left out; "id", "fileName" and "score" are required on reading.
    QJsonObject toJson() const;
    static Result<RAGDocumentPreview> fromJson(const QJsonValue& value);
};

QList<RAGDocumentPreview> previewsOf(const DocumentList& documents, qsizetype limit);

/// What one step found. Every field is optional; each constructor fills only its own.
struct RAGStepDetails
{
    std::optional<QString> queryType;
    std::optional<int> targetChunks;
    std::optional<QString> originalQuery;
    std::optional<QStringList> expandedQueries;
    std::optional<QList<RAGDocumentPreview>> documentsFound;
    std::optional<int> totalChunks;
    std::optional<int> searchQueriesUsed;
    std::optional<QList<RAGDocumentPreview>> beforeRanking;
    std::optional<QList<RAGDocumentPreview>> afterRanking;
    std::optional<QString> rerankModel;
    std::optional<int> finalChunkCount;
    /// Seconds.
    std::optional<double> totalDuration;

    static RAGStepDetails queryClassification(QString queryType, int targetChunks);
    static RAGStepDetails queryExpansion(QString original, QStringList expanded);
    static RAGStepDetails hybridSearch(
        int totalChunks, int queriesUsed, std::optional<QList<RAGDocumentPreview>> documents = std::nullopt);
    /// Only the count after deduplication is kept.
    static RAGStepDetails deduplication(int beforeCount, int afterCount);
    static RAGStepDetails reranking(QList<RAGDocumentPreview> before, QList<RAGDocumentPreview> after, QString model);
    static RAGStepDetails finalSelection(int chunkCount, std::optional<double> duration = std::nullopt);

    bool operator==(const RAGStepDetails&) const = default;

    /// Absent fields are left out, never written as null; on reading a missing or null key is an
    /// absent field and a value of the wrong type fails the whole record.
    QJsonObject toJson() const;
    static Result<RAGStepDetails> fromJson(const QJsonValue& value);
};

/// Receives a retrieval run's progress on the GUI thread, in step order; the run waits for each
/// call, so an adopter must not block. Every run that reported its start ends with exactly one of
/// `ragPipelineDidComplete` or `ragPipelineDidFail`, whatever happens to it.
class RAGProgressDelegate
{
public:
    virtual ~RAGProgressDelegate() = default;
    virtual void ragPipelineDidStart(const QString& brainName) = 0;
    virtual void ragPipelineStepStarted(RAGStepType step) = 0;
    virtual void ragPipelineStepCompleted(RAGStepType step, const std::optional<RAGStepDetails>& details) = 0;
    virtual void ragPipelineStepSkipped(RAGStepType step, const QString& reason)
    {
        Q_UNUSED(step);
        Q_UNUSED(reason);
    }
    virtual void ragPipelineDidComplete() = 0;
    /// The run now waits for the AI service to answer one of its helper requests (`waiting`), or
    /// no longer does; a run may wait several times, one wait at a time.
    virtual void ragPipelineWaitsForService(bool waiting) { Q_UNUSED(waiting); }
    /// The run stopped early (cancelled, timed out, the brain could not be read). `reason` is for
    /// the user and carries none of their text. Adopters that show no failure end the panel.
    virtual void ragPipelineDidFail(const QString& reason)
    {
        Q_UNUSED(reason);
        ragPipelineDidComplete();
    }
};

} // namespace corvane
