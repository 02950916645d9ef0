/*
 * Asks a model which retrieval pattern a question has and hands the documents to the matching
 * strategy. Control runs from `processDocumentsWithPatternAwareness` through the detector to one
 * of three methods, which can also be called directly without the model. The multiple-source and
 * continuous strategies share the document manager held by the base extractor, while the
 * single-chunk one works on the scores alone.
 */
#include "index/segments/PatternAwareSegmentExtractor.h"

#include "foundation/DebugLog.h"

#include <algorithm>

namespace corvane {

PatternAwareSegmentExtractor::PatternAwareSegmentExtractor(std::shared_ptr<const DocumentManager> docsManager,
    std::shared_ptr<ChatCompleter> completer, ModelPreference modelPreference)
    : m_baseExtractor(std::move(docsManager))
    , m_patternDetector(std::move(completer), std::move(modelPreference))
{ }

// The parameters are taken by value so that the coroutine frame owns them while it is suspended;
// references could dangle by then. The extractor itself must outlive the task, since its members
// are used after the wait. An empty list returns before the model is asked.
QCoro::Task<DocumentList> PatternAwareSegmentExtractor::processDocumentsWithPatternAwareness(
    QString query, DocumentList documents, std::optional<QString> brainName, std::optional<QString> conversation)
{
    if (documents.isEmpty()) {
        co_return DocumentList {};
    }
    using Pattern = RetrievalPatternDetector::RetrievalPattern;
    auto detecting
        = m_patternDetector.detectPatternWithLLM(query, documents, std::move(brainName), std::move(conversation));
    const Pattern pattern = co_await detecting;
    print(QStringLiteral("RAG Pattern: ") + RetrievalPatternDetector::patternName(pattern));
    switch (pattern) {
    case Pattern::multipleSources:
        co_return processMultipleSourcesPattern(documents);
    case Pattern::continuousChunks:
        co_return processContinuousChunksPattern(documents);
    case Pattern::singleChunk:
        // Leaves the switch for the return below it, which also catches a pattern without a case
        // of its own.
        break;
    }
    co_return processSingleChunkPattern(documents);
}

DocumentList PatternAwareSegmentExtractor::processMultipleSourcesPattern(const DocumentList& documents)
{
    print("Processing with multiple sources strategy");
    // With an empty filter list, chunks scoring zero or less are dropped when the result is
    // returned directly.
    return m_baseExtractor.extractRelevantSegments(documents, 0.6f, {});
}

DocumentList PatternAwareSegmentExtractor::processContinuousChunksPattern(const DocumentList& documents) const
{
    print("Processing with continuous chunks strategy");
    ContinuousChunkExtractor extractor(m_baseExtractor.docsManager());
    // The runs arrive strongest first; the sort below gives that order up, and being stable it
    // leaves chunks at the same position as they came.
    DocumentList chunks = extractor.extractBestContinuousChunks(documents);
    print(QStringLiteral("Continuous chunks: ") + QString::number(chunks.size()));
    // Reading order: comparing segment keys as text would put run "a.md-10-12" before "a.md-2-5".
    std::stable_sort(chunks.begin(), chunks.end(), [](const Document& a, const Document& b) {
        return a.source() != b.source() ? a.source() < b.source() : a.position < b.position;
    });
    return chunks;
}

DocumentList PatternAwareSegmentExtractor::processSingleChunkPattern(const DocumentList& documents)
{
    print("Processing with single chunk strategy");
    DocumentList candidates;
    for (const Document& document : documents) {
        // The bound is exclusive: scores 0.5 and 0.4 yield no candidate, and the 0.5 chunk is then
        // returned alone as the best.
        if (document.absoluteScore > minFilterThresholdForSingle) {
            candidates.append(document);
        }
    }
    if (candidates.isEmpty()) {
        // `max_element` on an empty list returns the end, which must not be dereferenced. Among
        // equal best scores it picks the first.
        if (documents.isEmpty()) {
            return {};
        }
        const auto best = std::max_element(documents.begin(), documents.end(),
            [](const Document& a, const Document& b) { return a.absoluteScore < b.absoluteScore; });
        return { *best };
    }
    std::stable_sort(candidates.begin(), candidates.end(),
        [](const Document& a, const Document& b) { return a.absoluteScore > b.absoluteScore; });
    return candidates.mid(0, maxSourceCount);
}

} // namespace corvane
