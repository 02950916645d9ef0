#include "foundation/WordTrie.h"

#include <unicode/unistr.h>

#include <algorithm>

namespace corvane {

QString WordTrie::fold(QStringView word)
{
    icu::UnicodeString folded(reinterpret_cast<const UChar*>(word.utf16()), int32_t(word.size()));
    folded.foldCase();
    return QString(reinterpret_cast<const QChar*>(folded.getBuffer()), folded.length());
}

void WordTrie::insert(const QString& word, int id)
{
    const QString folded = fold(word);
    if (folded.size() >= 2 && folded[0].unicode() < 0x80 && folded[1].unicode() < 0x80) {
        const unsigned bit = (unsigned(folded[0].unicode()) << 7) | folded[1].unicode();
        m_pairs[bit >> 6] |= quint64(1) << (bit & 63);
    }
    if (!folded.isEmpty() && std::all_of(folded.begin(), folded.end(), [](QChar c) { return c.unicode() < 0x80; })) {
        const unsigned bit = asciiShape(folded);
        m_asciiShapes[bit >> 6] |= quint64(1) << (bit & 63);
    }
    int node = 0;
    for (QChar qc : folded) {
        const char16_t c = qc.unicode();
        int next = child(node, c);
        if (next < 0) {
            next = int(m_nodes.size());
            if (c < 128) {
                m_nodes[size_t(node)].ascii[c] = next;
            } else {
                m_nodes[size_t(node)].children.push_back({ c, next });
            }
            m_nodes.push_back(Node {});
        }
        node = next;
    }
    if (node > 0) {
        m_nodes[size_t(node)].ids.push_back(id);
    }
}

} // namespace corvane
