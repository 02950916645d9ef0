#pragma once

#include "detector/Lexicon.h"
#include "detector/Profile.h"
#include <QList>

#include <array>
#include <utility>
#include <vector>

namespace corvane::detector {

struct Word
{
    qsizetype start = 0;
    /// End of the word as a name: without a possessive "'s".
    qsizetype end = 0;
    /// End of the word as written, possessive included.
    qsizetype writtenEnd = 0;
    /// The word as written (`start` to `end`) and in lower case: views into the text and its lower-case copy.
    QStringView text;
    WordKey lower;
    bool capitalised = false;
    /// The word follows a sentence end (or starts the text), where capitals say little.
    bool sentenceStart = false;
    bool possessive = false;
    /// A single capital with its full stop ("F." in "John F. Kennedy").
    bool initial = false;
    /// What the ending says, once a rule has asked (-1 until then): the rules ask about a word many times.
    mutable signed char nounEnding = -1;
    mutable signed char townEnding = -1;
    /// Whether the word is in any name list, once a rule has asked (-1 until then).
    mutable signed char listedAsName = -1;
    /// Whether the word names a kind of firm or body ("Bank", "Stadtwerke"), once a rule has asked.
    mutable signed char organizationHead = -1;
    /// Whether the text's language counts the word as a title or a stop word, once a rule has asked.
    mutable signed char title = -1;
    mutable signed char stop = -1;
    /// Whether the word may be a German town's name rather than a noun, once a rule has asked.
    mutable signed char germanTown = -1;
    /// Whether the word as written is a legal form or a word that ends firms' names ("GmbH", "Logistik").
    mutable signed char suffix = -1;
    /// The dictionaries' spellings of the word's lower case (`WordSpelling`), once a rule has asked (-1 until then).
    mutable qint16 spellings = -1;
};

/// A word that is no word of the text, made to ask the rules about a part of one ("Welzhausens" without its "s").
inline Word partOfWord(QStringView text, QStringView lower)
{
    Word w;
    w.text = text;
    w.lower = wordKey(lower);
    w.capitalised = true;
    return w;
}

inline bool isApostrophe(QChar c)
{
    return c == u'\'' || c == u'’';
}

inline bool isWordCharacter(QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x80) {
        return (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9');
    }
    return c.isLetterOrNumber() || c.category() == QChar::Mark_NonSpacing;
}

/// A text's words in a plain array: the rules ask for words by index millions of times per text.
class WordList
{
public:
    WordList() = default;
    WordList(const WordList&) = default;
    WordList& operator=(const WordList&) = default;
    WordList(WordList&& other) noexcept
        : m_words(std::move(other.m_words))
        , m_size(std::exchange(other.m_size, 0))
    { }
    WordList& operator=(WordList&& other) noexcept
    {
        if (this != &other) {
            m_words = std::move(other.m_words);
            m_size = std::exchange(other.m_size, 0);
            other.m_words.clear();
        }
        return *this;
    }
    void reserve(qsizetype n) { m_words.reserve(std::size_t(n)); }
    /// A new word at the end, to be filled in place.
    Word& add()
    {
        ++m_size;
        // Copied from a blank word: a word made in place is zeroed by a string instruction whose start costs more
        // than copying the few registers, once per word of a text.
        static constexpr Word blank {};
        return m_words.emplace_back(blank);
    }
    void clear()
    {
        m_words.clear();
        m_size = 0;
    }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const Word& operator[](qsizetype k) const { return m_words.data()[k]; }
    const Word* begin() const { return m_words.data(); }
    const Word* end() const { return m_words.data() + m_size; }

private:
    std::vector<Word> m_words;
    // The count kept beside the vector: the rules ask it at every step of their loops over the words, and the
    // vector's own divides the span of its words by a word's size each time.
    qsizetype m_size = 0;
};

/// A text's words as the rules read them, the array and its count held by value: each word a rule asks for is then
/// one load from the reader, not two through the list, and the rules ask for words by index millions of times.
class WordView
{
public:
    WordView() = default;
    explicit WordView(const WordList& words)
        : m_data(words.begin())
        , m_size(words.size())
    { }
    qsizetype size() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    const Word& operator[](qsizetype k) const { return m_data[k]; }
    const Word* begin() const { return m_data; }
    const Word* end() const { return m_data + m_size; }

private:
    const Word* m_data = nullptr;
    qsizetype m_size = 0;
};

/// The characters that stand between a text's words, one bit each up to Latin-1's end and one bit per 64 beyond:
/// rules that look for a rare mark ("|", "—", a line break) ask first whether the text holds it at all, which
/// spares a search through every character of most texts.
class Marks
{
public:
    void clear() { *this = {}; }
    void add(char16_t u)
    {
        if (u < 0x100) {
            m_latin1[u >> 6] |= quint64(1) << (u & 63);
        } else {
            m_beyond |= quint64(1) << (u & 63);
        }
    }
    /// False when `u` stands nowhere between the words; true may be a false alarm beyond Latin-1. Asked of a word
    /// character, an apostrophe, a hyphen or a full stop, which words hold, it says nothing of the words.
    bool mayHold(char16_t u) const
    {
        return u < 0x100 ? (m_latin1[u >> 6] >> (u & 63)) & 1 : (m_beyond >> (u & 63)) & 1;
    }

private:
    std::array<quint64, 4> m_latin1 {};
    quint64 m_beyond = 0;
};

/// A text's words and the lower-case copy of the text that their `lower` views point into.
struct Split
{
    WordList words;
    /// The text with every word in lower case, and what stands between the words as written: the words of a run
    /// that stand a blank apart are their phrase here without joining them.
    QString lower;
    /// The lower case of the few words whose lower case is longer or shorter than they are ("İ").
    QList<QString> odd;
    /// The accented capitalised words without their accents, each at its place in `lower`: what `WordKey::folded`
    /// points into. Sized to the text only once a text has such a word.
    QString folded;
    /// Every character that no word holds.
    Marks marks;
};

/// Each lower-case letter of Latin-1 and Latin Extended-A as its plain letter ("é" → "e", "ł" → "l"), 0 for one
/// that has none or is plain already. Letters that fold to two ("ß", "æ") are left out: a folded word keeps its
/// length, so that its view stands where the word does.
const std::array<char16_t, 0x180>& plainLetterOf();

/// What splitting asks of a character: the answers for the first 256 are looked up, not computed.
enum CharacterClass : quint8
{
    wordCharacter = 1,
    digit = 2,
    upper = 4,
    letter = 8,
    nonSpacingMark = 16,
};

inline quint8 classify(QChar c)
{
    return (isWordCharacter(c) ? wordCharacter : 0) | (c.isDigit() ? digit : 0) | (c.isUpper() ? upper : 0)
        | (c.isLetter() ? letter : 0) | (c.category() == QChar::Mark_NonSpacing ? nonSpacingMark : 0);
}

const std::array<quint8, 256>& latin1Classes();

/// `reuse`: the split of an earlier text, whose buffers take this one's words instead of new ones.
Split words(const QString& text, const Profile& profile, Split&& reuse = {});

/// Whether any UTF-16 unit of `text` is a surrogate, four units at a time: asked of a whole stretch of text.
bool hasSurrogate(QStringView text);

/// Only blanks, "&" or a hyphen between two words of one name.
bool joinable(const QString& text, qsizetype from, qsizetype to);

/// Words of a text joined by blanks in lower case: a view into the text's lower-case copy when they stand a blank
/// apart there, else joined here.
struct Phrase : WordKey
{
    QString joined;
};

/// Whether `text`, split into `split`, holds a multiplication sign, or an "x" between blanks, that may count an
/// item. The sign is looked for only where the split's marks may hold it, and such an "x" is a word of its own.
bool mayCountItems(const Split& split, QStringView text);

} // namespace corvane::detector
