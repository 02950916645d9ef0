#include "ai/provider/ProviderHealth.h"

#include "ai/cloud/AzureOpenAIProvider.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/provider/ProviderRecipe.h"
#include "foundation/CallbackAwaitable.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/KeyValueStore.h"
#include "foundation/NetworkAddress.h"
#include "foundation/StrictJson.h"
#include "foundation/Tasks.h"
#include "platform/Clock.h"

#include <vector>

namespace corvane {

namespace provider_health_detail {

const QString defaultOllamaRoot = QStringLiteral("http://localhost:11434");
const QString defaultCustomRoot = QStringLiteral("http://localhost:1234");
const QString adaSuffix = QStringLiteral("text-embedding-ada-002");

QString statusKey(ProviderHealth::Side side, AIProviderEnum provider)
{
    return (side == ProviderHealth::Side::embedding ? ProviderHealth::embeddingStatusKeyPrefix
                                                    : ProviderHealth::chatStatusKeyPrefix)
        + aiProvider::rawValue(provider);
}

QString lastCheckKey(ProviderHealth::Side side, AIProviderEnum provider)
{
    return (side == ProviderHealth::Side::embedding ? ProviderHealth::embeddingLastCheckKeyPrefix
                                                    : ProviderHealth::chatLastCheckKeyPrefix)
        + aiProvider::rawValue(provider);
}

/// A server root the user entered, joined with a path, as an address a request could go to.
std::optional<QUrl> serverAddress(const QString& base, const QString& path)
{
    const QUrl url(base + path, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()
        || (url.scheme() != QStringLiteral("http") && url.scheme() != QStringLiteral("https"))) {
        return std::nullopt;
    }
    return url;
}

QUrl joined(const QUrl& root, const QString& path)
{
    QString text = root.toString(QUrl::FullyEncoded);
    while (text.endsWith(u'/')) {
        text.chop(1);
    }
    return QUrl(text + path);
}

/// The status code of a finished exchange: the HTTP status, or the transport failure's code.
int verdictOf(const Result<HttpResponse>& response)
{
    if (response) {
        return response->status;
    }
    if (isHttpError(response.error(), HttpError::Timeout)) {
        return -1;
    }
    return -3;
}

/// An Azure deployment listing counts as usable only when it lists something.
int azureVerdict(const HttpResponse& response)
{
    if (!response.isSuccess()) {
        return response.status;
    }
    Result<Json> parsed = parseJson(response.body);
    if (!parsed || !parsed->is_object()) {
        return 404;
    }
    const auto data = parsed->find("data");
    if (data == parsed->end() || !data->is_array() || data->empty()) {
        return 404;
    }
    return 200;
}

} // namespace provider_health_detail

using namespace provider_health_detail;

/// One live request and the checks waiting for its verdict.
class ProviderHealth::Flight
{
public:
    QString key;
    Side side = Side::embedding;
    AIProviderEnum provider = AIProviderEnum::openAI;
    std::vector<Completion<int>> waiters;
    // Set when the request has ended: a request the client refuses at once ends before its first
    // waiter could register, and that waiter must find the verdict instead of waiting forever.
    std::optional<int> verdict;
};

const QString ProviderHealth::tovaloAdaDeprecatedMessage
    = QStringLiteral("The Ada embedding model is no longer supported on Tovalo. Please create a new brain with a "
                     "supported model and re-index your files.");
const QString ProviderHealth::tovaloOnlyMessage = QStringLiteral("Tovalo AI is only available in Tovalo version");

ProviderHealth::ProviderHealth(HttpClient& http, KeyValueStore& defaults, const Clock& clock,
    ProviderConnectionStores connections, bool tovaloEdition, QObject* parent)
    : QObject(parent)
    , m_http(http)
    , m_defaults(defaults)
    , m_clock(clock)
    , m_connections(connections)
    , m_tovaloEdition(tovaloEdition)
{ }

ProviderHealth::~ProviderHealth() = default;

bool ProviderHealth::isTovaloDeprecatedAda(bool tovaloEdition, const std::optional<QString>& model)
{
    return tovaloEdition && model && model->endsWith(adaSuffix);
}

void ProviderHealth::clearVerdicts(KeyValueStore& defaults, AIProviderEnum provider)
{
    for (Side side : { Side::embedding, Side::chat }) {
        defaults.remove(statusKey(side, provider));
        defaults.remove(lastCheckKey(side, provider));
    }
}

std::optional<int> ProviderHealth::freshVerdict(Side side, AIProviderEnum provider) const
{
    const QDateTime checked = m_defaults.dateValue(lastCheckKey(side, provider));
    if (!checked.isValid() || checked.secsTo(m_clock.now()) >= recheckIntervalSeconds) {
        return std::nullopt;
    }
    const QString key = statusKey(side, provider);
    if (!m_defaults.contains(key)) {
        return std::nullopt;
    }
    return int(m_defaults.integerValue(key, 0));
}

bool ProviderHealth::recheckDue(Side side, AIProviderEnum provider, bool force) const
{
    return force || !freshVerdict(side, provider);
}

void ProviderHealth::storeVerdict(Side side, AIProviderEnum provider, int status)
{
    m_defaults.setValue(statusKey(side, provider), status);
    m_defaults.setValue(lastCheckKey(side, provider), m_clock.now());
}

QCoro::Task<std::optional<ProviderMeta>> ProviderHealth::connection(AIProviderEnum provider) const
{
    auto reading = aiProvider::getProviderMeta(provider, m_connections);
    co_return co_await std::move(reading);
}

QCoro::Task<int> ProviderHealth::liveVerdict(Side side, AIProviderEnum provider, HttpRequest request, Judge judge)
{
    const QString key = QString::number(int(side)) + u'/' + aiProvider::rawValue(provider);
    std::shared_ptr<Flight> flight = m_flights.value(key);
    if (!flight) {
        flight = std::make_shared<Flight>();
        flight->key = key;
        flight->side = side;
        flight->provider = provider;
        m_flights.insert(key, flight);
        ++m_liveRequests;
        detach(fly(flight, std::move(request), judge), QStringLiteral("Provider check"));
    }
    if (flight->verdict) {
        co_return *flight->verdict;
    }
    auto waiting = awaitCallback<int>([flight](Completion<int> done) { flight->waiters.push_back(std::move(done)); });
    co_return co_await std::move(waiting);
}

QCoro::Task<void> ProviderHealth::fly(std::shared_ptr<Flight> flight, HttpRequest request, Judge judge)
{
    QPointer<ProviderHealth> self(this);
    auto sending = m_http.send(std::move(request));
    const Result<HttpResponse> response = co_await std::move(sending);
    int status = verdictOf(response);
    if (response && judge == Judge::azureDeployments) {
        status = azureVerdict(*response);
    }
    const QString side = flight->side == Side::embedding ? QStringLiteral("Embedding") : QStringLiteral("Chat");
    if (!response) {
        print(side, " key test error for ", aiProvider::rawValue(flight->provider), ": code ", status);
    }
    if (self) {
        self->storeVerdict(flight->side, flight->provider, status);
        if (self->m_flights.value(flight->key) == flight) {
            self->m_flights.remove(flight->key);
        }
    }
    flight->verdict = status;
    std::vector<Completion<int>> waiters = std::move(flight->waiters);
    flight->waiters.clear();
    for (Completion<int>& done : waiters) {
        done(status);
    }
}

namespace {
// The answer of a check whose program went while it waited: nobody is left to read it, and it
// must not read as usable.
QString checkStoppedMessage(const QString& provider)
{
    return provider + QStringLiteral(" check stopped: the program is quitting");
}
} // namespace

QCoro::Task<std::optional<QString>> ProviderHealth::checkEmbedding(
    AIProviderEnum provider, std::optional<QString> embeddingModel, bool force)
{
    if (isTovaloDeprecatedAda(m_tovaloEdition, embeddingModel)) {
        co_return tovaloAdaDeprecatedMessage;
    }
    switch (provider) {
    case AIProviderEnum::tovalo:
        co_return m_tovaloEdition ? std::nullopt : std::optional(tovaloOnlyMessage);
    case AIProviderEnum::openAI:
    case AIProviderEnum::VoyageAI: {
        auto checking = cloudEmbedding(provider, force);
        co_return co_await std::move(checking);
    }
    case AIProviderEnum::offlineAI:
    case AIProviderEnum::lmStudio: {
        auto checking = localServer(provider, force);
        co_return co_await std::move(checking);
    }
    case AIProviderEnum::openAIAzure: {
        auto checking = azureEmbedding(force);
        co_return co_await std::move(checking);
    }
    default:
        co_return std::nullopt;
    }
}

QCoro::Task<std::optional<QString>> ProviderHealth::cloudEmbedding(AIProviderEnum provider, bool force)
{
    QPointer<ProviderHealth> self(this);
    const QString raw = aiProvider::rawValue(provider);
    auto reading = connection(provider);
    const std::optional<ProviderMeta> meta = co_await std::move(reading);
    if (!self) {
        co_return checkStoppedMessage(raw);
    }
    const QString key = meta ? meta->apiKey.trimmed() : QString();
    if (key.isEmpty()) {
        co_return raw + QStringLiteral(" API key not found");
    }
    if (!recheckDue(Side::embedding, provider, force)) {
        const int status = *freshVerdict(Side::embedding, provider);
        co_return status == 200 ? std::nullopt : std::optional(formatEmbeddingErrorMessage(raw, status));
    }
    const bool openAI = provider == AIProviderEnum::openAI;
    Json body = { { "input", "Hello world" }, { "model", openAI ? "text-embedding-3-small" : "voyage-2" } };
    HttpRequest request
        = HttpRequest::post(joined(openAI ? m_endpoints.openAI : m_endpoints.voyage, QStringLiteral("/v1/embeddings")),
            QByteArray::fromStdString(body.dump()));
    request.setHeader("Authorization", "Bearer " + key.toUtf8());
    request.timeout = m_timeouts.cloudEmbedding;
    request.maxResponseBytes = 1024 * 1024;
    auto asking = liveVerdict(Side::embedding, provider, std::move(request), Judge::status);
    const int status = co_await std::move(asking);
    co_return status == 200 ? std::nullopt
                            : std::optional(formatEmbeddingErrorMessage(aiProvider::title(provider), status));
}

QCoro::Task<std::optional<QString>> ProviderHealth::localServer(AIProviderEnum provider, bool force)
{
    const bool ollama = provider == AIProviderEnum::offlineAI;
    const QString name = ollama ? QStringLiteral("Ollama") : QStringLiteral("LM Studio");
    QString base;
    QString key;
    QPointer<ProviderHealth> self(this);
    auto reading = connection(provider);
    const std::optional<ProviderMeta> meta = co_await std::move(reading);
    if (!self) {
        co_return checkStoppedMessage(name);
    }
    if (ollama) {
        // The server the user set up in the Ollama sheet is the one the brain's embeddings go to;
        // the older address setting and this computer's default port only stand in when none is saved.
        base = meta ? meta->chatURL.trimmed() : QString();
        if (base.isEmpty()) {
            base = m_defaults.stringValue(QStringLiteral("ollamaKey"));
        }
        if (base.isEmpty()) {
            base = defaultOllamaRoot;
        }
    } else {
        base = meta ? meta->chatURL.trimmed() : defaultCustomRoot;
        key = meta ? meta->apiKey.trimmed() : QString();
        if (base.isEmpty()) {
            co_return QStringLiteral("LM Studio server URL not configured");
        }
        // The address is saved as the user typed it, often with the API's version ("…/v1"), which
        // the chat and the embeddings take off too: asked as written, a working server answers 404.
        base = providerFactory::serverRootWithoutVersion(base);
    }
    const std::optional<QUrl> address
        = serverAddress(base, ollama ? QStringLiteral("/api/tags") : QStringLiteral("/v1/models"));
    if (!address) {
        co_return QStringLiteral("Invalid ") + name + QStringLiteral(" server URL");
    }
    const QString failed
        = ollama ? QStringLiteral("Ollama server is not active") : QStringLiteral("LM Studio server is not reachable");
    // A stored failure that never reached the server is tried again at once: a local server is
    // cheap to ask and often just started.
    if (!force) {
        if (const std::optional<int> status = freshVerdict(Side::embedding, provider); status && *status >= 1) {
            co_return *status == 200 ? std::nullopt : std::optional(failed + QStringLiteral(" (cached result)"));
        }
    }
    if (!key.isEmpty() && !keyMayTravelTo(*address)) {
        // The key would cross the network in clear: nothing is sent, and nothing is stored.
        co_return QStringLiteral("LM Studio server URL must use https to receive your API key");
    }
    HttpRequest request = HttpRequest::get(*address);
    request.urlFromOutside = true;
    request.timeout = m_timeouts.localServer;
    request.maxResponseBytes = 4 * 1024 * 1024;
    if (!key.isEmpty()) {
        request.setHeader("Authorization", "Bearer " + key.toUtf8());
    }
    auto asking = liveVerdict(Side::embedding, provider, std::move(request), Judge::status);
    const int status = co_await std::move(asking);
    co_return status == 200 ? std::nullopt : std::optional(failed);
}

QCoro::Task<std::optional<QString>> ProviderHealth::azureEmbedding(bool force)
{
    const QString name = QStringLiteral("Azure OpenAI");
    QPointer<ProviderHealth> self(this);
    auto reading = connection(AIProviderEnum::openAIAzure);
    const std::optional<ProviderMeta> meta = co_await std::move(reading);
    if (!self) {
        co_return checkStoppedMessage(name);
    }
    if (!meta) {
        co_return QStringLiteral("Azure OpenAI is not configured");
    }
    const QString key = meta->apiKey.trimmed();
    if (key.isEmpty()) {
        co_return QStringLiteral("Azure OpenAI API key not found");
    }
    const QString base = AzureOpenAIProvider::sanitizeBase(meta->chatURL);
    if (base.isEmpty()) {
        co_return QStringLiteral("Azure OpenAI Resource URL not configured");
    }
    const std::optional<QUrl> resource = AzureOpenAIProvider::resourceAddress(base);
    // The key goes in a header: only over https, or to a server on this computer.
    if (!resource || !keyMayTravelTo(*resource)) {
        co_return QStringLiteral("Azure OpenAI Resource URL must be an https address or a resource name");
    }
    if (!recheckDue(Side::embedding, AIProviderEnum::openAIAzure, force)) {
        const int status = *freshVerdict(Side::embedding, AIProviderEnum::openAIAzure);
        co_return status == 200 ? std::nullopt : std::optional(formatEmbeddingErrorMessage(name, status));
    }
    // A request of its own: the program's Azure adapter may be serving a chat at this moment.
    QUrl url = joined(*resource, QStringLiteral("/openai/deployments"));
    const QString version = m_defaults.stringValue(AzureOpenAIProvider::apiVersionSettingKey).trimmed();
    url.setQuery(QStringLiteral("api-version=")
        + QString::fromLatin1(
            QUrl::toPercentEncoding(version.isEmpty() ? AzureOpenAIProvider::defaultAPIVersion : version)));
    HttpRequest request = HttpRequest::get(url);
    request.urlFromOutside = true;
    request.timeout = m_timeouts.cloudEmbedding;
    request.maxResponseBytes = 4 * 1024 * 1024;
    request.setHeader("api-key", key.toUtf8());
    auto asking
        = liveVerdict(Side::embedding, AIProviderEnum::openAIAzure, std::move(request), Judge::azureDeployments);
    const int status = co_await std::move(asking);
    co_return status == 200 ? std::nullopt : std::optional(formatEmbeddingErrorMessage(name, status));
}

QCoro::Task<std::optional<QString>> ProviderHealth::checkChat(AIProviderEnum provider, bool force)
{
    switch (provider) {
    case AIProviderEnum::tovalo:
        co_return m_tovaloEdition ? std::nullopt : std::optional(tovaloOnlyMessage);
    case AIProviderEnum::corvane:
    case AIProviderEnum::corvaneOffline:
    case AIProviderEnum::offlineAI:
        co_return std::nullopt;
    case AIProviderEnum::openAI:
    case AIProviderEnum::claude:
    case AIProviderEnum::gemini: {
        auto checking = chatKey(provider, force);
        co_return co_await std::move(checking);
    }
    case AIProviderEnum::lmStudio: {
        auto reading = connection(provider);
        const std::optional<ProviderMeta> meta = co_await std::move(reading);
        if (!meta || meta->chatURL.trimmed().isEmpty()) {
            co_return QStringLiteral("Custom AI server URL not configured");
        }
        co_return std::nullopt;
    }
    default:
        break;
    }
    auto reading = connection(provider);
    const std::optional<ProviderMeta> meta = co_await std::move(reading);
    if (!meta || meta->apiKey.trimmed().isEmpty()) {
        co_return aiProvider::title(provider) + QStringLiteral(" API key not found");
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ProviderHealth::chatKey(AIProviderEnum provider, bool force)
{
    QPointer<ProviderHealth> self(this);
    const QString raw = aiProvider::rawValue(provider);
    auto reading = connection(provider);
    const std::optional<ProviderMeta> meta = co_await std::move(reading);
    if (!self) {
        co_return checkStoppedMessage(raw);
    }
    const QString key = meta ? meta->apiKey.trimmed() : QString();
    if (key.isEmpty()) {
        co_return raw + QStringLiteral(" API key not found");
    }
    if (!recheckDue(Side::chat, provider, force)) {
        const int status = *freshVerdict(Side::chat, provider);
        co_return status == 200 ? std::nullopt : std::optional(formatChatErrorMessage(raw, status));
    }
    HttpRequest request;
    switch (provider) {
    case AIProviderEnum::claude:
        request = HttpRequest::get(joined(m_endpoints.anthropic, QStringLiteral("/v1/models")));
        request.setHeader("x-api-key", key.toUtf8());
        request.setHeader("anthropic-version", "2023-06-01");
        break;
    case AIProviderEnum::gemini:
        // In a header, never the address: error texts and logs may quote an address.
        request = HttpRequest::get(joined(m_endpoints.gemini, QStringLiteral("/v1beta/models")));
        request.setHeader("x-goog-api-key", key.toUtf8());
        break;
    default:
        request = HttpRequest::get(joined(m_endpoints.openAI, QStringLiteral("/v1/models")));
        request.setHeader("Authorization", "Bearer " + key.toUtf8());
        break;
    }
    request.timeout = m_timeouts.chat;
    request.maxResponseBytes = 8 * 1024 * 1024;
    auto asking = liveVerdict(Side::chat, provider, std::move(request), Judge::status);
    const int status = co_await std::move(asking);
    co_return status == 200 ? std::nullopt : std::optional(formatChatErrorMessage(aiProvider::title(provider), status));
}

QCoro::Task<std::map<AIProviderEnum, QString>> ProviderHealth::checkOnBrainViewEntry()
{
    const AIProviderEnum providers[] = { AIProviderEnum::corvane, AIProviderEnum::openAI, AIProviderEnum::VoyageAI,
        AIProviderEnum::offlineAI, AIProviderEnum::lmStudio, AIProviderEnum::tovalo };
    // Started together, so the slowest provider sets the wait, not their sum.
    std::vector<std::pair<AIProviderEnum, QCoro::Task<std::optional<QString>>>> running;
    for (AIProviderEnum provider : providers) {
        running.emplace_back(provider, checkEmbedding(provider));
    }
    std::map<AIProviderEnum, QString> texts;
    for (auto& [provider, task] : running) {
        if (std::optional<QString> text = co_await std::move(task)) {
            texts.emplace(provider, *text);
        }
    }
    co_return texts;
}

QCoro::Task<void> ProviderHealth::checkEmbeddingProvidersAtLaunch()
{
    QPointer<ProviderHealth> self(this);
    std::vector<QCoro::Task<std::optional<QString>>> running;
    // Only the cloud services have a test request of their own; the others are judged when a
    // brain screen asks.
    for (AIProviderEnum provider : { AIProviderEnum::openAI, AIProviderEnum::VoyageAI }) {
        if (freshVerdict(Side::embedding, provider)) {
            continue;
        }
        auto reading = connection(provider);
        const std::optional<ProviderMeta> meta = co_await std::move(reading);
        if (!self) {
            co_return;
        }
        if (!meta || meta->apiKey.trimmed().isEmpty()) {
            continue;
        }
        running.push_back(cloudEmbedding(provider, false));
    }
    for (QCoro::Task<std::optional<QString>>& task : running) {
        co_await std::move(task);
    }
}

QString ProviderHealth::formatEmbeddingErrorMessage(const QString& provider, int statusCode)
{
    QString suffix;
    switch (statusCode) {
    case 0:
        suffix = QStringLiteral(" embedding test failed: Unable to connect to server");
        break;
    case 400:
        suffix = QStringLiteral(" embedding test failed: Invalid request format");
        break;
    case 401:
        suffix = QStringLiteral(" embedding test failed: Invalid or expired API key");
        break;
    case 403:
        suffix = QStringLiteral(" embedding test failed: Access forbidden. Check your API permissions.");
        break;
    case 404:
        suffix = QStringLiteral(" embedding test failed: Endpoint not found. Check your configuration.");
        break;
    case 429:
        suffix = QStringLiteral(" embedding test failed: Rate limit exceeded. Please try again later.");
        break;
    case 500:
        suffix = QStringLiteral(" embedding test failed: Internal server error");
        break;
    case 502:
        suffix = QStringLiteral(" embedding test failed: Bad gateway");
        break;
    case 503:
        suffix = QStringLiteral(" embedding test failed: Service temporarily unavailable");
        break;
    case 504:
        suffix = QStringLiteral(" embedding test failed: Gateway timeout");
        break;
    case -1:
        suffix = QStringLiteral(" embedding test timed out. Check your internet connection.");
        break;
    case -2:
        suffix = QStringLiteral(" embedding test failed: No internet connection");
        break;
    case -3:
        suffix = QStringLiteral(" embedding test failed: Network error occurred");
        break;
    default:
        suffix = statusCode >= 500 && statusCode <= 599
            ? QStringLiteral(" embedding test failed: Server error (%1)").arg(statusCode)
            : QStringLiteral(" call failed, %1").arg(statusCode);
        break;
    }
    return provider + suffix;
}

QString ProviderHealth::formatChatErrorMessage(const QString& provider, int statusCode)
{
    QString suffix;
    switch (statusCode) {
    case 0:
        suffix = QStringLiteral(" API test failed: Unable to connect to server");
        break;
    case 400:
        suffix = QStringLiteral(" API test failed: Invalid request");
        break;
    case 401:
        suffix = QStringLiteral(" API key is invalid or expired");
        break;
    case 403:
        suffix = QStringLiteral(" API test failed: Access forbidden. Check your API permissions.");
        break;
    case 404:
        suffix = QStringLiteral(" API test failed: Endpoint not found");
        break;
    case 429:
        suffix = QStringLiteral(" API test failed: Rate limit exceeded");
        break;
    case -1:
        suffix = QStringLiteral(" API test timed out. Check your internet connection.");
        break;
    case -2:
        suffix = QStringLiteral(" API test failed: No internet connection");
        break;
    case -3:
        suffix = QStringLiteral(" API test failed: Network error occurred");
        break;
    default:
        suffix = statusCode >= 500 && statusCode <= 599
            ? QStringLiteral(" API test failed: Server error (%1)").arg(statusCode)
            : QStringLiteral(" API key validation failed (%1)").arg(statusCode);
        break;
    }
    return provider + suffix;
}

} // namespace corvane

#include "moc_ProviderHealth.cpp"
