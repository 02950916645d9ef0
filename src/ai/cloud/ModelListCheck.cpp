/*
 * Helps service adapters check a key and look up their models. An adapter cleans the key with
 * `usableKey()`, builds the list's address with `apiRoot()` and `under()`, and gives both to
 * `fetchModelList()`, which returns parsed JSON or the kind of failure. The catalogue functions
 * send nothing: they read the environment's catalogue and accept a null environment. No state is
 * kept between calls.
 */
#include "ai/cloud/ModelListCheck.h"

#include "ai/provider/DynamicAIVM.h"
#include "ai/provider/ProviderEnvironment.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"

namespace corvane::cloudService {

std::optional<QString> usableKey(const QString& key)
{
    const QString trimmed = trimmingLeadingAndTrailingSpaces(key);
    if (trimmed.isEmpty() || trimmed.contains(u'\n') || trimmed.contains(u'\r')) {
        return std::nullopt;
    }
    return trimmed;
}

QUrl apiRoot(const QUrl& chatAddress, const QString& chatPath)
{
    QUrl root = chatAddress.adjusted(QUrl::RemoveQuery | QUrl::RemoveFragment);
    QString path = root.path();
    // With the chat path "/chat/completions", the path "/v1/chat/completions" leaves "/v1";
    // "/v1/other" does not match and is cleared entirely.
    if (!chatPath.isEmpty() && path.endsWith(chatPath)) {
        path.chop(chatPath.size());
    } else {
        path.clear();
    }
    while (path.endsWith(u'/')) {
        path.chop(1);
    }
    root.setPath(path);
    return root;
}

QUrl under(const QUrl& root, const QString& path)
{
    QUrl url = root;
    QString base = url.path();
    // Avoids a double slash: "/v1/" and "/models" give "/v1/models". `path` has to bring its own
    // leading slash.
    while (base.endsWith(u'/')) {
        base.chop(1);
    }
    url.setPath(base + path);
    return url;
}

QCoro::Task<std::variant<nlohmann::json, ModelListFailure>> fetchModelList(
    std::weak_ptr<HttpClient> http, QUrl url, QString key)
{
    // A client that is already gone is reported like an unreachable service.
    if (http.expired()) {
        co_return ModelListFailure::noReply;
    }
    HttpRequest request = HttpRequest::get(url);
    request.timeout = std::chrono::seconds(60);
    request.setHeader("Authorization", "Bearer " + key.toUtf8());
    auto sending = sendThrough(http, request);
    Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        print("Network error: ", reply.error().describe());
        co_return ModelListFailure::noReply;
    }
    if (reply->body.isEmpty()) {
        print("No data received");
        co_return ModelListFailure::emptyBody;
    }
    // The last argument turns exceptions off, so malformed text comes back as a discarded value,
    // tested next, and nothing is thrown through the coroutine.
    nlohmann::json parsed = nlohmann::json::parse(reply->body.constBegin(), reply->body.constEnd(), nullptr, false);
    if (parsed.is_discarded()) {
        print("JSON parsing error: the model list is not JSON");
        co_return ModelListFailure::notJson;
    }
    co_return parsed;
}

std::optional<qint64> integerOf(const nlohmann::json& value)
{
    if (value.is_number_integer()) {
        return value.get<qint64>();
    }
    return std::nullopt;
}

int catalogueLimit(const ProviderEnvironment* environment, const QString& providerName, const QString& model,
    CatalogueLimit limit, int fallback)
{
    if (!environment || !environment->catalogue) {
        return fallback;
    }
    // The table is held in a local so that `it` and `end()` belong to the same map.
    const std::map<QString, qint64> table = limit == CatalogueLimit::contextWindow
        ? environment->catalogue->getContextTokens(providerName)
        : environment->catalogue->getMaxTokens(providerName);
    auto it = table.find(model);
    return it == table.end() ? fallback : int(it->second);
}

ModelTables::Lists catalogueLists(const ProviderEnvironment* environment, const QString& providerName)
{
    // `tokens` stays empty here; context lengths from the catalogue are read through
    // `catalogueLimit()`.
    ModelTables::Lists lists;
    if (environment && environment->catalogue) {
        lists.chatModels = environment->catalogue->getChatModelNames(providerName);
        lists.models = environment->catalogue->getModelNames(providerName);
    }
    return lists;
}

} // namespace corvane::cloudService
