#include "app/AppDelegate.h"
#include "app/ExportWiring.h"
#include "app/SupportWiring.h"
#include "chat/screen/ChatReadinessCheckers.h"
#include "engagement/EngagementNotifications.h"
#include "engagement/StoreBrainEngagementLookup.h"
#include "engagement/Survey.h"

#include "assistant/ChoiceAskFeed.h"

#include "agent/AgentChatRoute.h"
#include "agent/RAGQualityTester.h"
#include "agent/ReActChatAgent.h"
#include "agent/tools/BrainToolStore.h"
#include "agent/tools/ChatContentExporter.h"
#include "app/AssistantActionsWiring.h"
#include "app/ChatComposition.h"
#include "app/ChatScreenWiring.h"
#include "assistant/AssistantIntroduction.h"
#include "assistant/AssistantRoute.h"
#include "assistant/SupportClients.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "assistant/queries/CrossBrainSearchService.h"
#include "index/segments/TokenEstimate.h"
#include "index/vector/HybridRetrieval.h"
#include "integrations/IntegrationRegistry.h"
#include "integrations/autosync/AutoSyncService.h"
#include "platform/AccessKeys.h"
#include "platform/SpeechSynthesis.h"

#include "workflow/WorkflowSchema.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/WorkflowViewModel.h"

#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/completions/OpenAIWrapper.h"
#include "ai/engine/AIEngine.h"
#include "ai/engine/AIEntries.h"
#include "ai/engine/BrainNotes.h"
#include "ai/engine/SnippetCommands.h"
#include "ai/engine/WritingActions.h"
#include "ai/engine/WritingHost.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/DynamicAIVM.h"
#include "ai/settings/LaunchSettings.h"
#include "ai/tools/OfflineParameterBuilder.h"
#include "assistant/AssistantPromptStore.h"
#include "assistant/AssistantTraceLog.h"
#include "assistant/queries/StoreBrainFileRecords.h"
#include "assistant/routing/ProductQuestionGrounder.h"
#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/BrainPaths.h"
#include "brain/indexing/IndexedMarkRepair.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/settings/OfflineModelReadiness.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/ChatThreads.h"
#include "chat/MessageFetches.h"
#include "chat/SuggestedQuestions.h"
#include "chat/ThreadTitles.h"
#include "chat/ViewModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "desktop/FrontApplicationTracker.h"
#include "desktop/HotKeys.h"
#include "desktop/SelectionCapture.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SafePath.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "ingest/ParserDispatch.h"
#include "ingest/web/PageFetching.h"
#include "ingest/web/SiteCrawler.h"
#include "ingest/web/Sitemaps.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/CrashReporter.h"
#include "platform/FileManager.h"
#include "platform/GlobalHotKeys.h"
#include "platform/LocalNotifications.h"
#include "platform/SecretStore.h"
#include "platform/desktop/ImageConversion.h"
#include "rag/BrainContext.h"
#include "rag/FollowUpSearchClassifier.h"
#include "rag/QueryClassifier.h"
#include "redaction/DataSensitivity.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "redaction/RedactionStats.h"
#include "shell/AppState.h"
#include "shell/DelegateServices.h"
#include "shell/DynamicMenus.h"
#include "shell/InstallationIds.h"
#include "shell/LaunchAtLogin.h"
#include "shell/LaunchJobs.h"
#include "shell/Notifications.h"
#include "shell/Presets.h"
#include "shell/UpdateChecks.h"
#include "store/CoreDataManualMigration.h"
#include "store/DataMaintenance.h"
#include "store/IntegrationTokens.h"
#include "store/MigrationHub.h"
#include "store/ObjectStore.h"
#include "store/OneTimeDataLoad.h"
#include "store/PListManager.h"
#include "store/SnippetsManager.h"
#include "store/StoreStacks.h"
#include "store/VisibleModelStore.h"
#include "text/HtmlToMarkdown.h"
#include "workflow/WorkflowChatRoute.h"

#include "brain/StorageFolders.h"
#include "text/AppURLs.h"
#include "text/Edition.h"

#include <QCoro/QCoroTimer>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaMethod>
#include <QPointer>
#include <QSet>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <mutex>

namespace corvane {

namespace app_delegate_detail {

/// The embedding models the brains were given, one entry per brain.
QList<ModelPreference> brainEmbedders(StoreContext& context)
{
    QList<ModelPreference> embedders;
    if (Result<QList<BrainItemNew>> brains = context.fetch<BrainItemNew>(); brains) {
        for (const BrainItemNew& brain : *brains) {
            embedders.append(ModelPreference { brain.provider.value_or(QString()), brain.model.value_or(QString()) });
        }
    }
    return embedders;
}

QCoro::Task<void> nothingToDo()
{
    co_return;
}

/// The adapters are held by the tasks weakly only, so a program that goes ends them at their next
/// step, as `SharedProviders::boot` promises.
QCoro::Task<void> bootThenLearnWidths(std::weak_ptr<SharedProviders> weak, QList<ModelPreference> embedders)
{
    auto booting = [&weak] {
        const std::shared_ptr<SharedProviders> shared = weak.lock();
        return shared ? shared->boot() : nothingToDo();
    }();
    co_await std::move(booting);
    auto learning = [&weak, &embedders] {
        const std::shared_ptr<SharedProviders> shared = weak.lock();
        return shared ? shared->learnEmbeddingWidths(std::move(embedders)) : nothingToDo();
    }();
    co_await std::move(learning);
}

// The user's unticked models, read from the main store at each call; nothing is hidden once the
// store has gone with the program.
std::function<std::optional<QStringList>(const QString&)> unselectedModelsIn(
    const std::shared_ptr<VisibleModelStore>& models)
{
    std::weak_ptr<VisibleModelStore> visible = models;
    return [visible](const QString& provider) {
        const std::shared_ptr<VisibleModelStore> store = visible.lock();
        return store ? store->unselectedModels(provider) : std::nullopt;
    };
}

std::function<QStringList(const QString&)> savedModelsIn(const std::shared_ptr<VisibleModelStore>& models)
{
    std::weak_ptr<VisibleModelStore> visible = models;
    return [visible](const QString& provider) {
        const std::shared_ptr<VisibleModelStore> store = visible.lock();
        return store ? store->fetchSelectedModels(provider) : QStringList();
    };
}

// What every model picker of the program lists: the services' adapters as they are now, so a key
// saved a moment ago shows its models at once, and for a provider whose adapter lists nothing (its
// server down at launch) the models its sheet saved.
std::function<ModelListSources()> pickerModelSources(
    std::shared_ptr<SharedProviders> shared, const std::shared_ptr<VisibleModelStore>& models)
{
    return [shared = std::move(shared), unselected = unselectedModelsIn(models), saved = savedModelsIn(models)] {
        ModelListSources sources = shared ? shared->modelListSources(unselected) : ModelListSources();
        sources.savedModels = saved;
        return sources;
    };
}
} // namespace app_delegate_detail

namespace {
// The launch's provider checks read the keys, so they wait for the keys to reach the secret store.
QCoro::Task<void> prepareSettingsThenCheckProviders(
    ApiKeyStores stores, bool tovaloEdition, QPointer<ProviderHealth> health)
{
    auto preparing = launchSettings::prepareAtLaunch(std::move(stores), tovaloEdition);
    co_await std::move(preparing);
    if (!health) {
        co_return;
    }
    auto checking = health->checkEmbeddingProvidersAtLaunch();
    co_await std::move(checking);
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
    } else {
        delegate->scheduleLaunchWindow();
    }
    delegate->jobFinished();
}

QCoro::Task<void> migrateBrainFoldersThenRunLaterJobs(QPointer<AppDelegate> delegate, std::shared_ptr<MigrationHub> hub,
    std::shared_ptr<UserDefaults> defaults, MigrationHub::AppContainerPaths paths, bool backfill)
{
    // However the migration ends, the jobs after it run: a run that stopped is retried at the next
    // launch. What stopped it is not logged, as its text may name the user's folders.
    try {
        auto migrating = hub->doAppContainerMigration(std::move(defaults), std::move(paths));
        co_await std::move(migrating);
    } catch (...) {
        print("The brain folder migration stopped; it runs again at the next launch");
    }
    if (!delegate) {
        co_return;
    }
    delegate->runJobsAfterBrainMigration(backfill);
    delegate->jobFinished();
}

// Either may be absent; the repair waits for the back-fill, as both save the same records.
QCoro::Task<void> runBackfill(QPointer<AppDelegate> delegate, std::shared_ptr<CoreDataManualMigration> backfill,
    std::shared_ptr<IndexedMarkRepair> markRepair)
{
    if (backfill) {
        auto running = backfill->doCoreDataMigrationForIsFullyLoadedAsync();
        co_await std::move(running);
        if (!delegate) {
            co_return;
        }
        // Closed whatever the back-fill answered: its flag is set, so it does not run again.
        Q_EMIT delegate->progressLoaderClosed();
    }
    if (markRepair) {
        auto repairing = markRepair->runOnce();
        co_await std::move(repairing);
        if (!delegate) {
            co_return;
        }
    }
    delegate->jobFinished();
}

QCoro::Task<bool> installDefaultWorkflows(std::shared_ptr<WorkflowStorage> workflows)
{
    if (!workflows) {
        co_return false;
    }
    QFile resource(QStringLiteral(":/workflows/AgentWorkflowsDefault.json"));
    if (!resource.open(QIODevice::ReadOnly)) {
        co_return false;
    }
    auto loading = loadDefaultWorkflows(workflows, resource.readAll());
    co_return co_await std::move(loading);
}

QCoro::Task<void> runInitialDataLoad(QPointer<AppDelegate> delegate, std::shared_ptr<SyncedKeyValueStore> synced)
{
    // Without a workflow store (the main store did not open) the load reports "not done", so it
    // is not recorded and runs again at the next launch.
    std::shared_ptr<WorkflowStorage> workflows = delegate ? delegate->workflowStorage() : nullptr;
    DataLoadManager manager(*synced, [workflows] { return installDefaultWorkflows(workflows); });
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
    // A service missing here would otherwise be a feature that quietly is not there: the program
    // says which and does not start, before it opens anything.
    if (const QStringList missing = m_environment.missingServices(); !missing.isEmpty()) {
        throw AppException(AppError(QStringLiteral("Launch"), 1,
            QStringLiteral("The program was composed without: %1.").arg(missing.join(QStringLiteral(", ")))));
    }
    // Every service below has been checked just now: each step is handed the ones it uses.
    const AppEnvironment& e = m_environment;
    // Decided before any store or brain folder is resolved, since it says where brain data lives.
    checkIcloudSaveoption();
    makeVisibleModels(*e.stores);
    makeInterfaceState({ e.platform.secrets, e.defaults, e.synced }, e.platform.hotKeys);
    makeSupport(e.defaults, e.synced, e.platform.clock, e.http, e.redactor);
    openStores(*e.stores);
    // Workflows, snippets and the brain controller live in the main store: over a store that did
    // not open they are not read or written, and stay absent until the next launch.
    if (ObjectStore& main = e.stores->main(); main.isLoaded()) {
        makeWorkflows(main, *e.platform.secrets);
        makeBrains(brainControllerServices(*e.stores, *e.brainPaths, e.indexing, e.piiRedactor, e.redactionStats,
                       e.redactionBrains, e.sharedProviders, e.http, e.synced, e.defaults, e.platform.fileChooser,
                       *e.platform.secrets),
            main, e.indexing, e.integrationSources, *e.offline,
            makeQuestionGenerator(e.defaults, e.synced, *e.brainPaths, e.platform.analytics, e.providerFactory));
        makeDynamicMenus(main, *e.defaults, e.aiEntries, e.writingHost);
    }
    makeExports(e.aiEntries, e.brainPaths, e.languageId, e.platform.clipboard, e.platform.alerts);
    makeWriting(e.aiEntries, e.brainPaths, e.platform.clock);
    // The chat: its threads, its session and the composer's shared state, over the open stores.
    m_brainFileErrors = makeBrainFileErrorReporting(*e.stores, e.defaults, e.brainPaths);
    // One developer trace for the whole chat: the route notes why the sorter let a message
    // through, and the line is written when the thread store saves that message's row.
    m_traceLog = std::make_shared<assistant::AssistantTraceLog>(assistant::AssistantTraceLog::defaultFilePath(),
        [defaults = e.defaults] { return defaults->boolValue(QStringLiteral("AssistantTraceLogEnabled")); });
    m_chatThreads = makeChatThreads(*e.stores, e.providerFactory, e.defaults);
    // The pickers offer what the stored threads carry from the first chat screen on.
    adoptThreadSystemMessages(e.systemMessages, *e.stores);
    std::shared_ptr<AgentChatRoute> agent = makeAgentRoute(e.stores->main(), *e.brainPaths, e.defaults, e.synced,
        e.http, e.retrieval, e.queryClassifier, e.indexing->parsers, e.platform.secrets, e.providerFactory, e.offline);
    m_chatSession = makeChatSession(*m_chatThreads, *m_brainFileErrors, std::move(agent), *e.stores, e.platform.clock,
        e.sharedProviders, e.brainContext, e.indexing->hub, e.http, e.defaults, e.synced, *e.brainPaths,
        e.notifications, e.offline, e.platform.alerts, e.parsers, e.platform.fileChooser, e.redactor.get());
    makeComposerState(*m_chatSession);
    makeOfflineOffers(e.offline, e.platform.alerts);
    makeDataSensitivity(*e.defaults, *e.synced, e.redactionBrains);
    makeUpdateChecks(e.http, e.defaults, e.platform.clock);
    observeIndexingRuns(*e.notifications);
}

void AppDelegate::makeVisibleModels(StoreStacks& stores)
{
    m_visibleModels = std::make_shared<VisibleModelStore>(stores);
}

void AppDelegate::makeInterfaceState(ApiKeyStores keyStores, std::shared_ptr<GlobalHotKeys> systemKeys)
{
    m_state = std::make_unique<AppState>();
    m_state->setKeyStores(keyStores);
    // System-wide shortcuts are absent by design on Wayland and without a display: the keys then
    // report that they cannot be taken, so every entry still reaches its handler from the menus.
    std::shared_ptr<GlobalHotKeys> keys = std::move(systemKeys);
    if (!keys) {
        keys = std::make_shared<UnavailableHotKeys>();
    }
    m_hotKeys = std::make_unique<HotKeys>(std::move(keys), keyStores.defaults);
    // The shortcuts and the status menu ask for a built-in action by its title.
    connect(this, &AppDelegate::writingActionRequested, this,
        [this](const QString& title) { runWritingAction(title, std::nullopt); });
}

void AppDelegate::makeSupport(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
    std::shared_ptr<Clock> clock, std::shared_ptr<HttpClient> http, std::shared_ptr<ProviderRedactor> redactor)
{
    m_survey = std::make_unique<engagement::CSATSurvey>(defaults, std::move(synced), std::move(clock));
    // A survey answer joins the person's profile, like the profile itself only while analytics is on.
    connect(m_survey.get(), &engagement::CSATSurvey::answerPropertiesChanged, this,
        [this](const UsageProperties& properties) {
            if (launchJobs::usageEventsAllowed(*m_environment.defaults)) {
                identifyInstallation(properties);
                m_environment.platform.analytics->send(QStringLiteral("$set"), properties);
            }
        });
    // The program's one support conversation: every main window's support pane shows it.
    m_supportChat = makeSupportChat(std::move(http), std::move(defaults), std::move(redactor));
    m_services.registerService<support::SupportChatManager>(m_supportChat);
}

void AppDelegate::makeExports(std::shared_ptr<AIEntries> entries, std::shared_ptr<FilePathHub> paths,
    std::shared_ptr<const LanguageIdentifier> language, std::shared_ptr<Clipboard> clipboard,
    std::shared_ptr<AlertService> alerts)
{
    // The sheet's answers come from the chat session's model and go back through the writing host's
    // paste; both are asked when an export runs, after the chat has been made.
    ExportWiring::Services services { std::move(entries), std::move(paths), std::move(language), std::move(clipboard),
        std::move(alerts), [this] { return m_chatSession->getDefaultChatModel(); },
        [this](const QString& text) {
            return selectionCapture().pasteBack(text);
        } };
    m_exports = std::make_unique<ExportWiring>(std::move(services));
}

void AppDelegate::makeUpdateChecks(
    std::shared_ptr<HttpClient> http, std::shared_ptr<UserDefaults> defaults, std::shared_ptr<Clock> clock)
{
    UpdateChecks::Services services { std::move(http), std::move(defaults), std::move(clock),
        QCoreApplication::applicationVersion(), isTovalo() };
    m_updates = std::make_unique<UpdateChecks>(std::move(services));
    connect(m_updates.get(), &UpdateChecks::scheduledTaskFinished, this, &AppDelegate::saveUserProfile);
}

void AppDelegate::observeIndexingRuns(NotificationCenter& notifications)
{
    // The chat that started an indexing run, and the brain's notice, hear when it ends.
    notifications.observe(AppEnvironment::indexingRunEndedNotice, this, [this](const QVariant& told) {
        const IndexingRunEnd end = told.value<IndexingRunEnd>();
        m_indexingNotifier->indexingRunEnded(end.brainName);
        noticeIndexingEnded(end);
    });
}

AppDelegate::~AppDelegate()
{
    // A capture in its Copy wait holds the writing host, and through it every platform service,
    // until the wait ends: it ends on the next turn instead of on a timer nothing may run.
    if (m_environment.writingHost) {
        m_environment.writingHost->selectionCapture().close();
    }
}

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched) {
        return;
    }
    m_launched = true;
    // The switch is decided once per launch; changing the setting takes effect at the next one.
    applyTraceSwitch(m_environment.defaults->stringValue(traceSwitchKey));
    // A level chosen on another machine follows while the program runs; one chosen while it was
    // closed is taken over on the next turn, once the synced store has read the file again.
    m_dataSensitivity->registerForExternalChanges();
    m_environment.synced->synchronize();
    QTimer::singleShot(
        0, m_dataSensitivity.get(), [sensitivity = m_dataSensitivity.get()] { sensitivity->syncFromExternal(); });
    registerIndexingServices();
    const bool firstRun = !m_environment.defaults->contains(QStringLiteral("alreadyInstalled"));
    if (!firstRun) {
        // Users who had the program before meet the assistant once too.
        assistant::AssistantWelcomeCopy::armIntroForExistingUserIfNeeded(*m_environment.defaults);
    }
    // Before the first request or event that carries them.
    ensureInstallationIds(*m_environment.defaults, *m_environment.synced, CorvaneAIProvider::uniqueKeyEntry,
        m_environment.platform.clock->now());
    // Keys that earlier versions kept in clear move into the secret store before anything asks for them.
    const ApiKeyStores keyStores { m_environment.platform.secrets, m_environment.defaults, m_environment.synced };
    detach(prepareSettingsThenCheckProviders(keyStores, isTovalo(), m_environment.providerHealth.get()),
        QStringLiteral("Settings at launch"));
    // The adapters read their model lists from the catalogue, so they are set up after every
    // attempt to fetch it (successful or not), and once at launch without one.
    // Then the local servers the brains embed with are asked for their models' widths, which
    // their questions are embedded at.
    // A message sent before the catalogue has answered waits for the adapters as one sent while
    // they are set up does, rather than being told that no model is set up.
    if (m_environment.sharedProviders) {
        m_environment.sharedProviders->expectBoot();
    }
    std::function<void()> bootAdapters
        = [weak = std::weak_ptr<SharedProviders>(m_environment.sharedProviders), self = QPointer<AppDelegate>(this)] {
              if (weak.expired() || !self) {
                  return;
              }
              detach(app_delegate_detail::bootThenLearnWidths(
                         weak, app_delegate_detail::brainEmbedders(self->stores().main().viewContext())),
                  QStringLiteral("Adapters set up"));
          };
    detach(DynamicAIVM::fetchProviderDetails(m_environment.modelCatalogue, m_environment.http.get(),
               DynamicAIVM::catalogueAddress(*m_environment.defaults), bootAdapters),
        QStringLiteral("Model catalogue"));
    refreshAssistantPrompts();
    {
        FeatureModelStorage storage(*m_environment.synced, m_environment.defaults.get(), isTovalo());
        const modelMigrations::Stores stores { &storage, m_environment.defaults.get(), nullptr, isTovalo() };
        modelMigrations::runAtLaunch(stores);
        storage.validateAndResetIfNeeded();
        modelMigrations::initializeModels(stores);
    }
    m_environment.offline->runAtLaunch();
    runStoreLaunchJobs(firstRun);
    // One malformed built-in preset is skipped by the loader; a missing resource leaves the list
    // empty and the launch goes on, since nothing below depends on presets.
    if (std::optional<QList<Preset>> presets = loadPresetJson(QStringLiteral("presetsData"))) {
        m_state->presets = std::move(*presets);
    } else {
        print(QStringLiteral("The built-in presets could not be loaded"));
    }
    setupHotKeys();
    startPeriodicWork();
    setCrashReportUser();
    activateTipKit();
    trackFrontApplication();
    Q_EMIT didFinishLaunching();
}

void AppDelegate::openStores(StoreStacks& stores)
{
    // A store that could not be opened has already told the user (its alert, with "Try Again", is
    // on its way); everything built over it meets a store that is not loaded until it opens.
    if (!stores.main().isLoaded()) {
        print(QStringLiteral("The main store is not open at launch"));
    }
    // The chat store lies in the same folder: a failure there has been reported with the main one.
    stores.chat();
}

namespace app_delegate_detail {

QCoro::Task<WebPageMeta> fetchPageMeta(WebServices web, QString address)
{
    PageFetching fetching(web);
    // The address the user typed to add to a brain.
    fetching.allowHostOf(address);
    auto reading = fetching.getURLMeta(std::move(address));
    co_return co_await std::move(reading);
}

// One page, no deeper: the crawler lists its same-site links after it.
QCoro::Task<QStringList> fetchChildLinks(WebServices web, QString address)
{
    SiteCrawler crawler(web);
    auto crawling = crawler.findUrlsRecurse(std::move(address), 0, 0);
    co_await std::move(crawling);
    co_return crawler.getMasterUrls();
}

// The pages a site's sitemaps list, for the address the user typed.
QCoro::Task<Result<QStringList>> fetchSitemapPages(WebServices web, QString address)
{
    Sitemaps sitemaps(std::move(web));
    auto reading = sitemaps.fetchSitemapURLs(std::move(address));
    co_return co_await std::move(reading);
}

// A note written for a brain joins it as a note and is indexed; true once its run has started.
QCoro::Task<bool> indexNotesInto(QPointer<BrainViewModel> brains, QUuid brain, QStringList paths)
{
    if (!brains) {
        co_return false;
    }
    auto indexing = brains->indexNotes(brain, std::move(paths));
    const IndexingStartOutcome outcome = co_await std::move(indexing);
    if (outcome.kind != IndexingStartOutcome::Kind::Started) {
        print("A note was not indexed: ", outcome.reason);
    }
    co_return outcome.kind == IndexingStartOutcome::Kind::Started;
}

} // namespace app_delegate_detail

void AppDelegate::makeBrains(BrainViewModelServices controller, ObjectStore& main,
    std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<IntegrationSources> sources, OfflineRuntime& offline,
    std::shared_ptr<ArcQuestionGenerator> questions)
{
    m_snippets = std::make_unique<SnippetsManager>(main);
    m_snippets->snippetsFetch();
    makeBrainController(
        std::move(controller), main, std::move(indexing), std::move(sources), offline, std::move(questions));
}

void AppDelegate::makeBrainController(BrainViewModelServices services, ObjectStore& main,
    std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<IntegrationSources> sources, OfflineRuntime& offline,
    std::shared_ptr<ArcQuestionGenerator> questions)
{
    services.questions = std::move(questions);
    m_questions = services.questions;
    m_brains = std::make_unique<BrainViewModel>(std::move(services));
    // Notes written outside the window (captured text, a workflow's notes, the palette's text) go
    // through the controller's indexing like files the user adds.
    QPointer<BrainViewModel> brains(m_brains.get());
    connect(
        this, &AppDelegate::noteReadyForIndexing, m_brains.get(), [brains](const QUuid& brain, const QString& path) {
            detach(app_delegate_detail::indexNotesInto(brains, brain, QStringList { path }),
                QStringLiteral("Indexing a note"));
        });
    AutoSyncService::Services sync;
    sync.store = &main;
    sync.indexing = std::move(indexing);
    sync.listing = std::make_shared<DiskFolderListing>(std::make_shared<UnavailableNotesSource>(), std::move(sources));
    m_autoSyncRun = std::make_unique<AutoSyncService>(std::move(sync));
    connect(this, &AppDelegate::autoSyncDue, m_autoSyncRun.get(), &AutoSyncService::start);
    // Banners of on-device model downloads show on every brain surface.
    m_brains->setupOfflineModelDownloadObservers(offline.downloads.get());
}

BrainViewModelServices AppDelegate::brainControllerServices()
{
    const AppEnvironment& e = m_environment;
    return brainControllerServices(*e.stores, *e.brainPaths, e.indexing, e.piiRedactor, e.redactionStats,
        e.redactionBrains, e.sharedProviders, e.http, e.synced, e.defaults, e.platform.fileChooser,
        *e.platform.secrets);
}

BrainViewModelServices AppDelegate::brainControllerServices(StoreStacks& stores, const FilePathHub& paths,
    std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<PIIRedactor> redactor,
    std::shared_ptr<RedactionStatsManager> stats, std::shared_ptr<BrainDirectorySnapshot> redactionBrains,
    std::shared_ptr<SharedProviders> shared, std::shared_ptr<HttpClient> http,
    std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<UserDefaults> defaults,
    std::shared_ptr<FileChooser> chooser, SecretStore& secrets)
{
    BrainViewModelServices services;
    services.store = &stores.main();
    services.chatStore = &stores.chat();
    services.brainsDirectory = paths.getBrainsDirectory();
    // New brains start with full-text search only; an embedding model is the user's later choice.
    services.embeddingModel = { QStringLiteral("OpenAI"), modelPreference::bm25ModelId };
    QPointer<AppDelegate> self(this);
    // The example brain's and the onboarding's controllers can upload before the launch has made
    // the notices: the permission is then asked at the next upload.
    services.filesUploadStarted = [self] {
        if (self && self->m_brainNotices) {
            detach(self->m_brainNotices->requestPermissionOnFirstUpload(), QStringLiteral("Notification permission"));
        }
    };
    services.indexing = std::move(indexing);
    services.forgetEntityMap = [redactor = std::move(redactor)](const QString& brainId) {
        redactor->forgetBrain(brainId);
    };
    services.forgetStatistics = [stats = std::move(stats)](const QUuid& brainId) {
        return stats->forget(brainId);
    };
    services.openUrl = [this](const QUrl& url) {
        return openUrl(url);
    };
    services.revealPath = [this](const QString& path) {
        // Without a file manager that answers, the file's folder opens instead.
        QPointer<AppDelegate> self(this);
        const QUrl folder = QUrl::fromLocalFile(QFileInfo(path).absolutePath());
        return revealInFileManager(path, this, [self, folder] {
            if (self) {
                self->openUrl(folder);
            }
        });
    };
    services.redactionBrains = std::move(redactionBrains);
    services.modelLists = app_delegate_detail::pickerModelSources(std::move(shared), m_visibleModels);
    WebServices web;
    web.http = std::move(http);
    services.pageMeta = [web](QString address) {
        return app_delegate_detail::fetchPageMeta(web, std::move(address));
    };
    services.childLinks = [web](QString address) {
        return app_delegate_detail::fetchChildLinks(web, std::move(address));
    };
    services.sitemapURLs = [web](QString address) {
        return app_delegate_detail::fetchSitemapPages(web, std::move(address));
    };
    services.featureModel = [synced = std::move(synced), defaults = std::move(defaults)](const QString& feature) {
        FeatureModelStorage storage(*synced, defaults.get(), isTovalo());
        return storage.getSelection(feature);
    };
    services.fileChooser = std::move(chooser);
    services.secrets = &secrets;
    services.openBrainChat = [this](const QString& brainName) {
        Q_EMIT brainChatRequested(brainName, QUuid());
    };
    services.questions = m_questions;
    // The menus are made right after the program's controller, over the same main store; the
    // example brain's and the onboarding's controllers may save before that.
    services.buildBrains = [this] {
        if (m_menus) {
            m_menus->buildBrains();
        }
    };
    return services;
}

chat::QuestionSources AppDelegate::suggestedQuestionSources() const
{
    chat::QuestionSources sources;
    sources.userRole = m_environment.defaults->stringValue(QStringLiteral("userRole"));
    std::weak_ptr<ArcQuestionGenerator> questions = m_questions;
    QPointer<BrainViewModel> brains = m_brains.get();
    sources.cachedQuestions
        = [questions, brains](const QString& brainName) -> std::optional<QList<chat::SuggestedQuestion>> {
        const std::shared_ptr<ArcQuestionGenerator> generator = questions.lock();
        if (!generator || !brains) {
            return std::nullopt;
        }
        for (const BrainItemNew& brain : brains->brain.get()) {
            if (brain.name == brainName && brain.brainId) {
                std::optional<QList<GeneratedQuestion>> cached
                    = generator->getCachedQuestions(*brain.brainId, brainName);
                if (!cached) {
                    return std::nullopt;
                }
                QList<chat::SuggestedQuestion> shown;
                for (const GeneratedQuestion& question : *cached) {
                    shown.append({ question.title, question.subtitle });
                }
                return shown;
            }
        }
        return std::nullopt;
    };
    return sources;
}

std::shared_ptr<ArcQuestionGenerator> AppDelegate::makeQuestionGenerator(std::shared_ptr<UserDefaults> defaults,
    std::shared_ptr<SyncedKeyValueStore> synced, const FilePathHub& paths, std::shared_ptr<Analytics> analytics,
    std::shared_ptr<AIProviderFactory> factory)
{
    ArcQuestionGeneratorServices services;
    services.defaults = defaults;
    services.brainsDirectory = paths.getBrainsDirectory();
    services.analytics = std::move(analytics);
    services.makeProvider
        = [factory = std::move(factory)](ModelPreference model, QString systemPrompt, double temperature) {
              return factory->createAIProvider(std::move(model), std::move(systemPrompt), temperature);
          };
    services.defaultChatModel = [synced = std::move(synced), defaults] {
        FeatureModelStorage storage(*synced, defaults.get(), isTovalo());
        const ModelPreference chosen = storage.getDefaultChatModel();
        return chosen.model.isEmpty() || chosen.provider.isEmpty() ? storage.getDefaultModelPreference() : chosen;
    };
    return std::make_shared<ArcQuestionGenerator>(std::move(services));
}

void AppDelegate::makeOfflineOffers(std::shared_ptr<OfflineRuntime> offline, std::shared_ptr<AlertService> alerts)
{
    m_offlineOffers
        = std::make_shared<OfflineModelReadiness>(offlineReadinessServices(std::move(offline), alerts.get()));
}

BrainSettingsServices AppDelegate::brainSettingsServices()
{
    BrainSettingsServices services;
    services.brains = m_brains.get();
    services.store = &m_environment.stores->main();
    services.brainsDirectory = m_environment.brainPaths->getBrainsDirectory();
    services.engineFor = [synced = m_environment.synced, defaults = m_environment.defaults](const QString& feature) {
        FeatureModelStorage models(*synced, defaults.get(), isTovalo());
        return models.getSelection(feature).value_or(ModelPreference());
    };
    services.globalRedactionEnabled = [redaction = m_environment.redactionSettings] {
        return redaction->readEnabled();
    };
    services.offlineEngineInstalled = [shared = m_environment.sharedProviders] {
        return shared->modelListSources().offlineCorvaneAllowed;
    };
    services.openFolder = [this](const QString& folder) {
        return openUrl(QUrl::fromLocalFile(folder));
    };
    std::weak_ptr<OfflineRuntime> runtime = m_environment.offline;
    services.recommendedOfflineChatModel = [runtime]() -> std::optional<QString> {
        const std::shared_ptr<OfflineRuntime> held = runtime.lock();
        if (!held) {
            return std::nullopt;
        }
        const std::optional<OfflineModel> recommended = held->states->recommendedOfflineChatModel();
        return recommended ? std::optional<QString>(recommended->id) : std::nullopt;
    };
    services.offlineReadiness = m_offlineOffers;
    services.storeEdition = isTovalo();
    return services;
}

namespace app_delegate_detail {

// The selection is taken first; with nothing selected the capture has told the user and no
// request is made. The action runs detached and may outlive the program's services (a capture
// waits for the front application's Copy): it keeps the host it captures through alive, and
// holds the entries only weakly, so an action whose services are gone stops after its capture.
std::optional<QCoro::Task<void>> startCompletion(
    const std::weak_ptr<AIEntries>& entries, QString title, QString text, WritingAction action)
{
    const std::shared_ptr<AIEntries> live = entries.lock();
    if (!live) {
        return std::nullopt;
    }
    // The engine's command watches the engine itself and stops if it goes while the request runs.
    return live->engine().getCompletion(std::move(title), std::move(text), std::move(action));
}

QCoro::Task<void> runOnSelection(std::weak_ptr<AIEntries> entries, std::shared_ptr<WritingHost> host,
    WritingAction action, QString title = QString())
{
    auto capturing = host->captureSelection();
    const QString text = co_await std::move(capturing);
    if (text.isEmpty()) {
        co_return;
    }
    std::optional<QCoro::Task<void>> running = startCompletion(entries, std::move(title), text, std::move(action));
    if (running) {
        co_await std::move(*running);
    }
}

} // namespace app_delegate_detail

void AppDelegate::runWritingAction(const QString& title, const std::optional<QString>& text)
{
    const std::shared_ptr<AIEntries> entries = m_environment.aiEntries;
    const std::shared_ptr<WritingHost> host = m_environment.writingHost;
    if (text) {
        if (!text->isEmpty()) {
            detach(entries->engine().getCompletion(title, *text, WritingAction {}), QStringLiteral("Writing action"));
        }
        return;
    }
    detach(
        app_delegate_detail::runOnSelection(entries, host, WritingAction {}, title), QStringLiteral("Writing action"));
}

void AppDelegate::makeDynamicMenus(
    ObjectStore& main, UserDefaults& settings, std::shared_ptr<AIEntries> entries, std::shared_ptr<WritingHost> host)
{
    DynamicMenus::Services services;
    services.store = &main;
    services.state = m_state.get();
    services.hotKeys = m_hotKeys.get();
    services.settings = &settings;
    services.runWritingAction = [entries, host](WritingAction action) {
        detach(app_delegate_detail::runOnSelection(entries, host, std::move(action)), QStringLiteral("Tone rewrite"));
    };
    services.runSnippet = [entries](QString title) {
        detach(entries->snippets().snippetProcess(std::move(title)), QStringLiteral("Snippet"));
    };
    m_menus = std::make_unique<DynamicMenus>(std::move(services));
    m_menus->buildAll();
}

void AppDelegate::refreshAssistantPrompts()
{
    // Once per launch, no retry: the local copy (or the built-in texts) serve until the next one.
    assistant::AssistantPromptStore::RefreshOptions options;
    QUrl host = m_environment.assistantPromptsHost;
    if (host.isValid() && !host.isEmpty()) {
        options.allowLoopbackHttp = true;
    } else {
        host = QUrl(m_environment.defaults->stringValue(assistantPromptsHostKey), QUrl::StrictMode);
    }
    if (!host.isValid() || host.host().isEmpty()) {
        return;
    }
    detach(assistant::AssistantPromptStore::refreshFromRemote(m_environment.http,
               assistant::AssistantPromptStore::cacheBustedRemoteURL(host),
               assistant::AssistantPromptStore::defaultFilePath(), options),
        QStringLiteral("Assistant prompts"));
}

void AppDelegate::runStoreLaunchJobs(bool firstRun)
{
    const std::shared_ptr<UserDefaults> defaults = m_environment.defaults;
    installUsageLog(std::make_shared<UsageLog>([defaults] { return launchJobs::usageEventsAllowed(*defaults); },
        [analytics = m_environment.platform.analytics](
            const QString& name, const UsageProperties& properties) { analytics->send(name, properties); }));
    identifyInstallation();
    ObjectStore& main = m_environment.stores->main();
    m_environment.redactionBrains->setBrains(launchJobs::redactionEntries(main));
    if (Result<void> read = m_environment.fileModifications->read(); !read) {
        print("The file-modification list could not be read: ", read.error());
    }
    // Everything below reads or rewrites the main store; a store that did not open has told the
    // user already, and its jobs run at the next launch.
    if (!main.isLoaded()) {
        Q_EMIT launchJobsFinished();
        return;
    }
    // Held while the jobs start: a job whose worker is done before it is awaited ends at once, and
    // must not announce the end of them all before the later ones are counted.
    ++m_pendingJobs;

    if (firstRun) {
        defaults->setValue(QStringLiteral("alreadyInstalled"), true);
        trackLog(QStringLiteral("Onboarding.First"));
        Q_EMIT onboardingRequested();
    } else {
        ++m_pendingJobs;
        detach(checkBrainMigrationNotice(this, std::make_shared<MigrationHub>(main), defaults),
            QStringLiteral("Brain migration notice"));
    }

    // The back-fill's progress shows from here: the brain-folder migration before it may take a
    // while too, and the window says the program is busy all along.
    const bool backfill = !defaults->contains(launchJobs::fullyLoadedBackfillKey);
    if (backfill) {
        Q_EMIT progressLoaderRequested(launchJobs::backfillProgressTitle);
    }
    // Held until the migration has ended and the jobs after it have started.
    ++m_pendingJobs;
    detach(migrateBrainFoldersThenRunLaterJobs(this, std::make_shared<MigrationHub>(main), defaults,
               m_environment.brainFolders.value_or(MigrationHub::AppContainerPaths::system()), backfill),
        QStringLiteral("Brain folder migration"));
    jobFinished();
}

void AppDelegate::runJobsAfterBrainMigration(bool backfill)
{
    const std::shared_ptr<UserDefaults> defaults = m_environment.defaults;
    ObjectStore& main = m_environment.stores->main();
    auto markRepair
        = std::make_shared<IndexedMarkRepair>(main, *defaults, m_environment.brainPaths->getBrainsDirectory());
    if (backfill || markRepair->isNeeded()) {
        ++m_pendingJobs;
        detach(runBackfill(this, backfill ? std::make_shared<CoreDataManualMigration>(main, *defaults) : nullptr,
                   markRepair->isNeeded() ? markRepair : nullptr),
            QStringLiteral("Fully-loaded back-fill"));
    }
    launchJobs::callWhisperModelMigration(*defaults);

    ++m_pendingJobs;
    QTimer::singleShot(m_environment.initialDataLoadDelay, this, [this] {
        print("Running initial data load");
        detach(runInitialDataLoad(this, m_environment.synced), QStringLiteral("Initial data load"));
    });
    ++m_pendingJobs;
    detach(moveTokens(this, &main, m_environment.platform.secrets), QStringLiteral("Integration tokens"));
    // Brains made before every kind was listed gain the records they lack, once.
    if (Result<int> added = IntegrationRegistry::ensureAll(main.viewContext(), *m_environment.synced); !added) {
        print("The integrations of the brains were not completed: ", added.error());
    }
    launchJobs::saveCurrentDateOnceToICloudOnly(*m_environment.synced, *m_environment.platform.clock);
}

void AppDelegate::scheduleLaunchWindow()
{
    const auto due = [this] {
        if (m_environment.defaults->boolValue(QStringLiteral("canOpenCorvaneLogin"), true)) {
            Q_EMIT launchWindowDue();
        }
    };
    // The stores are open by now, which is all the window needs: a relaunch shows it at once
    // rather than after a wait the user sees as a program that did not start.
    if (m_environment.launchWindowDelay <= std::chrono::milliseconds(0)) {
        due();
        return;
    }
    QTimer::singleShot(m_environment.launchWindowDelay, this, due);
}

void AppDelegate::startPeriodicWork()
{
    m_notificationResponder = std::make_unique<NotificationResponder>(m_environment.platform.notifications.get());
    makeBrainNotices(m_environment.defaults, m_environment.platform.notifications, m_environment.platform.clock,
        *m_environment.stores, *m_environment.platform.alerts);
    scheduleAutoSync();
    // A build without a release feed (a developer's, a distribution's own package) checks no
    // release; its six-hour task still runs, for the usage profile.
    if (releaseFeed::address(*m_environment.defaults).isValid()) {
        detach(m_updates->callUpdate(), QStringLiteral("Update check at launch"));
    }
    m_updates->startSchedule();
}

void AppDelegate::showCustomNotification(const QString& title, const QString& body)
{
    corvane::showCustomNotification(*m_environment.platform.notifications, title, body);
}

void AppDelegate::updateLanuchAtLogin()
{
    corvane::updateLanuchAtLogin(*m_environment.defaults, *m_environment.platform.loginItem);
}

SelectionCapture& AppDelegate::selectionCapture()
{
    return m_environment.writingHost->selectionCapture();
}

void AppDelegate::addTextToBrain(
    const QString& brainName, const QString& text, const QString& appId, const QString& url, const QString& windowTitle)
{
    const std::optional<QString> cloudFolder
        = m_environment.brainFolders ? m_environment.brainFolders->ubiquityContainer : std::nullopt;
    const QString brains = getDocumentsDirectory(*m_environment.defaults, cloudFolder);
    const QDateTime now = m_environment.platform.clock->now();
    const Result<QString> note
        = createNote(NoteContent { text, appId, brainName, windowTitle, url }, brains, now.toLocalTime());
    if (!note) {
        print("Error writing markdown file: ", note.error());
    }
    Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, m_environment.stores->main().viewContext());
    if (note && brain && brain->has_value() && !(*brain)->sharedByOther) {
        Q_EMIT noteReadyForIndexing((*brain)->objectId, note.value());
        return;
    }
    m_environment.platform.alerts->showError(
        QStringLiteral("Brain error"), QStringLiteral("Can't add files to this brain."));
}

void AppDelegate::refreshSnippets()
{
    // Both are made with the launch jobs over a main store that opened.
    if (m_snippets) {
        m_snippets->reset();
    }
    if (m_menus) {
        m_menus->buildCustomSnippetsMenu();
    }
}

void AppDelegate::changeOpenAIKey(const QString& key)
{
    print(QStringLiteral("KEY updated"));
    detach(m_updates->checkOpenAI(key), QStringLiteral("Key check"));
}

void AppDelegate::clearICloudKeyValueStore()
{
    detach(dataMaintenance::clearICloudKeyValueStore(m_environment.synced, m_environment.platform.alerts),
        QStringLiteral("Clearing the synced store"));
}

void AppDelegate::deleteAllData()
{
    QPointer<BrainViewModel> brains(m_brains.get());
    std::function<Result<int>()> removeBrains = [brains]() -> Result<int> {
        if (!brains) {
            return 0;
        }
        return brains->deleteAllBrains();
    };
    detach(dataMaintenance::deleteAllData(
               &m_environment.stores->main(), m_environment.platform.alerts, std::move(removeBrains)),
        QStringLiteral("Deleting all data"));
}

QString AppDelegate::getLastFailedActionAndModel()
{
    return delegateServices::getLastFailedActionAndModel(*m_environment.defaults);
}

void AppDelegate::scheduleAutoSync()
{
    if (!delegateServices::autoSyncAllowed(*m_environment.defaults)) {
        return;
    }
    if (!m_autoSync) {
        m_autoSync = new QTimer(this);
        m_autoSync->setInterval(std::chrono::seconds(delegateServices::autoSyncIntervalSeconds));
        connect(m_autoSync, &QTimer::timeout, this, [this] {
            print("SCHEDULE");
            Q_EMIT autoSyncDue();
        });
    }
    m_autoSync->start();
}

bool AppDelegate::isAutoSyncScheduled() const
{
    return m_autoSync && m_autoSync->isActive();
}

void AppDelegate::checkIcloudSaveoption()
{
    const bool cloudAccount = m_environment.brainFolders && m_environment.brainFolders->ubiquityContainer.has_value();
    delegateServices::checkIcloudSaveoption(*m_environment.defaults, cloudAccount);
}

void AppDelegate::makeDataSensitivity(
    UserDefaults& defaults, SyncedKeyValueStore& synced, std::shared_ptr<BrainDirectorySnapshot> brains)
{
    // The switch lives in the stores, so this instance and the redactor's read the same one.
    m_sensitivityRedaction = std::make_unique<RedactionSettings>(defaults, synced, std::move(brains));
    m_dataSensitivity = std::make_unique<DataSensitivityStore>(defaults, synced, *m_sensitivityRedaction);
}

void AppDelegate::saveUserProfile()
{
    FeatureModelStorage models(*m_environment.synced, m_environment.defaults.get(), isTovalo());
    // The stores have no cloud account on this desktop, so the account identity stays empty.
    const analyticsProfile::ProfileInputs inputs { QCoreApplication::applicationVersion(),
        analyticsProfile::selectedAiEngineName(*m_environment.defaults, isTovalo()), isTovalo(), QString() };
    const UsageProperties profile = analyticsProfile::userProfile(inputs, *m_environment.defaults, models);
    // The switch is read at every call: a profile built while analytics is off is dropped.
    if (launchJobs::usageEventsAllowed(*m_environment.defaults)) {
        identifyInstallation(profile);
        m_environment.platform.analytics->send(QStringLiteral("$set"), profile);
    }
}

void AppDelegate::askNotificationPermissionFromPreferences()
{
    // The notices are made at launch; the Preferences window opens after it.
    if (m_brainNotices) {
        detach(m_brainNotices->requestPermissionFromPreferences(), QStringLiteral("Notification permission"));
    }
}

void AppDelegate::identifyInstallation(const UsageProperties& userProperties)
{
    if (m_identified || !launchJobs::usageEventsAllowed(*m_environment.defaults)) {
        return;
    }
    const QString anonymousId = m_environment.defaults->stringValue(anonymousIdKey);
    if (anonymousId.isEmpty()) {
        return;
    }
    m_identified = true;
    m_environment.platform.analytics->identify(anonymousId, userProperties);
}

void AppDelegate::jobFinished()
{
    if (--m_pendingJobs == 0) {
        Q_EMIT launchJobsFinished();
    }
}

void AppDelegate::makeWriting(
    std::shared_ptr<AIEntries> entries, std::shared_ptr<FilePathHub> paths, std::shared_ptr<Clock> clock)
{
    // Notes go through the brain controller's indexing like files the user adds; without a main
    // store there is no controller and a note is refused.
    BrainNotes::Services notes;
    notes.engine = &entries->engine();
    notes.brainsDirectory = [paths = std::move(paths)] {
        return paths->getBrainsDirectory();
    };
    notes.findBrain = [entries](const QString& name) -> std::optional<BrainItemNew> {
        for (const BrainItemNew& brain : entries->storedBrains()) {
            if (brain.name == name) {
                return brain;
            }
        }
        return std::nullopt;
    };
    notes.startIndexing = [brains = QPointer<BrainViewModel>(m_brains.get())](BrainItemNew brain, QStringList paths) {
        return app_delegate_detail::indexNotesInto(brains, brain.objectId, std::move(paths));
    };
    notes.indexing = &entries->indexingLock();
    notes.clock = std::move(clock);
    m_notes = std::make_unique<BrainNotes>(std::move(notes));
}

void AppDelegate::registerIndexingServices()
{
    // Both are required at construction, so every caller that resolves them finds them.
    m_services.registerService<IndexingHub>(m_environment.indexing->hub);
    m_services.registerService<FilePathHub>(m_environment.brainPaths);
}

void AppDelegate::applicationWillTerminate()
{
    print("applicationWillTerminate");
    // The event loop has run for the last time: an answer still arriving ends as its Stop would end
    // it, and every finished turn whose write was queued behind it is written now, before the
    // stores close, or the user would find the questions they sent gone at the next launch.
    m_chatSession->stopAllAnswers();
    m_chatThreads->ops().writeQueuedTurns();
    // A title still on its way would leave the thread "No Name" in the list until its next turn.
    m_chatThreads->ops().nameThreadsAwaitingTitles();
    // A run's steps wait on the hub's thread; it ends before the services it uses go. The run is
    // not saved, so the brain keeps its files as they were last saved, all three together.
    if (m_environment.indexing && m_environment.indexing->hub) {
        m_environment.indexing->hub->endRunThread();
    }
    // The grabs die with the connection anyway; letting go first keeps the keys usable by the
    // other applications while the rest of the program shuts down.
    m_hotKeys->releaseAll();
}

void AppDelegate::setupHotKeys()
{
    HotKeys& keys = *m_hotKeys;
    auto action = [this](const char* line, const char* title) {
        return [this, line, title] {
            print(QString::fromLatin1(line));
            Q_EMIT writingActionRequested(QString::fromLatin1(title));
        };
    };
    // A key another program holds is the user's to move: they are told which one.
    connect(&keys, &HotKeys::grabFailed, this, [this](const QString& name) {
        const ShortcutName* shortcut = shortcuts::byName(name);
        const QString label = shortcut && !shortcut->label.isEmpty() ? shortcut->label : name;
        showCustomNotification(QStringLiteral("Shortcut not available"),
            QStringLiteral("Another program already uses the keys of \"%1\". Choose other keys in Settings, "
                           "Shortcuts.")
                .arg(label));
    });
    // A key is taken from every other application only for a handler that does something: the
    // palette keys wait for a palette to open, and the key that runs nothing is not taken at all.
    keys.setHandler(shortcuts::audioCmdShortcut, [this] {
        print("Audio shortcut");
        Q_EMIT transcribeWindowRequested();
    });
    if (isSignalConnected(QMetaMethod::fromSignal(&AppDelegate::commandPaletteRequested))) {
        keys.setHandler(shortcuts::floaterCmdShortcut, [this] {
            print("handlehotKeyFloater");
            Q_EMIT commandPaletteRequested();
        });
        keys.setHandler(shortcuts::superCmdShortcut, [this] {
            print("Up handlehotKeySuperCommand");
            Q_EMIT commandPaletteRequested();
        });
    }
    keys.setHandler(shortcuts::zazedEdodShortcut, [this] {
        print("Up openChatWindow");
        Q_EMIT mainWindowRequested(QStringLiteral("chat"));
    });
    keys.setHandler(shortcuts::hotKeyEmail, [this] {
        print("Up handleKeyEmail");
        Q_EMIT emailTemplateRequested();
    });
    keys.setHandler(shortcuts::hotKeyBlog, [this] {
        print("Up handleKeyBlog");
        Q_EMIT blogTemplateRequested();
    });
    keys.setHandler(shortcuts::hotKeyTranscribe, [this] {
        print("Up for hotKeyTranscribe");
        Q_EMIT transcribeWindowRequested();
    });
    keys.setHandler(shortcuts::hotKeyContinue, action("Up handlehotKeyContinue", "Continue writing"));
    keys.setHandler(shortcuts::hotKeySmart, action("Up handlehotKeySmart", "Smart write"));
    keys.setHandler(shortcuts::hotKeyGrammar, action("Up handlehotKeyGrammar", "Fix grammar"));
    keys.setHandler(shortcuts::hotKeyProf, action("Up handlehotKeyProf", "Professional"));
    keys.setHandler(shortcuts::hotKeyViral, action("Up handlehotKeyViral", "Viral mode"));
    keys.setHandler(shortcuts::hotKeyBrevane, action("Up handlehotKeyBrevane", "Brevane mode"));
    keys.setHandler(shortcuts::hotKeyRepurpose, action("Up handlehotKeyRepurpose", "Repurpose"));
    keys.setHandler(shortcuts::hotKeyEmailReply, action("Up for handlehotKeyEmailReply", "Smart reply"));

    // Two shortcuts have a switch of their own in the settings; a value that is not a Bool counts
    // as absent.
    const std::shared_ptr<UserDefaults> defaults = m_environment.defaults;
    auto followSwitch = [this, defaults](const QString& setting, const QString& name) {
        const std::optional<QVariant> stored = defaults->value(setting);
        const bool on = !stored || stored->typeId() != QMetaType::Bool || stored->toBool();
        m_hotKeys->setSwitchedOn(name, on);
    };
    const QString floaterSetting = QStringLiteral("floaterOnlyOnCmd");
    const QString duzevSetting = QStringLiteral("duzevAriziShortCut");
    followSwitch(floaterSetting, shortcuts::floaterCmdShortcut.name);
    followSwitch(duzevSetting, shortcuts::duzevAriziShortCut.name);
    connect(defaults.get(), &KeyValueStore::changed, m_hotKeys.get(),
        [followSwitch, floaterSetting, duzevSetting](const QString& key) {
            if (key == floaterSetting) {
                followSwitch(floaterSetting, shortcuts::floaterCmdShortcut.name);
            } else if (key == duzevSetting) {
                followSwitch(duzevSetting, shortcuts::duzevAriziShortCut.name);
            }
        });
}

void AppDelegate::pauseHotkeys(const QString& activeApp)
{
    m_hotKeys->pauseHotkeys(activeApp);
}

void AppDelegate::trackFrontApplication()
{
    // A desktop that does not say which window is in front (Wayland, a test without one) has no
    // tracker by design: the shortcuts then never pause and the known applications stay as saved.
    if (!m_environment.windowSystem) {
        return;
    }
    m_frontApplications
        = std::make_unique<FrontApplicationTracker>(m_environment.windowSystem, QCoreApplication::applicationPid());
    QStringList known = m_state->allActiveApps();
    for (const QString& name : m_frontApplications->runningApplicationNames()) {
        if (!known.contains(name)) {
            known.append(name);
        }
    }
    std::sort(known.begin(), known.end());
    m_state->setAllActiveApps(known);
    connect(m_frontApplications.get(), &FrontApplicationTracker::activeAppDidChange, this,
        &AppDelegate::activeAppDidChange);
    if (!m_frontApplications->start()) {
        print(QStringLiteral("The desktop does not say which application is in front"));
    }
}

void AppDelegate::activeAppDidChange(const FrontApplication& application)
{
    m_updates->checkForUpdate();
    if (!application.name.isEmpty()) {
        QStringList known = m_state->allActiveApps();
        if (!known.contains(application.name)) {
            known.append(application.name);
            std::sort(known.begin(), known.end());
            m_state->setAllActiveApps(known);
        }
        pauseHotkeys(application.name);
    }
    m_activeApp = application.bundleId;
    m_environment.writingHost->setFrontApplication(application.bundleId, application.windowTitle);
    Q_EMIT activeAppChanged(application.bundleId, application.name);
}

void AppDelegate::setCrashReportUser()
{
    if (m_environment.synced->contains(crashReportUserKey)) {
        return;
    }
    m_environment.synced->setValue(crashReportUserKey, true);
    m_environment.platform.crashReporter->setUser(
        { { QStringLiteral("anonymousId"), m_environment.defaults->stringValue(anonymousIdKey) } });
}

namespace {

/// Stops the run after the batch in hand and waits until it has saved its brain and let go of the
/// lock, or until `limit` has passed.
QCoro::Task<void> endIndexingRun(std::shared_ptr<IndexingHub> hub, std::chrono::milliseconds limit)
{
    hub->pause();
    QElapsedTimer waited;
    waited.start();
    while (hub->isAcquired() && waited.elapsed() < limit.count()) {
        auto pausing = QCoro::sleepFor(std::chrono::milliseconds(20));
        co_await std::move(pausing);
    }
    if (hub->isAcquired()) {
        print("Quitting while the indexing run still saves");
    }
}

} // namespace

QCoro::Task<bool> AppDelegate::applicationShouldTerminate(QuitRoad road)
{
    const std::shared_ptr<IndexingHub> hub = m_environment.indexing->hub;
    const bool indexing = hub->isAcquired();
    if (road == QuitRoad::sessionEnd) {
        // The session is going whatever the answer: the run saves as after a confirmed quit, or
        // the brain would keep none of what this run indexed.
        if (indexing) {
            auto ending = endIndexingRun(hub, indexingStopWait);
            co_await std::move(ending);
        }
        co_return true;
    }
    if (road == QuitRoad::menu && !indexing) {
        co_return true;
    }
    QPointer<AppDelegate> self(this);
    QPointer<AlertService> alerts(m_environment.platform.alerts.get());
    auto asking = alerts->ask({ indexing ? quitWhileIndexingQuestion : quitQuestion, QString(),
        { QStringLiteral("Quit"), QStringLiteral("Cancel") }, AlertStyle::Warning });
    const AlertAnswer answer = co_await std::move(asking);
    if (!self || answer.index != 0) {
        co_return false;
    }
    if (indexing) {
        auto ending = endIndexingRun(hub, indexingStopWait);
        co_await std::move(ending);
    }
    co_return true;
}

void AppDelegate::makeBrainNotices(std::shared_ptr<UserDefaults> defaults,
    std::shared_ptr<LocalNotifications> notifications, std::shared_ptr<Clock> clock, StoreStacks& stores,
    AlertService& alerts)
{
    notifications->registerCategory(
        { engagement::zariDeruz::rawValue(engagement::ZariDeruzNotificationType::indexingComplete),
            { { engagement::zariDeruz::openBrainAction, QStringLiteral("Open Duzev Arizi") } } });
    notifications->registerCategory(
        { engagement::zariDeruz::rawValue(engagement::ZariDeruzNotificationType::engagementReminder),
            { { engagement::zariDeruz::chatNowAction, QStringLiteral("Chat Now") } } });
    m_brainNotices
        = std::make_unique<engagement::EngagementNotifications>(std::move(defaults), notifications, std::move(clock),
            std::make_shared<StoreBrainEngagementLookup>(
                [held = &stores] { return &held->main(); }, [held = &stores] { return &held->chat(); }));
    engagement::EngagementNotifications* notices = m_brainNotices.get();
    notices->setAlerts(&alerts);
    m_notificationResponder->setEngagementHandler([notices](const QString& requestId, const QString& actionId) {
        return notices->handleResponse(requestId, actionId);
    });
    // A click names the brain by id, and the window opens that brain, under the name it has now.
    connect(notices, &engagement::EngagementNotifications::brainChatRequested, this,
        [this, held = &stores](const QUuid& brainId) {
            FetchRequest byId;
            byId.predicate = Predicate::equals(QStringLiteral("brainId"), brainId);
            byId.limit = 1;
            Result<QList<BrainItemNew>> found = held->main().viewContext().fetch<BrainItemNew>(byId);
            const QString name = found && !found->isEmpty() ? found->first().name.value_or(QString()) : QString();
            if (name.isEmpty()) {
                Q_EMIT mainWindowRequested(QStringLiteral("dashboard"));
            } else {
                Q_EMIT brainChatRequested(name, brainId);
            }
        });
}

void AppDelegate::noticeIndexingEnded(const IndexingRunEnd& end)
{
    // A run can end before the launch has made the notices (the example brain's job). Only a run
    // that indexed what it was given says the brain is ready; a failed one has told its failure.
    const QUuid brainId = QUuid::fromString(end.brainId);
    if (!m_brainNotices || !end.succeeded() || brainId.isNull()) {
        return;
    }
    // By id: two brains may share a name.
    FetchRequest byId;
    byId.predicate = Predicate::equals(QStringLiteral("brainId"), brainId);
    byId.limit = 1;
    Result<QList<BrainItemNew>> found = m_environment.stores->main().viewContext().fetch<BrainItemNew>(byId);
    if (!found || found->isEmpty()) {
        return;
    }
    m_brainNotices->notifyIndexingComplete(brainId, found->first().name.value_or(end.brainName), end.ran->indexed);
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
