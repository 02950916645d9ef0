#pragma once

#include "index/vector/HybridRetrieval.h"
#include "index/vector/VectorStore.h"

#include <QRegularExpression>

#include <cmath>
#include <vector>

namespace corvane::test {

/// A small deterministic embedding "model": words and their character trigrams hashed into 256
/// signed buckets, normalised. Texts that share words or word parts lie close, so the vector side
/// of a brain behaves like a (weak) semantic index without any service.
class HashingEmbedder : public Embedder, public QueryEmbedder
{
public:
    static constexpr int dimension = 256;

    static QList<double> vectorFor(const QString& text)
    {
        std::vector<double> values(dimension, 0.0);
        static const QRegularExpression word(QStringLiteral("[\\p{L}\\p{N}]+"));
        auto it = word.globalMatch(text.toLower());
        while (it.hasNext()) {
            const QString w = it.next().captured();
            add(values, w, 2.0);
            const QString padded = u'#' + w + u'#';
            for (qsizetype i = 0; i + 3 <= padded.size(); ++i) {
                add(values, padded.mid(i, 3), 1.0);
            }
        }
        double norm = 0;
        for (double v : values) {
            norm += v * v;
        }
        norm = norm > 0 ? std::sqrt(norm) : 1.0;
        QList<double> vector;
        for (double v : values) {
            vector.append(v / norm);
        }
        return vector;
    }

    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference, int) override
    {
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("hash"), { std::nullopt, 1 } };
        for (qsizetype i = 0; i < texts.size(); ++i) {
            response.data.append({ QStringLiteral("embedding"), i, vectorFor(texts[i]) });
        }
        co_return response;
    }

    QCoro::Task<Result<EmbeddingResponse>> embedQuery(QString question, ModelPreference, int) override
    {
        ++queries;
        if (failQueries) {
            co_return AppError(QStringLiteral("Embedding"), 503, QStringLiteral("The embedding service is down."));
        }
        co_return EmbeddingResponse { QStringLiteral("list"),
            { { QStringLiteral("embedding"), 0, vectorFor(question) } }, QStringLiteral("hash"), { std::nullopt, 1 } };
    }

    int queries = 0;
    /// Questions fail to embed (a service that is down); the brain's own vectors stay as they are.
    bool failQueries = false;

private:
    static void add(std::vector<double>& values, const QString& feature, double weight)
    {
        quint32 hash = 2166136261u;
        for (QChar c : feature) {
            hash ^= c.unicode();
            hash *= 16777619u;
        }
        values[hash % dimension] += (hash & 0x80000000u) ? -weight : weight;
    }
};

} // namespace corvane::test
