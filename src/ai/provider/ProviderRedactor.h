#pragma once

#include "redaction/PIIEntityType.h"

#include <QString>

#include <optional>
#include <vector>

namespace corvane {

/// What the redaction core decides for a brain: whether outbound prompts are redacted, and why.
struct RedactionPolicy
{
    bool enabled = true;
    QString reason;
};

struct RedactedValue
{
    QString original;
    QString placeholder;
    PIIEntityType type = PIIEntityType::person;
};

/// The outcome of redacting one text within a scope (brain + conversation).
struct RedactionOutcome
{
    QString anonymizedText;
    int redactedCount = 0;
    std::vector<RedactedValue> redactedItems;
    /// The key of the scope whose entity map holds the values ("brain::context").
    QString scopeId;
};

/// What one exchange had replaced, shown with the answer.
struct RedactionSummary
{
    std::vector<RedactedValue> items;
    int totalCount = 0;

    static RedactionSummary from(const RedactionOutcome& outcome)
    {
        return RedactionSummary { outcome.redactedItems, int(outcome.redactedItems.size()) };
    }
};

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
