#pragma once

#include "platform/LanguageIdentifier.h"

namespace corvane {

/// Language identification by CLD2's statistical tables. Texts too short or too mixed for a reliable
/// answer give nothing rather than a guess.
class Cld2LanguageIdentifier : public LanguageIdentifier
{
public:
    std::optional<QString> dominantLanguage(const QString& text) const override;
};

} // namespace corvane
