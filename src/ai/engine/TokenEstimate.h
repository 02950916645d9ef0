#pragma once

#include "foundation/Graphemes.h"

#include <QString>

#include <optional>

namespace corvane {

class LanguageIdentifier;

/// The program's one estimate of how many model tokens a text takes: its user-perceived characters
/// divided by a characters-per-token ratio of its dominant language, rounded up. Only the first
/// 500 characters decide the language, so long texts cost no more to classify than short ones.
///
/// Ratios: Japanese, Korean, Chinese 1.5; Arabic, Hebrew, Thai, Hindi 2; English, French, German,
/// Spanish, Italian, Portuguese 4; any other language, or none recognised (no identifier
/// given), 3. The empty text is 0. Pure; any thread.
int estimateTokenCount(const QString& text, const LanguageIdentifier* language);

/// The ratio for a language code as identifiers give it ("en", "iw", "zh-TW"); 3 for none.
double charactersPerToken(const std::optional<QString>& languageCode);

} // namespace corvane
