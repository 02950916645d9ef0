#pragma once

#include "ai/factory/AIProviderFactory.h"

namespace corvane::cloudProviders {

/// Registers the makers of the OpenAI adapter, the OpenAI-compatible services (xAI Grok, Groq,
/// Together AI, OpenRouter), Perplexity, Voyage AI and the Tovalo proxy. Each adapter takes the key
/// of its own saved connection and talks to the address configured for its kind (the recipe's
/// endpoint), else to its public one.
void registerMakers(AIProviderFactory& factory);

/// The maker of one of those services; "not available" for any other kind.
Result<std::shared_ptr<BaseAIProvider>> makeCloudProvider(ProviderRecipe recipe);

} // namespace corvane::cloudProviders
