/*
 * Gives each label word a trie id that indexes its folded form.
 */
#include "redaction/LabelWords.h"

namespace corvane {

LabelWords::LabelWords(const QSet<QString>& words)
{
    for (const QString& word : words) {
        m_folded.append(WordTrie::fold(word));
        // Runs after the append: the first id is 1 - 1 = 0.
        m_trie.insert(word, int(m_folded.size() - 1));
    }
}

} // namespace corvane
