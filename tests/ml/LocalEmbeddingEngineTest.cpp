/*
 * Tests LocalEmbeddingEngine from model path to finished vector without a real model. The fixture
 * writes a ten-entry vocabulary and an empty model directory, and the engine gets its runner
 * through a callback that hands out one fake. That fake copies token ids into its output, so an
 * expected vector can be worked out from the text by hand. The loaded model is shared between
 * engines, so the fixture unloads it before and after each test.
 */
#include "ml/LocalEmbeddingEngine.h"
#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace corvane {
namespace {

using async_test::awaitResult;

/// An embedding model: the vector is (second id, fourth id, 0), or zeros for a text with "zero";
/// or, when `shape` asks, an array of that shape. Records every batch it is given.
class EmbeddingModel : public ModelRunner
{
public:
    // Leaves a directory with a file in it, because the engine is expected to put the result
    // beside the package; the weights file later shows that the contents came along. The temporary
    // QFile closes at the end of its statement.
    Result<QString> compileModel(const QString& source) override
    {
        ++compiles;
        const QString out = source + QStringLiteral(".compiled");
        QDir().mkpath(out);
        QFile(QDir(out).filePath(QStringLiteral("weights"))).open(QIODevice::WriteOnly);
        return out;
    }
    Result<void> load(const QString& path) override
    {
        std::this_thread::sleep_for(loadTime);
        loadedFrom = path;
        return {};
    }
    void unload() override { }
    ModelDescription description() const override
    {
        // The only output is a multi-array called pooled, which the engine must pick as its output
        // key when the options name none.
        return ModelDescription { {}, { FeatureDescription { QStringLiteral("pooled"), FeatureType::multiArray } } };
    }
    Result<FeatureProvider> predict(const FeatureProvider& input) override
    {
        const MultiArray& ids = *input.featureValue(QStringLiteral("input_ids"))->multiArrayValue;
        const bool zero = std::find(ids.values().begin(), ids.values().end(), 9.0) != ids.values().end();
        MultiArray vector = MultiArray::create(shape, MultiArrayDataType::float32).value();
        if (!zero) {
            // One index per dimension, all 0, and then only the last is raised: shape {1, 3} is
            // written at {0, 0} and {0, 1}, shape {3} at {0} and {1}.
            std::vector<qint64> at(shape.size(), 0);
            vector.set(at, ids.at(qint64(1)));
            if (shape.back() >= 2) {
                at.back() = 1;
                vector.set(at, ids.at(qint64(3)));
            }
        }
        FeatureProvider output;
        output.add(QStringLiteral("pooled"), FeatureValue::ofMultiArray(std::move(vector)));
        return output;
    }
    Result<std::vector<FeatureProvider>> predictBatch(const std::vector<FeatureProvider>& inputs) override
    {
        batches.push_back(int(inputs.size()));
        return ModelRunner::predictBatch(inputs);
    }

    std::vector<qint64> shape { 1, 3 };
    std::chrono::milliseconds loadTime { 0 };
    std::atomic<int> compiles { 0 };
    QString loadedFrom;
    std::vector<int> batches;
};

class LocalEmbedding : public ::testing::Test
{
protected:
    LocalEmbedding()
    {
        // Drops a model that an earlier test in this process may have left shared; without this,
        // create() could skip the runner source and `made` would stay 0.
        LocalEmbeddingEngine::unloadModel();
        QFile file(dir.filePath(QStringLiteral("vocab.txt")));
        file.open(QIODevice::WriteOnly);
        // [PAD] 0, [UNK] 1, [CLS] 2, [SEP] 3, query 4, passage 5, ":" 6, a 7, b 8, zero 9.
        file.write("[PAD]\n[UNK]\n[CLS]\n[SEP]\nquery\npassage\n:\na\nb\nzero\n");
        QDir().mkpath(dir.filePath(QStringLiteral("e5.mlmodelc")));
    }
    ~LocalEmbedding() override { LocalEmbeddingEngine::unloadModel(); }

    LocalEmbeddingEngine::Options options(const QString& model = QStringLiteral("e5.mlmodelc"))
    {
        LocalEmbeddingEngine::Options out;
        out.modelPath = dir.filePath(model);
        out.vocabPath = dir.filePath(QStringLiteral("vocab.txt"));
        // The prefixed one-word texts need five ids: [CLS], prefix, colon, word and [SEP]. A limit
        // of 8 therefore cuts none of them.
        out.maxSeqLen = 8;
        return out;
    }
    LocalEmbeddingEngine::RunnerSource source()
    {
        return [this] {
            // Counts how often the engine asks for a runner. The same fake is returned each time,
            // so its settings and records stay within reach of the test, whatever path is loaded.
            ++made;
            return runner;
        };
    }

    QTemporaryDir dir;
    std::shared_ptr<EmbeddingModel> runner = std::make_shared<EmbeddingModel>();
    std::atomic<int> made { 0 };
};

TEST_F(LocalEmbedding, TextsGoInBatchesWithTheirPrefixAndComeBackAsUnitVectors)
{
    std::shared_ptr<LocalEmbeddingEngine> engine = LocalEmbeddingEngine::create(options(), source()).value();
    EXPECT_EQ(engine->outputKey(), QStringLiteral("pooled"));
    QStringList texts;
    for (int i = 0; i < 17; ++i) {
        texts << (i % 2 ? QStringLiteral("a") : QStringLiteral("b"));
    }
    Result<std::vector<EmbeddingVector>> vectors
        = awaitResult(engine->generateEmbeddings(texts, true, QStringLiteral("query")));
    ASSERT_TRUE(vectors);
    EXPECT_EQ(runner->batches, (std::vector<int> { 8, 8, 1 }));
    ASSERT_EQ(vectors->size(), 17u);
    // "query: b" is [CLS] query : b: the vector (4, 8, 0), scaled to length 1.
    EXPECT_FLOAT_EQ((*vectors)[0][0], 4.0f / std::sqrt(80.0f));
    // Text 1 is "query: a": the ids 2 4 6 7 3 give (4, 7, 0), and 16 + 49 = 65.
    EXPECT_FLOAT_EQ((*vectors)[1][1], 7.0f / std::sqrt(65.0f));

    struct Case
    {
        const char* text;
        const char* queryType;
        float first;
    };
    // The first element is the id of the prefix word; a text with a prefix of its own keeps it.
    for (const Case& c :
        { Case { "a", "Query", 5 }, Case { "query: a", "passage", 4 }, Case { "passage: a", "query", 5 } }) {
        // Normalising is off, so the raw id can be compared. "Query" with a capital is expected to
        // give the passage prefix, id 5: the type is matched by exact case.
        Result<std::vector<EmbeddingVector>> one = awaitResult(
            engine->generateEmbeddings({ QString::fromUtf8(c.text) }, false, QString::fromUtf8(c.queryType)));
        EXPECT_EQ((*one)[0][0], c.first) << c.text << " " << c.queryType;
    }
    EXPECT_EQ(awaitResult(engine->generateQueryEmbedding(QStringLiteral("a"), false))->at(0), 4);

    // A zero vector has no length to divide by; it must come back as zeros rather than NaN.
    Result<EmbeddingVector> zero = awaitResult(engine->generateEmbedding(QStringLiteral("zero"), true));
    EXPECT_EQ(*zero, (EmbeddingVector { 0, 0, 0 }));
    runner->batches.clear();
    EXPECT_TRUE(awaitResult(engine->generateEmbeddings({}, true, QStringLiteral("query")))->empty());
    EXPECT_TRUE(runner->batches.empty());
}

TEST_F(LocalEmbedding, OnlyOneVectorPerTextIsAnEmbedding)
{
    std::shared_ptr<LocalEmbeddingEngine> engine = LocalEmbeddingEngine::create(options(), source()).value();
    for (const std::vector<qint64>& shape : { std::vector<qint64> { 3 }, std::vector<qint64> { 1, 3 } }) {
        runner->shape = shape;
        EXPECT_TRUE(awaitResult(engine->generateEmbedding(QStringLiteral("a"), true)));
    }
    // Two rows for a single text are not one embedding, so the engine must refuse them instead of
    // taking the first row.
    runner->shape = { 2, 3 };
    Result<EmbeddingVector> tokens = awaitResult(engine->generateEmbedding(QStringLiteral("a"), true));
    ASSERT_FALSE(tokens);
    EXPECT_EQ(tokens.error(), embeddingError(EmbeddingError::outputExtractionFailed));

    LocalEmbeddingEngine::Options named = options();
    // create() succeeds even with an unknown key; the error appears only when an embedding is
    // asked for.
    named.outputKey = QStringLiteral("missing");
    std::shared_ptr<LocalEmbeddingEngine> wrongKey = LocalEmbeddingEngine::create(named, source()).value();
    EXPECT_EQ(awaitResult(wrongKey->generateEmbedding(QStringLiteral("a"), true)).error().code(),
        int(EmbeddingError::outputExtractionFailed));
    // A description without outputs leaves only the fixed fallback name.
    EXPECT_EQ(LocalEmbeddingEngine::defaultOutputKey(ModelDescription {}), QStringLiteral("var_842"));
}

TEST_F(LocalEmbedding, EnginesOfOnePathShareOneModelAlsoWhenMadeTogether)
{
    runner->loadTime = std::chrono::milliseconds(200);
    std::shared_ptr<LocalEmbeddingEngine> first;
    std::shared_ptr<LocalEmbeddingEngine> second;
    std::thread other([&] { first = LocalEmbeddingEngine::create(options(), source()).value(); });
    // The other thread gets 50 ms to enter its 200 ms load, so the next create() normally arrives
    // while the model is still loading and must share it rather than ask for a second runner.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    second = LocalEmbeddingEngine::create(options(), source()).value();
    other.join();
    EXPECT_EQ(made.load(), 1);
    ASSERT_TRUE(first && second);

    // Another path replaces the shared model; the engine made before keeps working.
    runner->loadTime = std::chrono::milliseconds(0);
    QDir().mkpath(dir.filePath(QStringLiteral("other.mlmodelc")));
    ASSERT_TRUE(LocalEmbeddingEngine::create(options(QStringLiteral("other.mlmodelc")), source()));
    EXPECT_EQ(made.load(), 2);
    EXPECT_TRUE(awaitResult(first->generateEmbedding(QStringLiteral("a"), true)));
}

TEST_F(LocalEmbedding, PackagesAreCompiledOnceBesideThemselvesAndOtherPathsAreRefused)
{
    const QString package = dir.filePath(QStringLiteral("e5.mlpackage"));
    QDir().mkpath(package);
    // The fixture made this directory; left in place, it would count as the compiled sibling and
    // the check below would fail.
    QDir(dir.filePath(QStringLiteral("e5.mlmodelc"))).removeRecursively();
    EXPECT_FALSE(LocalEmbeddingEngine::hasCompiledSibling(package));
    ASSERT_TRUE(LocalEmbeddingEngine::create(options(QStringLiteral("e5.mlpackage")), source()));
    EXPECT_TRUE(LocalEmbeddingEngine::hasCompiledSibling(package));
    EXPECT_EQ(runner->loadedFrom, dir.filePath(QStringLiteral("e5.mlmodelc")));
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("e5.mlmodelc/weights"))));
    // Forgets the shared model, so the next create() must go back to the disk; the compile count
    // of 1 then shows that it used the sibling.
    LocalEmbeddingEngine::unloadModel();
    ASSERT_TRUE(LocalEmbeddingEngine::create(options(QStringLiteral("e5.mlpackage")), source()));
    EXPECT_EQ(runner->compiles.load(), 1);

    // The extension must match exactly: .mlmodel is not accepted, nor is the package extension in
    // upper case.
    for (const char* path : { "e5.mlmodel", "E5.MLPACKAGE" }) {
        Result<std::shared_ptr<LocalEmbeddingEngine>> refused
            = LocalEmbeddingEngine::create(options(QString::fromUtf8(path)), source());
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().message(),
            QStringLiteral("Unsupported modelPath: ") + dir.filePath(QString::fromUtf8(path)));
    }
    LocalEmbeddingEngine::Options bare = options();
    bare.vocabPath.reset();
    EXPECT_EQ(LocalEmbeddingEngine::create(bare, source()).error().message(),
        QStringLiteral("Provide either vocabPath (WordPiece) or sentencePiecePath (SentencePiece)."));
    bare.sentencePiecePath = dir.filePath(QStringLiteral("missing.model"));
    EXPECT_TRUE(
        LocalEmbeddingEngine::create(bare, source()).error().message().startsWith(u"Failed to init tokenizer: "));
    // An empty runner source is reported as an error value, not as a crash or an engine without a
    // model.
    Result<std::shared_ptr<LocalEmbeddingEngine>> noRuntime = LocalEmbeddingEngine::create(options(), {});
    ASSERT_FALSE(noRuntime);
    EXPECT_TRUE(noRuntime.error().message().contains(u"unavailable"));
}

} // namespace
} // namespace corvane
