#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

namespace corvane {

/// The text without trailing blanks (spaces, tabs, other space separators); line breaks stay,
/// and so do blanks before a final line break.
QString trimTrailingSpaces(const QString& text);
/// The text without leading blanks and line breaks.
QString trimLeadingSpaces(const QString& text);
/// The prefix `substring` removed once if present, then the suffix once if present.
QString trimming(const QString& text, const QString& substring);
/// The first `limit` characters (grapheme clusters) and "..." when the text is longer.
QString truncated(const QString& text, int limit);
/// The character (grapheme cluster) at `offset`, or "" past the end.
QString characterAt(const QString& text, int offset);
/// True when every character is a blank or a line break (also for the empty text).
bool isOnlyNewlinesAndSpaces(const QString& text);
/// Consecutive pieces of `length` characters (grapheme clusters), the last possibly shorter.
/// Empty for the empty text or a length below 1.
QStringList splitIntoChunks(const QString& text, int length);
/// MD5 of the UTF-8 bytes, 32 lower-case hexadecimal digits.
QString md5(const QString& text);
/// Line feed, carriage return, tab, NUL and '"' written as backslash escapes (the backslash
/// itself is not escaped).
QString escapeSpecialCharacters(const QString& text);
/// The host of the text taken as an address; "" when it is none or has no host.
QString extractHostName(const QString& text);

/// The text form of a loosely typed value: texts as they are, numbers in their shortest form
/// (Booleans "1" and "0"), data as UTF-8 (empty when not valid), dates, addresses, lists joined
/// with ", ", and "nil" for an absent value.
QString anyToString(const QVariant& value);
} // namespace corvane
