/*
 * Connects the shared chat-completions base to one cloud service, described by a CompatibleService
 * row, and keeps the models that service lists. setup() turns away an unusable key, then
 * checkKey() downloads the list, listOf() cuts out the part that holds it and processModels()
 * writes it to m_tables. The getters read those tables on each call, so a new list takes effect at
 * once. listOf() and processModels() are virtual, so a subclass can bring its own list rules and
 * keep the key check.
 */
#include "ai/cloud/OpenAICompatibleProvider.h"

#include "foundation/DebugLog.h"

namespace corvane {

// Each row is filled by position, so its values must follow the member order of CompatibleService.
// The two bools, entriesMustBeModels and newListClearsTokens, would swap without a compile error.
std::optional<CompatibleService> CompatibleService::of(AIProviderEnum kind)
{
    using Shape = ListShape;
    switch (kind) {
    case AIProviderEnum::grok:
        return CompatibleService { kind, QUrl(QStringLiteral("https://api.x.ai")),
            QStringLiteral("/v1/chat/completions"), QStringLiteral("/v1/models"), Shape::dataMember, true,
            "context_window", false };
    case AIProviderEnum::groq:
        return CompatibleService { kind, QUrl(QStringLiteral("https://api.groq.com")),
            QStringLiteral("/openai/v1/chat/completions"), QStringLiteral("/openai/v1/models"), Shape::dataMember, true,
            "context_window", false };
    case AIProviderEnum::togetherAi:
        return CompatibleService { kind, QUrl(QStringLiteral("https://api.together.xyz")),
            QStringLiteral("/v1/chat/completions"), QStringLiteral("/v1/models"), Shape::topLevelArray, false,
            "context_length", true };
    case AIProviderEnum::openRouter:
        return CompatibleService { kind, QUrl(QStringLiteral("https://openrouter.ai")),
            QStringLiteral("/api/v1/chat/completions"), QStringLiteral("/api/v1/models"), Shape::dataMember, false,
            "context_length", false };
    default:
        return std::nullopt;
    }
}

// The base is built before the members, so service and root are still whole when the chat address
// is worked out; only then are they moved into place.
OpenAICompatibleProvider::OpenAICompatibleProvider(std::shared_ptr<const ProviderEnvironment> environment,
    Options options, CompatibleService service, QUrl root, std::optional<QUrl> chatAddress)
    : CompatibleChatProvider(std::move(environment), std::move(options), service.kind,
        chatAddress.value_or(cloudService::under(root, service.chatPath)))
    , m_service(std::move(service))
    , m_root(std::move(root))
{ }

std::shared_ptr<BaseAIProvider> OpenAICompatibleProvider::clone() const
{
    return std::shared_ptr<OpenAICompatibleProvider>(new OpenAICompatibleProvider(*this));
}

int OpenAICompatibleProvider::getMaxtokenFor(const QString& model) const
{
    print("getMaxtokenFor", model);
    const ModelTables::Lists lists = m_tables.lists();
    auto it = lists.tokens.find(model);
    return it == lists.tokens.end() ? 4096 : int(it->second);
}

QCoro::Task<void> OpenAICompatibleProvider::setHeaders()
{
    auto authorising = CompatibleChatProvider::setHeaders();
    co_await std::move(authorising);
    requestInPreparation().setHeader("Content-Type", "application/json");
    requestInPreparation().setHeader("User-Agent", "Corvane");
}

QCoro::Task<bool> OpenAICompatibleProvider::setup(ProviderMeta meta)
{
    const std::optional<QString> key = cloudService::usableKey(meta.apiKey);
    if (!key) {
        // setup() is not a coroutine itself, so the refusal has to be wrapped in a task. The
        // lambda captures nothing, so its coroutine does not depend on the closure, which is gone
        // after this statement.
        return []() -> QCoro::Task<bool> {
            co_return false;
        }();
    }
    auto self = std::static_pointer_cast<OpenAICompatibleProvider>(shared_from_this());
    return checkKey(self, environment() ? environment()->http : std::weak_ptr<HttpClient>(), modelListUrl(), *key);
}

// Static, with its arguments held by value: the provider is not touched until weakSelf is locked
// after the wait. A check under way therefore does not keep the provider alive, and one destroyed
// meanwhile gives false.
QCoro::Task<bool> OpenAICompatibleProvider::checkKey(
    std::weak_ptr<OpenAICompatibleProvider> weakSelf, std::weak_ptr<HttpClient> http, QUrl url, QString key)
{
    auto fetching = cloudService::fetchModelList(http, url, key);
    std::variant<nlohmann::json, cloudService::ModelListFailure> reply = co_await std::move(fetching);
    std::shared_ptr<OpenAICompatibleProvider> self = weakSelf.lock();
    if (!self) {
        co_return false;
    }
    const auto* failure = std::get_if<cloudService::ModelListFailure>(&reply);
    // Every failure except noReply counts as answered, and so does a reply that listOf() then
    // turns down.
    self->noteSetupAnswered(!failure || *failure != cloudService::ModelListFailure::noReply);
    if (failure) {
        co_return false;
    }
    std::optional<nlohmann::json> list = self->listOf(std::get<nlohmann::json>(reply));
    if (!list) {
        print("Invalid JSON format or missing data field");
        co_return false;
    }
    self->processModels(*list);
    co_return true;
}

std::optional<nlohmann::json> OpenAICompatibleProvider::listOf(const nlohmann::json& reply) const
{
    if (m_service.shape == CompatibleService::ListShape::topLevelArray) {
        if (reply.is_array()) {
            return reply;
        }
        return std::nullopt;
    }
    // The key is tested first because operator[] on a const JSON object must not be given a
    // missing key.
    if (reply.is_object() && reply.contains("data")) {
        return reply["data"];
    }
    return std::nullopt;
}

void OpenAICompatibleProvider::processModels(const nlohmann::json& modelsData)
{
    ModelTables::Lists lists = m_tables.lists();
    lists.models.clear();
    lists.chatModels.clear();
    // Where lengths are kept, a model listed once with 131072 and later without the field still
    // reports 131072; where they are cleared, it falls back to 4096.
    if (m_service.newListClearsTokens) {
        lists.tokens.clear();
    }
    if (!modelsData.is_array()) {
        print("Invalid models data format");
        m_tables.replace(std::move(lists));
        return;
    }
    print("checkGPT4", int(modelsData.size()));
    for (const nlohmann::json& entry : modelsData) {
        if (!entry.is_object()) {
            continue;
        }
        if (m_service.entriesMustBeModels
            && !(entry.contains("object") && entry["object"].is_string() && entry["object"] == "model")) {
            continue;
        }
        if (!entry.contains("id") || !entry["id"].is_string()) {
            continue;
        }
        const QString id = QString::fromStdString(entry["id"].get<std::string>());
        // A repeated id is offered once, but a later entry's context length still overwrites the
        // earlier one.
        if (!lists.models.contains(id)) {
            lists.models << id;
            lists.chatModels << id;
        }
        if (entry.contains(m_service.contextField)) {
            if (std::optional<qint64> context = cloudService::integerOf(entry[m_service.contextField])) {
                lists.tokens[id] = *context;
            }
        }
    }
    m_tables.replace(std::move(lists));
}

} // namespace corvane
