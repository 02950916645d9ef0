/*
 * Answers small questions about models from fixed values and from lookups the caller hands in: how
 * wide an embedding is, which inexpensive model to use, and where a model list is found. The
 * functions keep no state between calls and send no request themselves.
 */
#include "ai/factory/ModelFacts.h"

#include "ai/provider/DynamicAIVM.h"
#include "foundation/DebugLog.h"

#include <QUrl>

namespace corvane {

std::optional<int> getEmbedModelDimension(const ModelPreference& preference, const EmbedDimensionSources& sources)
{
    const std::optional<AIProviderEnum> kind = preference.providerKind();
    const bool large = preference.model == u"text-embedding-3-large";
    // A preference whose service is not recognised borrows groq, which has no case here, and so
    // ends in the default branch with nothing.
    switch (kind.value_or(AIProviderEnum::groq)) {
    case AIProviderEnum::openAI:
    case AIProviderEnum::openAIAzure:
    case AIProviderEnum::tovalo:
        return large ? 3072 : 1536;
    case AIProviderEnum::corvane:
        return modelPreference::isContextual(preference) ? 1024 : large ? 3072 : 1536;
    case AIProviderEnum::lmStudio:
        // Calling an empty std::function throws, so each source is tested before use.
        return sources.customServer ? sources.customServer(preference.model) : 768;
    case AIProviderEnum::offlineAI:
        return sources.offlineServer ? sources.offlineServer(preference.model) : 768;
    case AIProviderEnum::VoyageAI: {
        if (modelPreference::isContextual(preference)) {
            return 1024;
        }
        // Without a catalogue the answer is nothing; unlike the local servers, no width is
        // assumed.
        const std::optional<qint64> known = sources.catalogue
            ? sources.catalogue->getEmbedModelDimension(preference.provider, preference.model)
            : std::nullopt;
        return known ? std::optional<int>(int(*known)) : std::nullopt;
    }
    case AIProviderEnum::corvaneOffline: {
        // The two levels mean different things: no entry, or no source, gives 384; an entry with
        // an empty width gives nothing; an entry holding 512 gives 512.
        const std::optional<std::optional<int>> entry
            = sources.onDevice ? sources.onDevice(preference.model) : std::nullopt;
        return entry ? *entry : std::optional<int>(384);
    }
    default:
        print("Returning default 768 dimension");
        return std::nullopt;
    }
}

namespace CheapUtilityModel {

QString modelId(bool highlyConfidential)
{
    return highlyConfidential ? zeroRetentionModelId : defaultModelId;
}

ModelPreference makeCorvanePreference(bool highlyConfidential)
{
    return ModelPreference { aiProvider::rawValue(AIProviderEnum::corvane), modelId(highlyConfidential) };
}

} // namespace CheapUtilityModel

namespace APIValidation {

QString getUrl(AIProviderEnum provider, const QString& geminiKey)
{
    switch (provider) {
    case AIProviderEnum::groq:
        return QStringLiteral("https://api.groq.com/openai/v1/models");
    case AIProviderEnum::gemini:
        // Encoding keeps a character such as "&" (sent as "%26") from ending the key early in the
        // query.
        return QStringLiteral("https://generativelanguage.googleapis.com/v1/models?key=")
            + QString::fromLatin1(QUrl::toPercentEncoding(geminiKey));
    default:
        return QString();
    }
}

} // namespace APIValidation

} // namespace corvane
