#pragma once

#include "brain/settings/BrainSettingsController.h"

#include "chat/SuggestedQuestions.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UsageLog.h"
#include "ui/shell/AppEnvironment.h"

#include <QObject>
#include <QTimer>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class AgentChatRoute;
class AlertService;
class Analytics;
struct ApiKeyStores;
struct IndexingRunEnd;
class AppState;
class Clipboard;
class Clock;
class FileChooser;
class GlobalHotKeys;
class HttpClient;
class IndexingHub;
class LocalNotifications;
class ParserCaller;
class ProviderRedactor;
class SecretStore;
class WritingHost;
class ObjectStore;
class BaseAIProvider;
class DynamicMenus;
class ExportWiring;
class FrontApplicationTracker;
struct FrontApplication;
class HotKeys;
class ArcQuestionGenerator;
class BrainNotes;
class BrainViewModel;
struct BrainViewModelServices;
class ChatComposition;
struct ChatScreenSources;
class AutoSyncService;
class SnippetsManager;
class StoreStacks;
class VisibleModelStore;
class NotificationResponder;
class SelectionCapture;
class UpdateChecks;
class WorkflowStorage;
class WorkflowViewModel;
namespace onboarding {
class OnboardingBrainBackend;
}
struct WorkflowRunServices;
namespace agent {
class RAGQualityTester;
}
namespace support {
class SupportChatManager;
}
namespace engagement {
class CSATSurvey;
class EngagementNotifications;
} // namespace engagement
class AudioRecorder;
struct TranscriptionServices;
namespace assistant {
class AssistantChatRoute;
class AssistantIndexingNotifier;
class AssistantTraceLog;
} // namespace assistant
class ChoiceAskFeed;
class DataSensitivityStore;
class RedactionSettings;
namespace chat {
class BrainFileErrorReporting;
class ChatThreads;
class ComposerSessionState;
class ViewModel;
struct ChatInputServices;
enum class ChatInputMode;
} // namespace chat

/// The application delegate: owns the program-wide state and runs the launch sequence once the
/// event loop is up. Lives on the GUI thread for the whole process.
///
/// It is built in one fixed order over a composed environment (see the constructor): where brain
/// data lives, the models the user left unticked, the interface state, support, the stores'
/// opening, over a main store that opened the workflows and the brains (snippets, brain
/// controller, menus), exports, the notes filed into brains, the chat, the offers of on-device
/// models, the data sensitivity and the update checks. The launch runs the launch jobs and starts
/// the periodic work.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    /// Throws `AppException` naming every required service `environment` lacks
    /// (`AppEnvironment::missingServices`): the program then does not start.
    explicit AppDelegate(AppEnvironment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    /// Runs the launch sequence; called once, after the event loop has started.
    void applicationDidFinishLaunching();
    /// Called when the application is about to quit; nothing is flushed here because every store
    /// writes when it changes.
    void applicationWillTerminate();

    bool hasFinishedLaunching() const { return m_launched; }
    /// Called by each launch job that reports back when it ends.
    void jobFinished();
    /// The launch jobs that read brain folders or records; started once the brain-folder
    /// migration has ended, so none of them reads a folder the migration is still moving.
    /// `backfill`: the fully-loaded back-fill is due (its progress is on screen already).
    void runJobsAfterBrainMigration(bool backfill);
    /// Announces `launchWindowDue` (an existing user's launch without a brain notice, once the
    /// stores are open): at once, or after the environment's delay when one is set.
    void scheduleLaunchWindow();
    const AppEnvironment& environment() const { return m_environment; }
    /// The program's object stores; the delegate opens the main and chat stores as it is made.
    StoreStacks& stores() { return *m_environment.stores; }
    /// The models the user left unticked per provider; the model lists read it.
    VisibleModelStore& visibleModels() { return *m_visibleModels; }
    /// Files text into a brain of the main store as a dated note and indexes it through the brain
    /// controller (refused while the main store has not opened).
    BrainNotes& brainNotes() { return *m_notes; }
    /// The chat session's threads over the chat store; made with the delegate.
    chat::ChatThreads& chatThreads() { return *m_chatThreads; }
    /// The chat session over those threads: sending, answers, stop and retry. Made with the threads.
    chat::ViewModel& chatSession() { return *m_chatSession; }
    /// The folders where answers leave the files they make (exports, generated images): the only
    /// places a reply's file may be opened from.
    QStringList answerOutputFolders() const;
    /// Whether a brain's index files are there and whether it holds only instructions.
    chat::BrainFileErrorReporting& brainFileErrorReporting() { return *m_brainFileErrors; }
    /// The main window's chat-screen state the composer shares with the screen's other views.
    chat::ComposerSessionState& composerState() { return *m_composerState; }
    /// What a composer of the main window is built over: the chat session, the shared state, the
    /// workflows of the main store for "@", the user defaults and the notifications. The host adds
    /// its own actions (send, add source) before it builds the `ChatInputView`.
    chat::ChatInputServices composerServices(chat::ChatInputMode mode);
    /// What the main window's chat screen is built over: the chat session and threads, the stores,
    /// the brain controller and menus, the services its readiness checks ask, and the preferences
    /// window (through `preferencesRequested`).
    ChatScreenSources chatScreenSources();
    /// The brain controller over the main and chat stores; none until the main store has opened.
    BrainViewModel* brains() { return m_brains.get(); }
    /// The folder sync of the brains (also the user's "Sync Now"); none without indexing.
    AutoSyncService* autoSyncService() { return m_autoSyncRun.get(); }
    /// The suggested questions of each brain, made after its indexing runs.
    ArcQuestionGenerator* questionGenerator() { return m_questions.get(); }
    /// Where the empty chat lists take their questions from: the cached ones of the brain of that
    /// name, and the user's role.
    chat::QuestionSources suggestedQuestionSources() const;
    /// What the brain settings sheet is built over: the brain controller and its store, the
    /// per-feature model choices, the redaction switch, the on-device engine and the file manager.
    BrainSettingsServices brainSettingsServices();
    /// The one offer of on-device models of this launch: each model is offered once, whichever
    /// screen found it missing.
    std::shared_ptr<OfflineModelReadiness> offlineModelOffers() const { return m_offlineOffers; }
    /// The desktop's opener of addresses (set by the views' shell before launch).
    void setUrlOpener(std::function<bool(const QUrl&)> openUrl) { m_openUrl = std::move(openUrl); }
    /// Opens an address in the user's browser; false when it could not.
    bool openUrl(const QUrl& url) const { return m_openUrl && m_openUrl(url); }
    /// The agent's retrieval quality harness over the chat model and the agent's tools.
    agent::RAGQualityTester& ragQualityTester() const { return *m_ragQualityTester; }
    /// Posts the assistant's introduction thread when one is pending (a new chat window calls it).
    void injectAssistantIntroductionIfPending();
    /// The services registered at launch (the indexing hub and the brain folder paths).
    const ServiceRegistry& services() const { return m_services; }

    /// The release and key checks; their six-hour schedule starts at launch when a feed is set.
    UpdateChecks& updateChecks() const { return *m_updates; }
    /// The user changed the OpenAI key: checked at once against the service.
    void changeOpenAIKey(const QString& key);
    /// Maintenance commands: each asks first and reports what it did.
    void clearICloudKeyValueStore();
    void deleteAllData();
    /// Posts a notification at once (a later one replaces it).
    void showCustomNotification(const QString& title, const QString& body);
    /// Where clicks on the program's notifications go; set at launch.
    NotificationResponder* notificationResponder() const { return m_notificationResponder.get(); }
    /// The launch-at-login preference changed (or the launch applies it).
    void updateLanuchAtLogin();
    /// Takes the front application's selection and pastes replies back: the writing host's.
    SelectionCapture& selectionCapture();
    /// What every export is made with: the reply's export sheet, the agent's and the workflows'
    /// export tools share its exporters and folder.
    ExportWiring& exports() const { return *m_exports; }
    /// Keeps text captured from another application as a note of the brain and asks for its
    /// indexing; a brain that is missing or shared by someone else gets the note file but an
    /// error for the user.
    void addTextToBrain(const QString& brainName, const QString& text, const QString& appId, const QString& url,
        const QString& windowTitle);

    /// Runs the built-in writing action titled `title` on `text`, or on the front application's
    /// selection when no text is given; an empty text runs nothing.
    void runWritingAction(const QString& title, const std::optional<QString>& text);
    /// The tone, snippet, preset and brain lists the menus show; none until the main store has opened.
    DynamicMenus* dynamicMenus() const { return m_menus.get(); }
    /// The stored snippets changed: the snippet cache is dropped and the menus and shortcuts rebuilt.
    void refreshSnippets();

    // ---- background services ----
    /// The failed AI action kept for the support e-mail, taken once.
    QString getLastFailedActionAndModel();
    /// Brain auto-sync every four hours unless the global switch is off.
    void scheduleAutoSync();
    bool isAutoSyncScheduled() const;
    /// First run only: brain data goes to the cloud folder when there is one.
    void checkIcloudSaveoption();
    /// Tells the analytics service the user's profile, when the user allows analytics.
    void saveUserProfile();
    /// Names the installation to the analytics by its anonymous id, once per run while the user
    /// allows analytics.
    void identifyInstallation(const UsageProperties& userProperties = {});
    /// The Preferences switch turned notifications on: asks the desktop when it was not asked yet.
    void askNotificationPermissionFromPreferences();
    /// Once per synced account: the local crash reports carry the analytics identity.
    void setCrashReportUser();
    static inline const QString crashReportUserKey = QStringLiteral("setCrashReportUser");
    /// The in-app tips keep no datastore here, so there is nothing to set up before they show.
    void activateTipKit() { }

    /// The example brain of the maker's support pages, once per machine (the flag
    /// "didCreateDemoSupportBrain"; a brain of that name in any case counts as made). It is a job
    /// of the program's with a brain controller of its own, so it saves the pages and starts their
    /// indexing after the onboarding window has gone; the flag is set once the pages are saved.
    /// The support site's address is the setting "demoSupportHost" (the maker's when unset).
    void createDemoSupportBrainIfNeeded();
    static inline const QString demoSupportBrainCreatedKey = QStringLiteral("didCreateDemoSupportBrain");
    static inline const QString demoSupportHostKey = QStringLiteral("demoSupportHost");
    /// The onboarding brain's road into the program's brains, indexing runs, retrieval and
    /// providers, with a brain controller of its own; one per onboarding window.
    std::unique_ptr<onboarding::OnboardingBrainBackend> makeOnboardingBrain();

    /// The user's data-sensitivity level over the redaction switch.
    DataSensitivityStore& dataSensitivity() { return *m_dataSensitivity; }

    /// The interface state shared with the windows, and the values one action leaves for the next.
    AppState& state() { return *m_state; }
    /// The system-wide shortcuts; their handlers are set at launch.
    HotKeys& hotKeys() { return *m_hotKeys; }
    /// Registers the handlers of the named shortcuts (once, at launch).
    void setupHotKeys();
    /// The application now in front, by display name: listed ones pause the shortcuts.
    void pauseHotkeys(const QString& activeApp);
    /// Another application came to the front: the release check when due, the shortcuts' pause,
    /// the known applications, and `activeAppChanged` for the shell's panels.
    void activeAppDidChange(const FrontApplication& application);
    /// The identifier of the application that last came to the front ("" when none or unnamed).
    const QString& activeApp() const { return m_activeApp; }
    /// Watches which application is in front; made at launch.
    FrontApplicationTracker* frontApplications() const { return m_frontApplications.get(); }
    /// Who asks the program to quit.
    enum class QuitRoad
    {
        /// The status menu's or the preferences' Quit.
        menu,
        /// The quit key.
        quitKey,
        /// The desktop session or the system ending the process (a termination signal): nobody is
        /// there to answer a question.
        sessionEnd,
    };
    /// Whether quitting goes ahead. Only the quit key asks first: the menus' entries quit at once,
    /// unless a brain is being indexed, which they ask about too. The session's end asks nothing
    /// and always agrees. Agreed, a running indexing run is stopped after the batch in hand and its
    /// brain saved (rows and files agreeing) before this answers.
    QCoro::Task<bool> applicationShouldTerminate(QuitRoad road);
    static inline const QString quitQuestion = QStringLiteral("Are you sure you want to quit?");
    static inline const QString quitWhileIndexingQuestion = QStringLiteral("A brain is being indexed. Quit anyway?");
    /// How long quitting waits for a stopped run to save its brain.
    static constexpr std::chrono::seconds indexingStopWait { 60 };

    /// The setting whose non-empty value turns the debug log on, read once per launch.
    static inline const QString traceSwitchKey = QStringLiteral("printTraceForTestinVostan");
    /// The base address of the static file host that serves the assistant's prompt document.
    static inline const QString assistantPromptsHostKey = QStringLiteral("assistantPromptsHost");

Q_SIGNALS:
    void didFinishLaunching();
    /// The first launch: the onboarding window is due.
    void onboardingRequested();
    /// The example brain's job has ended: its pages saved and its indexing run over (`started`),
    /// or refused.
    void demoSupportBrainFinished(bool started);
    /// An earlier user's brains still need the old version's migration: the notice window is due
    /// (once per installation).
    void brainMigrationNoticeNeeded();
    /// An existing user's launch is a few seconds old, no brain notice was due and the user lets
    /// the main window open after launch: the shell opens it on the chat unless one is open.
    void launchWindowDue();
    /// Long launch work runs: a progress window with `title` is due until `progressLoaderClosed`.
    void progressLoaderRequested(const QString& title);
    void progressLoaderClosed();
    /// Every launch job that reports back has done so (the run-once loads, the token move, the
    /// back-fill).
    void launchJobsFinished();
    /// A captured note was written for the brain; its indexing is due.
    void noteReadyForIndexing(const QUuid& brainId, const QString& notePath);

    // ---- windows the shortcuts and menus ask for; the shell opens them ----
    void commandPaletteRequested();
    /// The main window on `segment` ("chat", "home", "workflow"…).
    void mainWindowRequested(const QString& segment);
    /// The main window on the chat with this brain: the brain of that id when one is given (two
    /// brains may share a name), else the brain of that name.
    void brainChatRequested(const QString& brainName, const QUuid& brainId);
    /// The preferences window on the pane of this title.
    void preferencesRequested(const QString& pane);
    void transcribeWindowRequested();
    void emailTemplateRequested();
    void blogTemplateRequested();
    /// Run the built-in writing action titled `title` on the selection of the application in front.
    void writingActionRequested(const QString& title);
    /// The four-hourly brain auto-sync is due.
    void autoSyncDue();
    /// `activeAppDidChange` ran: `bundleId` and `name` of the application now in front.
    void activeAppChanged(const QString& bundleId, const QString& name);

public:
    /// The workflow store and the builder's model; null until the main store is open.
    std::shared_ptr<WorkflowStorage> workflowStorage() const { return m_workflowStorage; }
    WorkflowViewModel* workflows() const { return m_workflows.get(); }
    /// The services of one workflow run started outside a chat: a fresh copy of the chat's model,
    /// a conversation of the run's own, the run record, the tools. One call per run.
    WorkflowRunServices workflowRunServices() const;
    /// As above, with the run's model calls going to `model` (the chat's copy for one turn).
    WorkflowRunServices workflowRunServices(std::shared_ptr<BaseAIProvider> model) const;
    /// Keeps a workflow's text as a note of the brain and queues the note for indexing.
    Result<void> addWorkflowNote(
        const QUuid& brainId, const QString& brainName, const QString& text, const QString& label);
    /// The recorder workflow audio agents record with; the shell supplies it (it shows a panel).
    void setWorkflowRecorder(std::shared_ptr<AudioRecorder> recorder) { m_workflowRecorder = std::move(recorder); }
    /// The microphone and speech model as one recording needs them, read at the time of asking.
    TranscriptionServices transcriptionServices() const;
    /// The support conversation and its client.
    support::SupportChatManager& supportChat() const { return *m_supportChat; }
    /// The brain-ready notices and reminders; null until launched.
    engagement::EngagementNotifications* brainNotices() const { return m_brainNotices.get(); }
    /// The satisfaction survey, asked after chats with brains.
    engagement::CSATSurvey& survey() const { return *m_survey; }

private:
    // ---- the construction sequence, in its order ----
    // Each step is handed the services it uses; the constructor's check has found every required
    // one, so a step never asks whether one is there.
    /// The models the user left unticked, over the stores (not opened yet).
    void makeVisibleModels(StoreStacks& stores);
    /// The interface state, the system-wide shortcuts (absent on Wayland: `systemKeys` may be null)
    /// and their route to the writing actions.
    void makeInterfaceState(ApiKeyStores keyStores, std::shared_ptr<GlobalHotKeys> systemKeys);
    /// The satisfaction survey and the one support conversation.
    void makeSupport(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
        std::shared_ptr<Clock> clock, std::shared_ptr<HttpClient> http, std::shared_ptr<ProviderRedactor> redactor);
    /// Opens the main and chat stores; a store that cannot open has told the user.
    void openStores(StoreStacks& stores);
    /// The workflow store over the main store's file, and the builder's model over it.
    void makeWorkflows(ObjectStore& main, SecretStore& secrets);
    /// Over a main store that opened: the snippets and the brain controller over `controller`.
    void makeBrains(BrainViewModelServices controller, ObjectStore& main, std::shared_ptr<IndexingRunServices> indexing,
        std::shared_ptr<IntegrationSources> sources, OfflineRuntime& offline,
        std::shared_ptr<ArcQuestionGenerator> questions);
    /// The brain controller and the folder sync of its brains.
    void makeBrainController(BrainViewModelServices services, ObjectStore& main,
        std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<IntegrationSources> sources,
        OfflineRuntime& offline, std::shared_ptr<ArcQuestionGenerator> questions);
    std::shared_ptr<ArcQuestionGenerator> makeQuestionGenerator(std::shared_ptr<UserDefaults> defaults,
        std::shared_ptr<SyncedKeyValueStore> synced, const FilePathHub& paths, std::shared_ptr<Analytics> analytics,
        std::shared_ptr<AIProviderFactory> factory);
    /// The status menu's tone, snippet, preset and brain lists over the main store.
    void makeDynamicMenus(ObjectStore& main, UserDefaults& settings, std::shared_ptr<AIEntries> entries,
        std::shared_ptr<WritingHost> host);
    void makeExports(std::shared_ptr<AIEntries> entries, std::shared_ptr<FilePathHub> paths,
        std::shared_ptr<const LanguageIdentifier> language, std::shared_ptr<Clipboard> clipboard,
        std::shared_ptr<AlertService> alerts);
    /// The notes the palette and the transcription window file into a brain.
    void makeWriting(
        std::shared_ptr<AIEntries> entries, std::shared_ptr<FilePathHub> paths, std::shared_ptr<Clock> clock);
    // The chat: its threads, its session and the composer's shared state, over the open stores.
    std::unique_ptr<chat::BrainFileErrorReporting> makeBrainFileErrorReporting(
        StoreStacks& stores, std::shared_ptr<UserDefaults> defaults, std::shared_ptr<FilePathHub> paths);
    std::unique_ptr<chat::ChatThreads> makeChatThreads(
        StoreStacks& stores, std::shared_ptr<AIProviderFactory> factory, std::shared_ptr<UserDefaults> defaults);
    /// The agent route of the chat, over the main store's brains; also makes the quality harness.
    std::shared_ptr<AgentChatRoute> makeAgentRoute(ObjectStore& main, const FilePathHub& paths,
        std::shared_ptr<UserDefaults> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
        std::shared_ptr<HttpClient> http, std::shared_ptr<HybridRetrieval> retrieval,
        std::shared_ptr<QueryClassifier> classifier, std::shared_ptr<ParserCaller> parsers,
        std::shared_ptr<SecretStore> secrets, std::shared_ptr<AIProviderFactory> factory,
        std::shared_ptr<OfflineRuntime> offline);
    /// The chat session; `chooser` is absent until the window layer sets one. `redactor` decides
    /// which brains the chat without a brain may search.
    std::unique_ptr<chat::ViewModel> makeChatSession(chat::ChatThreads& threads,
        chat::BrainFileErrorReporting& brainFiles, std::shared_ptr<AgentChatRoute> agent, StoreStacks& storeStacks,
        std::shared_ptr<Clock> clock, std::shared_ptr<SharedProviders> shared,
        std::shared_ptr<BrainContextService> brainContext, std::shared_ptr<IndexingHub> hub,
        std::shared_ptr<HttpClient> http, std::shared_ptr<UserDefaults> defaults,
        std::shared_ptr<SyncedKeyValueStore> synced, const FilePathHub& paths,
        std::shared_ptr<NotificationCenter> notifications, std::shared_ptr<OfflineRuntime> offline,
        std::shared_ptr<AlertService> alerts, std::shared_ptr<ParserDispatch> parsers,
        std::shared_ptr<FileChooser> chooser, const ProviderRedactor* redactor);
    void makeComposerState(chat::ViewModel& session);
    void makeOfflineOffers(std::shared_ptr<OfflineRuntime> offline, std::shared_ptr<AlertService> alerts);
    void makeDataSensitivity(
        UserDefaults& defaults, SyncedKeyValueStore& synced, std::shared_ptr<BrainDirectorySnapshot> brains);
    /// The release and key checks; nothing is asked before the launch.
    void makeUpdateChecks(
        std::shared_ptr<HttpClient> http, std::shared_ptr<UserDefaults> defaults, std::shared_ptr<Clock> clock);
    /// The chat that started an indexing run and the brain's notice hear when it ends.
    void observeIndexingRuns(NotificationCenter& notifications);

    // ---- the launch ----
    /// Registers the indexing services and checks that every one the program resolves is there.
    void registerIndexingServices();
    void runStoreLaunchJobs(bool firstRun);
    /// Takes the remote copy of the assistant's prompt document when its host is known.
    void refreshAssistantPrompts();
    /// What a brain controller is built over (the program's one, and the example brain's and the
    /// onboarding's own, which take the environment's services).
    BrainViewModelServices brainControllerServices(StoreStacks& stores, const FilePathHub& paths,
        std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<PIIRedactor> redactor,
        std::shared_ptr<RedactionStatsManager> stats, std::shared_ptr<BrainDirectorySnapshot> redactionBrains,
        std::shared_ptr<SharedProviders> shared, std::shared_ptr<HttpClient> http,
        std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<UserDefaults> defaults,
        std::shared_ptr<FileChooser> chooser, SecretStore& secrets);
    BrainViewModelServices brainControllerServices();
    void startPeriodicWork();
    /// Fills the known applications and starts following the front one.
    void trackFrontApplication();
    /// The brain notices over the platform's notifications; clicks on them open the brain's chat.
    void makeBrainNotices(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<LocalNotifications> notifications,
        std::shared_ptr<Clock> clock, StoreStacks& stores, AlertService& alerts);
    /// An indexing run of the brain of that name ended: its brain-ready notice.
    void noticeIndexingEnded(const IndexingRunEnd& end);

    AppEnvironment m_environment;
    std::shared_ptr<VisibleModelStore> m_visibleModels;
    ServiceRegistry m_services;
    std::unique_ptr<chat::ChatThreads> m_chatThreads;
    /// The session's brains, classifiers and inputs: made with it, gone after it.
    std::unique_ptr<ChatComposition> m_chatComposition;
    std::unique_ptr<chat::ViewModel> m_chatSession;
    std::unique_ptr<chat::BrainFileErrorReporting> m_brainFileErrors;
    std::unique_ptr<chat::ComposerSessionState> m_composerState;
    /// The assistant's route of the chat session: where the composer learns which slot it waits for.
    std::weak_ptr<assistant::AssistantChatRoute> m_assistantRoute;
    /// Made with the chat session's assistant route.
    std::shared_ptr<assistant::AssistantIndexingNotifier> m_indexingNotifier;
    /// The developer trace of how each chat turn was answered, shared by the route and the thread store.
    std::shared_ptr<assistant::AssistantTraceLog> m_traceLog;
    std::unique_ptr<ChoiceAskFeed> m_choiceAskFeed;
    std::unique_ptr<SnippetsManager> m_snippets;
    std::shared_ptr<ArcQuestionGenerator> m_questions;
    std::unique_ptr<BrainViewModel> m_brains;
    std::unique_ptr<BrainNotes> m_notes;
    std::shared_ptr<OfflineModelReadiness> m_offlineOffers;
    /// Runs when `autoSyncDue` fires.
    std::unique_ptr<AutoSyncService> m_autoSyncRun;
    std::function<bool(const QUrl&)> m_openUrl;
    int m_pendingJobs = 0;
    std::unique_ptr<UpdateChecks> m_updates;
    std::unique_ptr<NotificationResponder> m_notificationResponder;
    bool m_launched = false;
    bool m_identified = false;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<HotKeys> m_hotKeys;
    std::unique_ptr<DynamicMenus> m_menus;
    QTimer* m_autoSync = nullptr;
    std::shared_ptr<WorkflowStorage> m_workflowStorage;
    std::shared_ptr<AudioRecorder> m_workflowRecorder;
    std::unique_ptr<WorkflowViewModel> m_workflows;
    std::unique_ptr<agent::RAGQualityTester> m_ragQualityTester;
    std::unique_ptr<FrontApplicationTracker> m_frontApplications;
    QString m_activeApp;
    std::unique_ptr<RedactionSettings> m_sensitivityRedaction;
    std::unique_ptr<DataSensitivityStore> m_dataSensitivity;
    std::shared_ptr<support::SupportChatManager> m_supportChat;
    std::unique_ptr<engagement::EngagementNotifications> m_brainNotices;
    std::unique_ptr<engagement::CSATSurvey> m_survey;
    std::unique_ptr<ExportWiring> m_exports;
};

} // namespace corvane
