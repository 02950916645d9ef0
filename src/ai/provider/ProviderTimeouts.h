#pragma once

#include <QString>

#include <chrono>

namespace corvane {

class KeyValueStore;

/// The program's one time-out policy for AI services, a setting in the user defaults: an ordinary
/// request (lists, classifications, agent steps) may take `request`, a long generation (an
/// answer, a summary, a legacy completion) `generation`.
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
