#pragma once

#include <QString>

#include <chrono>

namespace corvane {

class KeyValueStore;

/// The program's one time-out policy for AI services, a setting in the user defaults: how long a
/// reply may stay silent. `generation` serves every whole or streamed send of a provider (a chat
/// answer, and the one-shot sends the chat makes before it: the question's classification and
/// the agent's steps), a summary and a legacy completion; `request` serves the workflow agent's
/// stream, which keeps the shorter limit of a freshly prepared request.
struct ProviderTimeouts
{
    static inline const QString requestKey = QStringLiteral("aiRequestTimeoutSeconds");
    static inline const QString generationKey = QStringLiteral("aiGenerationTimeoutSeconds");

    std::chrono::seconds request { 60 };
    std::chrono::seconds generation { 300 };

    /// The stored values; one that is absent, not a whole number or not positive keeps its default.
    static ProviderTimeouts fromSettings(const KeyValueStore* settings);
};

} // namespace corvane
