/*
 * Builds the adapters for two local model servers from a recipe and lists both makers in a table
 * by provider kind. Each maker picks an address, turns one it cannot use into an error the user
 * can act on, and otherwise hands the address to the new adapter. An empty address is no error: it
 * goes through, and the adapter keeps its default root.
 */
#include "ai/local/LocalServerMakers.h"

#include "ai/local/LMStudioProvider.h"
#include "ai/local/OfflineAiProvider.h"
#include "foundation/DebugLog.h"

namespace corvane::localServers {

namespace {

/// The saved address wins, then the one the services were configured with; empty for the default.
QString chosenRoot(const ProviderRecipe& recipe)
{
    // Trimming makes a saved address of blanks count as none, so the recipe's endpoint gets its
    // turn.
    const QString saved = recipe.savedConnection ? recipe.savedConnection->chatURL.trimmed() : QString();
    if (!saved.isEmpty()) {
        return saved;
    }
    return recipe.endpoint ? recipe.endpoint->toString() : QString();
}

AppError invalidAddress(AIProviderEnum kind)
{
    // The address itself is the user's text: it is not repeated in the log or the message.
    print(aiProvider::rawValue(kind) + QStringLiteral(": the saved server address is not an http(s) address"));
    return AppError(providerFactoryErrorDomain, int(ProviderFactoryError::notAvailable),
        QStringLiteral("The address saved for %1 is not a valid web address. Check it in Preferences.")
            .arg(aiProvider::title(kind)));
}

bool isWebAddress(const QString& root)
{
    // The host test catches an address typed without a scheme: "localhost:11434" parses with
    // "localhost" as its scheme and no host, so it is refused.
    const QUrl url(root, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && (url.scheme() == u"http" || url.scheme() == u"https");
}

} // namespace

Result<std::shared_ptr<BaseAIProvider>> makeOfflineAiProvider(ProviderRecipe recipe)
{
    QString root = chosenRoot(recipe);
    while (root.endsWith(u'/')) {
        root.chop(1);
    }
    if (!root.isEmpty() && !isWebAddress(root)) {
        return invalidAddress(recipe.kind);
    }
    std::shared_ptr<BaseAIProvider> provider
        = std::make_shared<OfflineAiProvider>(std::move(recipe.environment), std::move(recipe.options), root);
    return provider;
}

Result<std::shared_ptr<BaseAIProvider>> makeLMStudioProvider(ProviderRecipe recipe)
{
    const QString root = chosenRoot(recipe);
    if (!root.isEmpty() && !providerFactory::chatEndpointForRoot(root)) {
        return invalidAddress(recipe.kind);
    }
    std::shared_ptr<BaseAIProvider> provider
        = std::make_shared<LMStudioProvider>(std::move(recipe.environment), std::move(recipe.options), root);
    return provider;
}

std::vector<ProviderMakerRow> makerRows()
{
    return {
        { AIProviderEnum::offlineAI, ProviderKeySource::savedConnection, &makeOfflineAiProvider },
        { AIProviderEnum::lmStudio, ProviderKeySource::savedConnection, &makeLMStudioProvider },
    };
}

} // namespace corvane::localServers
