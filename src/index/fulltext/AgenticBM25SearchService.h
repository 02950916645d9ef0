#pragma once

#include "index/fulltext/BM25.h"
#include "index/fulltext/CandidateSearch.h"
#include "index/fulltext/ChatCompleter.h"
#include "index/fulltext/ChunkReranker.h"
#include "index/fulltext/ContextFilterService.h"
#include "index/fulltext/DomainTermExpander.h"
#include "index/fulltext/QueryAnalysis.h"

#include <QSet>

#include <optional>

namespace corvane {

struct SearchConfig
{
    bool enableReranking = true;
    /// When false, the question's own key terms stand in for the model's domain terms.
    bool enableQueryExpansion = true;
    bool enableContextFilter = true;
    bool enableRefetchAfterFilter = true;
    bool enableQualityRetry = true;
    float minAcceptableScore = 0.3f;
    qint64 maxRetryAttempts = 1;
};

struct AgenticSearchRequest
{
    QString query;
    QueryType queryType = QueryType::unknown;
    /// The brain folder holding "docs.sqlite".
    QString brainPath;
    /// The key the search's model calls are redacted under: the brain's id when known, else its
    /// name (a name alone cannot tell a brain called "default" from the chat without a brain).
    QString brainName;
    std::optional<QString> brainDescription;
    /// Source paths to search; empty = all.
    QStringList filterFiles;
    /// 1 … `AgenticBM25SearchService::maxResultsLimit`; 0 or less returns nothing.
    int maxResults = 10;
    ModelPreference modelPreference;
    /// The chat model; `modelPreference` when absent.
    std::optional<ModelPreference> chatModelPref;
    SearchConfig config;
    bool skipEntityDetection = false;
    /// The conversation asking (a chat's thread, a workflow run): the search's model calls number
    /// its people as its other requests do. None: each call numbers them afresh.
    std::optional<QString> redactionContextId;
};

/// Answers a question from one brain's full-text store without the vector index: analyses the
/// question, asks the chat model for domain terms, runs the candidate cascade, lets the model drop
/// candidates of unrelated context, re-fetches from the surviving sources when the filter removed
/// too much, reranks, and searches once more without low-scoring sources when the best result is
/// poor. Never throws; every model step has a time budget and falls back to its input.
///
/// One search at a time per instance; the instance must outlive the searches it runs. Lives on
/// the thread that awaits it; the store's queries run on the worker pool.
class AgenticBM25SearchService
{
public:
    static constexpr int maxResultsLimit = 250;

    AgenticBM25SearchService(std::shared_ptr<ChatCompleter> completer, std::shared_ptr<ChunkReranker> reranker,
        std::shared_ptr<const WordTagger> tagger = defaultWordTagger(),
        std::chrono::milliseconds modelTimeout = defaultModelStepTimeout);

    QCoro::Task<DocumentList> search(AgenticSearchRequest request);

    struct QualityAssessment
    {
        bool isAcceptable = false;
        float topScore = 0;
        /// Sorted, so a retry's source list does not depend on hash order.
        QStringList lowScoringSources;
    };
    static QualityAssessment assessQuality(
        const DocumentList& rerankedDocs, const DocumentList& allCandidates, float threshold);
    /// Whether the candidates are reranked: summarization and interpretive always, precision from
    /// 4 candidates, balanced from 7.
    static bool shouldRerank(SearchMode mode, qsizetype candidateCount);
    /// Whether the context filter left so few candidates that the surviving sources are searched again.
    static bool shouldRefetch(qsizetype before, qsizetype after, int maxResults);

private:
    struct RetryContext
    {
        qint64 attempt = 0;
        QSet<QString> excludedSources;
    };

    QCoro::Task<DocumentList> searchInternal(
        AgenticSearchRequest request, SearchMode mode, ModelPreference chatModel, RetryContext retry);
    void ensureInitialized(const QString& brainPath);
    QCoro::Task<DocumentList> runCandidateSearch(QString query, QueryIntent intent, QStringList sources, int limit,
        QStringList domainTerms, bool skipEntityDetection);

    std::shared_ptr<BM25> m_bm25;
    std::shared_ptr<ChunkReranker> m_reranker;
    std::shared_ptr<const WordTagger> m_tagger;
    QueryAnalyzer m_analyzer;
    DomainTermExpander m_expander;
    ContextFilterService m_contextFilter;
    std::optional<QString> m_currentBrainPath;
};

} // namespace corvane
