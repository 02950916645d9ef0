#include "app/ChatWiring.h"
#include "app/AppEnvironment.h"
#include "app/BrainWiring.h"
#include "app/ChatComposition.h"
#include "app/ChatWiring.h"
#include "app/LinkOpener.h"
#include "app/PreferenceCommands.h"
#include "app/WorkflowWiring.h"
#include "app/WritingCommands.h"

#include "agent/AgentChatRoute.h"
#include "agent/RAGQualityTester.h"
#include "agent/ReActChatAgent.h"
#include "agent/tools/BrainToolStore.h"
#include "agent/tools/ChatContentExporter.h"
#include "ai/completions/OpenAIWrapper.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/offline/OfflineRuntime.h"
#include "ai/provider/BaseAIProvider.h"
#include "ai/provider/ProviderTimeouts.h"
#include "ai/settings/LaunchSettings.h"
#include "app/AssistantActionsWiring.h"
#include "app/ChatScreenWiring.h"
#include "app/CompositionSteps.h"
#include "app/ExportWiring.h"
#include "app/SupportWiring.h"
#include "assistant/AssistantChatRoute.h"
#include "assistant/AssistantIntroduction.h"
#include "assistant/AssistantRoute.h"
#include "assistant/AssistantTraceLog.h"
#include "assistant/ChoiceAskFeed.h"
#include "assistant/SupportClients.h"
#include "assistant/cards/AssistantWelcomeCopy.h"
#include "assistant/queries/CrossBrainSearchService.h"
#include "assistant/queries/StoreBrainFileRecords.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainViewModel.h"
#include "brain/StorageFolders.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/settings/OfflineModelReadiness.h"
#include "chat/BrainFileErrorReporting.h"
#include "chat/ChatThreads.h"
#include "chat/MessageFetches.h"
#include "chat/ProviderTitleGenerator.h"
#include "chat/ViewModel.h"
#include "chat/composer/ChatInputModel.h"
#include "chat/composer/MentionEditorModel.h"
#include "chat/composer/WorkflowLookup.h"
#include "chat/screen/ChatReadinessCheckers.h"
#include "engagement/Survey.h"
#include "foundation/DebugLog.h"
#include "foundation/HttpClient.h"
#include "foundation/NotificationCenter.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "index/segments/TokenEstimate.h"
#include "index/vector/HybridRetrieval.h"
#include "ingest/ParserDispatch.h"
#include "ingest/web/PageFetching.h"
#include "platform/AccessKeys.h"
#include "platform/AlertService.h"
#include "platform/Clock.h"
#include "platform/SecretStore.h"
#include "platform/SpeechSynthesis.h"
#include "platform/desktop/ImageConversion.h"
#include "rag/BrainContext.h"
#include "rag/FollowUpSearchClassifier.h"
#include "rag/QueryClassifier.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "text/AppURLs.h"
#include "text/Edition.h"
#include "workflow/WorkflowChatRoute.h"

#include <QCoreApplication>
#include <QCoro/QCoroTimer>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QSet>
#include <QThread>
#include <QTimer>
#include <algorithm>
#include <mutex>

namespace corvane {

namespace chat_wiring_detail {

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

/// The chat session's models over the program's providers and model choice.
class SessionModels : public chat::ChatModelSource
{
public:
    SessionModels(std::shared_ptr<SharedProviders> shared, chat::ChatSessionHost& host,
        std::shared_ptr<OfflineRuntime> offline, std::shared_ptr<SyncedKeyValueStore> synced,
        std::shared_ptr<UserDefaults> defaults)
        : m_shared(std::move(shared))
        , m_host(host)
        , m_offline(std::move(offline))
        , m_synced(std::move(synced))
        , m_defaults(std::move(defaults))
    { }

    // The session talks on a copy of the service's adapter, so its conversation is its own.
    std::shared_ptr<BaseAIProvider> providerFor(const ModelPreference& model) override
    {
        return m_shared->chatCopy(model);
    }
    QCoro::Task<void> providerArrival(ModelPreference model) override
    {
        const std::optional<AIProviderEnum> kind = model.providerKind();
        return kind ? m_shared->adapterArrival(*kind) : composition_steps::nothingToDo();
    }
    void applyModel(const ModelPreference& model) override { m_host.applyModel(model); }
    ModelPreference defaultChatModel() const override
    {
        return FeatureModelStorage(*m_synced, m_defaults.get(), isTovalo()).getDefaultChatModel();
    }
    void messageSending() override
    {
        if (m_offline->loadingAlert) {
            m_offline->loadingAlert->forgetAnswers();
        }
    }

private:
    std::shared_ptr<SharedProviders> m_shared;
    chat::ChatSessionHost& m_host;
    std::shared_ptr<OfflineRuntime> m_offline;
    std::shared_ptr<SyncedKeyValueStore> m_synced;
    std::shared_ptr<UserDefaults> m_defaults;
};

/// The thread list's composer opens a new conversation of the session's brain for its message;
/// starting it drops the previous chat's attachments, as it drops its file filter. The session
/// chooses the model first, as for any move to a brain: a model the user picked in the list's
/// panel answers the message.
QCoro::Task<void> startComposerChat(chat::ViewModel* session, std::optional<BrainItemNew> brain,
    chat::ChatThreads* threads, chat::ComposerSessionState* shared)
{
    session->updateChatViewModel(brain);
    if (Result<BrainMessages> created = threads->ops().startNewChat(threads->session().currentModel); !created) {
        print(QStringLiteral("New chat failed"), created.error().message());
    }
    shared->droppedFiles.set({});
    co_return;
}

} // namespace chat_wiring_detail

ChatWiring::ChatWiring(ChatWiringServices services, ChatWiringParts parts)
    : m_services(std::move(services))
    , m_parts(std::move(parts))
{ }

ChatWiring::~ChatWiring() = default;

void ChatWiring::make()
{
    const ChatWiringServices& e = m_services;
    m_brainFileErrors = makeBrainFileErrorReporting(*e.stores, e.defaults, e.brainPaths);
    // One developer trace for the whole chat: the route notes why the sorter let a message
    // through, and the line is written when the thread store saves that message's row.
    m_traceLog = std::make_shared<assistant::AssistantTraceLog>(assistant::AssistantTraceLog::defaultFilePath(),
        [defaults = e.defaults] { return defaults->boolValue(QStringLiteral("AssistantTraceLogEnabled")); });
    m_chatThreads = makeChatThreads(*e.stores, e.providerFactory, e.defaults);
    // The pickers offer what the stored threads carry from the first chat screen on.
    adoptThreadSystemMessages(e.systemMessages, *e.stores);
    std::shared_ptr<AgentChatRoute> agent = makeAgentRoute(e.stores->main(), *e.brainPaths, e.defaults, e.synced,
        e.http, e.retrieval, e.queryClassifier, e.indexing->parsers, e.secrets, e.providerFactory, e.offline);
    m_chatSession = makeChatSession({ *m_chatThreads, *m_brainFileErrors, std::move(agent), *e.stores, e.clock,
        e.sharedProviders, e.brainContext, e.indexing->hub, e.http, e.defaults, e.synced, *e.brainPaths,
        e.notifications, e.offline, e.alerts, e.parsers, *e.redactor, e.fileChooser });
    makeComposerState(*m_chatSession);
}

void ChatWiring::indexingRunEnded(const QString& brainName)
{
    m_indexingNotifier->indexingRunEnded(brainName);
}

void ChatWiring::makeComposerState(chat::ViewModel& session)
{
    m_composerState = std::make_unique<chat::ComposerSessionState>();
    // The newest reply's question shows its options above the composer.
    m_choiceAskFeed = std::make_unique<ChoiceAskFeed>(session, *m_composerState, this);
}

std::optional<QString> ChatWiring::pendingSlotKey(const QUuid& thread) const
{
    std::shared_ptr<assistant::AssistantChatRoute> route = m_assistantRoute.lock();
    if (!route) {
        return std::nullopt;
    }
    const std::optional<assistant::PendingSlotRequest> slot = route->pendingSlot(thread.toString(QUuid::WithoutBraces));
    return slot ? std::optional<QString>(slot->slotKey) : std::nullopt;
}

chat::ConversationProvider* ChatWiring::conversation() const
{
    // The threads are made before the session and ask nothing of it until it is made.
    return m_chatSession ? m_chatSession->conversation() : nullptr;
}

std::optional<ModelPreference> ChatWiring::defaultChatModel()
{
    const ModelPreference chosen = chatModelSwitchServices(chatScreenSources()).defaultChatModel();
    if (chosen.provider.isEmpty() || chosen.model.isEmpty()) {
        return std::nullopt;
    }
    return chosen;
}

chat::ChatInputServices ChatWiring::composerServices(chat::ChatInputMode mode)
{
    chat::ChatInputServices services;
    services.session = &chatSession();
    services.shared = &composerState();
    services.mode = mode;
    services.workflows = std::make_shared<chat::SqliteWorkflowLookup>(m_services.stores->main().filePath());
    services.defaults = m_services.defaults.get();
    services.notifications = m_services.notifications.get();
    // A file dropped on the text field goes where a drop on the chat sends it.
    chat::ViewModel* chat = &chatSession();
    QPointer<chat::ComposerSessionState> attachments(&composerState());
    QPointer<BrainViewModel> indexing(m_parts.brains.brains());
    services.onFilesDropped = [chat, attachments, indexing](const QList<QUrl>& urls) {
        if (!chat->session().selectedBrainId) {
            if (attachments) {
                attachments->attachFiles(urls);
            }
            return;
        }
        QStringList paths;
        for (const QUrl& url : urls) {
            paths << url.toLocalFile();
        }
        if (indexing && !paths.isEmpty()) {
            detach(indexing->startIndexing(paths), QStringLiteral("indexing files dropped on the composer"));
        }
    };
    if (mode == chat::ChatInputMode::chatListNewConversation) {
        chat::ChatThreads* threads = &chatThreads();
        chat::ComposerSessionState* shared = &composerState();
        chat::ViewModel* session = &chatSession();
        BrainViewModel* brains = m_parts.brains.brains();
        services.startNewChat = [session, brains, threads, shared] {
            std::optional<BrainItemNew> brain = brains ? brains->selectedBrain.get() : std::nullopt;
            return chat_wiring_detail::startComposerChat(session, std::move(brain), threads, shared);
        };
    }
    return services;
}

std::unique_ptr<chat::ChatThreads> ChatWiring::makeChatThreads(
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
    // A thread that opens with a model of its own switches the session to it; a new chat, and a
    // title asked for a thread stored without a model, take the default this wiring gives.
    services.host = this;
    return std::make_unique<chat::ChatThreads>(stores.chat(), std::move(services));
}

ChatScreenSources ChatWiring::chatScreenSources()
{
    const ChatWiringServices& e = m_services;
    QPointer<ChatWiring> self(this);
    return ChatScreenSources { *m_chatSession, *m_chatThreads, *e.stores, m_parts.brains.brains(),
        m_parts.menus.dynamicMenus(), e.defaults, e.synced, e.sharedProviders, e.systemMessages, e.brainPaths,
        e.offline, e.alerts, e.providerHealth, e.notifications, m_parts.offlineOffers,
        [self](const QString& pane) {
            if (self) {
                Q_EMIT self->preferencesRequested(pane);
            }
        },
        m_brainFileErrors.get(), m_parts.brains.suggestedQuestionSources(),
        m_parts.brains.sharedQuestionGenerator().get(), m_composerState.get() };
}

QStringList ChatWiring::answerOutputFolders() const
{
    return agent::answerOutputFolders(m_services.brainPaths->getAppDirectory());
}

std::unique_ptr<chat::BrainFileErrorReporting> ChatWiring::makeBrainFileErrorReporting(
    StoreStacks& stores, std::shared_ptr<UserDefaults> defaults, std::shared_ptr<FilePathHub> paths)
{
    chat::BrainFileErrorReportingServices services;
    services.defaults = std::move(defaults);
    services.brainsDirectory = [paths = std::move(paths)] {
        return paths->getBrainsDirectory();
    };
    // Asked from the chat screen's background check too: a worker reads what the GUI thread last read.
    QPointer<chat_wiring_detail::BrainReadinessSnapshot> snapshot(
        new chat_wiring_detail::BrainReadinessSnapshot(stores));
    services.findBrain = [snapshot](const QString& safeName) -> std::optional<chat::BrainReadinessRecord> {
        return snapshot ? snapshot->find(safeName) : std::nullopt;
    };
    auto reporting = std::make_unique<chat::BrainFileErrorReporting>(std::move(services));
    connect(&stores.main(), &ObjectStore::didSave, reporting.get(),
        [reporting = reporting.get()](const StoreChanges& changes) { reporting->contextDidSave(changes); });
    return reporting;
}

std::shared_ptr<AgentChatRoute> ChatWiring::makeAgentRoute(ObjectStore& main, const FilePathHub& paths,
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
        return chat_wiring_detail::classifiedQueryType(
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
            return chat_wiring_detail::readAgentSecret(secrets, accessKeyCorvaneAIService, accessKeyCorvaneAI);
        };
        image.serviceKey = [secrets] {
            return chat_wiring_detail::readAgentSecret(
                secrets, accessKeyCorvaneAIService, QStringLiteral("imageServiceKey"));
        };
        image.pngFromImage = &convertImageToPng;
        return image;
    };
    // The agent exports as the reply's export sheet does: same exporters, same folder.
    tools->exporter = std::make_shared<agent::ChatContentExporter>(m_parts.exports.environment());
    // The agent asks the support service through the one client the support screen uses.
    tools->support = std::make_shared<AgentSupportChatClient>(m_parts.support.sharedApi());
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
    m_ragQualityTester = chat_wiring_detail::makeRAGQualityTester(std::move(synced), defaults, http, std::move(factory),
        offline, agentServices, tools, m_services.webSearchResultsPage);
    return std::make_shared<AgentChatRoute>(
        std::move(http),
        [defaults, page = m_services.webSearchResultsPage] {
            return AppEnvironment::webSearchSettingsOf(defaults.get(), page);
        },
        std::move(agentServices), std::move(tools));
}

std::unique_ptr<chat::ViewModel> ChatWiring::makeChatSession(ChatSessionDependencies dependencies)
{
    chat::ChatThreads& threads = dependencies.threads;
    chat::BrainFileErrorReporting& brainFiles = dependencies.brainFiles;
    StoreStacks& storeStacks = dependencies.stores;
    const FilePathHub& paths = dependencies.paths;
    std::shared_ptr<AgentChatRoute> agent = dependencies.agent;
    std::shared_ptr<Clock> clock = dependencies.clock;
    std::shared_ptr<SharedProviders> shared = dependencies.shared;
    std::shared_ptr<BrainContextService> brainContext = dependencies.brainContext;
    std::shared_ptr<IndexingHub> hub = dependencies.hub;
    std::shared_ptr<HttpClient> http = dependencies.http;
    std::shared_ptr<UserDefaults> defaults = dependencies.defaults;
    std::shared_ptr<SyncedKeyValueStore> synced = dependencies.synced;
    std::shared_ptr<NotificationCenter> notifications = dependencies.notifications;
    std::shared_ptr<OfflineRuntime> offline = dependencies.offline;
    std::shared_ptr<AlertService> alerts = dependencies.alerts;
    std::shared_ptr<ParserDispatch> parsers = dependencies.parsers;
    std::shared_ptr<FileChooser> chooser = std::move(dependencies.chooser);
    const ProviderRedactor* redactor = &dependencies.redactor;
    chat::ViewModelServices services;
    services.threads = &threads;
    services.clock = std::move(clock);
    // A turn waits for the service as long as one send may stay silent, and no longer in all.
    services.firstAnswerLimit = ProviderTimeouts::fromSettings(defaults.get()).generation;
    StoreStacks* stores = &storeStacks;
    services.brainContext = brainContext;
    services.brainFiles = &brainFiles;
    services.agent = std::move(agent);
    // Every message is first offered to the assistant actions; what they do not claim goes on to
    // the ordinary answer.
    AssistantActionsWiring actionWiring;
    actionWiring.stores = stores;
    // Read at each operation: the brain controller is made over a main store that opened.
    actionWiring.controller = [brains = &m_parts.brains] {
        return brains->brains();
    };
    actionWiring.hub = std::move(hub);
    actionWiring.retrieval = std::move(brainContext);
    actionWiring.redaction = redactor;
    actionWiring.http = http;
    actionWiring.defaults = defaults;
    actionWiring.brainsDirectory = paths.getBrainsDirectory();
    actionWiring.supportAPI = m_parts.support.sharedApi();
    actionWiring.tovalo = isTovalo();
    actionWiring.chooser = std::move(chooser);
    actionWiring.host = this;
    // The chat without a brain searches every brain, as the assistant's search action does.
    actionWiring.crossBrainSearch = makeCrossBrainSearch(actionWiring.stores, actionWiring.hub, actionWiring.retrieval,
        actionWiring.brainsDirectory, actionWiring.redaction);
    WebServices web;
    web.http = http;
    std::shared_ptr<CrossBrainSearchService> crossBrain = actionWiring.crossBrainSearch;
    chat::ChatSessionHost* host = this;
    services.models = std::make_shared<chat_wiring_detail::SessionModels>(shared, *host, offline, synced, defaults);
    services.defaultSystemMessage = LegacyModelTables::defaultSystemMessage;
    services.genericSystemMessage = BrainItemHub::genericSystemMessage();
    // Replies are read aloud when the desktop has a speech program.
    services.synthesizer = EspeakSpeechSynthesizer::find();
    services.offlineReadiness = std::make_shared<OfflineModelReadiness>(
        offlineReadinessServices(std::move(offline), alerts.get()), OfflineReadinessTexts::chat());
    std::shared_ptr<assistant::AssistantChatRoute> assistantRoute = makeAssistantRoute(stores, shared, m_traceLog,
        composition_steps::pickerModelSources(shared, m_parts.visibleModels),
        makeBrainAssistantActions(std::move(actionWiring)));
    // A local chat model picks actions itself for messages no pattern took.
    assistantRoute->setChatModel([host] { return host->openChatModel(); },
        [host]() -> std::shared_ptr<assistant::ModelSender> {
            std::shared_ptr<BaseAIProvider> api = host->openChatProvider();
            return api ? std::make_shared<assistant::ProviderModelSender>(api) : nullptr;
        });
    // The chat that started an indexing run hears when it ends.
    auto notifier = std::make_shared<assistant::AssistantIndexingNotifier>(&stores->main(), std::move(notifications));
    assistantRoute->setIndexingNotifier(notifier);
    m_indexingNotifier = notifier;
    services.assistantActions = assistantRoute;
    m_assistantRoute = assistantRoute;
    // A tagged workflow runs on the engine, its model calls on the turn's own provider copy.
    QPointer<WorkflowWiring> workflows(&m_parts.workflows);
    services.workflow = std::make_shared<WorkflowChatRoute>([workflows](std::shared_ptr<BaseAIProvider> provider) {
        return workflows ? workflows->workflowRunServices(std::move(provider)) : WorkflowRunServices {};
    });
    // The composition grounds every question from its first on: the route is there before it.
    m_chatComposition = std::make_unique<ChatComposition>(ChatComposition::Sources { stores, shared,
        std::move(crossBrain), makeBrainInstructionsReader(stores), std::move(parsers), web, assistantRoute });
    ChatComposition& seams = *m_chatComposition;
    auto session = std::make_unique<chat::ViewModel>(std::move(services), seams, seams, seams, nullptr);
    // Every reply that completes in a chat with a brain counts towards the satisfaction survey; a
    // chat without one, a failed or a stopped answer never does, whatever brain the window shows.
    engagement::CSATSurvey* survey = &m_parts.survey;
    connect(session.get(), &chat::ViewModel::brainReplyCompleted, survey,
        [survey](const ModelPreference& model, const QString& brain) {
            survey->triggerBrainChatSurveyIfEligible({ { QStringLiteral("model"), model.model },
                { QStringLiteral("provider"), model.provider }, { QStringLiteral("brainId"), brain } });
        });
    // A due survey waits for a quiet spell: none while an answer is on its way, nor while the user
    // types, clicks or scrolls anywhere in the program.
    QPointer<chat::ViewModel> answering(session.get());
    connect(session.get(), &ObservableObject::objectWillChange, survey, [survey, answering] {
        QTimer::singleShot(0, survey, [survey, answering] {
            if (answering) {
                survey->setAnswering(answering->hasActiveStreaming());
            }
        });
    });
    QCoreApplication::instance()->installEventFilter(survey);
    return session;
}

void ChatWiring::injectAssistantIntroductionIfPending()
{
    // The connect action is offered in every edition but Tovalo.
    corvane::injectAssistantIntroductionIfPending(*m_chatThreads, *m_chatSession, *m_services.defaults, !isTovalo(),
        assistant::AssistantWelcomeCopy::loadStored(assistant::AssistantWelcomeCopy::promptDocumentPath()));
}

ModelPreference ChatWiring::openChatModel() const
{
    return m_chatSession->api() ? m_chatSession->api()->getModelPreference() : ModelPreference();
}

std::shared_ptr<BaseAIProvider> ChatWiring::openChatProvider() const
{
    return m_chatSession->api();
}

void ChatWiring::applyModel(const ModelPreference& preference)
{
    chat::applyChatModelChoice(*m_chatSession, preference, chatModelSwitchServices(chatScreenSources()));
}

void ChatWiring::switchChatModel(const QString& provider, const QString& model)
{
    const ModelPreference chosen { provider, model };
    FeatureModelStorage storage(*m_services.synced, m_services.defaults.get(), isTovalo());
    storage.saveSelection(chosen, QStringLiteral("accuracyZazedEdod"));
    // The same switch as the chat's own model menu: the open chat answers with the new model
    // from its next message, with a copy of its own and the thread replayed into it.
    applyModel(chosen);
}

void ChatWiring::setOpenChatTone(const QString& tone)
{
    m_chatSession->onTapToneSettings(tone);
}

bool ChatWiring::openUrl(const QUrl& url)
{
    // The shell sets the desktop's opener after the delegate is made: asked at the time of opening.
    return m_parts.links.open(url);
}

void ChatWiring::openBrainSettings(const QUuid& brainId)
{
    Q_EMIT mainWindowRequested(QStringLiteral("dashboard"));
    // The window's observer must exist before the notice is posted: it comes up first.
    QTimer::singleShot(300, this, [notices = m_services.notifications, brainId] {
        notices->post(QStringLiteral("openBrainSettingsForBrain"),
            QVariantMap { { QStringLiteral("brainID"), QVariant::fromValue(brainId) } });
    });
}

void ChatWiring::openPreferences(const QString& pane)
{
    Q_EMIT preferencesRequested(pane);
}

void ChatWiring::snippetsChanged()
{
    m_parts.preferences.refreshSnippets();
}

} // namespace corvane
