#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringView>

#include <QCoro/QCoroTask>

#include <array>
#include <optional>

namespace corvane {

class SecretStore;
class SyncedKeyValueStore;
struct ApiKeyStores;
struct ProviderMeta;

/// Where saved provider connections live: the records in the secret store, their list (and the
/// clear-text records of earlier versions) in the synced store. Both belong to the GUI thread.
struct ProviderConnectionStores
{
    SecretStore* secrets = nullptr;
    SyncedKeyValueStore* keyValues = nullptr;
};

/// Every AI service the program can talk to. The raw value is what the rest of the program stores
/// and compares (model preferences, saved connections); only screens show the title.
enum class AIProviderEnum
{
    tovalo,
    corvane,
    corvaneOffline,
    openAI,
    claude,
    lmStudio,
    gemini,
    groq,
    grok,
    VoyageAI,
    openRouter,
    deepseek,
    perplexity,
    togetherAi,
    openAIAzure,
    offlineAI,
};

namespace aiProvider {

inline constexpr std::array<AIProviderEnum, 16> allCases {
    AIProviderEnum::tovalo,
    AIProviderEnum::corvane,
    AIProviderEnum::corvaneOffline,
    AIProviderEnum::openAI,
    AIProviderEnum::claude,
    AIProviderEnum::lmStudio,
    AIProviderEnum::gemini,
    AIProviderEnum::groq,
    AIProviderEnum::grok,
    AIProviderEnum::VoyageAI,
    AIProviderEnum::openRouter,
    AIProviderEnum::deepseek,
    AIProviderEnum::perplexity,
    AIProviderEnum::togetherAi,
    AIProviderEnum::openAIAzure,
    AIProviderEnum::offlineAI,
};

QString rawValue(AIProviderEnum provider);
/// Exact, case-sensitive match of a raw value ("deepseek", not "DeepSeek").
std::optional<AIProviderEnum> fromRaw(QStringView raw);
QString title(AIProviderEnum provider);
QString logo(AIProviderEnum provider);
/// The settings name of the provider's API key. Five providers share "openAIKey": it names the
/// OpenAI key only, so nothing may store another provider's key under it.
QString userDefaultsKey(AIProviderEnum provider);
QString placeholder(AIProviderEnum provider);
/// Help article for setting the provider up; empty for the maker's own services.
QString helpUrl(AIProviderEnum provider);
/// False exactly for the three services that run on this computer.
bool isCloudProvider(AIProviderEnum provider);

/// The provider's saved connection, or nothing when none is saved. Every call reads the stores
/// afresh through a new manager: a key the user has just changed is the one used.
QCoro::Task<std::optional<ProviderMeta>> getProviderMeta(AIProviderEnum provider, ProviderConnectionStores stores);
/// The same as `getProviderMeta`, under the name the key panes use.
QCoro::Task<std::optional<ProviderMeta>> getAPIMetaStored(AIProviderEnum provider, ProviderConnectionStores stores);
/// The saved key, empty when no connection is saved; see `checkedAPIKey`.
QCoro::Task<Result<QString>> getAPIKey(AIProviderEnum provider, ProviderConnectionStores stores);
/// The saved endpoint as the user entered it, empty when no connection is saved.
QCoro::Task<QString> getAPIurl(AIProviderEnum provider, ProviderConnectionStores stores);

/// A key as it may be sent: white space around it removed. A key holding a line break is refused
/// with an error naming the provider (never the key), because it would split the header it is
/// sent in.
Result<QString> checkedAPIKey(AIProviderEnum provider, const QString& key);

} // namespace aiProvider

/// The engine choice of the first-generation engine pane, stored under "aiEngine".
enum class AiEngine
{
    corvaneAI,
    tovaloAI,
    openAI,
};

namespace aiEngine {
inline constexpr std::array<AiEngine, 3> allCases { AiEngine::corvaneAI, AiEngine::tovaloAI, AiEngine::openAI };
QString rawValue(AiEngine engine);
std::optional<AiEngine> fromRaw(QStringView raw);
/// Tovalo AI in the Tovalo store edition, Corvane AI otherwise.
AiEngine getDefault(bool tovaloEdition);
/// "Corvane AI" and "Tovalo AI" map to their services; every other string (case matters) to OpenAI.
AIProviderEnum getAIProvider(QStringView raw);
} // namespace aiEngine

/// The rows of the first-generation API-key pane.
enum class AiEngineKeys
{
    openAI,
    claude,
    gemini,
    groq,
    lmstudio,
};

namespace aiEngineKeys {
inline constexpr std::array<AiEngineKeys, 5> allCases { AiEngineKeys::openAI, AiEngineKeys::claude,
    AiEngineKeys::gemini, AiEngineKeys::groq, AiEngineKeys::lmstudio };
QString rawValue(AiEngineKeys row);
std::optional<AiEngineKeys> fromRaw(QStringView raw);
QString placeholder(AiEngineKeys row);
QString userDefaultsKey(AiEngineKeys row);
/// The key saved for the row under its settings name (the secret store's entry, else a clear copy
/// of an earlier version not moved yet), trimmed; empty when none is saved.
QCoro::Task<Result<QString>> getAPIKey(AiEngineKeys row, ApiKeyStores stores);
} // namespace aiEngineKeys

} // namespace corvane
