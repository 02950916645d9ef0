#pragma once

#include "index/document/DocumentManager.h"
#include "index/segments/SegmentChunks.h"
#include "index/segments/TokenEstimate.h"

#include <memory>
#include <optional>

namespace corvane {

/// Turns scored retrieval chunks into fewer, longer passages: per document, clusters of nearby
/// relevant chunks (`absoluteScore` above 0) are filled from the chunk store and merged into one
/// chunk each, within a token budget; a merged passage carries the score of its best chunk, so no
/// passage outranks the best hit it was not built around. Few hits, or hits spread over many documents, come back as
/// they are. Every walk is in source and position order, so equal input gives equal output.
/// One call at a time per instance.
class RelevantSegmentExtractor
{
public:
    static constexpr qint64 maxSegmentLength = 20;
    static constexpr qint64 maxGapSize = 5;
    static constexpr qsizetype isolatedThreshold = 3;
    static constexpr qsizetype maxSources = 3;
    static constexpr float clusterScoreThreshold = 0.3f;

    /// `allowedTokens` ≤ 0 charges no budget.
    explicit RelevantSegmentExtractor(std::shared_ptr<const DocumentManager> docsManager, qint64 allowedTokens = 0,
        TokenEstimator estimator = scriptTokenEstimate);

    qint64 allowedTokens = 0;
    bool fetchMissingChunks = true;
    const std::shared_ptr<const DocumentManager>& docsManager() const { return m_docsManager; }

    /// `scoreThreshold` is accepted for the callers' sake and does not influence the result; of
    /// `filterFilePaths` only whether it is empty matters (it keeps zero-scored chunks in the
    /// direct result).
    DocumentList extractRelevantSegments(
        const DocumentList& documents, float scoreThreshold = 0.6f, const QStringList& filterFilePaths = {});

    struct Segment
    {
        qint64 startIndex = 0;
        qint64 endIndex = 0;
        qint64 positiveChunks = 0;
        /// The sum of the added chunks' scores; the opening chunk counts twice.
        float totalScore = 0;
    };
    /// Clusters of one document, highest total first (equal totals in position order).
    static QList<Segment> findClusters(
        const segments::PositionMap& chunks, qint64 maxGap, qint64 maxLength, float minScoreThreshold);

private:
    /// The hits as they are, best first, when they are too few or too spread to build passages
    /// from; nothing otherwise.
    static std::optional<DocumentList> directResultWithoutMaps(const DocumentList& documents, bool keepUnscored);
    DocumentList directResult(const segments::ChunkStore& store, bool keepUnscored) const;

    std::shared_ptr<const DocumentManager> m_docsManager;
    TokenEstimator m_estimator;
};

} // namespace corvane
