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

DocumentList rankFusion(DocumentList semanticDocs, DocumentList textualDocs, int maxResults)
{
    // The full-text hits were made on another thread before the vector scan, which leaves nothing
    // else in the caches, ended: their lines and ids are asked for all at once rather than waited
    // for one by one.
    for (const Document& document : std::as_const(textualDocs)) {
        __builtin_prefetch(&document);
        __builtin_prefetch(reinterpret_cast<const char*>(&document) + 64);
        __builtin_prefetch(reinterpret_cast<const char*>(&document) + 128);
    }
    for (const Document& document : std::as_const(textualDocs)) {
        __builtin_prefetch(document.id.constData());
    }
    // The lists are ranked through their indexes and each kept chunk is moved into the answer once:
    // a question's search waits for this step before its answer.
    const auto sortedIndexes = [](const DocumentList& list, auto before) {
        std::vector<qsizetype> order(size_t(list.size()));
        std::iota(order.begin(), order.end(), qsizetype(0));
        std::stable_sort(
            order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return before(list[a], list[b]); });
        return order;
    };
    const std::vector<qsizetype> semantic = sortedIndexes(std::as_const(semanticDocs),
        [](const Document& a, const Document& b) { return a.similarityScore < b.similarityScore; });
    const std::vector<qsizetype> textual = sortedIndexes(std::as_const(textualDocs),
        [](const Document& a, const Document& b) { return a.relevanceScore > b.relevanceScore; });

    /// Per chunk id: its rank in each sorted list (the last place it holds there) and its first
    /// copy in each given list; -1 where it is not in that list.
    struct Entry
    {
        qsizetype semanticRank = -1;
        qsizetype textualRank = -1;
        qsizetype semanticFirst = -1;
        qsizetype textualFirst = -1;
    };
    // In the order the ids are first met; each id looked up once per chunk, by a view of the lists'
    // own id, which stays where it is until the chunks are moved out.
    std::vector<Entry> entries;
    entries.reserve(size_t(semanticDocs.size() + textualDocs.size()));
    QHash<QStringView, size_t> places;
    places.reserve(semanticDocs.size() + textualDocs.size());
    const auto rank = [&](const DocumentList& list, const std::vector<qsizetype>& sorted, qsizetype Entry::*place,
                          qsizetype Entry::*first) {
        for (size_t i = 0; i < sorted.size(); ++i) {
            // One past the entry's place: a new id's slot starts at 0.
            size_t& slot = places[QStringView(list[sorted[i]].id)];
            if (slot == 0) {
                entries.emplace_back();
                slot = entries.size();
            }
            Entry& entry = entries[slot - 1];
            entry.*place = qsizetype(i);
            entry.*first = entry.*first < 0 ? sorted[i] : std::min(entry.*first, sorted[i]);
        }
    };
    rank(std::as_const(semanticDocs), semantic, &Entry::semanticRank, &Entry::semanticFirst);
    rank(std::as_const(textualDocs), textual, &Entry::textualRank, &Entry::textualFirst);
    // Ranked by score first, chunks met earlier first among equals.
    struct Scored
    {
        float score;
        const Entry* entry;
    };
    std::vector<Scored> scored;
    scored.reserve(entries.size());
    for (const Entry& entry : entries) {
        const float semanticPart = entry.semanticRank >= 0 ? 1.0f / float(entry.semanticRank + 1) : 0.0f;
        const float textualPart = entry.textualRank >= 0 ? 1.0f / float(entry.textualRank + 1) : 0.0f;
        scored.push_back({ textualPart + semanticPart, &entry });
    }
    std::stable_sort(scored.begin(), scored.end(), [](const Scored& a, const Scored& b) { return a.score > b.score; });
    if (maxResults >= 0 && qsizetype(scored.size()) > maxResults) {
        scored.resize(size_t(maxResults));
    }
    // Each entry names one chunk of one list, so no chunk is moved out twice.
    DocumentList fused;
    fused.reserve(qsizetype(scored.size()));
    for (const Scored& kept : scored) {
        const Entry& entry = *kept.entry;
        fused.append(
            std::move(entry.semanticFirst >= 0 ? semanticDocs[entry.semanticFirst] : textualDocs[entry.textualFirst]));
        fused.back().absoluteScore = kept.score;
    }
    return fused;
}

} // namespace corvane
