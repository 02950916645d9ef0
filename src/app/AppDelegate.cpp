#include "app/AppDelegate.h"
#include "app/AppLifecycle.h"
#include "app/BrainWiring.h"
#include "app/ChatWiring.h"
#include "app/CompositionSteps.h"
#include "app/DemoSupportBrainJob.h"
#include "app/ExportWiring.h"
#include "app/HotKeyWiring.h"
#include "app/PreferenceCommands.h"
#include "app/StoreWorkflowBrains.h"
#include "app/SupportWiring.h"
#include "app/WorkflowWiring.h"
#include "app/WritingCommands.h"
#include "chat/screen/ChatReadinessCheckers.h"
#include "engagement/EngagementNotifications.h"
#include "engagement/StoreBrainEngagementLookup.h"
#include "engagement/Survey.h"

#include "assistant/ChoiceAskFeed.h"
#include "audio/TranscriptionController.h"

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
#include "workflow/engine/AgentWorkflowManager.h"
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
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexedMarkRepair.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/settings/OfflineModelReadiness.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/ChatThreads.h"
#include "chat/MessageFetches.h"
#include "chat/ProviderTitleGenerator.h"
#include "chat/SuggestedQuestions.h"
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
#include "process/AppState.h"
#include "process/DelegateServices.h"
#include "process/DynamicMenus.h"
#include "process/InstallationIds.h"
#include "process/LaunchAtLogin.h"
#include "process/LaunchJobs.h"
#include "process/Notifications.h"
#include "process/Presets.h"
#include "process/UpdateChecks.h"
#include "rag/BrainContext.h"
#include "rag/FollowUpSearchClassifier.h"
#include "rag/QueryClassifier.h"
#include "redaction/DataSensitivity.h"
#include "redaction/PIIRedactor.h"
#include "redaction/RedactionSettings.h"
#include "redaction/RedactionStats.h"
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

// The whole program is put together by this constructor, in the order it reads; each part keeps
// its own state in its own type: the launch and quitting (AppLifecycle), the brains (BrainWiring),
// the writing actions and their menus (WritingCommands), the shortcuts (HotKeyWiring), the
// workflows (WorkflowWiring), the chat (ChatWiring) and what the settings windows ask of the
// program (PreferenceCommands).
AppDelegate::AppDelegate(AppEnvironment environment, QObject* parent)
    : ShellHost(parent)
    , m_environment(std::move(environment))
{
    // A service missing here would otherwise be a feature that quietly is not there: the program
    // says which and does not start, before it opens anything.
    if (const QStringList missing = m_environment.missingServices(); !missing.isEmpty()) {
        throw AppException(AppError(QStringLiteral("Launch"), 1,
            QStringLiteral("The program was composed without: %1.").arg(missing.join(QStringLiteral(", ")))));
    }
    // Every service below has been checked just now: each step is handed the ones it uses, and
    // each part is made once what it reaches is there.
    const AppEnvironment& e = m_environment;
    // Decided before any store or brain folder is resolved, since it says where brain data lives.
    checkIcloudSaveoption();
    m_visibleModels = std::make_shared<VisibleModelStore>(*e.stores);
    makeInterfaceState({ e.platform.secrets, e.defaults, e.synced }, e.platform.hotKeys);
    makeSupport(e.defaults, e.synced, e.platform.clock, e.http, e.redactor);
    openStores(*e.stores);
    // Nothing of these is asked before the chat and the launch: they only have to be there for the
    // parts that reach them.
    makeExports(e.aiEntries, e.brainPaths, e.languageId, e.platform.clipboard, e.platform.alerts);
    makeOfflineOffers(e.offline, e.platform.alerts);
    makeDataSensitivity(*e.defaults, *e.synced, e.redactionBrains);
    makeUpdateChecks(e.http, e.defaults, e.platform.clock);
    m_writing = std::make_unique<WritingCommands>(e.aiEntries, e.writingHost);
    m_workflowWiring = std::make_unique<WorkflowWiring>(
        WorkflowWiringServices { e.defaults, e.synced, e.stores, e.brainPaths, e.parsers, e.http, e.redactor,
            e.sharedProviders, e.retrieval, e.platform.secrets, e.platform.clock, e.platform.alerts,
            e.webSearchResultsPage, e.cloudFolder(), e.platform.speechRecognizer, e.platform.audioDecoder,
            e.platform.audioCapture, e.speechLane, e.speechModels },
        *m_exports);
    m_brainWiring = std::make_unique<BrainWiring>(
        BrainWiringServices { e.defaults, e.synced, e.stores, e.brainPaths, e.indexing, e.brainContext, e.http,
            e.sharedProviders, e.offline, e.piiRedactor, e.redactionStats, e.redactionBrains, e.redactionSettings,
            e.platform.secrets, e.platform.clock, e.platform.alerts, e.platform.fileChooser, e.indexingProgress,
            e.cloudFolder() },
        *m_writing, m_visibleModels, m_offlineOffers, m_links);
    m_preferences = std::make_unique<PreferenceCommands>(
        PreferenceServices { e.defaults, e.synced, e.stores, e.platform.alerts, e.platform.analytics,
            e.platform.loginItem, e.platform.notifications },
        *m_brainWiring, *m_writing, *m_updates);
    m_hotKeyWiring = std::make_unique<HotKeyWiring>(
        e.defaults, e.windowSystem, e.writingHost, *m_hotKeys, *m_state, *m_updates, *m_preferences);
    m_demoSupportBrain = std::make_unique<DemoSupportBrainJob>(e.defaults, e.brainPaths, *e.stores, *m_brainWiring);
    m_chat = std::make_unique<ChatWiring>(
        ChatWiringServices { e.defaults, e.synced, e.notifications, e.stores, e.brainPaths, e.indexing, e.parsers,
            e.http, e.redactor, e.providerFactory, e.providerHealth, e.sharedProviders, e.offline, e.brainContext,
            e.retrieval, e.queryClassifier, e.platform.secrets, e.platform.clock, e.platform.alerts, e.systemMessages,
            e.platform.fileChooser, e.webSearchResultsPage },
        ChatWiringParts { *m_brainWiring, *m_writing, *m_workflowWiring, *m_preferences, *m_exports, *m_supportChat,
            *m_survey, m_visibleModels, m_offlineOffers, m_links });
    m_lifecycle = std::make_unique<AppLifecycle>(
        AppLifecycleServices { e.defaults, e.synced, e.stores, e.brainPaths, e.indexing, e.http, e.redactor,
            e.sharedProviders, e.modelCatalogue, e.offline, e.providerHealth, e.redactionBrains, e.fileModifications,
            e.platform.secrets, e.platform.clock, e.platform.alerts, e.platform.analytics, e.platform.notifications,
            e.platform.crashReporter, e.platform.searchIndex, e.assistantPromptsHost, e.brainFolders,
            e.initialDataLoadDelay, e.launchWindowDelay },
        AppLifecycleParts { *m_dataSensitivity, *m_state, *m_hotKeys, *m_hotKeyWiring, *m_workflowWiring,
            *m_preferences, *m_brainWiring, *m_updates, *m_chat, m_services });
    relayPartSignals();
    // Workflows, snippets and the brain controller live in the main store: over a store that did
    // not open they are not read or written, and stay absent until the next launch.
    if (ObjectStore& main = e.stores->main(); main.isLoaded()) {
        m_workflowWiring->makeWorkflows(main, *e.platform.secrets);
        m_brainWiring->makeBrains(m_brainWiring->brainControllerServices(), main, e.indexing, e.integrationSources,
            *e.offline,
            m_brainWiring->makeQuestionGenerator(
                e.defaults, e.synced, *e.brainPaths, e.platform.analytics, e.providerFactory));
        m_writing->makeDynamicMenus(main, *e.defaults, e.aiEntries, e.writingHost, *m_state, *m_hotKeys);
    }
    m_writing->makeWriting(e.aiEntries, e.brainPaths, e.platform.clock, m_brainWiring->brains());
    // The chat: its threads, its session and the composer's shared state, over the open stores.
    m_chat->make();
    observeIndexingRuns(*e.notifications);
}

void AppDelegate::relayPartSignals()
{
    connect(m_hotKeyWiring.get(), &HotKeyWiring::writingActionRequested, this, &AppDelegate::writingActionRequested);
    connect(
        m_hotKeyWiring.get(), &HotKeyWiring::transcribeWindowRequested, this, &AppDelegate::transcribeWindowRequested);
    connect(m_hotKeyWiring.get(), &HotKeyWiring::commandPaletteRequested, this, &AppDelegate::commandPaletteRequested);
    connect(m_hotKeyWiring.get(), &HotKeyWiring::mainWindowRequested, this, &AppDelegate::mainWindowRequested);
    connect(m_hotKeyWiring.get(), &HotKeyWiring::emailTemplateRequested, this, &AppDelegate::emailTemplateRequested);
    connect(m_hotKeyWiring.get(), &HotKeyWiring::blogTemplateRequested, this, &AppDelegate::blogTemplateRequested);
    connect(m_hotKeyWiring.get(), &HotKeyWiring::activeAppChanged, this, &AppDelegate::activeAppChanged);
    connect(m_brainWiring.get(), &BrainWiring::brainChatRequested, this, &AppDelegate::brainChatRequested);
    connect(m_brainWiring.get(), &BrainWiring::mainWindowRequested, this, &AppDelegate::mainWindowRequested);
    connect(m_brainWiring.get(), &BrainWiring::noteReadyForIndexing, this, &AppDelegate::noteReadyForIndexing);
    connect(m_workflowWiring.get(), &WorkflowWiring::noteReadyForIndexing, this, &AppDelegate::noteReadyForIndexing);
    connect(m_chat.get(), &ChatWiring::mainWindowRequested, this, &AppDelegate::mainWindowRequested);
    connect(m_chat.get(), &ChatWiring::preferencesRequested, this, &AppDelegate::preferencesRequested);
    connect(m_preferences.get(), &PreferenceCommands::autoSyncDue, this, &AppDelegate::autoSyncDue);
    connect(m_updates.get(), &UpdateChecks::scheduledTaskFinished, m_preferences.get(),
        &PreferenceCommands::saveUserProfile);
    connect(m_demoSupportBrain.get(), &DemoSupportBrainJob::finished, this, &AppDelegate::demoSupportBrainFinished);
    connect(m_lifecycle.get(), &AppLifecycle::didFinishLaunching, this, &AppDelegate::didFinishLaunching);
    connect(m_lifecycle.get(), &AppLifecycle::onboardingRequested, this, &AppDelegate::onboardingRequested);
    connect(
        m_lifecycle.get(), &AppLifecycle::brainMigrationNoticeNeeded, this, &AppDelegate::brainMigrationNoticeNeeded);
    connect(m_lifecycle.get(), &AppLifecycle::launchWindowDue, this, &AppDelegate::launchWindowDue);
    connect(m_lifecycle.get(), &AppLifecycle::progressLoaderRequested, this, &AppDelegate::progressLoaderRequested);
    connect(m_lifecycle.get(), &AppLifecycle::progressLoaderClosed, this, &AppDelegate::progressLoaderClosed);
    connect(m_lifecycle.get(), &AppLifecycle::launchJobsFinished, this, &AppDelegate::launchJobsFinished);
    // Notes kept anywhere in the program, and the auto-sync schedule (also asked for from outside),
    // reach the brains through the delegate's own signals.
    connect(this, &AppDelegate::noteReadyForIndexing, m_brainWiring.get(), &BrainWiring::indexNote);
    connect(this, &AppDelegate::autoSyncDue, m_brainWiring.get(), &BrainWiring::startAutoSync);
}

void AppDelegate::applicationDidFinishLaunching()
{
    m_lifecycle->applicationDidFinishLaunching(commandPaletteWired());
}

void AppDelegate::applicationWillTerminate()
{
    m_lifecycle->applicationWillTerminate();
}

bool AppDelegate::hasFinishedLaunching() const
{
    return m_lifecycle->hasFinishedLaunching();
}

QCoro::Task<bool> AppDelegate::applicationShouldTerminate(QuitRoad road)
{
    return m_lifecycle->applicationShouldTerminate(road);
}

BrainNotes& AppDelegate::brainNotes()
{
    return m_writing->brainNotes();
}

chat::ChatThreads& AppDelegate::chatThreads()
{
    return m_chat->chatThreads();
}

chat::ViewModel& AppDelegate::chatSession()
{
    return m_chat->chatSession();
}

BrainViewModel* AppDelegate::brains() const
{
    return m_brainWiring->brains();
}

DynamicMenus* AppDelegate::dynamicMenus() const
{
    return m_writing->dynamicMenus();
}

WorkflowViewModel* AppDelegate::workflows() const
{
    return m_workflowWiring->workflows();
}

bool AppDelegate::commandPaletteWired() const
{
    return isSignalConnected(QMetaMethod::fromSignal(&AppDelegate::commandPaletteRequested));
}

NotificationResponder* AppDelegate::notificationResponder() const
{
    return m_lifecycle->notificationResponder();
}

void AppDelegate::checkIcloudSaveoption()
{
    const bool cloudAccount = m_environment.brainFolders && m_environment.brainFolders->ubiquityContainer.has_value();
    delegateServices::checkIcloudSaveoption(*m_environment.defaults, cloudAccount);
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
        [this](const QString& title) { m_writing->runWritingAction(title, std::nullopt); });
}

void AppDelegate::makeSupport(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
    std::shared_ptr<Clock> clock, std::shared_ptr<HttpClient> http, std::shared_ptr<ProviderRedactor> redactor)
{
    m_survey = std::make_unique<engagement::CSATSurvey>(defaults, std::move(synced), std::move(clock));
    // A survey answer joins the person's profile, like the profile itself only while analytics is on.
    connect(m_survey.get(), &engagement::CSATSurvey::answerPropertiesChanged, this,
        [this](const UsageProperties& properties) {
            if (launchJobs::usageEventsAllowed(*m_environment.defaults)) {
                m_preferences->identifyInstallation(properties);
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
        std::move(alerts), [this] { return chatSession().getDefaultChatModel(); },
        [this](const QString& text) {
            return m_writing->selectionCapture().pasteBack(text);
        } };
    m_exports = std::make_unique<ExportWiring>(std::move(services));
}

void AppDelegate::makeUpdateChecks(
    std::shared_ptr<HttpClient> http, std::shared_ptr<UserDefaults> defaults, std::shared_ptr<Clock> clock)
{
    UpdateChecks::Services services { std::move(http), std::move(defaults), std::move(clock),
        QCoreApplication::applicationVersion(), isTovalo() };
    m_updates = std::make_unique<UpdateChecks>(std::move(services));
}

void AppDelegate::observeIndexingRuns(NotificationCenter& notifications)
{
    // The chat that started an indexing run, and the brain's notice, hear when it ends.
    notifications.observe(AppEnvironment::indexingRunEndedNotice, this, [this](const QVariant& told) {
        const IndexingRunEnd end = told.value<IndexingRunEnd>();
        m_chat->indexingRunEnded(end.brainName);
        m_brainWiring->noticeIndexingEnded(end);
    });
}

void AppDelegate::makeOfflineOffers(std::shared_ptr<OfflineRuntime> offline, std::shared_ptr<AlertService> alerts)
{
    // A chat model that is not on this computer is offered for download, or another provider,
    // where the user can act on it.
    if (offline && offline->loadingAlert) {
        offline->loadingAlert->setPreferencesOpener([this](const QString& pane) { Q_EMIT preferencesRequested(pane); });
    }
    m_offlineOffers
        = std::make_shared<OfflineModelReadiness>(offlineReadinessServices(std::move(offline), alerts.get()));
}

void AppDelegate::makeDataSensitivity(
    UserDefaults& defaults, SyncedKeyValueStore& synced, std::shared_ptr<BrainDirectorySnapshot> brains)
{
    // The switch lives in the stores, so this instance and the redactor's read the same one.
    m_sensitivityRedaction = std::make_unique<RedactionSettings>(defaults, synced, std::move(brains));
    m_dataSensitivity = std::make_unique<DataSensitivityStore>(defaults, synced, *m_sensitivityRedaction);
}

AppDelegate::~AppDelegate()
{
    // A capture in its Copy wait holds the writing host, and through it every platform service,
    // until the wait ends: it ends on the next turn instead of on a timer nothing may run.
    if (m_environment.writingHost) {
        m_environment.writingHost->selectionCapture().close();
    }
    // A run waiting on an embedding reply keeps its frame, and through it the sessions, past the
    // composition: the brains it holds are let go, unsaved, so the next program can add to them.
    if (const std::shared_ptr<IndexingHub> hub = indexingHub(); hub && hub->services().sessions) {
        hub->services().sessions->abandonSessions();
    }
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

support::SupportSystemFacts AppDelegate::supportSystemFacts() const
{
    return corvane::supportSystemFacts(*m_environment.defaults, m_environment.synced.get());
}

ArcQuestionGenerator* AppDelegate::questionGenerator() const
{
    return m_brainWiring->questionGenerator();
}

std::shared_ptr<IndexingHub> AppDelegate::indexingHub() const
{
    return m_environment.indexing ? m_environment.indexing->hub : nullptr;
}

void AppDelegate::updateLaunchAtLogin()
{
    m_preferences->updateLanuchAtLogin();
}

void AppDelegate::refreshSnippets()
{
    m_preferences->refreshSnippets();
}

void AppDelegate::saveUserProfile()
{
    m_preferences->saveUserProfile();
}

void AppDelegate::askNotificationPermission()
{
    m_preferences->askNotificationPermissionFromPreferences();
}

void AppDelegate::createDemoSupportBrainIfNeeded()
{
    m_demoSupportBrain->createDemoSupportBrainIfNeeded();
}

bool AppDelegate::cloudStorageAvailable() const
{
    return m_environment.brainFolders && m_environment.brainFolders->ubiquityContainer.has_value();
}

std::unique_ptr<onboarding::OnboardingBrainBackend> AppDelegate::makeOnboardingBrain()
{
    return m_brainWiring->makeOnboardingBrain();
}

chat::ComposerSessionState& AppDelegate::composerState()
{
    return m_chat->composerState();
}

chat::ChatInputServices AppDelegate::composerServices(chat::ChatInputMode mode)
{
    return m_chat->composerServices(mode);
}

chat::ChatScreenServices AppDelegate::chatScreenServices()
{
    return corvane::chatScreenServices(m_chat->chatScreenSources());
}

chat::BrainFileErrorReporting& AppDelegate::brainFileErrors()
{
    return m_chat->brainFileErrorReporting();
}

QStringList AppDelegate::answerOutputFolders() const
{
    return m_chat->answerOutputFolders();
}

chat::QuestionSources AppDelegate::suggestedQuestions() const
{
    return m_brainWiring->suggestedQuestionSources();
}

AutoSyncService* AppDelegate::autoSync() const
{
    return m_brainWiring->autoSyncService();
}

BrainSettingsServices AppDelegate::brainSettingsServices()
{
    return m_brainWiring->brainSettingsServices();
}

chat::ExportSheetServices AppDelegate::exportSheetServices() const
{
    return m_exports->sheetServices();
}

void AppDelegate::injectAssistantIntroductionIfPending()
{
    m_chat->injectAssistantIntroductionIfPending();
}

WorkflowRunServices AppDelegate::workflowRunServices() const
{
    return m_workflowWiring->workflowRunServices();
}

std::shared_ptr<WorkflowBrainDirectory> AppDelegate::workflowBrainDirectory() const
{
    return std::make_shared<StoreWorkflowBrainDirectory>(m_environment.stores->main());
}

void AppDelegate::setWorkflowRecorder(std::shared_ptr<AudioRecorder> recorder)
{
    m_workflowWiring->setWorkflowRecorder(std::move(recorder));
}

std::shared_ptr<WorkflowStorage> AppDelegate::workflowStorage() const
{
    return m_workflowWiring->workflowStorage();
}

WorkflowRunServices AppDelegate::workflowRunServices(std::shared_ptr<BaseAIProvider> model) const
{
    return m_workflowWiring->workflowRunServices(std::move(model));
}

TranscriptionServices AppDelegate::transcriptionServices() const
{
    return m_workflowWiring->transcriptionServices();
}

FrontApplicationTracker* AppDelegate::frontApplications() const
{
    return m_hotKeyWiring->frontApplications();
}

SelectionCapture& AppDelegate::selectionCapture()
{
    return m_writing->selectionCapture();
}

bool AppDelegate::hotKeysAvailable() const
{
    return m_hotKeys->isAvailable();
}

void AppDelegate::runWritingAction(const QString& title, const std::optional<QString>& text)
{
    m_writing->runWritingAction(title, text);
}

void AppDelegate::addTextToBrain(
    const QString& brainName, const QString& text, const QString& appId, const QString& url, const QString& windowTitle)
{
    m_brainWiring->addTextToBrain(brainName, text, appId, url, windowTitle);
}

void AppDelegate::showCustomNotification(const QString& title, const QString& body)
{
    m_preferences->showCustomNotification(title, body);
}

void AppDelegate::changeOpenAIKey(const QString& key)
{
    m_preferences->changeOpenAIKey(key);
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
