#pragma once

#include <QString>
#include <QStringView>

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
    int find(QStringView word) const;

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
    template<typename Found> void walk(QStringView folded, bool whole, Found&& found) const;

    std::vector<Node> m_nodes { Node {} };
};

template<typename Found> void WordTrie::walk(QStringView folded, bool whole, Found&& found) const
{
    int node = 0;
    for (qsizetype i = 0; i < folded.size(); ++i) {
        char16_t c = folded[i].unicode();
        if (c >= u'A' && c <= u'Z') {
            c = char16_t(c + 32);
        }
        node = child(node, c);
        if (node < 0) {
            return;
        }
        if (!whole || i + 1 == folded.size()) {
            for (int id : m_nodes[size_t(node)].ids) {
                found(id, i + 1);
            }
        }
    }
}

template<typename Found> void WordTrie::forEachPrefix(QStringView word, Found&& found) const
{
    for (QChar c : word) {
        if (c.unicode() >= 0x80) {
            const QString folded = fold(word);
            walk(folded, false, found);
            return;
        }
    }
    walk(word, false, found);
}

} // namespace corvane
