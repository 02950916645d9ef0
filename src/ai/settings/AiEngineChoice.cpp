#include "ai/settings/AiEngineChoice.h"

#include "foundation/KeyValueStore.h"

namespace corvane::aiEngineChoice {

std::optional<AiEngine> stored(const KeyValueStore& defaults)
{
    const ReadResult<QString> value = defaults.read<QString>(QStringLiteral("aiEngine"));
    if (!value.found()) {
        return std::nullopt;
    }
    return aiEngine::fromRaw(value.value);
}

AiEngine effective(std::optional<AiEngine> stored, bool tovaloEdition)
{
    if (!stored) {
        return aiEngine::getDefault(tovaloEdition);
    }
    if (tovaloEdition && *stored == AiEngine::corvaneAI) {
        return AiEngine::openAI;
    }
    return *stored;
}

AiEngine effective(const KeyValueStore& defaults, bool tovaloEdition)
{
    return effective(stored(defaults), tovaloEdition);
}

} // namespace corvane::aiEngineChoice
