#pragma once

#include "ai/provider/ProviderRecipe.h"

#include <vector>

namespace corvane::cloudProviders {

/// The rows of the cloud services' adapters, which replace the rows the factory starts with: Anthropic, Gemini, Azure
/// OpenAI, DeepSeek and the maker's service with adapters of their own; OpenAI, the OpenAI-compatible services (xAI
/// Grok, Groq, Together AI, OpenRouter), Perplexity, Voyage AI and the Tovalo proxy through `makeCloudProvider`. Each
/// adapter takes the key of its own saved connection (the maker's service its access key) and talks to the address
/// configured for its kind, else to its public one.
std::vector<ProviderMakerRow> makerRows();

/// The maker of the OpenAI family, Perplexity, Voyage AI and the proxy; "not available" for any
/// other kind.
Result<std::shared_ptr<BaseAIProvider>> makeCloudProvider(ProviderRecipe recipe);

} // namespace corvane::cloudProviders
