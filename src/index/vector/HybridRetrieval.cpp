#include "index/vector/HybridRetrieval.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "index/embeddings/EmbeddingRoute.h"
#include "index/fulltext/BM25.h"
#include "index/segments/RelevantSegmentExtractor.h"
#include "index/vector/RankFusion.h"

#include <QFile>
#include <QSet>

#include <cmath>

namespace corvane {

NeighbourCounts neighbourCountsFor(int top_k, bool filtered, bool reRank)
{
    NeighbourCounts counts;
    counts.resultCap = (top_k == -1 || top_k >= 100) ? 100 : top_k;
    counts.neighbours = top_k == -1 ? (filtered ? 20000 : 10000) : top_k;
    if (reRank) {
        counts.neighbours = 100;
    }
    return counts;
}

HybridRetrieval::HybridRetrieval(
    std::shared_ptr<QueryEmbedder> embedder, std::function<void(const AppError&)> notifyFailure)
    : m_embedder(std::move(embedder))
    , m_notifyFailure(std::move(notifyFailure))
{ }

DocumentList HybridRetrieval::vectorHits(
    const RetrievalRequest& request, const QList<float>& query, const ChunkStore& chunks)
{
    const QString indexPath = request.folder + u'/' + VectorStore::indexFileName;
    const std::optional<IndexFileInfo> info = ReadIndex::inspect(indexPath);
    // Rows can only be mapped to chunks while both files list the same number of them.
    if (!info || info->count != chunks.size() || chunks.loadState() != ChunkStore::LoadState::Loaded) {
        print("Vector index and chunk store disagree; no vector hits");
        return {};
    }
    const NeighbourCounts counts
        = neighbourCountsFor(request.top_k, !request.filterFilePaths.isEmpty(), request.reRank);
    const bool filtered = !request.filterFilePaths.isEmpty();
    // With a filter every row is ranked and the filter applied first; the neighbour count then
    // limits the filtered hits instead of the whole brain's.
    const int k = filtered ? int(std::max<qint64>(1, info->count)) : counts.neighbours;
    if (k <= 0) {
        return {};
    }
    const SearchResult result = ReadIndex::searchIndex(indexPath, query, k);
    const QSet<QString> allowed(request.filterFilePaths.cbegin(), request.filterFilePaths.cend());
    DocumentList hits;
    for (qsizetype i = 0; i < result.labels.size() && hits.size() < counts.neighbours; ++i) {
        const qint64 row = result.labels[i];
        const float distance = result.distances[i];
        if (row < 0 || !(distance <= request.distanceThreshold)) {
            continue;
        }
        std::optional<Document> chunk = chunks.document(row);
        if (!chunk || (filtered && !allowed.contains(chunk->source()))) {
            continue;
        }
        chunk->similarityScore = distance;
        hits.append(std::move(*chunk));
    }
    return hits;
}

namespace hybridretrieval_detail {

DocumentList fullTextHits(const RetrievalRequest& request, const ChunkStore& chunks)
{
    BM25 fullText;
    if (!fullText.initialize(request.folder)) {
        return {};
    }
    const DocumentList hits = fullText.bm25Query(request.question, request.filterFilePaths, 100, false);
    trackLog(QStringLiteral("BrainQuery.BM25"), { { QStringLiteral("bm25Results"), hits.size() } });
    QHash<QString, float> rank;
    QStringList ids;
    for (const Document& hit : hits) {
        if (!rank.contains(hit.id)) {
            rank.insert(hit.id, hit.relevanceScore);
        }
        ids.append(hit.id);
    }
    DocumentList textual = chunks.getDocsByID(ids);
    for (Document& chunk : textual) {
        chunk.relevanceScore = rank.value(chunk.id, chunk.relevanceScore);
    }
    return textual;
}

} // namespace hybridretrieval_detail

QCoro::Task<DocumentList> HybridRetrieval::askQuestion(RetrievalRequest request)
{
    const NeighbourCounts counts
        = neighbourCountsFor(request.top_k, !request.filterFilePaths.isEmpty(), request.reRank);
    if (request.top_k == 0) {
        co_return DocumentList {};
    }
    const QString jsonPath = request.folder + u'/' + ChunkStore::fileName;
    if (embeddingRoute::isBM25Only(request.modelPreference)) {
        auto searching = offload([request] {
            ChunkStore chunks(request.folder + u'/' + ChunkStore::fileName);
            return simpleScoreAveragingForBM25(hybridretrieval_detail::fullTextHits(request, chunks));
        });
        DocumentList found = co_await searching;
        std::stable_sort(found.begin(), found.end(),
            [](const Document& a, const Document& b) { return a.absoluteScore > b.absoluteScore; });
        co_return found;
    }
    if (!QFile::exists(jsonPath)) {
        co_return DocumentList {};
    }
    int dimension = embeddingRoute::embedModelDimension(request.modelPreference);
    if (dimension <= 0) {
        dimension = VectorStore::defaultDimension;
    }
    if (request.brainDimension != -1) {
        dimension = request.brainDimension;
    }
    std::shared_ptr<QueryEmbedder> embedder = m_embedder;
    auto embedding = embedder->embedQuery(request.question, request.modelPreference, dimension);
    Result<EmbeddingResponse> response = co_await embedding;
    if (!response) {
        print("embedding error: ", response.error());
        if (!request.suppressErrorAlert && m_notifyFailure) {
            m_notifyFailure(response.error());
        }
        co_return DocumentList {};
    }
    if (response->data.isEmpty()) {
        co_return DocumentList {};
    }
    QList<float> query;
    for (double value : response->data.first().embedding) {
        query.append(float(value));
    }
    const bool segments = !embeddingRoute::isOfflineAI(request.modelPreference)
        && !embeddingRoute::isCustomAI(request.modelPreference)
        && !embeddingRoute::isCorvaneOffline(request.modelPreference);
    auto searching = offload([request, query, counts, segments] {
        auto chunks = std::make_shared<ChunkStore>(request.folder + u'/' + ChunkStore::fileName);
        DocumentList semantic = vectorHits(request, query, *chunks);
        DocumentList textual
            = request.useBM25 ? hybridretrieval_detail::fullTextHits(request, *chunks) : DocumentList {};
        DocumentList fused = textual.isEmpty() ? simpleScoreAveraging(semantic)
                                               : rankFusion(semantic, simpleScoreAveragingForBM25(textual), 100);
        if (segments) {
            RelevantSegmentExtractor extractor(
                std::make_shared<const DocumentManager>(chunks->asManager()), request.allowedTokens);
            const DocumentList processed = extractor.extractRelevantSegments(fused, 0.6f, request.filterFilePaths);
            if (!processed.isEmpty() || fused.isEmpty()) {
                fused = processed;
            } else {
                print("RSE Failed, hence returning previous fused ones");
            }
        }
        if (fused.size() > counts.resultCap) {
            fused.resize(counts.resultCap);
        }
        return fused;
    });
    DocumentList found = co_await searching;
    co_return found;
}

} // namespace corvane
