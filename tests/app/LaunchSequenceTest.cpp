#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/DynamicAIVM.h"
#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "process/InstallationIds.h"

#include "ai/completions/CompletionsClient.h"
#include "ai/engine/AIEntries.h"
#include "ai/provider/ProviderHealth.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/settings/LegacyKeyMigration.h"
#include "foundation/AtomicFile.h"
#include "foundation/HttpClient.h"
#include "foundation/SettingsValue.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/AccessKeys.h"
#include "platform/Clock.h"
#include "platform/InMemorySecretStore.h"
#include "platform/LoginItem.h"
#include "process/LaunchJobs.h"
#include "redaction/DataSensitivity.h"
#include "store/CoreDataManualMigration.h"
#include "store/Entities.h"
#include "store/IntegrationTokens.h"
#include "store/ObjectStore.h"
#include "store/PListManager.h"
#include "store/StoreSchemas.h"
#include "store/StoreStacks.h"
#include "workflow/tools/AgentToolLogic.h"

#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/QuietSecrets.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QEvent>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <thread>

namespace corvane::launch_sequence_test {

using async_test::Outcome;
using async_test::processEventsUntil;

void writeFile(const QString& path)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("chunks");
}

/// A home of an earlier version: settings, stores and brain folders in temporary folders, kept
/// across launches of the test.
class LaunchSequenceTest : public ::testing::Test
{
protected:
    LaunchSequenceTest()
        : defaults(UserDefaults::createTemporary())
        , synced(std::make_shared<SyncedKeyValueStore>(home.filePath(QStringLiteral("synced.json"))))
        , doubles(makeTestPlatformServices())
    {
        doubles.clock->setNow(QDateTime(QDate(2026, 12, 1), QTime(9, 0), Qt::UTC));
        oldBrains = home.filePath(QStringLiteral("Documents/brains"));
        newBrains = home.filePath(QStringLiteral("Support/Corvane/brains"));
    }

    AppEnvironment environment()
    {
        AppEnvironment::Machine e = test::machineOverHome(home, doubles.services);
        e.defaults = defaults;
        e.synced = synced;
        MigrationHub::AppContainerPaths paths;
        paths.documents = home.filePath(QStringLiteral("Documents"));
        paths.applicationSupport = home.filePath(QStringLiteral("Support"));
        paths.availableSpace = availableSpace;
        e.brainFolders = paths;
        return test::composeOffline(std::move(e));
    }

    /// Writes records straight into the main store, as an earlier version left them.
    template<typename Seed> void seedMainStore(Seed seed)
    {
        ObjectStore store(mainStoreDefinition(), mainStoreProfile(), home.filePath(QStringLiteral("stores")), {});
        ASSERT_TRUE(store.isLoaded());
        seed(store);
    }

    /// Brain "Work" in the old brains folder, as an earlier version recorded it.
    BrainItemNew earlierWorkBrain(const QUuid& brainId) const
    {
        BrainItemNew brain;
        brain.name = QStringLiteral("Work");
        brain.safeName = QStringLiteral("work");
        brain.brainId = brainId;
        brain.filePath = oldBrains;
        return brain;
    }

    struct Launch
    {
        std::unique_ptr<AppDelegate> delegate;
        int notices = 0;
        QStringList progress;
    };

    Launch launch()
    {
        Launch run;
        run.delegate = std::make_unique<AppDelegate>(environment());
        QObject::connect(run.delegate.get(), &AppDelegate::brainMigrationNoticeNeeded, [&run] { ++run.notices; });
        QObject::connect(run.delegate.get(), &AppDelegate::progressLoaderRequested,
            [&run](const QString& title) { run.progress.append(title); });
        QObject::connect(run.delegate.get(), &AppDelegate::progressLoaderClosed,
            [&run] { run.progress.append(QStringLiteral("closed")); });
        QSignalSpy finished(run.delegate.get(), &AppDelegate::launchJobsFinished);
        run.delegate->applicationDidFinishLaunching();
        EXPECT_TRUE(processEventsUntil([&] { return finished.count() > 0; }));
        // The keys of earlier versions move on the keychain's own turns, beside the jobs that
        // report back: the launch is over once the keychain has gone quiet too.
        test::waitForQuietSecrets(*doubles.secrets);
        return run;
    }

    QTemporaryDir home;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<SyncedKeyValueStore> synced;
    TestPlatformServices doubles;
    QString oldBrains;
    QString newBrains;
    /// The migration's free-space reader: room to move, not to copy.
    std::function<std::optional<qint64>()> availableSpace = [] {
        return std::optional<qint64>(1);
    };
};

TEST_F(LaunchSequenceTest, AnEarlierVersionsDataIsMovedOnceAtLaunch)
{
    defaults->setValue(QStringLiteral("alreadyInstalled"), true);
    defaults->setValue(QStringLiteral("openAIKey"), QStringLiteral("sk-clear-in-settings"));
    defaults->setValue(QStringLiteral("WhisperAudioModel"), QStringLiteral("Large"));
    writeFile(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json"));
    QUuid brainId = QUuid::createUuid();
    QUuid integrationId;
    seedMainStore([&](ObjectStore& store) {
        BrainItemNew brain = earlierWorkBrain(brainId);
        store.viewContext().insert(brain);
        ExternalIntegration notion;
        notion.title = QStringLiteral("Notion");
        store.viewContext().insert(notion);
        integrationId = notion.objectId;
        ASSERT_TRUE(store.save());
        auto db = store.openConnection();
        ASSERT_TRUE(db);
        auto update = db->prepare(QStringLiteral("UPDATE ExternalIntegration SET api = ? WHERE objectId = ?"));
        ASSERT_TRUE(update);
        ASSERT_TRUE(update->bind(1, QStringLiteral("secret_token"))
                        .bind(2, notion.objectId.toString(QUuid::WithoutBraces))
                        .run());
    });

    Launch first = launch();
    const QString tokenAccount = integrationTokenAccount(integrationId.toString(QUuid::WithoutBraces));
    EXPECT_EQ(doubles.secrets->storedValue(integrationTokenService, tokenAccount),
        SecretString(QStringLiteral("secret_token")));
    EXPECT_EQ(doubles.secrets->storedValue(LegacyKeyMigration::secretService, QStringLiteral("openAIKey")),
        SecretString(QStringLiteral("sk-clear-in-settings")));
    EXPECT_FALSE(defaults->contains(QStringLiteral("openAIKey"))) << "no clear copy is left behind";
    EXPECT_TRUE(QFile::exists(newBrains + QStringLiteral("/work_faiss_index_corvane/index.json")));
    EXPECT_FALSE(QFile::exists(oldBrains + QStringLiteral("/work_faiss_index_corvane")));
    EXPECT_TRUE(defaults->contains(launchJobs::fullyLoadedBackfillKey));
    EXPECT_EQ(first.progress, (QStringList { launchJobs::backfillProgressTitle, QStringLiteral("closed") }));
    EXPECT_FALSE(defaults->contains(QStringLiteral("WhisperAudioModel")));
    EXPECT_TRUE(synced->read<QDateTime>(QStringLiteral("firstTimeUserDate")).found());
    EXPECT_TRUE(synced->contains(QStringLiteral("DATA-integration1024fix"))) << "the run-once loads ran";
    EXPECT_TRUE(synced->contains(QStringLiteral("DATA-workflowDataLoader")))
        << "the default workflows are installed, then marked loaded";
    EXPECT_NE(first.delegate->workflowWiring().workflowStorage(), nullptr);
    const QList<BrainRedactionEntry> brains = first.delegate->environment().redactionBrains->brains();
    ASSERT_EQ(brains.size(), 1);
    EXPECT_EQ(brains[0].brainId, brainId);
    EXPECT_EQ(brains[0].name, QStringLiteral("Work"));
    {
        ObjectStore& main = first.delegate->stores().main();
        const auto records = main.viewContext().fetch<BrainItemNew>();
        ASSERT_TRUE(records && records->size() == 1);
        EXPECT_EQ(records->front().filePath, newBrains);
    }
    first.delegate.reset();

    // A second launch finds nothing left to move and no back-fill to show progress for.
    const int entries = doubles.secrets->entryCount();
    const auto firstUse = synced->value(QStringLiteral("firstTimeUserDate"));
    Launch second = launch();
    EXPECT_TRUE(second.progress.isEmpty());
    EXPECT_EQ(doubles.secrets->entryCount(), entries);
    EXPECT_EQ(synced->value(QStringLiteral("firstTimeUserDate")), firstUse);
    EXPECT_EQ(second.notices, 0);
}

// The brain folders move on a worker: the GUI thread keeps turning while a slow move is held, and
// the launch jobs that read brain records start only once the records point at the new folder.
TEST_F(LaunchSequenceTest, TheWindowKeepsTurningWhileBrainFoldersMoveAndLaterJobsWaitForTheMove)
{
    defaults->setValue(QStringLiteral("alreadyInstalled"), true);
    writeFile(oldBrains + QStringLiteral("/work_faiss_index_corvane/index.json"));
    QUuid record;
    seedMainStore([&](ObjectStore& store) {
        BrainItemNew brain = earlierWorkBrain(QUuid::createUuid());
        store.viewContext().insert(brain);
        record = brain.objectId;
        ASSERT_TRUE(store.save());
    });
    // The GUI thread's turns, counted by a timer of its own.
    std::atomic<int> turns { 0 };
    QTimer ticking;
    QObject::connect(&ticking, &QTimer::timeout, [&turns] { ++turns; });
    ticking.start(5);
    // The move's free-space step is held until the GUI thread has turned five times (or 2 s pass).
    constexpr int wanted = 5;
    std::atomic<int> turnsWhileMoving { -1 };
    std::atomic<bool> onGuiThread { false };
    QThread* gui = QCoreApplication::instance()->thread();
    availableSpace = [&turns, &turnsWhileMoving, &onGuiThread, gui] {
        onGuiThread = QThread::currentThread() == gui;
        const int start = turns.load();
        const QDeadlineTimer limit(2000);
        while (turns.load() - start < wanted && !limit.hasExpired()) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        turnsWhileMoving = turns.load() - start;
        return std::optional<qint64>(1);
    };
    // What the first job after the move that writes (the brain's integration records) finds.
    std::optional<QString> pathAtLaterJob;
    bool movedAtLaterJob = false;
    std::unique_ptr<AppDelegate> delegate = std::make_unique<AppDelegate>(environment());
    ObjectStore& main = delegate->stores().main();
    QObject::connect(&main, &ObjectStore::didSave, [&](const StoreChanges& changes) {
        if (pathAtLaterJob || !changes.entities.contains(QStringLiteral("ExternalIntegration"))) {
            return;
        }
        const auto found = main.viewContext().fetchObject<BrainItemNew>(record);
        pathAtLaterJob = found && *found ? (*found)->filePath.value_or(QString()) : QString();
        movedAtLaterJob = QFile::exists(newBrains + QStringLiteral("/work_faiss_index_corvane/index.json"));
    });
    QSignalSpy finished(delegate.get(), &AppDelegate::launchJobsFinished);
    delegate->applicationDidFinishLaunching();
    EXPECT_EQ(finished.count(), 0) << "the launch jobs ended before the move";
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() > 0; }));
    test::waitForQuietSecrets(*doubles.secrets);
    EXPECT_FALSE(onGuiThread.load()) << "the move ran on the GUI thread";
    EXPECT_GE(turnsWhileMoving.load(), wanted) << "the GUI thread stood still while the folders moved";
    EXPECT_EQ(pathAtLaterJob, newBrains) << "a later launch job wrote before the records were re-pointed";
    EXPECT_TRUE(movedAtLaterJob);
    EXPECT_TRUE(defaults->boolValue(MigrationHub::completedKey));
}

TEST_F(LaunchSequenceTest, EarlyBrainsWithoutCurrentOnesShowTheMigrationNoticeOncePerInstallation)
{
    defaults->setValue(QStringLiteral("alreadyInstalled"), true);
    seedMainStore([](ObjectStore& store) {
        for (const char* name : { "First", "Second" }) {
            BrainItem early;
            early.name = QString::fromUtf8(name);
            store.viewContext().insert(early);
        }
        ASSERT_TRUE(store.save());
    });
    EXPECT_EQ(launch().notices, 1);
    EXPECT_TRUE(defaults->boolValue(QStringLiteral("modernErrorWindowViewShowed")));
    EXPECT_EQ(launch().notices, 0);
}

TEST_F(LaunchSequenceTest, AFirstRunMarksTheInstallationAndAsksNothingOfEarlierVersions)
{
    Launch run = launch();
    EXPECT_TRUE(defaults->boolValue(QStringLiteral("alreadyInstalled")));
    EXPECT_EQ(run.notices, 0);
    // Nothing starts with the user's session unasked.
    EXPECT_FALSE(defaults->contains(QStringLiteral("lanuchAtLogin")));
    EXPECT_FALSE(doubles.loginItem->isRegistered());
}

TEST_F(LaunchSequenceTest, TheInstallationsIdsAreMadeOnceAndNeverEmpty)
{
    // An earlier version may have left an empty key behind.
    synced->setValue(CorvaneAIProvider::uniqueKeyEntry, QString());
    launch();
    const QString anonymousId = defaults->stringValue(anonymousIdKey);
    const QString uniqueKey = synced->stringValue(CorvaneAIProvider::uniqueKeyEntry);
    const QDateTime installed = defaults->dateValue(installationTimeKey);
    EXPECT_FALSE(QUuid::fromString(anonymousId).isNull()) << anonymousId.toStdString();
    ASSERT_TRUE(uniqueKey.startsWith(uniqueKeyPrefix)) << uniqueKey.toStdString();
    EXPECT_FALSE(QUuid::fromString(uniqueKey.mid(uniqueKeyPrefix.size())).isNull()) << uniqueKey.toStdString();
    EXPECT_NE(anonymousId, uniqueKey);
    EXPECT_TRUE(installed.isValid());
    launch();
    EXPECT_EQ(defaults->stringValue(anonymousIdKey), anonymousId);
    EXPECT_EQ(synced->stringValue(CorvaneAIProvider::uniqueKeyEntry), uniqueKey);
    EXPECT_EQ(defaults->dateValue(installationTimeKey), installed) << "the first launch's time stays";
}

// Another machine's level reaches this one through the synced file, both the one chosen while the
// program was closed and one chosen while it runs.
TEST_F(LaunchSequenceTest, TheDataSensitivityLevelChosenOnAnotherMachineIsTakenOver)
{
    defaults->setValue(QStringLiteral("alreadyInstalled"), true);
    synced->setValue(DataSensitivityStore::levelKey, QStringLiteral("general"));
    synced->setValue(DataSensitivityStore::explicitKey, true);

    Launch run = launch();
    DataSensitivityStore& sensitivity = run.delegate->dataSensitivity();
    ASSERT_TRUE(processEventsUntil([&] { return sensitivity.hasExplicitChoice(); }));
    EXPECT_EQ(sensitivity.current(), DataSensitivityLevel::general);
    EXPECT_EQ(defaults->stringValue(DataSensitivityStore::levelKey), QStringLiteral("general"));

    QSignalSpy changed(&sensitivity, &DataSensitivityStore::dataSensitivityLevelDidChange);
    // What the other machine's copy of the program does: it replaces the file as a whole.
    QVariantMap elsewhere;
    for (const QString& key : synced->keys()) {
        elsewhere.insert(key, *synced->value(key));
    }
    elsewhere.insert(DataSensitivityStore::levelKey, QStringLiteral("professional"));
    ASSERT_TRUE(writeFileAtomically(synced->path(), encodeSettings(elsewhere)).ok());
    ASSERT_TRUE(processEventsUntil([&] { return changed.count() > 0; }));
    EXPECT_EQ(changed.last().at(0).toString(), QStringLiteral("professional"));
    EXPECT_EQ(changed.last().at(1).toString(), QStringLiteral("icloud"));
    EXPECT_EQ(sensitivity.current(), DataSensitivityLevel::professional);
}

// The program owns every store here, as main() does: nothing of the test keeps one alive.
TEST(LaunchProviderCheck, AProgramThatGoesWhileItsProviderChecksReadTheKeychainLeavesNothingRunning)
{
    QTemporaryDir home;
    TestPlatformServices doubles = makeTestPlatformServices();
    const QPointer<InMemorySecretStore> keychain(doubles.secrets.get());
    auto delegate
        = std::make_unique<AppDelegate>(test::composeOffline(test::machineOverHome(home, std::move(doubles.services))));
    doubles = TestPlatformServices {};
    QSignalSpy finished(delegate.get(), &AppDelegate::launchJobsFinished);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() > 0; }));
    test::waitForQuietSecrets(*keychain);

    // The checks a brain screen runs when it opens; nothing is saved, so each provider's read
    // finds no key in the keychain and then looks for the clear record of an earlier version.
    auto checking = delegate->environment().providerHealth->checkOnBrainViewEntry();
    const QString record = ProviderMetaManager::defaultKey + u'_' + aiProvider::rawValue(AIProviderEnum::lmStudio);
    // One turn at a time: the keychain answers on the next turn, and the read must be caught waiting.
    const auto reading = [&] {
        return keychain && keychain->pendingAccounts().contains(record);
    };
    for (QDeadlineTimer deadline(30000); !reading() && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ASSERT_TRUE(reading());
    delegate.reset();

    // Each read ends once the keychain answers, without touching the stores or the checker that
    // went with the program, and lets the keychain go with it.
    EXPECT_TRUE(processEventsUntil([&] { return keychain.isNull(); }));
}

// A chat or a brain screen asks for its provider as the user quits: the keychain answers after the
// program went, and the creation must end there rather than make an adapter from whatever the
// stores held. Work still running elsewhere may keep the shared keychain alive a while after the
// program went; the creation must stop all the same.
class ProviderCreationWhileQuitting : public ::testing::TestWithParam<bool>
{
};

TEST_P(ProviderCreationWhileQuitting, AProviderAskedForEndsAsStoppedAndLetsTheKeychainGo)
{
    const bool keychainOutlivesProgram = GetParam();
    QTemporaryDir home;
    TestPlatformServices doubles = makeTestPlatformServices();
    const QPointer<InMemorySecretStore> keychain(doubles.secrets.get());
    std::shared_ptr<InMemorySecretStore> otherWork = keychainOutlivesProgram ? doubles.secrets : nullptr;
    auto delegate
        = std::make_unique<AppDelegate>(test::composeOffline(test::machineOverHome(home, std::move(doubles.services))));
    doubles = TestPlatformServices {};
    QSignalSpy finished(delegate.get(), &AppDelegate::launchJobsFinished);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() > 0; }));
    test::waitForQuietSecrets(*keychain);

    using Created = Result<std::shared_ptr<BaseAIProvider>>;
    Outcome<Created> outcome;
    QCoro::Task<void> creating = async_test::captureOutcome(
        delegate->environment().providerFactory->createAIProvider(
            ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), QStringLiteral("gpt-4o") }),
        &outcome);
    const QString record = ProviderMetaManager::defaultKey + u'_' + aiProvider::rawValue(AIProviderEnum::openAI);
    const auto reading = [&] {
        return keychain && keychain->pendingAccounts().contains(record);
    };
    for (QDeadlineTimer deadline(30000); !reading() && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ASSERT_TRUE(reading());
    delegate.reset();
    ASSERT_EQ(keychain.isNull(), !keychainOutlivesProgram);

    ASSERT_TRUE(processEventsUntil([&] { return outcome.value.has_value() || outcome.failed(); }));
    ASSERT_FALSE(outcome.failed());
    ASSERT_FALSE(outcome.value->ok()) << "no adapter is made once the program went";
    EXPECT_EQ(outcome.value->error().domain(), providerFactoryErrorDomain);
    EXPECT_EQ(outcome.value->error().code(), int(ProviderFactoryError::stopped));
    EXPECT_EQ(
        outcome.value->error().message(), QStringLiteral("Connecting to OpenAI stopped: the program is quitting"));
    otherWork.reset();
    EXPECT_TRUE(processEventsUntil([&] { return keychain.isNull(); }));
}

INSTANTIATE_TEST_SUITE_P(Keychain, ProviderCreationWhileQuitting, ::testing::Bool(),
    [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "KeptByOtherWork" : "OwnedByTheProgram"; });

// The user quits while the model catalogue is still on its way: the fetch holds nothing of the
// program, so the client (with the connection thread it runs) and the keychain go with the program
// at once, and the fetch, ended by the client going, sets no adapter up afterwards. Otherwise the
// client outlives the application object and makes its connection after it went.
TEST(LaunchAtQuit, ACatalogueStillOnItsWayKeepsNeitherTheClientNorTheKeychainNorTheAdapters)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    const QString cataloguePath = QStringLiteral("/catalogue.json");
    test::ScriptedResponse late = test::ScriptedResponse::json("[]");
    late.delay = std::chrono::minutes(5);
    server.on("GET", cataloguePath, late);
    TestPlatformServices doubles = makeTestPlatformServices();
    const QPointer<InMemorySecretStore> keychain(doubles.secrets.get());
    AppEnvironment::Machine machine = test::machineOverHome(home, std::move(doubles.services));
    doubles = TestPlatformServices {};
    machine.defaults->setValue(DynamicAIVM::addressKey, server.url(cataloguePath).toString());
    auto delegate = std::make_unique<AppDelegate>(AppEnvironment::compose(std::move(machine)));
    const std::weak_ptr<HttpClient> client = delegate->environment().http;
    const std::weak_ptr<SharedProviders> adapters = delegate->environment().sharedProviders;
    QSignalSpy finished(delegate.get(), &AppDelegate::launchJobsFinished);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() > 0; }));
    test::waitForQuietSecrets(*keychain);
    ASSERT_TRUE(processEventsUntil([&] { return !server.requestsTo("GET", cataloguePath).empty(); }));

    delegate.reset();
    EXPECT_TRUE(client.expired()) << "the catalogue being fetched keeps the client";
    EXPECT_TRUE(adapters.expired()) << "the catalogue being fetched keeps the adapters";
    EXPECT_TRUE(keychain.isNull()) << "the catalogue being fetched keeps the keychain";
}

/// Runs `act` once, just before the coroutine waiting on the reply to `path` goes on after that
/// reply has fully arrived (or, given `ready`, once the reply stands as `ready` says): it then
/// finds its exchange over and goes straight on to what follows. Every resume comes through the
/// application object, and every event of this thread passes here.
class BeforeResumeAfterReply : public QObject
{
public:
    BeforeResumeAfterReply(
        QString path, std::function<void()> act,
        std::function<bool(QNetworkReply&)> ready = [](QNetworkReply& reply) { return reply.isFinished(); })
        : m_path(std::move(path))
        , m_act(std::move(act))
        , m_ready(std::move(ready))
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~BeforeResumeAfterReply() override { QCoreApplication::instance()->removeEventFilter(this); }
    bool acted() const { return !m_act; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!m_reply) {
            if (auto* reply = qobject_cast<QNetworkReply*>(watched); reply && reply->url().path() == m_path) {
                m_reply = reply;
            }
        }
        if (m_act && m_reply && m_ready(*m_reply) && watched == QCoreApplication::instance()
            && event->type() == QEvent::MetaCall) {
            std::exchange(m_act, {})();
        }
        return false;
    }

private:
    QString m_path;
    std::function<void()> m_act;
    std::function<bool(QNetworkReply&)> m_ready;
    QPointer<QNetworkReply> m_reply;
};

/// The message a send ended with; empty when it streamed to its end.
QCoro::Task<QString> failureOf(QCoro::Task<TextStream> sending)
{
    TextStream stream = co_await std::move(sending);
    try {
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            co_await ++it;
        }
    } catch (const AppException& e) {
        co_return e.error().message();
    }
    co_return QString();
}

// The service refuses a chat as too long for the model; the adapter shortens it and asks again.
// The user quits just as the refusal comes in: the second round must end there, before it reads the
// client, the redaction or anything else of the program that went.
TEST(ProviderCreationAtQuit, AChatRetriedAfterATooLongReplyStopsWhenTheProgramWentMeanwhile)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    const QString chatPath = QStringLiteral("/v1/chat/completions");
    server.on("POST", chatPath,
        test::ScriptedResponse::json(
            R"({"error":{"message":"This model's maximum context length is 8192 tokens."}})", 400));
    server.on("POST", chatPath, test::ScriptedResponse::eventStream({ "data: [DONE]\n\n" }));
    TestPlatformServices doubles = makeTestPlatformServices();
    const QPointer<InMemorySecretStore> keychain(doubles.secrets.get());
    AppEnvironment::Machine machine = test::machineOverHome(home, std::move(doubles.services), server.baseUrl());
    machine.chatEndpoints[AIProviderEnum::openAI] = server.url(chatPath);
    auto delegate = std::make_unique<AppDelegate>(test::composeOffline(std::move(machine)));
    doubles = TestPlatformServices {};
    QSignalSpy finished(delegate.get(), &AppDelegate::launchJobsFinished);
    delegate->applicationDidFinishLaunching();
    ASSERT_TRUE(processEventsUntil([&] { return finished.count() > 0; }));
    test::waitForQuietSecrets(*keychain);
    ProviderMetaManager connections(ProviderMetaManager::defaultKey, delegate->environment().platform.secrets.get(),
        delegate->environment().synced.get());
    ASSERT_TRUE(async_test::awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));
    Result<std::shared_ptr<BaseAIProvider>> made
        = async_test::awaitResult(delegate->environment().providerFactory->createAIProvider(
            ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), QStringLiteral("gpt-4o") }));
    ASSERT_TRUE(made.ok());
    std::shared_ptr<BaseAIProvider> provider = *made;
    // An earlier exchange gives the adapter something to leave out when it asks again.
    provider->appendToHistoryList(QStringLiteral("An earlier question"), QStringLiteral("An earlier answer"));

    BeforeResumeAfterReply quit(chatPath, [&] { delegate.reset(); });
    async_test::Outcome<QString> outcome;
    QCoro::Task<void> sending
        = async_test::captureOutcome(failureOf(provider->sendMessageStream(QStringLiteral("Summarise it"))), &outcome);
    ASSERT_TRUE(processEventsUntil([&] { return outcome.value.has_value() || outcome.failed(); }));
    ASSERT_FALSE(outcome.failed());
    EXPECT_TRUE(quit.acted());
    EXPECT_FALSE(outcome.value->isEmpty()) << "a chat the program left ends as failed, not as an empty answer";
    EXPECT_EQ(server.requestsTo("POST", chatPath).size(), 1U) << "nothing is sent once the program went";
}

/// The program launched over a scripted server with a saved OpenAI key, and that service's chat
/// made by the program's own factory, as a chat or a workflow step gets it. The program owns every
/// service: nothing of the test keeps one alive once `delegate` is reset.
class RedactionAtQuit : public ::testing::Test
{
protected:
    static inline const QString chatPath = QStringLiteral("/v1/chat/completions");
    static inline const QString quitting = QStringLiteral("The program is quitting.");

    void SetUp() override
    {
        TestPlatformServices doubles = makeTestPlatformServices();
        keychain = doubles.secrets.get();
        AppEnvironment::Machine machine = test::machineOverHome(home, std::move(doubles.services), server.baseUrl());
        machine.chatEndpoints[AIProviderEnum::openAI] = server.url(chatPath);
        machine.defaults->setValue(completionsBackendSetting, server.url(QStringLiteral("/backend")).toString());
        delegate = std::make_unique<AppDelegate>(test::composeOffline(std::move(machine)));
        doubles = TestPlatformServices {};
        QSignalSpy finished(delegate.get(), &AppDelegate::launchJobsFinished);
        delegate->applicationDidFinishLaunching();
        ASSERT_TRUE(processEventsUntil([&] { return finished.count() > 0; }));
        test::waitForQuietSecrets(*keychain);
    }

    std::shared_ptr<BaseAIProvider> openAIChat()
    {
        ProviderMetaManager connections(ProviderMetaManager::defaultKey, delegate->environment().platform.secrets.get(),
            delegate->environment().synced.get());
        EXPECT_TRUE(async_test::awaitResult(connections.saveSelection(
            ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));
        Result<std::shared_ptr<BaseAIProvider>> made
            = async_test::awaitResult(delegate->environment().providerFactory->createAIProvider(
                ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), QStringLiteral("gpt-4o") }));
        EXPECT_TRUE(made.ok());
        return made.ok() ? *made : nullptr;
    }

    static QByteArray streamedPiece(const char* text)
    {
        const nlohmann::json delta = { { "object", "chat.completion.chunk" },
            { "choices", { { { "index", 0 }, { "delta", { { "content", text } } } } } } };
        return "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n";
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    QPointer<InMemorySecretStore> keychain;
    std::unique_ptr<AppDelegate> delegate;
};

// The whole answer has arrived when the user quits: the send goes on after the program and its
// redactor went, and must end as stopped rather than put the names back through freed memory.
TEST_F(RedactionAtQuit, AWholeAnswerArrivingAsTheProgramGoesEndsAsStoppedAndPutsNothingBack)
{
    server.on("POST", chatPath,
        test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"PERSON_1 agreed."},)"
                                     R"("finish_reason":"stop"}]})"));
    std::shared_ptr<BaseAIProvider> provider = openAIChat();
    ASSERT_TRUE(provider);

    BeforeResumeAfterReply quit(chatPath, [&] { delegate.reset(); });
    Outcome<QString> outcome;
    QCoro::Task<void> sending
        = async_test::captureOutcome(provider->sendMessage(QStringLiteral("Ask Alice Moreau about it")), &outcome);
    ASSERT_TRUE(processEventsUntil([&] { return outcome.value.has_value() || outcome.failed(); }));
    EXPECT_TRUE(quit.acted());
    ASSERT_TRUE(outcome.failed()) << "an answer the program left is never delivered as if restored";
    EXPECT_EQ(outcome.appError().message(), quitting);
    EXPECT_EQ(server.requestsTo("POST", chatPath).size(), 1U);
}

// A workflow's model step reads a streamed answer and then puts the names back. The user quits
// while the answer is still coming in, or just after all of it came but before it was read: either
// way the step ends as stopped, neither with a part taken for the whole nor with an empty reply.
TEST_F(RedactionAtQuit, AWorkflowStepWhoseStreamIsCutByTheProgramGoingEndsAsStopped)
{
    struct Case
    {
        const char* name;
        std::chrono::milliseconds gap;
        std::function<bool(QNetworkReply&)> ready;
    };
    const Case cases[] = {
        { "while it is read", std::chrono::milliseconds(150),
            [](QNetworkReply& reply) {
                return !reply.isFinished() && reply.bytesAvailable() > 0;
            } },
        { "once all of it has come", std::chrono::milliseconds(0),
            [](QNetworkReply& reply) {
                return reply.peek(reply.bytesAvailable()).contains("[DONE]");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!delegate) {
            SetUp();
        }
        server.on("POST", chatPath,
            test::ScriptedResponse::eventStream(
                { streamedPiece("PERSON_1 "), streamedPiece("agreed."), "data: [DONE]\n\n" }, c.gap));
        std::shared_ptr<BaseAIProvider> provider = openAIChat();
        ASSERT_TRUE(provider);
        ProviderModelCall step(provider);
        provider.reset();

        BeforeResumeAfterReply quit(
            chatPath, [&] { delegate.reset(); }, c.ready);
        Outcome<Result<ModelReply>> outcome;
        QCoro::Task<void> running = async_test::captureOutcome(
            step.complete(QStringLiteral("Summarise."), QStringLiteral("Alice Moreau called twice."), CancelToken()),
            &outcome);
        ASSERT_TRUE(processEventsUntil([&] { return outcome.value.has_value() || outcome.failed(); }));
        EXPECT_TRUE(quit.acted());
        ASSERT_FALSE(outcome.failed());
        ASSERT_FALSE(outcome.value->ok()) << "the step's answer is not taken from a program that went";
        EXPECT_EQ(outcome.value->error().message(), quitting);
    }
}

// A completion-style writing command to the maker's backend reads the access key first: the user
// quits while the keychain answers, and the request must stop there instead of sending through the
// client that went.
TEST_F(RedactionAtQuit, ACompletionWhoseKeyIsReadAsTheProgramGoesSendsNothing)
{
    server.on("POST", QStringLiteral("/backend/v1/completions"), test::ScriptedResponse::json("{}"));
    Outcome<Result<QString>> outcome;
    QCoro::Task<void> asking = async_test::captureOutcome(
        delegate->environment().aiEntries->engine().completionResponse(
            ModelPreference { QStringLiteral("Corvane"), QStringLiteral("gpt-3.5-turbo-instruct") },
            QStringLiteral("a note"), 0.5, 20),
        &outcome);
    const auto reading = [&] {
        return keychain && keychain->pendingAccounts().contains(accessKeyCorvaneAI);
    };
    for (QDeadlineTimer deadline(30000); !reading() && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ASSERT_TRUE(reading());
    delegate.reset();

    ASSERT_TRUE(processEventsUntil([&] { return outcome.value.has_value() || outcome.failed(); }));
    ASSERT_FALSE(outcome.failed());
    ASSERT_FALSE(outcome.value->ok()) << "no completion comes from a program that went";
    EXPECT_TRUE(server.requests().empty());
}

// The backend's completion has arrived when the user quits: its text is not put back through the
// redactor that went with the program.
TEST_F(RedactionAtQuit, ACompletionArrivingAsTheProgramGoesEndsAsStopped)
{
    const QString path = QStringLiteral("/backend/v1/completions");
    server.on("POST", path,
        test::ScriptedResponse::json(R"({"id":"c","object":"text_completion","created":1,"model":"m",)"
                                     R"("choices":[{"text":"PERSON_1 agreed.","index":0,"finish_reason":"stop"}]})"));
    BeforeResumeAfterReply quit(path, [&] { delegate.reset(); });
    Outcome<Result<QString>> outcome;
    QCoro::Task<void> asking = async_test::captureOutcome(
        delegate->environment().aiEntries->engine().completionResponse(
            ModelPreference { QStringLiteral("Corvane"), QStringLiteral("gpt-3.5-turbo-instruct") },
            QStringLiteral("Ask Alice Moreau"), 0.5, 20),
        &outcome);
    ASSERT_TRUE(processEventsUntil([&] { return outcome.value.has_value() || outcome.failed(); }));
    EXPECT_TRUE(quit.acted());
    ASSERT_FALSE(outcome.failed());
    ASSERT_FALSE(outcome.value->ok());
    EXPECT_EQ(outcome.value->error().message(), quitting);
    EXPECT_EQ(server.requestsTo("POST", path).size(), 1U);
}

} // namespace corvane::launch_sequence_test
