/*
 * Supplies the table that ties cloud service kinds to the functions constructing their adapters. A
 * maker receives a recipe, works out the address from it, then moves the recipe's environment and
 * options into the adapter. Adapters built through the template get a bare origin, while those
 * built by the shared switch get an API root and mostly the configured chat address as well. The
 * row also says which kind of key goes with the adapter.
 */
#include "ai/cloud/CloudProviderMakers.h"

#include "ai/cloud/AzureOpenAIProvider.h"
#include "ai/cloud/ClaudeAIProvider.h"
#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/cloud/DeepSeekAIProvider.h"
#include "ai/cloud/GeminiAIProvider.h"
#include "ai/cloud/OpenAIProvider.h"
#include "ai/cloud/PerplexityAIProvider.h"
#include "ai/cloud/TovaloAIProvider.h"
#include "ai/cloud/VoyageAIProvider.h"

#include <array>

namespace corvane::cloudProviders {

namespace {

/// The service's API address: the origin of the address the factory was configured with for it
/// (tests and private gateways), else the public one.
QUrl apiBaseOf(const ProviderRecipe& recipe, QUrl publicBase)
{
    // An endpoint without a host, such as a bare path, counts as not configured, because an origin
    // cannot be built from it.
    if (!recipe.endpoint || !recipe.endpoint->isValid() || recipe.endpoint->host().isEmpty()) {
        return publicBase;
    }
    // Only scheme, host and port are copied, so path, query and user info are dropped: an address
    // with port 8443 and path /v1/messages keeps the port and loses the path. Without an explicit
    // port, port() gives -1, and setting -1 leaves the port unset.
    QUrl base;
    base.setScheme(recipe.endpoint->scheme());
    base.setHost(recipe.endpoint->host());
    base.setPort(recipe.endpoint->port());
    return base;
}

// Works for an adapter type that has a static publicApiBase() and a constructor taking
// environment, options and a QUrl, in that order.
template<typename Adapter> ProviderMaker makerOf()
{
    return [](ProviderRecipe recipe) -> Result<std::shared_ptr<BaseAIProvider>> {
        const QUrl base = apiBaseOf(recipe, Adapter::publicApiBase());
        std::shared_ptr<BaseAIProvider> adapter
            = std::make_shared<Adapter>(std::move(recipe.environment), std::move(recipe.options), base);
        return adapter;
    };
}

// The size must match the list. With fewer entries than 8 the array still compiles and fills the
// rest with the enumerator of value zero, which would then get a row in makerRows().
constexpr std::array<AIProviderEnum, 8> cloudKinds { AIProviderEnum::openAI, AIProviderEnum::grok, AIProviderEnum::groq,
    AIProviderEnum::togetherAi, AIProviderEnum::openRouter, AIProviderEnum::perplexity, AIProviderEnum::VoyageAI,
    AIProviderEnum::tovalo };

/// The configured address of the kind as an API root, or the public root.
QUrl rootOf(const ProviderRecipe& recipe, const QString& chatPath, const QUrl& publicRoot)
{
    return recipe.endpoint ? cloudService::apiRoot(*recipe.endpoint, chatPath) : publicRoot;
}

} // namespace

Result<std::shared_ptr<BaseAIProvider>> makeCloudProvider(ProviderRecipe recipe)
{
    // A configured address is the chat address and is used as given; the service's other paths
    // hang off its root.
    const std::optional<QUrl> chat = recipe.endpoint;
    // The root is worked out before anything is moved out of the recipe. Kinds without a case of
    // their own go on to the CompatibleService lookup below.
    switch (recipe.kind) {
    case AIProviderEnum::openAI: {
        const QUrl root = rootOf(recipe, QStringLiteral("/v1/chat/completions"), OpenAIProvider::publicRoot);
        return std::shared_ptr<BaseAIProvider>(
            std::make_shared<OpenAIProvider>(std::move(recipe.environment), std::move(recipe.options), root, chat));
    }
    case AIProviderEnum::perplexity: {
        const QUrl root = rootOf(recipe, PerplexityAIProvider::chatPath, PerplexityAIProvider::publicRoot);
        return std::shared_ptr<BaseAIProvider>(std::make_shared<PerplexityAIProvider>(
            std::move(recipe.environment), std::move(recipe.options), root, chat));
    }
    case AIProviderEnum::VoyageAI: {
        // Voyage has no chat: its configured address is its API root, or its embeddings address.
        const QString embeddings = QStringLiteral("/v1/embeddings");
        // Three cases: no address gives the public root; a path ending in /v1/embeddings is passed
        // to apiRoot with that suffix; another address is taken as the root unchanged.
        const QUrl root = !recipe.endpoint                 ? VoyageAIProvider::publicRoot
            : recipe.endpoint->path().endsWith(embeddings) ? cloudService::apiRoot(*recipe.endpoint, embeddings)
                                                           : *recipe.endpoint;
        return std::shared_ptr<BaseAIProvider>(
            std::make_shared<VoyageAIProvider>(std::move(recipe.environment), std::move(recipe.options), root));
    }
    case AIProviderEnum::tovalo: {
        const QUrl root = rootOf(recipe, TovaloAIProvider::chatPath, TovaloAIProvider::defaultProxyRoot);
        return std::shared_ptr<BaseAIProvider>(
            std::make_shared<TovaloAIProvider>(std::move(recipe.environment), std::move(recipe.options), root, chat));
    }
    default:
        break;
    }
    // This lookup decides which remaining kinds are supported. A kind it does not know ends in a
    // failure that names the service by its title, not in a null adapter.
    std::optional<CompatibleService> service = CompatibleService::of(recipe.kind);
    if (!service) {
        return Failure(providerFactoryErrorDomain, int(ProviderFactoryError::notAvailable),
            QStringLiteral("%1 is not available in this version of Corvane yet. Choose another model in Preferences.")
                .arg(aiProvider::title(recipe.kind)));
    }
    // The root reads the service's chat path and public root, so it has to be computed before the
    // service is moved into the adapter.
    const QUrl root = rootOf(recipe, service->chatPath, service->publicRoot);
    return std::shared_ptr<BaseAIProvider>(std::make_shared<OpenAICompatibleProvider>(
        std::move(recipe.environment), std::move(recipe.options), std::move(*service), root, chat));
}

std::vector<ProviderMakerRow> makerRows()
{
    std::vector<ProviderMakerRow> rows;
    for (AIProviderEnum kind : cloudKinds) {
        rows.push_back({ kind, ProviderKeySource::savedConnection, &makeCloudProvider });
    }
    // These adapters need no chat address, only an origin, so the template makes them.
    rows.push_back({ AIProviderEnum::claude, ProviderKeySource::savedConnection, makerOf<ClaudeAIProvider>() });
    rows.push_back({ AIProviderEnum::gemini, ProviderKeySource::savedConnection, makerOf<GeminiAIProvider>() });
    rows.push_back({ AIProviderEnum::deepseek, ProviderKeySource::savedConnection, makerOf<DeepSeekAIProvider>() });
    rows.push_back({ AIProviderEnum::corvane, ProviderKeySource::makerAccessKey, makerOf<CorvaneAIProvider>() });
    // Azure gets a lambda because its address comes from the saved connection's chatURL and not
    // from the recipe's endpoint. Without a saved connection the adapter is still made, with an
    // empty address.
    rows.push_back({ AIProviderEnum::openAIAzure, ProviderKeySource::savedConnection,
        [](ProviderRecipe recipe) -> Result<std::shared_ptr<BaseAIProvider>> {
            // The resource's address is the one saved with the connection.
            const QString base = recipe.savedConnection ? recipe.savedConnection->chatURL : QString();
            std::shared_ptr<BaseAIProvider> adapter
                = std::make_shared<AzureOpenAIProvider>(std::move(recipe.environment), std::move(recipe.options), base);
            return adapter;
        } });
    return rows;
}

} // namespace corvane::cloudProviders
