#pragma once

#include "index/fulltext/WordTagger.h"

#include <QString>
#include <QStringList>

namespace corvane::fts {

/// Turns user text into FTS5 match texts. Every builder strips the characters that FTS5's query
/// syntax reserves before it adds syntax of its own, and wraps a term in double quotes (a phrase)
/// whenever it still holds a character that is not a bare-word character, so the engine never
/// refuses a match text built from a question. The match text is always bound as a parameter.

/// The question reduced to its content words, then the dates it held (last date first), separated by
/// single spaces. "" for an empty question or one holding Han, Hiragana, Katakana or Hangul.
QString replaceStopWords(const QString& query, const WordTagger& tagger);

/// Splits at spaces, drops "'s" endings and other apostrophes, the reserved characters and pieces
/// without a letter, mark or digit; quotes what is left when it is not a bare word.
QString quoteFTS5SpecialTokens(const QString& text);

/// `bm25Query`'s match text: every term bound to the content and context columns when the store
/// has a context column; the terms alone otherwise. "" when there is no term.
QString contentAndContextQuery(const QString& ftsTerms, bool includeContext);

/// Terms joined by `separator` (" AND ", " OR "), in "{content context}: (…)" when `includeContext`.
QString contentAndContextOperatorQuery(const QStringList& terms, const QString& separator, bool includeContext);

/// The terms of `bm25ANDQuery` (pieces longer than `minLength - 1` characters of the quoted text).
QStringList operatorTerms(const QString& text, qsizetype minLength);

/// The prefix terms of `bm25PrefixQuery`: whole dates as phrases, other tokens of 3+ characters
/// cleaned and given a "*".
QStringList prefixTerms(const QString& text);

/// The terms of `bm25ContextQuery`: lower-cased pieces of 3+ characters with a letter, each with "*".
QStringList contextTerms(const QString& query);

/// "{context content}: (t1* OR t2*)"; "" when there is no term.
QString contextMatchText(const QStringList& terms);

/// True when FTS5 accepts the text as a bare word (ASCII letters and digits, "_", any non-ASCII).
bool isBareWord(const QString& term);
QString removeReservedCharacters(QString text);
bool hasLetterMarkOrDigit(const QString& text);

} // namespace corvane::fts
