#pragma once

#include "ai/provider/ProviderRedactor.h"

namespace corvane::bench {

/// Stands in for the program's redactor where a benchmark measures what surrounds redaction: one
/// name, "Alice", becomes "PERSON_1" and back.
class PlaceholderRedactor final : public ProviderRedactor
{
public:
    RedactionPolicy effectivePolicy(const std::optional<QString>&) const override
    {
        return { true, QStringLiteral("on") };
    }
    RedactionOutcome redact(const QString& text, const QString& brain, const QString& context) override
    {
        QString out = text;
        out.replace(QStringLiteral("Alice"), QStringLiteral("PERSON_1"));
        return RedactionOutcome { out, out == text ? 0 : 1, {}, brain + QStringLiteral("::") + context };
    }
    QString deAnonymize(const QString& response, const QString&) const override
    {
        if (!response.contains(u"PERSON_")) {
            return response;
        }
        QString out = response;
        return out.replace(QStringLiteral("PERSON_1"), QStringLiteral("Alice"));
    }
};

} // namespace corvane::bench
