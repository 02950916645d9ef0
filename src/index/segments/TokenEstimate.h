#pragma once

#include <QString>

#include <functional>
#include <optional>

namespace corvane {

class LanguageIdentifier;

/// Counts the tokens a text costs in a model's context.
using TokenEstimator = std::function<qint64(const QString&)>;

/// The program's one estimate of how many model tokens a text takes: its user-perceived characters
/// divided by a characters-per-token ratio of its dominant language, rounded up. Only the first
/// 500 characters decide the language, so long texts cost no more to classify than short ones.
///
/// Ratios: Japanese, Korean, Chinese 1.5; Arabic, Hebrew, Thai, Hindi 2; English, French, German,
/// Spanish, Italian, Portuguese 4; any other language, or none recognised, 3. Without an
/// identifier the script of most letters among those 500 characters stands for the language
/// (Han, kana and Hangul 1.5; Arabic, Hebrew, Thai and Devanagari 2; Latin 4; any other 3), so
/// callers that have no identifier still measure with the same ratios. The empty text is 0.
/// Pure; any thread.
int estimateTokenCount(const QString& text, const LanguageIdentifier* language);

/// `estimateTokenCount` without an identifier, as a `TokenEstimator`.
qint64 scriptTokenEstimate(const QString& text);

/// The ratio for a language code as identifiers give it ("en", "iw", "zh-TW"); 3 for none.
double charactersPerToken(const std::optional<QString>& languageCode);

} // namespace corvane
