/*
 * Drives the model state manager through loading, replacing, idle unloading, refusal and
 * recommendation, using a test runtime library and a fake embedder in place of real models. Each
 * test makes a manager from the fixture's services, and the managers of one test share settings,
 * files, clock, guard and breadcrumbs. Whatever has to be in place beforehand, such as stored
 * states or device facts, is therefore set before the manager is made. Results are read back
 * through the manager's state, its last load errors, the breadcrumb phases, the crash marker and
 * the count of live test engines.
 */
#include "OfflineTestSupport.h"
#include "ai/offline/DeviceInfo.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineModelStateManager.h"
#include "ai/offline/RuntimePlugin.h"
#include "foundation/UserDefaults.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::async_test::awaitResult;

namespace {

// The file name equals the id, so the guard, which knows a runtime model by its file, and the
// manager use the same string in these tests. Models made here differ only in id, name and memory,
// so a load that fails or runs slowly is told apart by its name alone.
OfflineModel runtimeModel(const char* id, int memory = 1024)
{
    OfflineModel model;
    model.id = QString::fromUtf8(id);
    model.name = QStringLiteral("Model ") + model.id;
    model.type = OfflineModelType::chat;
    model.modelFileName = model.id;
    model.memoryUsageMB = memory;
    model.contextWindow = 4096;
    model.maxTokens = 512;
    model.isMLXModel = true;
    return model;
}

// Unlike a runtime model it names a vocabulary file beside the model file, and placeFiles depends
// on that.
OfflineModel embeddingModel(const char* id)
{
    OfflineModel model;
    model.id = QString::fromUtf8(id);
    model.name = model.id;
    model.type = OfflineModelType::embedding;
    model.modelFileName = model.id + QStringLiteral(".bin");
    model.vocabFileName = model.id + QStringLiteral(".vocab");
    model.memoryUsageMB = 512;
    return model;
}

/// Embeds every text as its length and a constant, or fails when told to.
class FakeEmbedder : public EmbeddingEngine
{
public:
    QCoro::Task<Result<EmbeddingVector>> generateEmbedding(QString text, bool) override
    {
        // The text "abc" gives { 3, 1 }. The constant keeps the vector of an empty text from being
        // all zeros.
        co_return EmbeddingVector { float(text.size()), 1.0F };
    }
    QCoro::Task<Result<std::vector<EmbeddingVector>>> generateEmbeddings(QStringList texts, bool, QString) override
    {
        std::vector<EmbeddingVector> vectors;
        for (const QString& text : texts) {
            vectors.push_back({ float(text.size()), 1.0F });
        }
        co_return vectors;
    }
};

// OfflinePathParts supplies the catalogue, settings, clock, guard, device facts and breadcrumbs,
// and is constructed before the runtime member below. Managers are locals of the tests, so they
// are gone before the runtime and the shared parts they point to.
class OfflineModelStates : public ::testing::Test, protected OfflinePathParts
{
protected:
    OfflineModelStates()
        : OfflinePathParts({ runtimeModel("chat-a"), runtimeModel("chat-b", 2048), runtimeModel("fail-load-model"),
            runtimeModel("slow-model"), embeddingModel("embed-one"), embeddingModel("embed-two") })
    { }

    // Hides the base version and swaps in the fake embedder, because placeFiles writes a single
    // byte per file and no real engine could read that.
    OfflineRuntimeServices services(RuntimeInterop* interop)
    {
        OfflineRuntimeServices made = OfflinePathParts::services(interop);
        made.makeEmbeddingEngine = [](const OfflineModel&) {
            return std::make_shared<FakeEmbedder>();
        };
        return made;
    }

    // A null interop means the fixture's own runtime. Calling this a second time acts like a
    // restart: the new manager meets the settings and files the first one left.
    std::unique_ptr<OfflineModelStateManager> manager(RuntimeInterop* interop = nullptr)
    {
        return std::make_unique<OfflineModelStateManager>(services(interop ? interop : &runtime));
    }

    // Takes only models with a vocabulary file, since the optional path is dereferenced unchecked.
    // Both files are written, so the model counts as fully downloaded.
    void placeFiles(const OfflineModel& model)
    {
        for (const QString& path : { catalogue.localModelPath(model), *catalogue.localVocabPath(model) }) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("x");
        }
    }

    // Waits until the load has ended and reports only success or failure; the reason is kept in
    // lastLoadErrorByModel. The id must be in the catalogue, because the lookup is dereferenced
    // directly.
    bool load(OfflineModelStateManager& states, const char* id)
    {
        return awaitResult(states.loadModel(*catalogue.model(QString::fromUtf8(id))));
    }

    RuntimeInterop runtime { { testRuntimePath() } };
};

TEST_F(OfflineModelStates, StatesAreDerivedFromFilesRecordsAndWhatWasStored)
{
    // Written before the manager exists, as an earlier run would have left it. No engine survives
    // a restart, so a stored "loaded" cannot be taken at its word, and the unknown name "bogus"
    // counts as not downloaded.
    settings->setValue(OfflineModelStateManager::persistedStatesKey,
        QVariantMap { { QStringLiteral("chat-a"), QStringLiteral("loaded") },
            { QStringLiteral("chat-b"), QStringLiteral("bogus") } });
    placeFiles(*catalogue.model(QStringLiteral("embed-one")));
    auto states = manager();

    // A runtime model stored as loaded is downloaded after a restart, and stored so.
    EXPECT_EQ(states->getState(QStringLiteral("chat-a")), OfflineModelState::downloaded);
    EXPECT_EQ(settings->dictionaryValue(OfflineModelStateManager::persistedStatesKey).value(QStringLiteral("chat-a")),
        QStringLiteral("downloaded"));
    EXPECT_EQ(states->getState(QStringLiteral("chat-b")), OfflineModelState::notDownloaded);
    EXPECT_EQ(states->getState(QStringLiteral("embed-one")), OfflineModelState::downloaded);
    EXPECT_EQ(states->getState(QStringLiteral("embed-two")), OfflineModelState::notDownloaded);
    EXPECT_EQ(states->getState(QStringLiteral("not-in-catalogue")), OfflineModelState::notDownloaded);

    // Files decide for a model this program downloads; a passing state wins while it lasts.
    states->setState(OfflineModelState::error, QStringLiteral("embed-one"));
    EXPECT_EQ(states->getState(QStringLiteral("embed-one")), OfflineModelState::downloaded);
    states->setState(OfflineModelState::loading, QStringLiteral("embed-two"));
    EXPECT_EQ(states->getState(QStringLiteral("embed-two")), OfflineModelState::loading);
}

TEST_F(OfflineModelStates, FriendlyLoadMessages)
{
    // The first case shows that letter case is ignored. "alloc failed at eof" must get the message
    // about incomplete files, not the one about memory, although it speaks of an allocation. Text
    // that fits no known cause is quoted but cut, here from 300 characters to 160.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("NETWORK unreachable"),
            QStringLiteral("Couldn't reach the model host. Check your internet and try again.") },
        { QStringLiteral("alloc failed at eof"),
            QStringLiteral("The downloaded model files look incomplete. Use Reset Offline AI in Preferences and "
                           "retry.") },
        { QStringLiteral("out of memory"),
            QStringLiteral("Your computer ran out of memory while loading this model. Close other apps and retry, or "
                           "pick a smaller model.") },
        { QString(300, u'z'), QStringLiteral("Couldn't load model: ") + QString(160, u'z') },
    };
    for (const auto& [raw, message] : cases) {
        SCOPED_TRACE(raw.left(20).toStdString());
        EXPECT_EQ(OfflineModelStateManager::friendlyLoadErrorMessage(raw), message);
    }
}

TEST_F(OfflineModelStates, LoadingAChatModelRunsTheCanaryAndReplacesTheOtherChatModel)
{
    auto states = manager();
    // Engines are counted against this starting value rather than zero, so one left alive
    // elsewhere in the process does not upset the test.
    const int before = liveTestEngines();
    ASSERT_TRUE(load(*states, "chat-a"));
    EXPECT_EQ(states->getState(QStringLiteral("chat-a")), OfflineModelState::loaded);
    ASSERT_TRUE(states->getLoadedChatEngine(QStringLiteral("chat-a")));
    EXPECT_TRUE(crumbs.phases().contains(QStringLiteral("canary.complete")));
    // A marker still there after a good load would look like a crash at the next launch and put a
    // working model into quarantine.
    EXPECT_FALSE(markerLeft(guard));
    EXPECT_EQ(states->totalMemoryUsage(), 1024);

    // Loaded already: refused.
    EXPECT_FALSE(load(*states, "chat-a"));

    // The first chat model gives way to the second, so usage becomes 2048 and not 1024 + 2048 =
    // 3072.
    ASSERT_TRUE(load(*states, "chat-b"));
    EXPECT_EQ(states->getState(QStringLiteral("chat-a")), OfflineModelState::downloaded);
    EXPECT_FALSE(states->getLoadedChatEngine(QStringLiteral("chat-a")));
    EXPECT_EQ(states->totalMemoryUsage(), 2048);
    // The replaced model's engine is gone, not merely forgotten.
    EXPECT_EQ(liveTestEngines(), before + 1);
    states->unloadModel(QStringLiteral("chat-b"));
    EXPECT_EQ(liveTestEngines(), before);
    EXPECT_EQ(states->getState(QStringLiteral("chat-b")), OfflineModelState::downloaded);
}

TEST_F(OfflineModelStates, AFailedLoadKeepsTheDownloadAndSaysWhy)
{
    auto states = manager();
    // The test sets the downloaded state by hand, so that the failed load has a download to fall
    // back to.
    states->setState(OfflineModelState::downloaded, QStringLiteral("fail-load-model"));
    EXPECT_FALSE(load(*states, "fail-load-model"));
    EXPECT_EQ(states->getState(QStringLiteral("fail-load-model")), OfflineModelState::downloaded);
    EXPECT_TRUE(states->lastLoadErrorByModel().at(QStringLiteral("fail-load-model")).contains(u"memory"));
    // The program survived this failure, so the marker has to go. Left in place, it would turn an
    // ordinary load error into a quarantine at the next launch.
    EXPECT_FALSE(markerLeft(guard));
    EXPECT_TRUE(crumbs.phases().contains(QStringLiteral("load.failed")));
    // It may be tried again.
    EXPECT_FALSE(load(*states, "fail-load-model"));
    EXPECT_EQ(states->getState(QStringLiteral("fail-load-model")), OfflineModelState::downloaded);
}

TEST_F(OfflineModelStates, OneLoadPerModelAtATime)
{
    auto states = manager();
    const OfflineModel model = *catalogue.model(QStringLiteral("slow-model"));
    // Both tasks run up to their first wait when called, so the first load is under way when the
    // second asks. The second is refused, and the first still succeeds, so the refusal does not
    // disturb the load in progress.
    auto first = states->loadModel(model);
    auto second = states->loadModel(model);
    EXPECT_FALSE(awaitResult(std::move(second)));
    EXPECT_TRUE(awaitResult(std::move(first)));
}

TEST_F(OfflineModelStates, WithoutARuntimeOrACapableMachineLoadingSaysSoClearly)
{
    // Points at a library file that does not exist, so there is no runtime to load the model with.
    RuntimeInterop missing({ dir.filePath(QStringLiteral("none.so")) });
    auto states = manager(&missing);
    EXPECT_FALSE(load(*states, "chat-a"));
    EXPECT_TRUE(states->lastLoadErrorByModel().at(QStringLiteral("chat-a")).contains(u"no on-device model runtime"));

    // Changed before the second manager is made. This processor lists avx but not avx2, and the
    // message has to name what is missing. The refused load must not leave the model marked as
    // downloaded.
    facts.cpuInfo = QStringLiteral("model name\t: Old CPU\nflags\t\t: fpu sse2 avx\n");
    auto onOldMachine = manager();
    EXPECT_FALSE(load(*onOldMachine, "chat-a"));
    EXPECT_TRUE(onOldMachine->lastLoadErrorByModel().at(QStringLiteral("chat-a")).contains(u"AVX2"));
    EXPECT_EQ(onOldMachine->getState(QStringLiteral("chat-a")), OfflineModelState::notDownloaded);
}

TEST_F(OfflineModelStates, AQuarantinedModelIsRefusedUntilTheUserOverridesIt)
{
    settings->setValue(OfflineCrashGuard::quarantineKey, QStringList { QStringLiteral("chat-a") });
    auto states = manager();
    EXPECT_FALSE(load(*states, "chat-a"));
    EXPECT_TRUE(states->lastLoadErrorByModel().at(QStringLiteral("chat-a")).contains(u"Reset Offline AI"));
    EXPECT_TRUE(crumbs.phases().contains(QStringLiteral("compat.blocked")));

    // The same manager accepts the model now, so the quarantine is looked up at each load and not
    // remembered from the first refusal.
    settings->setValue(OfflineCrashGuard::overrideKey, true);
    EXPECT_TRUE(load(*states, "chat-a"));
}

TEST_F(OfflineModelStates, AnEmbeddingEngineStopsWorkingOnceItsModelIsUnloadedOrReplaced)
{
    placeFiles(*catalogue.model(QStringLiteral("embed-one")));
    placeFiles(*catalogue.model(QStringLiteral("embed-two")));
    auto states = manager();
    ASSERT_TRUE(load(*states, "embed-one"));
    // Held on purpose beyond the unload. The shared pointer keeps the object alive, but an object
    // that is alive need not still be allowed to answer.
    std::shared_ptr<EmbeddingEngine> held = states->getLoadedEmbeddingEngine(QStringLiteral("embed-one"));
    ASSERT_TRUE(held);
    Result<EmbeddingVector> vector = awaitResult(held->generateEmbedding(QStringLiteral("abc"), true));
    ASSERT_TRUE(vector);

    // Loading a second embedding model pushes out the first, as with chat models.
    ASSERT_TRUE(load(*states, "embed-two"));
    EXPECT_FALSE(states->getLoadedEmbeddingEngine(QStringLiteral("embed-one")));
    // FakeEmbedder has no path that fails, so the "not loaded" error has to come from what the
    // manager puts around the engine it hands out.
    Result<EmbeddingVector> stale = awaitResult(held->generateEmbedding(QStringLiteral("abc"), true));
    ASSERT_FALSE(stale);
    EXPECT_TRUE(stale.error().message().contains(u"not loaded"));

    std::shared_ptr<EmbeddingEngine> second = states->getLoadedEmbeddingEngine(QStringLiteral("embed-two"));
    states->unloadModel(QStringLiteral("embed-two"));
    // The batch call is a separate way into the engine and has to refuse as well, this time after
    // a plain unload instead of a replacement.
    EXPECT_FALSE(awaitResult(second->generateEmbeddings({ QStringLiteral("a") }, true, QStringLiteral("query"))));
}

TEST_F(OfflineModelStates, IdleSettingsAreReadWithTheirDefaultsAndBounds)
{
    auto states = manager();
    EXPECT_TRUE(states->idleUnloadEnabled());
    EXPECT_EQ(states->idleUnloadThresholdMinutes(), 30);
    // Numbers are held between 5 and 480 minutes: 2 becomes 5 and 1000 becomes 480. The text "45"
    // is not converted and gives the default of 30, the same as having nothing stored.
    const std::pair<QVariant, int> cases[] = {
        { QVariant(2), 5 },
        { QVariant(1000), 480 },
        { QVariant(45), 45 },
        { QVariant(QStringLiteral("45")), 30 },
    };
    for (const auto& [stored, minutes] : cases) {
        SCOPED_TRACE(stored.toString().toStdString());
        settings->setValue(OfflineModelStateManager::idleMinutesKey, stored);
        EXPECT_EQ(states->idleUnloadThresholdMinutes(), minutes);
    }
    settings->setValue(OfflineModelStateManager::idleEnabledKey, false);
    EXPECT_FALSE(states->idleUnloadEnabled());
}

TEST_F(OfflineModelStates, TheIdleWatchdogWaitsForGraceUseAndGenerationsInFlight)
{
    auto states = manager();
    ASSERT_TRUE(load(*states, "chat-a"));
    const QString id = QStringLiteral("chat-a");

    // Ninety seconds after the load is too soon to unload, and the pass leaves a breadcrumb saying
    // that it skipped the model.
    clock->advance(std::chrono::seconds(90));
    states->performIdleUnloadPass();
    EXPECT_TRUE(states->isModelLoaded(id));
    EXPECT_TRUE(crumbs.phases().contains(QStringLiteral("idleUnload.skipped")));

    // The model was loaded more than 50 minutes before the next pass, but touched only 29 minutes
    // before it. That is under the default threshold of 30, so idle time runs from the last use
    // and not from the load.
    clock->advance(std::chrono::minutes(20));
    states->touch(id);
    clock->advance(std::chrono::minutes(29));
    states->performIdleUnloadPass();
    EXPECT_TRUE(states->isModelLoaded(id));

    // A generation that started and has not ended keeps the model, however long it runs.
    states->noteGenerateStart(id);
    // Generations are counted, not flagged: two starts and one end leave one running. A plain flag
    // would be cleared by the first end and let the model go under the other generation.
    states->noteGenerateStart(id);
    states->noteGenerateEnd(id);
    // Now 29 + 5 = 34 minutes have passed since the touch, over the threshold, so only the running
    // generation keeps the model.
    clock->advance(std::chrono::minutes(5));
    states->performIdleUnloadPass();
    EXPECT_TRUE(states->isModelLoaded(id));
    EXPECT_TRUE(states->isGenerating(id));

    // No time passes between this end and the pass that unloads the model. Starting and ending a
    // generation by these calls therefore does not renew the last use; if it did, at most 5 idle
    // minutes would have been counted here.
    states->noteGenerateEnd(id);
    EXPECT_FALSE(states->isGenerating(id));
    states->performIdleUnloadPass();
    EXPECT_FALSE(states->isModelLoaded(id));
    EXPECT_EQ(states->getState(id), OfflineModelState::downloaded);
    EXPECT_TRUE(crumbs.phases().contains(QStringLiteral("idleUnload")));
}

TEST_F(OfflineModelStates, AOneShotGenerationCountsAsInFlightWhileItRuns)
{
    auto states = manager();
    ASSERT_TRUE(load(*states, "slow-model"));
    std::shared_ptr<ChatEngine> engine = states->getLoadedChatEngine(QStringLiteral("slow-model"));
    // Tasks start at once: the generation counts from its first step until its answer.
    auto generating = engine->generateResponse(QStringLiteral("hello"), 0.2, false);
    // Two hours are far over the idle threshold, so the running answer alone protects the model.
    // The test never calls noteGenerateStart itself: the engine handed out by the manager does the
    // counting.
    clock->advance(std::chrono::hours(2));
    EXPECT_TRUE(states->isGenerating(QStringLiteral("slow-model")));
    states->performIdleUnloadPass();
    EXPECT_TRUE(states->isModelLoaded(QStringLiteral("slow-model")));
    EXPECT_TRUE(awaitResult(std::move(generating)));
    EXPECT_FALSE(states->isGenerating(QStringLiteral("slow-model")));
}

TEST_F(OfflineModelStates, MemoryBudgetAndRecommendation)
{
    auto states = manager();
    OfflineModel fits = runtimeModel("fits", 4096);
    OfflineModel tooBig = runtimeModel("too-big", 4097);
    // The limit is inclusive: a model of 4096 MB may load, one of 4097 may not.
    EXPECT_EQ(states->getAvailableMemoryForModels(), 4096);
    EXPECT_TRUE(states->canLoadModel(fits));
    EXPECT_FALSE(states->canLoadModel(tooBig));

    // The services hold only a pointer to this catalogue, so it has to be declared before the
    // manager and outlive it.
    const OfflineModelCatalogue builtIn(dir.path());
    OfflineRuntimeServices withBuiltIn = services(&runtime);
    withBuiltIn.catalogue = &builtIn;
    OfflineModelStateManager real(withBuiltIn);
    // Half of 4096 MB: the largest model that fits and is no llama.
    ASSERT_TRUE(real.recommendedOfflineChatModel());
    EXPECT_EQ(real.recommendedOfflineChatModel()->id, QStringLiteral("qwen3.5:2b"));
}

// Only a model that can be had is recommended: whatever the memory, the shipped catalogue's pick
// has a download; a better-fitting model with neither a download nor a file here is passed over
// until its file is put in place.
TEST_F(OfflineModelStates, OnlyAModelThatCanBeHadIsRecommended)
{
    const OfflineModelCatalogue builtIn(dir.path());
    // In kB, from 4 GiB up to 128 GiB, doubling each time except for the last step.
    for (const char* memory : { "4194304", "8388608", "16777216", "33554432", "134217728" }) {
        SCOPED_TRACE(memory);
        facts.memInfo = QStringLiteral("MemTotal:       %1 kB\nMemFree:        1000 kB\n").arg(QLatin1String(memory));
        OfflineRuntimeServices withBuiltIn = services(&runtime);
        withBuiltIn.catalogue = &builtIn;
        const OfflineModelStateManager real(withBuiltIn);
        // Having no recommendation is allowed here. Only a model that is picked must have a
        // download.
        if (const std::optional<OfflineModel> picked = real.recommendedOfflineChatModel()) {
            EXPECT_TRUE(picked->hasDownload()) << picked->id.toStdString();
        }
    }

    // At 1536 MB this is the better fit, but it has no download address. The memory text still
    // says 128 GiB from the last round above, so both models fit and only availability decides
    // between them.
    OfflineModel unpublished = runtimeModel("unpublished", 1536);
    OfflineModel published = runtimeModel("published", 1024);
    published.modelDownloadURL
        = QStringLiteral("https://models.example/org/repo/resolve/%1/published.gguf").arg(QString(40, u'a'));
    published.fileSizeBytes = 1000;
    published.modelSha256 = QString(64, u'b');
    // Replaces the fixture's models, so the two made here are the only candidates.
    catalogue.setModels({ unpublished, published });
    const OfflineModelStateManager states(services(&runtime));
    ASSERT_TRUE(states.recommendedOfflineChatModel());
    EXPECT_EQ(states.recommendedOfflineChatModel()->id, QStringLiteral("published"));
    // The same manager changes its answer once the file exists, so the recommendation is worked
    // out anew at each call.
    touchFile(catalogue.localModelPath(unpublished));
    EXPECT_EQ(states.recommendedOfflineChatModel()->id, QStringLiteral("unpublished"));
}

} // namespace
