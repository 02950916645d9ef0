/*
 * Picks the starting model, prompt, temperature and flags for a service kind. The switch groups
 * kinds that share a model id, and one local helper fills in the values common to them, so cases
 * differ only in model and prompt. Local and on-device kinds yield nothing, so a caller has to
 * test the result before using it.
 */
#include "ai/cloud/CloudDefaults.h"

namespace corvane::cloudDefaults {

std::optional<BaseAIProvider::Options> options(AIProviderEnum kind)
{
    const auto with = [](const char* model, const QString& prompt = QStringLiteral("You are a helpful assistant.")) {
        BaseAIProvider::Options options;
        options.model = QString::fromLatin1(model);
        options.systemPrompt = prompt;
        options.temperature = 0.5;
        options.hideFirst = false;
        options.formatMD = false;
        return std::optional<BaseAIProvider::Options>(options);
    };
    switch (kind) {
    case AIProviderEnum::openAI:
    case AIProviderEnum::openAIAzure:
        return with("gpt-3.5-turbo");
    case AIProviderEnum::tovalo:
        return with("openai/gpt-4.1-mini");
    // Several services share one placeholder model id; nothing sends it, every adapter that sends
    // is made with the chosen model.
    case AIProviderEnum::groq:
    case AIProviderEnum::openRouter:
    case AIProviderEnum::togetherAi:
    case AIProviderEnum::VoyageAI:
    case AIProviderEnum::grok:
    case AIProviderEnum::deepseek:
        return with("llama3-8b-8192");
    case AIProviderEnum::perplexity:
        return with("mistral-7b-instruct", precisePrompt);
    case AIProviderEnum::claude:
        return with("claude-3-opus-20240229", precisePrompt);
    case AIProviderEnum::gemini:
        return with("gemini-2.0-flash", precisePrompt);
    case AIProviderEnum::corvane:
        return with("gpt-4.1-mini");
    case AIProviderEnum::corvaneOffline:
    case AIProviderEnum::lmStudio:
    case AIProviderEnum::offlineAI:
        return std::nullopt;
    }
    // The switch has no default, so a compiler that warns about unhandled enumerators can point at
    // a newly added kind; at run time such a value ends here with nothing.
    return std::nullopt;
}

} // namespace corvane::cloudDefaults
