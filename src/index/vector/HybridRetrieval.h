#pragma once

#include "foundation/AppError.h"
#include "index/document/Document.h"
#include "index/vector/VectorStore.h"
#include "store/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>

namespace corvane {

/// One question put to one brain.
struct RetrievalRequest
{
    /// The brain's index folder.
    QString folder;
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
    /// The brain's known vector dimension, -1 when none.
    int brainDimension = -1;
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
/// grouped into segments. Never fails towards the caller: any failure gives an empty list, and an
/// embedding failure is also reported to `notifyFailure` unless the request suppresses it.
///
/// The source filter is applied to every row before the neighbour cut, so a question about one
/// file in a large brain still finds that file's chunks. Reads the brain's files as they are on
/// disk; a brain whose index and chunk store disagree gives no vector hits.
class HybridRetrieval
{
public:
    HybridRetrieval(std::shared_ptr<QueryEmbedder> embedder, std::function<void(const AppError&)> notifyFailure);

    QCoro::Task<DocumentList> askQuestion(RetrievalRequest request);

    /// The vector step alone: rows of the brain near `query`, filtered, thresholded, as chunks with
    /// their distance in `similarityScore`, nearest first.
    static DocumentList vectorHits(
        const RetrievalRequest& request, const QList<float>& query, const ChunkStore& chunks);

private:
    std::shared_ptr<QueryEmbedder> m_embedder;
    std::function<void(const AppError&)> m_notifyFailure;
};

} // namespace corvane
