#pragma once

#include "index/segments/ContinuousChunkExtractor.h"
#include "index/segments/RelevantSegmentExtractor.h"
#include "index/segments/RetrievalPatternDetector.h"

namespace corvane {

/// Chooses the extraction strategy by the question's retrieval pattern: relevant segments for
/// material from several documents, continuous runs for one document read in order, or the few
/// best single chunks. One call at a time per instance.
class PatternAwareSegmentExtractor
{
public:
    static constexpr qsizetype maxSourceCount = 3;
    static constexpr float minFilterThresholdForSingle = 0.5f;

    PatternAwareSegmentExtractor(std::shared_ptr<const DocumentManager> docsManager,
        std::shared_ptr<ChatCompleter> completer, ModelPreference modelPreference);

    /// The question goes to the model under the redaction of the road the extractor runs on: the
    /// setting `brainName` keys and the scope of `conversation` (see `RetrievalPatternDetector`).
    QCoro::Task<DocumentList> processDocumentsWithPatternAwareness(
        QString query, DocumentList documents, std::optional<QString> brainName, std::optional<QString> conversation);

    DocumentList processMultipleSourcesPattern(const DocumentList& documents);
    /// Runs in reading order: by source, then position.
    DocumentList processContinuousChunksPattern(const DocumentList& documents) const;
    /// Up to three chunks scored above 0.5, best first; else the single best chunk.
    static DocumentList processSingleChunkPattern(const DocumentList& documents);

private:
    RelevantSegmentExtractor m_baseExtractor;
    RetrievalPatternDetector m_patternDetector;
};

} // namespace corvane
