#pragma once

#include "ai/provider/ProviderRecipe.h"

#include <vector>

namespace corvane::localServers {

/// "Offline AI" at the address saved for it, else the recipe's, else port 11434 of this computer.
Result<std::shared_ptr<BaseAIProvider>> makeOfflineAiProvider(ProviderRecipe recipe);
/// "Custom AI" at the address saved for it, else the recipe's, else port 1234 of this computer.
Result<std::shared_ptr<BaseAIProvider>> makeLMStudioProvider(ProviderRecipe recipe);
/// Both rows, each with the key saved for that service.
std::vector<ProviderMakerRow> makerRows();

} // namespace corvane::localServers
