#include "vocabulary/AIProviderEnum.h"

namespace corvane {

namespace provider_vocabulary_detail {
struct ProviderRow
{
    const char16_t* raw;
    const char16_t* title;
    const char16_t* logo;
    const char16_t* keySetting;
    bool cloud;
    const char16_t* help;
};

// Indexed by the enum's declaration order.
constexpr ProviderRow providerRows[] = {
    { u"Tovalo", u"Tovalo", u"tovalo", u"openAIKey", true, u"" },
    { u"Corvane", u"Corvane", u"CorvaneSideBarIcon", u"openAIKey", true, u"" },
    { u"Corvane Offline", u"Corvane Offline", u"CorvaneSideBarIcon", u"localAIKey", false,
        u"https://support.corvane.app/articles/run-corvane-offline" },
    { u"OpenAI", u"OpenAI", u"GPT", u"openAIKey", true, u"https://support.corvane.app/articles/configure-openai" },
    { u"Claude", u"Claude", u"Anthropic", u"claudeAIKey", true,
        u"https://support.corvane.app/articles/configure-claude" },
    { u"Custom AI", u"Custom AI", u"CustomAILogo", u"openAIKey", false,
        u"https://support.corvane.app/articles/run-offline-with-a-local-openai-compatible-server" },
    { u"Gemini", u"Gemini", u"Gemini", u"geminiAIKey", true, u"https://support.corvane.app/articles/configure-gemini" },
    { u"Groq", u"Groq", u"Groq", u"groqAIKey", true, u"https://support.corvane.app/articles/use-groq-fast-inference" },
    { u"Grok", u"Grok", u"Grok", u"grokAIKey", true, u"https://support.corvane.app/articles/use-grok-3" },
    { u"VoyageAI", u"Voyage AI", u"Voyage", u"Voyage", true,
        u"https://support.corvane.app/articles/use-voyage-embeddings" },
    { u"OpenRouter", u"OpenRouter", u"OpenRouter", u"openRouterAIKey", true,
        u"https://support.corvane.app/articles/use-openrouter" },
    { u"deepseek", u"DeepSeek", u"DeepSeek", u"deepSeekAIKey", true,
        u"https://support.corvane.app/articles/use-deepseek-on-linux" },
    { u"Perplexity", u"Perplexity", u"Perplexity", u"PerplexityAIKey", true,
        u"https://support.corvane.app/articles/use-perplexity-on-linux" },
    { u"Together AI", u"Together AI", u"TogetherAI", u"togetherAI", true,
        u"https://support.corvane.app/articles/use-together-ai" },
    { u"OpenAI Azure", u"Azure OpenAI", u"AzureOpenAI", u"openAIKey", true,
        u"https://support.corvane.app/articles/use-azure-openai" },
    { u"Offline AI", u"Ollama", u"localAI", u"localAIKey", false,
        u"https://support.corvane.app/articles/run-offline-with-ollama" },
};
static_assert(std::size(providerRows) == aiProvider::allCases.size());

const ProviderRow& rowOf(AIProviderEnum provider)
{
    return providerRows[static_cast<int>(provider)];
}

QString fromUtf16(const char16_t* text)
{
    return QString::fromUtf16(text);
}
} // namespace provider_vocabulary_detail
using namespace provider_vocabulary_detail;

namespace aiProvider {

QString rawValue(AIProviderEnum provider)
{
    return fromUtf16(rowOf(provider).raw);
}

std::optional<AIProviderEnum> fromRaw(QStringView raw)
{
    for (AIProviderEnum provider : allCases) {
        if (raw == QStringView(rowOf(provider).raw)) {
            return provider;
        }
    }
    return std::nullopt;
}

QString title(AIProviderEnum provider)
{
    return fromUtf16(rowOf(provider).title);
}

QString logo(AIProviderEnum provider)
{
    return fromUtf16(rowOf(provider).logo);
}

QString userDefaultsKey(AIProviderEnum provider)
{
    return fromUtf16(rowOf(provider).keySetting);
}

QString placeholder(AIProviderEnum provider)
{
    auto startsWith = [](const char* vendor, const char* prefix) {
        return QStringLiteral("Enter your %1 key, starts with '%2...'")
            .arg(QLatin1String(vendor), QLatin1String(prefix));
    };
    switch (provider) {
    case AIProviderEnum::openAI:
        return QStringLiteral("Enter your OpenAI key, starts with 'sk-'");
    case AIProviderEnum::claude:
        return startsWith("Claude", "sk-ant-");
    case AIProviderEnum::gemini:
        return startsWith("Gemini", "AIza");
    case AIProviderEnum::groq:
        return startsWith("Groq", "gsk_");
    case AIProviderEnum::openRouter:
        return startsWith("OpenRouter", "sk-or-");
    case AIProviderEnum::openAIAzure:
        return QStringLiteral("Enter your Azure OpenAI key");
    case AIProviderEnum::lmStudio:
        return QStringLiteral("http://127.0.0.1:1234");
    default:
        return QStringLiteral("Enter API Key");
    }
}

QString helpUrl(AIProviderEnum provider)
{
    return fromUtf16(rowOf(provider).help);
}

bool isCloudProvider(AIProviderEnum provider)
{
    return rowOf(provider).cloud;
}

} // namespace aiProvider

namespace aiEngine {

QString rawValue(AiEngine engine)
{
    switch (engine) {
    case AiEngine::corvaneAI:
        return QStringLiteral("Corvane AI");
    case AiEngine::tovaloAI:
        return QStringLiteral("Tovalo AI");
    case AiEngine::openAI:
        break;
    }
    return QStringLiteral("OpenAI");
}

std::optional<AiEngine> fromRaw(QStringView raw)
{
    for (AiEngine engine : allCases) {
        if (raw == rawValue(engine)) {
            return engine;
        }
    }
    return std::nullopt;
}

AiEngine getDefault(bool tovaloEdition)
{
    return tovaloEdition ? AiEngine::tovaloAI : AiEngine::corvaneAI;
}

AIProviderEnum getAIProvider(QStringView raw)
{
    if (raw == u"Corvane AI") {
        return AIProviderEnum::corvane;
    }
    if (raw == u"Tovalo AI") {
        return AIProviderEnum::tovalo;
    }
    return AIProviderEnum::openAI;
}

} // namespace aiEngine

namespace aiEngineKeys {

QString rawValue(AiEngineKeys row)
{
    switch (row) {
    case AiEngineKeys::openAI:
        return QStringLiteral("OpenAI");
    case AiEngineKeys::claude:
        return QStringLiteral("Claude AI");
    case AiEngineKeys::gemini:
        return QStringLiteral("Gemini AI");
    case AiEngineKeys::groq:
        return QStringLiteral("Groq AI");
    case AiEngineKeys::lmstudio:
        break;
    }
    return QStringLiteral("LM Studio");
}

std::optional<AiEngineKeys> fromRaw(QStringView raw)
{
    for (AiEngineKeys row : allCases) {
        if (raw == rawValue(row)) {
            return row;
        }
    }
    return std::nullopt;
}

QString placeholder(AiEngineKeys row)
{
    switch (row) {
    case AiEngineKeys::openAI:
        return aiProvider::placeholder(AIProviderEnum::openAI);
    case AiEngineKeys::claude:
        return QStringLiteral("Enter your Claude key");
    case AiEngineKeys::gemini:
        return QStringLiteral("Enter your Gemini key");
    case AiEngineKeys::groq:
        return QStringLiteral("Enter your Groq key");
    case AiEngineKeys::lmstudio:
        break;
    }
    return QStringLiteral("Enter your LMStudio key");
}

QString userDefaultsKey(AiEngineKeys row)
{
    switch (row) {
    case AiEngineKeys::openAI:
        return QStringLiteral("openAIKey");
    case AiEngineKeys::claude:
        return QStringLiteral("claudeAIKey");
    case AiEngineKeys::gemini:
        return QStringLiteral("geminiAIKey");
    case AiEngineKeys::groq:
        return QStringLiteral("groqAIKey");
    case AiEngineKeys::lmstudio:
        break;
    }
    return QStringLiteral("lmStudioKey");
}

} // namespace aiEngineKeys

} // namespace corvane
