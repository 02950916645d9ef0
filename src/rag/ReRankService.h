#pragma once

#include "foundation/CancelToken.h"
#include "index/fulltext/ChunkReranker.h"
#include "index/vector/HybridRetrieval.h"

#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class HttpClient;
class ProviderRedactor;

/// One rerank as the pipeline asks for it: the chunk-reranker request plus the question's kind
/// and a source to focus on, both of which shape the instruction sent with the query.
struct RerankQuery
{
    RerankRequest request;
    std::optional<AnalyzedQueryType> queryType;
    std::optional<QString> contextHint;
};

/// What a rerank did, so that the caller knows which score the list is ordered by.
enum class RerankPath
{
    /// The gateway ordered the chunks; `relevanceScore` holds its scores.
    reranked,
    /// A rule kept the gateway out; the scores were mapped into 0.2 … 0.8 and sorted.
    skipped,
    /// The call failed or its reply was unusable; the chunks come in their own order.
    fellBack,
};

struct RerankOutcome
{
    DocumentList documents;
    RerankPath path = RerankPath::skipped;
};

/// Reorders candidate chunks with the rerank endpoint of the maker's AI gateway and keeps the best
/// `topK`. Fixed rules keep the gateway out (a chat model on this machine, the Tovalo edition, the
/// ranking setting off, nothing to reorder); every failure falls back to the first `topK` chunks
/// in their own order. Never reports a failure; throws only the cancellation of a token.
///
/// The chunks' texts leave this machine only when the user's settings allow it: always with the
/// maker's chat service, otherwise only once the user has turned the ranking setting on.
/// Placeholders replace personal data when the brain's redaction policy is on.
class ReRankService : public ChunkReranker
{
public:
    struct Services
    {
        /// The program's client of the GUI thread, where the service is awaited; held weakly, as a
        /// ranking resuming after the access key was read may find the program gone.
        std::weak_ptr<HttpClient> http;
        /// The gateway's root address; the request goes to "/ai/rerank" under it.
        QUrl gateway;
        /// The current gateway access key, read from the secret store at each call.
        std::function<QCoro::Task<QString>()> accessKey;
        /// Absent: redaction is off. Held weakly: the texts are redacted on the program's workers, which a program
        /// that quits meanwhile must not find holding a freed redactor.
        std::weak_ptr<ProviderRedactor> redactor;
        /// The stored "smartSearchRankingEnabled" setting; nothing when the user never set it.
        std::function<std::optional<bool>()> rankingSetting;
        bool tovaloEdition = false;
        std::chrono::milliseconds timeout { std::chrono::seconds(30) };
    };

    static inline const QString settingKey = QStringLiteral("smartSearchRankingEnabled");
    static inline const QString modelName = QStringLiteral("rerank-2.5");

    explicit ReRankService(Services services);

    QCoro::Task<DocumentList> rerank(RerankRequest request) override;
    QCoro::Task<RerankOutcome> rerankWithOutcome(RerankQuery query, CancelToken token = CancelToken());

    /// Whether the gateway may see the chunks of a run with this chat model.
    bool isSmartSearchRankingEnabled(const ModelPreference& chatModelPref) const;
    /// Whether a ranking for this chat model never asks the service, whatever the chunks:
    /// `rerankWithOutcome` then answers `retrievalOrderInRerankRange` of them, skipped, so a caller
    /// may rank them so itself wherever it is.
    bool ranksByRetrievalScore(const ModelPreference& chatModelPref) const;
    static QString buildEnhancedQuery(const QString& query, const std::optional<QString>& brainDescription,
        const std::optional<QString>& brainName, std::optional<AnalyzedQueryType> queryType,
        const std::optional<QString>& contextHint);
    /// Scores mapped by magnitude into 0.2 … 0.8 (0.5 when all are equal), sorted, ties kept.
    static DocumentList normalizeScoresToRerankRange(DocumentList chunks);
    /// The first `topK` chunks in the order of the retrieval's own score (`absoluteScore`), that
    /// score mapped into 0.2 … 0.8 and given as the relevance too: what stands in for the ranking
    /// service's answer when it is not asked. Order and ties are the retrieval's.
    static DocumentList retrievalOrderInRerankRange(DocumentList chunks, int topK);

private:
    Services m_services;
    // Watched across the access key's read: a ranking whose service went meanwhile sends nothing.
    std::shared_ptr<const bool> m_lifetime = std::make_shared<const bool>(true);
};

} // namespace corvane
