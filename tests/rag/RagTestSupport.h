#pragma once

#include "ai/ProviderTestSupport.h"
#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "index/vector/HybridRetrieval.h"
#include "index/vector/VectorStore.h"
#include "rag/RAGProgress.h"
#include "support/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <cmath>
#include <vector>

// Readable QString values in GoogleTest messages.
inline void PrintTo(const QString& text, std::ostream* out)
{
    *out << '"' << text.toStdString() << '"';
}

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
        co_return EmbeddingResponse { QStringLiteral("list"),
            { { QStringLiteral("embedding"), 0, vectorFor(question) } }, QStringLiteral("hash"), { std::nullopt, 1 } };
    }

    int queries = 0;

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

inline Document chunkOf(const QString& id, const QString& text, const QString& source, qint64 position)
{
    Document document;
    document.id = id;
    document.content.page_content = text;
    document.content.metadata.source = source;
    document.position = position;
    document.md5 = chunkMd5(text);
    return document;
}

/// Writes a brain's three stores into `folder` with the index's own store, as indexing would.
inline void buildBrain(const QString& folder, const QMap<QString, DocumentList>& bySource,
    const ModelPreference& preference, std::shared_ptr<Embedder> embedder)
{
    VectorStore::Options options;
    options.preference = preference;
    options.pacer = std::make_shared<EmbeddingRateLimiterManager>(
        EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() });
    auto store = VectorStore::open(folder, options);
    ASSERT_TRUE(async_test::awaitResult(store->addDocumentsBatch(bySource, embedder)).ok());
    ASSERT_TRUE(store->saveLocal().ok());
}

inline QStringList idsOf(const DocumentList& documents)
{
    QStringList ids;
    for (const Document& document : documents) {
        ids.append(document.id);
    }
    return ids;
}

/// Every call a progress panel would receive, one line each ("start", "started hybridSearch",
/// "skipped queryExpansion: Disabled", "completed reranking", "complete", "fail: …").
class RecordingProgress : public RAGProgressDelegate
{
public:
    static QString stepName(RAGStepType step)
    {
        switch (step) {
        case RAGStepType::queryClassification:
            return QStringLiteral("queryClassification");
        case RAGStepType::queryExpansion:
            return QStringLiteral("queryExpansion");
        case RAGStepType::hybridSearch:
            return QStringLiteral("hybridSearch");
        case RAGStepType::deduplication:
            return QStringLiteral("deduplication");
        case RAGStepType::reranking:
            return QStringLiteral("reranking");
        case RAGStepType::rse:
            return QStringLiteral("rse");
        case RAGStepType::aiGeneration:
            return QStringLiteral("aiGeneration");
        case RAGStepType::complete:
            break;
        }
        return QStringLiteral("complete");
    }

    void ragPipelineDidStart(const QString&) override { calls << QStringLiteral("start"); }
    void ragPipelineStepStarted(RAGStepType step) override { calls << QStringLiteral("started ") + stepName(step); }
    void ragPipelineStepCompleted(RAGStepType step, const std::optional<RAGStepDetails>& d) override
    {
        calls << QStringLiteral("completed ") + stepName(step);
        details[stepName(step)] = d;
    }
    void ragPipelineStepSkipped(RAGStepType step, const QString& reason) override
    {
        calls << QStringLiteral("skipped ") + stepName(step) + QStringLiteral(": ") + reason;
    }
    void ragPipelineDidComplete() override { calls << QStringLiteral("complete"); }
    void ragPipelineDidFail(const QString& reason) override { calls << QStringLiteral("fail: ") + reason; }

    /// How many times the run ended (complete or failed); exactly one for every run.
    int endings() const
    {
        return int(std::count_if(
            calls.begin(), calls.end(), [](const QString& c) { return c == u"complete" || c.startsWith(u"fail: "); }));
    }

    QStringList calls;
    QMap<QString, std::optional<RAGStepDetails>> details;
};

/// A whole chat-completions reply holding `content`, escaped as JSON needs.
inline QByteArray chatReply(const QString& content)
{
    const nlohmann::json body = { { "choices",
        { { { "message", { { "role", "assistant" }, { "content", content.toStdString() } } },
            { "finish_reason", "stop" } } } } };
    return QByteArray::fromStdString(body.dump());
}

/// The text of the last user message of a recorded chat request.
inline QString lastUserText(const RecordedRequest& request)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString());
    QString text;
    for (const auto& message : body["messages"]) {
        if (message["role"] == "user") {
            text = QString::fromStdString(message["content"].get<std::string>());
        }
    }
    return text;
}

} // namespace corvane::test
