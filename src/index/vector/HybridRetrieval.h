#pragma once

#include "foundation/AppError.h"
#include "index/document/Document.h"
#include "index/fulltext/AgenticBM25SearchService.h"
#include "index/fulltext/KeptRowIds.h"
#include "index/vector/BrainDimensions.h"
#include "index/vector/VectorStore.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// The kinds the answering pipeline labels a question with.
enum class AnalyzedQueryType
{
    factual,
    comparative,
    list,
    exploratory,
    synthesis,
    howTo,
    unknown,
};

/// The full-text search's kind of the same question: lists are explored, how-tos are facts.
QueryType classifierQueryType(AnalyzedQueryType type);

/// One question put to one brain.
struct RetrievalRequest
{
    /// The brain's index folder.
    QString folder;
    /// The brain's safe name.
    QString brainName;
    /// The brain's id when the caller knows it: the question is redacted under it on its way to a model,
    /// as a name may be "default" or another brain's too.
    std::optional<QUuid> brainId;
    /// The key (`redactionScopeOf`) of the setting the question leaves under when it may carry
    /// another brain's text (a workflow step's input): the stricter brain's. Unset: the brain's own.
    std::optional<QString> redactionScope;
    /// The conversation asking (a chat's thread, a workflow run): the question's model calls number
    /// its people as the conversation's other requests do. None: each call numbers them afresh. The
    /// embedding of the question keeps the brain's own numbering, which its chunks were sent in.
    std::optional<QString> redactionContextId;
    QString question;
    ModelPreference modelPreference;
    /// -1: as many as the vector search can usefully give.
    int top_k = -1;
    /// When not empty, only chunks of these sources (exact paths).
    QStringList filterFilePaths;
    bool reRank = true;
    bool useBM25 = true;
    float distanceThreshold = 10.0f;
    qint64 allowedTokens = 0;
    bool suppressErrorAlert = false;
    /// Full-text-only brains: the chat model the agentic search asks, the question's kind (none:
    /// the classifier labels it) and whether names in the question are looked for.
    ModelPreference chatModelPref;
    std::optional<AnalyzedQueryType> queryType;
    bool skipEntityDetection = false;
    /// Merges nearby hits into passages (cloud models' brains only). A caller with a segment stage
    /// of its own turns it off, so hits are never merged twice.
    bool extractSegments = true;
    /// Run on the search's worker with the chunks found and the chunk store they were read from,
    /// before the search returns: a caller whose next step needs that store takes one trip to a
    /// worker for both. Not run when the search ends before it reads the store.
    std::function<void(const DocumentList& found, const std::shared_ptr<const DocumentManager>& chunks)> afterSearch;
    /// Told (on the caller's thread) when the question could not be embedded: the search then
    /// answers from its full-text hits alone, and whoever shows the answer can say so.
    std::function<void(const AppError& error)> meaningSearchFailed;
};

/// What answers a question in a brain that keeps no vectors.
struct FullTextOnlySearch
{
    /// A fresh agentic full-text search for one question.
    std::function<std::shared_ptr<AgenticBM25SearchService>()> makeSearch;
    /// Labels a question with the chat model; absent: the question's kind stays unknown. The
    /// brain's id (else its name) scopes the redaction of the question on its way to the model, in
    /// the numbering of the conversation asking (none: a numbering of the call's own).
    std::function<QCoro::Task<QueryType>(QString question, ModelPreference chatModel, QString brainName,
        std::optional<QUuid> brainId, std::optional<QString> conversation)>
        classify;
};

/// How many neighbours the vector search keeps and how many chunks the answer holds.
struct NeighbourCounts
{
    int neighbours = 0;
    int resultCap = 0;
};
NeighbourCounts neighbourCountsFor(int top_k, bool filtered, bool reRank);

/// Turns a question into its vector; the brain's embeddings client in the program.
class QueryEmbedder
{
public:
    virtual ~QueryEmbedder() = default;
    virtual QCoro::Task<Result<EmbeddingResponse>> embedQuery(
        QString question, ModelPreference preference, int dimension)
        = 0;
};

/// Answers a question with the best chunks of a brain: vector hits fused with full-text hits, then
/// grouped into segments. A brain whose embedding model is the full-text-only one is answered by
/// the agentic full-text search alone, with no embedding made. Never fails towards the caller: any
/// failure gives an empty list, except a question that could not be embedded, which is answered
/// from the full-text hits (when the request uses them) and reported to the request's
/// `meaningSearchFailed` and to `notifyFailure` unless the request suppresses it.
///
/// The source filter is applied to every row before the neighbour cut, so a question about one
/// file in a large brain still finds that file's chunks. Reads the brain's files as they are on
/// disk; a brain whose index and chunk store disagree gives no vector hits.
class HybridRetrieval
{
public:
    /// `dimensions` tells the width of each brain's stored vectors; a question is embedded at that
    /// width whenever it is known.
    HybridRetrieval(std::shared_ptr<QueryEmbedder> embedder, std::shared_ptr<BrainDimensions> dimensions,
        std::function<void(const AppError&)> notifyFailure, FullTextOnlySearch fullTextOnly = {});

    /// Where the width of a model's vectors is learnt (the services' own answers, the model
    /// catalogue); without it only the well-known models have one. The brain's own width, when it
    /// is known, always wins.
    using ModelDimensions = std::function<std::optional<int>(const ModelPreference&)>;
    void setModelDimensions(ModelDimensions dimensions) { m_modelDimensions = std::move(dimensions); }

    /// The question as its embedding request may carry it (the brain's redaction, in the program);
    /// the full-text search keeps the question as typed. A failure finds nothing, as a failed
    /// embedding does. Absent: the question as typed.
    using SentQuestion = std::function<QCoro::Task<Result<QString>>(const RetrievalRequest& request)>;
    void setSentQuestion(SentQuestion sent) { m_sentQuestion = std::move(sent); }

    QCoro::Task<DocumentList> askQuestion(RetrievalRequest request);

    /// The ids of the full-text rows its questions found, kept between questions (benchmarks of a
    /// first question clear them).
    KeptRowIds& keptRowIds() { return *m_keptIds; }

    /// The vector step alone: rows of the brain near `query`, filtered, thresholded, as chunks with
    /// their distance in `similarityScore`, nearest first. Searched on every core the process may use.
    /// `searchedRows`, when given, is set to the rows of the index searched (-1 when none was).
    static DocumentList vectorHits(const RetrievalRequest& request, const QList<float>& query,
        const DocumentManager& chunks, qint64* searchedRows = nullptr);

private:
    std::shared_ptr<QueryEmbedder> m_embedder;
    std::shared_ptr<BrainDimensions> m_dimensions;
    std::function<void(const AppError&)> m_notifyFailure;
    FullTextOnlySearch m_fullTextOnly;
    ModelDimensions m_modelDimensions;
    SentQuestion m_sentQuestion;
    // Shared with the questions still running when the retrieval goes.
    std::shared_ptr<KeptRowIds> m_keptIds = std::make_shared<KeptRowIds>();
};

} // namespace corvane
