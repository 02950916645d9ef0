#pragma once

#include "ai/offline/EmbeddingEngine.h"
#include "ai/offline/RuntimePlugin.h"

#include <memory>

namespace corvane {

/// A text-embedding model run by the on-device runtime plug-in. The model is loaded on the first
/// vector asked of it; texts get the embedding models' "query: " or "passage: " prefix.
class RuntimeEmbeddingEngine : public EmbeddingEngine, public std::enable_shared_from_this<RuntimeEmbeddingEngine>
{
public:
    /// `dimension`: the length the catalogue gives the model's vectors; a model that answers with
    /// another length is refused rather than mixed into an index of the catalogue's size.
    RuntimeEmbeddingEngine(std::shared_ptr<RuntimeEngineBridge> bridge, int dimension);

    QCoro::Task<Result<EmbeddingVector>> generateEmbedding(QString text, bool normalize) override;
    QCoro::Task<Result<std::vector<EmbeddingVector>>> generateEmbeddings(
        QStringList texts, bool normalize, QString queryType) override;

private:
    static QCoro::Task<Result<EmbeddingVector>> vectorOf(
        std::shared_ptr<RuntimeEmbeddingEngine> self, QString text, bool normalize);
    static QCoro::Task<Result<std::vector<EmbeddingVector>>> vectorsOf(
        std::shared_ptr<RuntimeEmbeddingEngine> self, QStringList texts, bool normalize, QString queryType);

    std::shared_ptr<RuntimeEngineBridge> m_bridge;
    int m_dimension;
    bool m_loaded = false;
};

} // namespace corvane
