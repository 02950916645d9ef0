#include "index/vector/RankFusion.h"

#include "foundation/DebugLog.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace corvane {

DocumentList simpleScoreAveragingForBM25(DocumentList documents)
{
    if (documents.isEmpty()) {
        return documents;
    }
    const auto [lo, hi] = std::minmax_element(documents.cbegin(), documents.cend(),
        [](const Document& a, const Document& b) { return a.relevanceScore < b.relevanceScore; });
    const float low = lo->relevanceScore;
    const float high = hi->relevanceScore;
    for (Document& document : documents) {
        float v = high - document.relevanceScore;
        if (high != low) {
            v = v / (high - low);
        }
        document.relevanceScore = v;
        document.absoluteScore = v;
    }
    return documents;
}

DocumentList simpleScoreAveraging(DocumentList documents)
{
    if (documents.isEmpty()) {
        return documents;
    }
    const auto [lo, hi] = std::minmax_element(documents.cbegin(), documents.cend(),
        [](const Document& a, const Document& b) { return a.similarityScore < b.similarityScore; });
    const float low = lo->similarityScore;
    float range = hi->similarityScore - low;
    if (range == 0.0f) {
        range = 1.0f;
    }
    for (Document& document : documents) {
        const float d = document.similarityScore;
        float v = 1.0f - (d - low) / range;
        if (d > 0.7f) {
            const float excess = d + -0.7f;
            v = v * (1.0f - (excess / 0.3f) * 0.3f);
            // The numbers go in as they are: a line built here would be formatted for every hit,
            // logged or not.
            print("Applied penalty to doc: original score", d, "final score", v);
        }
        document.similarityScore = v;
        document.absoluteScore = v;
    }
    return documents;
}

DocumentList rankFusion(const DocumentList& semanticDocs, const DocumentList& textualDocs, int maxResults)
{
    // The lists are ranked through their indexes, so a chunk is copied once, into the answer.
    const auto sortedIndexes = [](const DocumentList& list, auto before) {
        std::vector<qsizetype> order(size_t(list.size()));
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(
            order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return before(list[a], list[b]); });
        return order;
    };
    const std::vector<qsizetype> semantic = sortedIndexes(
        semanticDocs, [](const Document& a, const Document& b) { return a.similarityScore < b.similarityScore; });
    const std::vector<qsizetype> textual = sortedIndexes(
        textualDocs, [](const Document& a, const Document& b) { return a.relevanceScore > b.relevanceScore; });

    /// Per chunk id: its rank in each sorted list (the last place it holds there) and its first
    /// copy in each given list; -1 where it is not in that list.
    struct Entry
    {
        qsizetype semanticRank = -1;
        qsizetype textualRank = -1;
        qsizetype semanticFirst = -1;
        qsizetype textualFirst = -1;
    };
    QHash<QString, Entry> entries;
    entries.reserve(semanticDocs.size() + textualDocs.size());
    QStringList order;
    const auto rank = [&](const DocumentList& list, const std::vector<qsizetype>& sorted, qsizetype Entry::*place) {
        for (size_t i = 0; i < sorted.size(); ++i) {
            const QString& id = list[sorted[i]].id;
            const qsizetype known = entries.size();
            Entry& entry = entries[id];
            if (entries.size() != known) {
                order.append(id);
            }
            entry.*place = qsizetype(i);
        }
    };
    const auto firstCopies = [&](const DocumentList& list, qsizetype Entry::*first) {
        for (qsizetype i = 0; i < list.size(); ++i) {
            Entry& entry = entries[list[i].id];
            if (entry.*first < 0) {
                entry.*first = i;
            }
        }
    };
    rank(semanticDocs, semantic, &Entry::semanticRank);
    rank(textualDocs, textual, &Entry::textualRank);
    firstCopies(semanticDocs, &Entry::semanticFirst);
    firstCopies(textualDocs, &Entry::textualFirst);
    DocumentList fused;
    fused.reserve(order.size());
    for (const QString& id : order) {
        const Entry entry = entries.value(id);
        const float semanticPart = entry.semanticRank >= 0 ? 1.0f / float(entry.semanticRank + 1) : 0.0f;
        const float textualPart = entry.textualRank >= 0 ? 1.0f / float(entry.textualRank + 1) : 0.0f;
        fused.append(entry.semanticFirst >= 0 ? semanticDocs[entry.semanticFirst] : textualDocs[entry.textualFirst]);
        fused.back().absoluteScore = textualPart + semanticPart;
    }
    std::stable_sort(fused.begin(), fused.end(),
        [](const Document& a, const Document& b) { return a.absoluteScore > b.absoluteScore; });
    if (maxResults >= 0 && fused.size() > maxResults) {
        fused.resize(maxResults);
    }
    return fused;
}

} // namespace corvane
