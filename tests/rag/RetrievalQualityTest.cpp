#include "RagTestSupport.h"
#include "brain/IndexingSessions.h"

#include "index/fulltext/BM25.h"
#include "testing/RankingMetrics.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <iostream>

namespace corvane::test {

// Ranking quality of the brain search on the labelled collection (500 passages, 50 questions;
// tests/data/index/make_retrieval_fixture.py), with the local hashing embedder standing in for an
// embedding service: the fused search against each of its two halves alone. Guards the fusion
// against regressions: a fused ranking worse than its better half shows here.
TEST(RetrievalQuality, HybridAgainstFullTextOnlyAndVectorOnly)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/index/retrieval_fixture.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();

    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("quality_faiss_index_corvane"));
    QMap<QString, DocumentList> sources;
    QHash<QString, qint64> positions;
    for (const QJsonValue& value : fixture.value(QStringLiteral("passages")).toArray()) {
        const QJsonObject passage = value.toObject();
        const QString source = passage.value(QStringLiteral("source")).toString();
        sources[source].append(chunkOf(passage.value(QStringLiteral("id")).toString(),
            passage.value(QStringLiteral("text")).toString(), source, positions[source]++));
    }
    // A local server's model: the search's own ranking, without segment extraction.
    const ModelPreference model { QStringLiteral("Custom AI"), QStringLiteral("nomic-embed-text") };
    auto embedder = std::make_shared<HashingEmbedder>();
    buildBrain(folder, sources, model, embedder);
    HybridRetrieval retrieval(embedder,
        std::make_shared<IndexingSessions>(
            dir.path(), [](const ModelPreference&) { return std::shared_ptr<Embedder>(); }),
        [](const AppError&) {});
    BM25 fullText;
    ASSERT_TRUE(fullText.initialize(folder).ok());

    struct Totals
    {
        double ndcg = 0;
        double recall = 0;
    } hybrid, bm25, vector;
    const QJsonArray questions = fixture.value(QStringLiteral("questions")).toArray();
    ASSERT_GE(questions.size(), 50);
    for (const QJsonValue& value : questions) {
        const QJsonObject q = value.toObject();
        const QJsonObject grades = q.value(QStringLiteral("relevant")).toObject();
        RetrievalRequest request;
        request.folder = folder;
        request.question = q.value(QStringLiteral("text")).toString();
        request.modelPreference = model;
        request.top_k = 10;
        request.reRank = false;
        const DocumentList fused = async_test::awaitResult(retrieval.askQuestion(request));
        request.useBM25 = false;
        const DocumentList vectors = async_test::awaitResult(retrieval.askQuestion(request));
        const DocumentList words = fullText.bm25Query(request.question, {}, 10, false);
        hybrid.ndcg += ndcgAt10(fused, grades);
        hybrid.recall += recallAt10(fused, grades);
        vector.ndcg += ndcgAt10(vectors, grades);
        vector.recall += recallAt10(vectors, grades);
        bm25.ndcg += ndcgAt10(words, grades);
        bm25.recall += recallAt10(words, grades);
    }
    const double n = double(questions.size());
    std::cout << "nDCG@10 / recall@10 over " << questions.size() << " questions: hybrid " << hybrid.ndcg / n << " / "
              << hybrid.recall / n << ", BM25 only " << bm25.ndcg / n << " / " << bm25.recall / n << ", vector only "
              << vector.ndcg / n << " / " << vector.recall / n << "\n";
    RecordProperty("hybrid_ndcg_at_10", std::to_string(hybrid.ndcg / n));
    RecordProperty("bm25_ndcg_at_10", std::to_string(bm25.ndcg / n));
    RecordProperty("vector_ndcg_at_10", std::to_string(vector.ndcg / n));
    EXPECT_GE(hybrid.ndcg, std::max(bm25.ndcg, vector.ndcg) - 0.02 * n) << "fusion lost to one of its halves";
    EXPECT_GE(hybrid.recall, std::max(bm25.recall, vector.recall) - 0.02 * n);
}

} // namespace corvane::test
