#pragma once

#include <QString>
#include <QStringView>

#include <algorithm>
#include <array>
#include <vector>

namespace corvane {

/// A set of words looked up case-insensitively, with full case folding ("STRAẞE" is "strasse"),
/// without building a string per lookup: scanners of long texts ask it about every word they pass.
class WordTrie
{
public:
    /// Adds `word` (any case) under `id`.
    void insert(const QString& word, int id);

    /// Calls `found(id, length)` for every entry that `word` starts with, shortest first; `length` is
    /// that of the entry after folding.
    template<typename Found> void forEachPrefix(QStringView word, Found&& found) const;

    /// The id of the entry equal to `word`, or -1.
    int find(QStringView word) const
    {
        // Most words of a text share no first two letters with any entry.
        if (word.size() >= 2 && word[0].unicode() < 0x80 && word[1].unicode() < 0x80
            && !hasPair(asciiLower(word[0].unicode()), asciiLower(word[1].unicode()))) {
            return -1;
        }
        int result = -1;
        walk(word, true, [&result](int id, qsizetype) { result = id; });
        return result;
    }

    /// As `find`, for a word of ASCII units only, which folds to its lower case: most such words share no length
    /// and first, second and last letters with any entry, which one bit tells where their first two letters would
    /// not.
    int findAscii(QStringView word) const
    {
        if (word.isEmpty() || !hasAsciiShape(word)) {
            return -1;
        }
        return find(word);
    }

    /// `word` with full case folding.
    static QString fold(QStringView word);

private:
    struct Node
    {
        /// ASCII children by code, -1 where there is none; others in a short list.
        std::array<int, 128> ascii;
        std::vector<std::pair<char16_t, int>> children;
        std::vector<int> ids;
        Node() { ascii.fill(-1); }
    };
    int child(int node, char16_t c) const
    {
        const Node& n = m_nodes[size_t(node)];
        if (c < 128) {
            return n.ascii[c];
        }
        for (const auto& [key, next] : n.children) {
            if (key == c) {
                return next;
            }
        }
        return -1;
    }
    /// Walks `word` folded, folding as it goes.
    template<typename Found> void walk(QStringView word, bool whole, Found&& found) const;
    static char16_t asciiLower(char16_t c) { return c >= u'A' && c <= u'Z' ? char16_t(c + 32) : c; }
    bool hasPair(char16_t first, char16_t second) const
    {
        const unsigned bit = (unsigned(first) << 7) | second;
        return (m_pairs[bit >> 6] >> (bit & 63)) & 1;
    }

    /// The bit of a word's length and first, second and last units, lowered: `word` is ASCII and not empty.
    static unsigned asciiShape(QStringView word)
    {
        const qsizetype size = word.size();
        const unsigned key = (unsigned(asciiLower(word[0].unicode())) << 21)
            | (unsigned(asciiLower(word[size > 1 ? 1 : 0].unicode())) << 14)
            | (unsigned(asciiLower(word[size - 1].unicode())) << 7) | unsigned(std::min<qsizetype>(size, 127));
        return (key * 0x9E3779B1u) >> (32 - asciiShapeBits);
    }
    bool hasAsciiShape(QStringView word) const
    {
        const unsigned bit = asciiShape(word);
        return (m_asciiShapes[bit >> 6] >> (bit & 63)) & 1;
    }

    std::vector<Node> m_nodes { Node {} };
    /// The first two units of every entry, folded, where both are ASCII.
    std::array<quint64, 128 * 128 / 64> m_pairs {};
    static constexpr int asciiShapeBits = 14;
    /// `asciiShape` of every entry that folds to ASCII alone; no ASCII word folds to any other.
    std::array<quint64, (1u << asciiShapeBits) / 64> m_asciiShapes {};
};

template<typename Found> void WordTrie::walk(QStringView word, bool whole, Found&& found) const
{
    int node = 0;
    qsizetype offset = 0;
    QString rest;
    QStringView folded = word;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        char16_t c = folded[i].unicode();
        if (c >= 0x80 && rest.isNull()) {
            // Folding maps each character on its own. Latin letters but "ß", "İ" and "ŉ" fold to one
            // unit, as the simple folding has it; for any other the rest of the word is folded only
            // when the walk gets this far, which most words never do.
            if (c < 0x180 && c != 0xdf && c != 0x130 && c != 0x149) {
                c = QChar::toCaseFolded(c);
            } else {
                rest = fold(folded.mid(i));
                offset = i;
                folded = rest;
                i = -1;
                continue;
            }
        }
        if (c >= u'A' && c <= u'Z') {
            c = char16_t(c + 32);
        }
        node = child(node, c);
        if (node < 0) {
            return;
        }
        if (!whole || i + 1 == folded.size()) {
            for (int id : m_nodes[size_t(node)].ids) {
                found(id, offset + i + 1);
            }
        }
    }
}

template<typename Found> void WordTrie::forEachPrefix(QStringView word, Found&& found) const
{
    if (word.size() >= 2 && word[0].unicode() < 0x80 && word[1].unicode() < 0x80
        && !hasPair(asciiLower(word[0].unicode()), asciiLower(word[1].unicode()))) {
        // No entry of two letters or more starts the word: only a one-letter entry can.
        const int node = child(0, asciiLower(word[0].unicode()));
        if (node >= 0) {
            for (int id : m_nodes[size_t(node)].ids) {
                found(id, 1);
            }
        }
        return;
    }
    walk(word, false, found);
}

} // namespace corvane
