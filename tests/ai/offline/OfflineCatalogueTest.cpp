#include "OfflineTestSupport.h"
#include "ai/offline/OfflineCompatMatrix.h"
#include "ai/offline/OfflineCrashGuard.h"
#include "ai/offline/OfflineModelCatalogue.h"
#include "ai/offline/OfflineRuntime.h"
#include "foundation/UserDefaults.h"
#include "support/AsyncTestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

TEST(OfflineCatalogue, LookupsTypesAndFilesOnDisk)
{
    QTemporaryDir dir;
    const OfflineModelCatalogue catalogue(dir.path());
    const std::vector<OfflineModel> chat = catalogue.models(OfflineModelType::chat);
    ASSERT_EQ(chat.size(), 9u);
    EXPECT_EQ(chat.front().id, QStringLiteral("qwen3.5:2b"));
    EXPECT_EQ(chat.back().id, QStringLiteral("mistral:7b"));
    EXPECT_EQ(catalogue.models(OfflineModelType::embedding).front().id, QStringLiteral("multilingual-e5-large"));
    EXPECT_TRUE(catalogue.model(QStringLiteral("qwen3.5:4b")));
    EXPECT_FALSE(catalogue.model(QStringLiteral("QWEN3.5:4B")));
    EXPECT_EQ(catalogue.model(QStringLiteral("mistral:7b"))->memoryUsageFormatted(), QStringLiteral("4096 MB"));
    EXPECT_EQ(catalogue.model(QStringLiteral("multilingual-e5-small"))->modelDownloadURL,
        catalogue.baseUrl() + QStringLiteral("/embeddings/multilingual-e5-small-FP16.mlpackage.zip"));

    // A runtime model is never "downloaded" by its files; an embedding model needs both of its files.
    const OfflineModel runtimeModel = *catalogue.model(QStringLiteral("mistral:7b"));
    touchFile(catalogue.localModelPath(runtimeModel));
    EXPECT_FALSE(catalogue.isDownloaded(runtimeModel));
    const OfflineModel small = *catalogue.model(QStringLiteral("multilingual-e5-small"));
    touchFile(catalogue.localModelPath(small));
    EXPECT_FALSE(catalogue.isDownloaded(small));
    touchFile(*catalogue.localVocabPath(small));
    EXPECT_TRUE(catalogue.isDownloaded(small));

    EXPECT_EQ(offlineModelState::fromRawValue(QStringLiteral("not_downloaded")), OfflineModelState::notDownloaded);
    EXPECT_FALSE(offlineModelState::fromRawValue(QStringLiteral("notDownloaded")));
    EXPECT_FALSE(offlineModelState::isActionable(OfflineModelState::loading));
}

TEST(OfflineCatalogue, EntriesRoundTripAndStrictDecoding)
{
    QTemporaryDir dir;
    const OfflineModelCatalogue catalogue(dir.path());
    for (const OfflineModel& model : catalogue.availableModels()) {
        SCOPED_TRACE(model.id.toStdString());
        Result<OfflineModel> back = OfflineModel::fromJson(model.toJson());
        ASSERT_TRUE(back);
        EXPECT_EQ(*back, model);
    }
    const QByteArray small = catalogue.model(QStringLiteral("qwen3:4b"))->toJson();
    EXPECT_FALSE(small.contains("vocabFileName"));
    QByteArray badType = small;
    badType.replace("\"type\":\"chat\"", "\"type\":\"vision\"");
    EXPECT_FALSE(OfflineModel::fromJson(badType));
    QByteArray missing = small;
    missing.replace("\"version\":", "\"versio\":");
    EXPECT_FALSE(OfflineModel::fromJson(missing));
}

TEST(OfflineCompat, QuarantineBlocksRulesDecideAndABlockBeatsAWarning)
{
    QTemporaryDir dir;
    auto settings = UserDefaults::createTemporary();
    OfflineCrashGuard guard(dir.path(), settings.get(), nullptr, nullptr);
    const OfflineCompatMatrix matrix({ OfflineCompatEntry { QStringLiteral("qwen"), QString(),
                                           { OfflineCompatVerdict::Level::warn, QStringLiteral("slow here") } },
                                         OfflineCompatEntry { QStringLiteral("qwen3.5:9b"), QStringLiteral("Old"),
                                             { OfflineCompatVerdict::Level::block, QStringLiteral("too big") } } },
        &guard, QStringLiteral("Old CPU"));
    EXPECT_EQ(matrix.evaluate(QStringLiteral("mistral:7b")).level, OfflineCompatVerdict::Level::ok);
    EXPECT_EQ(matrix.evaluate(QStringLiteral("qwen3:4b")).level, OfflineCompatVerdict::Level::warn);
    const OfflineCompatVerdict blocked = matrix.evaluate(QStringLiteral("qwen3.5:9b"));
    EXPECT_EQ(blocked.level, OfflineCompatVerdict::Level::block);
    EXPECT_EQ(blocked.note, QStringLiteral("too big"));

    settings->setValue(OfflineCrashGuard::quarantineKey, QStringList { QStringLiteral("mistral:7b") });
    EXPECT_EQ(matrix.evaluate(QStringLiteral("mistral:7b")).level, OfflineCompatVerdict::Level::block);
    settings->setValue(OfflineCrashGuard::overrideKey, true);
    EXPECT_EQ(matrix.evaluate(QStringLiteral("mistral:7b")).level, OfflineCompatVerdict::Level::ok);
    EXPECT_EQ(matrix.evaluate(QStringLiteral("qwen3.5:9b")).level, OfflineCompatVerdict::Level::ok);
}

TEST(OfflineCatalogue, DeletingALoadedModelUnloadsItAndRemovesItsFiles)
{
    QTemporaryDir dir;
    auto settings = UserDefaults::createTemporary();
    HttpClient http;
    OfflineRuntime::Services services;
    services.dataFolder = dir.filePath(QStringLiteral("data"));
    services.cacheFolder = dir.filePath(QStringLiteral("cache"));
    services.settings = settings.get();
    services.http = &http;
    services.pluginPaths = { testRuntimePath() };
    services.deviceFacts = [] {
        return capableMachine();
    };
    OfflineRuntime runtime(services);
    const OfflineModel chat = *runtime.catalogue.model(QStringLiteral("smolLM:135m"));
    ASSERT_TRUE(async_test::awaitResult(runtime.states->loadModel(chat)));
    runtime.deleteModel(chat);
    EXPECT_FALSE(runtime.states->isModelLoaded(chat.id));
    EXPECT_FALSE(runtime.states->getLoadedChatEngine(chat.id));
    EXPECT_EQ(runtime.states->getState(chat.id), OfflineModelState::notDownloaded);

    const OfflineModel small = *runtime.catalogue.model(QStringLiteral("multilingual-e5-small"));
    touchFile(runtime.catalogue.localModelPath(small) + QStringLiteral("/weights.bin"));
    touchFile(*runtime.catalogue.localVocabPath(small));
    runtime.states->refreshAllStates();
    EXPECT_EQ(runtime.states->getState(small.id), OfflineModelState::downloaded);
    runtime.deleteModel(small);
    EXPECT_FALSE(QFileInfo::exists(runtime.catalogue.localModelPath(small)));
    EXPECT_EQ(runtime.states->getState(small.id), OfflineModelState::notDownloaded);
}

// A failed preparation is what the screens show until the model is fetched or started again,
// from whichever screen: the runtime's own state says when.
TEST(OfflineCatalogue, AModelStartedAgainIsPastItsFailedPreparation)
{
    QTemporaryDir dir;
    auto settings = UserDefaults::createTemporary();
    OfflineRuntime::Services services;
    services.dataFolder = dir.filePath(QStringLiteral("data"));
    services.cacheFolder = dir.filePath(QStringLiteral("cache"));
    services.settings = settings.get();
    services.pluginPaths = { testRuntimePath() };
    services.deviceFacts = [] {
        return capableMachine();
    };
    OfflineRuntime runtime(services);
    const OfflineModel chat = *runtime.catalogue.model(QStringLiteral("smolLM:135m"));
    ASSERT_TRUE(runtime.preparations->claim(chat.id, {}));
    runtime.preparations->report(chat.id, ModelPreparation { chat.name, ModelPreparation::Step::failed, 0, {} });
    runtime.preparations->release(chat.id);
    // Left as it was, or put back, the model keeps its failure.
    runtime.states->setState(OfflineModelState::notDownloaded, chat.id);
    ASSERT_TRUE(runtime.preparations->lastStep(chat.id));
    EXPECT_EQ(runtime.preparations->lastStep(chat.id)->step, ModelPreparation::Step::failed);

    ASSERT_TRUE(async_test::awaitResult(runtime.states->loadModel(chat)));
    EXPECT_FALSE(runtime.preparations->lastStep(chat.id));
    EXPECT_FALSE(runtime.preparations->follow(chat.id, {}));
}

} // namespace
