/*
 * Puts the query or passage prefix on texts, scales vectors to unit length, and wraps an engine so
 * that its results stop counting once the wrapper is retired. The wrapper forwards a call to the
 * engine it shares and tests the retired flag before the call and again after the wait, since
 * retirement can happen in between. Nothing resets the flag, so retirement is final.
 */
#include "ai/offline/EmbeddingEngine.h"

#include <cmath>

namespace corvane {

QString prefixedForEmbedding(const QString& text, const QString& queryType)
{
    // The test needs no space after the colon, so "query:cats" comes back unchanged whatever
    // queryType says.
    if (text.startsWith(u"query:") || text.startsWith(u"passage:")) {
        return text;
    }
    return (queryType == u"query" ? QStringLiteral("query: ") : QStringLiteral("passage: ")) + text;
}

void normalizeEmbedding(EmbeddingVector& vector)
{
    // Summed in double to keep precision: [3, 4] gives 25, length 5 and the result [0.6, 0.8].
    double sum = 0;
    for (float value : vector) {
        sum += double(value) * double(value);
    }
    // An empty vector also ends here.
    if (sum <= 0) {
        return;
    }
    const double length = std::sqrt(sum);
    for (float& value : vector) {
        value = float(value / length);
    }
}

ManagedEmbeddingEngine::ManagedEmbeddingEngine(std::shared_ptr<EmbeddingEngine> engine, QString modelId)
    : m_engine(std::move(engine))
    , m_modelId(std::move(modelId))
{ }

AppError ManagedEmbeddingEngine::notLoadedError() const
{
    return AppError(QStringLiteral("CorvaneOffline"), -2,
        QStringLiteral("The on-device model %1 is not loaded any more. Load it again and retry.").arg(m_modelId));
}

QCoro::Task<Result<EmbeddingVector>> ManagedEmbeddingEngine::generateEmbedding(QString text, bool normalize)
{
    if (m_retired) {
        co_return notLoadedError();
    }
    // The engine is kept alive for the call by this copy, whatever happens to the manager's map.
    std::shared_ptr<EmbeddingEngine> engine = m_engine;
    auto embedding = engine->generateEmbedding(std::move(text), normalize);
    Result<EmbeddingVector> vector = co_await std::move(embedding);
    if (m_retired) {
        co_return notLoadedError();
    }
    co_return vector;
}

QCoro::Task<Result<std::vector<EmbeddingVector>>> ManagedEmbeddingEngine::generateEmbeddings(
    QStringList texts, bool normalize, QString queryType)
{
    if (m_retired) {
        co_return notLoadedError();
    }
    std::shared_ptr<EmbeddingEngine> engine = m_engine;
    auto embedding = engine->generateEmbeddings(std::move(texts), normalize, std::move(queryType));
    Result<std::vector<EmbeddingVector>> vectors = co_await std::move(embedding);
    // Vectors that were made while the model was being replaced belong to no model now.
    if (m_retired) {
        co_return notLoadedError();
    }
    co_return vectors;
}

} // namespace corvane
