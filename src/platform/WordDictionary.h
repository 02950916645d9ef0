#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <array>

namespace corvane {

/// How the plain word lists of English, German, French and Spanish spell a word: in lower case (a common word), or
/// with a capital (a German noun, an English proper name). Flags of one word, several at once.
enum WordSpelling : quint8
{
    englishWord = 1,
    germanWord = 2,
    frenchWord = 4,
    spanishWord = 8,
    germanNoun = 16,
    englishProperName = 32,
    otherCapitalised = 64,
};

/// The four languages' dictionaries as one index of word hashes (`gazetteer::hashWord` of the word in lower case),
/// each with the spellings the lists give it. The index is built from the Debian word lists when the program is
/// built and shipped as a resource; the program reads it in place, so it costs its size (about 7 MB) in the
/// program's file and, once asked, a table of 256 KB. Immutable after construction, so safe from any thread.
class WordDictionary
{
public:
    /// An index as the build writes it: little-endian 64-bit entries, sorted, each a word's hash with its low byte
    /// replaced by the word's `WordSpelling` flags. An index of another size holds nothing.
    explicit WordDictionary(QByteArray index);

    /// The shipped index, read on first use; empty (every word unknown) if the resource is missing.
    static const WordDictionary& shipped();

    /// The `WordSpelling` flags of the word with this hash; 0 for a word no list holds.
    quint8 spellings(quint64 hash) const;
    quint8 spellings(QStringView lowerCaseWord) const;
    qsizetype size() const { return m_count; }

private:
    quint64 entry(qsizetype at) const;

    QByteArray m_index;
    qsizetype m_count = 0;
    /// Where the entries whose hash starts with each 16-bit prefix begin; the last one is `m_count`.
    std::array<quint32, 65537> m_starts {};
};

} // namespace corvane
