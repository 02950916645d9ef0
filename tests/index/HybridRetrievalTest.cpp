/*
 * Builds small brains on disk, puts questions to HybridRetrieval and checks which chunks come
 * back, how they are scored and which alerts are raised. Vectors come from a table in
 * TableEmbedder, so distances can be worked out by hand; a question's vector has to be entered
 * before it is asked if its place matters. The embedder and the width lookup also record their
 * calls, which lets tests prove that a step was skipped. Mismatched files are made by saving
 * through a second store or by changing files behind the retrieval's back.
 */
#include "index/vector/HybridRetrieval.h"
#include "FakeChatCompleter.h"
#include "FakeWordTagger.h"
#include "IndexTestSupport.h"
#include "foundation/AtomicFile.h"
#include "index/document/DocumentManager.h"
#include "index/fulltext/BM25.h"
#include "index/vector/VectorStore.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane::hybrid_retrieval_test {

using async_test::awaitResult;

/// A two-dimensional "model": each text's vector is given by the test; unknown texts sit far away.
class TableEmbedder : public Embedder, public QueryEmbedder
{
public:
    // The fallback lies at a squared distance of 2,000,000 from the origin, against 9 for the
    // farthest chunk that buildBrain places.
    QList<double> vectorFor(const QString& text) const { return table.value(text, { 1000.0, 1000.0 }); }

    QCoro::Task<Result<EmbeddingResponse>> embedBatch(QStringList texts, ModelPreference, int) override
    {
        EmbeddingResponse response { QStringLiteral("list"), {}, QStringLiteral("m"), { std::nullopt, 1 } };
        for (qsizetype i = 0; i < texts.size(); ++i) {
            // The index i ties each vector to its text, so the answer keeps the order of the
            // input.
            response.data.append({ QStringLiteral("embedding"), i, vectorFor(texts[i]) });
        }
        co_return response;
    }

    QCoro::Task<Result<EmbeddingResponse>> embedQuery(QString question, ModelPreference, int dimension) override
    {
        // Counted before the failure check, so a refused embedding still shows in queries and
        // dimensions. The asked dimension is only recorded: the vector has the table's width
        // whatever was asked for.
        ++queries;
        dimensions.append(dimension);
        if (fail) {
            co_return AppError(QStringLiteral("API"), 401, QStringLiteral("bad key"));
        }
        co_return EmbeddingResponse { QStringLiteral("list"),
            { { QStringLiteral("embedding"), 0, vectorFor(question) } }, QStringLiteral("m"), { std::nullopt, 1 } };
    }

    QHash<QString, QList<double>> table;
    bool fail = false;
    int queries = 0;
    QList<int> dimensions;
};

/// The stored widths of brains, by folder name; every question's lookup is kept.
class StoredWidths : public BrainDimensions
{
public:
    int brainDimension(const QString& folderName, const ModelPreference&) override
    {
        asked.append(folderName);
        // A folder name that was not entered gives -1, which stands for no stored width.
        return widths.value(folderName, -1);
    }
    QHash<QString, int> widths;
    QStringList asked;
};

TEST(HybridRetrieval, NeighbourCountsAndResultCap)
{
    struct Case
    {
        const char* name;
        int top_k;
        bool filtered;
        bool reRank;
        int neighbours;
        int cap;
    };
    // A filter doubles the default of 10000 neighbours, and reranking brings it down to 100.
    // Without reranking, a top_k of 150 still searches 150 neighbours while the results are capped
    // at 100; a small top_k sets both numbers.
    const Case cases[] = {
        { "default", -1, false, false, 10000, 100 },
        { "filtered", -1, true, false, 20000, 100 },
        { "rerank", -1, false, true, 100, 100 },
        { "150 without rerank", 150, false, false, 150, 100 },
        { "150 with rerank", 150, false, true, 100, 100 },
        { "small", 5, false, false, 5, 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const NeighbourCounts counts = neighbourCountsFor(c.top_k, c.filtered, c.reRank);
        EXPECT_EQ(counts.neighbours, c.neighbours);
        EXPECT_EQ(counts.resultCap, c.cap);
    }
}

class HybridRetrievalTest : public ::testing::Test
{
protected:
    // The part before "_faiss_index_corvane", here "b", is the name under which StoredWidths is
    // asked.
    QString folder() const { return dir.filePath(QStringLiteral("b_faiss_index_corvane")); }

    /// 150 chunks of "/big" near the origin, then one chunk of "/target" far from it, and one
    /// chunk about "zebras" that only the full-text search can rank first.
    void buildBrain() { buildBrain(folder(), QString()); }

    /// The brain at `at`, its chunks' ids beginning with `idPrefix`.
    void buildBrain(const QString& at, const QString& idPrefix)
    {
        DocumentList big;
        for (int i = 0; i < 150; ++i) {
            const QString text = QStringLiteral("filler %1").arg(i);
            // Chunk i lies at (0.01 i, 0), so the farthest, number 149, is at squared distance
            // 1.49² = 2.2201 from the origin.
            embedder->table.insert(text, { double(i) * 0.01, 0.0 });
            Document d
                = test::chunk(idPrefix + QStringLiteral("big%1").arg(i), text, QStringLiteral("/big"), i, QString());
            d.md5 = chunkMd5(text);
            big.append(d);
        }
        embedder->table.insert(QStringLiteral("target text"), { 3.0, 0.0 });
        embedder->table.insert(QStringLiteral("question"), { 0.0, 0.0 });
        // Squared distance 0.0025 + 0.25 = 0.2525 from "question". Chunks 0 to 50 of "/big" are
        // nearer, the last of them at 0.25, so by vector alone this chunk comes 52nd for that
        // question.
        embedder->table.insert(QStringLiteral("zebras stripes"), { 0.05, 0.5 });
        Document target = test::chunk(idPrefix + QStringLiteral("target"), QStringLiteral("target text"),
            QStringLiteral("/target"), 0, QString());
        target.md5 = chunkMd5(target.text());
        Document zebra = test::chunk(
            idPrefix + QStringLiteral("zebra"), QStringLiteral("zebras stripes"), QStringLiteral("/zoo"), 0, QString());
        zebra.md5 = chunkMd5(zebra.text());
        VectorStore::Options options;
        options.preference = modelPreference;
        options.pacer = std::make_shared<EmbeddingRateLimiterManager>(
            EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() });
        auto store = VectorStore::open(at, options);
        // The brain gets 152 rows, with those of "/big" ahead of the other two. Tests that delete
        // "/big" count on this to move the zebra chunk to another row.
        ASSERT_TRUE(awaitResult(
            store->addDocumentsBatch({ { QStringLiteral("/big"), big }, { QStringLiteral("/target"), { target } },
                                         { QStringLiteral("/zoo"), { zebra } } },
                embedder))
                        .ok());
        // The retrieval is given only a folder path, so the brain has to be on disk before a
        // question is asked.
        ASSERT_TRUE(store->saveLocal().ok());
    }

    RetrievalRequest request(const QString& question)
    {
        RetrievalRequest r;
        r.folder = folder();
        r.question = question;
        r.modelPreference = modelPreference;
        return r;
    }

    QTemporaryDir dir;
    // A local server's model: results come back without segment extraction, so the tests see the
    // search and fusion directly.
    ModelPreference modelPreference { QStringLiteral("Custom AI"), QStringLiteral("nomic") };
    std::shared_ptr<TableEmbedder> embedder = std::make_shared<TableEmbedder>();
    QList<AppError> alerts;
    std::shared_ptr<StoredWidths> widths = std::make_shared<StoredWidths>();
    // Declared last because members are initialised in order: the embedder and the widths must
    // exist when they are passed in here.
    HybridRetrieval retrieval { embedder, widths, [this](const AppError& e) {
                                   alerts.append(e);
                               } };
};

TEST_F(HybridRetrievalTest, AFileFilterFindsItsChunksEvenWhenTheyRankFarDown)
{
    buildBrain();
    RetrievalRequest r = request(QStringLiteral("question"));
    // The target is the farthest of the 152 chunks from the question. Taking the nearest 100 first
    // and filtering afterwards would leave nothing.
    r.filterFilePaths = { QStringLiteral("/target") };
    r.reRank = true;
    const DocumentList found = awaitResult(retrieval.askQuestion(r));
    ASSERT_EQ(found.size(), 1);
    EXPECT_EQ(found[0].id, QStringLiteral("target"));
}

// Questions in turns to brains of other chunks are each checked against their own brain's save:
// none is taken for another's and refused as disagreeing, and a brain whose chunk store is
// replaced by an older copy between two turns still is.
TEST_F(HybridRetrievalTest, QuestionsInTurnsToSeveralBrainsAreEachCheckedAgainstTheirOwnSave)
{
    const QStringList brains { dir.filePath(QStringLiteral("a_faiss_index_corvane")),
        dir.filePath(QStringLiteral("b_faiss_index_corvane")), dir.filePath(QStringLiteral("c_faiss_index_corvane")) };
    const QStringList prefixes { QStringLiteral("a-"), QStringLiteral("b-"), QStringLiteral("c-") };
    for (qsizetype b = 0; b < brains.size(); ++b) {
        buildBrain(brains[b], prefixes[b]);
    }
    const auto ask = [&](qsizetype b) {
        RetrievalRequest r = request(QStringLiteral("zebras"));
        r.folder = brains[b];
        return awaitResult(retrieval.askQuestion(r));
    };
    embedder->table.insert(QStringLiteral("zebras"), { 0.05, 0.5 });
    // This order makes each of the six possible switches from one brain to another exactly once,
    // so a check left over from the previous brain would show.
    for (const qsizetype b : { 0, 1, 2, 0, 2, 1, 0 }) {
        SCOPED_TRACE(b);
        const DocumentList found = ask(b);
        ASSERT_FALSE(found.isEmpty());
        EXPECT_EQ(found[0].id, prefixes[b] + QStringLiteral("zebra"));
        EXPECT_TRUE(alerts.isEmpty()) << alerts.value(0).message().toStdString();
    }
    // Brain a's chunk store as brain b holds it: as many rows, other ids.
    const QString store = QStringLiteral("/") + DocumentManager::fileName;
    // QFile::copy does not overwrite, so the old file has to go first.
    ASSERT_TRUE(QFile::remove(brains[0] + store));
    ASSERT_TRUE(QFile::copy(brains[1] + store, brains[0] + store));
    // Both chunk stores hold 152 rows, so comparing row counts alone would not notice the swap.
    EXPECT_TRUE(ask(0).isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].code(), int(VectorStoreError::NeedsReindex));
    // The refusal stays with the brain it concerns; the next one still answers.
    EXPECT_EQ(ask(1).value(0).id, QStringLiteral("b-zebra"));
}

TEST_F(HybridRetrievalTest, VectorAndFullTextHitsAreFusedOncePerChunk)
{
    buildBrain();
    RetrievalRequest r = request(QStringLiteral("zebras"));
    // The question gets the very vector of the zebra chunk, so their distance is 0 and their
    // similarity 1.
    embedder->table.insert(QStringLiteral("zebras"), { 0.05, 0.5 });
    r.reRank = false;
    r.top_k = 20;
    const DocumentList found = awaitResult(retrieval.askQuestion(r));
    ASSERT_FALSE(found.isEmpty());
    EXPECT_EQ(found[0].id, QStringLiteral("zebra")) << "first in both lists";
    // The score adds 1 from each search. With the full-text half turned off below, the same chunk
    // scores 1.
    EXPECT_FLOAT_EQ(found[0].absoluteScore, 2.0f);
    EXPECT_EQ(test::ids(found).count(QStringLiteral("zebra")), 1);
    EXPECT_LE(found.size(), 20);

    r.useBM25 = false;
    const DocumentList vectorsOnly = awaitResult(retrieval.askQuestion(r));
    EXPECT_FLOAT_EQ(vectorsOnly[0].absoluteScore, 1.0f) << "similarity of the nearest vector hit";
}

// The rows a question's full-text hits were found at in the chunk store are kept for the next
// question; a save by another store of the same brain moves the rows, and the next question finds
// the chunk at its new row, not whatever is left at the old one.
TEST_F(HybridRetrievalTest, AFullTextHitIsFoundAtItsRowAfterTheBrainIsSavedAgain)
{
    buildBrain();
    embedder->table.insert(QStringLiteral("zebras"), { 0.05, 0.5 });
    RetrievalRequest r = request(QStringLiteral("zebras"));
    r.top_k = 20;
    // A lost full-text hit would bring the score down from 2 to 1, and a hit read from a wrong row
    // would fail the text check or find no zebra at all. The 0 returned after the failure fails
    // the caller's comparison too.
    const auto zebraScore = [&] {
        const DocumentList found = awaitResult(retrieval.askQuestion(r));
        for (const Document& chunk : found) {
            if (chunk.id == QStringLiteral("zebra")) {
                EXPECT_EQ(chunk.text(), QStringLiteral("zebras stripes"));
                return chunk.absoluteScore;
            }
        }
        ADD_FAILURE() << "no zebra chunk";
        return 0.0f;
    };
    EXPECT_FLOAT_EQ(zebraScore(), 2.0f) << "found by both searches";
    EXPECT_FLOAT_EQ(zebraScore(), 2.0f) << "asked again";
    VectorStore::Options options;
    options.preference = modelPreference;
    // A second store on the same folder, so the retrieval under test is not told of the save and
    // has to notice it from the files.
    auto other = VectorStore::open(folder(), options);
    const Result<qsizetype> removed = other->deleteSources({ QStringLiteral("/big") });
    ASSERT_TRUE(removed.ok());
    // Counting from 0, the zebra chunk moves from row 151 to row 1, and its old row no longer
    // exists.
    ASSERT_EQ(*removed, 150);
    ASSERT_TRUE(other->saveLocal().ok());
    EXPECT_FLOAT_EQ(zebraScore(), 2.0f) << "after the rows before it were removed";
    EXPECT_TRUE(alerts.isEmpty()) << alerts.value(0).message().toStdString();
}

// A vector index from another save than the chunk store and the stamp beside it is refused, whether
// the question searches it or, its embedding failing, only its words are searched.
TEST_F(HybridRetrievalTest, AVectorIndexFromAnotherSaveIsRefusedWhetherSearchedOrNot)
{
    buildBrain();
    const QString index = folder() + u'/' + VectorStore::indexFileName;
    QFile older(index);
    ASSERT_TRUE(older.open(QIODevice::ReadOnly));
    // Read into memory now, because the save below replaces the file.
    const QByteArray olderBytes = older.readAll();
    older.close();
    VectorStore::Options options;
    options.preference = modelPreference;
    auto other = VectorStore::open(folder(), options);
    ASSERT_TRUE(other->deleteSources({ QStringLiteral("/big") }).ok());
    ASSERT_TRUE(other->saveLocal().ok());
    embedder->table.insert(QStringLiteral("zebras"), { 0.05, 0.5 });
    RetrievalRequest r = request(QStringLiteral("zebras"));
    // A question in the sound state comes first, so the retrieval has already worked with the
    // newer save when the older index is put back.
    ASSERT_FALSE(awaitResult(retrieval.askQuestion(r)).isEmpty());
    ASSERT_TRUE(alerts.isEmpty()) << alerts.value(0).message().toStdString();
    // The index as the earlier save left it: 152 rows beside a chunk store and a stamp of 2.
    ASSERT_TRUE(writeFileAtomically(index, olderBytes).ok());
    for (const bool embedded : { true, false }) {
        SCOPED_TRACE(embedded);
        alerts.clear();
        embedder->fail = !embedded;
        // Empty in the second round too, although the words alone would find the zebra chunk: the
        // mismatch withholds the full-text hits as well.
        EXPECT_TRUE(awaitResult(retrieval.askQuestion(r)).isEmpty());
        // A failed embedding says so first.
        ASSERT_EQ(alerts.size(), embedded ? 1 : 2);
        EXPECT_EQ(alerts.last().code(), int(VectorStoreError::NeedsReindex));
        EXPECT_TRUE(alerts.last().message().contains(u"vector index")) << alerts.last().message().toStdString();
    }
}

// A model of a fixed width is embedded at that width, which is the brain lookup's own first answer
// for such a model: the lookup is not asked, so the question waits for no worker before its
// embedding, even when the brain's file holds another width (that brain then gives no vector hits).
TEST_F(HybridRetrievalTest, AFixedWidthModelIsEmbeddedAtItsWidthWithoutAskingTheBrain)
{
    buildBrain();
    // A width that contradicts the model's 1536, so that the recorded dimension shows which of the
    // two was used.
    widths->widths.insert(QStringLiteral("b"), 2);
    RetrievalRequest r = request(QStringLiteral("question"));
    r.modelPreference = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
    // The chunks found do not matter here, only what the two recorders kept.
    awaitResult(retrieval.askQuestion(r));
    EXPECT_TRUE(widths->asked.isEmpty());
    EXPECT_EQ(embedder->dimensions, QList<int> { 1536 });

    widths->asked.clear();
    embedder->dimensions.clear();
    awaitResult(retrieval.askQuestion(request(QStringLiteral("question"))));
    EXPECT_EQ(widths->asked, QStringList { QStringLiteral("b") }) << "a model without a fixed width still asks";
    EXPECT_EQ(embedder->dimensions, QList<int> { 2 });
}

TEST_F(HybridRetrievalTest, TheQuestionIsEmbeddedAsWideAsTheBrainsStoredVectors)
{
    buildBrain();
    struct Case
    {
        const char* name;
        int stored;
        std::optional<int> modelWidth;
        int asked;
    };
    // The order of preference is the brain's stored width, then the model's, then 1536. A stored
    // value of -1 counts as none.
    const Case cases[] = {
        { "the brain's width beats the model's", 2, 768, 2 },
        { "no stored width: the model's", -1, 768, 768 },
        { "neither: the common default", -1, std::nullopt, 1536 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        widths->widths.insert(QStringLiteral("b"), c.stored);
        widths->asked.clear();
        embedder->dimensions.clear();
        // The width is copied into the function, since the retrieval keeps the function beyond
        // this statement.
        retrieval.setModelDimensions([width = c.modelWidth](const ModelPreference&) { return width; });
        RetrievalRequest r = request(QStringLiteral("question"));
        // Differs from the folder's "b" on purpose, so that a lookup by brain name would be
        // caught.
        r.brainName = QStringLiteral("not the folder's name");
        r.filterFilePaths = { QStringLiteral("/target") };
        const DocumentList found = awaitResult(retrieval.askQuestion(r));
        EXPECT_EQ(widths->asked, QStringList { QStringLiteral("b") }) << "looked up by the index folder's name";
        EXPECT_EQ(embedder->dimensions, QList<int> { c.asked });
        // Hits are checked only where the asked width equals that of the stored vectors, which
        // have two numbers.
        if (c.stored == 2) {
            ASSERT_EQ(found.size(), 1);
            EXPECT_EQ(found[0].id, QStringLiteral("target"));
        }
    }
}

TEST_F(HybridRetrievalTest, DistanceThresholdKeepsEqualAndDropsFarther)
{
    buildBrain();
    DocumentManager chunks(folder() + QStringLiteral("/index.json"));
    RetrievalRequest r = request(QStringLiteral("question"));
    r.reRank = false;
    // More than the 152 chunks there are, so only the threshold decides. Getting 152 back also
    // shows that the cap of 100 results is not applied inside vectorHits.
    r.top_k = 200;
    r.distanceThreshold = 9.0f; // "target text" lies at exactly distance 3² = 9
    const DocumentList hits = HybridRetrieval::vectorHits(r, { 0.0f, 0.0f }, chunks);
    EXPECT_EQ(hits.size(), 152);
    r.distanceThreshold = 8.99f;
    // Only the target drops out; the next farthest chunk is at 2.2201.
    EXPECT_EQ(HybridRetrieval::vectorHits(r, { 0.0f, 0.0f }, chunks).size(), 151);
}

TEST_F(HybridRetrievalTest, AQuestionThatCannotBeEmbeddedIsAnsweredFromItsFullTextHitsAndSaysSo)
{
    buildBrain();
    embedder->fail = true;
    QList<AppError> told;
    RetrievalRequest r = request(QStringLiteral("zebras"));
    r.reRank = false;
    // Called for each failed embedding, whether or not the alert is suppressed; suppressErrorAlert
    // silences only the function given to the constructor.
    r.meaningSearchFailed = [&told](const AppError& error) {
        told.append(error);
    };
    r.suppressErrorAlert = true;
    const DocumentList found = awaitResult(retrieval.askQuestion(r));
    ASSERT_FALSE(found.isEmpty()) << "the words of the question still find their chunk";
    EXPECT_EQ(found[0].id, QStringLiteral("zebra"));
    ASSERT_EQ(told.size(), 1);
    // The embedder's own code comes through unchanged.
    EXPECT_EQ(told[0].code(), 401);
    EXPECT_TRUE(alerts.isEmpty());

    r.suppressErrorAlert = false;
    EXPECT_FALSE(awaitResult(retrieval.askQuestion(r)).isEmpty());
    ASSERT_EQ(alerts.size(), 1);
    EXPECT_EQ(alerts[0].code(), 401);

    // Without the full-text half there is nothing left to answer from.
    r.useBM25 = false;
    EXPECT_TRUE(awaitResult(retrieval.askQuestion(r)).isEmpty());
    // One call for each of the three questions asked.
    EXPECT_EQ(told.size(), 3);
}

TEST_F(HybridRetrievalTest, DisagreeingFilesGiveNoVectorHits)
{
    buildBrain();
    DocumentManager chunks(folder() + QStringLiteral("/index.json"));
    // Leaves 151 chunks beside an index of 152 vectors.
    chunks.deleteIndexes({ 0 });
    ASSERT_TRUE(chunks.save().ok());
    RetrievalRequest r = request(QStringLiteral("question"));
    // Read again from disk, so the check works on the saved file and not on the object just
    // changed.
    DocumentManager reloaded(folder() + QStringLiteral("/index.json"));
    EXPECT_TRUE(HybridRetrieval::vectorHits(r, { 0.0f, 0.0f }, reloaded).isEmpty());
    // A top_k of 0 ends the question before it is embedded. The vectorHits call above does not
    // count, as it was handed its vector.
    r.top_k = 0;
    EXPECT_TRUE(awaitResult(retrieval.askQuestion(r)).isEmpty());
    EXPECT_EQ(embedder->queries, 0);
}

/// Keeps the candidates in their order, each scored 0.9.
class KeepingReranker : public ChunkReranker
{
public:
    QCoro::Task<DocumentList> rerank(RerankRequest request) override
    {
        ++calls;
        // mid stops at the end of the list, so fewer chunks than topK are all kept.
        DocumentList kept = request.chunks.mid(0, request.topK);
        for (Document& d : kept) {
            d.relevanceScore = 0.9f;
        }
        co_return kept;
    }
    int calls = 0;
};

TEST(HybridRetrieval, TheAnsweringPipelinesQueryTypesMapOntoTheFullTextSearchs)
{
    // Seven kinds go into five: howTo joins factual, and list joins exploratory.
    const std::pair<AnalyzedQueryType, QueryType> cases[] = {
        { AnalyzedQueryType::factual, QueryType::factual },
        { AnalyzedQueryType::howTo, QueryType::factual },
        { AnalyzedQueryType::comparative, QueryType::comparative },
        { AnalyzedQueryType::list, QueryType::exploratory },
        { AnalyzedQueryType::exploratory, QueryType::exploratory },
        { AnalyzedQueryType::synthesis, QueryType::synthesis },
        { AnalyzedQueryType::unknown, QueryType::unknown },
    };
    for (const auto& [analyzed, classified] : cases) {
        SCOPED_TRACE(int(analyzed));
        EXPECT_EQ(classifierQueryType(analyzed), classified);
    }
}

TEST_F(HybridRetrievalTest, AFullTextOnlyBrainIsAnsweredByTheAgenticSearchWithoutEmbedding)
{
    // This test does not call buildBrain, so the folder holds a full-text database and no vector
    // index.
    ASSERT_TRUE(QDir().mkpath(folder()));
    BM25 fullText;
    ASSERT_TRUE(fullText.initialize(folder()).ok());
    DocumentList stored;
    for (int i = 0; i < 3; ++i) {
        stored.append(test::chunk(QStringLiteral("zoo%1").arg(i),
            QStringLiteral("zebras graze on the savanna, herd %1").arg(i), QStringLiteral("/zoo"), i));
        stored.append(test::chunk(
            QStringLiteral("tax%1").arg(i), QStringLiteral("tax return form %1").arg(i), QStringLiteral("/taxes"), i));
    }
    ASSERT_TRUE(fullText.insertDocuments(stored).ok());

    auto completer = std::make_shared<test::FakeChatCompleter>();
    completer->script({ test::FakeChatCompleter::text(QStringLiteral("[\"zebras\"]")) });
    auto reranker = std::make_shared<KeepingReranker>();
    QList<std::pair<QString, ModelPreference>> classified;
    QList<std::optional<QUuid>> classifiedBrains;
    FullTextOnlySearch services;
    // The pointers are captured by value, so every search made shares the one scripted completer
    // and the one reranker.
    services.makeSearch = [completer, reranker] {
        return std::make_shared<AgenticBM25SearchService>(
            completer, reranker, std::make_shared<test::FakeWordTagger>());
    };
    // This function is not a coroutine itself: it records its arguments at once and returns the
    // task of an inner lambda without captures. A coroutine lambda reads its captures through the
    // lambda object, which may be gone when the task resumes, so recording inside the task could
    // touch a dead object.
    services.classify = [&classified, &classifiedBrains](QString question, ModelPreference chat, QString,
                            std::optional<QUuid> brainId, std::optional<QString>) -> QCoro::Task<QueryType> {
        classified.append({ question, chat });
        classifiedBrains.append(brainId);
        return []() -> QCoro::Task<QueryType> {
            co_return QueryType::factual;
        }();
    };
    // Takes the fixture's embedder, so that its count of 0 queries proves this route makes no
    // vector.
    HybridRetrieval fullTextOnly(embedder, widths, {}, services);

    RetrievalRequest r = request(QStringLiteral("where do zebras graze"));
    r.modelPreference = { QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search") };
    r.chatModelPref = { QStringLiteral("Offline AI"), QStringLiteral("llama3") };
    r.brainName = QStringLiteral("b");
    r.brainId = QUuid::createUuid();
    const DocumentList found = awaitResult(fullTextOnly.askQuestion(r));
    ASSERT_FALSE(found.isEmpty());
    for (const Document& d : found) {
        EXPECT_EQ(d.source(), QStringLiteral("/zoo"));
    }
    EXPECT_EQ(embedder->queries, 0) << "no vector is made for a brain that keeps none";
    ASSERT_EQ(classified.size(), 1);
    EXPECT_EQ(classified[0].first, r.question);
    EXPECT_EQ(classified[0].second, r.chatModelPref);
    EXPECT_EQ(classifiedBrains[0], r.brainId) << "the question is redacted under the brain's id";

    // A kind given by the caller is used as it is.
    r.queryType = AnalyzedQueryType::list;
    EXPECT_FALSE(awaitResult(fullTextOnly.askQuestion(r)).isEmpty());
    // Still the one entry from the first question, so the classifier was not run again.
    EXPECT_EQ(classified.size(), 1);

    // Without the search services the question comes back empty; it does not fall back to
    // embedding.
    HybridRetrieval notSetUp(embedder, widths, {});
    EXPECT_TRUE(awaitResult(notSetUp.askQuestion(r)).isEmpty());
    EXPECT_EQ(embedder->queries, 0);
}

} // namespace corvane::hybrid_retrieval_test
