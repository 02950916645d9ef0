/*
 * Runs labelled questions against a freshly filled BM25 store and scores the answers by nDCG@10,
 * averaged over the questions. The passages are read from a JSON fixture, inserted into a store in
 * a temporary folder, and queried in the default and the OR form. The default form alone has to
 * reach a floor; the other figures are printed for comparison.
 */
#include "index/fulltext/BM25.h"

#include "IndexTestSupport.h"
#include "testing/RankingMetrics.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>
#include <iostream>

using namespace corvane;

using test::ndcgAt10;

// The ranking quality of the store's question query on a labelled collection (500 passages, 50
// questions; tests/data/index/make_retrieval_fixture.py). Guards against ranking regressions: a
// broken column filter, stop-word list or match text shows here as a drop.
TEST(RetrievalQuality, Bm25NdcgAt10OnTheLabelledFixture)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/index/retrieval_fixture.json"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QJsonObject fixture = QJsonDocument::fromJson(file.readAll()).object();

    // Declared before the store so that it is destroyed after it: the folder must outlive the
    // files the store keeps there.
    QTemporaryDir folder;
    BM25 store;
    ASSERT_TRUE(store.initialize(folder.path()).ok());
    DocumentList passages;
    qint64 position = 0;
    for (const QJsonValue& value : fixture.value(QStringLiteral("passages")).toArray()) {
        const QJsonObject passage = value.toObject();
        // Positions run 0 to 9 and start again, whatever the source, so they are not unique.
        passages.append(test::chunk(passage.value(QStringLiteral("id")).toString(),
            passage.value(QStringLiteral("text")).toString(), passage.value(QStringLiteral("source")).toString(),
            position++ % 10));
    }
    // Guards against a shortened fixture, whose average would no longer compare with the floor.
    ASSERT_GE(passages.size(), 500);
    ASSERT_TRUE(store.insertDocuments(passages).ok());

    double total = 0;
    double totalOr = 0;
    int answeredFirst = 0;
    const QJsonArray questions = fixture.value(QStringLiteral("questions")).toArray();
    ASSERT_GE(questions.size(), 50);
    for (const QJsonValue& value : questions) {
        const QJsonObject question = value.toObject();
        const QJsonObject grades = question.value(QStringLiteral("relevant")).toObject();
        const DocumentList ranked = store.bm25Query(question.value(QStringLiteral("text")).toString(), {}, 10);
        total += ndcgAt10(ranked, grades);
        totalOr += ndcgAt10(store.bm25ORQuery(question.value(QStringLiteral("text")).toString(), {}, 10), grades);
        // Counts a question when its top passage has grade 2. The emptiness test must come first,
        // as first() needs a non-empty list; an unlabelled id reads as grade 0.
        answeredFirst += !ranked.isEmpty() && grades.value(ranked.first().id).toInt() == 2 ? 1 : 0;
    }
    const double ndcg = total / double(questions.size());
    std::cout << "BM25 nDCG@10 = " << ndcg << ", answer ranked first for " << answeredFirst << " of "
              << questions.size() << " questions; OR form nDCG@10 = " << totalOr / double(questions.size()) << "\n";
    RecordProperty("ndcg_at_10", std::to_string(ndcg));
    // Measured 0.31 (AND form) when this was written; the floor leaves room for tagger changes only.
    EXPECT_GE(ndcg, 0.25);
}
