#pragma once

#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"
#include "foundation/Result.h"
#include "foundation/RetryAfter.h"
#include "foundation/SecretString.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/embeddings/EmbeddingRecords.h"
#include "vocabulary/AIProviderEnum.h"
#include "vocabulary/ModelPreference.h"

#include <QCoro/QCoroTask>

#include <QMap>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>

namespace corvane {

/// The error domain of every error the embeddings client makes; codes are HTTP statuses.
inline const QString embeddingApiErrorDomain = QStringLiteral("API");

/// Where each embeddings route goes and how it authenticates. Hosts are configuration so that tests
/// can point every route at a local server.
struct EmbeddingEndpoints
{
    QUrl corvaneBase = QUrl(QStringLiteral("https://api.corvane.app"));
    QUrl openAIBase = QUrl(QStringLiteral("https://api.openai.com"));
    QUrl voyageBase = QUrl(QStringLiteral("https://api.voyageai.com"));
    /// Root URL of the user's OpenAI-compatible server ("Custom AI").
    QString customRoot;
    /// Root URL of the user's Ollama-style server ("Offline AI").
    QString offlineRoot;
    bool tovaloEdition = false;
    /// The key saved for a provider; empty when none is saved.
    std::function<SecretString(AIProviderEnum)> providerKey;
    /// The access key of the user's account with the maker's service, asked for at each request.
    std::function<SecretString()> accountKey;
    /// The Azure embeddings request for a deployment (URL, "api-key" header), or nothing when the
    /// saved Azure settings make none.
    std::function<std::optional<HttpRequest>(QString deployment)> azureRequest;
    /// Receives the response headers of a client's first successful batch from an OpenAI-style
    /// service, and whether that service runs on this computer; whoever builds the client connects
    /// it to the pacer its batches wait on.
    std::function<void(const ModelPreference&, QMap<QString, QString> headers, bool fromThisComputer)> rateLimitFeed;
    /// How long the client goes along with a service that answers "too many requests" and says
    /// when to come back; its notice hears each wait as it begins (on the client's thread), so
    /// whoever shows the work in progress can say why it paused.
    RateLimitPolicy rateLimit;
    /// The on-device model runner: one vector per text, in order. Absent: no engine on this machine.
    std::function<QCoro::Task<Result<QList<QList<float>>>>(QStringList texts, QString modelId, QString queryType)>
        onDevice;
};

/// Turns texts into embedding vectors with the provider a model preference names, answering always
/// in the OpenAI embeddings shape.
///
/// Thread affinity: that of its `HttpClient`. Several calls may run at once. Vectors come with the
/// `index` of their text; callers place them by that index, never by list order.
class OpenAIAPI
{
public:
    OpenAIAPI(std::shared_ptr<HttpClient> http, ModelPreference modelPreference, EmbeddingEndpoints endpoints);

    /// The time-outs of this client's requests: quiet time allowed, and the whole exchange.
    struct Timeouts
    {
        std::chrono::seconds request;
        std::chrono::seconds resource;
    };
    Timeouts timeouts() const;

    /// One text (a question). Fails at once, with no request, for the retired Ada model in the
    /// Tovalo edition.
    QCoro::Task<Result<EmbeddingResponse>> getEmbeddings(
        QString text, ModelPreference modelPreference, int dimension, CancelToken token = CancelToken());
    /// A list of texts in one request (ranges of at most 50 for the contextual model). A contextual
    /// range the service keeps refusing fails the whole call rather than leaving texts without a vector.
    QCoro::Task<Result<EmbeddingResponse>> getEmbeddingsBatch(
        QStringList texts, ModelPreference modelPreference, int dimension, CancelToken token = CancelToken());

    /// The request of this client's route, headers set, no body.
    HttpRequest getUrlRequest() const;
    /// The JSON body of the standard routes.
    static QByteArray standardBody(const QStringList& texts, const ModelPreference& preference, int dimension);

    /// What a standard route's reply means: the vectors, or the error with the text to show.
    static Result<EmbeddingResponse> handleStandardResponse(const HttpResponse& response, bool batch);

    struct State;

private:
    std::shared_ptr<State> m_state;
};

} // namespace corvane
