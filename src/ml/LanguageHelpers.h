#pragma once

#include <QLocale>
#include <QString>

#include <optional>

namespace corvane {

class LanguageIdentifier;

/// The name of the language of the whole text, or nothing.
std::optional<QString> detectLanguageNew(const LanguageIdentifier& identifier, const QString& text);
/// The name of the language of the text's first 100 characters (as a reader counts them), or nothing.
std::optional<QString> detectLanguage(const LanguageIdentifier& identifier, const QString& text);

/// The English name of an ISO 639-1 code ("fr" → "French"), or nothing for a code Qt does not know.
std::optional<QString> languageDisplayName(const QString& code);

/// How positive the first paragraph of an English text reads, from -1 to 1, by the AFINN-165 word
/// list: the mean score of the words and phrases it lists, over its range of 5. Texts in other
/// languages, and texts with no listed word, score 0.
double getSentiment(const LanguageIdentifier& identifier, const QString& text);

} // namespace corvane
