/*
 * Checks a Voyage key by sending one small embedding request and refuses chat sends with a fixed
 * error. setup prepares the request and hands it to checkKey, which sends it and fills m_tables
 * only after a success status. Until then the model list stays as it was.
 */
#include "ai/cloud/VoyageAIProvider.h"

#include "foundation/DebugLog.h"

namespace corvane {

VoyageAIProvider::VoyageAIProvider(std::shared_ptr<const ProviderEnvironment> environment, Options options, QUrl root)
    : BaseAIProvider(std::move(environment), std::move(options))
    , m_root(std::move(root))
{ }

std::shared_ptr<BaseAIProvider> VoyageAIProvider::clone() const
{
    // The copy constructor is private, so std::make_shared could not call it; new inside the class
    // can.
    return std::shared_ptr<VoyageAIProvider>(new VoyageAIProvider(*this));
}

AppError VoyageAIProvider::noChatError()
{
    return textError(
        QStringLiteral("Voyage AI serves embeddings only. Choose a chat model of another service in Preferences."));
}

Result<QByteArray> VoyageAIProvider::jsonBody(const QString&, bool, std::size_t)
{
    return noChatError();
}

QStringList VoyageAIProvider::catalogueModels() const
{
    return cloudService::catalogueLists(environment().get(), QStringLiteral("VoyageAI")).models;
}

QCoro::Task<bool> VoyageAIProvider::setup(ProviderMeta meta)
{
    const std::optional<QString> key = cloudService::usableKey(meta.apiKey);
    if (!key) {
        // setup itself is no coroutine, so a small one supplies the finished answer. It captures
        // nothing, which matters because the lambda object is gone after this statement.
        return []() -> QCoro::Task<bool> {
            co_return false;
        }();
    }
    const QStringList models = catalogueModels();
    nlohmann::json body { { "input", nlohmann::json::array({ "Corvane" }) },
        { "model", (models.isEmpty() ? fallbackCheckModel : models.front()).toStdString() } };
    HttpRequest request = HttpRequest::post(embeddingsUrl(), QByteArray::fromStdString(body.dump()));
    request.timeout = std::chrono::seconds(60);
    request.setHeader("Authorization", "Bearer " + key->toUtf8());
    request.setHeader("User-Agent", "Corvane");
    auto self = std::static_pointer_cast<VoyageAIProvider>(shared_from_this());
    // Without an environment the client pointer is empty; checkKey sees it as expired and answers
    // false without sending.
    return checkKey(self, environment() ? environment()->http : std::weak_ptr<HttpClient>(), std::move(request));
}

QCoro::Task<bool> VoyageAIProvider::checkKey(
    std::weak_ptr<VoyageAIProvider> weakSelf, std::weak_ptr<HttpClient> http, HttpRequest request)
{
    if (http.expired()) {
        co_return false;
    }
    auto sending = sendThrough(http, std::move(request));
    Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        print("Voyage AI key check failed:", reply.error().describe());
        co_return false;
    }
    if (!reply->isSuccess()) {
        print("Voyage AI refused the key check with status", reply->status);
        co_return false;
    }
    // checkKey holds the provider only weakly while it waits. If the provider is gone by now, the
    // answer is false even though the key was accepted.
    std::shared_ptr<VoyageAIProvider> self = weakSelf.lock();
    if (!self) {
        co_return false;
    }
    ModelTables::Lists lists;
    lists.models = self->catalogueModels();
    self->m_tables.replace(std::move(lists));
    co_return true;
}

} // namespace corvane
