#include "app/AppDelegate.h"

#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/engine/AIEntries.h"
#include "ai/factory/DynamicAIVM.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/settings/LaunchSettings.h"
#include "app/LaunchJobs.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "chat/ChatThreads.h"
#include "chat/ThreadTitles.h"
#include "brain/indexing/BrainPaths.h"
#include "brain/indexing/IndexingRun.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/SecretStore.h"
#include "redaction/PIIRedactor.h"
#include "store/CoreDataManualMigration.h"
#include "store/IntegrationTokens.h"
#include "store/MigrationHub.h"
#include "store/OneTimeDataLoad.h"
#include "store/PListManager.h"
#include "store/SnippetsManager.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"

#include "text/Edition.h"
#include "text/StorageFolders.h"

#include <QPointer>
#include <QTimer>

namespace corvane {

namespace {
QCoro::Task<void> showStoreAlert(QPointer<AlertService> alerts, QString message, QString informative)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask({ message, informative, { QStringLiteral("OK") }, AlertStyle::Informational });
    co_await std::move(asking);
}

// A store that stays closed offers to try again: the other program may have quit, or space been
// freed, while the alert was up.
QCoro::Task<void> showClosedStoreAlert(
    QPointer<AlertService> alerts, QString message, QString informative, std::function<void()> tryAgain)
{
    if (!alerts) {
        co_return;
    }
    auto asking = alerts->ask(
        { message, informative, { QStringLiteral("Try Again"), QStringLiteral("OK") }, AlertStyle::Warning });
    const AlertAnswer answer = co_await std::move(asking);
    if (answer.index == 0 && tryAgain) {
        tryAgain();
    }
}
QCoro::Task<void> checkBrainMigrationNotice(
    QPointer<AppDelegate> delegate, std::shared_ptr<MigrationHub> hub, std::shared_ptr<UserDefaults> defaults)
{
    auto asking = hub->needBrainMigrationAlert();
    const bool needed = co_await std::move(asking);
    if (!delegate) {
        co_return;
    }
    static const QString shownKey = QStringLiteral("modernErrorWindowViewShowed");
    if (needed && !defaults->contains(shownKey)) {
        defaults->setValue(shownKey, true);
        Q_EMIT delegate->brainMigrationNoticeNeeded();
    }
    delegate->jobFinished();
}

QCoro::Task<void> runBackfill(QPointer<AppDelegate> delegate, std::shared_ptr<CoreDataManualMigration> backfill)
{
    auto running = backfill->doCoreDataMigrationForIsFullyLoadedAsync();
    co_await std::move(running);
    if (!delegate) {
        co_return;
    }
    // Closed whatever the back-fill answered: its flag is set, so it does not run again.
    Q_EMIT delegate->progressLoaderClosed();
    delegate->jobFinished();
}

QCoro::Task<void> runInitialDataLoad(QPointer<AppDelegate> delegate, std::shared_ptr<SyncedKeyValueStore> synced)
{
    // The default workflows arrive with the workflow store; until then their load reports "not
    // done", so it is not recorded and runs once they exist.
    DataLoadManager manager(*synced, []() -> QCoro::Task<bool> { co_return false; });
    auto loading = manager.runInitialDataLoad();
    co_await std::move(loading);
    if (delegate) {
        delegate->jobFinished();
    }
}

QCoro::Task<void> moveTokens(QPointer<AppDelegate> delegate, ObjectStore* main, std::shared_ptr<SecretStore> secrets)
{
    auto moving = moveIntegrationTokensToSecretStore(*main, *secrets);
    Result<int> moved = co_await std::move(moving);
    if (!moved) {
        print("Integration tokens stay where they were: ", moved.error());
    }
    if (delegate) {
        delegate->jobFinished();
    }
}

} // namespace

AppDelegate::AppDelegate(AppEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
    StoreStacks::Options options;
    if (!m_environment.storeFolder.isEmpty()) {
        options.folder = m_environment.storeFolder;
    }
    QPointer<AlertService> alerts(m_environment.platform.alerts.get());
    options.services.alert = [alerts](const QString& message, const QString& informative) {
        detach(showStoreAlert(alerts, message, informative), QStringLiteral("store alert"));
    };
    options.services.closedAlert
        = [alerts](const QString& message, const QString& informative, std::function<void()> tryAgain) {
              detach(showClosedStoreAlert(alerts, message, informative, std::move(tryAgain)),
                  QStringLiteral("closed store alert"));
          };
    std::shared_ptr<UserDefaults> defaults = m_environment.defaults;
    options.brainStorage = [defaults] {
        return defaults && defaults->boolValue(QStringLiteral("brainStorage"));
    };
    m_stores = std::make_unique<StoreStacks>(std::move(options));
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched) {
        return;
    }
    m_launched = true;
    // The switch is decided once per launch; changing the setting takes effect at the next one.
    applyTraceSwitch(m_environment.defaults->stringValue(traceSwitchKey));
    openMainStore();
    registerIndexingServices();
    const bool firstRun = !m_environment.defaults->contains(QStringLiteral("alreadyInstalled"));
    // Keys that earlier versions kept in clear move into the secret store before anything asks for them.
    const ApiKeyStores keyStores { m_environment.platform.secrets, m_environment.defaults, m_environment.synced };
    detach(launchSettings::prepareAtLaunch(keyStores, isTovalo(), m_environment.platform.loginItem),
        QStringLiteral("Settings at launch"));
    if (m_environment.modelCatalogue && m_environment.http) {
        // The adapters of the model lists are set up again after every attempt, once they exist.
        detach(DynamicAIVM::fetchProviderDetails(m_environment.modelCatalogue, m_environment.http.get(),
                   DynamicAIVM::catalogueAddress(*m_environment.defaults), {}),
            QStringLiteral("Model catalogue"));
    }
    if (m_environment.synced) {
        FeatureModelStorage storage(*m_environment.synced, m_environment.defaults.get(), isTovalo());
        const modelMigrations::Stores stores { &storage, m_environment.defaults.get(), nullptr, isTovalo() };
        modelMigrations::runAtLaunch(stores);
        storage.validateAndResetIfNeeded();
        modelMigrations::intializeModels(stores);
    }
    if (m_environment.offline) {
        m_environment.offline->runAtLaunch();
    }
    runStoreLaunchJobs(firstRun);
    Q_EMIT didFinishLaunching();
}

void AppDelegate::openMainStore()
{
    // A store that could not be opened has already told the user (its alert is on its way); the
    // launch goes on without it, and everything that reads it meets a store that is not loaded.
    const ObjectStore& main = m_stores->main();
    if (!main.isLoaded()) {
        print(QStringLiteral("The main store is not open at launch"));
        // The chat store lies in the same folder: it is opened on first use rather than reported twice.
        return;
    }
    chatThreads();
}

chat::ChatThreads& AppDelegate::chatThreads()
{
    if (m_chatThreads) {
        return *m_chatThreads;
    }
    chat::ChatThreadServices services;
    std::shared_ptr<AIProviderFactory> factory = m_environment.providerFactory;
    if (factory) {
        services.titles = std::make_shared<chat::ProviderTitleGenerator>(
            [factory](ModelPreference preference, QString systemPrompt, double temperature) {
                return factory->createAIProvider(std::move(preference), std::move(systemPrompt), temperature);
            });
    }
    StoreStacks* stores = m_stores.get();
    services.brainHeadline = [stores](const QString& brainName) -> std::optional<QString> {
        Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, stores->main().viewContext());
        if (!brain || !brain->has_value()) {
            return std::nullopt;
        }
        return (*brain)->systemHeadline;
    };
    services.defaultSystemMessage = LegacyModelTables::defaultSystemMessage;
    services.genericSystemMessage = BrainItemHub::genericSystemMessage();
    m_chatThreads = std::make_unique<chat::ChatThreads>(m_stores->chat(), std::move(services));
    return *m_chatThreads;
}

void AppDelegate::makeBrainController()
{
    BrainViewModelServices services;
    services.store = &m_stores->main();
    services.chatStore = &m_stores->chat();
    if (m_environment.brainPaths) {
        services.brainsDirectory = m_environment.brainPaths->getBrainsDirectory();
    }
    // New brains start with full-text search only; an embedding model is the user's later choice.
    services.embeddingModel = { QStringLiteral("OpenAI"), bm25ModelId };
    services.indexing = m_environment.indexing;
    if (std::shared_ptr<PIIRedactor> redactor = m_environment.piiRedactor) {
        services.forgetEntityMap = [redactor](const QString& brainId) {
            redactor->forgetBrain(brainId);
        };
    }
    services.redactionBrains = m_environment.redactionBrains;
    m_brains = std::make_unique<BrainViewModel>(std::move(services));
}

void AppDelegate::runStoreLaunchJobs(bool firstRun)
{
    const std::shared_ptr<UserDefaults> defaults = m_environment.defaults;
    installUsageLog(std::make_shared<UsageLog>([defaults] { return launchJobs::usageEventsAllowed(*defaults); },
        [analytics = m_environment.platform.analytics](const QString& name, const UsageProperties& properties) {
            if (analytics) {
                analytics->send(name, properties);
            }
        }));
    ObjectStore& main = m_stores->main();
    if (m_environment.redactionBrains) {
        m_environment.redactionBrains->setBrains(launchJobs::redactionEntries(main));
    }
    if (m_environment.fileModifications) {
        if (Result<void> read = m_environment.fileModifications->read(); !read) {
            print("The file-modification list could not be read: ", read.error());
        }
    }
    // Everything below reads or rewrites the main store; a store that did not open has told the
    // user already, and its jobs run at the next launch.
    if (!main.isLoaded()) {
        Q_EMIT launchJobsFinished();
        return;
    }
    m_snippets = std::make_unique<SnippetsManager>(main);
    m_snippets->snippetsFetch();
    makeBrainController();

    if (firstRun) {
        defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        trackLog(QStringLiteral("Onboarding.First"));
    } else {
        ++m_pendingJobs;
        detach(checkBrainMigrationNotice(this, std::make_shared<MigrationHub>(main), defaults),
            QStringLiteral("Brain migration notice"));
    }

    MigrationHub(main).doAppContainerMigration(
        *defaults, m_environment.brainFolders.value_or(MigrationHub::AppContainerPaths::system()));

    if (!defaults->contains(launchJobs::fullyLoadedBackfillKey)) {
        Q_EMIT progressLoaderRequested(launchJobs::backfillProgressTitle);
        ++m_pendingJobs;
        detach(runBackfill(this, std::make_shared<CoreDataManualMigration>(main, *defaults)),
            QStringLiteral("Fully-loaded back-fill"));
    }
    launchJobs::callWhisperModelMigration(*defaults);

    if (m_environment.synced) {
        ++m_pendingJobs;
        QTimer::singleShot(m_environment.initialDataLoadDelay, this, [this] {
            print("Running initial data load");
            detach(runInitialDataLoad(this, m_environment.synced), QStringLiteral("Initial data load"));
        });
    }
    if (m_environment.platform.secrets) {
        ++m_pendingJobs;
        detach(moveTokens(this, &main, m_environment.platform.secrets), QStringLiteral("Integration tokens"));
    }
    if (m_environment.synced && m_environment.platform.clock) {
        launchJobs::saveCurrentDateOnceToICloudOnly(*m_environment.synced, *m_environment.platform.clock);
    }
    if (m_pendingJobs == 0) {
        Q_EMIT launchJobsFinished();
    }
}

void AppDelegate::jobFinished()
{
    if (--m_pendingJobs == 0) {
        Q_EMIT launchJobsFinished();
    }
    connectAIEntriesToStore();
}

namespace appDelegateDetail {

// A store that failed to read gives no rows: the entries then find no snippet, tone or brain.
template<typename T> QList<T> rowsOf(ObjectStore* store)
{
    Result<QList<T>> rows = store->viewContext().fetch<T>();
    return rows ? *rows : QList<T>();
}

} // namespace appDelegateDetail

void AppDelegate::connectAIEntriesToStore()
{
    if (!m_environment.aiEntries) {
        return;
    }
    ObjectStore* main = &m_stores->main();
    AIEntries& entries = *m_environment.aiEntries;
    entries.snippetSource = [main] {
        return appDelegateDetail::rowsOf<SnippetItem>(main);
    };
    entries.toneSource = [main] {
        return appDelegateDetail::rowsOf<ToneItem>(main);
    };
    entries.brainSource = [main] {
        return appDelegateDetail::rowsOf<BrainItemNew>(main);
    };
}

void AppDelegate::registerIndexingServices()
{
    if (m_environment.indexing) {
        m_services.registerService<IndexingHub>(m_environment.indexing->hub);
    }
    m_services.registerService<FilePathHub>(m_environment.brainPaths);
    // A service missing here would otherwise fail its first caller much later, far from the cause.
    if (Result<void> complete = m_services.requireAll<IndexingHub, FilePathHub>(); !complete) {
        print(complete.error().message());
        if (QPointer<AlertService> alerts = m_environment.platform.alerts.get()) {
            alerts->showWarning(QStringLiteral("Indexing is not available"), complete.error().message());
        }
    }
}

void AppDelegate::applicationWillTerminate()
{
    print("applicationWillTerminate");
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
