#pragma once

#include "index/document/DocumentManager.h"
#include "index/segments/SegmentChunks.h"

#include <memory>

namespace corvane {

/// Picks, in every document of a retrieval result, the best runs of neighbouring chunks and returns
/// them chunk by chunk in reading order, holes filled from the chunk store (each chunk once).
/// Unlike `RelevantSegmentExtractor` it merges nothing and spends no budget.
class ContinuousChunkExtractor
{
public:
    static constexpr qint64 maxSegmentLength = 30;
    static constexpr qint64 maxGapSize = 3;
    static constexpr float minSegmentScore = 0.8f;
    /// The score of a chunk fetched to fill a hole.
    static constexpr float positivePenalty = 0.1f;

    explicit ContinuousChunkExtractor(std::shared_ptr<const DocumentManager> docsManager);

    DocumentList extractBestContinuousChunks(const DocumentList& documents);

    struct ContinuousSegment
    {
        QString sourceId;
        qint64 startIndex = 0;
        qint64 endIndex = 0;
        float totalScore = 0;
        float avgScore = 0;
        float continuityScore = 0;
    };
    /// The best run from each qualifying start, overlapping runs removed (higher total wins).
    static QList<ContinuousSegment> findOptimalContinuousSegments(
        const QString& sourceId, const segments::PositionMap& chunks);
    static QList<ContinuousSegment> removeOverlappingSegments(QList<ContinuousSegment> segments);

private:
    DocumentList retrieveSegmentDocuments(
        const QList<ContinuousSegment>& segments, const segments::ChunkStore& store) const;

    std::shared_ptr<const DocumentManager> m_docsManager;
};

} // namespace corvane
