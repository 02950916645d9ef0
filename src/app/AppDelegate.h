#pragma once

#include "brain/settings/BrainSettingsController.h"

#include "app/AppEnvironment.h"
#include "app/LinkOpener.h"
#include "chat/SuggestedQuestions.h"
#include "foundation/ServiceRegistry.h"
#include "foundation/UsageLog.h"
#include "host/ClassicHost.h"
#include "host/DashboardHost.h"
#include "host/MainWindowHost.h"
#include "host/OnboardingWindowHost.h"
#include "host/OverlayHost.h"
#include "host/PaletteHost.h"
#include "host/PreferencesHost.h"
#include "host/ShellHost.h"
#include "host/SupportHost.h"
#include "host/TemplateHost.h"
#include "host/TranscriptionHost.h"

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
class AppLifecycle;
class BrainWiring;
class ChatWiring;
class DemoSupportBrainJob;
class HotKeyWiring;
class PreferenceCommands;
class WorkflowWiring;
class WritingCommands;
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

/// The application delegate: owns the program-wide state and the parts that build over it, and
/// runs the launch sequence once the event loop is up. Lives on the GUI thread for the whole
/// process.
///
/// It is built in one fixed order over a composed environment (see the constructor): where brain
/// data lives, the models the user left unticked, the interface state, support, the stores'
/// opening, over a main store that opened the workflows and the brains (snippets, brain
/// controller, menus), exports, the notes filed into brains, the chat, the offers of on-device
/// models, the data sensitivity and the update checks. Each part keeps its own state; the
/// delegate keeps the order and the signals the windows listen to. It is every family of windows'
/// host, so each window reaches it through the one interface of its family.
class AppDelegate : public ShellHost,
                    public MainWindowHost,
                    public DashboardHost,
                    public ClassicHost,
                    public PreferencesHost,
                    public OnboardingWindowHost,
                    public PaletteHost,
                    public OverlayHost,
                    public TemplateHost,
                    public SupportHost,
                    public TranscriptionHost
{
    Q_OBJECT
public:
    /// Throws `AppException` naming every required service `environment` lacks
    /// (`AppEnvironment::missingServices`): the program then does not start.
    explicit AppDelegate(AppEnvironment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching() override;
    void applicationWillTerminate() override;
    bool hasFinishedLaunching() const;
    QCoro::Task<bool> applicationShouldTerminate(QuitRoad road) override;
    static inline const QString quitQuestion = QStringLiteral("Are you sure you want to quit?");
    static inline const QString quitWhileIndexingQuestion = QStringLiteral("A brain is being indexed. Quit anyway?");
    /// How long quitting waits for a stopped run to save its brain.
    static constexpr std::chrono::seconds indexingStopWait { 60 };
    /// The setting whose non-empty value turns the debug log on, read once per launch.
    static inline const QString traceSwitchKey = QStringLiteral("printTraceForTestinVostan");
    /// The base address of the static file host that serves the assistant's prompt document.
    static inline const QString assistantPromptsHostKey = QStringLiteral("assistantPromptsHost");
    static inline const QString crashReportUserKey = QStringLiteral("setCrashReportUser");
    static inline const QString demoSupportBrainCreatedKey = QStringLiteral("didCreateDemoSupportBrain");

    /// Whether a window opener listens to `commandPaletteRequested`: the palette keys are taken
    /// only then.
    bool commandPaletteWired() const;

    // ---- the parts ----
    /// The launch jobs, the periodic work and quitting.
    AppLifecycle& lifecycle() const { return *m_lifecycle; }
    /// What the settings windows and the maintenance menu ask of the program.
    PreferenceCommands& preferences() const { return *m_preferences; }
    /// The writing actions, their menus and the notes filed into brains.
    WritingCommands& writing() const { return *m_writing; }
    /// The system-wide shortcuts' handlers and the application in front.
    HotKeyWiring& hotKeyWiring() const { return *m_hotKeyWiring; }
    /// The workflow store, the builder's model and the services of a run.
    WorkflowWiring& workflowWiring() const { return *m_workflowWiring; }
    /// The brain controller, the folder sync, the suggested questions and the brain notices.
    BrainWiring& brainWiring() const { return *m_brainWiring; }
    /// The example brain of the maker's support pages.
    DemoSupportBrainJob& demoSupportBrain() const { return *m_demoSupportBrain; }
    /// The chat: its threads, its session, the composer's shared state and the agent's harness.
    ChatWiring& chat() const { return *m_chat; }

    const AppEnvironment& environment() const { return m_environment; }
    /// The program's object stores; the delegate opens the main and chat stores as it is made.
    StoreStacks& stores() { return *m_environment.stores; }
    /// The models the user left unticked per provider; the model lists read it.
    VisibleModelStore& visibleModels() override { return *m_visibleModels; }
    std::shared_ptr<VisibleModelStore> visibleModelStore() const { return m_visibleModels; }
    /// Files text into a brain of the main store as a dated note and indexes it through the brain
    /// controller (refused while the main store has not opened).
    BrainNotes& brainNotes() override;
    /// The chat session's threads over the chat store; made with the delegate.
    chat::ChatThreads& chatThreads() override;
    /// The chat session over those threads: sending, answers, stop and retry. Made with the threads.
    chat::ViewModel& chatSession() override;
    /// The brain controller over the main and chat stores; none until the main store has opened.
    BrainViewModel* brains() const override;
    /// The tone, snippet, preset and brain lists the menus show; none until the main store has opened.
    DynamicMenus* dynamicMenus() const override;
    /// The workflow builder's model; null until the main store is open.
    WorkflowViewModel* workflows() const override;
    /// The one offer of on-device models of this launch: each model is offered once, whichever
    /// screen found it missing.
    std::shared_ptr<OfflineModelReadiness> offlineModelOffers() const { return m_offlineOffers; }
    void setUrlOpener(std::function<bool(const QUrl&)> openUrl) override { m_links.set(std::move(openUrl)); }
    bool openUrl(const QUrl& url) const override { return m_links.open(url); }
    /// The services registered at launch (the indexing hub and the brain folder paths).
    const ServiceRegistry& services() const { return m_services; }
    ServiceRegistry& services() { return m_services; }
    /// The release and key checks; their six-hour schedule starts at launch when a feed is set.
    UpdateChecks& updateChecks() const override { return *m_updates; }
    /// Where clicks on the program's notifications go; set at launch.
    NotificationResponder* notificationResponder() const override;
    /// What every export is made with: the reply's export sheet, the agent's and the workflows'
    /// export tools share its exporters and folder.
    ExportWiring& exports() const { return *m_exports; }
    /// The user's data-sensitivity level over the redaction switch.
    DataSensitivityStore& dataSensitivity() override { return *m_dataSensitivity; }
    /// The interface state shared with the windows, and the values one action leaves for the next.
    AppState& state() override { return *m_state; }
    /// The system-wide shortcuts; their handlers are set at launch.
    HotKeys& hotKeys() { return *m_hotKeys; }
    /// The support conversation and its client.
    support::SupportChatManager& supportChat() const override { return *m_supportChat; }
    /// The satisfaction survey, asked after chats with brains.
    engagement::CSATSurvey& survey() const override { return *m_survey; }

    // ---- what the windows reach through their hosts' interfaces ----
    WindowRequests& windowRequests() override { return *this; }
    std::shared_ptr<UserDefaults> defaults() const override { return m_environment.defaults; }
    std::shared_ptr<SyncedKeyValueStore> synced() const override { return m_environment.synced; }
    std::shared_ptr<AIEntries> aiEntries() const override { return m_environment.aiEntries; }
    std::shared_ptr<StoreStacks> storeStacks() const override { return m_environment.stores; }
    const PlatformServices& platform() const override { return m_environment.platform; }
    std::shared_ptr<Accessibility> accessibility() const override { return m_environment.accessibility; }
    std::shared_ptr<WindowSystem> windowSystem() const override { return m_environment.windowSystem; }
    std::shared_ptr<GlobalInputMonitor> inputMonitor() const override { return m_environment.inputMonitor; }
    std::shared_ptr<SyntheticKeys> syntheticKeys() const override { return m_environment.syntheticKeys; }
    std::shared_ptr<AppAutomation> automation() const override { return m_environment.automation; }
    std::shared_ptr<ScriptRunner> scripts() const override { return m_environment.scripts; }
    std::shared_ptr<WorkflowStorage> workflowStorage() const override;
    WorkflowRunServices workflowRunServices(std::shared_ptr<BaseAIProvider> model) const override;
    TranscriptionServices transcriptionServices() const override;
    std::shared_ptr<ShellWritingHost> writingHost() const override { return m_environment.writingHost; }
    std::shared_ptr<const LanguageIdentifier> languageId() const override { return m_environment.languageId; }
    std::shared_ptr<FilePathHub> brainPaths() const override { return m_environment.brainPaths; }
    std::shared_ptr<SerialLane> speechLane() const override { return m_environment.speechLane; }
    std::shared_ptr<SpeechModelCatalogue> speechModels() const override { return m_environment.speechModels; }
    std::shared_ptr<HttpClient> http() const override { return m_environment.http; }
    std::shared_ptr<RedactionSettings> redactionSettings() const override { return m_environment.redactionSettings; }
    std::shared_ptr<RedactionStatsManager> redactionStats() const override { return m_environment.redactionStats; }
    ArcQuestionGenerator* questionGenerator() const override;
    std::shared_ptr<AIProviderFactory> providerFactory() const override { return m_environment.providerFactory; }
    std::shared_ptr<SharedProviders> sharedProviders() const override { return m_environment.sharedProviders; }
    std::shared_ptr<IndexingHub> indexingHub() const override;
    std::shared_ptr<OfflineRuntime> offline() const override { return m_environment.offline; }
    std::shared_ptr<NotificationCenter> notifications() const override { return m_environment.notifications; }
    std::shared_ptr<mainwindow::IndexingMenuModel> indexingProgress() const override
    {
        return m_environment.indexingProgress;
    }
    std::shared_ptr<IntegrationSources> integrationSources() const override { return m_environment.integrationSources; }
    std::shared_ptr<ProviderHealth> providerHealth() const override { return m_environment.providerHealth; }
    std::shared_ptr<chat::SavedSystemMessages> systemMessages() const override { return m_environment.systemMessages; }
    chat::ComposerSessionState& composerState() override;
    chat::ChatInputServices composerServices(chat::ChatInputMode mode) override;
    chat::ChatScreenServices chatScreenServices() override;
    chat::BrainFileErrorReporting& brainFileErrors() override;
    QStringList answerOutputFolders() const override;
    chat::QuestionSources suggestedQuestions() const override;
    AutoSyncService* autoSync() const override;
    BrainSettingsServices brainSettingsServices() override;
    chat::ExportSheetServices exportSheetServices() const override;
    WorkflowRunServices workflowRunServices() const override;
    std::shared_ptr<WorkflowBrainDirectory> workflowBrainDirectory() const override;
    void setWorkflowRecorder(std::shared_ptr<AudioRecorder> recorder) override;
    void injectAssistantIntroductionIfPending() override;
    void updateLaunchAtLogin() override;
    void refreshSnippets() override;
    void saveUserProfile() override;
    void askNotificationPermission() override;
    void createDemoSupportBrainIfNeeded() override;
    std::function<qint64()> modelsFreeSpace() const override { return m_environment.modelsFreeSpace(); }
    bool cloudStorageAvailable() const override;
    std::unique_ptr<onboarding::OnboardingBrainBackend> makeOnboardingBrain() override;
    support::SupportSystemFacts supportSystemFacts() const override;
    FrontApplicationTracker* frontApplications() const override;
    SelectionCapture& selectionCapture() override;
    bool hotKeysAvailable() const override;
    void runWritingAction(const QString& title, const std::optional<QString>& text) override;
    void addTextToBrain(const QString& brainName, const QString& text, const QString& appId, const QString& url,
        const QString& windowTitle) override;
    void showCustomNotification(const QString& title, const QString& body) override;
    void changeOpenAIKey(const QString& key) override;

private:
    // ---- the construction sequence, in its order ----
    // Each step is handed the services it uses; the constructor's check has found every required
    // one, so a step never asks whether one is there.
    /// First run only: brain data goes to the cloud folder when there is one.
    void checkIcloudSaveoption();
    /// The interface state, the system-wide shortcuts (absent on Wayland: `systemKeys` may be null)
    /// and their route to the writing actions.
    void makeInterfaceState(ApiKeyStores keyStores, std::shared_ptr<GlobalHotKeys> systemKeys);
    /// The satisfaction survey and the one support conversation.
    void makeSupport(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<SyncedKeyValueStore> synced,
        std::shared_ptr<Clock> clock, std::shared_ptr<HttpClient> http, std::shared_ptr<ProviderRedactor> redactor);
    /// Opens the main and chat stores; a store that cannot open has told the user.
    void openStores(StoreStacks& stores);
    void makeExports(std::shared_ptr<AIEntries> entries, std::shared_ptr<FilePathHub> paths,
        std::shared_ptr<const LanguageIdentifier> language, std::shared_ptr<Clipboard> clipboard,
        std::shared_ptr<AlertService> alerts);
    void makeOfflineOffers(std::shared_ptr<OfflineRuntime> offline, std::shared_ptr<AlertService> alerts);
    void makeDataSensitivity(
        UserDefaults& defaults, SyncedKeyValueStore& synced, std::shared_ptr<BrainDirectorySnapshot> brains);
    /// The release and key checks; nothing is asked before the launch.
    void makeUpdateChecks(
        std::shared_ptr<HttpClient> http, std::shared_ptr<UserDefaults> defaults, std::shared_ptr<Clock> clock);
    /// The chat that started an indexing run and the brain's notice hear when it ends.
    void observeIndexingRuns(NotificationCenter& notifications);
    /// What the parts announce is announced by the delegate, which the windows listen to.
    void relayPartSignals();

    AppEnvironment m_environment;
    std::shared_ptr<VisibleModelStore> m_visibleModels;
    ServiceRegistry m_services;
    std::shared_ptr<OfflineModelReadiness> m_offlineOffers;
    LinkOpener m_links;
    std::unique_ptr<UpdateChecks> m_updates;
    std::unique_ptr<AppState> m_state;
    std::unique_ptr<HotKeys> m_hotKeys;
    std::unique_ptr<RedactionSettings> m_sensitivityRedaction;
    std::unique_ptr<DataSensitivityStore> m_dataSensitivity;
    std::shared_ptr<support::SupportChatManager> m_supportChat;
    std::unique_ptr<engagement::CSATSurvey> m_survey;
    std::unique_ptr<ExportWiring> m_exports;
    // Declared last, so they are destroyed first: each part may use the services above until it has gone.
    std::unique_ptr<ChatWiring> m_chat;
    std::unique_ptr<BrainWiring> m_brainWiring;
    std::unique_ptr<WritingCommands> m_writing;
    std::unique_ptr<WorkflowWiring> m_workflowWiring;
    std::unique_ptr<PreferenceCommands> m_preferences;
    std::unique_ptr<HotKeyWiring> m_hotKeyWiring;
    std::unique_ptr<DemoSupportBrainJob> m_demoSupportBrain;
    std::unique_ptr<AppLifecycle> m_lifecycle;
};

} // namespace corvane
