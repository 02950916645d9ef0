#pragma once

#include "vocabulary/AIProviderEnum.h"
#include "vocabulary/ModelPreference.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class DynamicAIVM;

/// Where the width of a model's embeddings is found besides the built-in answers. Each source may
/// be absent: the local servers then count as 768 wide, the on-device models as unknown (384).
struct EmbedDimensionSources
{
    const DynamicAIVM* catalogue = nullptr;
    std::function<int(const QString& model)> customServer;
    std::function<int(const QString& model)> offlineServer;
    /// The on-device catalogue's entry: nothing when it has no such model, an empty optional
    /// inside when the model has no embedding width.
    std::function<std::optional<std::optional<int>>(const QString& model)> onDevice;
};

/// The width of the vectors the preference's model returns, or nothing when this cannot be told
/// (every caller then uses its own default). "text-embedding-3-large" is 3072 wide wherever it is
/// served; the index itself always takes the width of the first vectors it receives.
std::optional<int> getEmbedModelDimension(const ModelPreference& preference, const EmbedDimensionSources& sources);

/// The inexpensive model of the maker's service for the program's own housekeeping calls; at the
/// "highly confidential" level one served with zero data retention.
namespace CheapUtilityModel {
inline const QString defaultModelId = QStringLiteral("google/gemini-2.5-flash-lite");
inline const QString zeroRetentionModelId = QStringLiteral("qwen/qwen3-next-80b-a3b-instruct");
QString modelId(bool highlyConfidential);
ModelPreference makeCorvanePreference(bool highlyConfidential);
} // namespace CheapUtilityModel

/// Model-list addresses used to check a key.
namespace APIValidation {
/// Groq's and Gemini's model lists (Gemini's with the key, percent-encoded, as its query); empty
/// for every other service. The result carries a key: it is never logged.
QString getUrl(AIProviderEnum provider, const QString& geminiKey);
} // namespace APIValidation

} // namespace corvane
