#pragma once

#include "foundation/WordTrie.h"

#include <QSet>
#include <QString>
#include <QStringList>

namespace corvane {

/// The first words of the labels that keyword patterns start with, folded, and the trie a scan looks
/// them up in. Building the trie costs more than scanning a short text, so a word list's is built
/// once and then only read: scans on several threads share it.
class LabelWords
{
public:
    /// `words` in any case.
    explicit LabelWords(const QSet<QString>& words);

    const WordTrie& trie() const { return m_trie; }
    /// The folded word under the trie's id `id`.
    const QString& folded(int id) const { return m_folded[id]; }

private:
    WordTrie m_trie;
    QStringList m_folded;
};

} // namespace corvane
