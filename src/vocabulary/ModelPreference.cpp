/*
 * Answers questions about a stored provider and model pair and moves the pair to and from JSON.
 * Questions about the service go through providerKind(), which looks the provider text up again on
 * each call, so a changed provider field takes effect at once. The contextual and full-text
 * questions read the model text alone.
 */
#include "vocabulary/ModelPreference.h"

#include <nlohmann/json.hpp>

namespace corvane {

std::optional<AIProviderEnum> ModelPreference::providerKind() const
{
    return aiProvider::fromRaw(provider);
}

bool ModelPreference::isProvider(AIProviderEnum kind) const
{
    // An empty optional equals no plain value, so an unknown provider name needs no check of its
    // own here.
    return providerKind() == kind;
}

bool ModelPreference::isOpenAI() const
{
    return isProvider(AIProviderEnum::openAI);
}

QByteArray ModelPreference::toJson() const
{
    // Each inner pair starts with a string, so nlohmann builds an object and not an array of
    // arrays. For "p" and "m" the text is {"model":"m","provider":"p"}, with the keys sorted.
    nlohmann::json object = { { "provider", provider.toStdString() }, { "model", model.toStdString() } };
    return QByteArray::fromStdString(object.dump());
}

std::optional<ModelPreference> ModelPreference::fromJson(const QByteArray& json)
{
    // The last argument turns exceptions off: malformed or empty text comes back as a discarded
    // value.
    auto parsed = nlohmann::json::parse(json.constBegin(), json.constEnd(), nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        return std::nullopt;
    }
    auto provider = parsed.find("provider");
    auto model = parsed.find("model");
    // The end() tests must come first, since the iterators are dereferenced after them. A provider
    // name that no service has still passes.
    if (provider == parsed.end() || model == parsed.end() || !provider->is_string() || !model->is_string()) {
        return std::nullopt;
    }
    return ModelPreference { QString::fromStdString(provider->get<std::string>()),
        QString::fromStdString(model->get<std::string>()) };
}

namespace modelPreference {

bool isCorvane(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::corvane);
}

bool isCorvaneOffline(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::corvaneOffline);
}

bool isOpenAI(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::openAI);
}

bool isTovalo(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::tovalo);
}

bool isClaude(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::claude);
}

bool isCustomAI(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::lmStudio);
}

bool isOfflineAI(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::offlineAI);
}

bool isAzure(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::openAIAzure);
}

bool isVoyager(const ModelPreference& preference)
{
    return preference.isProvider(AIProviderEnum::VoyageAI);
}

bool isLocalModel(const ModelPreference& preference)
{
    const std::optional<AIProviderEnum> kind = preference.providerKind();
    // Without the test of kind, an unknown provider would have no value to look up.
    return kind && !aiProvider::isCloudProvider(*kind);
}

bool isContextual(const ModelPreference& preference)
{
    // The provider is not consulted, and a preference holding contextualWireModel does not match.
    return preference.model == contextualModelId;
}

bool isBM25Only(const ModelPreference& preference)
{
    return preference.model == bm25ModelId;
}

} // namespace modelPreference

} // namespace corvane
