/*
 * Connects the retrieval pipeline to a brain's stores: one method awaits the hybrid retrieval, the
 * other sends segment extraction to a worker thread and awaits its chunks. The two share no state.
 */
#include "rag/BrainStoreSearch.h"

#include "foundation/Tasks.h"
#include "index/document/ChunkStoreCache.h"
#include "index/segments/RelevantSegmentExtractor.h"

namespace corvane {

BrainStoreSearch::BrainStoreSearch(std::shared_ptr<HybridRetrieval> retrieval)
    : m_retrieval(std::move(retrieval))
{ }

QCoro::Task<DocumentList> BrainStoreSearch::searchWithQuery(RetrievalRequest request, CancelToken token)
{
    if (token.isCancelled()) {
        throw AppException(ragError(RagError::Cancelled));
    }
    // Held by the frame: the retrieval must outlive its search even if this backend goes first.
    std::shared_ptr<HybridRetrieval> retrieval = m_retrieval;
    auto asking = retrieval->askQuestion(std::move(request));
    DocumentList found = co_await std::move(asking);
    // Checked again after the wait, because askQuestion is not given the token; a cancel during
    // the search discards its result.
    if (token.isCancelled()) {
        throw AppException(ragError(RagError::Cancelled));
    }
    co_return found;
}

namespace brainstoresearch_detail {

/// The segment work of one run, done on a worker thread.
struct SegmentWork
{
    QString indexFolder;
    DocumentList documents;
    QStringList filterFilePaths;
    qint64 allowedTokens = 0;

    // Reads only its own members, which were moved in, so the worker shares no request data with
    // the calling thread.
    DocumentList operator()() const
    {
        const std::shared_ptr<const DocumentManager> store
            = chunkStoreCache::load(indexFolder + u'/' + DocumentManager::fileName);
        // A chunk store that did not load yields no segments rather than an error, so the caller
        // sees an empty list.
        if (store->loadState() != DocumentManager::LoadState::Loaded) {
            return {};
        }
        RelevantSegmentExtractor extractor(store, allowedTokens);
        return extractor.extractRelevantSegments(documents, 0.6f, filterFilePaths);
    }
};

} // namespace brainstoresearch_detail

QCoro::Task<DocumentList> BrainStoreSearch::applyRSE(
    QString indexFolder, DocumentList documents, QStringList filterFilePaths, qint64 allowedTokens)
{
    auto extracting = offload(brainstoresearch_detail::SegmentWork {
        std::move(indexFolder), std::move(documents), std::move(filterFilePaths), allowedTokens });
    co_return co_await std::move(extracting);
}

} // namespace corvane
