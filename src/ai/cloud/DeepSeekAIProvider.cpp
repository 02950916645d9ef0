/*
 * Sends the key from `getAPIKey()` as a bearer token with chat requests and learns the models from
 * the service's own list. `setup()` tries the key in `meta` against that list and passes the
 * reply's "data" to `processModels()`. That fills the model lists and `m_tokens`, which
 * `getMaxtokenFor()` reads; while `m_tokens` is empty, the answer is 4,096 for every name.
 */
#include "ai/cloud/DeepSeekAIProvider.h"

#include "ai/wire/JsonReader.h"
#include "foundation/DebugLog.h"

namespace corvane {

using nlohmann::json;
using wire::toQString;

DeepSeekAIProvider::DeepSeekAIProvider(
    std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl apiBase)
    : CloudProvider(std::move(environment), std::move(options), std::move(apiBase))
{ }

std::shared_ptr<BaseAIProvider> DeepSeekAIProvider::clone() const
{
    return std::shared_ptr<DeepSeekAIProvider>(new DeepSeekAIProvider(*this));
}

QString DeepSeekAIProvider::getEndpoint() const
{
    return apiUrl(QStringLiteral("/chat/completions")).toString(QUrl::FullyEncoded);
}

QCoro::Task<void> DeepSeekAIProvider::setHeaders()
{
    HttpRequest& request = requestInPreparation();
    request.setHeader("Content-Type", "application/json");
    request.setHeader("Accept", "application/json");
    if (Result<QString> key = getAPIKey(); key && !key->isEmpty()) {
        request.setHeader("Authorization", "Bearer " + key->toUtf8());
    }
    co_return;
}

int DeepSeekAIProvider::getMaxtokenFor(const QString& name) const
{
    auto it = m_tokens.find(name);
    return it == m_tokens.end() ? 4096 : it->second;
}

QCoro::Task<bool> DeepSeekAIProvider::setup(ProviderMeta meta)
{
    // Holds the provider alive while the coroutine waits for the reply; without it
    // `processModels()` could run on a destroyed object.
    const std::shared_ptr<BaseAIProvider> self = shared_from_this();
    const QString key = meta.apiKey.trimmed();
    // Trimming removes outer line breaks only; one left inside the key would split the header.
    if (key.isEmpty() || key.contains(u'\n') || key.contains(u'\r') || !environment() || !environment()->hasHttp()) {
        co_return false;
    }
    HttpRequest request = HttpRequest::get(apiUrl(QStringLiteral("/models")));
    request.timeout = std::chrono::seconds(60);
    request.setHeader("Authorization", "Bearer " + key.toUtf8());
    auto sending = environment()->send(request);
    Result<HttpResponse> response = co_await std::move(sending);
    if (!response || response->body.isEmpty()) {
        print("No data received");
        co_return false;
    }
    Result<json> parsed = wire::parseJson(response->body);
    if (!parsed) {
        print("JSON parsing error: ", parsed.error().message());
        co_return false;
    }
    if (!parsed->is_object() || !parsed->contains("data")) {
        co_return false;
    }
    processModels((*parsed)["data"]);
    co_return true;
}

void DeepSeekAIProvider::processModels(const nlohmann::json& modelsData)
{
    QStringList ids;
    if (modelsData.is_array()) {
        for (const json& entry : modelsData) {
            // Comparing as JSON skips an entry whose "object" is missing or a number, where
            // reading it as a string could throw.
            if (!entry.is_object() || entry.value("object", json()) != "model") {
                continue;
            }
            auto id = entry.find("id");
            if (id == entry.end() || !id->is_string()) {
                continue;
            }
            const QString model = toQString(id->get<std::string>());
            // A window of 65536 is stored; the string "65536" is not, and the model keeps its
            // earlier window or the 4,096.
            if (auto window = entry.find("context_window"); window != entry.end() && window->is_number_integer()) {
                m_tokens[model] = window->get<int>();
            }
            // A repeated id is listed once, at its first place, though a later entry can still
            // change its window.
            if (!ids.contains(model)) {
                ids << model;
            }
        }
    }
    setModelLists(ids, ids);
}

} // namespace corvane
