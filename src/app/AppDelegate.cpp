#include "app/AppDelegate.h"
#include "app/AppDelegateDetail.h"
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

namespace app_agent_tools_detail {

QCoro::Task<SecretString> readAgentSecret(std::shared_ptr<SecretStore> secrets, QString service, QString account)
{
    auto reading = secrets->get(std::move(service), std::move(account));
    Result<std::optional<SecretString>> key = co_await std::move(reading);
    co_return key.ok() && key->has_value() ? **key : SecretString();
}

/// The question's label for the agent's brain search. The classifier is taken by value so that
/// it stays alive until the label is in.
QCoro::Task<QueryType> classifiedQueryType(std::shared_ptr<QueryClassifier> classifier, QString question,
    std::optional<ModelPreference> model, std::optional<QString> redactionScope, std::optional<QString> conversation)
{
    auto asking = classifier->classify(
        std::move(question), std::move(model), std::move(redactionScope), CancelToken(), std::move(conversation));
    co_return co_await std::move(asking);
}

/// The quality harness asks through the same tools as the chat's agent, on the chat model.
std::unique_ptr<agent::RAGQualityTester> makeRAGQualityTester(std::shared_ptr<SyncedKeyValueStore> synced,
    std::shared_ptr<UserDefaults> defaults, std::shared_ptr<HttpClient> http,
    std::shared_ptr<AIProviderFactory> factory, const std::shared_ptr<OfflineRuntime>& offline,
    std::shared_ptr<const agent::ReActAgentServices> agentServices,
    std::shared_ptr<const agent::AgentToolServices> tools, QUrl resultsPage)
{
    agent::RAGQualityTester::Services services;
    services.chatModel = [synced, defaults] {
        return FeatureModelStorage(*synced, defaults.get(), isTovalo()).getDefaultChatModel();
    };
    services.isOfflineModelLoaded = [offline = std::weak_ptr<OfflineRuntime>(offline)](const QString& model) {
        const std::shared_ptr<OfflineRuntime> runtime = offline.lock();
        return runtime && runtime->states->isModelLoaded(model);
    };
    services.makeProvider
        = [factory = std::move(factory)](ModelPreference preference, QString prompt, double temperature) {
              return factory->createAIProvider(std::move(preference), std::move(prompt), temperature);
          };
    services.makeAgent = [http, defaults, agentServices, tools, resultsPage](
                             std::shared_ptr<BaseAIProvider> provider, QString brain, int maxIterations) {
        const WebSearchSettings settings = AppEnvironment::webSearchSettingsOf(defaults.get(), resultsPage);
        auto maker = agent::AgentToolSet::maker(*http, settings, agent::UserGrant {}, provider, tools);
        return std::make_unique<agent::ReActChatAgent>(
            std::move(provider), std::move(brain), std::move(maker), agentServices, maxIterations);
    };
    return std::make_unique<agent::RAGQualityTester>(std::move(services));
}

} // namespace app_agent_tools_detail

namespace app_delegate_detail {

QCoro::Task<void> nothingToDo()
{
    co_return;
}

QCoro::Task<UnifiedClassificationResult> classifyChatMessage(QString query, QList<chat::MessageRow> history,
    QString brain, std::shared_ptr<BaseAIProvider> provider, bool offline)
{
    if (history.isEmpty()) {
        auto classifying = UnifiedQueryClassifier::classifyFirstMessage(
            std::move(query), std::move(brain), std::move(provider), offline);
        co_return co_await std::move(classifying);
    }
    auto classifying = UnifiedQueryClassifier::classifyFollowUp(
        std::move(query), chat::exchangesForModel(history), std::move(brain), std::move(provider), offline);
    co_return co_await std::move(classifying);
}

// A follow-up on the same topic reuses the thread's context; anything the classifier cannot
// settle searches again.
QCoro::Task<bool> followUpNeedsSearch(QString query, QStringList recent, std::shared_ptr<BaseAIProvider> provider)
{
    auto classifying = FollowUpSearchClassifier::classify(std::move(query), std::move(recent), std::move(provider));
    const FollowUpSearchClassifier::ClassificationResult verdict = co_await std::move(classifying);
    print(QStringLiteral("🔄 Follow-up classification: needsNewSearch=")
        + (verdict.needsNewSearch ? QStringLiteral("true") : QStringLiteral("false")) + QStringLiteral(", confidence=")
        + QString::number(verdict.confidence));
    co_return verdict.needsNewSearch;
}

bool isMessageSizeExceeded(
    const std::shared_ptr<SharedProviders>& shared, const QString& text, const ModelPreference& preference)
{
    // Other services set their own limits and answer with their own errors.
    if (!modelPreference::isCorvane(preference)) {
        return false;
    }
    std::shared_ptr<BaseAIProvider> provider = shared->getProvider(preference);
    if (!provider) {
        return false;
    }
    const int tokens = estimateTokenCount(text, nullptr);
    const bool exceeded = provider->getMaxtokenFor(preference.model) < tokens;
    if (exceeded) {
        print(QStringLiteral("Token count exceeded"), tokens);
    }
    return exceeded;
}

std::optional<chat::BrainReadinessRecord> brainReadiness(StoreContext& context, const QString& safeName)
{
    Result<std::optional<BrainItemNew>> brain = getBrainObject(safeName, context);
    if (!brain || !brain->has_value()) {
        return std::nullopt;
    }
    chat::BrainReadinessRecord record { (*brain)->model.value_or(QString()), (*brain)->sharedByOther,
        (*brain)->systemHeadline, false };
    record.hasAnyFile = !(*brain)->sharedByOther && chat::checkBrainHasFiles(safeName, context);
    return record;
}

using BrainReadinessRecords = QHash<QString, std::optional<chat::BrainReadinessRecord>>;

/// Every brain under the names asked for and the brains' own names, read through `context`.
BrainReadinessRecords readBrainReadiness(StoreContext& context, QSet<QString> names)
{
    if (Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context)) {
        for (const BrainItemNew& brain : *brains) {
            names.insert(BrainItemHub::removeSpecialCharsFromString(brain.name.value_or(QString())));
            if (brain.safeName) {
                names.insert(BrainItemHub::removeSpecialCharsFromString(*brain.safeName));
            }
        }
    }
    names.remove(QString());
    BrainReadinessRecords records;
    for (const QString& name : std::as_const(names)) {
        records.insert(name, brainReadiness(context, name));
    }
    return records;
}

/// The brains' readiness as last read on the GUI thread, for the checks that run on other threads:
/// the main store is read on its own thread only, and a worker never waits for that thread, which
/// may itself be waiting for the worker. Re-read after every save that touches a brain or its files.
class BrainReadinessSnapshot : public QObject
{
public:
    explicit BrainReadinessSnapshot(StoreStacks& stores)
        : QObject(&stores.main())
        , m_stores(&stores)
    {
        connect(&stores.main(), &ObjectStore::didSave, this, [this](const StoreChanges& changes) {
            if (changes.entities.contains(QStringLiteral("BrainItemNew"))
                || changes.entities.contains(QStringLiteral("BrainFiles"))) {
                scheduleRefresh();
            }
        });
        scheduleRefresh();
    }

    /// From any thread: a fresh read on the store's thread, the last one elsewhere.
    std::optional<chat::BrainReadinessRecord> find(const QString& safeName)
    {
        if (QThread::currentThread() == thread()) {
            std::optional<chat::BrainReadinessRecord> record = brainReadiness(m_stores->main().viewContext(), safeName);
            std::lock_guard lock(m_mutex);
            m_records.insert(safeName, record);
            return record;
        }
        {
            std::lock_guard lock(m_mutex);
            if (auto found = m_records.constFind(safeName); found != m_records.constEnd()) {
                return *found;
            }
        }
        // A name not read yet: the GUI thread reads it soon, and this check goes on without it.
        QMetaObject::invokeMethod(
            this,
            [this, safeName] {
                {
                    std::lock_guard lock(m_mutex);
                    m_records.insert(safeName, std::nullopt);
                }
                scheduleRefresh();
            },
            Qt::QueuedConnection);
        return std::nullopt;
    }

private:
    void scheduleRefresh()
    {
        if (m_refreshPending) {
            return;
        }
        m_refreshPending = true;
        // One read for a burst of saves, as an indexing run makes, and at most a few a second while
        // the saves go on: each read walks the brains' whole file trees on this thread. A check on
        // this thread reads afresh anyway; only the answers for other threads wait a little.
        constexpr qint64 leastGapMs = 500;
        const qint64 since = m_lastRefresh.isValid() ? m_lastRefresh.elapsed() : leastGapMs;
        QTimer::singleShot(int(std::max<qint64>(0, leastGapMs - since)), this, [this] {
            m_refreshPending = false;
            m_lastRefresh.start();
            refresh();
        });
    }

    /// Every brain under the names the chat asks by, read on a worker through a context of its own:
    /// the read walks each brain's whole file tree, which for a brain of thousands of files would
    /// hold this thread. One read at a time; saves during it ask for one more after it.
    void refresh()
    {
        if (!m_stores->main().isLoaded()) {
            return;
        }
        if (m_reading) {
            m_readAgain = true;
            return;
        }
        QSet<QString> names;
        {
            std::lock_guard lock(m_mutex);
            const QList<QString> asked = m_records.keys();
            names = QSet<QString>(asked.begin(), asked.end());
        }
        m_reading = true;
        detach(readOffThread(std::shared_ptr<StoreContext>(m_stores->main().newBackgroundContext()), names),
            QStringLiteral("Brain readiness"));
    }

    QCoro::Task<void> readOffThread(std::shared_ptr<StoreContext> context, QSet<QString> names)
    {
        QPointer<BrainReadinessSnapshot> self(this);
        // The context goes on the worker that used it: closing its connection here costs a run's end
        // on the window's thread a good part of a millisecond.
        auto reading = offload([context = std::move(context), names]() mutable {
            BrainReadinessRecords read = readBrainReadiness(*context, names);
            context.reset();
            return read;
        });
        BrainReadinessRecords records = co_await std::move(reading);
        if (!self) {
            co_return;
        }
        m_reading = false;
        {
            std::lock_guard lock(m_mutex);
            // Names asked for during the read are kept until the next read answers them.
            for (auto it = m_records.cbegin(); it != m_records.cend(); ++it) {
                if (!records.contains(it.key())) {
                    records.insert(it.key(), it.value());
                }
            }
            m_records = std::move(records);
        }
        if (m_readAgain) {
            m_readAgain = false;
            scheduleRefresh();
        }
    }

    StoreStacks* m_stores;
    bool m_refreshPending = false;
    bool m_reading = false;
    bool m_readAgain = false;
    QElapsedTimer m_lastRefresh;
    std::mutex m_mutex;
    BrainReadinessRecords m_records;
};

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

// The whole program is put together by this constructor, in the order it reads; each step's own
// work lives with its concern in this folder, as in Lifecycle.cpp (the launch, the jobs after it and
// quitting), Brains.cpp, Writing.cpp (writing actions, their menus and hot keys), Workflows.cpp,
// ComposerServices.cpp and PreferenceActions.cpp (what the settings windows ask of the program).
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

void AppDelegate::checkIcloudSaveoption()
{
    const bool cloudAccount = m_environment.brainFolders && m_environment.brainFolders->ubiquityContainer.has_value();
    delegateServices::checkIcloudSaveoption(*m_environment.defaults, cloudAccount);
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

void AppDelegate::makeOfflineOffers(std::shared_ptr<OfflineRuntime> offline, std::shared_ptr<AlertService> alerts)
{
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

std::unique_ptr<chat::ChatThreads> AppDelegate::makeChatThreads(
    StoreStacks& stores, std::shared_ptr<AIProviderFactory> factory, std::shared_ptr<UserDefaults> defaults)
{
    chat::ChatThreadServices services;
    services.titles = std::make_shared<chat::ProviderTitleGenerator>(
        [factory = std::move(factory)](ModelPreference preference, QString systemPrompt, double temperature) {
            return factory->createAIProvider(std::move(preference), std::move(systemPrompt), temperature);
        });
    StoreStacks* held = &stores;
    services.brainHeadline = [held](const QString& brainName) -> std::optional<QString> {
        Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, held->main().viewContext());
        if (!brain || !brain->has_value()) {
            return std::nullopt;
        }
        return (*brain)->systemHeadline;
    };
    services.defaultSystemMessage = LegacyModelTables::defaultSystemMessage;
    services.genericSystemMessage = BrainItemHub::genericSystemMessage();
    // The turns the assistant's actions answered are traced by its route; every other stored turn
    // (agent, brain, plain model, workflow) is traced here, under the station its row tells.
    std::shared_ptr<assistant::AssistantTraceLog> trace = m_traceLog;
    services.traceTurn = [trace](const chat::MessageRow& row, const QString& brain, const QUuid& thread) {
        if (row.isAssistantReply) {
            return;
        }
        assistant::AssistantTraceLog::Turn turn { row.id, row.sendText, row.responseText, row.responseError,
            row.isWorkFlow, row.isAgenticMode, int(row.displayableContexts().size()) };
        trace->record(turn, brain, thread);
    };
    services.defaultChatSystemMessage = [defaults = std::move(defaults)]() -> std::optional<QString> {
        if (!defaults->contains(QStringLiteral("systemMessageDefault"))) {
            return std::nullopt;
        }
        return defaults->stringValue(QStringLiteral("systemMessageDefault"));
    };
    // The session is made right after its threads, before either is asked anything.
    services.provider = [this]() -> chat::ConversationProvider* {
        return m_chatSession->conversation();
    };
    // A thread that opens with a model of its own switches the session to it.
    services.applyModel = [this](const ModelPreference& preference) {
        chat::applyChatModelChoice(*m_chatSession, preference, chatModelSwitchServices(chatScreenSources()));
    };
    // A new chat, and a title asked for a thread stored without a model, take the brain's own
    // default, else the model chosen for the chat in Model Settings.
    services.defaultChatModel = [this]() -> std::optional<ModelPreference> {
        const ModelPreference chosen = chatModelSwitchServices(chatScreenSources()).defaultChatModel();
        if (chosen.provider.isEmpty() || chosen.model.isEmpty()) {
            return std::nullopt;
        }
        return chosen;
    };
    return std::make_unique<chat::ChatThreads>(stores.chat(), std::move(services));
}

ChatScreenSources AppDelegate::chatScreenSources()
{
    const AppEnvironment& e = m_environment;
    QPointer<AppDelegate> self(this);
    return ChatScreenSources { *m_chatSession, *m_chatThreads, *e.stores, m_brains.get(), m_menus.get(), e.defaults,
        e.synced, e.sharedProviders, e.systemMessages, e.brainPaths, e.offline, e.platform.alerts, e.providerHealth,
        e.notifications, m_offlineOffers,
        [self](const QString& pane) {
            if (self) {
                Q_EMIT self->preferencesRequested(pane);
            }
        },
        m_brainFileErrors.get(), suggestedQuestionSources(), m_questions.get(), m_composerState.get() };
}

QStringList AppDelegate::answerOutputFolders() const
{
    return agent::answerOutputFolders(m_environment.brainPaths->getAppDirectory());
}

std::unique_ptr<chat::BrainFileErrorReporting> AppDelegate::makeBrainFileErrorReporting(
    StoreStacks& stores, std::shared_ptr<UserDefaults> defaults, std::shared_ptr<FilePathHub> paths)
{
    chat::BrainFileErrorReportingServices services;
    services.defaults = std::move(defaults);
    services.brainsDirectory = [paths = std::move(paths)] {
        return paths->getBrainsDirectory();
    };
    // Asked from the chat screen's background check too: a worker reads what the GUI thread last read.
    QPointer<app_delegate_detail::BrainReadinessSnapshot> snapshot(
        new app_delegate_detail::BrainReadinessSnapshot(stores));
    services.findBrain = [snapshot](const QString& safeName) -> std::optional<chat::BrainReadinessRecord> {
        return snapshot ? snapshot->find(safeName) : std::nullopt;
    };
    auto reporting = std::make_unique<chat::BrainFileErrorReporting>(std::move(services));
    connect(&stores.main(), &ObjectStore::didSave, reporting.get(),
        [reporting = reporting.get()](const StoreChanges& changes) { reporting->contextDidSave(changes); });
    return reporting;
}

std::shared_ptr<AgentChatRoute> AppDelegate::makeAgentRoute(ObjectStore& main, const FilePathHub& paths,
    std::shared_ptr<UserDefaults> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
    std::shared_ptr<HttpClient> http, std::shared_ptr<HybridRetrieval> retrieval,
    std::shared_ptr<QueryClassifier> classifier, std::shared_ptr<ParserCaller> parsers,
    std::shared_ptr<SecretStore> secrets, std::shared_ptr<AIProviderFactory> factory,
    std::shared_ptr<OfflineRuntime> offline)
{
    // Agent-mode questions run the reasoning loop; its tools search and fetch with the program's own
    // client and the current search settings.
    const QString brainsDirectory = paths.getBrainsDirectory();
    auto agentServices = std::make_shared<agent::ReActAgentServices>();
    agentServices->brainsDirectory = brainsDirectory;
    auto tools = std::make_shared<agent::AgentToolServices>();
    auto brainRecords = std::make_shared<agent::ObjectStoreBrainTools>(main, brainsDirectory);
    tools->brains.brains = brainRecords;
    tools->isBrainFile = [brainRecords](QString path) {
        return brainRecords->isBrainFile(std::move(path));
    };
    tools->brains.retrieve = [retrieval = std::move(retrieval)](RetrievalRequest request) {
        return retrieval->askQuestion(std::move(request));
    };
    agentServices->classifyQuery
        = [classifier = std::move(classifier)](QString question, std::optional<ModelPreference> model,
              std::optional<QString> redactionScope, std::optional<QString> conversation) -> QCoro::Task<QueryType> {
        return app_agent_tools_detail::classifiedQueryType(
            classifier, std::move(question), std::move(model), std::move(redactionScope), std::move(conversation));
    };
    tools->brains.classify = agentServices->classifyQuery;
    tools->fileRecords = std::make_shared<StoreBrainFileRecords>(main);
    tools->parsers = std::move(parsers);
    // The image service is offered once its address is set; both keys stay in the secrets.
    tools->imageService = [defaults, secrets = std::move(secrets),
                              appDirectory = paths.getAppDirectory()]() -> std::optional<agent::ImageServiceSettings> {
        const QUrl endpoint(defaults->stringValue(QStringLiteral("imageGenerationEndpoint")), QUrl::StrictMode);
        if (!endpoint.isValid() || endpoint.isRelative()) {
            return std::nullopt;
        }
        agent::ImageServiceSettings image;
        image.endpoint = endpoint;
        image.appDirectory = appDirectory;
        image.accessKey = [secrets] {
            return app_agent_tools_detail::readAgentSecret(secrets, accessKeyCorvaneAIService, accessKeyCorvaneAI);
        };
        image.serviceKey = [secrets] {
            return app_agent_tools_detail::readAgentSecret(
                secrets, accessKeyCorvaneAIService, QStringLiteral("imageServiceKey"));
        };
        image.pngFromImage = &convertImageToPng;
        return image;
    };
    // The agent exports as the reply's export sheet does: same exporters, same folder.
    tools->exporter = std::make_shared<agent::ChatContentExporter>(m_exports->environment());
    // The agent asks the support service through the one client the support screen uses.
    tools->support = std::make_shared<AgentSupportChatClient>(m_supportChat->sharedApi());
    // Read afresh at each offline answer: the list ships with the program and is small.
    tools->helpDocs = []() -> std::optional<QByteArray> {
        QFile list(QStringLiteral(":/palette/HelpDocs.json"));
        if (!list.open(QIODevice::ReadOnly)) {
            return std::nullopt;
        }
        return list.read(1 << 20);
    };
    tools->supportSite = launchSettings::supportSiteAddress(*defaults);
    if (tools->supportSite.isEmpty()) {
        tools->supportSite = QString::fromUtf16(AppURLs::supportSite);
    }
    m_ragQualityTester = app_agent_tools_detail::makeRAGQualityTester(std::move(synced), defaults, http,
        std::move(factory), offline, agentServices, tools, m_environment.webSearchResultsPage);
    return std::make_shared<AgentChatRoute>(
        std::move(http),
        [defaults, page = m_environment.webSearchResultsPage] {
            return AppEnvironment::webSearchSettingsOf(defaults.get(), page);
        },
        std::move(agentServices), std::move(tools));
}

std::unique_ptr<chat::ViewModel> AppDelegate::makeChatSession(chat::ChatThreads& threads,
    chat::BrainFileErrorReporting& brainFiles, std::shared_ptr<AgentChatRoute> agent, StoreStacks& storeStacks,
    std::shared_ptr<Clock> clock, std::shared_ptr<SharedProviders> shared,
    std::shared_ptr<BrainContextService> brainContext, std::shared_ptr<IndexingHub> hub,
    std::shared_ptr<HttpClient> http, std::shared_ptr<UserDefaults> defaults,
    std::shared_ptr<SyncedKeyValueStore> synced, const FilePathHub& paths,
    std::shared_ptr<NotificationCenter> notifications, std::shared_ptr<OfflineRuntime> offline,
    std::shared_ptr<AlertService> alerts, std::shared_ptr<ParserDispatch> parsers, std::shared_ptr<FileChooser> chooser,
    const ProviderRedactor* redactor)
{
    chat::ViewModelServices services;
    services.threads = &threads;
    services.clock = std::move(clock);
    StoreStacks* stores = &storeStacks;
    services.checkBrainHasFiles = [stores](const QString& brainName) {
        return chat::checkBrainHasFiles(brainName, stores->main().viewContext());
    };
    services.isInstructionOnlyBrain = [reporting = &brainFiles](const QString& brainName) {
        return reporting->isInstructionOnlyBrain(brainName);
    };
    // The session talks on a copy of the service's adapter, so its conversation is its own.
    services.providerFor = [shared](const ModelPreference& preference) -> std::shared_ptr<BaseAIProvider> {
        return shared->chatCopy(preference);
    };
    services.providerArrival
        = [weak = std::weak_ptr<SharedProviders>(shared)](const ModelPreference& preference) -> QCoro::Task<void> {
        const std::shared_ptr<SharedProviders> providers = weak.lock();
        const std::optional<AIProviderEnum> kind = preference.providerKind();
        return providers && kind ? providers->adapterArrival(*kind) : app_delegate_detail::nothingToDo();
    };
    services.brainContext = brainContext;
    services.brainRecord = [stores](const QString& brainName) -> std::optional<BrainItemNew> {
        Result<std::optional<BrainItemNew>> brain = getBrainObject(brainName, stores->main().viewContext());
        return brain ? *brain : std::nullopt;
    };
    services.followUpNeedsSearch = [](QString query, QStringList recent, std::shared_ptr<BaseAIProvider> provider) {
        return app_delegate_detail::followUpNeedsSearch(std::move(query), std::move(recent), std::move(provider));
    };
    services.agent = std::move(agent);
    // Every message is first offered to the assistant actions; what they do not claim goes on to
    // the ordinary answer.
    AssistantActionsWiring actionWiring;
    actionWiring.stores = stores;
    actionWiring.controller = [this] {
        return m_brains.get();
    };
    actionWiring.hub = std::move(hub);
    actionWiring.retrieval = std::move(brainContext);
    actionWiring.redaction = redactor;
    actionWiring.http = http;
    actionWiring.defaults = defaults;
    actionWiring.brainsDirectory = paths.getBrainsDirectory();
    actionWiring.openChatModel = [this] {
        return m_chatSession->api() ? m_chatSession->api()->getModelPreference() : ModelPreference();
    };
    actionWiring.supportAPI = m_supportChat->sharedApi();
    actionWiring.tovalo = isTovalo();
    // The shell sets the desktop's opener after the delegate is made: asked at the time of opening.
    actionWiring.openUrl = [this](const QUrl& url) {
        return openUrl(url);
    };
    actionWiring.chooser = std::move(chooser);
    actionWiring.openBrainSettings = [this, notices = notifications](const QUuid& brainId) {
        Q_EMIT mainWindowRequested(QStringLiteral("dashboard"));
        // The window's observer must exist before the notice is posted: it comes up first.
        QTimer::singleShot(300, this, [notices, brainId] {
            notices->post(QStringLiteral("openBrainSettingsForBrain"),
                QVariantMap { { QStringLiteral("brainID"), QVariant::fromValue(brainId) } });
        });
    };
    actionWiring.openPreferences = [this](const QString& pane) {
        Q_EMIT preferencesRequested(pane);
    };
    actionWiring.switchChatModel = [this, synced, defaults](const QString& provider, const QString& model) {
        const ModelPreference chosen { provider, model };
        FeatureModelStorage storage(*synced, defaults.get(), isTovalo());
        storage.saveSelection(chosen, QStringLiteral("accuracyZazedEdod"));
        // The same switch as the chat's own model menu: the open chat answers with the new model
        // from its next message, with a copy of its own and the thread replayed into it.
        chat::applyChatModelChoice(*m_chatSession, chosen, chatModelSwitchServices(chatScreenSources()));
    };
    actionWiring.snippetsChanged = [this] {
        refreshSnippets();
    };
    // A chat switched to a tone by the assistant writes in it and keeps it with its thread.
    actionWiring.setOpenChatTone = [this](const QString& tone) {
        m_chatSession->onTapToneSettings(tone);
    };
    // The chat without a brain searches every brain, as the assistant's search action does.
    actionWiring.crossBrainSearch = makeCrossBrainSearch(actionWiring.stores, actionWiring.hub, actionWiring.retrieval,
        actionWiring.brainsDirectory, actionWiring.redaction);
    services.crossBrainSearch = [search = actionWiring.crossBrainSearch](QString query, ModelPreference chatModel) {
        return crossBrainChatContext(search, std::move(query), std::move(chatModel));
    };
    services.applyModel = [this](const ModelPreference& preference) {
        chat::applyChatModelChoice(*m_chatSession, preference, chatModelSwitchServices(chatScreenSources()));
    };
    services.defaultSystemMessage = LegacyModelTables::defaultSystemMessage;
    services.genericSystemMessage = BrainItemHub::genericSystemMessage();
    services.brainInstructions = makeBrainInstructionsReader(stores);
    // Replies are read aloud when the desktop has a speech program.
    services.synthesizer = EspeakSpeechSynthesizer::find();
    if (offline && offline->loadingAlert) {
        services.newMessageAsksAgain = [offline] {
            offline->loadingAlert->forgetAnswers();
        };
    }
    services.offlineReadiness = std::make_shared<OfflineModelReadiness>(
        offlineReadinessServices(std::move(offline), alerts.get()), OfflineReadinessTexts::chat());
    services.defaultChatModel = [synced, defaults] {
        return FeatureModelStorage(*synced, defaults.get(), isTovalo()).getDefaultChatModel();
    };
    std::shared_ptr<assistant::AssistantChatRoute> assistantRoute = makeAssistantRoute(stores, shared, m_traceLog,
        app_delegate_detail::pickerModelSources(shared, m_visibleModels),
        makeBrainAssistantActions(std::move(actionWiring)));
    // A local chat model picks actions itself for messages no pattern took.
    assistantRoute->setChatModel(
        [this] { return m_chatSession->api() ? m_chatSession->api()->getModelPreference() : ModelPreference(); },
        [this]() -> std::shared_ptr<assistant::ModelSender> {
            std::shared_ptr<BaseAIProvider> api = m_chatSession->api();
            return api ? std::make_shared<assistant::ProviderModelSender>(api) : nullptr;
        });
    // The chat that started an indexing run hears when it ends.
    auto notifier = std::make_shared<assistant::AssistantIndexingNotifier>(&stores->main(), std::move(notifications));
    assistantRoute->setIndexingNotifier(notifier);
    m_indexingNotifier = notifier;
    services.assistantActions = assistantRoute;
    m_assistantRoute = assistantRoute;
    // A tagged workflow runs on the engine, its model calls on the turn's own provider copy.
    QPointer<AppDelegate> self(this);
    services.workflow = std::make_shared<WorkflowChatRoute>([self](std::shared_ptr<BaseAIProvider> provider) {
        return self ? self->workflowRunServices(std::move(provider)) : WorkflowRunServices {};
    });
    services.classifyMessage = [](QString query, QList<chat::MessageRow> history, QString brain,
                                   std::shared_ptr<BaseAIProvider> provider, bool offline) {
        return app_delegate_detail::classifyChatMessage(
            std::move(query), std::move(history), std::move(brain), std::move(provider), offline);
    };
    services.isMessageSizeExceeded = [shared](const QString& text, const ModelPreference& preference) {
        return app_delegate_detail::isMessageSizeExceeded(shared, text, preference);
    };
    services.textFromFiles = [parsers = std::move(parsers)](QStringList paths, CancelToken cancel) {
        return corvane::textFromFiles(
            [parsers](const QString& path) { return parsers->parseFile(path); }, std::move(paths), std::move(cancel));
    };
    WebServices web;
    web.http = std::move(http);
    services.fetchWebContent = [web](QStringList urls, CancelToken cancel) {
        return corvane::fetchWebContent(web, std::move(urls), std::move(cancel));
    };
    services.groundProductQuestion = [assistantRoute](const QString& question) {
        return assistantRoute->groundedQuestion(question);
    };
    auto session = std::make_unique<chat::ViewModel>(std::move(services), nullptr);
    // Every reply that completes in a chat with a brain counts towards the satisfaction survey; a
    // chat without one, a failed or a stopped answer never does, whatever brain the window shows.
    connect(session.get(), &chat::ViewModel::brainReplyCompleted, this,
        [this](const ModelPreference& model, const QString& brain) {
            m_survey->triggerBrainChatSurveyIfEligible({ { QStringLiteral("model"), model.model },
                { QStringLiteral("provider"), model.provider }, { QStringLiteral("brainId"), brain } });
        });
    // A due survey waits for a quiet spell: none while an answer is on its way, nor while the user
    // types, clicks or scrolls anywhere in the program.
    QPointer<chat::ViewModel> answering(session.get());
    connect(session.get(), &ObservableObject::objectWillChange, m_survey.get(), [this, answering] {
        QTimer::singleShot(0, m_survey.get(), [this, answering] {
            if (answering) {
                m_survey->setAnswering(answering->hasActiveStreaming());
            }
        });
    });
    QCoreApplication::instance()->installEventFilter(m_survey.get());
    return session;
}

void AppDelegate::injectAssistantIntroductionIfPending()
{
    // The connect action is offered in every edition but Tovalo.
    corvane::injectAssistantIntroductionIfPending(*m_chatThreads, *m_chatSession, *m_environment.defaults, !isTovalo(),
        assistant::AssistantWelcomeCopy::loadStored(assistant::AssistantWelcomeCopy::promptDocumentPath()));
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
