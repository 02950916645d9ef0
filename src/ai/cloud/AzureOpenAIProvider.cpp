/*
 * Addresses one Azure OpenAI resource per deployment and lists the deployments it offers. The
 * address the user saved is reduced to a base by sanitizeBase, kept in m_baseEndpoint and turned
 * back into a URL for each request by resourceAddress; chat, embeddings and listing start from
 * there and carry the same api-version query. setup replaces key and base without network traffic,
 * so the model lists stay as they were until fetchDeployments runs. A base that yields no URL
 * shows up as an empty string, nullopt or empty lists, not as an error.
 */
#include "ai/cloud/AzureOpenAIProvider.h"

#include "ai/wire/JsonReader.h"
#include "ai/wire/ProviderUrl.h"
#include "foundation/DebugLog.h"

#include <QRegularExpression>

namespace corvane {

using nlohmann::json;
using wire::toQString;

namespace azure_detail {

QString withoutTrailingSlashesOf(QString text)
{
    while (text.endsWith(u'/')) {
        text.chop(1);
    }
    return text;
}

// The match is case-sensitive and finds a part anywhere in the text, so callers lower-case the
// name first.
bool nameMentionsAny(const QString& text, std::initializer_list<const char*> parts)
{
    return std::any_of(
        parts.begin(), parts.end(), [&](const char* part) { return text.contains(QLatin1String(part)); });
}

/// The deployment names of a listing reply: "value"[].name, else "data"[].id (or .name).
QStringList deploymentNames(const json& reply)
{
    QStringList names;
    const auto collect = [&](const json& list, std::initializer_list<const char*> keys) {
        for (const json& entry : list) {
            if (!entry.is_object()) {
                continue;
            }
            // The order of the keys is the preference: the first one holding a string wins, and an
            // entry with none of them adds nothing.
            for (const char* key : keys) {
                if (auto name = entry.find(key); name != entry.end() && name->is_string()) {
                    names << toQString(name->get<std::string>());
                    break;
                }
            }
        }
    };
    // Gives the list only when it is an array of nothing but objects. An empty array passes too,
    // so an empty "value" is taken as the answer and "data" is not looked at.
    const auto objectList = [&](const char* key) -> const json* {
        auto list = reply.find(key);
        if (list == reply.end() || !list->is_array()
            || !std::all_of(list->begin(), list->end(), [](const json& e) { return e.is_object(); })) {
            return nullptr;
        }
        return &*list;
    };
    if (const json* value = objectList("value")) {
        collect(*value, { "name" });
    } else if (const json* data = objectList("data")) {
        collect(*data, { "id", "name" });
    }
    return names;
}

} // namespace azure_detail

using namespace azure_detail;

// The base class gets an empty URL because addresses are built here from m_baseEndpoint, not from
// a fixed API base.
AzureOpenAIProvider::AzureOpenAIProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QString baseEndpoint)
    : CloudProvider(std::move(environment), std::move(options), QUrl())
    , m_baseEndpoint(sanitizeBase(baseEndpoint))
    , m_apiVersion(defaultAPIVersion)
{
    // The parameter hides the accessor of the same name and has already been moved from, so the
    // accessor must be reached through this->.
    if (this->environment() && this->environment()->settingText) {
        const QString configured = this->environment()->settingText(apiVersionSettingKey).trimmed();
        if (!configured.isEmpty()) {
            m_apiVersion = configured;
        }
    }
}

std::shared_ptr<BaseAIProvider> AzureOpenAIProvider::clone() const
{
    return std::shared_ptr<AzureOpenAIProvider>(new AzureOpenAIProvider(*this));
}

// Example: "foo.openai.azure.com/openai/x" has the domain at 3, and 3 plus its 17 characters keeps
// the first 20, "foo.openai.azure.com". A scheme in front survives; a port or path after the
// domain does not.
QString AzureOpenAIProvider::sanitizeBase(const QString& text)
{
    QString base = text.trimmed();
    if (base.isEmpty()) {
        return base;
    }
    if (const qsizetype at = base.indexOf(domainSuffix); at >= 0) {
        base.truncate(at + domainSuffix.size());
    } else {
        // Other hosts, such as a gateway, are cut at known path parts instead. Both cuts run in
        // turn, so a base left ending in "/models" by the first is shortened again by the second.
        if (const qsizetype at = base.indexOf(QStringLiteral("/openai/")); at >= 0) {
            base.truncate(at);
        }
        if (const qsizetype at = base.indexOf(QStringLiteral("/models")); at >= 0) {
            base.truncate(at);
        }
    }
    return withoutTrailingSlashesOf(base);
}

bool AzureOpenAIProvider::isAzureOpenAIModelName(const QString& name)
{
    const QString lowered = name.toLower();
    // The foreign families are ruled out first, because "mistral-embedding" would otherwise pass
    // through "embedding" below. A name that mentions no family at all, such as "prod", is refused
    // as well.
    if (nameMentionsAny(lowered,
            { "grok", "claude", "gemini", "mistral", "mixtral", "llama", "deepseek", "reka", "qwen", "yi", "command-r",
                "sonnet", "haiku", "opus" })) {
        return false;
    }
    return nameMentionsAny(lowered, { "gpt", "o3", "o4", "text-embedding", "embedding", "whisper", "tts", "speech" });
}

std::optional<QUrl> AzureOpenAIProvider::resourceUrl() const
{
    return resourceAddress(m_baseEndpoint);
}

std::optional<QUrl> AzureOpenAIProvider::resourceAddress(const QString& sanitisedBase)
{
    // Stripped again because this static method can be called with text that never went through
    // sanitizeBase.
    const QString base = withoutTrailingSlashesOf(sanitisedBase);
    if (base.isEmpty()) {
        return std::nullopt;
    }
    QString address;
    if (base.startsWith(u"https://") || base.startsWith(u"http://")) {
        address = base;
    } else if (base.contains(domainSuffix)) {
        // A host pasted without a scheme, which QUrl would otherwise read as a relative path with
        // no host.
        address = QStringLiteral("https://") + base;
    } else {
        // A bare resource name: it must be a host label, or it would change the address.
        static const QRegularExpression label(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9-]*[A-Za-z0-9])?$"));
        // "my-res" passes; "my.res", "a/b" and "-res" do not, since a dot or slash would move the
        // host's end to another place.
        if (!label.match(base).hasMatch()) {
            return std::nullopt;
        }
        address = QStringLiteral("https://") + base + domainSuffix;
    }
    // Strict mode rejects a malformed address where the default mode would try to repair it.
    QUrl url(address, QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) {
        return std::nullopt;
    }
    // A pasted query or fragment must not travel into the request addresses built on this URL.
    url.setQuery(QString());
    url.setFragment(QString());
    return url;
}

QString AzureOpenAIProvider::versionQuery() const
{
    // The version is a setting: encoded, so it can only ever be the one parameter's value.
    return QStringLiteral("api-version=") + QString::fromLatin1(QUrl::toPercentEncoding(m_apiVersion));
}

// Every deployment request gets its address here. The deployment is encoded before joining, while
// pathComponent goes in as written and so must already be a valid path.
std::optional<QUrl> AzureOpenAIProvider::azureURL(const QString& deployment, const QString& pathComponent) const
{
    const std::optional<QUrl> resource = resourceUrl();
    Result<QString> segment = providerUrl::encodedPathSegment(deployment);
    if (!resource || !segment) {
        return std::nullopt;
    }
    QUrl url = providerUrl::appendingEncodedPath(
        *resource, QStringLiteral("openai/deployments/") + *segment + u'/' + pathComponent);
    url.setQuery(versionQuery());
    return url;
}

QString AzureOpenAIProvider::getEndpoint() const
{
    if (!modelPreference()) {
        return {};
    }
    const std::optional<QUrl> url = azureURL(modelPreference()->model, QStringLiteral("chat/completions"));
    return url ? url->toString(QUrl::FullyEncoded) : QString();
}

QCoro::Task<void> AzureOpenAIProvider::setHeaders()
{
    HttpRequest& request = requestInPreparation();
    request.setHeader("Content-Type", "application/json");
    // A key that is refused or empty leaves the header out; the request is still prepared.
    if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
        request.setHeader("api-key", key->toUtf8());
    }
    co_return;
}

// Both values are stored even when the result is false, so a failed setup also replaces the
// earlier key and base. Trimming the key serves the check alone; it is handed to setAPIKey as
// given.
QCoro::Task<bool> AzureOpenAIProvider::setup(ProviderMeta meta)
{
    setAPIKey(meta.apiKey);
    m_baseEndpoint = sanitizeBase(meta.chatURL);
    co_return !meta.apiKey.trimmed().isEmpty() && !m_baseEndpoint.isEmpty();
}

std::optional<HttpRequest> AzureOpenAIProvider::buildEmbeddingsURLRequest(const QString& deployment) const
{
    const std::optional<QUrl> url = azureURL(deployment, QStringLiteral("embeddings"));
    if (!url) {
        return std::nullopt;
    }
    // The body is empty here; the caller has to fill it before sending.
    HttpRequest request = HttpRequest::post(*url, {});
    request.timeout = std::chrono::seconds(60);
    request.setHeader("Content-Type", "application/json");
    if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
        request.setHeader("api-key", key->toUtf8());
    }
    return request;
}

QCoro::Task<QStringList> AzureOpenAIProvider::fetchDeployments()
{
    // Holds the object alive while the coroutine is suspended in a send; it must therefore be
    // owned by a shared_ptr when this is called.
    const std::shared_ptr<BaseAIProvider> self = shared_from_this();
    Result<QString> key = getAPIKey();
    const std::optional<QUrl> resource = resourceUrl();
    // Clears the lists of the base and the embedding list together, so no deployments of an
    // earlier resource remain after a failure.
    const auto emptied = [this] {
        setModelLists({}, {});
        m_embeddingModels.clear();
        return QStringList();
    };
    if (!key || key->isEmpty() || !resource || !environment() || !environment()->hasHttp()) {
        co_return emptied();
    }
    QStringList names;
    // The second path is tried when the first fails, answers with an error status or unreadable
    // JSON, or names no deployment; the first path with names ends the loop.
    for (const QString& path : { QStringLiteral("openai/deployments"), QStringLiteral("deployments") }) {
        QUrl url = providerUrl::appendingEncodedPath(*resource, path);
        url.setQuery(versionQuery());
        HttpRequest request = HttpRequest::get(url);
        request.timeout = std::chrono::seconds(60);
        request.setHeader("Accept", "application/json");
        request.setHeader("Content-Type", "application/json");
        // The key goes out in both header forms, unlike the chat and embeddings requests, which
        // use "api-key" alone.
        request.setHeader("api-key", key->toUtf8());
        request.setHeader("Authorization", "Bearer " + key->toUtf8());
        // The address holds the user's resource name; its path is enough to tell the two apart.
        print("Trying Azure deployments endpoint: ", url.path());
        auto sending = environment()->send(request);
        Result<HttpResponse> response = co_await std::move(sending);
        if (!response) {
            print("Error fetching Azure deployments from ", url.path(), ": ", response.error().message());
            continue;
        }
        print("Response status ", response->status, " from: ", url.path());
        if (!response->isSuccess()) {
            print("Azure deployments API error: ", response->status, " for endpoint: ", url.path());
            continue;
        }
        Result<json> parsed = wire::parseJson(response->body);
        if (!parsed || !parsed->is_object()) {
            print("Invalid JSON response format from ", url.path());
            continue;
        }
        names = deploymentNames(*parsed);
        if (!names.isEmpty()) {
            print("✅ Found Azure deployments from ", url.path(), ": ", names.size());
            break;
        }
        print("No deployments found in response from ", url.path());
    }
    // This covers a listing without names. Names that all fail the family filter go on below and
    // end in empty lists too.
    if (names.isEmpty()) {
        co_return emptied();
    }
    QStringList models;
    QStringList chat;
    QStringList embedding;
    for (const QString& name : names) {
        if (!isAzureOpenAIModelName(name)) {
            continue;
        }
        // The list of all models keeps both kinds, while the split looks for "embed" only:
        // "text-embedding-3-small" goes to embedding, "gpt-4o" to chat.
        models << name;
        (name.toLower().contains(u"embed") ? embedding : chat) << name;
    }
    setModelLists(models, chat);
    m_embeddingModels = embedding;
    co_return chat;
}

} // namespace corvane
