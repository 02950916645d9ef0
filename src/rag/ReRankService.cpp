/*
 * Orders retrieved chunks for a question, either by asking the gateway's rerank endpoint or by
 * mapping the retrieval's own scores. The work sits in rerankWithOutcome: it tries the rules that
 * skip the gateway, builds the query with its instruction, redacts the texts if the brain's policy
 * asks for it, reads the access key, posts the request and checks the reply. Failures after the
 * skip rules return the first topK chunks as they came, while a token found cancelled after the
 * send throws. The service may be destroyed during a wait, so a weak lifetime handle is checked
 * after redacting and after the key's read.
 */
#include "rag/ReRankService.h"

#include "ai/factory/ProviderChatCompleter.h"
#include "ai/provider/ProviderEnvironment.h"
#include "ai/provider/ProviderRedactor.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "rag/RagCalls.h"

#include <QElapsedTimer>
#include <QSet>
#include <QUuid>

#include <algorithm>
#include <cmath>

namespace corvane {

ReRankService::ReRankService(Services services)
    : m_services(std::move(services))
{ }

bool ReRankService::isSmartSearchRankingEnabled(const ModelPreference& chatModelPref) const
{
    if (modelPreference::isCorvane(chatModelPref)) {
        return true;
    }
    // Another provider's setup, or a model on this machine: the user chose where their text goes,
    // so the gateway sees it only once they turn the setting on.
    const std::optional<bool> stored = m_services.rankingSetting ? m_services.rankingSetting() : std::nullopt;
    // A setting never stored counts as off, and so does a missing callback.
    return stored.value_or(false);
}

// Packs the question, an instruction chosen by its kind and the origin of the content into one
// string, because the request has a single query field. A list question q on a brain "Notes"
// without a description or hint becomes "Query: q Instruction: Find documents that provide
// comprehensive coverage of the topic with specific details. Knowledge base: Notes."
QString ReRankService::buildEnhancedQuery(const QString& query, const std::optional<QString>& brainDescription,
    const std::optional<QString>& brainName, std::optional<AnalyzedQueryType> queryType,
    const std::optional<QString>& contextHint)
{
    QString instruction;
    switch (queryType.value_or(AnalyzedQueryType::unknown)) {
    case AnalyzedQueryType::factual:
        instruction = QStringLiteral("Find documents that DIRECTLY answer this specific question. Prioritize passages "
                                     "that explicitly state the answer being asked for, not related context or "
                                     "background information.");
        break;
    case AnalyzedQueryType::comparative:
        instruction = QStringLiteral(
            "Find documents that directly compare or contrast the specific subjects mentioned in the query.");
        break;
    case AnalyzedQueryType::list:
    case AnalyzedQueryType::exploratory:
        instruction
            = QStringLiteral("Find documents that provide comprehensive coverage of the topic with specific details.");
        break;
    case AnalyzedQueryType::synthesis:
        instruction = QStringLiteral("Find documents that provide key information for summarization, covering main "
                                     "themes and important details.");
        break;
    case AnalyzedQueryType::howTo:
        instruction = QStringLiteral("Find documents that explain the process or steps to accomplish what is asked.");
        break;
    case AnalyzedQueryType::unknown:
        instruction = QStringLiteral("Find documents that directly answer the query. Prioritize explicit answers over "
                                     "tangentially related information.");
        break;
    }
    if (contextHint) {
        instruction += QStringLiteral(" Focus on content from: ") + *contextHint + u'.';
    }
    // The description sentence already names the brain, so the shorter "Knowledge base" sentence
    // is added only when there is no description.
    if (brainDescription && !brainDescription->isEmpty()) {
        instruction += QStringLiteral(" The content is from '") + brainName.value_or(QStringLiteral("documents"))
            + QStringLiteral("'") + QStringLiteral(" which contains ") + *brainDescription + u'.';
    } else if (brainName && !brainName->isEmpty()) {
        instruction += QStringLiteral(" Knowledge base: ") + *brainName + u'.';
    }
    return QStringLiteral("Query: ") + query + QStringLiteral(" Instruction: ") + instruction;
}

DocumentList ReRankService::normalizeScoresToRerankRange(DocumentList chunks)
{
    // The same mapping as wherever no ranking service is asked, so both roads order alike.
    return ScoreBasedReranker::normalizeScoresToRerankRange(std::move(chunks));
}

DocumentList ReRankService::retrievalOrderInRerankRange(DocumentList chunks, int topK)
{
    // The retrieval's score, not the full-text relevance: a fused list holds vector hits whose
    // relevance is unset, and mapping those would flatten every score and lose the order.
    const auto better = [](const Document& a, const Document& b) {
        // Strictly greater, as both standard algorithms need: equal neighbours still count as
        // sorted, and stable_sort then leaves ties in the order they came.
        return a.absoluteScore > b.absoluteScore;
    };
    // A list that comes ranked (the fused search, as a rule) keeps its first `topK` without a sort
    // and without a copy of the chunks it drops.
    if (std::is_sorted(chunks.cbegin(), chunks.cend(), better)) {
        if (chunks.size() > topK) {
            // A negative topK is treated as 0, since first() takes no negative count.
            chunks = chunks.first(std::max(0, topK));
        }
    } else {
        std::stable_sort(chunks.begin(), chunks.end(), better);
        if (chunks.size() > topK) {
            chunks.resize(std::max(0, topK));
        }
    }
    // An empty input and a topK of 0 both end here, before first() and last(), which need at least
    // one chunk.
    if (chunks.isEmpty()) {
        return chunks;
    }
    // Taken after the cut, so the ends of the range belong to the kept chunks: the last one maps
    // to 0.2 whatever was dropped behind it.
    const float high = chunks.first().absoluteScore;
    const float low = chunks.last().absoluteScore;
    const float range = high - low;
    for (Document& chunk : chunks) {
        // Scores 0.9, 0.6 and 0.3 have a range of 0.6 and become 0.8, 0.5 and 0.2. A single chunk
        // or equal scores have no range to divide by and get the middle value.
        const float mapped = range > 0 ? (chunk.absoluteScore - low) / range * 0.6f + 0.2f : 0.5f;
        chunk.relevanceScore = mapped;
        chunk.absoluteScore = mapped;
    }
    return chunks;
}

// The plain ChunkReranker entry. It passes no question kind, hint or caller's token, so the
// general instruction applies, and it drops the path, so its caller cannot tell which score the
// list is ordered by.
QCoro::Task<DocumentList> ReRankService::rerank(RerankRequest request)
{
    auto ranking = rerankWithOutcome(RerankQuery { std::move(request), std::nullopt, std::nullopt });
    RerankOutcome outcome = co_await std::move(ranking);
    co_return std::move(outcome.documents);
}

namespace {

/// The reply's order as indexes into the request, or nothing when the reply cannot be trusted:
/// an index outside the request, one named twice, or no entry at all would leave the answer with
/// missing or doubled context, so such a reply is treated as a failed call.
std::optional<QList<std::pair<qsizetype, float>>> readRerankReply(const QByteArray& body, qsizetype chunkCount)
{
    const Result<Json> json = parseJson(body);
    if (!json || !json->is_object()) {
        return std::nullopt;
    }
    const Result<Json> data = requiredArray(*json, QStringLiteral("data"));
    if (!data || data->empty()) {
        return std::nullopt;
    }
    QList<std::pair<qsizetype, float>> order;
    QSet<qint64> seen;
    // The order of the entries is the ranking: scores are carried along but not sorted by. One
    // unreadable entry rejects the whole reply.
    for (const Json& entry : *data) {
        const Result<qint64> index = requiredInteger(entry, QStringLiteral("index"));
        const Result<double> score = requiredDouble(entry, QStringLiteral("relevance_score"));
        if (!index || !score) {
            return std::nullopt;
        }
        // Keeps the caller's lookup by index within the list. For three chunks, 2 then 0 is
        // accepted although 1 is absent; a 3, a -1 or a second 2 is not.
        if (*index < 0 || *index >= chunkCount || seen.contains(*index)) {
            print(QStringLiteral("⚠️ Invalid rerank index: ") + QString::number(*index));
            return std::nullopt;
        }
        seen.insert(*index);
        order.append({ qsizetype(*index), float(*score) });
    }
    return order;
}

} // namespace

// Repeats the skip rules of rerankWithOutcome that rest on the edition, the chat model and the
// setting, and must change together with them. The rules on the number of chunks are left out, so
// false does not promise that the gateway will be asked.
bool ReRankService::ranksByRetrievalScore(const ModelPreference& chatModelPref) const
{
    return m_services.tovaloEdition || modelPreference::isOfflineAI(chatModelPref)
        || modelPreference::isCorvaneOffline(chatModelPref) || !isSmartSearchRankingEnabled(chatModelPref);
}

QCoro::Task<RerankOutcome> ReRankService::rerankWithOutcome(RerankQuery query, CancelToken token)
{
    // The query is taken by value and lives in the coroutine's frame, so these references hold
    // across every co_await below.
    const RerankRequest& request = query.request;
    const DocumentList& chunks = request.chunks;
    const int topK = std::max(0, request.topK);
    const bool localChat = modelPreference::isOfflineAI(request.chatModelPref)
        || modelPreference::isCorvaneOffline(request.chatModelPref);
    // This rule and the next two give the same kind of result and differ in what they print. They
    // stand before any text is prepared or the key is read.
    if (localChat && !m_services.tovaloEdition) {
        print("⏭️ Offline rerank - using score-based filtering");
        co_return RerankOutcome { retrievalOrderInRerankRange(chunks, topK), RerankPath::skipped };
    }
    if (m_services.tovaloEdition) {
        print("⏭️ Skipping rerank - using score-based filtering (Tovalo)");
        co_return RerankOutcome { retrievalOrderInRerankRange(chunks, topK), RerankPath::skipped };
    }
    if (!isSmartSearchRankingEnabled(request.chatModelPref)) {
        print("⏭️ Skipping rerank - Smart Search Ranking disabled for non-Corvane provider");
        co_return RerankOutcome { retrievalOrderInRerankRange(chunks, topK), RerankPath::skipped };
    }
    if (chunks.isEmpty()) {
        co_return RerankOutcome { {}, RerankPath::skipped };
    }
    // When every chunk is kept anyway, a ranking could change only their order, so the call is
    // spared: 5 chunks with a topK of 8 all come back, sorted by retrieval score.
    if (chunks.size() <= topK) {
        print(QStringLiteral("⏭️ Skipping rerank - chunk count (") + QString::number(chunks.size())
            + QStringLiteral(") <= topK (") + QString::number(topK) + u')');
        co_return RerankOutcome { retrievalOrderInRerankRange(chunks, topK), RerankPath::skipped };
    }
    // Made once for all later failures. The scores stay untouched here, unlike on the skipped
    // path, which maps them: 20 chunks with a topK of 5 give chunks 0 to 4 exactly as they came.
    const RerankOutcome fallback { chunks.mid(0, topK), RerankPath::fellBack };
    if (m_services.http.expired() || !m_services.gateway.isValid()) {
        print("❌ Rerank failed: no gateway. Falling back to original ranking.");
        co_return fallback;
    }

    // An empty name is made absent so that buildEnhancedQuery can write "documents" in its place.
    const std::optional<QString> brainName
        = request.brainName.isEmpty() ? std::nullopt : std::optional<QString>(request.brainName);
    QString enhanced
        = buildEnhancedQuery(request.query, request.brainDescription, brainName, query.queryType, query.contextHint);
    // Stays parallel to chunks: the reply names passages by their position in this list, and that
    // position is used to look up the chunk.
    QStringList texts;
    for (const Document& chunk : chunks) {
        texts.append(chunk.text());
    }
    // The lock lasts only for this check, so the coroutine does not keep the redactor alive
    // through the waits that follow.
    const auto redacts = [&] {
        const std::shared_ptr<ProviderRedactor> redactor = m_services.redactor.lock();
        return brainName && redactor && redactor->effectivePolicy(brainName).enabled;
    };
    if (redacts()) {
        // In the conversation's numbering, so its people keep their placeholders in the ranking too.
        const QString scope = request.redactionContextId.value_or(QUuid::createUuid().toString(QUuid::WithoutBraces));
        // The query and the passages in one call, the query first, as it always was; on a worker, as a chat's
        // question is, for the detector reads every passage. The service is not touched while it runs.
        const std::weak_ptr<const bool> serviceAlive = m_lifetime;
        auto redacting
            = offload([held = m_services.redactor, all = QStringList { enhanced } + texts, brain = *brainName, scope] {
                  const std::shared_ptr<ProviderRedactor> redactor = held.lock();
                  return redactor ? std::optional(redactor->redactAll(all, brain, scope)) : std::nullopt;
              });
        // Nothing comes back when the redactor was already gone as the worker ran. The texts are
        // then still unredacted, so the ranking must end here and not go on to the request.
        const std::optional<QList<RedactionOutcome>> outcomes = co_await std::move(redacting);
        if (!outcomes || serviceAlive.expired()) {
            print("⏭️ Rerank stopped: the program is quitting");
            co_return fallback;
        }
        // The query went in first, so passage i is outcome i + 1: with two chunks, outcomes 1 and
        // 2 belong to texts 0 and 1.
        enhanced = outcomes->front().anonymizedText;
        for (qsizetype i = 0; i < texts.size(); ++i) {
            texts[i] = (*outcomes)[i + 1].anonymizedText;
        }
    }
    Json body = Json::object();
    body["query"] = toStd(enhanced);
    Json documents = Json::array();
    for (const QString& text : texts) {
        documents.push_back(toStd(text));
    }
    body["documents"] = std::move(documents);
    body["model"] = toStd(modelName);
    body["top_k"] = topK;

    QUrl url = m_services.gateway;
    // A trailing slash is dropped first to avoid a double one: both "/v1" and "/v1/" lead to
    // "/v1/ai/rerank".
    url.setPath(url.path().chopped(url.path().endsWith(u'/') ? 1 : 0) + QStringLiteral("/ai/rerank"));
    HttpRequest http = HttpRequest::post(url, writeJson(body));
    http.timeout = m_services.timeout;
    // The key is read from the keychain, a wait after which the service (this) and the program's
    // client may be gone: only what is taken here is used after it.
    const std::weak_ptr<const bool> alive = m_lifetime;
    const std::weak_ptr<HttpClient> weakClient = m_services.http;
    QString accessKey;
    if (m_services.accessKey) {
        auto reading = m_services.accessKey();
        accessKey = co_await std::move(reading);
    }
    if (alive.expired() || weakClient.expired()) {
        print("⏭️ Rerank stopped: the program is quitting");
        co_return fallback;
    }
    const QByteArray key = accessKey.toUtf8();
    http.setHeader("Authorization", "Bearer " + key);
    http.setHeader("x-api-key", key);

    // Started after redaction and the key's read, so the logged duration covers the request and
    // the handling of its reply.
    QElapsedTimer started;
    started.start();
    auto sending = sendThrough(weakClient, std::move(http), token);
    Result<HttpResponse> response = co_await std::move(sending);
    // Must come before the response is looked at: a stopped request would otherwise pass for a
    // failed call and return the fallback. A reply that arrived in spite of the cancellation is
    // dropped too.
    if (token.isCancelled()) {
        throw AppException(ragError(RagError::Cancelled));
    }
    if (!response) {
        print(QStringLiteral("❌ Rerank failed: ") + response.error().describe()
            + QStringLiteral(". Falling back to original ranking."));
        co_return fallback;
    }
    // Stricter than a check for success in general: any other status, even another 2xx, gives the
    // fallback.
    if (response->status != 200) {
        print(QStringLiteral("❌ Rerank API error (") + QString::number(response->status) + QStringLiteral(")"));
        print("⏭️ Falling back to original ranking");
        co_return fallback;
    }
    const std::optional<QList<std::pair<qsizetype, float>>> order = readRerankReply(response->body, chunks.size());
    if (!order) {
        print("❌ Rerank failed: unusable reply. Falling back to original ranking.");
        co_return fallback;
    }
    DocumentList ranked;
    // Indexes 2 then 0 put chunks[2] ahead of chunks[0]. Only relevanceScore is replaced;
    // absoluteScore keeps the retrieval's value, so the two need not agree on the order.
    for (const auto& [index, score] : *order) {
        Document chunk = chunks[index];
        chunk.relevanceScore = score;
        ranked.append(std::move(chunk));
    }
    // The length of the reply is not checked against top_k, so a longer one is cut here. A shorter
    // one is passed on as it is, without filling up from the remaining chunks.
    if (ranked.size() > topK) {
        ranked.resize(topK);
    }
    const double seconds = started.elapsed() / 1000.0;
    print(QStringLiteral("✨ Reranked ") + QString::number(chunks.size()) + QStringLiteral(" → ")
        + QString::number(ranked.size()) + QStringLiteral(" chunks in ") + QString::number(seconds, 'f', 2)
        + QStringLiteral("s"));
    // Counts, the duration and the top score are logged, but no text of the query or the chunks.
    trackLog(QStringLiteral("RAG.Rerank"),
        { { QStringLiteral("inputCount"), qint64(chunks.size()) },
            { QStringLiteral("outputCount"), qint64(ranked.size()) }, { QStringLiteral("duration"), seconds },
            { QStringLiteral("topScore"), double(ranked.first().relevanceScore) } });
    co_return RerankOutcome { std::move(ranked), RerankPath::reranked };
}

} // namespace corvane
