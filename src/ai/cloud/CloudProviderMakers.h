#pragma once

namespace corvane {

class AIProviderFactory;

namespace cloudProviders {
/// Registers the adapters of the cloud services that have their own (Anthropic, Gemini, Azure
/// OpenAI, DeepSeek, the maker's service) with the factory, replacing the rows it starts with.
void registerMakers(AIProviderFactory& factory);
} // namespace cloudProviders

} // namespace corvane
