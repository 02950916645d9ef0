#include "ai/cloud/CloudProviderMakers.h"

#include "ai/cloud/AzureOpenAIProvider.h"
#include "ai/cloud/ClaudeAIProvider.h"
#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/cloud/DeepSeekAIProvider.h"
#include "ai/cloud/GeminiAIProvider.h"
#include "ai/factory/AIProviderFactory.h"

namespace corvane::cloudProviders {

namespace {

/// The service's API address: the origin of the address the factory was configured with for it
/// (tests and private gateways), else the public one.
QUrl apiBaseOf(const ProviderRecipe& recipe, QUrl publicBase)
{
    if (!recipe.endpoint || !recipe.endpoint->isValid() || recipe.endpoint->host().isEmpty()) {
        return publicBase;
    }
    QUrl base;
    base.setScheme(recipe.endpoint->scheme());
    base.setHost(recipe.endpoint->host());
    base.setPort(recipe.endpoint->port());
    return base;
}

template<typename Adapter> ProviderMaker makerOf()
{
    return [](ProviderRecipe recipe) -> Result<std::shared_ptr<BaseAIProvider>> {
        const QUrl base = apiBaseOf(recipe, Adapter::publicApiBase());
        std::shared_ptr<BaseAIProvider> adapter
            = std::make_shared<Adapter>(std::move(recipe.environment), std::move(recipe.options), base);
        return adapter;
    };
}

} // namespace

void registerMakers(AIProviderFactory& factory)
{
    factory.registerMaker(AIProviderEnum::claude, ProviderKeySource::savedConnection, makerOf<ClaudeAIProvider>());
    factory.registerMaker(AIProviderEnum::gemini, ProviderKeySource::savedConnection, makerOf<GeminiAIProvider>());
    factory.registerMaker(AIProviderEnum::deepseek, ProviderKeySource::savedConnection, makerOf<DeepSeekAIProvider>());
    factory.registerMaker(AIProviderEnum::corvane, ProviderKeySource::makerAccessKey, makerOf<CorvaneAIProvider>());
    factory.registerMaker(AIProviderEnum::openAIAzure, ProviderKeySource::savedConnection,
        [](ProviderRecipe recipe) -> Result<std::shared_ptr<BaseAIProvider>> {
            // The resource's address is the one saved with the connection.
            const QString base = recipe.savedConnection ? recipe.savedConnection->chatURL : QString();
            std::shared_ptr<BaseAIProvider> adapter
                = std::make_shared<AzureOpenAIProvider>(std::move(recipe.environment), std::move(recipe.options), base);
            return adapter;
        });
}

} // namespace corvane::cloudProviders
