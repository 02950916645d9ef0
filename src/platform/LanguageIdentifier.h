#pragma once

#include <QString>

#include <optional>

namespace corvane {

/// Tells which language a text is written in. Implementations are safe from any thread.
class LanguageIdentifier
{
public:
    virtual ~LanguageIdentifier() = default;

    /// ISO 639-1 code of the dominant language ("en", "de"), or nothing when it cannot tell.
    virtual std::optional<QString> dominantLanguage(const QString& text) const = 0;
};

} // namespace corvane
