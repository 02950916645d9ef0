#include "index/embeddings/OpenAIAPI.h"

#include "foundation/DebugLog.h"
#include "foundation/NetworkAddress.h"
#include "foundation/ReplyExcerpt.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "index/embeddings/EmbeddingRoute.h"

#include <QRandomGenerator>
#include <QUrlQuery>

#include <cmath>

namespace corvane {

struct OpenAIAPI::State
{
    std::shared_ptr<HttpClient> http;
    ModelPreference modelPreference;
    EmbeddingEndpoints endpoints;
    std::atomic<bool> rateLimitUpdated { false };

    SecretString keyFor(AIProviderEnum provider) const
    {
        return endpoints.providerKey ? endpoints.providerKey(provider) : SecretString();
    }
};

namespace openaiapi_detail {

constexpr int contextualStartSize = 50;
constexpr int contextualFloor = 20;
constexpr int contextualRetryLimit = 3;

/// The server's own words, whose reply can be any size, as an error may quote them: cut once, here,
/// so a message that already holds an excerpt (and says how large the reply was) is never cut again.
QString serverWords(const QString& text)
{
    return text.size() > replyExcerptCharacters ? replyExcerpt(text) : text;
}

/// Every text given here is bounded already: the server's words in it went through `serverWords`
/// or `replyExcerpt`.
AppError apiError(int code, QString text)
{
    return AppError(embeddingApiErrorDomain, code, std::move(text));
}

AppError tovaloAdaDeprecatedError()
{
    return AppError(QStringLiteral("Embedding"), 410,
        QStringLiteral("The Ada embedding model is no longer supported on Tovalo. Please create a new brain with a "
                       "supported model and re-index your files."));
}

HttpRequest baseRequest(QUrl url, std::chrono::seconds quiet, std::chrono::seconds whole)
{
    HttpRequest request = HttpRequest::post(std::move(url), QByteArray());
    // Each builder's 60 s is the most a server may stay quiet; the session's resource time-out
    // bounds the whole exchange.
    request.inactivityTimeout = std::min<std::chrono::milliseconds>(std::chrono::seconds(60), quiet);
    request.timeout = whole;
    request.maxResponseBytes = 256 * 1024 * 1024;
    return request;
}

QUrl withPath(QUrl base, const QString& path)
{
    base.setPath(path);
    return base;
}

void setBearer(HttpRequest& request, const SecretString& key)
{
    // An empty key would only earn a 401 from the server; send none instead.
    if (!key.isEmpty()) {
        request.setHeader("Authorization", "Bearer " + key.reveal().toUtf8());
    }
}

bool isTovaloAda(const OpenAIAPI::State& state, const ModelPreference& preference)
{
    return state.endpoints.tovaloEdition && preference.model.endsWith(QStringLiteral("text-embedding-ada-002"));
}

HttpRequest corvaneRequest(const OpenAIAPI::State& state, const OpenAIAPI::Timeouts& timeouts)
{
    QUrl url = withPath(state.endpoints.corvaneBase, QStringLiteral("/ai/embeddings"));
    QUrlQuery query;
    query.addQueryItem(
        QStringLiteral("r"), QRandomGenerator::global()->bounded(2) == 0 ? QStringLiteral("1") : QStringLiteral("2"));
    url.setQuery(query);
    HttpRequest request = baseRequest(url, timeouts.request, timeouts.resource);
    const SecretString key = state.endpoints.accountKey ? state.endpoints.accountKey() : SecretString();
    request.setHeader("x-api-key", key.reveal().toUtf8());
    return request;
}

HttpRequest openAIRequest(const OpenAIAPI::State& state, const OpenAIAPI::Timeouts& timeouts)
{
    HttpRequest request = baseRequest(
        withPath(state.endpoints.openAIBase, QStringLiteral("/v1/embeddings")), timeouts.request, timeouts.resource);
    setBearer(request, state.keyFor(AIProviderEnum::openAI));
    return request;
}

QByteArray contextualBody(const QStringList& texts, const char* inputType)
{
    Json inner = Json::array();
    for (const QString& text : texts) {
        inner.push_back(toStd(text));
    }
    Json body = Json::object();
    body["inputs"] = Json::array({ inner });
    body["model"] = toStd(modelPreference::contextualWireModel);
    body["input_type"] = inputType;
    return writeJson(body);
}

EmbeddingResponse emptyContextualResponse()
{
    return EmbeddingResponse { QStringLiteral("list"), {}, modelPreference::contextualWireModel,
        UsageData { std::nullopt, 0 } };
}

std::optional<Json> parsedBody(const QByteArray& body)
{
    Result<Json> parsed = parseJson(body);
    if (!parsed) {
        return std::nullopt;
    }
    return std::move(*parsed);
}

/// What a request ended with after the waits its service asked for.
struct WaitedReply
{
    Result<HttpResponse> reply;
    int waits = 0;
    std::optional<std::chrono::milliseconds> asked;
};

/// Sends `request`, and again after each wait a "too many requests" reply asks for, within the
/// endpoints' policy; the last reply otherwise, whatever it is. A cancelled wait ends as cancelled.
QCoro::Task<WaitedReply> sendWithWaits(std::shared_ptr<OpenAIAPI::State> state, HttpRequest request, CancelToken token)
{
    WaitedReply outcome { Result<HttpResponse>(AppError()) };
    const RateLimitPolicy& policy = state->endpoints.rateLimit;
    for (;;) {
        auto sending = state->http->send(request, token);
        outcome.reply = co_await std::move(sending);
        if (!outcome.reply) {
            co_return outcome;
        }
        outcome.asked = requestedWait(outcome.reply->status, outcome.reply->headers, QDateTime::currentDateTimeUtc());
        const std::optional<RateLimitWait> wait = nextWait(policy, outcome.asked, outcome.waits);
        if (!wait) {
            co_return outcome;
        }
        ++outcome.waits;
        print(QStringLiteral("Embedding service asked to wait %1 ms (wait %2 of %3)")
                  .arg(wait->delay.count())
                  .arg(wait->wait)
                  .arg(wait->of));
        if (policy.notice) {
            policy.notice(*wait);
        }
        auto sleeping = sleepUnlessCancelled(wait->delay, token);
        if (!co_await std::move(sleeping)) {
            outcome.reply = AppError(httpErrorDomain, int(HttpError::Cancelled), QStringLiteral("Cancelled"));
            co_return outcome;
        }
    }
}

/// A refusal that outlasted the waits says so, after the service's own words.
AppError withRateLimitAdvice(const AppError& error, const WaitedReply& waited)
{
    if (error.domain() != embeddingApiErrorDomain || (error.code() != 429 && !waited.asked)) {
        return error;
    }
    return AppError(error.domain(), error.code(), error.message() + u' ' + rateLimitAdvice(waited.waits, waited.asked));
}

} // namespace openaiapi_detail

using namespace openaiapi_detail;

OpenAIAPI::OpenAIAPI(std::shared_ptr<HttpClient> http, ModelPreference modelPreference, EmbeddingEndpoints endpoints)
    : m_state(std::make_shared<State>())
{
    m_state->http = std::move(http);
    m_state->modelPreference = std::move(modelPreference);
    m_state->endpoints = std::move(endpoints);
    const Timeouts t = timeouts();
    print(t.request.count() == 300 ? "Using extended timeouts for local server: request=300s, resource=600s"
                                   : "Using standard timeouts for remote server: request=120s, resource=180s");
}

OpenAIAPI::Timeouts OpenAIAPI::timeouts() const
{
    const ModelPreference& preference = m_state->modelPreference;
    // Whether the server is local is judged on the custom server's root, for both local routes.
    if ((modelPreference::isCustomAI(preference) || modelPreference::isOfflineAI(preference))
        && embeddingRoute::isLocalURL(m_state->endpoints.customRoot)) {
        return { std::chrono::seconds(300), std::chrono::seconds(600) };
    }
    return { std::chrono::seconds(120), std::chrono::seconds(180) };
}

HttpRequest OpenAIAPI::getUrlRequest() const
{
    const State& state = *m_state;
    const ModelPreference& preference = state.modelPreference;
    const Timeouts t = timeouts();
    if (state.endpoints.tovaloEdition && modelPreference::isTovalo(preference)) {
        return openAIRequest(state, t);
    }
    if (modelPreference::isCorvane(preference) && !state.endpoints.tovaloEdition) {
        return corvaneRequest(state, t);
    }
    if (modelPreference::isCustomAI(preference)) {
        print("getCustomAIUrlRequest");
        HttpRequest request
            = baseRequest(QUrl(state.endpoints.customRoot + QStringLiteral("/v1/embeddings")), t.request, t.resource);
        request.urlFromOutside = true;
        setBearer(request, state.keyFor(AIProviderEnum::lmStudio));
        return request;
    }
    if (modelPreference::isOfflineAI(preference)) {
        print("getCustomAIUrlRequest");
        // The Custom-AI key belongs to that server alone; the Ollama-style server may be another
        // host and gets no credential.
        HttpRequest request
            = baseRequest(QUrl(state.endpoints.offlineRoot + QStringLiteral("/v1/embeddings")), t.request, t.resource);
        request.urlFromOutside = true;
        return request;
    }
    if (modelPreference::isVoyager(preference)) {
        HttpRequest request = baseRequest(
            withPath(state.endpoints.voyageBase, QStringLiteral("/v1/embeddings")), t.request, t.resource);
        setBearer(request, state.keyFor(AIProviderEnum::VoyageAI));
        return request;
    }
    if (modelPreference::isAzure(preference) && state.endpoints.azureRequest) {
        if (std::optional<HttpRequest> azure = state.endpoints.azureRequest(preference.model)) {
            azure->timeout = t.resource;
            return *azure;
        }
    }
    return openAIRequest(state, t);
}

QByteArray OpenAIAPI::standardBody(const QStringList& texts, const ModelPreference& preference, int dimension)
{
    Json input = Json::array();
    for (const QString& text : texts) {
        input.push_back(toStd(text));
    }
    QString model = preference.model;
    if (modelPreference::isTovalo(preference) && !model.contains(u'/')) {
        model = QStringLiteral("openai/") + model;
    }
    Json body = Json::object();
    body["input"] = std::move(input);
    body["model"] = toStd(model);
    if (model != u"text-embedding-ada-002" && !modelPreference::isVoyager(preference)) {
        body["dimensions"] = dimension;
    }
    return writeJson(body);
}

Result<EmbeddingResponse> OpenAIAPI::handleStandardResponse(const HttpResponse& response, bool batch)
{
    const std::optional<Json> json = response.body.isEmpty() ? std::nullopt : parsedBody(response.body);
    if (response.status == 200) {
        if (response.body.isEmpty()) {
            return apiError(400, QStringLiteral("No data received"));
        }
        Result<EmbeddingResponse> decoded = json
            ? EmbeddingResponse::fromJson(*json)
            : Result<EmbeddingResponse>(AppError(jsonErrorDomain, int(JsonError::Syntax), QStringLiteral("not JSON")));
        if (decoded) {
            return decoded;
        }
        if (json) {
            if (Result<EmbeddingErrorResponse> error = EmbeddingErrorResponse::fromJson(*json)) {
                if (batch) {
                    print("Embedding decode error");
                    trackLog(QStringLiteral("Embedding.Error"),
                        { { QStringLiteral("info"), UsageValue::lengthOf(error->error.message) } });
                }
                return apiError(400, serverWords(error->error.message));
            }
        }
        if (batch) {
            print("Embedding decode error stringData");
            trackLog(QStringLiteral("Embedding.Error"),
                { { QStringLiteral("info"), decoded.error().message() },
                    { QStringLiteral("data"), UsageValue(qint64(response.body.size())) } });
        }
        return apiError(400, QStringLiteral("Embedding error: ") + replyExcerpt(response.body));
    }
    const int code = response.status > 0 ? response.status : 400;
    QString text = QStringLiteral("Embedding API error (status %1)").arg(code);
    if (!response.body.isEmpty()) {
        std::optional<QString> message;
        if (json) {
            if (Result<EmbeddingErrorResponse> error = EmbeddingErrorResponse::fromJson(*json)) {
                message = serverWords(error->error.message);
            } else if (Result<GatewayEmbeddingErrorResponse> gateway = GatewayEmbeddingErrorResponse::fromJson(*json)) {
                if (std::optional<QString> best = gateway->bestMessage(); best && !best->isEmpty()) {
                    message = serverWords(*best);
                }
            }
        }
        if (!message) {
            message = replyExcerpt(response.body);
        }
        if (message) {
            text = *message;
        }
    }
    if (batch) {
        print("Embedding Batch Error");
        trackLog(
            QStringLiteral("Embedding.Error"), { { QStringLiteral("info"), QStringLiteral("status %1").arg(code) } });
    }
    return apiError(code, text);
}

namespace openaiapi_detail {

QCoro::Task<Result<EmbeddingResponse>> onDeviceEmbeddings(
    std::shared_ptr<OpenAIAPI::State> state, QStringList texts, ModelPreference preference, QString queryType)
{
    if (!state->endpoints.onDevice) {
        co_return AppError(QStringLiteral("CorvaneOffline"), -2, QStringLiteral("No embedding engine available"));
    }
    auto running = state->endpoints.onDevice(texts, preference.model, queryType);
    Result<QList<QList<float>>> vectors = co_await running;
    if (!vectors) {
        print("Offline embedding error", vectors.error());
        co_return vectors.error();
    }
    EmbeddingResponse response { QStringLiteral("list"), {}, preference.model,
        UsageData { std::nullopt, texts.size() } };
    for (qsizetype i = 0; i < vectors->size(); ++i) {
        QList<double> widened;
        widened.reserve(vectors->at(i).size());
        for (float value : vectors->at(i)) {
            widened.append(double(value));
        }
        response.data.append(EmbeddingData { QStringLiteral("embedding"), i, std::move(widened) });
    }
    co_return response;
}

QCoro::Task<Result<EmbeddingResponse>> contextualSingle(
    std::shared_ptr<OpenAIAPI::State> state, HttpRequest request, QString text, CancelToken token)
{
    request.url = withPath(state->endpoints.corvaneBase, QStringLiteral("/ai/embeddings-context-3"));
    request.body = contextualBody({ text }, "query");
    auto sending = sendWithWaits(state, request, token);
    const WaitedReply waited = co_await std::move(sending);
    const Result<HttpResponse>& reply = waited.reply;
    if (!reply) {
        co_return reply.error();
    }
    if (reply->status != 200) {
        co_return apiError(reply->status > 0 ? reply->status : 400,
            QStringLiteral("Embedding V API error: ") + replyExcerpt(reply->body));
    }
    std::optional<Json> json = parsedBody(reply->body);
    if (!json) {
        co_return AppError(jsonErrorDomain, int(JsonError::Syntax), QStringLiteral("not JSON"));
    }
    Result<ContextualizedEmbeddingResponse> decoded = ContextualizedEmbeddingResponse::fromJson(*json);
    if (!decoded) {
        co_return decoded.error();
    }
    EmbeddingResponse response = emptyContextualResponse();
    response.usage.total_tokens = decoded->total_tokens;
    if (!decoded->data.isEmpty()) {
        for (const ContextualizedChunkEmbedding& chunk : decoded->data.first().data) {
            response.data.append(EmbeddingData { QStringLiteral("embedding"), chunk.index, chunk.embedding });
        }
    }
    co_return response;
}

QCoro::Task<Result<EmbeddingResponse>> contextualBatch(
    std::shared_ptr<OpenAIAPI::State> state, HttpRequest request, QStringList texts, CancelToken token)
{
    print(QStringLiteral("Got contextual batch embedding request for %1 texts").arg(texts.size()));
    EmbeddingResponse collected = emptyContextualResponse();
    request.url = withPath(state->endpoints.corvaneBase, QStringLiteral("/ai/embeddings-context-3"));
    qsizetype start = 0;
    int size = contextualStartSize;
    int retries = 0;
    while (start < texts.size()) {
        request.body = contextualBody(texts.mid(start, size), "document");
        auto sending = sendWithWaits(state, request, token);
        const WaitedReply waited = co_await std::move(sending);
        const Result<HttpResponse>& reply = waited.reply;
        if (!reply) {
            print("Voyage Contextualized error", reply.error());
            trackLog(QStringLiteral("Embedding.Error"), { { QStringLiteral("info"), reply.error().message() } });
            co_return reply.error();
        }
        if (reply->status == 400) {
            const QString text = replyExcerpt(reply->body);
            const int shrunk = int(std::floor(size * 0.85));
            const bool atFloor = shrunk < contextualFloor + 1;
            const int reduced = atFloor ? contextualFloor : shrunk;
            print(QStringLiteral("Voyage 400 error - reducing batch from %1 to %2, retry %3/%4")
                      .arg(size)
                      .arg(reduced)
                      .arg(retries + 1)
                      .arg(contextualRetryLimit));
            trackLog(QStringLiteral("Embedding.Retry.400"),
                { { QStringLiteral("originalSize"), QString::number(size) },
                    { QStringLiteral("newSize"), QString::number(reduced) },
                    { QStringLiteral("retryCount"), QString::number(retries) },
                    { QStringLiteral("error"), UsageValue(qint64(reply->body.size())) } });
            if (retries >= contextualRetryLimit) {
                // Leaving these texts without a vector while reporting success would let the caller
                // store chunks that vector search can never find; the whole batch fails instead.
                co_return apiError(
                    400, QStringLiteral("Embedding V API error after %1 retries: ").arg(contextualRetryLimit) + text);
            }
            size = reduced;
            ++retries;
            continue;
        }
        if (reply->status != 200) {
            const QString text = replyExcerpt(reply->body);
            print("Voyage Contextualized Batch Error");
            trackLog(QStringLiteral("Embedding.Error.Contextual"),
                { { QStringLiteral("info"), UsageValue(qint64(reply->body.size())) } });
            co_return apiError(
                reply->status > 0 ? reply->status : 400, QStringLiteral("Embedding API V error: ") + text);
        }
        std::optional<Json> json = parsedBody(reply->body);
        Result<ContextualizedEmbeddingResponse> decoded = json
            ? ContextualizedEmbeddingResponse::fromJson(*json)
            : Result<ContextualizedEmbeddingResponse>(
                AppError(jsonErrorDomain, int(JsonError::Syntax), QStringLiteral("not JSON")));
        if (!decoded) {
            print("Voyage Contextualized error", decoded.error());
            trackLog(QStringLiteral("Embedding.Error"), { { QStringLiteral("info"), decoded.error().message() } });
            co_return decoded.error();
        }
        if (!decoded->data.isEmpty()) {
            for (const ContextualizedChunkEmbedding& chunk : decoded->data.first().data) {
                collected.data.append(
                    EmbeddingData { QStringLiteral("embedding"), start + chunk.index, chunk.embedding });
            }
        }
        collected.usage.total_tokens += decoded->total_tokens;
        start += size;
        size = contextualStartSize;
        retries = 0;
    }
    co_return collected;
}

QCoro::Task<Result<EmbeddingResponse>> standardCall(std::shared_ptr<OpenAIAPI::State> state, HttpRequest request,
    QStringList texts, ModelPreference preference, int dimension, bool batch, CancelToken token)
{
    request.body = OpenAIAPI::standardBody(texts, preference, dimension);
    print("Using dimension", dimension);
    auto sending = sendWithWaits(state, request, token);
    const WaitedReply waited = co_await std::move(sending);
    const Result<HttpResponse>& reply = waited.reply;
    if (!reply) {
        co_return reply.error();
    }
    // Every OpenAI-style service may tell its limit (a user's own server too), so every one is read.
    if (batch && reply->status == 200 && state->endpoints.rateLimitFeed && !state->rateLimitUpdated.exchange(true)) {
        QMap<QString, QString> headers;
        for (const auto& [name, value] : reply->headers) {
            headers.insert(QString::fromUtf8(name), QString::fromUtf8(value));
        }
        print("Updating rate limit headers");
        state->endpoints.rateLimitFeed(preference, headers, isLoopbackHost(request.url.host()));
    }
    if (reply->status == 200 && !reply->body.isEmpty()) {
        // A batch of vectors is a few hundred kilobytes of numbers: read on a worker with the fast
        // reader, so the thread that asked (the window's, in the program) stays free.
        auto decoding = offload([body = reply->body] { return EmbeddingResponse::fromFastJson(body); });
        std::optional<EmbeddingResponse> decoded = co_await std::move(decoding);
        if (decoded) {
            co_return std::move(*decoded);
        }
    }
    Result<EmbeddingResponse> handled = OpenAIAPI::handleStandardResponse(*reply, batch);
    if (!handled) {
        co_return withRateLimitAdvice(handled.error(), waited);
    }
    co_return handled;
}

} // namespace openaiapi_detail

QCoro::Task<Result<EmbeddingResponse>> OpenAIAPI::getEmbeddings(
    QString text, ModelPreference modelPreference, int dimension, CancelToken token)
{
    if (isTovaloAda(*m_state, modelPreference)) {
        co_return tovaloAdaDeprecatedError();
    }
    std::shared_ptr<State> state = m_state;
    if (modelPreference::isCorvaneOffline(modelPreference)) {
        auto running = onDeviceEmbeddings(state, { text }, modelPreference, QStringLiteral("query"));
        co_return co_await running;
    }
    if (modelPreference::isContextual(modelPreference)) {
        auto running = contextualSingle(state, corvaneRequest(*state, timeouts()), text, token);
        co_return co_await running;
    }
    auto running = standardCall(state, getUrlRequest(), { text }, modelPreference, dimension, false, token);
    co_return co_await running;
}

QCoro::Task<Result<EmbeddingResponse>> OpenAIAPI::getEmbeddingsBatch(
    QStringList texts, ModelPreference modelPreference, int dimension, CancelToken token)
{
    if (isTovaloAda(*m_state, modelPreference)) {
        co_return tovaloAdaDeprecatedError();
    }
    std::shared_ptr<State> state = m_state;
    if (modelPreference::isCorvaneOffline(modelPreference)) {
        auto running = onDeviceEmbeddings(state, texts, modelPreference, QStringLiteral("passage"));
        co_return co_await running;
    }
    if (modelPreference::isContextual(modelPreference)) {
        auto running = contextualBatch(state, corvaneRequest(*state, timeouts()), texts, token);
        co_return co_await running;
    }
    auto running = standardCall(state, getUrlRequest(), texts, modelPreference, dimension, true, token);
    co_return co_await running;
}

} // namespace corvane
