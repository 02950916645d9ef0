#include "index/vector/HybridRetrieval.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "index/document/ChunkStoreCache.h"
#include "index/embeddings/EmbeddingRoute.h"
#include "index/fulltext/BM25.h"
#include "index/segments/RelevantSegmentExtractor.h"
#include "index/vector/RankFusion.h"

#include <QFile>
#include <QSet>
#include <list>
#include <mutex>
#include <shared_mutex>

#include <algorithm>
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

QueryType classifierQueryType(AnalyzedQueryType type)
{
    switch (type) {
    case AnalyzedQueryType::factual:
    case AnalyzedQueryType::howTo:
        return QueryType::factual;
    case AnalyzedQueryType::comparative:
        return QueryType::comparative;
    case AnalyzedQueryType::list:
    case AnalyzedQueryType::exploratory:
        return QueryType::exploratory;
    case AnalyzedQueryType::synthesis:
        return QueryType::synthesis;
    case AnalyzedQueryType::unknown:
        break;
    }
    return QueryType::unknown;
}

HybridRetrieval::HybridRetrieval(std::shared_ptr<QueryEmbedder> embedder, std::shared_ptr<BrainDimensions> dimensions,
    std::function<void(const AppError&)> notifyFailure, FullTextOnlySearch fullTextOnly)
    : m_embedder(std::move(embedder))
    , m_dimensions(std::move(dimensions))
    , m_notifyFailure(std::move(notifyFailure))
    , m_fullTextOnly(std::move(fullTextOnly))
{ }

namespace hybridretrieval_detail {

/// The neighbours the vector search of `request` asks the index for; nothing when it asks none.
std::optional<int> searchedNeighbours(const RetrievalRequest& request)
{
    const NeighbourCounts counts
        = neighbourCountsFor(request.top_k, !request.filterFilePaths.isEmpty(), request.reRank);
    // With a filter every row is ranked and the filter applied first; the neighbour count then
    // limits the filtered hits instead of the whole brain's.
    if (!request.filterFilePaths.isEmpty()) {
        return ReadIndex::allRows;
    }
    if (counts.neighbours <= 0) {
        return std::nullopt;
    }
    return counts.neighbours;
}

/// The chunks of the rows a search of the brain's index found, filtered and thresholded, nearest first.
DocumentList hitsOfRows(const RetrievalRequest& request, const SearchResult& result, const DocumentManager& chunks)
{
    const NeighbourCounts counts
        = neighbourCountsFor(request.top_k, !request.filterFilePaths.isEmpty(), request.reRank);
    const bool filtered = !request.filterFilePaths.isEmpty();
    // Rows can only be mapped to chunks while both files list the same number of them; the count
    // comes from the very index that was searched.
    if (result.rowCount != chunks.size()) {
        print("Vector index and chunk store disagree; no vector hits");
        return {};
    }
    const QSet<QString> allowed(request.filterFilePaths.cbegin(), request.filterFilePaths.cend());
    chunks.prefetchRows(std::span<const qint64>(
        result.labels.constData(), size_t(std::min<qsizetype>(result.labels.size(), counts.neighbours))));
    DocumentList hits;
    hits.reserve(std::min<qsizetype>(result.labels.size(), counts.neighbours));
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

} // namespace hybridretrieval_detail

DocumentList HybridRetrieval::vectorHits(
    const RetrievalRequest& request, const QList<float>& query, const DocumentManager& chunks, qint64* searchedRows)
{
    if (chunks.loadState() != DocumentManager::LoadState::Loaded) {
        print("Chunk store not readable; no vector hits");
        return {};
    }
    const std::optional<int> k = hybridretrieval_detail::searchedNeighbours(request);
    if (!k) {
        return {};
    }
    const SearchResult result = ReadIndex::searchIndex(request.folder + u'/' + VectorStore::indexFileName, query, *k);
    if (searchedRows) {
        *searchedRows = result.rowCount;
    }
    return hybridretrieval_detail::hitsOfRows(request, result, chunks);
}

namespace hybridretrieval_detail {

QString brainFolderName(const RetrievalRequest& request)
{
    static const QString suffix = QStringLiteral("_faiss_index_corvane");
    QString name = request.folder;
    while (name.endsWith(u'/')) {
        name.chop(1);
    }
    name = name.mid(name.lastIndexOf(u'/') + 1);
    return name.endsWith(suffix) ? name.chopped(suffix.size()) : request.brainName;
}

/// The rows of the chunk ids full-text questions found, per loaded chunk store: a brain's best hits
/// recur from question to question, and finding each one in the store's index of every id walked
/// memory the vector search had just pushed out of the caches, page after page. A loaded store never
/// changes, so what it answered holds as long as it stays loaded; a store read again after a save,
/// by this process or another, is another store and starts with nothing kept.
class KeptChunkRows
{
public:
    static constexpr qsizetype idsPerStore = 20000;

    /// The row of each of `ids` in `chunks`, -1 where none holds it; `chunks` must not repeat ids.
    static std::vector<qint64> rowsOf(const std::shared_ptr<const DocumentManager>& chunks, const QStringList& ids)
    {
        std::vector<qint64> rows(size_t(ids.size()), -1);
        std::vector<qsizetype> unknown;
        {
            std::lock_guard lock(guard());
            const QHash<QString, qint64>* kept = find(chunks);
            for (qsizetype i = 0; i < ids.size(); ++i) {
                const auto at = kept ? kept->constFind(ids[i]) : QHash<QString, qint64>::const_iterator();
                if (kept && at != kept->cend()) {
                    rows[size_t(i)] = *at;
                } else {
                    unknown.push_back(i);
                }
            }
        }
        if (unknown.empty()) {
            return rows;
        }
        for (const qsizetype i : unknown) {
            rows[size_t(i)] = chunks->uniqueRowOf(ids[i]).value_or(-1);
        }
        std::lock_guard lock(guard());
        QHash<QString, qint64>& kept = keptFor(chunks);
        for (const qsizetype i : unknown) {
            if (kept.size() >= idsPerStore) {
                break;
            }
            kept.insert(ids[i], rows[size_t(i)]);
        }
        return rows;
    }

private:
    struct Store
    {
        std::weak_ptr<const DocumentManager> chunks;
        QHash<QString, qint64> rows;
    };

    static std::mutex& guard()
    {
        static std::mutex lock;
        return lock;
    }

    static std::list<Store>& stores()
    {
        static std::list<Store> kept;
        return kept;
    }

    static const QHash<QString, qint64>* find(const std::shared_ptr<const DocumentManager>& chunks)
    {
        for (Store& store : stores()) {
            if (store.chunks.lock() == chunks) {
                return &store.rows;
            }
        }
        return nullptr;
    }

    static QHash<QString, qint64>& keptFor(const std::shared_ptr<const DocumentManager>& chunks)
    {
        std::list<Store>& kept = stores();
        for (auto it = kept.begin(); it != kept.end(); ++it) {
            if (it->chunks.lock() == chunks) {
                kept.splice(kept.begin(), kept, it);
                return kept.front().rows;
            }
        }
        kept.remove_if([](const Store& store) { return store.chunks.expired(); });
        kept.push_front(Store { chunks, {} });
        while (kept.size() > size_t(chunkStoreCache::capacity)) {
            kept.pop_back();
        }
        return kept.front().rows;
    }
};

/// The chunks of `ids` as `DocumentManager::getDocsByID` gives them: each once, in row order.
DocumentList chunksOfIds(const std::shared_ptr<const DocumentManager>& chunks, const QStringList& ids)
{
    if (chunks->idsRepeat()) {
        return chunks->getDocsByID(ids);
    }
    std::vector<qint64> rows = KeptChunkRows::rowsOf(chunks, ids);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    chunks->prefetchRows(rows);
    DocumentList found;
    found.reserve(qsizetype(rows.size()));
    for (const qint64 row : rows) {
        if (row < 0) {
            continue;
        }
        if (std::optional<Document> chunk = chunks->document(row)) {
            found.append(std::move(*chunk));
        }
    }
    return found;
}

/// `fullText`: the store's connection when the question's checks took it already.
DocumentList fullTextHits(const RetrievalRequest& request, const std::shared_ptr<const DocumentManager>& chunks,
    std::optional<KeptFullText> fullText, KeptRowIds& keptIds)
{
    if (!fullText) {
        if (std::optional<KeptFullText> taken = KeptFullText::take(request.folder)) {
            fullText.emplace(std::move(*taken));
        }
    }
    if (!fullText) {
        return {};
    }
    const DocumentList hits = fullText->store().bm25AllThenAnyQuery(
        request.question, request.filterFilePaths, 100, BM25::HitColumns::idAndRank, &keptIds);
    trackLog(QStringLiteral("BrainQuery.BM25"), { { QStringLiteral("bm25Results"), hits.size() } });
    QHash<QString, float> rank;
    QStringList ids;
    for (const Document& hit : hits) {
        if (!rank.contains(hit.id)) {
            rank.insert(hit.id, hit.relevanceScore);
        }
        ids.append(hit.id);
    }
    DocumentList textual = chunksOfIds(chunks, ids);
    for (Document& chunk : textual) {
        chunk.relevanceScore = rank.value(chunk.id, chunk.relevanceScore);
    }
    return textual;
}

/// What one question found, or why the brain's files as read were not one complete save.
struct FoundPassages
{
    DocumentList found;
    std::optional<AppError> disagreement;
};

/// The digest of a chunk store's ids, made once per loaded store and kept for as many stores as the
/// chunk store cache keeps: questions to one brain, or in turns to a few, check its stamp without
/// walking every id each time. Made from the store's own rows, without a copy of each chunk.
QString idsDigestOf(const std::shared_ptr<const DocumentManager>& chunks)
{
    struct Known
    {
        std::weak_ptr<const DocumentManager> store;
        QString digest;
    };
    static std::mutex guard;
    static std::list<Known> known;
    {
        std::lock_guard lock(guard);
        for (auto it = known.begin(); it != known.end(); ++it) {
            if (it->store.lock() == chunks) {
                known.splice(known.begin(), known, it);
                return known.front().digest;
            }
        }
    }
    QString digest = chunkIdsDigest(*chunks);
    std::lock_guard lock(guard);
    known.remove_if([](const Known& entry) { return entry.store.expired(); });
    known.push_front(Known { chunks, digest });
    while (known.size() > size_t(chunkStoreCache::capacity)) {
        known.pop_back();
    }
    return digest;
}

AppError disagree(const QString& what)
{
    return AppError(vectorStoreErrorDomain, int(VectorStoreError::NeedsReindex),
        QStringLiteral("The files of this brain disagree (%1); its answer would not be found from one "
                       "save. Index the brain again to repair it.")
            .arg(what));
}

/// Why the vector index, which a search of it found `searchedRows` rows in (-1: not searched), is not
/// the `vectors` rows its stamp names.
std::optional<AppError> vectorsDisagreement(const QString& folder, qint64 vectors, qint64 searchedRows)
{
    qint64 rows = searchedRows;
    if (rows < 0) {
        const std::optional<IndexFileInfo> read = ReadIndex::inspect(folder + u'/' + VectorStore::indexFileName);
        rows = read ? read->count : 0;
    }
    if (rows != vectors) {
        return disagree(QStringLiteral("vector index"));
    }
    return std::nullopt;
}

/// Why the folder's chunk store, as read now, is not the save its stamp names; nothing when it is
/// or when the brain was never stamped (its row counts are all it can tell, checked by the
/// searches). The stamp is left in `stamp` for the check of the full-text store, the vector
/// index's rows in `vectors` (-1: nothing to check), as the question's own search of it counts them.
std::optional<AppError> chunksDisagreement(const QString& folder, const std::shared_ptr<const DocumentManager>& chunks,
    std::optional<BrainStamp>& stamp, qint64& vectors)
{
    vectors = -1;
    stamp.reset();
    Result<std::optional<BrainStamp>> read = BrainStamp::readKnown(folder);
    if (read && !*read) {
        return std::nullopt;
    }
    if (!read) {
        return disagree(QStringLiteral("unreadable stamp"));
    }
    if (chunks->loadState() != DocumentManager::LoadState::Loaded || (*read)->chunks != chunks->size()
        || (*read)->chunkIdsDigest != idsDigestOf(chunks)) {
        return disagree(QStringLiteral("chunk store"));
    }
    vectors = (*read)->vectors;
    stamp = std::move(**read);
    return std::nullopt;
}

/// Why the folder's full-text store is not the save `stamp` names (nothing for a brain never
/// stamped). The connection it takes is left in `fullText` for the question's own queries, which
/// then read the store as this check did: a save landing between them would otherwise be searched
/// under the generation checked before it.
std::optional<AppError> fullTextDisagreement(
    const QString& folder, const std::optional<BrainStamp>& stamp, std::optional<KeptFullText>& fullText)
{
    if (!stamp) {
        return std::nullopt;
    }
    if (std::optional<KeptFullText> taken = KeptFullText::take(folder, KeptFullText::Reading::oneSnapshot)) {
        fullText.emplace(std::move(*taken));
    }
    Result<std::optional<QString>> generation
        = fullText ? fullText->store().generation() : Result<std::optional<QString>>(std::optional<QString>());
    if (!generation || *generation != std::optional<QString>(stamp->generation)) {
        return disagree(QStringLiteral("full-text store"));
    }
    return std::nullopt;
}

/// The road of a brain without vectors: the agentic full-text search alone, its results as found.
QCoro::Task<DocumentList> agenticFullText(FullTextOnlySearch services, RetrievalRequest request)
{
    if (!services.makeSearch) {
        print("No full-text search is set up for full-text-only brains");
        co_return DocumentList {};
    }
    QueryType type = QueryType::unknown;
    if (request.queryType) {
        type = classifierQueryType(*request.queryType);
        print(QStringLiteral("📊 Using passed query type: ") + queryTypeName(type));
    } else if (services.classify) {
        auto classifying = request.redactionScope ? services.classify(request.question, request.chatModelPref,
                               *request.redactionScope, std::nullopt, request.redactionContextId)
                                                  : services.classify(request.question, request.chatModelPref,
                                                      request.brainName, request.brainId, request.redactionContextId);
        type = co_await classifying;
        print(QStringLiteral("📊 Query classified as '") + queryTypeName(type) + QStringLiteral("' (LLM-based)"));
    }
    AgenticSearchRequest search;
    search.query = request.question;
    search.queryType = type;
    search.brainPath = request.folder;
    // The search's model calls carry the question and the brain's passages: they go under the
    // brain's own redaction setting, found by its id whenever the caller knows it.
    search.brainName = request.redactionScope           ? *request.redactionScope
        : request.brainId && !request.brainId->isNull() ? request.brainId->toString(QUuid::WithoutBraces)
                                                        : request.brainName;
    search.filterFiles = request.filterFilePaths;
    search.maxResults = request.top_k == -1 ? 100 : request.top_k;
    search.modelPreference = request.modelPreference;
    search.chatModelPref = request.chatModelPref;
    search.skipEntityDetection = request.skipEntityDetection;
    search.redactionContextId = request.redactionContextId;
    // The service must outlive its search; this frame holds it until the search ends.
    std::shared_ptr<AgenticBM25SearchService> service = services.makeSearch();
    auto searching = service->search(search);
    co_return co_await searching;
}

} // namespace hybridretrieval_detail

QCoro::Task<DocumentList> HybridRetrieval::askQuestion(RetrievalRequest request)
{
    const NeighbourCounts counts
        = neighbourCountsFor(request.top_k, !request.filterFilePaths.isEmpty(), request.reRank);
    if (request.top_k == 0) {
        co_return DocumentList {};
    }
    const QString jsonPath = request.folder + u'/' + DocumentManager::fileName;
    if (modelPreference::isBM25Only(request.modelPreference)) {
        print("⚡ BM25-only mode: Skipping embeddings, using full-text search");
        auto searching = hybridretrieval_detail::agenticFullText(m_fullTextOnly, request);
        co_return co_await searching;
    }
    bool hasChunkStore = QFile::exists(jsonPath);
    if (!hasChunkStore && QFile::exists(jsonPath + BrainStamp::stagedSuffix)) {
        // The first save of a brain, cut after it was decided, has its chunk store beside the
        // place it goes to.
        auto settling = offload([folder = request.folder] { return VectorStore::settleCutSave(folder, false); });
        if (Result<void> settled = co_await std::move(settling); !settled) {
            print("The brain's last save could not be settled: ", settled.error());
        }
        hasChunkStore = QFile::exists(jsonPath);
    }
    if (!hasChunkStore) {
        co_return DocumentList {};
    }
    int dimension = embeddingRoute::embedModelDimension(request.modelPreference);
    if (m_modelDimensions) {
        dimension = m_modelDimensions(request.modelPreference).value_or(0);
    }
    if (dimension <= 0) {
        dimension = VectorStore::defaultDimension;
    }
    // A model of a fixed width is embedded at that width whatever the brain stored, which is what
    // the brain's lookup answers first. Other models ask the lookup here while it can answer from
    // what it remembers; only a brain whose width must be read from its index file waits for a
    // worker, a hand-over and a wake-up of this thread.
    const int fixedWidth = embeddingRoute::embedModelDimension(request.modelPreference);
    int brainDimension = fixedWidth > 0 ? fixedWidth : -1;
    if (fixedWidth <= 0) {
        const QString folderName = hybridretrieval_detail::brainFolderName(request);
        std::shared_ptr<BrainDimensions> dimensions = m_dimensions;
        if (const std::optional<int> known = dimensions->knownBrainDimension(folderName, request.modelPreference)) {
            brainDimension = *known;
        } else {
            auto sizing = offload([dimensions, folderName, preference = request.modelPreference] {
                return dimensions->brainDimension(folderName, preference);
            });
            brainDimension = co_await std::move(sizing);
        }
    }
    if (brainDimension != -1) {
        if (brainDimension != dimension) {
            print("Dimension is not the same, let's use", brainDimension);
        }
        dimension = brainDimension;
    }
    QString question = request.question;
    if (m_sentQuestion) {
        auto redacting = m_sentQuestion(request);
        Result<QString> sent = co_await std::move(redacting);
        if (!sent) {
            print("The question could not be made ready to send: ", sent.error());
            co_return DocumentList {};
        }
        question = std::move(*sent);
    }
    std::shared_ptr<QueryEmbedder> embedder = m_embedder;
    auto embedding = embedder->embedQuery(std::move(question), request.modelPreference, dimension);
    Result<EmbeddingResponse> response = co_await embedding;
    QList<float> query;
    if (!response) {
        print("embedding error: ", response.error());
        if (!request.suppressErrorAlert && m_notifyFailure) {
            m_notifyFailure(response.error());
        }
        if (request.meaningSearchFailed) {
            request.meaningSearchFailed(response.error());
        }
        // The words of the question still find what they find: only the vector half is lost.
        if (!request.useBM25) {
            co_return DocumentList {};
        }
    } else if (response->data.isEmpty()) {
        co_return DocumentList {};
    } else {
        for (double value : response->data.first().embedding) {
            query.append(float(value));
        }
    }
    const bool segments = request.extractSegments && !modelPreference::isOfflineAI(request.modelPreference)
        && !modelPreference::isCustomAI(request.modelPreference)
        && !modelPreference::isCorvaneOffline(request.modelPreference);
    auto search = [request, query, counts, segments, kept = m_keptIds]() -> hybridretrieval_detail::FoundPassages {
        std::optional<VectorStore::FolderReading> reading;
        auto settleAndHold = [&request, &reading] {
            // A save cut short by a crash may have left its copies beside the brain's files: once
            // it is completed or undone, the folder holds one complete save to answer from.
            if (Result<void> settled = VectorStore::settleCutSave(request.folder, false); !settled) {
                print("The brain's last save could not be settled: ", settled.error());
            }
            // Held while the files are read, so that a save puts its files in place before or
            // after this question, never half-way through it.
            reading.emplace(VectorStore::readingFolder(request.folder));
        };
        // The vector scan needs neither the chunk store nor the brain's stamp until it has its rows,
        // and the full-text question takes about as long as the scan or longer: the chunk store,
        // the checks of the save and the full-text question go beside the scan, on this thread
        // while the scan's own threads take its rows. A store that disagrees still loses the
        // whole answer once both ended.
        std::shared_ptr<const DocumentManager> chunks;
        std::optional<BrainStamp> stamp;
        qint64 vectors = -1;
        std::optional<AppError> disagreement;
        DocumentList textual;
        auto beside = [&request, &chunks, &stamp, &vectors, &disagreement, &textual, &kept] {
            chunks = chunkStoreCache::load(request.folder + u'/' + DocumentManager::fileName);
            disagreement = hybridretrieval_detail::chunksDisagreement(request.folder, chunks, stamp, vectors);
            if (disagreement) {
                return;
            }
            std::optional<KeptFullText> fullText;
            disagreement = hybridretrieval_detail::fullTextDisagreement(request.folder, stamp, fullText);
            if (disagreement || !request.useBM25) {
                return;
            }
            // Scored here, where its chunks were just made, rather than after the scan.
            textual = simpleScoreAveragingForBM25(
                hybridretrieval_detail::fullTextHits(request, chunks, std::move(fullText), *kept));
        };
        // The scan runs here and on every core, as it does alone; its threads take its rows as they
        // are free, so this one, which does the work beside first, simply scans fewer.
        const std::optional<int> neighbours = hybridretrieval_detail::searchedNeighbours(request);
        std::optional<SearchResult> scanned;
        if (!query.isEmpty() && neighbours) {
            // The index's scan need not wait for the settling and the reading lock: it begins with
            // them, on the index last read, and is done again should the file they leave differ.
            scanned = ReadIndex::searchIndex(
                request.folder + u'/' + VectorStore::indexFileName, query, *neighbours, 0, beside, settleAndHold);
        } else {
            settleAndHold();
            beside();
        }
        if (disagreement) {
            return { {}, std::move(disagreement) };
        }
        // Checked once the files were read, still under the same reading: the search's own count
        // of the index's rows spares opening its file again.
        if (vectors >= 0) {
            if (std::optional<AppError> vectorsDisagree = hybridretrieval_detail::vectorsDisagreement(
                    request.folder, vectors, scanned ? scanned->rowCount : -1)) {
                return { {}, std::move(vectorsDisagree) };
            }
        }
        DocumentList semantic;
        if (scanned) {
            if (chunks->loadState() != DocumentManager::LoadState::Loaded) {
                print("Chunk store not readable; no vector hits");
            } else {
                semantic = hybridretrieval_detail::hitsOfRows(request, *scanned, *chunks);
            }
        }
        // Fused as far as the answer goes: passages are built from the whole fused list, otherwise
        // only the first results are kept, and every chunk fused past them would be made to be dropped.
        const int fusedCap = segments ? 100 : std::min(100, counts.resultCap);
        DocumentList fused = textual.isEmpty() ? simpleScoreAveraging(std::move(semantic))
                                               : rankFusion(std::move(semantic), std::move(textual), fusedCap);
        if (segments) {
            RelevantSegmentExtractor extractor(chunks, request.allowedTokens);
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
        if (request.afterSearch) {
            request.afterSearch(fused, chunks);
        }
        return { std::move(fused), std::nullopt };
    };
    auto searching = offload(std::move(search));
    hybridretrieval_detail::FoundPassages passages = co_await std::move(searching);
    if (passages.disagreement) {
        print("The brain's files disagree; no passages: ", *passages.disagreement);
        if (!request.suppressErrorAlert && m_notifyFailure) {
            m_notifyFailure(*passages.disagreement);
        }
    }
    DocumentList found = std::move(passages.found);
    co_return found;
}

} // namespace corvane
