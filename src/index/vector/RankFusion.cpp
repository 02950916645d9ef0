#include "index/vector/RankFusion.h"

#include "foundation/DebugLog.h"

#include <QHash>

#include <algorithm>
#include <cmath>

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
            print(QStringLiteral("Applied penalty to doc: original score %1, final score %2").arg(d).arg(v));
        }
        document.similarityScore = v;
        document.absoluteScore = v;
    }
    return documents;
}

DocumentList rankFusion(const DocumentList& semanticDocs, const DocumentList& textualDocs, int maxResults)
{
    DocumentList semantic = semanticDocs;
    DocumentList textual = textualDocs;
    std::stable_sort(semantic.begin(), semantic.end(),
        [](const Document& a, const Document& b) { return a.similarityScore < b.similarityScore; });
    std::stable_sort(textual.begin(), textual.end(),
        [](const Document& a, const Document& b) { return a.relevanceScore > b.relevanceScore; });

    QHash<QString, qsizetype> semanticRank;
    QHash<QString, qsizetype> textualRank;
    QStringList order;
    QHash<QString, bool> seen;
    auto visit = [&](const DocumentList& sorted, QHash<QString, qsizetype>& ranks) {
        for (qsizetype i = 0; i < sorted.size(); ++i) {
            ranks.insert(sorted[i].id, i);
            if (!seen.contains(sorted[i].id)) {
                seen.insert(sorted[i].id, true);
                order.append(sorted[i].id);
            }
        }
    };
    visit(semantic, semanticRank);
    visit(textual, textualRank);

    auto firstIndexes = [](const DocumentList& list) {
        QHash<QString, qsizetype> first;
        for (qsizetype i = 0; i < list.size(); ++i) {
            first.insert(list[i].id, first.value(list[i].id, i));
        }
        return first;
    };
    const QHash<QString, qsizetype> semanticFirst = firstIndexes(semanticDocs);
    const QHash<QString, qsizetype> textualFirst = firstIndexes(textualDocs);
    DocumentList fused;
    fused.reserve(order.size());
    for (const QString& id : order) {
        const float semanticPart = semanticRank.contains(id) ? 1.0f / float(semanticRank.value(id) + 1) : 0.0f;
        const float textualPart = textualRank.contains(id) ? 1.0f / float(textualRank.value(id) + 1) : 0.0f;
        Document document
            = semanticFirst.contains(id) ? semanticDocs[semanticFirst.value(id)] : textualDocs[textualFirst.value(id)];
        document.absoluteScore = textualPart + semanticPart;
        fused.append(std::move(document));
    }
    std::stable_sort(fused.begin(), fused.end(),
        [](const Document& a, const Document& b) { return a.absoluteScore > b.absoluteScore; });
    if (maxResults >= 0 && fused.size() > maxResults) {
        fused.resize(maxResults);
    }
    return fused;
}

} // namespace corvane
