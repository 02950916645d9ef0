#pragma once

#include "index/embeddings/OpenAIAPI.h"
#include "index/vector/HybridRetrieval.h"
#include "index/vector/VectorStore.h"

#include <memory>

namespace corvane {

/// The embeddings client behind the store's and retrieval's embedding seams: batches of chunks as
/// passages, questions as queries.
class ClientEmbedder : public Embedder, public QueryEmbedder
{
public:
    explicit ClientEmbedder(std::shared_ptr<OpenAIAPI> client)
        : m_client(std::move(client))
    { }

    QCoro::Task<Result<EmbeddingResponse>> embedBatch(
        QStringList texts, ModelPreference preference, int dimension) override
    {
        return m_client->getEmbeddingsBatch(std::move(texts), std::move(preference), dimension);
    }

    QCoro::Task<Result<EmbeddingResponse>> embedQuery(
        QString question, ModelPreference preference, int dimension) override
    {
        return m_client->getEmbeddings(std::move(question), std::move(preference), dimension);
    }

private:
    std::shared_ptr<OpenAIAPI> m_client;
};

} // namespace corvane
