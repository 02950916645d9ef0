/*
 * Answers one question by narrowing a pool of text chunks step by step, with optional model calls
 * between full-text queries. The public entry clamps the request, opens the store and fixes the
 * mode and chat model; the internal coroutine then runs the whole chain and may call itself once
 * or more with fewer sources. Pool sizes follow from the result limit: 4 times it from the first
 * query, 2 times it asked of the context filter, 3 times it from a second query. Every pass shares
 * the one store connection, which has to be opened before a query and is handed to worker threads
 * one query at a time.
 */
#include "index/fulltext/AgenticBM25SearchService.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"

#include <algorithm>
#include <map>

namespace corvane {

namespace agentic_detail {

// Keeps sources in the order of their first chunk, so the list is the same for the same input; the
// set only answers whether a source was met. Chunks from b, a, b give b, a.
QStringList distinctSources(const DocumentList& documents)
{
    QStringList sources;
    QSet<QString> seen;
    for (const Document& document : documents) {
        if (!seen.contains(document.source())) {
            seen.insert(document.source());
            sources.append(document.source());
        }
    }
    return sources;
}

// A named job rather than a lambda: a lambda type stored in a coroutine frame trips GCC's
// subobject-linkage warning.
struct CandidateSearchJob
{
    // Shared ownership keeps the store alive while the worker runs, as the job owns everything it
    // touches.
    std::shared_ptr<BM25> store;
    QString query;
    QueryIntent intent;
    QStringList sources;
    int limit = 0;
    QStringList domainTerms;
    bool skipEntityDetection = false;

    DocumentList operator()() const
    {
        CandidateSearch search(*store);
        return search.bm25Search(query, {}, intent, sources, limit, domainTerms, skipEntityDetection);
    }
};

// For log lines only. A score of 0.2996 prints as 0.300, so a logged score can look equal to a
// threshold of 0.3 that it did not reach.
QString formatScore(float score)
{
    return QString::number(double(score), 'f', 3);
}

} // namespace agentic_detail

using namespace agentic_detail;

// The tagger is copied, not moved, because several initialisers read it. A null tagger is replaced
// here for the analyzer and by the store for itself, and a null reranker is allowed: searches then
// keep the full-text order. The analyzer is built from the tagger and the expander from the
// analyzer, so those members must stay declared in that order.
AgenticBM25SearchService::AgenticBM25SearchService(std::shared_ptr<ChatCompleter> completer,
    std::shared_ptr<ChunkReranker> reranker, std::shared_ptr<const WordTagger> tagger,
    std::chrono::milliseconds modelTimeout)
    : m_bm25(std::make_shared<BM25>(tagger))
    , m_reranker(std::move(reranker))
    , m_tagger(tagger ? tagger : defaultWordTagger())
    , m_analyzer(m_tagger)
    , m_expander(completer, m_analyzer, modelTimeout)
    , m_contextFilter(completer, modelTimeout)
{ }

bool AgenticBM25SearchService::shouldRerank(SearchMode mode, qsizetype candidateCount)
{
    switch (mode) {
    case SearchMode::summarization:
    case SearchMode::interpretive:
        return true;
    case SearchMode::precision:
        return candidateCount >= 4;
    case SearchMode::balanced:
        return candidateCount >= 7;
    }
    // Reached only by a mode without a case above, which is then not reranked.
    return false;
}

// Both conditions must hold, and halves are rounded down. With 40 before and a limit of 10, 12
// left passes both (under 20 and under 15); 19 left lost more than half but still covers the
// limit, so nothing is fetched again.
bool AgenticBM25SearchService::shouldRefetch(qsizetype before, qsizetype after, int maxResults)
{
    const bool significantFiltering = after < before / 2;
    const bool needsMoreCoverage = after < maxResults + maxResults / 2;
    print("significantFiltering", significantFiltering);
    print("needsMoreCoverage", needsMoreCoverage);
    return significantFiltering && needsMoreCoverage;
}

// Takes the first reranked chunk as the best, so the list must come sorted best first. A threshold
// met exactly counts as acceptable, and the low-scoring sources are worked out only when the top
// score misses it.
AgenticBM25SearchService::QualityAssessment AgenticBM25SearchService::assessQuality(
    const DocumentList& rerankedDocs, const DocumentList& allCandidates, float threshold)
{
    QualityAssessment assessment;
    if (rerankedDocs.isEmpty()) {
        // Not acceptable, but with no low-scoring source either: the caller needs both to retry,
        // so an empty rerank starts none.
        return assessment;
    }
    assessment.topScore = rerankedDocs.first().relevanceScore;
    if (assessment.topScore >= threshold) {
        assessment.isAcceptable = true;
        return assessment;
    }
    std::map<QString, float> best;
    for (const Document& document : rerankedDocs) {
        // Negative scores count as 0, the same as a source the reranker returned nothing for.
        const float score = std::max(document.relevanceScore, 0.0f);
        auto [it, inserted] = best.emplace(document.source(), score);
        if (!inserted) {
            it->second = std::max(it->second, score);
        }
    }
    // emplace leaves a source already in the map alone, so only sources missing from the reranked
    // list get 0. With a threshold of 0.3, reranked chunks a 0.25, b 0.1 and a 0.2, and a
    // candidate from c, the map holds a 0.25, b 0.1, c 0.
    for (const Document& document : allCandidates) {
        best.emplace(document.source(), 0.0f);
    }
    for (const auto& [source, score] : best) {
        if (score < threshold) {
            assessment.lowScoringSources.append(source);
        }
    }
    return assessment;
}

// The stored path starts as nullopt, which equals no path, so the first call opens the store even
// for an empty path. Changing brains closes the previous connection, which is why this must not
// run while a worker still queries it.
void AgenticBM25SearchService::ensureInitialized(const QString& brainPath)
{
    if (m_currentBrainPath == brainPath) {
        return;
    }
    if (auto opened = m_bm25->initialize(brainPath); !opened) {
        // The queries answer empty lists on an unopened store; the search then finds nothing.
        print(QStringLiteral("📊 [AgenticBM25] Cannot open the full-text store: ") + opened.error().describe());
    }
    m_currentBrainPath = brainPath;
}

// Arguments are taken by value and moved into the job, so nothing the worker reads depends on the
// caller's variables.
QCoro::Task<DocumentList> AgenticBM25SearchService::runCandidateSearch(QString query, QueryIntent intent,
    QStringList sources, int limit, QStringList domainTerms, bool skipEntityDetection)
{
    // The store's statements run on a worker; the instance is only ever used by one at a time.
    CandidateSearchJob job { m_bm25, std::move(query), std::move(intent), std::move(sources), limit,
        std::move(domainTerms), skipEntityDetection };
    auto searching = offload(std::move(job));
    co_return co_await searching;
}

QCoro::Task<DocumentList> AgenticBM25SearchService::search(AgenticSearchRequest request)
{
    if (request.maxResults <= 0) {
        print("📊 [AgenticBM25] maxResults below 1, returning empty");
        co_return DocumentList {};
    }
    // At the limit of 250 the first query asks for 1000 chunks.
    request.maxResults = std::min(request.maxResults, maxResultsLimit);
    ensureInitialized(request.brainPath);
    const SearchMode mode = searchModeFor(request.queryType);
    // Mode and chat model are read out before the request is moved into the call below.
    const ModelPreference chatModel = request.chatModelPref.value_or(request.modelPreference);
    auto searching = searchInternal(std::move(request), mode, chatModel, RetryContext());
    co_return co_await searching;
}

// One full pass. A retry runs all of it again, domain terms and filter included, with a narrower
// source list and a higher attempt number.
QCoro::Task<DocumentList> AgenticBM25SearchService::searchInternal(
    AgenticSearchRequest request, SearchMode mode, ModelPreference chatModel, RetryContext retry)
{
    // Refers into this coroutine's own copy of the request, which lives across every co_await; the
    // request must therefore not be moved from in this function.
    const SearchConfig& config = request.config;
    const int maxResults = request.maxResults;

    const QueryIntent intent = m_analyzer.analyzeQuery(request.query, mode);
    print("📊 [AgenticBM25] Query Analysis:",
        QStringLiteral("   Mode: ") + searchModeName(mode) + QStringLiteral(", Kind: ") + questionKindName(intent.kind),
        QStringLiteral("   Key terms: ") + QString::number(intent.keyTerms.size()),
        QStringLiteral("   Entity phrases: ") + QString::number(intent.entityPhrases.size()),
        QStringLiteral("   Is entity-anchored: ")
            + (intent.isEntityAnchored() ? QStringLiteral("true") : QStringLiteral("false")));

    QStringList domainTerms;
    if (config.enableQueryExpansion) {
        auto expanding = m_expander.extractDomainTerms(
            request.query, chatModel, request.brainDescription, request.brainName, request.redactionContextId);
        domainTerms = co_await expanding;
    } else {
        domainTerms = m_expander.keyTermFallback(request.query);
    }

    auto searching = runCandidateSearch(
        request.query, intent, request.filterFiles, 4 * maxResults, domainTerms, request.skipEntityDetection);
    DocumentList candidates = co_await searching;
    // The count before filtering, kept because the re-fetch decision compares it with what the
    // filter leaves.
    const qsizetype n = candidates.size();
    print(QStringLiteral("📊 [AgenticBM25] BM25 Results: ") + QString::number(n) + QStringLiteral(" candidates"));
    if (n == 0) {
        print("📊 [AgenticBM25] No candidates found, returning empty");
        co_return DocumentList {};
    }

    if (!config.enableContextFilter) {
        print("📊 [AgenticBM25] Context filter disabled by config");
    } else if (modelPreference::isLocalModel(chatModel)) {
        print("📊 [AgenticBM25] Context filter skipped (offline model)");
    } else if (n > 2 * maxResults) {
        // With a limit of 10, 20 candidates go on unfiltered and 21 are filtered.
        print(QStringLiteral("📊 [AgenticBM25] Context filtering ") + QString::number(n)
            + QStringLiteral(" candidates..."));
        auto filtering = m_contextFilter.filterByContext(request.query, candidates, chatModel, request.brainDescription,
            2 * maxResults, request.brainName, request.redactionContextId);
        candidates = co_await filtering;
        print(QStringLiteral("📊 [AgenticBM25] After context filter: ") + QString::number(candidates.size())
            + QStringLiteral(" candidates"));
    } else {
        print(QStringLiteral("📊 [AgenticBM25] Context filter skipped (candidates ") + QString::number(n)
            + QStringLiteral(" <= threshold ") + QString::number(2 * maxResults) + u')');
    }

    // When the filter was skipped both counts are equal, so shouldRefetch is false and no second
    // query runs.
    if (config.enableRefetchAfterFilter && (mode == SearchMode::summarization || mode == SearchMode::interpretive)
        && shouldRefetch(n, candidates.size(), maxResults)) {
        print("📊 [AgenticBM25] Re-fetching for better coverage...");
        trackLog(QStringLiteral("BM25.Query.Refetch"),
            { { QStringLiteral("info"),
                QString(QStringLiteral("filter count") + QString::number(candidates.size())
                    + QStringLiteral(" target count:") + QString::number(maxResults)) } });
        const QStringList sources = distinctSources(candidates);
        // An empty source list means every source to the store, so a filter that dropped
        // everything must not reach the query.
        if (!sources.isEmpty()) {
            print(QStringLiteral("📊 [AgenticBM25] Re-fetching from ") + QString::number(sources.size())
                + QStringLiteral(" relevant sources"));
            // Searches whole sources, not the surviving chunks, so other chunks of the same files
            // can join the pool.
            auto refetching = runCandidateSearch(request.query, intent, sources, 3 * maxResults, domainTerms, true);
            const DocumentList more = co_await refetching;
            candidates = CandidateSearch::mergeAndDedupe(candidates, more);
        }
        print(QStringLiteral("📊 [AgenticBM25] After re-fetch: ") + QString::number(candidates.size())
            + QStringLiteral(" candidates"));
    }

    // Counted again, since filtering and re-fetching both change the pool and shouldRerank depends
    // on its present size.
    const qsizetype c = candidates.size();
    DocumentList result;
    if (config.enableReranking && m_reranker && shouldRerank(mode, c)) {
        print(QStringLiteral("📊 [AgenticBM25] Reranking ") + QString::number(c) + QStringLiteral(" candidates..."));
        bool rerankFailed = false;
        DocumentList reranked;
        try {
            // The candidates are copied into the request because the failure path and the quality
            // check below still need them.
            RerankRequest rerankRequest { request.query, candidates, request.modelPreference, chatModel,
                request.brainDescription, request.brainName, maxResults, request.redactionContextId };
            auto reranking = m_reranker->rerank(std::move(rerankRequest));
            reranked = co_await reranking;
        } catch (const std::exception& error) {
            print(QStringLiteral("📊 [AgenticBM25] Reranker failed: ") + QString::fromUtf8(error.what()));
            rerankFailed = true;
            reranked = candidates.mid(0, maxResults);
        }
        print(QStringLiteral("📊 [AgenticBM25] After Rerank: ") + QString::number(reranked.size())
            + QStringLiteral(" documents"));
        result = reranked;

        // After a reranker failure the chunks carry full-text ranks (negative), which no threshold
        // of the reranker's scale can judge: a retry would always run and always "improve".
        if (config.enableQualityRetry && retry.attempt < config.maxRetryAttempts && !rerankFailed) {
            // The attempt number bounds the recursion: with the default maximum of 1, attempt 0
            // may retry, and the nested pass at attempt 1 may not.
            const QualityAssessment assessment = assessQuality(reranked, candidates, config.minAcceptableScore);
            print("📊 [AgenticBM25] Quality Assessment:",
                QStringLiteral("   Top score: ") + formatScore(assessment.topScore),
                QStringLiteral("   Threshold: ") + QString::number(double(config.minAcceptableScore)),
                QStringLiteral("   Is acceptable: ")
                    + (assessment.isAcceptable ? QStringLiteral("true") : QStringLiteral("false")));
            if (!assessment.isAcceptable && !assessment.lowScoringSources.isEmpty()) {
                print(QStringLiteral("🔄 [AgenticBM25] Low quality detected, attempting retry..."),
                    QStringLiteral("   Low-scoring sources (") + QString::number(assessment.lowScoringSources.size())
                        + QStringLiteral("):"));
                trackLog(QStringLiteral("BM25.QualityRetry"),
                    { { QStringLiteral("attempt"), qint64(retry.attempt + 1) },
                        { QStringLiteral("topScore"), double(assessment.topScore) },
                        { QStringLiteral("excludedSourceCount"), qint64(assessment.lowScoringSources.size()) },
                        { QStringLiteral("threshold"), double(config.minAcceptableScore) } });
                // Starts from the exclusions of earlier passes, so a source once ruled out does
                // not return in a later one.
                QSet<QString> excluded = retry.excludedSources;
                for (const QString& source : assessment.lowScoringSources) {
                    excluded.insert(source);
                }
                QStringList remaining;
                // An explicit file filter is the starting list when there is one, so a listed file
                // that gave no candidate can still be searched; otherwise the sources of the
                // current candidates are.
                for (const QString& source :
                    request.filterFiles.isEmpty() ? distinctSources(candidates) : request.filterFiles) {
                    if (!excluded.contains(source)) {
                        remaining.append(source);
                    }
                }
                // Passing on an empty list would search every source again, the excluded ones too.
                if (remaining.isEmpty()) {
                    print("⚠️ [AgenticBM25] No sources left after exclusion, keeping original results");
                } else {
                    print(QStringLiteral("📊 [AgenticBM25] Retrying with ") + QString::number(remaining.size())
                        + QStringLiteral(" sources (excluded ") + QString::number(excluded.size()) + u')');
                    // A copy, as the current request is still in use through config; only the
                    // source list differs.
                    AgenticSearchRequest retryRequest = request;
                    retryRequest.filterFiles = remaining;
                    RetryContext next;
                    next.attempt = retry.attempt + 1;
                    next.excludedSources = excluded;
                    auto retrying = searchInternal(std::move(retryRequest), mode, chatModel, std::move(next));
                    const DocumentList retried = co_await retrying;
                    // An empty retry is never better than what the first pass found.
                    if (!retried.isEmpty() && retried.first().relevanceScore > assessment.topScore) {
                        // Only a strictly higher first score wins, so a tie keeps the first pass.
                        // A retry that ended without reranking carries negative full-text ranks
                        // and cannot beat a top score of 0 or more.
                        print(QStringLiteral("✅ [AgenticBM25] Retry improved: ") + formatScore(assessment.topScore)
                            + QStringLiteral(" → ") + formatScore(retried.first().relevanceScore));
                        trackLog(QStringLiteral("BM25.QualityRetry.Improved"),
                            { { QStringLiteral("originalScore"), double(assessment.topScore) },
                                { QStringLiteral("newScore"), double(retried.first().relevanceScore) } });
                        // Already cut to the limit by the nested pass, which had the same
                        // maxResults.
                        co_return retried;
                    }
                    print(QStringLiteral("⚠️ [AgenticBM25] Retry did not improve, keeping original results"));
                }
            }
        }
    } else {
        // Also taken when no reranker was given, so the log can say reranking is enabled here.
        print(QStringLiteral("📊 [AgenticBM25] Skipping rerank (candidates: ") + QString::number(c)
            + QStringLiteral(", reranking enabled: ")
            + (config.enableReranking ? QStringLiteral("true") : QStringLiteral("false")) + u')');
        result = candidates.mid(0, maxResults);
    }

    // Bounds a reranker that returns more than it was asked for; the other paths are cut already.
    result = result.mid(0, maxResults);
    print(QStringLiteral("📊 [AgenticBM25] Final Results: ") + QString::number(result.size())
        + QStringLiteral(" documents (mode: ") + searchModeName(mode) + u')');
    co_return result;
}

} // namespace corvane
