#include "ai/offline/RuntimeEmbeddingEngine.h"

namespace corvane {

RuntimeEmbeddingEngine::RuntimeEmbeddingEngine(std::shared_ptr<RuntimeEngineBridge> bridge, int dimension)
    : m_bridge(std::move(bridge))
    , m_dimension(dimension)
{ }

QCoro::Task<Result<EmbeddingVector>> RuntimeEmbeddingEngine::generateEmbedding(QString text, bool normalize)
{
    return vectorOf(shared_from_this(), std::move(text), normalize);
}

QCoro::Task<Result<std::vector<EmbeddingVector>>> RuntimeEmbeddingEngine::generateEmbeddings(
    QStringList texts, bool normalize, QString queryType)
{
    return vectorsOf(shared_from_this(), std::move(texts), normalize, std::move(queryType));
}

QCoro::Task<Result<EmbeddingVector>> RuntimeEmbeddingEngine::vectorOf(
    std::shared_ptr<RuntimeEmbeddingEngine> self, QString text, bool normalize)
{
    if (!self->m_loaded) {
        auto loading = self->m_bridge->load();
        if (Result<void> loaded = co_await std::move(loading); !loaded) {
            co_return loaded.error();
        }
        self->m_loaded = true;
    }
    auto embedding = self->m_bridge->embed(std::move(text));
    Result<std::vector<float>> vector = co_await std::move(embedding);
    if (!vector) {
        co_return vector.error();
    }
    if (self->m_dimension > 0 && qsizetype(vector->size()) != self->m_dimension) {
        co_return AppError(runtimeErrorDomain, int(RuntimeError::runtimeFailure),
            QStringLiteral("The embedding model answered with vectors of %1 numbers where %2 were expected.")
                .arg(vector->size())
                .arg(self->m_dimension));
    }
    EmbeddingVector made(vector->begin(), vector->end());
    if (normalize) {
        normalizeEmbedding(made);
    }
    co_return made;
}

QCoro::Task<Result<std::vector<EmbeddingVector>>> RuntimeEmbeddingEngine::vectorsOf(
    std::shared_ptr<RuntimeEmbeddingEngine> self, QStringList texts, bool normalize, QString queryType)
{
    std::vector<EmbeddingVector> vectors;
    vectors.reserve(std::size_t(texts.size()));
    for (const QString& text : texts) {
        auto embedding = vectorOf(self, prefixedForEmbedding(text, queryType), normalize);
        Result<EmbeddingVector> vector = co_await std::move(embedding);
        if (!vector) {
            co_return vector.error();
        }
        vectors.push_back(std::move(*vector));
    }
    co_return vectors;
}

} // namespace corvane
