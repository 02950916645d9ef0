/*
 * Fetches the model list, measures embedding widths and guards the API key for a server whose
 * address the user chooses. The requests made here start from one root address, to which a fixed
 * path is added. keyMayTravel runs before getHeader puts the key on a request, so a refused key
 * stops the call before it is sent. A good model-list reply replaces the model lists and the
 * context table together, and the name filters and length lookup read from those. Probed widths
 * live in a table shared between copies of an adapter.
 */
#include "ai/local/LocalServerProvider.h"

#include "ai/provider/ProviderRecipe.h"
#include "ai/wire/JsonReader.h"
#include "foundation/DebugLog.h"

namespace corvane {

namespace {
const QString windowTitle = QStringLiteral("Custom AI");

// Strict parsing leaves a malformed root invalid instead of repairing it, so the decisions about
// the key and about being local rest on the address as it was written.
QUrl rootAddress(const QString& root)
{
    return QUrl(root.trimmed(), QUrl::StrictMode);
}
} // namespace

// The default root is read from m_traits, not from the moved-from parameter, which relies on
// m_traits being declared before m_rootUrl. The width table is created here once, and a copied
// adapter takes the pointer and not the contents.
LocalServerProvider::LocalServerProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, ServerTraits traits, QString baseUrl)
    : BaseAIProvider(std::move(environment), std::move(options))
    , m_traits(std::move(traits))
    , m_rootUrl(m_traits.defaultRoot)
    , m_probedDimensions(std::make_shared<std::map<QString, int>>())
{
    if (!baseUrl.isEmpty()) {
        m_rootUrl = providerFactory::serverRootWithoutVersion(baseUrl);
    }
}

BaseAIProvider::Options LocalServerProvider::serverDefaults()
{
    Options options;
    options.model = QStringLiteral("some-model");
    options.systemPrompt = QStringLiteral("You are a helpful assistant, answer precisely.");
    return options;
}

// An empty address means the default root at once. setup() differs: it stores what the saved
// address gives and leaves an empty root to fetchModels, which puts the default back only when the
// traits ask for it.
void LocalServerProvider::updateCredentials(const QString& apiKey, const QString& apiUrl)
{
    setAPIKey(apiKey);
    m_rootUrl = apiUrl.isEmpty() ? m_traits.defaultRoot : providerFactory::serverRootWithoutVersion(apiUrl);
}

QCoro::Task<bool> LocalServerProvider::setup(ProviderMeta meta)
{
    m_rootUrl = providerFactory::serverRootWithoutVersion(meta.chatURL);
    auto fetching = fetchAvailableModels();
    co_return co_await std::move(fetching);
}

// The adapter must be owned by a shared_ptr, since shared_from_this throws otherwise. The strong
// pointer lasts only for this call, and the fetch receives a weak one.
QCoro::Task<bool> LocalServerProvider::fetchAvailableModels()
{
    std::shared_ptr<LocalServerProvider> self = std::static_pointer_cast<LocalServerProvider>(shared_from_this());
    return fetchModels(self);
}

void LocalServerProvider::showError(const QString& message) const
{
    if (m_errorWindow) {
        m_errorWindow(windowTitle, message);
    }
}

// Static and given a weak pointer, so a slow server does not keep a dropped adapter alive. The
// strong pointer is held only between suspensions: it is released before the request is awaited
// and must be locked and tested again afterwards.
QCoro::Task<bool> LocalServerProvider::fetchModels(std::weak_ptr<LocalServerProvider> weakSelf)
{
    std::shared_ptr<LocalServerProvider> self = weakSelf.lock();
    if (!self) {
        co_return false;
    }
    // Only this list is emptied up front. The chat list and the context table keep their last
    // values until a new reply has been read to its end.
    self->m_models.clear();
    if (self->m_rootUrl.isEmpty() && self->m_traits.resetsEmptyRoot) {
        self->m_rootUrl = self->m_traits.defaultRoot;
    }
    const QUrl url(self->m_rootUrl + QStringLiteral("/v1/models"), QUrl::StrictMode);
    std::weak_ptr<HttpClient> http = self->environment() ? self->environment()->http : std::weak_ptr<HttpClient>();
    Result<void> keyCheck = self->keyMayTravel();
    if (http.expired() || !keyCheck) {
        print(self->m_traits.transportLogPrefix + QStringLiteral("no request made"));
        if (self->m_showAlert && !keyCheck) {
            self->showError(keyCheck.error().message());
        }
        co_return false;
    }
    HttpRequest request = HttpRequest::get(url);
    request.headers = self->getHeader();
    request.timeout = std::chrono::seconds(60);
    request.urlFromOutside = true;
    // The fetch holds the adapter weakly: an adapter dropped meanwhile just answers false.
    self.reset();
    auto sending = sendThrough(http, request);
    Result<HttpResponse> response = co_await std::move(sending);
    self = weakSelf.lock();
    if (!self) {
        co_return false;
    }
    if (!response) {
        print(self->m_traits.transportLogPrefix + response.error().message());
        if (self->m_showAlert) {
            self->showError(response.error().message());
        }
        co_return false;
    }
    if (response->body.isEmpty()) {
        print("No data received");
        co_return false;
    }
    Result<nlohmann::json> parsed = wire::parseJson(response->body);
    // From here on the user is told whatever m_showAlert says; that switch covers only a refused
    // key and a failed request.
    if (!parsed) {
        print(QStringLiteral("Model list parsing error: ") + parsed.error().message());
        self->showError(parsed.error().message());
        co_return false;
    }
    const nlohmann::json& root = *parsed;
    const auto listed = root.is_object() ? root.find("data") : root.end();
    bool wellFormed = root.is_object() && listed != root.end() && listed->is_array();
    // One entry that is not an object fails the whole list, while an object without a string "id"
    // is merely skipped further down.
    if (wellFormed) {
        for (const nlohmann::json& entry : *listed) {
            wellFormed = wellFormed && entry.is_object();
        }
    }
    if (!wellFormed) {
        self->showError(self->m_traits.missingListMessage);
        co_return false;
    }
    QStringList models;
    std::map<QString, int> context;
    for (const nlohmann::json& entry : *listed) {
        const auto id = entry.find("id");
        if (id == entry.end() || !id->is_string()) {
            continue;
        }
        const QString name = wire::toQString(id->get<std::string>());
        models << name;
        // The first field that holds an integer wins. With "context_length" as the text "8k" and
        // "context_window" as 8192, the model gets 8192; with neither, it has no row and
        // getMaxtokenFor answers 4096.
        for (const char* field : { "context_length", "context_window" }) {
            const auto value = entry.find(field);
            if (value != entry.end() && value->is_number_integer()) {
                context[name] = value->get<int>();
                break;
            }
        }
    }
    // The results are stored only once the entire reply has been read, so a malformed one cannot
    // leave the chat list and the context table half updated.
    self->m_models = models;
    self->m_chatModels = models;
    self->m_maxTokens = std::move(context);
    print("model successfully added");
    co_return true;
}

// Does not check where the key is going. A caller that sends these headers must have passed
// keyMayTravel first, as the fetch, the probe and setHeaders do.
HttpHeaders LocalServerProvider::getHeader() const
{
    HttpHeaders headers { { QByteArrayLiteral("content-type"), QByteArrayLiteral("application/json") } };
    if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
        headers.append({ QByteArrayLiteral("Authorization"), "Bearer " + key->toUtf8() });
    }
    return headers;
}

QCoro::Task<void> LocalServerProvider::setHeaders()
{
    // Thrown before anything leaves: the send reports it as the call's failure.
    if (Result<void> allowed = keyMayTravel(); !allowed) {
        throw AppException(allowed.error());
    }
    for (const auto& [name, value] : getHeader()) {
        requestInPreparation().setHeader(name, value);
    }
    co_return;
}

// A missing, unreadable or empty key passes, because getHeader adds no "Authorization" in those
// same cases. The root is judged on every call, so a changed address takes effect with the next
// request.
Result<void> LocalServerProvider::keyMayTravel() const
{
    Result<QString> key = getAPIKey();
    if (!key || key->isEmpty()) {
        return {};
    }
    const QUrl root = rootAddress(m_rootUrl);
    if (keyMayTravelTo(root)) {
        return {};
    }
    print(QStringLiteral("⚠️ Key not sent: plain http to a server on another computer for ")
        + aiProvider::rawValue(kind()));
    return textError(QStringLiteral("The API key of %1 is only sent over https to a server on another computer. "
                                    "Change the address to https, or remove the key, in Preferences.")
                         .arg(aiProvider::title(kind())));
}

bool LocalServerProvider::isLocalService() const
{
    return staysOnThisComputer(kind(), rootAddress(m_rootUrl));
}

// Filters a copy. The full list stays in m_models, where the embedding models are still needed.
QStringList LocalServerProvider::availableModels() const
{
    QStringList chat = m_models;
    chat.removeIf([](const QString& name) { return name.contains(u"embed"); });
    return chat;
}

QStringList LocalServerProvider::availableChatModels() const
{
    QStringList chat = m_chatModels;
    chat.removeIf([](const QString& name) { return name.contains(u"embed"); });
    return chat;
}

int LocalServerProvider::getMaxtokenFor(const QString& model) const
{
    const auto found = m_maxTokens.find(model);
    return found != m_maxTokens.end() ? found->second : 4096;
}

int LocalServerProvider::getEmbeddingDimension(const QString& model) const
{
    print("Embedding dimension");
    const auto probed = m_probedDimensions->find(model);
    return probed != m_probedDimensions->end() ? probed->second : namedEmbeddingDimension(model);
}

// A width is stored only after a complete, usable reply; on any failure the table keeps what it
// had, and lookups go on with the earlier probe or the name.
QCoro::Task<Result<int>> LocalServerProvider::probeEmbeddingDimension(QString model)
{
    if (Result<void> allowed = keyMayTravel(); !allowed) {
        co_return allowed.error();
    }
    std::weak_ptr<HttpClient> http = environment() ? environment()->http : std::weak_ptr<HttpClient>();
    if (http.expired()) {
        co_return textError(QStringLiteral("Invalid response"));
    }
    nlohmann::json body { { "model", wire::toStd(model) }, { "input", nlohmann::json::array({ "dimension probe" }) } };
    HttpRequest request = HttpRequest::post(QUrl(getEmbeddingEndpoint(), QUrl::StrictMode), wire::compactJson(body));
    request.headers = getHeader();
    request.urlFromOutside = true;
    request.failOnHttpError = true;
    // The widths are shared by every copy, so the result outlives this object if need be.
    std::shared_ptr<std::map<QString, int>> widths = m_probedDimensions;
    auto sending = sendThrough(http, request);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response) {
        co_return response.error();
    }
    // The width is the number of elements in the first vector: a reply of
    // {"data":[{"embedding":[0.1,0.2,0.3]}]} gives 3. The elements themselves are not looked at.
    Result<int> width = wire::decodeGuarded([&]() -> int {
        Result<nlohmann::json> parsed = wire::parseJson(response->body);
        if (!parsed) {
            throw wire::DecodeFailure(wire::DataCorrupted, parsed.error().message());
        }
        const wire::JsonReader reader(*parsed, wire::KeyStyle::AsWritten);
        const nlohmann::json& data = reader.requiredArray("data");
        if (data.empty() || !data[0].is_object()) {
            throw wire::DecodeFailure(wire::DataCorrupted, QStringLiteral("The server returned no embedding."));
        }
        const wire::JsonReader first = reader.element(data[0], "data", 0);
        return int(first.requiredArray("embedding").size());
    });
    if (!width) {
        co_return width.error();
    }
    // An empty vector is turned away before the table is written, because a stored 0 would take
    // precedence over the width suggested by the name.
    if (*width <= 0) {
        co_return textError(QStringLiteral("The server returned an empty embedding."));
    }
    (*widths)[model] = *width;
    co_return *width;
}

bool LocalServerProvider::isFireworksRoot(const QString& root)
{
    return root.contains(u"api.fireworks.ai");
}

} // namespace corvane
