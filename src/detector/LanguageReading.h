#pragma once

#include "detector/Words.h"
#include <optional>

namespace corvane::detector {

/// How much of a text speaks for each of the four languages: the function words of each, and the letters and marks
/// only one of them writes ("¿", "ñ", "ß", "ç").
std::array<int, languageCount> languageEvidence(const QString& text, const WordList& all);

/// The language the text is most likely written in when the identifier could not tell: the one its function words
/// and letters speak for most, English when nothing does.
Language guessLanguage(const QString& text, const WordList& all);

std::optional<Language> knownLanguage(const QString& code);

/// at a blank, else at `from + length` and a bit.
qsizetype stretchEnd(const QString& text, qsizetype from, qsizetype length);

const char* languageCode(Language language);

/// The language a text is read in: the identifier's, but for a short text whose own function words and letters
/// speak only for another of the four. The identifier tells a short text's language poorly ("oye Maider, ¿vienes a
/// la cena?" passes for English), where a longer one always has words of its own language.
QString readingLanguage(const QString& text, const QString& identified);

} // namespace corvane::detector
