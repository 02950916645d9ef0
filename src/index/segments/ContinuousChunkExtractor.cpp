/*
 * Groups retrieved chunks by source and position, scores possible runs within a source and returns
 * the chunks of the chosen runs, marked with their run's key. `extractBestContinuousChunks` drives
 * it: `findOptimalContinuousSegments` proposes at most one run per start and drops overlaps, the
 * remaining runs of the sources are ranked together, and `retrieveSegmentDocuments` copies their
 * chunks and asks the document manager for the holes. When no run is found, the positively scored
 * input goes back, best first.
 */
#include "index/segments/ContinuousChunkExtractor.h"

#include <algorithm>
#include <vector>

namespace corvane {

using segments::ChunkStore;
using segments::PositionMap;

ContinuousChunkExtractor::ContinuousChunkExtractor(std::shared_ptr<const DocumentManager> docsManager)
    : m_docsManager(std::move(docsManager))
{ }

QList<ContinuousChunkExtractor::ContinuousSegment> ContinuousChunkExtractor::findOptimalContinuousSegments(
    const QString& sourceId, const PositionMap& chunks)
{
    // Chunks sharing a position count as one position with their scores summed.
    std::vector<qint64> positions;
    std::vector<float> scores;
    // The map is walked in ascending position, so `positions` is sorted, as the binary search
    // below requires, and `scores` stays parallel to it.
    for (const auto& [position, slot] : chunks) {
        if (slot.empty()) {
            continue;
        }
        float score = 0;
        for (const Document& document : slot) {
            score += document.absoluteScore;
        }
        positions.push_back(position);
        scores.push_back(score);
    }
    const std::size_t count = positions.size();
    if (count < 2) {
        return {};
    }
    std::vector<float> continuity(count);
    // For positions 4, 5 and 8, the middle chunk gets +0.2 for the gap of 1 and -0.15 for the gap
    // of 3. These amounts reach `continuityScore` and play no part in `selection`, which picks the
    // run.
    const auto gapBonus = [](qint64 gap) -> float {
        if (gap == 1) {
            return 0.2f;
        }
        if (gap == 2 || gap == 3) {
            return float(gap) * -0.05f;
        }
        return 0.0f;
    };
    for (std::size_t i = 0; i < count; ++i) {
        float value = scores[i];
        if (i > 0) {
            value += gapBonus(positions[i] - positions[i - 1]);
        }
        if (i + 1 < count) {
            value += gapBonus(positions[i + 1] - positions[i]);
        }
        continuity[i] = value;
    }

    QList<ContinuousSegment> candidates;
    for (std::size_t startIndex = 0; startIndex < count; ++startIndex) {
        // A run must open on a score above 0.3, while weaker chunks may stand inside it or at its
        // end. The negated comparison also turns away NaN.
        if (!(scores[startIndex] > 0.3f)) {
            continue;
        }
        const qint64 s = positions[startIndex];
        const qint64 lastEnd = std::min(positions.back() + 1, s + maxSegmentLength);
        std::optional<ContinuousSegment> best;
        float bestSelection = 0;
        // `e` steps through positions with or without a chunk, and the search moves it on to the
        // next held one. Several values of `e` can therefore give the same end; the strict
        // comparison on `selection` keeps the first.
        for (qint64 e = s + 1; e <= lastEnd; ++e) {
            const auto it = std::lower_bound(positions.begin(), positions.end(), e);
            if (it == positions.end()) {
                break;
            }
            const std::size_t endIndex = std::size_t(it - positions.begin());
            const qint64 actualEnd = *it;
            // The jump to a held position can pass the limit although `e` does not: from 4 with
            // the next chunk at 40, `e` = 5 already lands 36 away.
            if (actualEnd - s > maxSegmentLength) {
                break;
            }
            float total = 0;
            float runContinuity = 0;
            for (std::size_t k = startIndex; k <= endIndex; ++k) {
                total += scores[k];
                runContinuity += continuity[k];
            }
            const float chunkCount = float(endIndex - startIndex + 1);
            if (!(total > minSegmentScore)) {
                continue;
            }
            // Weighs total, average and density. Scores 0.6, 0.5 and 0.4 at positions 4, 5 and 8:
            // ending at 5 gives 0.44 + 0.165 + 0.3 = 0.905, ending at 8 gives 0.6 + 0.15 + 0.18 =
            // 0.93, so the longer run wins despite its holes.
            const float selection
                = 0.4f * total + 0.3f * (total / chunkCount) + 0.3f * (chunkCount / float(actualEnd - s + 1));
            if (selection > bestSelection) {
                best = ContinuousSegment { sourceId, s, actualEnd, total, total / chunkCount, runContinuity };
                bestSelection = selection;
            }
        }
        if (best) {
            candidates.append(*best);
        }
    }
    return removeOverlappingSegments(candidates);
}

// Greedy: the highest total is kept first, and a later run that shares even one position with a
// kept one is dropped. Sources are not compared, so the list must hold runs of one source.
QList<ContinuousChunkExtractor::ContinuousSegment> ContinuousChunkExtractor::removeOverlappingSegments(
    QList<ContinuousSegment> segments)
{
    std::stable_sort(segments.begin(), segments.end(),
        [](const ContinuousSegment& a, const ContinuousSegment& b) { return a.totalScore > b.totalScore; });
    QList<ContinuousSegment> kept;
    for (const ContinuousSegment& segment : std::as_const(segments)) {
        const bool overlaps = std::any_of(kept.begin(), kept.end(), [&](const ContinuousSegment& held) {
            return segment.endIndex >= held.startIndex && held.endIndex >= segment.startIndex;
        });
        if (!overlaps) {
            kept.append(segment);
        }
    }
    return kept;
}

DocumentList ContinuousChunkExtractor::retrieveSegmentDocuments(
    const QList<ContinuousSegment>& runs, const ChunkStore& store) const
{
    DocumentList result;
    for (const ContinuousSegment& run : runs) {
        const QString key = segments::segmentKey(run.sourceId, run.startIndex, run.endIndex);
        // A copy of the run's slots, so filling holes leaves the store unchanged.
        PositionMap positions;
        const auto source = store.find(run.sourceId);
        if (source != store.end()) {
            for (auto it = source->second.lower_bound(run.startIndex);
                 it != source->second.end() && it->first <= run.endIndex; ++it) {
                positions.insert(*it);
            }
        }
        std::optional<qint64> firstMissing;
        std::optional<qint64> lastMissing;
        // One query spans the first to the last hole. A run from 4 to 9 holding 4, 6 and 9 lacks
        // 5, 7 and 8 and asks for 5 to 8, which also covers the held 6. Without a document manager
        // the holes stay open.
        for (qint64 p = run.startIndex; p <= run.endIndex; ++p) {
            if (!positions.contains(p)) {
                firstMissing = firstMissing.value_or(p);
                lastMissing = p;
            }
        }
        if (firstMissing && m_docsManager) {
            // Only the holes are filled: a stored copy of a chunk the run already holds would
            // stand twice in the run.
            segments::fillMissingPositions(positions,
                m_docsManager->findDocumentsInPositionRange(*firstMissing, *lastMissing, run.sourceId),
                positivePenalty);
        }
        for (const Document* chunk : segments::orderedChunks(positions)) {
            Document copy = *chunk;
            copy.isPartOfSegment = true;
            copy.segmentID = key;
            result.append(copy);
        }
    }
    return result;
}

DocumentList ContinuousChunkExtractor::extractBestContinuousChunks(const DocumentList& documents)
{
    const ChunkStore store = segments::organizeChunks(documents);
    QList<ContinuousSegment> runs;
    for (const auto& [source, positions] : store) {
        if (positions.size() >= 2) {
            runs.append(findOptimalContinuousSegments(source, positions));
        }
    }
    if (runs.isEmpty()) {
        DocumentList fallback;
        for (const Document& document : documents) {
            if (document.absoluteScore > 0) {
                fallback.append(document);
            }
        }
        std::stable_sort(fallback.begin(), fallback.end(),
            [](const Document& a, const Document& b) { return a.absoluteScore > b.absoluteScore; });
        return fallback;
    }
    // The lists are sorted per source but were joined in store order, so the runs are ranked again
    // across sources. Equal totals keep the store order.
    std::stable_sort(runs.begin(), runs.end(),
        [](const ContinuousSegment& a, const ContinuousSegment& b) { return a.totalScore > b.totalScore; });
    return retrieveSegmentDocuments(runs, store);
}

} // namespace corvane
