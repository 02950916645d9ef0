/*
 * Turns scored chunks into longer passages by merging neighbours from the same source, within a
 * token budget. `extractRelevantSegments` first lets `directResultWithoutMaps` decide on the plain
 * list whether passages are worth building; if so, it groups the chunks, has `findClusters` mark
 * stretches per source, fetches their holes and joins the texts. Chunks that belong to no cluster
 * can travel beside the passages one by one. The budget and the estimator are shared settings, and
 * the result is sorted by score, best first.
 */
#include "index/segments/RelevantSegmentExtractor.h"

#include "foundation/DebugLog.h"

#include <QSet>

#include <algorithm>
#include <vector>

namespace corvane {

using segments::ChunkStore;
using segments::PositionMap;

namespace relevantsegments_detail {

// Stable, so chunks with equal scores keep the order in which they were collected.
void sortByScore(DocumentList& documents)
{
    std::stable_sort(documents.begin(), documents.end(),
        [](const Document& a, const Document& b) { return a.absoluteScore > b.absoluteScore; });
}

// A merge entry: the chunks of one segment (in position order), the score of its best chunk and
// the cluster's total.
struct SegmentEntry
{
    QString key;
    float bestScore = 0;
    float clusterScore = 0;
    DocumentList chunks;
};

} // namespace relevantsegments_detail

using namespace relevantsegments_detail;

// An empty estimator is replaced by the script-based one here, because merging calls `m_estimator`
// without testing it.
RelevantSegmentExtractor::RelevantSegmentExtractor(
    std::shared_ptr<const DocumentManager> docsManager, qint64 allowedTokens, TokenEstimator estimator)
    : allowedTokens(allowedTokens)
    , m_docsManager(std::move(docsManager))
    , m_estimator(estimator ? std::move(estimator) : TokenEstimator(scriptTokenEstimate))
{ }

// Walks the chunks in position order with at most one cluster open. Chunks below the threshold
// neither open nor extend a cluster, though a distant one can close it. With `maxGap` 3 and good
// chunks at 2, 4 and 9, the step of 5 closes 2 to 4 and 9 opens the next cluster.
QList<RelevantSegmentExtractor::Segment> RelevantSegmentExtractor::findClusters(
    const PositionMap& chunks, qint64 maxGap, qint64 maxLength, float minScoreThreshold)
{
    QList<Segment> segments;
    std::optional<Segment> open;
    std::optional<qint64> lastAdded;
    auto close = [&] {
        // The end is the last chunk that met the threshold, not the last one looked at. A cluster
        // with fewer than two positive chunks is discarded; two chunks at the same position are
        // enough.
        if (open && lastAdded && open->positiveChunks >= 2) {
            open->endIndex = *lastAdded;
            segments.append(*open);
        }
        open.reset();
        lastAdded.reset();
    };
    for (const Document* chunk : segments::orderedChunks(chunks)) {
        const qint64 p = chunk->position;
        const float s = chunk->absoluteScore;
        bool mayOpen = !open;
        // The length test uses `>=`, so a cluster covers at most `maxLength` positions: from 10
        // with a length of 5 it may reach 14. The chunk that closes a cluster may open the next
        // one.
        if (open && lastAdded && (p - *lastAdded > maxGap || p - open->startIndex >= maxLength)) {
            close();
            mayOpen = true;
        }
        if (mayOpen && s >= minScoreThreshold) {
            open = Segment { p, p, 0, s };
        }
        if (s >= minScoreThreshold && open) {
            lastAdded = p;
            // A threshold of zero or less lets unscored chunks extend a cluster, but they do not
            // count towards the two it needs.
            if (s > 0) {
                ++open->positiveChunks;
            }
            open->totalScore += s;
        }
    }
    // The last cluster has no later chunk to close it.
    close();
    std::stable_sort(segments.begin(), segments.end(),
        [](const Segment& a, const Segment& b) { return a.totalScore > b.totalScore; });
    return segments;
}

// The map order, source then position, survives among equal scores, which matches what
// `directResultWithoutMaps` returns.
DocumentList RelevantSegmentExtractor::directResult(const ChunkStore& store, bool keepUnscored) const
{
    DocumentList result;
    for (const auto& [source, positions] : store) {
        for (const Document* chunk : segments::orderedChunks(positions)) {
            if (keepUnscored || chunk->absoluteScore > 0) {
                result.append(*chunk);
            }
        }
    }
    sortByScore(result);
    return result;
}

std::optional<DocumentList> RelevantSegmentExtractor::directResultWithoutMaps(
    const DocumentList& documents, bool keepUnscored)
{
    // The chunks as the maps would hold them: by source, then position, then as they came, a later
    // copy of an id taking the place of the earlier one at the same position.
    std::vector<const Document*> ordered;
    // Pointers into `documents` are sorted and filtered instead of whole documents; copies are
    // made for the final result alone. The caller's list must stay unchanged until then.
    ordered.reserve(size_t(documents.size()));
    for (const Document& document : documents) {
        ordered.push_back(&document);
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Document* a, const Document* b) {
        const int sources = QString::compare(a->source(), b->source());
        return sources != 0 ? sources < 0 : a->position < b->position;
    });
    // `ordered` is compacted in place: `kept` is the next write index and never passes the read
    // position, and `slotStart` marks the first kept chunk of the current source and position.
    qsizetype kept = 0;
    qsizetype slotStart = 0;
    qsizetype positiveChunks = 0;
    qsizetype positiveSources = 0;
    const QString* positiveSource = nullptr;
    for (const Document* chunk : ordered) {
        if (kept == slotStart || ordered[size_t(slotStart)]->position != chunk->position
            || ordered[size_t(slotStart)]->source() != chunk->source()) {
            slotStart = kept;
        }
        const auto begin = ordered.begin() + slotStart;
        const auto end = ordered.begin() + kept;
        // The search covers the current slot alone. Ids A, B, A at one position leave two entries,
        // with the second A standing in the first one's place.
        if (const auto same = std::find_if(begin, end, [&](const Document* held) { return held->id == chunk->id; });
            same != end) {
            *same = chunk;
            continue;
        }
        ordered[size_t(kept++)] = chunk;
    }
    ordered.resize(size_t(kept));
    // Counted after duplicates are gone, since a later copy may carry another score. The list is
    // sorted by source, so a change of source means a new one and no set is needed.
    for (const Document* chunk : ordered) {
        if (chunk->absoluteScore > 0) {
            ++positiveChunks;
            if (!positiveSource || *positiveSource != chunk->source()) {
                ++positiveSources;
                positiveSource = &chunk->source();
            }
        }
    }
    // An empty optional tells the caller to build passages: there are enough positive chunks in
    // few enough sources. Otherwise the list itself is the answer.
    if (positiveChunks > isolatedThreshold && positiveSources <= maxSources) {
        return std::nullopt;
    }
    print(QStringLiteral("Either few positive chunks (") + QString::number(positiveChunks)
        + QStringLiteral(") or spread across too many sources (") + QString::number(positiveSources)
        + QStringLiteral(") - returning them directly"));
    // Must follow the counting above, which decides the path on scores alone, whether or not
    // unscored chunks are kept.
    std::erase_if(ordered, [&](const Document* chunk) { return !keepUnscored && !(chunk->absoluteScore > 0); });
    std::stable_sort(ordered.begin(), ordered.end(),
        [](const Document* a, const Document* b) { return a->absoluteScore > b->absoluteScore; });
    DocumentList result;
    result.reserve(qsizetype(ordered.size()));
    for (const Document* chunk : ordered) {
        result.append(*chunk);
    }
    return result;
}

DocumentList RelevantSegmentExtractor::extractRelevantSegments(
    const DocumentList& documents, float scoreThreshold, const QStringList& filterFilePaths)
{
    Q_UNUSED(scoreThreshold);
    const bool keepUnscored = !filterFilePaths.isEmpty();
    // A question's hits are most often spread over more documents than passages are built from:
    // that is decided on the list itself, and only passages to build pay for the maps.
    if (std::optional<DocumentList> direct = directResultWithoutMaps(documents, keepUnscored)) {
        return std::move(*direct);
    }
    const ChunkStore store = segments::organizeChunks(documents);
    DocumentList individual;
    QList<SegmentEntry> entries;
    for (const auto& [source, positions] : store) {
        // A cluster needs two positive chunks, so a source with one chunk cannot form any and is
        // passed on unmerged.
        if (segments::chunkCount(positions) < 2) {
            for (const Document* chunk : segments::orderedChunks(positions)) {
                individual.append(*chunk);
            }
            continue;
        }
        const QList<Segment> clusters = findClusters(positions, maxGapSize, maxSegmentLength, clusterScoreThreshold);
        print(QStringLiteral("Found ") + QString::number(clusters.size()) + QStringLiteral(" segments for a document"));
        if (clusters.isEmpty()) {
            // Relevant chunks too far apart to cluster are still relevant: they pass on one by one.
            for (const Document* chunk : segments::orderedChunks(positions)) {
                if (chunk->absoluteScore > 0) {
                    individual.append(*chunk);
                }
            }
            continue;
        }
        // `findClusters` puts the highest total first, and the others are measured against it. If
        // that total is 2.0, a cluster must exceed 0.2 with 4000 tokens allowed, but 0.9 with
        // 2000. An allowance of zero or less, which switches the budget off, takes the stricter
        // factor.
        const double factor = allowedTokens > 3000 ? 0.1 : 0.45;
        if (allowedTokens > 3000) {
            print("Using lower threshold for larger contexts");
        }
        const float threshold = float(double(clusters.first().totalScore) * factor);
        // Fetched chunks go into this copy, while holes are looked up in the original `positions`.
        PositionMap working = positions;
        for (const Segment& cluster : clusters) {
            if (!(cluster.totalScore > threshold)) {
                continue;
            }
            print(QStringLiteral("Processing segment ") + QString::number(cluster.startIndex) + QStringLiteral(" to ")
                + QString::number(cluster.endIndex));
            QList<qint64> missing;
            for (qint64 p = cluster.startIndex; p <= cluster.endIndex; ++p) {
                if (!positions.contains(p)) {
                    missing.append(p);
                }
            }
            // One query runs from the first to the last hole and may span positions already held.
            // Fetched chunks come in with a score of 0, so they add text without raising the
            // segment's best score.
            if (fetchMissingChunks && !missing.isEmpty() && m_docsManager) {
                print(QStringLiteral("Fetching ") + QString::number(missing.size())
                    + QStringLiteral(" missing chunks for segment"));
                segments::fillMissingPositions(working,
                    m_docsManager->findDocumentsInPositionRange(missing.first(), missing.last(), source), 0.0f);
            }
            SegmentEntry entry { segments::segmentKey(source, cluster.startIndex, cluster.endIndex), 0,
                cluster.totalScore, {} };
            // Takes what stands between the cluster's ends, including weak chunks that
            // `findClusters` passed over, so the text reads without a break where chunks exist.
            for (auto it = working.lower_bound(cluster.startIndex);
                 it != working.end() && it->first <= cluster.endIndex; ++it) {
                for (Document chunk : it->second) {
                    entry.bestScore = std::max(entry.bestScore, chunk.absoluteScore);
                    chunk.isPartOfSegment = true;
                    chunk.segmentID = entry.key;
                    entry.chunks.append(chunk);
                }
            }
            entries.append(entry);
        }
    }
    if (entries.isEmpty() && individual.isEmpty()) {
        print("final clusters are empty");
        return directResult(store, keepUnscored);
    }

    // A segment ranks as its best chunk did, so merging never puts a passage of weaker hits above
    // the best hit; the segments holding the best hits get the budget first. Equal best scores go
    // by the cluster's total, then by key.
    std::stable_sort(entries.begin(), entries.end(), [](const SegmentEntry& a, const SegmentEntry& b) {
        if (a.bestScore != b.bestScore) {
            return a.bestScore > b.bestScore;
        }
        return a.clusterScore != b.clusterScore ? a.clusterScore > b.clusterScore : a.key < b.key;
    });
    // The single chunks go in first and leave `used` at 0; the budget is spent on the segment
    // entries.
    DocumentList merged = individual;
    qint64 used = 0;
    const bool budgeted = allowedTokens > 0;
    for (const SegmentEntry& entry : std::as_const(entries)) {
        if (entry.chunks.isEmpty()) {
            continue;
        }
        const Document& first = entry.chunks.first();
        // Every chunk is charged, the first included, so the merged context never outgrows the budget.
        const qint64 firstCost = budgeted ? m_estimator(first.text()) : 0;
        // Stops the merging altogether: once the first chunk of an entry does not fit,
        // lower-ranked entries are not tried, even if they are smaller.
        if (budgeted && used + firstCost > allowedTokens) {
            print(QStringLiteral("Token limit reached (") + QString::number(allowedTokens)
                + QStringLiteral("). Skipping remaining ") + QString::number(entry.chunks.size())
                + QStringLiteral(" chunks."));
            break;
        }
        used += firstCost;
        QString text = first.text();
        for (qsizetype k = 1; k < entry.chunks.size(); ++k) {
            const Document& next = entry.chunks.at(k);
            if (budgeted) {
                const qint64 cost = m_estimator(next.text());
                // This stop ends the current segment alone. With 1000 allowed and 900 used, a
                // chunk of 150 is refused and not charged; the text so far is kept, and a next
                // entry opening with a chunk of 80 still fits.
                if (used + cost > allowedTokens) {
                    print(QStringLiteral("Token limit reached (") + QString::number(allowedTokens)
                        + QStringLiteral("). Skipping remaining ") + QString::number(entry.chunks.size() - k)
                        + QStringLiteral(" chunks."));
                    break;
                }
                used += cost;
            }
            text += u'\n' + next.text();
        }
        // The passage inherits its remaining fields, position included, from its first chunk. Its
        // key names the whole cluster and its score is the best in it, even where the budget cut
        // the text short.
        Document segment = first;
        segment.content.page_content = text;
        segment.absoluteScore = entry.bestScore;
        segment.isPartOfSegment = true;
        segment.segmentID = entry.key;
        merged.append(segment);
    }
    // Mixes single chunks and passages by score; at equal scores the single chunks come first, as
    // they were added first.
    sortByScore(merged);
    print(QStringLiteral("Merged segments: ") + QString::number(merged.size()));
    return merged;
}

} // namespace corvane
