#pragma once

#include "foundation/Result.h"

#include <QStringList>

#include <QCoro/QCoroTask>

#include <atomic>
#include <memory>
#include <vector>

namespace corvane {

using EmbeddingVector = std::vector<float>;

/// An on-device text-embedding model.
class EmbeddingEngine
{
public:
    virtual ~EmbeddingEngine() = default;
    /// One vector; empty when the model produced nothing.
    virtual QCoro::Task<Result<EmbeddingVector>> generateEmbedding(QString text, bool normalize) = 0;
    /// One vector per text, in order. Texts without a "query:" or "passage:" prefix get the one
    /// `queryType` asks for ("query" → "query: ", anything else → "passage: ").
    virtual QCoro::Task<Result<std::vector<EmbeddingVector>>> generateEmbeddings(
        QStringList texts, bool normalize, QString queryType)
        = 0;
};

/// The prefix rule of the multilingual embedding models.
QString prefixedForEmbedding(const QString& text, const QString& queryType);
/// The vector divided by its length; an all-zero vector is left as it is.
void normalizeEmbedding(EmbeddingVector& vector);

/// The engine a loaded model is served by, as the state manager hands it out: once the model is
/// unloaded or replaced every call fails as "not loaded" instead of embedding with whatever the
/// runtime holds by then.
class ManagedEmbeddingEngine : public EmbeddingEngine
{
public:
    ManagedEmbeddingEngine(std::shared_ptr<EmbeddingEngine> engine, QString modelId);

    QCoro::Task<Result<EmbeddingVector>> generateEmbedding(QString text, bool normalize) override;
    QCoro::Task<Result<std::vector<EmbeddingVector>>> generateEmbeddings(
        QStringList texts, bool normalize, QString queryType) override;

    void retire() { m_retired = true; }
    bool isRetired() const { return m_retired; }
    AppError notLoadedError() const;

private:
    std::shared_ptr<EmbeddingEngine> m_engine;
    QString m_modelId;
    std::atomic<bool> m_retired { false };
};

} // namespace corvane
