#pragma once

#include "platform/WordHash.h"
#include <QString>
#include <QStringList>
#include <algorithm>
#include <array>
#include <initializer_list>
#include <vector>

namespace corvane::detector {

// The word hash is the platform's, shared with the dictionaries the build makes, which keep their own namespace.
using gazetteer::hashWord;

/// Whether `word` ends in `end`, letter for letter: the rules ask this of long lists of endings for every
/// capitalised word, and the general comparison is several times slower.
inline bool endsIn(QStringView word, QStringView end)
{
    return word.size() >= end.size() && std::equal(end.begin(), end.end(), word.end() - end.size());
}

/// Whether `text` starts with `start`, letter for letter: asked at every blank of a text, where the general
/// comparison costs more than the few letters it compares.
inline bool startsIn(QStringView text, QStringView start)
{
    return text.size() >= start.size() && std::equal(start.begin(), start.end(), text.begin());
}

/// Where `c` first stands in `text` from `from` on, or -1: the general search costs more than a word's few letters,
/// and less than a walk over a line or a whole text, which it reads many characters at a time.
inline qsizetype indexOfChar(QStringView text, char16_t c, qsizetype from = 0)
{
    if (text.size() - from > 64) {
        return text.indexOf(QChar(c), from);
    }
    for (qsizetype k = from; k < text.size(); ++k) {
        if (text[k].unicode() == c) {
            return k;
        }
    }
    return -1;
}

/// `text.trimmed()` without the call: the rules trim the few characters between two words.
inline QStringView trim(QStringView text)
{
    qsizetype from = 0;
    qsizetype to = text.size();
    while (from < to && text[from].isSpace()) {
        ++from;
    }
    while (to > from && text[to - 1].isSpace()) {
        --to;
    }
    return text.sliced(from, to - from);
}

/// `use(lower)` of `word` in lower case, lowered on the stack where its letters are Latin-1, which lower one for one
/// as `QString::toLower` lowers them: the redactor asks this of every mention of a known name a long text repeats,
/// where a new string each time costs more than the lookup it serves.
template<typename Use> decltype(auto) inLowerCase(QStringView word, Use&& use)
{
    constexpr qsizetype onStack = 64;
    if (word.size() <= onStack && std::all_of(word.begin(), word.end(), [](QChar c) { return c.unicode() < 0x100; })) {
        char16_t lowered[onStack];
        for (qsizetype k = 0; k < word.size(); ++k) {
            const char16_t u = word[k].unicode();
            lowered[k] = u >= u'A' && u <= u'Z' ? char16_t(u + 0x20) : u < 0x80 ? u : QChar(u).toLower().unicode();
        }
        return use(QStringView(lowered, word.size()));
    }
    const QString lowered = word.toString().toLower();
    return use(QStringView(lowered));
}

/// A word and its `hashWord`.
struct WordKey
{
    QStringView text;
    quint64 hash = 0;
    /// The word without its accents, as long as `text`, where the lists of names may hold it so ("rosalia" for
    /// "Rosalía"); null for a word with none, or one whose accented or plain spelling is a common word.
    const QChar* folded = nullptr;
};

inline WordKey wordKey(QStringView word)
{
    return { word, hashWord(word) };
}

/// A set of lower-case words, looked up by a word's view and hash without building a string: the rules ask
/// dozens of these sets about every capitalised word, and in German (where every noun has a capital) nearly
/// every answer is "no". Two bits per entry from the hash answer most of those without touching the table.
class WordSet
{
public:
    WordSet() = default;
    WordSet(std::initializer_list<QString> words)
    {
        for (const QString& w : words) {
            insert(w);
        }
    }

    void insert(const QString& word)
    {
        const WordKey key = wordKey(word);
        if (contains(key)) {
            return;
        }
        m_words.append(word);
        if (m_words.size() * 2 > qsizetype(m_slots.size())) {
            rebuild();
        } else {
            place(m_words.size() - 1, key.hash);
        }
    }
    WordSet& unite(const WordSet& other)
    {
        for (const QString& w : other) {
            insert(w);
        }
        return *this;
    }

    bool contains(QStringView word) const { return contains(wordKey(word)); }
    Q_ALWAYS_INLINE bool contains(const WordKey& key) const
    {
        const quint64 h = key.hash;
        const quint64* bits = m_bits.data();
        const quint64 a = h & m_bitMask;
        const quint64 b = (h >> 20) & m_bitMask;
        if (!(bits[a >> 6] >> (a & 63) & 1) || !(bits[b >> 6] >> (b & 63) & 1)) {
            return false;
        }
        return holds(key);
    }
    qsizetype size() const { return m_words.size(); }
    bool isEmpty() const { return m_words.isEmpty(); }
    QStringList::const_iterator begin() const { return m_words.cbegin(); }
    QStringList::const_iterator end() const { return m_words.cend(); }

private:
    struct Slot
    {
        /// The entry's index plus one; 0 marks an empty slot.
        quint32 entry = 0;
        quint32 tag = 0;
    };

    Q_NEVER_INLINE bool holds(const WordKey& key) const
    {
        const Slot* slots = m_slots.data();
        const quint32 tag = quint32(key.hash);
        for (quint64 s = (key.hash >> 40) & m_slotMask;; s = (s + 1) & m_slotMask) {
            const Slot& slot = slots[s];
            if (slot.entry == 0) {
                return false;
            }
            if (slot.tag == tag) {
                const QString& entry = m_words.at(slot.entry - 1);
                if (entry.size() == key.text.size() && std::equal(key.text.begin(), key.text.end(), entry.begin())) {
                    return true;
                }
            }
        }
    }
    void place(qsizetype index, quint64 h)
    {
        Slot* slots = m_slots.data();
        quint64 s = (h >> 40) & m_slotMask;
        while (slots[s].entry != 0) {
            s = (s + 1) & m_slotMask;
        }
        slots[s] = { quint32(index + 1), quint32(h) };
        const quint64 a = h & m_bitMask;
        const quint64 b = (h >> 20) & m_bitMask;
        m_bits[a >> 6] |= quint64(1) << (a & 63);
        m_bits[b >> 6] |= quint64(1) << (b & 63);
    }
    void rebuild()
    {
        std::size_t slots = 16;
        while (qsizetype(slots) < m_words.size() * 2) {
            slots *= 2;
        }
        // 16 bits per slot pair: two of them set per entry.
        m_slots.assign(slots, Slot {});
        m_slotMask = slots - 1;
        m_bits.assign(slots / 8, 0);
        m_bitMask = slots * 8 - 1;
        for (qsizetype k = 0; k < m_words.size(); ++k) {
            place(k, hashWord(m_words.at(k)));
        }
    }

    QStringList m_words;
    std::vector<Slot> m_slots;
    // An empty set has one word of bits, none set, so that a lookup needs no test for emptiness.
    std::vector<quint64> m_bits = std::vector<quint64>(1, 0);
    quint64 m_slotMask = 0;
    quint64 m_bitMask = 63;
};

/// A list of given names or surnames. The lists hold many names in one spelling only, accented or plain ("rosalia",
/// "siobhan" beside "siobhán"), and writers add or drop the accents of a name as they please: a word no entry holds as
/// written is asked again without its accents. Only names are asked so: a common word folded ("été", "rosé") would
/// meet an unrelated one.
class NameSet : public WordSet
{
public:
    NameSet() = default;
    NameSet(WordSet set)
        : WordSet(std::move(set))
    { }

    using WordSet::contains;
    Q_ALWAYS_INLINE bool contains(const WordKey& key) const
    {
        return WordSet::contains(key) || (key.folded != nullptr && containsFolded(key));
    }

private:
    Q_NEVER_INLINE bool containsFolded(const WordKey& key) const
    {
        const QStringView folded(key.folded, key.text.size());
        return WordSet::contains(WordKey { folded, hashWord(folded) });
    }
};

/// A list of word endings, asked by the word's last letter: the rules ask long lists of endings about every
/// capitalised word, and most endings cannot match its last letter.
class Endings
{
public:
    Endings(std::initializer_list<QString> endings)
    {
        // By the last two letters, unless an ending is shorter.
        m_lastTwo = std::all_of(endings.begin(), endings.end(), [](const QString& end) { return end.size() >= 2; });
        qsizetype index = 0;
        for (const QString& end : endings) {
            m_byLast[bucket(end)].push_back({ end, index++ });
        }
    }

    /// The first ending in the list's order that `word` ends in and `accept(ending, index)` takes, or null.
    template<typename Accept> const QString* first(QStringView word, Accept accept) const
    {
        if (word.size() < (m_lastTwo ? 2 : 1)) {
            return nullptr;
        }
        for (const Entry& e : m_byLast[bucket(word)]) {
            if (endsIn(word, e.end) && accept(e.end, e.index)) {
                return &e.end;
            }
        }
        return nullptr;
    }
    const QString* first(QStringView word) const
    {
        return first(word, [](const QString&, qsizetype) { return true; });
    }
    /// Whether `word` ends in one of the endings with at least `before` letters ahead of it.
    bool any(QStringView word, qsizetype before = 0) const
    {
        return first(word, [&word, before](const QString& end, qsizetype) {
            return word.size() >= end.size() + before;
        }) != nullptr;
    }
    /// The length of the longest ending that `word` has with at least `before` letters ahead of it; 0 when none.
    qsizetype longest(QStringView word, qsizetype before = 0) const
    {
        qsizetype most = 0;
        first(word, [&word, before, &most](const QString& end, qsizetype) {
            if (word.size() >= end.size() + before) {
                most = std::max(most, end.size());
            }
            return false;
        });
        return most;
    }

private:
    struct Entry
    {
        QString end;
        qsizetype index;
    };
    std::size_t bucket(QStringView word) const
    {
        const char16_t last = word.back().unicode();
        return (m_lastTwo ? last * 31u + word[word.size() - 2].unicode() : last) & 127u;
    }
    bool m_lastTwo = false;
    std::array<std::vector<Entry>, 128> m_byLast;
};

} // namespace corvane::detector
