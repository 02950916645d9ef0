#include "chat/screen/ChatReadinessCheckers.h"

#include "ai/provider/ProviderMetaManager.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoro/QCoroFuture>
#include <QDir>
#include <QFile>
#include <QPromise>
#include <QTemporaryDir>

namespace corvane {

using async_test::awaitResult;

namespace readiness_checkers_test_detail {

QCoro::Task<std::optional<QString>> failedFetch()
{
    co_return QStringLiteral("gone");
}

/// A fetch that has come 40% of the way and ends, with the model's files here, when `arrived`
/// finishes.
QCoro::Task<std::optional<QString>> heldFetch(
    QFuture<void> arrived, OfflineModelReadinessServices::FetchProgress progress)
{
    progress(40);
    co_await arrived;
    co_return std::nullopt;
}

/// The checks over a temporary brains folder, scripted saved connections and temporary defaults,
/// at a fixed time.
class ChatReadinessCheckersTest : public ::testing::Test
{
protected:
    std::unique_ptr<ChatReadinessCheckers> make(bool tovalo = false,
        std::function<bool(const QString&)> isGeneralChat = {}, OfflineModelReadinessServices offline = {},
        std::shared_ptr<OfflineModelReadiness> offers = nullptr)
    {
        ChatReadinessSources sources;
        sources.isGeneralChat = std::move(isGeneralChat);
        sources.offline = std::move(offline);
        sources.offers = std::move(offers);
        sources.brainsDirectory = brains.path();
        sources.brainFacts = [this](const QString& name) -> std::optional<ChatBrainFileFacts> {
            if (!records.contains(name)) {
                return std::nullopt;
            }
            return records.value(name);
        };
        health = std::make_unique<ProviderHealth>(
            http, *defaults, clock, ProviderConnectionStores { &secrets, &keyValues }, tovalo);
        // No request may leave this computer: a check that asks a service is refused at once.
        ProviderHealthEndpoints refused;
        refused.openAI = refused.voyage = refused.anthropic = refused.gemini
            = QUrl(QStringLiteral("http://127.0.0.1:1"));
        health->setEndpoints(refused);
        return std::make_unique<ChatReadinessCheckers>(std::move(sources), *health);
    }

    void save(AIProviderEnum provider, ProviderMeta meta)
    {
        ProviderMetaManager manager(ProviderMetaManager::defaultKey, &secrets, &keyValues);
        ASSERT_TRUE(awaitResult(manager.saveSelection(std::move(meta), aiProvider::rawValue(provider))));
    }

    void makeIndex(const QString& safeName, const QStringList& files)
    {
        const QString folder = safeName + QStringLiteral("_faiss_index_corvane");
        ASSERT_TRUE(QDir(brains.path()).mkpath(folder));
        for (const QString& file : files) {
            QFile out(QDir(brains.path()).filePath(folder + u'/' + file));
            ASSERT_TRUE(out.open(QIODevice::WriteOnly));
            out.write("x");
        }
    }

    void storeVerdict(const QString& side, const QString& raw, int status, qint64 secondsAgo)
    {
        defaults->setValue(side + QStringLiteral("StatusCode_") + raw, status);
        defaults->setValue(side + QStringLiteral("LastCheck_") + raw, clock.now().addSecs(-secondsAgo));
    }

    QTemporaryDir brains;
    QHash<QString, ChatBrainFileFacts> records;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    ManualClock clock;
    HttpClient http;
    InMemorySecretStore secrets;
    SyncedKeyValueStore keyValues { brains.filePath(QStringLiteral("synced.json")) };
    std::unique_ptr<ProviderHealth> health;
};

} // namespace readiness_checkers_test_detail

using namespace readiness_checkers_test_detail;

TEST_F(ChatReadinessCheckersTest, BrainFilesAreLookedForInTheBrainsIndexFolder)
{
    records.insert(QStringLiteral("Sales"), ChatBrainFileFacts { QStringLiteral("sales"), QStringLiteral("m"), false });
    records.insert(QStringLiteral("Notes"),
        ChatBrainFileFacts { QStringLiteral("notes"), QStringLiteral("bm25-full-text-search"), false });
    records.insert(QStringLiteral("Rules"), ChatBrainFileFacts { QStringLiteral("rules"), {}, true });
    records.insert(QStringLiteral("Half"), ChatBrainFileFacts { QStringLiteral("half"), QStringLiteral("m"), false });
    makeIndex(QStringLiteral("sales"), { QStringLiteral("index.faiss"), QStringLiteral("index.json") });
    makeIndex(QStringLiteral("notes"), { QStringLiteral("docs.sqlite") });
    makeIndex(QStringLiteral("half"), { QStringLiteral("index.faiss") });
    auto checkers = make();

    const struct
    {
        const char* brain;
        std::optional<QString> verdict;
    } cases[] = {
        { "default", std::nullopt },
        { "DEFAULT", std::nullopt },
        { "Sales", std::nullopt },
        { "Notes", std::nullopt },
        { "Rules", std::nullopt },
        { "Half",
            QStringLiteral("Brain file 'index.json' is missing from brain directory. Please re-index this brain.") },
        // No record: the folder is named after the name with special characters removed.
        { "Lost Brain!", QStringLiteral("Brain directory is missing. Please re-index this brain.") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.brain);
        EXPECT_EQ(awaitResult(checkers->brainFiles(QString::fromUtf8(c.brain))), c.verdict);
    }
    // A full-text brain needs its database, not the vector index.
    makeIndex(QStringLiteral("lostbrain"), { QStringLiteral("index.faiss"), QStringLiteral("index.json") });
    EXPECT_EQ(awaitResult(checkers->brainFiles(QStringLiteral("Lost Brain!"))), std::nullopt);
    records[QStringLiteral("Sales")].model = QStringLiteral("bm25-full-text-search");
    EXPECT_EQ(awaitResult(checkers->brainFiles(QStringLiteral("Sales"))),
        QStringLiteral("Brain file 'docs.sqlite' is missing from brain directory. Please re-index this brain."));
}

// The session tells the general chat by its brain id: a brain called "default" has an index to
// look for like any other.
TEST_F(ChatReadinessCheckersTest, ABrainCalledDefaultIsCheckedWhenTheSessionSaysItIsABrain)
{
    records.insert(
        QStringLiteral("default"), ChatBrainFileFacts { QStringLiteral("default"), QStringLiteral("m"), false });
    auto asBrain = make(false, [](const QString&) { return false; });
    EXPECT_EQ(awaitResult(asBrain->brainFiles(QStringLiteral("default"))),
        QStringLiteral("Brain directory is missing. Please re-index this brain."));
    makeIndex(QStringLiteral("default"), { QStringLiteral("index.faiss"), QStringLiteral("index.json") });
    EXPECT_EQ(awaitResult(asBrain->brainFiles(QStringLiteral("default"))), std::nullopt);
    QDir(brains.filePath(QStringLiteral("default_faiss_index_corvane"))).removeRecursively();
    auto asGeneral = make(false, [](const QString&) { return true; });
    EXPECT_EQ(awaitResult(asGeneral->brainFiles(QStringLiteral("default"))), std::nullopt);
}

// A brain indexed on this computer whose model is missing gets its text at once; the offer to
// download the model is asked beside it, once per launch however often the screens check.
TEST_F(ChatReadinessCheckersTest, AMissingOnDeviceModelIsOfferedOncePerLaunch)
{
    OfflineModel model;
    model.id = QStringLiteral("mini-embed");
    model.name = QStringLiteral("Mini Embed");
    model.type = OfflineModelType::embedding;
    model.fileSizeBytes = 350LL * 1024 * 1024;
    ScriptedAlertService alerts;
    QStringList downloads;
    OfflineModelReadinessServices offline;
    offline.runtimeAvailable = [] {
        return true;
    };
    offline.getAllModels = [model](OfflineModelType type) {
        return type == OfflineModelType::embedding ? std::vector<OfflineModel> { model } : std::vector<OfflineModel>();
    };
    offline.getState = [](const QString&) {
        return OfflineModelState::notDownloaded;
    };
    offline.fetchModel = [&downloads](OfflineModel chosen, OfflineModelReadinessServices::FetchProgress) {
        downloads.append(chosen.id);
        return failedFetch();
    };
    offline.alerts = &alerts;
    auto offers = std::make_shared<OfflineModelReadiness>(offline);
    alerts.setNextAnswer(QStringLiteral("Download"));
    alerts.setNextAnswer(QStringLiteral("OK"));
    auto checkers = make(false, {}, offline, offers);
    const QString raw = aiProvider::rawValue(AIProviderEnum::corvaneOffline);
    EXPECT_EQ(awaitResult(checkers->embeddingProvider(raw, model.id)),
        QStringLiteral("Offline embedding model 'Mini Embed' is not downloaded."));
    // The fetch is refused before a transfer starts: the failure is told, never a start.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return alerts.questions().size() == 2; }));
    EXPECT_EQ(alerts.questions().first().title, QStringLiteral("Indexing Model Required"));
    EXPECT_EQ(alerts.questions().last().title, QStringLiteral("Download Failed"));
    EXPECT_EQ(downloads, QStringList { model.id });

    // Another screen's checkers share the launch's offer: the text again, the question not.
    auto again = make(false, {}, offline, offers);
    EXPECT_EQ(awaitResult(again->recheckEmbeddingProvider(raw, model.id)),
        QStringLiteral("Offline embedding model 'Mini Embed' is not downloaded."));
    QCoreApplication::processEvents();
    EXPECT_EQ(alerts.questions().size(), 2);
}

TEST_F(ChatReadinessCheckersTest, ProviderVerdictsAreTheProviderChecks)
{
    save(AIProviderEnum::claude, ProviderMeta { {}, QStringLiteral("sk-ant-1") });
    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-1") });
    storeVerdict(QStringLiteral("chat"), QStringLiteral("Claude"), 401, 3600);
    storeVerdict(QStringLiteral("embedding"), QStringLiteral("OpenAI"), -1, 60);
    auto checkers = make();
    const struct
    {
        const char* name;
        QCoro::Task<std::optional<QString>> (ChatReadinessCheckers::*check)(QString);
        const char* provider;
        std::optional<QString> verdict;
    } chatCases[] = {
        { "refused key", &ChatReadinessCheckers::chatProvider, "Claude",
            QStringLiteral("Claude API key is invalid or expired") },
        { "no key", &ChatReadinessCheckers::chatProvider, "Grok", QStringLiteral("Grok API key not found") },
        { "no server", &ChatReadinessCheckers::chatProvider, "Custom AI",
            QStringLiteral("Custom AI server URL not configured") },
        { "on-device", &ChatReadinessCheckers::chatProvider, "Corvane Offline", std::nullopt },
        { "unknown", &ChatReadinessCheckers::chatProvider, "NotAProvider", std::nullopt },
    };
    for (const auto& c : chatCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(awaitResult(((*checkers).*c.check)(QString::fromUtf8(c.provider))), c.verdict);
    }
    // A test that timed out is remembered as that failure, not as usable.
    EXPECT_EQ(awaitResult(checkers->embeddingProvider(QStringLiteral("OpenAI"), {})),
        QStringLiteral("OpenAI embedding test timed out. Check your internet connection."));
    EXPECT_EQ(awaitResult(checkers->embeddingProvider(QStringLiteral("VoyageAI"), {})),
        QStringLiteral("VoyageAI API key not found"));
    EXPECT_TRUE(checkers->isKnownProvider(QStringLiteral("deepseek")));
    EXPECT_FALSE(checkers->isKnownProvider(QStringLiteral("DeepSeek")));

    // The Tovalo edition no longer serves Ada brains, whatever their provider.
    for (const char* provider : { "Claude", "NotAProvider" }) {
        SCOPED_TRACE(provider);
        EXPECT_EQ(awaitResult(make(true)->embeddingProvider(
                      QString::fromUtf8(provider), QStringLiteral("text-embedding-ada-002"))),
            ProviderHealth::tovaloAdaDeprecatedMessage);
        EXPECT_EQ(awaitResult(make(false)->embeddingProvider(
                      QString::fromUtf8(provider), QStringLiteral("text-embedding-ada-002"))),
            std::nullopt);
    }
}

TEST_F(ChatReadinessCheckersTest, TheBannersReCheckAsksTheServiceWhateverVerdictIsKept)
{
    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-1") });
    storeVerdict(QStringLiteral("embedding"), QStringLiteral("OpenAI"), 200, 60);
    auto checkers = make();
    EXPECT_EQ(awaitResult(checkers->embeddingProvider(QStringLiteral("OpenAI"), {})), std::nullopt);
    // The service cannot be reached from here: a forced check says so instead of the kept 200.
    EXPECT_EQ(awaitResult(checkers->recheckEmbeddingProvider(QStringLiteral("OpenAI"), {})),
        QStringLiteral("OpenAI embedding test failed: Network error occurred"));
    EXPECT_FALSE(checkers->isRetiredEmbeddingModel(QStringLiteral("text-embedding-ada-002")));
    EXPECT_TRUE(make(true)->isRetiredEmbeddingModel(QStringLiteral("azure-text-embedding-ada-002")));
}

// The verdict on screen follows the preparation the offer started: how far the download has come,
// then the start, and no banner once the brain's model is loaded.
TEST_F(ChatReadinessCheckersTest, TheEmbeddingVerdictFollowsTheModelsPreparationUntilItIsReady)
{
    OfflineModel model;
    model.id = QStringLiteral("mini-embed");
    model.name = QStringLiteral("Mini Embed");
    model.type = OfflineModelType::embedding;
    ScriptedAlertService alerts;
    QHash<QString, OfflineModelState> states;
    QPromise<void> gate;
    gate.start();
    OfflineModelReadinessServices offline;
    offline.runtimeAvailable = [] {
        return true;
    };
    offline.getAllModels = [model](OfflineModelType type) {
        return type == OfflineModelType::embedding ? std::vector<OfflineModel> { model } : std::vector<OfflineModel>();
    };
    offline.getState = [&states](const QString& id) {
        return states.value(id, OfflineModelState::notDownloaded);
    };
    offline.fetchModel = [&states, arrived = gate.future()](
                             OfflineModel chosen, OfflineModelReadinessServices::FetchProgress progress) {
        states[chosen.id] = OfflineModelState::downloading;
        return heldFetch(arrived, std::move(progress));
    };
    offline.loadModel = [&states](OfflineModel chosen) -> QCoro::Task<bool> {
        states[chosen.id] = OfflineModelState::loaded;
        co_return true;
    };
    offline.alerts = &alerts;
    offline.preparations = std::make_shared<ModelPreparations>();
    auto offers = std::make_shared<OfflineModelReadiness>(offline);
    alerts.setNextAnswer(QStringLiteral("Download"));
    alerts.setNextAnswer(QStringLiteral("OK"));
    std::shared_ptr<ChatReadinessCheckers> checkers = make(false, {}, offline, offers);
    chat::ChatReadiness readiness(checkers);
    QStringList shown;
    readiness.embeddingErrorMessage.subscribe(&readiness, [&shown](const QString& message) {
        if (shown.isEmpty() || shown.last() != message) {
            shown.append(message);
        }
    });

    readiness.validateEmbeddingAPIKey(QStringLiteral("Local"),
        chat::SelectedBrainRecord { aiProvider::rawValue(AIProviderEnum::corvaneOffline), model.id });
    const QString downloading = QStringLiteral(
        "Offline embedding model 'Mini Embed' is currently downloading (40%). Please wait for completion.");
    ASSERT_TRUE(async_test::processEventsUntil([&] { return readiness.embeddingErrorMessage.get() == downloading; }))
        << shown.join(u" | ").toStdString();
    EXPECT_EQ(shown.first(), QStringLiteral("Offline embedding model 'Mini Embed' is not downloaded."));

    gate.finish();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return readiness.embeddingErrorMessage.get().isEmpty(); }))
        << shown.join(u" | ").toStdString();
    EXPECT_TRUE(
        shown.contains(QStringLiteral("Offline embedding model 'Mini Embed' is currently loading. Please wait.")))
        << shown.join(u" | ").toStdString();
    EXPECT_FALSE(readiness.embeddingHealth().isAutoRefreshing()) << "a brain that is ready is still re-checked";
    EXPECT_EQ(alerts.questions().size(), 2);
}

} // namespace corvane
