#pragma once

#include "index/vector/HybridRetrieval.h"
#include "rag/RAGPipeline.h"

#include <memory>

namespace corvane {

/// The pipeline's searches over a brain's own stores: the hybrid retrieval for each query and the
/// segment extractor over the brain's chunk store, which stays loaded while its file is unchanged.
/// File and index work runs on worker threads.
class BrainStoreSearch : public BrainSearchBackend
{
public:
    explicit BrainStoreSearch(std::shared_ptr<HybridRetrieval> retrieval);

    QCoro::Task<DocumentList> searchWithQuery(RetrievalRequest request, CancelToken token) override;
    QCoro::Task<DocumentList> applyRSE(
        QString indexFolder, DocumentList documents, QStringList filterFilePaths, qint64 allowedTokens) override;

private:
    std::shared_ptr<HybridRetrieval> m_retrieval;
};

} // namespace corvane
