#pragma once

#include "vocabulary/AIProviderEnum.h"

#include <optional>

namespace corvane {

class KeyValueStore;

/// The one reading of the classic engine choice ("aiEngine").
namespace aiEngineChoice {

/// The stored choice: exactly one of the three raw values (letter case counts), else nothing.
std::optional<AiEngine> stored(const KeyValueStore& defaults);
/// The engine in effect: the stored choice, else the edition's default; the maker's service is
/// never in effect in the Tovalo edition (OpenAI is).
AiEngine effective(std::optional<AiEngine> stored, bool tovaloEdition);
AiEngine effective(const KeyValueStore& defaults, bool tovaloEdition);

} // namespace aiEngineChoice

} // namespace corvane
