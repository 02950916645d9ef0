/*
 * Runs the offline path over the real runtime plug-in, using small model files the tests write
 * themselves. A load goes from the state manager through the memory budget and the crash guard to
 * the plug-in, and the breadcrumbs, the marker file and the last load error show how far it got.
 * The first fixture works on the state manager or the engine bridge directly; the second enters
 * through the provider and a complete offline runtime. Files must be on disk before a load that
 * should succeed, and results arrive through the event loop, which the waiting helpers keep
 * turning.
 */
#include "../ProviderTestSupport.h"
#include "OfflineTestSupport.h"
#include "TinyGgufModel.h"
#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineModelStateManager.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/offline/RuntimePlugin.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <atomic>

using namespace corvane;
using namespace corvane::test;
using corvane::async_test::awaitResult;
using corvane::async_test::processEventsUntil;

namespace {

QString llamaRuntimePath()
{
    return QStringLiteral(CORVANE_LLAMA_RUNTIME);
}

// The file name is derived from the id, so "tiny" becomes "tiny.gguf"; the crash guard and the
// count of running generations use that name and not the id. With the defaults, a full reply of
// 400 tokens leaves 112 of the 512 in the context for the prompt.
OfflineModel tinyModel(const char* id, int memory = 64, int context = 512, int replyLimit = 400)
{
    OfflineModel model;
    model.id = QString::fromUtf8(id);
    model.name = model.id;
    model.type = OfflineModelType::chat;
    model.modelFileName = model.id + QStringLiteral(".gguf");
    model.memoryUsageMB = memory;
    model.contextWindow = context;
    model.maxTokens = replyLimit;
    model.supportsStreaming = true;
    model.isMLXModel = true;
    return model;
}

/// The program's offline path (state manager, crash guard, canary, idle watchdog) over the real
/// runtime plug-in, with models the tests write themselves.
class OnDeviceRuntime : public ::testing::Test, protected OfflinePathParts
{
protected:
    // These are catalogue entries only; each test writes the files it needs, and "absent" never
    // gets one. "huge" differs from the others in its stated memory, 8192 MB against 64.
    OnDeviceRuntime()
        : OfflinePathParts({ tinyModel("tiny"), tinyModel("damaged"), tinyModel("huge", 8192), tinyModel("absent") })
    { }

    // The manager receives plain pointers to the fixture's parts and to the runtime. Each test
    // keeps it in a local variable, so it is gone before they are.
    std::unique_ptr<OfflineModelStateManager> manager()
    {
        return std::make_unique<OfflineModelStateManager>(services(&runtime));
    }

    // The id must be one the catalogue holds, because the lookup's result is used without a check.
    QString pathOf(const char* id) { return catalogue.localModelPath(*catalogue.model(QString::fromUtf8(id))); }

    // No download runs in these tests, so the state a finished one would leave is set by hand. The
    // result tells only whether the load worked; the reason for a failure is read from the
    // manager's last load errors.
    bool load(OfflineModelStateManager& states, const char* id)
    {
        states.setState(OfflineModelState::downloaded, QString::fromUtf8(id));
        return awaitResult(states.loadModel(*catalogue.model(QString::fromUtf8(id))));
    }

    RuntimeInterop runtime { { llamaRuntimePath() } };
};

TEST_F(OnDeviceRuntime, AModelLoadsPassesTheCanaryAnswersAndIsUnloadedWhenIdle)
{
    ASSERT_TRUE(writeTinyChatModel(pathOf("tiny")));
    ASSERT_TRUE(runtime.isAvailable());
    auto states = manager();
    const QString id = QStringLiteral("tiny");

    ASSERT_TRUE(load(*states, "tiny"));
    EXPECT_EQ(states->getState(id), OfflineModelState::loaded);
    const QStringList phases = crumbs.phases();
    // The trail is read right after the awaited load and already holds "canary.complete", so a
    // load does not count as finished until the trial generation has ended.
    EXPECT_LT(phases.indexOf(QStringLiteral("load.start")), phases.indexOf(QStringLiteral("canary.complete")));
    EXPECT_TRUE(phases.contains(QStringLiteral("load.complete")));
    // The marker is cleared in the background, and the helper waits for that work before it looks.
    // A marker left behind after a good load would pass for a crash at the next launch.
    EXPECT_FALSE(markerLeft(guard));

    std::shared_ptr<ChatEngine> engine = states->getLoadedChatEngine(id);
    ASSERT_TRUE(engine);
    // Greedy decoding of fixed weights: the same question gets the same answer, of text.
    const Result<QString> first = awaitResult(engine->generateResponseForMessages(
        { wire::Message(QStringLiteral("user"), QStringLiteral("hello there")) }, 0.0));
    const Result<QString> again = awaitResult(engine->generateResponseForMessages(
        { wire::Message(QStringLiteral("user"), QStringLiteral("hello there")) }, 0.0));
    ASSERT_TRUE(first) << first.error().message().toStdString();
    ASSERT_TRUE(again);
    EXPECT_FALSE(first->isEmpty());
    EXPECT_EQ(*first, *again);

    // Past the idle time with nothing in flight, the watchdog gives the memory back.
    clock->advance(std::chrono::minutes(31));
    // The clock is moved by hand and the pass is called directly, so the test neither sleeps nor
    // depends on a timer.
    states->performIdleUnloadPass();
    EXPECT_FALSE(states->isModelLoaded(id));
    // The state falls back to downloaded because only the memory was released; the file is still
    // there, and loading again needs no new download.
    EXPECT_EQ(states->getState(id), OfflineModelState::downloaded);
    // The test still holds its own pointer to the engine, but the manager must no longer hand it
    // out.
    EXPECT_FALSE(states->getLoadedChatEngine(id));
    // And it loads again.
    ASSERT_TRUE(load(*states, "tiny"));
    states->unloadModel(id);
}

TEST_F(OnDeviceRuntime, AStopEndsTheGenerationAtOnceAndTheEngineAnswersTheNextRequest)
{
    ASSERT_TRUE(writeTinyChatModel(pathOf("tiny")));
    // The bridge is created without the state manager, so no canary or tracking stands between the
    // test and the stop it measures. The numbers are the context window and the reply limit.
    std::shared_ptr<RuntimeEngineBridge> bridge
        = runtime.createEngine(QStringLiteral("tiny"), pathOf("tiny"), 512, 400);
    ASSERT_TRUE(bridge);
    ASSERT_TRUE(awaitResult(bridge->load()));

    // The members are atomic so that the counts hold whichever thread the callback runs on while
    // the test is polling. Each Count has to outlive its stream, which is why the test waits for
    // the finish before going on.
    struct Count
    {
        std::atomic<int> pieces { 0 };
        std::atomic<bool> finished { false };
        std::atomic<bool> failed { false };
    };
    const auto stream = [&](Count* count, int stopAfter) {
        // The callback holds the bridge weakly. A strong pointer would let the bridge own a
        // callback that owns the bridge, and the engine might never be released.
        bridge->streamMessages({ wire::Message(QStringLiteral("user"), QStringLiteral("write a long story")) }, 0.0,
            [count, stopAfter, weak = std::weak_ptr(bridge)](
                std::optional<QString> chunk, bool finished, std::optional<AppError> error) {
                // The count rises before it is compared, so a stopAfter of 3 stops within the
                // third piece, and just once. With -1 the two are never equal and the reply runs
                // to its end.
                if (chunk && ++count->pieces == stopAfter) {
                    if (auto kept = weak.lock()) {
                        kept->stop();
                    }
                }
                // Both flags stick once set, so an error stays visible even if a later call
                // reports a normal finish.
                count->failed = count->failed || error.has_value();
                count->finished = count->finished || finished;
            });
    };
    Count whole;
    // The full reply comes first as the yardstick: unless the same question is known to give more
    // than 300 pieces, a short second reply would prove nothing about the stop.
    stream(&whole, -1);
    ASSERT_TRUE(processEventsUntil([&] { return whole.finished.load(); }));
    Count stopped;
    stream(&stopped, 3);
    ASSERT_TRUE(processEventsUntil([&] { return stopped.finished.load(); }));

    EXPECT_FALSE(whole.failed);
    EXPECT_FALSE(stopped.failed);
    // The whole reply runs to its limit of 400 tokens; the stopped one ends with the piece after the stop.
    EXPECT_GT(whole.pieces, 300);
    EXPECT_LE(stopped.pieces, 4);
    EXPECT_GE(stopped.pieces, 3);
    // A stop applies to the running generation only. If it stayed in force, this reply would come
    // back without text.
    const RuntimeReply next = awaitResult(bridge->generatePrompt(QStringLiteral("again"), 0.0, false));
    EXPECT_TRUE(next.text && !next.text->isEmpty());
}

TEST_F(OnDeviceRuntime, AStreamedReplyTheReaderLeavesStopsTheModel)
{
    ASSERT_TRUE(writeTinyChatModel(pathOf("tiny")));
    auto states = manager();
    const QString id = QStringLiteral("tiny");
    ASSERT_TRUE(load(*states, "tiny"));
    std::shared_ptr<ChatEngine> engine = states->getLoadedChatEngine(id);
    ASSERT_TRUE(engine);

    // The stream is taken by value, so the coroutine owns it and its end is the moment the reader
    // leaves. With 2 wanted, begin gives the first piece, one step gives the second, and the loop
    // ends with read at 2.
    const auto readSome = [](TextStream stream, int wanted) -> QCoro::Task<int> {
        int read = 0;
        auto it = co_await stream.begin();
        while (it != stream.end() && ++read < wanted) {
            co_await ++it;
        }
        co_return read;
    };
    {
        // The block ends the life of the local stream as well, so nothing in the test holds on to
        // it when the checks begin.
        TextStream stream = engine->generateStreamingResponseForMessages(
            { wire::Message(QStringLiteral("user"), QStringLiteral("tell me everything")) }, 0.0);
        EXPECT_EQ(awaitResult(readSome(std::move(stream), 2)), 2);
    }
    // The reader is gone: the generation ends at the next piece, and its bookkeeping with it. (The
    // runtime knows its models by their file names.)
    const QString file = QStringLiteral("tiny.gguf");
    // Leaving does not end the generation on the spot: it still counts as running here, and the
    // event loop has to turn before the count falls.
    EXPECT_TRUE(states->isGenerating(file));
    ASSERT_TRUE(processEventsUntil([&] { return !states->isGenerating(file); }));
    EXPECT_FALSE(markerLeft(guard));
    // The same engine is used again, which shows that an abandoned stream does not leave it
    // blocked.
    const Result<QString> next = awaitResult(engine->generateResponse(QStringLiteral("next"), 0.0, false));
    EXPECT_TRUE(next && !next->isEmpty());
    states->unloadModel(id);
}

TEST_F(OnDeviceRuntime, DamagedFilesAreRefusedClearlyAndTheModelMayBeTriedAgain)
{
    ASSERT_TRUE(writeTinyChatModel(pathOf("tiny")));
    QFile source(pathOf("tiny"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    // The damaged files are cut from a good one, so several begin correctly. A loader that looked
    // only at the header would accept the last two.
    const QByteArray whole = source.readAll();
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    const Case cases[] = {
        { "empty", QByteArray() },
        { "not a model", QByteArray(4096, 'x') },
        { "header only", whole.left(64) },
        { "cut in half", whole.left(whole.size() / 2) },
        { "last byte missing", whole.left(whole.size() - 1) },
    };
    // One manager serves all five cases, so anything a failed load left behind would disturb the
    // next case or the good model at the end.
    auto states = manager();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile damaged(pathOf("damaged"));
        // Truncating removes the bytes of the previous case, and closing the file before the load
        // puts the buffered bytes on disk.
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(c.bytes);
        damaged.close();
        EXPECT_FALSE(load(*states, "damaged"));
        // The state returns to downloaded and does not stay at loading, which is what lets the
        // model be tried again.
        EXPECT_EQ(states->getState(QStringLiteral("damaged")), OfflineModelState::downloaded);
        const QString why = states->lastLoadErrorByModel().at(QStringLiteral("damaged"));
        EXPECT_TRUE(why.contains(u"damaged")) << why.toStdString();
        // The message never names where the file is.
        EXPECT_FALSE(why.contains(dir.path()));
        EXPECT_FALSE(markerLeft(guard));
    }
    // The runtime is still sound: a good model loads after all of them.
    EXPECT_TRUE(load(*states, "tiny"));
}

// A model of the built-in list whose file nobody fetched: the runtime here fetches nothing itself,
// and says so instead of failing as if the file were damaged.
TEST_F(OnDeviceRuntime, AModelWithNoFileHereSaysItHasNoDownloadYet)
{
    auto states = manager();
    // The helper marks the model as downloaded although no file exists, so the refusal comes from
    // the missing file itself and not from the recorded state.
    EXPECT_FALSE(load(*states, "absent"));
    const QString why = states->lastLoadErrorByModel().at(QStringLiteral("absent"));
    EXPECT_TRUE(why.contains(u"no download for this computer")) << why.toStdString();
    EXPECT_FALSE(markerLeft(guard));
}

TEST_F(OnDeviceRuntime, AModelOverTheMemoryBudgetIsRefusedBeforeTheRuntimeOpensIt)
{
    // The file is small and valid. What gets the model refused is the 8192 MB stated in its
    // catalogue entry, not the size of the file.
    ASSERT_TRUE(writeTinyChatModel(pathOf("huge")));
    auto states = manager();
    EXPECT_FALSE(load(*states, "huge"));
    const QString why = states->lastLoadErrorByModel().at(QStringLiteral("huge"));
    EXPECT_TRUE(why.contains(u"8192 MB")) << why.toStdString();
    EXPECT_TRUE(why.contains(u"smaller model"));
    // Without a "load.start" in the trail, the refusal must have come before the runtime was asked
    // to open anything.
    EXPECT_FALSE(crumbs.phases().contains(QStringLiteral("load.start")));

    // The same file under a model the budget admits loads.
    ASSERT_TRUE(QFile::copy(pathOf("huge"), pathOf("tiny")));
    EXPECT_TRUE(load(*states, "tiny"));
}

// The crash guard knows a runtime model by its file: one set aside after it stopped the program is
// refused before the runtime opens it, until the user overrides, and then it loads.
TEST_F(OnDeviceRuntime, AModelSetAsideByTheCrashGuardIsRefusedUntilTheUserOverrides)
{
    // The file is a good one, so the quarantine is the only possible reason for the refusal that
    // follows.
    ASSERT_TRUE(writeTinyChatModel(pathOf("tiny")));
    settings->setValue(OfflineCrashGuard::quarantineKey, QStringList { QStringLiteral("tiny.gguf") });
    auto states = manager();
    EXPECT_FALSE(load(*states, "tiny"));
    EXPECT_TRUE(states->lastLoadErrorByModel().at(QStringLiteral("tiny")).contains(u"Reset Offline AI"));
    EXPECT_TRUE(crumbs.phases().contains(QStringLiteral("compat.blocked")));

    // The test leaves the quarantine list as it is and uses the same manager, so the override
    // alone lets the model through, and it takes effect at the next load without a restart.
    settings->setValue(OfflineCrashGuard::overrideKey, true);
    EXPECT_TRUE(load(*states, "tiny"));
    EXPECT_FALSE(markerLeft(guard));
}

/// "Corvane Offline" as the program builds it, over the real runtime and a model written here.
class OfflineProviderOverTheRuntime : public ::testing::Test, public ProviderFixtureBase
{
protected:
    OfflineProviderOverTheRuntime()
        : settings(UserDefaults::createTemporary())
        , runtime(services())
    {
        // Room for the provider's own instructions and a short exchange, a character a token.
        OfflineModel embedder = tinyModel("tiny-embed");
        // The embedder starts as a chat entry and is changed here. Its dimension of 384 is a
        // promise the model file must keep, as the last test shows.
        embedder.type = OfflineModelType::embedding;
        embedder.embeddingDimension = 384;
        embedder.maxSequenceLength = 256;
        // This replaces the built-in list after the runtime is built. The reply limit of 48 leaves
        // 2000 of the 2048 tokens of context for the instructions and the conversation.
        runtime.catalogue.setModels({ tinyModel("tiny", 64, 2048, 48), embedder });
        runtime.catalogue.createLocalDirectories();
    }

    // Called while the fixture is still being built, so it may read only members declared above
    // the runtime: the folder, the settings and the alerts.
    OfflineRuntime::Services services()
    {
        OfflineRuntime::Services made;
        made.dataFolder = folder.filePath(QStringLiteral("data"));
        made.cacheFolder = folder.filePath(QStringLiteral("cache"));
        made.settings = settings.get();
        made.http = &http;
        made.clock = clock;
        made.alerts = &alerts;
        made.pluginPaths = { llamaRuntimePath() };
        made.deviceFacts = [] {
            return capableMachine();
        };
        return made;
    }

    QTemporaryDir folder;
    std::unique_ptr<UserDefaults> settings;
    ScriptedAlertService alerts;
    OfflineRuntime runtime;
};

TEST_F(OfflineProviderOverTheRuntime, TheProviderStreamsTheModelsReplyAndRecordsTheExchange)
{
    const OfflineModel model = *runtime.catalogue.model(QStringLiteral("tiny"));
    // The last number of the shape, 2048, is the same as the context window in the model's
    // catalogue entry.
    ASSERT_TRUE(writeTinyChatModel(runtime.catalogue.localModelPath(model), TinyModelShape { 64, 2, 4, 128, 2048 }));
    runtime.states->setState(OfflineModelState::downloaded, model.id);
    ASSERT_TRUE(awaitResult(runtime.states->loadModel(model)));

    BaseAIProvider::Options options = CorvaneOfflineProvider::defaults();
    options.model = model.id;
    options.systemPrompt = QStringLiteral("Be brief");
    auto chat = std::make_shared<CorvaneOfflineProvider>(environment, options, runtime.onDevice);
    const Drained streamed = QCoro::waitFor(drain(QCoro::waitFor(chat->sendMessageStream(QStringLiteral("hello")))));
    ASSERT_FALSE(streamed.error) << streamed.error->describe().toStdString();
    const QString reply = streamed.pieces.join(QString());
    EXPECT_FALSE(reply.isEmpty());
    // The model writes piece by piece, not one block at the end.
    EXPECT_GT(streamed.pieces.size(), 10);
    const std::vector<wire::Message> history = chat->history();
    ASSERT_EQ(history.size(), 2u);
    // The recorded reply is the joined pieces, letter for letter, so the next request builds on
    // what the reader saw.
    EXPECT_EQ(history[1].content, reply);
    // Running generations are counted here under the file name, "tiny.gguf", so that is the name
    // to ask for.
    EXPECT_FALSE(runtime.states->isGenerating(model.modelFileName));

    // The one-shot reply goes on with the same conversation.
    const Sent again = awaitResult(attempt(chat->sendMessage(QStringLiteral("more"))));
    ASSERT_FALSE(again.error) << again.error->describe().toStdString();
    EXPECT_FALSE(again.reply.isEmpty());
    // Two entries from the streamed exchange and two from this one: both ways of sending write to
    // the same history.
    EXPECT_EQ(chat->history().size(), 4u);
}

TEST_F(OfflineProviderOverTheRuntime, AnEmbeddingModelOnTheRuntimeGivesUnitVectorsOfTheCataloguesDimension)
{
    const OfflineModel model = *runtime.catalogue.model(QStringLiteral("tiny-embed"));
    auto chat
        = std::make_shared<CorvaneOfflineProvider>(environment, CorvaneOfflineProvider::defaults(), runtime.onDevice);
    // Not on disk: the model does not load and no vector is made.
    runtime.states->setState(OfflineModelState::downloaded, model.id);
    EXPECT_FALSE(awaitResult(runtime.states->loadModel(model)));
    // The load has just failed, so the request must give an error and not an empty or zero vector,
    // which a caller might store.
    EXPECT_FALSE(awaitResult(chat->generateEmbedding(QStringLiteral("text"), model.id)));

    ASSERT_TRUE(writeTinyChatModel(runtime.catalogue.localModelPath(model), TinyModelShape { 384, 2, 6, 256, 512 }));
    runtime.states->setState(OfflineModelState::downloaded, model.id);
    ASSERT_TRUE(awaitResult(runtime.states->loadModel(model)));
    // The first text comes again as the third, with another between them. Equal vectors for the
    // pair show that the order is kept and that no text leaves a trace in the next.
    const Result<std::vector<EmbeddingVector>> vectors = awaitResult(chat->generateEmbeddings(
        { QStringLiteral("the cat sat"), QStringLiteral("a dog ran far"), QStringLiteral("the cat sat") }, model.id));
    ASSERT_TRUE(vectors) << vectors.error().message().toStdString();
    ASSERT_EQ(vectors->size(), 3u);
    for (const EmbeddingVector& vector : *vectors) {
        ASSERT_EQ(vector.size(), 384u);
        // The sum of squares is compared without taking a root, since a length of 1 has a square
        // of 1. Adding in double keeps the rounding of 384 float products well within the
        // tolerance.
        double length = 0;
        for (float value : vector) {
            length += double(value) * value;
        }
        EXPECT_NEAR(length, 1.0, 1e-4);
    }
    EXPECT_EQ((*vectors)[0], (*vectors)[2]);
    EXPECT_NE((*vectors)[0], (*vectors)[1]);

    // A model whose vectors are not of the catalogue's length is refused, not mixed into an index.
    runtime.states->unloadModel(model.id);
    // The model is unloaded first, so the next load has to open the rewritten file. Its shape
    // begins with 256 where the earlier one began with 384, while the catalogue still says 384.
    ASSERT_TRUE(writeTinyChatModel(runtime.catalogue.localModelPath(model), TinyModelShape { 256, 2, 4, 256, 512 }));
    EXPECT_FALSE(awaitResult(runtime.states->loadModel(model)));
    // The reason names the length the catalogue expects, which shows that the refusal is about the
    // dimension and not about a file that could not be read.
    EXPECT_TRUE(runtime.states->lastLoadErrorByModel().at(model.id).contains(u"384"));
}

} // namespace
