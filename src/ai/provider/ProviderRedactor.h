#pragma once

#include "redaction/PIIEntityType.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"

#include <QString>

#include <memory>
#include <optional>
#include <vector>

namespace corvane {

// The providers speak the redaction core's own types, so a summary made here is the one the
// message rows and the badge show.
using RedactionPolicy = EffectiveRedactionPolicy;
using RedactedValue = RedactedPIIItem;
using RedactionOutcome = RedactionResult;

/// The part of the redaction core the providers use. Placeholders are stable within a scope, so
/// the same value gets the same placeholder in every message of one conversation. Implementations
/// guard their own state and may be called from any thread.
class ProviderRedactor
{
public:
    virtual ~ProviderRedactor() = default;
    virtual RedactionPolicy effectivePolicy(const std::optional<QString>& brainId) const = 0;
    virtual RedactionOutcome redact(const QString& text, const QString& brainId, const QString& contextId) = 0;
    /// Every placeholder of the scope's map put back; the text unchanged when there are none.
    virtual QString deAnonymize(const QString& response, const QString& scopeId) const = 0;
};

} // namespace corvane
