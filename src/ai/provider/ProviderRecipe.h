#pragma once

#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/ProviderMetaManager.h"
#include "foundation/Result.h"
#include "vocabulary/AIProviderEnum.h"

#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

inline const QString providerFactoryErrorDomain = QStringLiteral("AIProviderFactory");

enum class ProviderFactoryError
{
    /// The preference names no service (empty, misspelt, or the other case of a name).
    noModelChosen = 1,
    /// The service is known but this version has no adapter for it yet.
    notAvailable = 2,
    /// A service of the other edition (Tovalo outside the Tovalo store edition).
    otherEdition = 3,
    /// The program went while the adapter waited on the keychain: it is not made, and nothing
    /// of the program is read.
    stopped = 4,
};

/// Where a new adapter's key comes from. Each row names one source, so no adapter can be handed a
/// key saved for another service.
enum class ProviderKeySource
{
    /// The key saved with the service's own connection.
    savedConnection,
    /// The maker-service access key the application holds.
    makerAccessKey,
    /// Services that run without a key.
    none,
};

/// Everything a maker needs to build one adapter. `options.apiKey` already holds the key of the
/// row's key source; `savedConnection` is the service's own saved connection, if any.
struct ProviderRecipe
{
    AIProviderEnum kind = AIProviderEnum::openAI;
    BaseAIProvider::Options options;
    std::optional<ProviderMeta> savedConnection;
    /// The chat address the services were configured with for this kind (tests point it at a
    /// local server); absent = the service's public address.
    std::optional<QUrl> endpoint;
    std::shared_ptr<const ProviderEnvironment> environment;
};

using ProviderMaker = std::function<Result<std::shared_ptr<BaseAIProvider>>(ProviderRecipe)>;

/// One service's row of the factory's table: how its adapter is made and where its key comes
/// from. The adapters' folders list their rows; the factory reads the lists, so neither side
/// needs the other's header.
struct ProviderMakerRow
{
    AIProviderEnum kind = AIProviderEnum::openAI;
    ProviderKeySource keySource = ProviderKeySource::savedConnection;
    ProviderMaker maker;
};

namespace providerFactory {
/// The chat address of a server root the user entered: "/v1/chat/completions" is added unless the
/// address already ends with "/chat/completions" (a root that ends with "/v1", the usual form,
/// gets "/chat/completions"). Nothing for an address that is not http(s).
std::optional<QUrl> chatEndpointForRoot(const QString& root);
/// A server root as entered, without trailing slashes and without a final "/v1", so that the
/// paths added to it ("/v1/models", "/v1/embeddings") name each version once.
QString serverRootWithoutVersion(const QString& root);
} // namespace providerFactory

} // namespace corvane
