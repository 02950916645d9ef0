#pragma once

#include "text/AttributedText.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QVariant>

#include <vector>

namespace corvane {

class Clock;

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

/// 999 → "999", 1,500 → "1.5K", 999,999 → "1000K", 2,000,000 → "2M" (up to two fraction digits,
/// no grouping, the locale's decimal separator).
QString numberInKsOrMillions(qint64 count, const QLocale& locale = QLocale());
/// Rounded up to two decimals and shown with exactly two, grouped: 0.001 → "0.01".
QString formatNumber(double value, const QLocale& locale = QLocale());
/// Grouped decimal form: 1234567 → "1,234,567".
QString formatNumber(qint64 value, const QLocale& locale = QLocale());
/// The instant in the locale's medium date and time forms, followed by " (Local time)".
QString msToDate(
    qint64 timestampMillis, const QLocale& locale = QLocale(), const QTimeZone& zone = QTimeZone::systemTimeZone());
/// The clock's current time as "yyyy-MM-dd HH:mm:ss" in `zone`.
QString getCurrentLocalTime(const Clock& clock, const QTimeZone& zone = QTimeZone::systemTimeZone());

/// The text form of a loosely typed value: texts as they are, numbers in their shortest form
/// (Booleans "1" and "0"), data as UTF-8 (empty when not valid), dates, addresses, lists joined
/// with ", ", and "nil" for an absent value.
QString anyToString(const QVariant& value);

/// `size` vectors of `dimension` uniform random floats in [0, 1), vector i's first component
/// raised by i / 1000, flat. Empty when either count is not positive.
std::vector<float> generateRandomVectors(int dimension, int size);

/// One word-level change between two texts.
struct WordChange
{
    enum class Kind
    {
        Insert,
        Delete,
        Replace,
    };
    Kind kind = Kind::Insert;
    /// Position in the old word list (deletions, replacements) or the new one (insertions).
    int index = 0;
    /// The inserted or deleted word; for a replacement the new word.
    AttributedText word;
    /// For a replacement, the word it replaces.
    AttributedText oldWord;
};

/// The word changes that turn `oldText` into `newText` (both read as Markdown and split at
/// blanks), by minimal edit distance, in text order. Attributes count: a word that only became
/// bold is a replacement.
std::vector<WordChange> getDiff(const QString& oldText, const QString& newText);

/// The machine's processor architecture ("x86_64", "aarch64").
QString getCPUArchitecture();

/// Always true: the floater's super command is on.
inline bool isFloaterSuperCommandEnabled()
{
    return true;
}

/// Repeating-key XOR of the UTF-8 bytes with `saltKey`, in Base64. Scrambles, does not protect:
/// anyone with the salt reverses it, so it must never be the only guard of a secret. An empty
/// salt gives the text's bytes unchanged.
QString encryptKeyXOR(const QString& text, const QString& saltKey);

} // namespace corvane
