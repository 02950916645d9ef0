#pragma once

#include "ai/provider/BaseAIProvider.h"

#include <optional>

namespace corvane {

/// The settings a cloud adapter starts from when its caller gives none: the process-wide adapter
/// of each service is made from these with an empty key. Every caller that makes an adapter for a
/// chosen model passes its own model, prompt and temperature, so these matter only there.
namespace cloudDefaults {

/// Model, system prompt, temperature and flags of the service's adapter; nothing for services that
/// are not cloud adapters (the local servers, the on-device runtime).
std::optional<BaseAIProvider::Options> options(AIProviderEnum kind);

/// The longer prompt of the Anthropic, Gemini and Perplexity adapters.
inline const QString precisePrompt = QStringLiteral("You are a helpful assistant, answer precisely.");

} // namespace cloudDefaults

} // namespace corvane
