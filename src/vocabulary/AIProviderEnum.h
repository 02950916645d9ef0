#pragma once

#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace corvane {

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

} // namespace aiProvider

/// The engine choice of the classic engine pane, stored under "aiEngine".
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

/// The rows of the classic API-key pane.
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
} // namespace aiEngineKeys

} // namespace corvane
