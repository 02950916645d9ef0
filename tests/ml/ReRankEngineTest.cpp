/*
 * Tests the reranking path from loading a model, through query and passage pairs scored in
 * batches, to documents sorted by score, and then the arithmetic that blends scores and picks
 * segments. The first fixture tests use a fake cross-encoder whose score follows from the passage
 * word, so the order can be predicted; the later ones run small GGUF files through the runtime
 * plug-in, one of them after a scripted download. Engines share a loaded model, so the fixture
 * unloads it on both sides of each test. The last tests need neither fixture nor model.
 */
#include "ml/ReRankEngine.h"
#include "ai/offline/LocalChatEngine.h"
#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/OfflineModelDownloadManager.h"
#include "ai/offline/RuntimePlugin.h"
#include "ai/offline/TinyGgufModel.h"
#include "foundation/HttpClient.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ServedFile.h"

#include <QCryptographicHash>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <set>
#include <thread>

namespace corvane {
namespace {

using async_test::awaitResult;

/// A cross-encoder whose score is looked up by the passage's word ("w<k>" has id 100 + k): the
/// first passage token stands at index 4 of "<s> q </s> </s> passage </s>".
class CrossEncoder : public ModelRunner
{
public:
    Result<QString> compileModel(const QString& source) override
    {
        ++compiles;
        return QString(source + QStringLiteral(".compiled"));
    }
    Result<void> load(const QString&) override { return {}; }
    void unload() override { }
    ModelDescription description() const override { return {}; }
    Result<FeatureProvider> predict(const FeatureProvider&) override
    {
        return AppError(QStringLiteral("test"), 1, QStringLiteral("single predictions are not used"));
    }
    Result<std::vector<FeatureProvider>> predictBatch(const std::vector<FeatureProvider>& inputs) override
    {
        // Counted before the mutex is taken, so that overlapping callers can be seen; counted
        // under the lock, the number could not pass 1.
        const int running = ++inFlight;
        mostInFlight = std::max(mostInFlight.load(), running);
        std::this_thread::sleep_for(std::chrono::milliseconds(pause));
        // Lowers the count on every way out, including that of a failing batch. As it is declared
        // before the lock, it runs after the mutex is released.
        const auto leave = qScopeGuard([this] { --inFlight; });
        std::lock_guard lock(mutex);
        // Batches are numbered from 0 in order of arrival, and a failing one is recorded too, so
        // its size still shows up in `batches`.
        const int number = int(batches.size());
        batches.push_back(int(inputs.size()));
        if (failingBatches.contains(number)) {
            return AppError(QStringLiteral("test"), 2, QStringLiteral("prediction failed"));
        }
        std::vector<FeatureProvider> outputs;
        for (const FeatureProvider& input : inputs) {
            const MultiArray& ids = *input.featureValue(QStringLiteral("input_ids"))->multiArrayValue;
            shapes.insert(ids.shape());
            // For query q and passage w7 the ids begin 0 4 2 2 107 2, so index 4 gives 107 and the
            // word is 7.
            const qint64 word = qint64(ids.at(std::vector<qint64> { 0, 4 })) - 100;
            FeatureProvider output;
            if (!silent.contains(word)) {
                MultiArray score = MultiArray::create({ 1, 1 }, MultiArrayDataType::float32).value();
                // Without an entry in `scores` the word number is the score, so w24 beats w9.
                score.set({ 0, 0 }, scores.count(word) ? scores.at(word) : double(word));
                output.add(QStringLiteral("var_1769"), FeatureValue::ofMultiArray(std::move(score)));
            }
            outputs.push_back(std::move(output));
        }
        return outputs;
    }

    std::atomic<int> compiles { 0 };
    std::atomic<int> inFlight { 0 };
    std::atomic<int> mostInFlight { 0 };
    int pause = 0;
    std::mutex mutex;
    std::vector<int> batches;
    std::set<std::vector<qint64>> shapes;
    std::set<int> failingBatches;
    std::set<qint64> silent;
    std::map<qint64, double> scores;
};

class ReRank : public ::testing::Test
{
protected:
    ReRank()
    {
        ReRankEngine::unloadModel();
        // The U+2581 character is the SentencePiece sign for the start of a word, so q or w7
        // standing alone in a text maps to one id. The words w0 to w39 take the ids 100 to 139.
        QJsonObject vocabulary { { QStringLiteral("<s>"), 0 }, { QStringLiteral("<pad>"), 1 },
            { QStringLiteral("</s>"), 2 }, { QStringLiteral("<unk>"), 3 }, { QStringLiteral("\u2581q"), 4 } };
        for (int k = 0; k < 40; ++k) {
            vocabulary.insert(QStringLiteral("\u2581w%1").arg(k), 100 + k);
        }
        QFile file(vocabularyPath());
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(vocabulary).toJson());
    }
    ~ReRank() override { ReRankEngine::unloadModel(); }

    QString vocabularyPath() const { return dir.filePath(QStringLiteral("vocab.json")); }
    ReRankEngine::Options options() const
    {
        return { dir.filePath(QStringLiteral("reranker.mlpackage")), vocabularyPath() };
    }
    ReRankEngine::RunnerSource source()
    {
        return [this] {
            return model;
        };
    }
    // Each call makes a new engine, but over the model already loaded for the same path.
    std::shared_ptr<ReRankEngine> engine() { return ReRankEngine::create(options(), source()).value(); }

    // Word 7 becomes a document with id d7 and content w7, so results can be read from the ids
    // alone. Repeated words give repeated ids.
    static DocumentList documents(const std::vector<int>& words)
    {
        DocumentList out;
        for (int word : words) {
            Document document;
            document.id = QStringLiteral("d%1").arg(word);
            document.content.page_content = QStringLiteral("w%1").arg(word);
            out.append(document);
        }
        return out;
    }
    static QStringList ids(const DocumentList& list)
    {
        QStringList out;
        for (const Document& document : list) {
            out << document.id;
        }
        return out;
    }

    QTemporaryDir dir;
    std::shared_ptr<CrossEncoder> model = std::make_shared<CrossEncoder>();
};

TEST_F(ReRank, BatchesOfTenSkipAFailedBatchAndComeBackBestFirst)
{
    std::vector<int> words;
    for (int k = 0; k < 25; ++k) {
        words.push_back(k);
    }
    // Batch 1 holds the words 10 to 19. Its failure must cost only those ten, leaving 24 to 20 and
    // then 9 to 0.
    model->failingBatches = { 1 };
    const DocumentList result = awaitResult(engine()->reRank(QStringLiteral("q"), documents(words)));
    EXPECT_EQ(model->batches, (std::vector<int> { 10, 10, 5 }));
    // The set has one element, so each pair had the same shape: one row of 256 ids, although the
    // pair itself has only six tokens.
    EXPECT_EQ(model->shapes, (std::set<std::vector<qint64>> { { 1, 256 } }));
    QStringList expected;
    for (int k = 24; k >= 20; --k) {
        expected << QStringLiteral("d%1").arg(k);
    }
    for (int k = 9; k >= 0; --k) {
        expected << QStringLiteral("d%1").arg(k);
    }
    EXPECT_EQ(ids(result), expected);
    EXPECT_FLOAT_EQ(result.front().relevanceScore, 24.0f);
}

TEST_F(ReRank, TiesKeepInputOrderRepeatedIdsShareTheBestScoreAndUnscoredAreLeftOut)
{
    model->scores = { { 1, 0.5 }, { 2, 0.5 }, { 3, 0.9 }, { 4, -1.0 } };
    model->silent = { 5 };
    DocumentList input = documents({ 1, 2, 5, 4, 3 });
    input[3].id = QStringLiteral("d3"); // the same id as the last document, with a lower score
    // Marks the weaker of the two documents called d3. It comes first in the input, so it must
    // come first in the result although its own score was -1.0.
    input[3].md5 = QStringLiteral("kept");
    const DocumentList result = engine()->scoreDocuments(QStringLiteral("q"), input);
    EXPECT_EQ(ids(result),
        (QStringList { QStringLiteral("d3"), QStringLiteral("d3"), QStringLiteral("d1"), QStringLiteral("d2") }));
    // Both take 0.9, the best score for their id, so the pair forms a tie and input order decides.
    EXPECT_FLOAT_EQ(result[0].relevanceScore, 0.9f);
    EXPECT_FLOAT_EQ(result[1].relevanceScore, 0.9f);
    EXPECT_EQ(result[0].md5, QStringLiteral("kept"));
    EXPECT_TRUE(engine()->scoreDocuments(QStringLiteral("q"), {}).isEmpty());
    // Still one batch: the empty list just scored was answered without the model.
    EXPECT_EQ(model->batches, (std::vector<int> { 5 }));
}

TEST_F(ReRank, OneBatchAtATimeReachesTheSharedModel)
{
    // Stretches each batch to at least 20 ms, so that the two threads are very likely to meet.
    model->pause = 20;
    std::vector<int> words(30, 1);
    // Two engines over one model: a lock held per engine would let their batches overlap.
    std::shared_ptr<ReRankEngine> first = engine();
    std::shared_ptr<ReRankEngine> second = engine();
    std::thread a([&] { first->scoreDocuments(QStringLiteral("q"), documents(words)); });
    std::thread b([&] { second->scoreDocuments(QStringLiteral("q"), documents(words)); });
    a.join();
    b.join();
    EXPECT_EQ(model->batches.size(), 6u);
    EXPECT_EQ(model->mostInFlight.load(), 1);
}

TEST_F(ReRank, TheModelLoadsOnceAndAFailedLoadLeavesNothingShared)
{
    Result<std::shared_ptr<ReRankEngine>> none = ReRankEngine::create(options(), [] { return nullptr; });
    ASSERT_FALSE(none);
    EXPECT_TRUE(none.error().message().contains(QStringLiteral("unavailable")));

    ReRankEngine::Options broken = options();
    broken.vocabularyPath = dir.filePath(QStringLiteral("missing.json"));
    // The vocabulary is missing, but the model is compiled before that is noticed, which accounts
    // for one of the two compiles expected below. A model kept from this attempt would leave the
    // count at 1.
    EXPECT_FALSE(ReRankEngine::create(broken, source()));

    ASSERT_TRUE(ReRankEngine::create(options(), source()));
    // This source gives no runner, so success proves that the shared model was reused.
    ASSERT_TRUE(ReRankEngine::create(options(), [] { return nullptr; }));
    EXPECT_EQ(model->compiles.load(), 2);
}

Document scored(const char* id, float similarity, float relevance, qint64 position = 0)
{
    Document document;
    document.id = QString::fromUtf8(id);
    document.similarityScore = similarity;
    document.relevanceScore = relevance;
    document.position = position;
    return document;
}

// The cross-encoder as the on-device runtime beside the program runs it: a GGUF reranker scores
// every passage through the model functions of the plug-in, the same pair the same way each time.
TEST_F(ReRank, AGgufCrossEncoderOnTheRuntimeScoresEveryPassageBestFirst)
{
    const QString modelPath = dir.filePath(QStringLiteral("reranker.gguf"));
    ASSERT_TRUE(test::writeTinyRerankerModel(modelPath));
    RuntimeInterop runtime({ QStringLiteral(CORVANE_LLAMA_RUNTIME) });
    ASSERT_TRUE(runtime.isAvailable());
    const QString compiled = dir.filePath(QStringLiteral("compiled"));
    const auto runners = [&runtime, compiled] {
        return runtime.createModelRunner(compiled);
    };

    const Result<std::shared_ptr<ReRankEngine>> made = ReRankEngine::create({ modelPath, vocabularyPath() }, runners);
    ASSERT_TRUE(made) << made.error().message().toStdString();
    std::vector<int> words;
    for (int word = 0; word < 15; ++word) {
        words.push_back(word);
    }
    const DocumentList ranked = awaitResult((*made)->reRank(QStringLiteral("q"), documents(words)));
    ASSERT_EQ(ranked.size(), 15) << "every passage is scored, over two batches";
    QSet<float> distinct;
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        distinct.insert(ranked[i].relevanceScore);
        if (i > 0) {
            EXPECT_GE(ranked[i - 1].relevanceScore, ranked[i].relevanceScore);
        }
    }
    // More than 10 of 15 leaves room for a few equal scores, while a scorer that ignores the
    // passage would fail.
    EXPECT_GT(distinct.size(), 10) << "the scores follow the passages";
    const DocumentList again = awaitResult((*made)->reRank(QStringLiteral("q"), documents(words)));
    EXPECT_EQ(ids(again), ids(ranked));
    EXPECT_EQ(again.front().relevanceScore, ranked.front().relevanceScore);
}

// The ranking model of the catalogue, as a user gets it: downloaded from its host (here a scripted
// one), cut half-way and resumed, checked against its published size and SHA-256, and only then
// what the reranker's settings name; loaded through the runtime plug-in with the vocabulary its own
// file carries, it scores every passage.
TEST_F(ReRank, TheCataloguesRankingModelIsDownloadedCheckedAndScoresPassagesOnTheRuntime)
{
    const QString written = dir.filePath(QStringLiteral("published.gguf"));
    ASSERT_TRUE(test::writeTinyRerankerModel(written, 160, 11, true));
    QFile source(written);
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray published = source.readAll();
    test::ScriptedServer server;
    OfflineModelCatalogue catalogue(dir.filePath(QStringLiteral("data")));
    const std::vector<OfflineModel> shipped = catalogue.models(OfflineModelType::reranker);
    ASSERT_EQ(shipped.size(), 1u);
    OfflineModel ranking = shipped.front();
    // Size and hash must describe the generated bytes, since a finished download is checked
    // against both; the remaining fields stay as shipped.
    ranking.fileSizeBytes = published.size();
    ranking.modelSha256 = QString::fromLatin1(QCryptographicHash::hash(published, QCryptographicHash::Sha256).toHex());
    catalogue.setModels({ ranking });
    catalogue.serveDownloadsFrom(server.baseUrl());
    // Read back from the catalogue so that the address used below is the one that now points at
    // the scripted server.
    ranking = *catalogue.model(ranking.id);
    server.respond("GET", QUrl(ranking.modelDownloadURL).path(), test::ServedFile { published, true, 1 }.responder());

    HttpClient http;
    // In the last argument the cast comes before the shift: 64 << 30 is 68,719,476,736, which does
    // not fit a 32-bit int.
    OfflineModelDownloadManager downloads(
        &catalogue, &http, std::make_shared<ManualClock>(), [] { return qint64(64) << 30; });
    QSignalSpy completed(&downloads, &OfflineModelDownloadManager::downloadCompleted);
    QSignalSpy failed(&downloads, &OfflineModelDownloadManager::downloadFailed);
    downloads.downloadModel(ranking);
    // Stops on either signal, so an unexpected outcome is reported by the next assertion instead
    // of waiting for the timeout.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !completed.isEmpty() || !failed.isEmpty(); }));
    ASSERT_EQ(failed.size(), 1) << "the first transfer is cut half-way";
    EXPECT_FALSE(ReRankEngine::downloadedModel(catalogue)) << "half a model is no setting";
    downloads.downloadModel(ranking);
    // The first failure stays in the spy, so only a second entry means that this attempt failed.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !completed.isEmpty() || failed.size() > 1; }));
    ASSERT_EQ(completed.size(), 1)
        << downloads.failureOf(ranking.id).value_or(DownloadError {}).description().toStdString();
    const std::vector<test::RecordedRequest> asked = server.requestsTo("GET", QUrl(ranking.modelDownloadURL).path());
    ASSERT_GE(asked.size(), 2u);
    EXPECT_TRUE(asked.back().header("Range").startsWith("bytes=")) << "the rest only was asked for";

    const std::optional<ReRankEngine::Options> settings = ReRankEngine::downloadedModel(catalogue);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->modelPath, catalogue.localModelPath(ranking));
    QFile placed(settings->modelPath);
    ASSERT_TRUE(placed.open(QIODevice::ReadOnly));
    // Compares all bytes, which shows that the two parts were joined without a gap or an overlap.
    EXPECT_EQ(placed.readAll(), published);

    RuntimeInterop runtime({ QStringLiteral(CORVANE_LLAMA_RUNTIME) });
    ASSERT_TRUE(runtime.isAvailable());
    const QString compiled = dir.filePath(QStringLiteral("compiled"));
    const auto runners = [&runtime, compiled] {
        return runtime.createModelRunner(compiled);
    };
    // Unlike the other runtime tests, this one passes on the options from downloadedModel()
    // unchanged, not the vocabulary file of the fixture.
    const Result<std::shared_ptr<ReRankEngine>> made = ReRankEngine::create(*settings, runners);
    ASSERT_TRUE(made) << made.error().message().toStdString();
    std::vector<int> words;
    for (int word = 5; word < 20; ++word) {
        words.push_back(word);
    }
    const DocumentList ranked = awaitResult((*made)->reRank(QStringLiteral("w7"), documents(words)));
    ASSERT_EQ(ranked.size(), 15);
    QSet<float> distinct;
    for (qsizetype i = 0; i < ranked.size(); ++i) {
        distinct.insert(ranked[i].relevanceScore);
        if (i > 0) {
            EXPECT_GE(ranked[i - 1].relevanceScore, ranked[i].relevanceScore);
        }
    }
    EXPECT_GT(distinct.size(), 10) << "each passage's own words are scored";
}

TEST_F(ReRank, ARuntimeModelThatIsNoRerankerOrIsDamagedIsRefusedClearly)
{
    RuntimeInterop runtime({ QStringLiteral(CORVANE_LLAMA_RUNTIME) });
    ASSERT_TRUE(runtime.isAvailable());
    const QString compiled = dir.filePath(QStringLiteral("compiled"));
    const auto runners = [&runtime, compiled] {
        return runtime.createModelRunner(compiled);
    };
    const QString chat = dir.filePath(QStringLiteral("chat.gguf"));
    ASSERT_TRUE(test::writeTinyChatModel(chat));
    const QString damaged = dir.filePath(QStringLiteral("damaged.gguf"));
    {
        // The block closes the file, so its bytes are written out before the runtime opens it. It
        // starts with GGUF, the magic of the format, so the damage lies only in what follows.
        QFile file(damaged);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("GGUF and then nothing a model would hold");
    }
    const std::pair<QString, const char*> cases[] = {
        { chat, "does not rank passages" },
        { damaged, "damaged" },
        { dir.filePath(QStringLiteral("absent.gguf")), "not on this computer" },
    };
    for (const auto& [path, words] : cases) {
        SCOPED_TRACE(words);
        const Result<std::shared_ptr<ReRankEngine>> refused = ReRankEngine::create({ path, vocabularyPath() }, runners);
        ASSERT_FALSE(refused);
        EXPECT_TRUE(refused.error().message().contains(QString::fromLatin1(words)))
            << refused.error().message().toStdString();
        EXPECT_FALSE(refused.error().message().contains(dir.path())) << "the message names no path";
    }
}

TEST(ReRankScores, CombinedScoresWeighBothRangesAndPenaliseNegativeRelevance)
{
    // This call and the next differ only in the sign of the relevance, and the negative one must
    // score 0.1 lower.
    EXPECT_NEAR(ReRankEngine::combineScores({ scored("a", 0.4f, 2.0f) }).front().absoluteScore, 0.1f, 1e-6);
    EXPECT_NEAR(ReRankEngine::combineScores({ scored("a", 0.4f, -2.0f) }).front().absoluteScore, 0.0f, 1e-6);
    EXPECT_TRUE(ReRankEngine::combineScores({}).isEmpty());

    // Smaller distance and larger relevance both count as better.
    const DocumentList combined = ReRankEngine::combineScores(
        { scored("far", 1.0f, 0.0f), scored("near", 0.0f, 0.0f), scored("relevant", 1.0f, 1.0f) }, 0.0);
    // The expected values fit weights of 0.7 for relevance and 0.3 for closeness, each scaled over
    // the list. "relevant" has the top relevance but the largest distance: 0.7 + 0. "near" has the
    // smallest distance but the lowest relevance: 0 + 0.3. "far" is worst in both and gets 0.
    ASSERT_EQ(combined.size(), 3);
    EXPECT_EQ(combined[0].id, QStringLiteral("relevant"));
    EXPECT_NEAR(combined[0].absoluteScore, 0.7f, 1e-6);
    EXPECT_EQ(combined[1].id, QStringLiteral("near"));
    EXPECT_NEAR(combined[1].absoluteScore, 0.3f, 1e-6);
    EXPECT_EQ(combined[2].id, QStringLiteral("far"));
    EXPECT_NEAR(combined[2].absoluteScore, 0.0f, 1e-6);
}

TEST(ReRankScores, BestSegmentsAreGreedyRunsThatNeverOverlap)
{
    DocumentList docs;
    const std::vector<float> absolute { 1.2f, 1.2f, -0.8f, 0.7f };
    for (std::size_t k = 0; k < absolute.size(); ++k) {
        Document document = scored("x", 0, 0, qint64(k));
        document.absoluteScore = absolute[k];
        docs.append(document);
    }
    const ReRankEngine::Segments segments = ReRankEngine::getBestSegments(docs, 4, 4, 0.0f);
    // The expected scores fit a deduction of 0.2 per document, giving 1.0, 1.0, -1.0 and 0.5. The
    // first two add up to 2.0, while stretching the run to all four gives only 1.5. The end is
    // exclusive, so { 3, 4 } is the last document alone.
    EXPECT_EQ(segments.bestSegments, (QList<std::pair<qint64, qint64>> { { 0, 2 }, { 3, 4 } }));
    ASSERT_EQ(segments.scores.size(), 2);
    EXPECT_NEAR(segments.scores[0], 2.0f, 1e-5);
    EXPECT_NEAR(segments.scores[1], 0.5f, 1e-5);

    EXPECT_TRUE(ReRankEngine::getBestSegments(docs, 4, 0, 0.0f).bestSegments.isEmpty());
    // A minimum of 1.0 keeps the run worth 2.0 and drops the one worth 0.5.
    EXPECT_EQ(ReRankEngine::getBestSegments(docs, 4, 4, 1.0f).bestSegments.size(), 1);
    for (Document& document : docs) {
        // Now each document is worth 0.19 - 0.2 = -0.01. That is above the minimum of -1.0 passed
        // below, yet a run without a positive value is not taken.
        document.absoluteScore = 0.19f;
    }
    EXPECT_TRUE(ReRankEngine::getBestSegments(docs, 4, 4, -1.0f).bestSegments.isEmpty());
}

} // namespace
} // namespace corvane
