/*
 * Checks the engine's behaviour around the model: compiling and caching a package, retrying,
 * generating replies, keeping history and cutting text for streaming. A scripted runner stands in
 * for the runtime, counting compilations and recording prompts, while the test sets its failures
 * and replies. The fixture's engines share that runner and one settings store, so a second engine
 * sees the cache left by the first. Replies require a completed loadModel().
 */
#include "ai/offline/LocalChatEngine.h"
#include "foundation/UserDefaults.h"
#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace corvane;
using corvane::async_test::awaitResult;

namespace {

/// A runner whose compiler and generator follow a script; it answers with the prompt's last line.
class ScriptedRunner : public ModelRunner
{
public:
    explicit ScriptedRunner(QString compiledFolder)
        : folder(std::move(compiledFolder))
    { }

    Result<QString> compileModel(const QString&) override
    {
        // Counted before the failure check, so failed attempts show up in the count too.
        ++compiles;
        // Each scripted failure is used up by one attempt; once the list is empty, compiling
        // succeeds.
        if (!compileFailures.isEmpty()) {
            return AppError(QStringLiteral("compiler"), 1, compileFailures.takeFirst());
        }
        // The running number gives every compilation a folder of its own, so a test can tell a
        // fresh result from a cached one.
        const QString out = QDir(folder).filePath(QStringLiteral("compiled-") + QString::number(compiles));
        QDir().mkpath(out);
        return out;
    }
    Result<void> load(const QString& path) override
    {
        loadedFrom = path;
        return {};
    }
    void unload() override { loadedFrom.clear(); }
    ModelDescription description() const override
    {
        return ModelDescription { { FeatureDescription { QStringLiteral("prompt"), FeatureType::string } },
            { FeatureDescription { QStringLiteral("generated_text"), FeatureType::string } } };
    }
    Result<FeatureProvider> predict(const FeatureProvider& inputs) override
    {
        const QString prompt = inputs.featureValue(QStringLiteral("prompt"))->stringValue;
        // Recorded before the failure check, so a prompt is kept even when its prediction fails.
        prompts << prompt;
        if (failure) {
            return AppError(QStringLiteral("predictor"), 7, *failure);
        }
        FeatureProvider output;
        // A prompt ends with an open "Assistant: " line, so the user's text is on the line before
        // it, hence -2. For "User: hi" the answer is "echo User: hi".
        output.add(QStringLiteral("generated_text"),
            FeatureValue::ofString(reply ? *reply : QStringLiteral("echo ") + prompt.section(u'\n', -2, -2)));
        return output;
    }

    QString folder;
    int compiles = 0;
    QStringList compileFailures;
    QString loadedFrom;
    QStringList prompts;
    // Unlike the compile failures, a set reply or failure stays in force until the test changes
    // it.
    std::optional<QString> reply;
    std::optional<QString> failure;
};

class LocalChat : public ::testing::Test
{
protected:
    LocalChat()
    {
        // The package has to exist on disk, because the engine reports a missing path before it
        // compiles. An empty folder is enough for the scripted compiler.
        QDir().mkpath(package);
        runner = std::make_shared<ScriptedRunner>(dir.filePath(QStringLiteral("compiled")));
    }

    std::shared_ptr<LocalChatEngine> engine(qint64 context = 4096, qint64 maxTokens = 512)
    {
        return std::make_shared<LocalChatEngine>(runner, settings.get(), package, context, maxTokens);
    }

    // Must stay ahead of the package path, which is initialised from it.
    QTemporaryDir dir;
    QString package = dir.filePath(QStringLiteral("chat.mlpackage"));
    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    std::shared_ptr<ScriptedRunner> runner;
};

TEST_F(LocalChat, APackageIsCompiledOnceAndFoundAgainThroughTheCache)
{
    ASSERT_TRUE(awaitResult(engine()->loadModel()));
    // A new engine, so the single compilation can be explained by the stored setting and not by
    // state inside the first engine.
    ASSERT_TRUE(awaitResult(engine()->loadModel()));
    EXPECT_EQ(runner->compiles, 1);
    const QString key = LocalChatEngine::cacheKeyPrefix + LocalChatEngine::createCacheKey(package);
    EXPECT_EQ(key, LocalChatEngine::cacheKeyPrefix + LocalChatEngine::createCacheKey(package));
    EXPECT_EQ(settings->stringValue(key), runner->loadedFrom);

    // The compiled folder vanished: compiled again, under the same key.
    QDir(runner->loadedFrom).removeRecursively();
    ASSERT_TRUE(awaitResult(engine()->loadModel()));
    EXPECT_EQ(runner->compiles, 2);
    EXPECT_EQ(settings->stringValue(key), runner->loadedFrom);
}

TEST_F(LocalChat, AStaleCacheFailureIsRetriedOnceAndTheFirstFailureIsReported)
{
    // The first message looks like a stale cache and earns a second attempt. That one fails as
    // well, yet the error returned is the first.
    runner->compileFailures = { QStringLiteral("No such file or directory"), QStringLiteral("disk on fire") };
    Result<void> failed = awaitResult(engine()->loadModel());
    ASSERT_FALSE(failed);
    EXPECT_EQ(runner->compiles, 2);
    EXPECT_EQ(failed.error().message(),
        QStringLiteral("Failed to load chat model: Model compilation failed: No such file or directory"));

    // Any other compiler message is final: the count rises by one, from 2 to 3.
    runner->compileFailures = { QStringLiteral("bad header") };
    ASSERT_FALSE(awaitResult(engine()->loadModel()));
    EXPECT_EQ(runner->compiles, 3);

    auto missing = std::make_shared<LocalChatEngine>(runner, settings.get(), dir.filePath(QStringLiteral("nope")));
    Result<void> notFound = awaitResult(missing->loadModel());
    ASSERT_FALSE(notFound);
    EXPECT_TRUE(
        notFound.error().message().startsWith(QStringLiteral("Chat model not found: Model not found at path: ")));
}

TEST_F(LocalChat, RepliesNeedALoadedModelAndAreNeverEmpty)
{
    auto chat = engine();
    Result<QString> early = awaitResult(chat->generateResponse(QStringLiteral("hi"), 0.7, true));
    ASSERT_FALSE(early);
    EXPECT_EQ(early.error().message(), QStringLiteral("Chat model is not loaded"));

    ASSERT_TRUE(awaitResult(chat->loadModel()));
    Result<QString> reply = awaitResult(chat->generateResponse(QStringLiteral("hi"), 0.7, true));
    ASSERT_TRUE(reply);
    EXPECT_EQ(*reply, QStringLiteral("echo User: hi"));
    // The user's turn and the reply. The turn is stored as typed, without the "User: " label that
    // the prompt adds.
    ASSERT_EQ(chat->history().size(), 2u);
    EXPECT_EQ(chat->history()[0].content, QStringLiteral("hi"));
    EXPECT_TRUE(runner->prompts.last().endsWith(QStringLiteral("User: hi\nAssistant: ")));

    // A reply of white space counts as empty: generation fails and the user's turn isn't kept
    // either.
    runner->reply = QStringLiteral("   ");
    Result<QString> empty = awaitResult(chat->generateResponse(QStringLiteral("again"), 0.7, true));
    ASSERT_FALSE(empty);
    EXPECT_EQ(empty.error().code(), int(ChatEngineError::generationFailed));
    EXPECT_EQ(chat->history().size(), 2u);

    // A failed prediction records nothing; one that needs state the engine cannot give says so.
    runner->reply.reset();
    runner->failure = QStringLiteral("the device is busy");
    Result<QString> busy = awaitResult(chat->generateResponse(QStringLiteral("again"), 0.7, true));
    ASSERT_FALSE(busy);
    // An ordinary runner error arrives unchanged, with its own domain and code. The message about
    // keyCache below is replaced by the engine's own advice.
    EXPECT_EQ(busy.error(), AppError(QStringLiteral("predictor"), 7, QStringLiteral("the device is busy")));
    runner->failure = QStringLiteral("Missing input keyCache");
    Result<QString> stateful = awaitResult(chat->generateResponse(QStringLiteral("again"), 0.7, true));
    ASSERT_FALSE(stateful);
    EXPECT_EQ(stateful.error().code(), int(ChatEngineError::modelLoadFailed));
    EXPECT_TRUE(stateful.error().message().contains(u"non-stateful model variant"));
    // Still the two entries of the one good exchange, after three failed ones.
    EXPECT_EQ(chat->history().size(), 2u);
}

TEST_F(LocalChat, TheHistoryKeepsTheNewestTurnsThatFitTheWindow)
{
    auto chat = engine(4096, 512);
    ASSERT_TRUE(awaitResult(chat->loadModel()));
    // At four characters a token this answer costs about 3250. It fits beside the short second
    // prompt but not in the 3084 left by the third.
    runner->reply = QString(13000, u'a');
    ASSERT_TRUE(awaitResult(chat->generateResponse(QStringLiteral("first"), 0.7, true)));
    runner->reply = QStringLiteral("short");
    ASSERT_TRUE(awaitResult(chat->generateResponse(QStringLiteral("second"), 0.7, true)));
    // A 2000-character prompt leaves 4096 - 500 - 512 = 3084 tokens: the long answer no longer fits.
    ASSERT_TRUE(awaitResult(chat->generateResponse(QString(2000, u'p'), 0.7, true)));
    const std::vector<wire::Message> history = chat->history();
    ASSERT_EQ(history.size(), 4u);
    // "first" is gone as well, though it would fit by itself: trimming works back from the newest
    // turn and stops at the first one that is too large, so no gap appears in the conversation.
    EXPECT_EQ(history[0].content, QStringLiteral("second"));

    const std::vector<wire::Message> turns { wire::Message(QStringLiteral("user"), QString(38, u'x')),
        wire::Message(QStringLiteral("assistant"), QString(29, u'y')) };
    // Costs 11 and 10: a total equal to the target still fits.
    EXPECT_EQ(LocalChatEngine::truncateHistory(turns, 21).size(), 2u);
    // The newest turn costs 10 and is kept; adding the older one would make 21, over the target of
    // 20.
    EXPECT_EQ(LocalChatEngine::truncateHistory(turns, 20).size(), 1u);
    EXPECT_TRUE(LocalChatEngine::truncateHistory(turns, 9).empty());
    EXPECT_TRUE(LocalChatEngine::truncateHistory(turns, -1).empty());
}

TEST_F(LocalChat, StreamedRepliesComeAFirstWordThenThreeWordsAtATime)
{
    // Every chunk ends in a space, the last one included, so chunks can be joined as they are.
    EXPECT_EQ(LocalChatEngine::chunksOf(QStringLiteral("a b c d e")),
        (QStringList { QStringLiteral("a "), QStringLiteral("b c d "), QStringLiteral("e ") }));
    // Seven words split as 1 + 3 + 3. An eighth starts a fourth chunk of its own.
    EXPECT_EQ(LocalChatEngine::chunksOf(QStringLiteral("1 2 3 4 5 6 7")).size(), 3);
    EXPECT_EQ(LocalChatEngine::chunksOf(QStringLiteral("1 2 3 4 5 6 7 8")).size(), 4);
}

} // namespace
