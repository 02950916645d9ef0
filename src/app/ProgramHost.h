#pragma once

#include "support/SupportChatContext.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {

class Accessibility;
class AIEntries;
class AIProviderFactory;
class AppAutomation;
class ArcQuestionGenerator;
class AppState;
class AudioRecorder;
class AutoSyncService;
class BaseAIProvider;
class BrainNotes;
struct BrainSettingsServices;
class BrainViewModel;
class DataSensitivityStore;
class DynamicMenus;
class FilePathHub;
class FrontApplicationTracker;
class GlobalInputMonitor;
class HttpClient;
class IndexingHub;
class IntegrationSources;
class LanguageIdentifier;
class NotificationCenter;
class NotificationResponder;
class OfflineRuntime;
class ProviderHealth;
class RedactionSettings;
class RedactionStatsManager;
class ScriptRunner;
class SelectionCapture;
class SerialLane;
class SharedProviders;
class ShellWritingHost;
class SpeechModelCatalogue;
class StoreStacks;
class SyncedKeyValueStore;
class SyntheticKeys;
class UpdateChecks;
class UserDefaults;
class VisibleModelStore;
class WindowSystem;
class WorkflowBrainDirectory;
class WorkflowStorage;
class WorkflowViewModel;
struct PlatformServices;
struct TranscriptionServices;
struct WorkflowRunServices;
namespace chat {
class BrainFileErrorReporting;
class ChatThreads;
class ComposerSessionState;
class SavedSystemMessages;
class ViewModel;
struct ChatInputServices;
struct ChatScreenServices;
struct ExportSheetServices;
struct QuestionSources;
enum class ChatInputMode;
} // namespace chat
namespace engagement {
class CSATSurvey;
}
namespace mainwindow {
class IndexingMenuModel;
}
namespace onboarding {
class OnboardingBrainBackend;
}
namespace support {
class SupportChatManager;
}

/// What the program's windows ask of the composition that hosts them, and the windows the
/// composition asks them to open (its signals). The composition implements it and alone emits the
/// signals; window code asks the composition through it, not through the composition's parts.
///
/// Contract: lives on the GUI thread and is called there only. It is made before any window and
/// lives until the last one is gone on the way out; a window that may outlive it on quitting holds
/// it by `QPointer`. The shared services it hands out are made before it and never change; the
/// caller may keep them. A reference or a pointer to one of its parts stays the host's: valid while
/// the host lives, never deleted by the caller. A part that opens with the main store
/// (`brains`, `dynamicMenus`) is null until then.
class ProgramHost : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~ProgramHost() override = default;

    // ---- the services the windows are built over ----
    virtual std::shared_ptr<UserDefaults> defaults() const = 0;
    virtual std::shared_ptr<SyncedKeyValueStore> synced() const = 0;
    /// The writing features' entry points: snippets, tones, completions.
    virtual std::shared_ptr<AIEntries> aiEntries() const = 0;
    /// The program's object stores, the main and chat stores open once the host is made.
    virtual std::shared_ptr<StoreStacks> storeStacks() const = 0;
    /// The desktop's facilities: alerts, secrets, file chooser, clipboard, hot keys, speech.
    virtual const PlatformServices& platform() const = 0;
    /// Reads other applications' fields; null on a desktop without it.
    virtual std::shared_ptr<Accessibility> accessibility() const = 0;
    /// Places and finds windows of other applications; null on a desktop without it.
    virtual std::shared_ptr<WindowSystem> windowSystem() const = 0;
    /// Watches the desktop's keyboard and pointer for the selection followers; null on a desktop
    /// without it.
    virtual std::shared_ptr<GlobalInputMonitor> inputMonitor() const = 0;
    /// Types keys into the application in front; null on a desktop without it.
    virtual std::shared_ptr<SyntheticKeys> syntheticKeys() const = 0;
    /// Whether other applications can be scripted, and their scripting.
    virtual std::shared_ptr<AppAutomation> automation() const = 0;
    /// Runs scripts in other applications' pages (a page's text for the palette).
    virtual std::shared_ptr<ScriptRunner> scripts() const = 0;
    /// Reads the selection of the application in front and pastes text back into it.
    virtual std::shared_ptr<ShellWritingHost> writingHost() const = 0;
    virtual std::shared_ptr<const LanguageIdentifier> languageId() const = 0;
    /// Where brains and the program's own files live.
    virtual std::shared_ptr<FilePathHub> brainPaths() const = 0;
    /// The one lane speech recognition runs on, so two transcriptions never load a model twice.
    virtual std::shared_ptr<SerialLane> speechLane() const = 0;
    virtual std::shared_ptr<SpeechModelCatalogue> speechModels() const = 0;
    /// The program's one HTTP client; null in a program composed without one.
    virtual std::shared_ptr<HttpClient> http() const = 0;
    /// The redaction switch and its lists, as the user set them.
    virtual std::shared_ptr<RedactionSettings> redactionSettings() const = 0;
    /// What redaction found and replaced, counted for the dashboard.
    virtual std::shared_ptr<RedactionStatsManager> redactionStats() const = 0;
    /// Makes a provider for a model choice.
    virtual std::shared_ptr<AIProviderFactory> providerFactory() const = 0;
    /// The providers the features share, kept in step with the keys.
    virtual std::shared_ptr<SharedProviders> sharedProviders() const = 0;
    /// Where indexing runs queue and which files they leave out.
    virtual std::shared_ptr<IndexingHub> indexingHub() const = 0;
    /// The on-device runtime and this device's description; null where it is not built in.
    virtual std::shared_ptr<OfflineRuntime> offline() const = 0;
    /// The program's own notices, which the windows' banners and badges follow.
    virtual std::shared_ptr<NotificationCenter> notifications() const = 0;
    /// The progress of the indexing run in hand, as the indexing card shows it; null in a program
    /// composed without it.
    virtual std::shared_ptr<mainwindow::IndexingMenuModel> indexingProgress() const = 0;
    /// The services a brain's integrations connect through.
    virtual std::shared_ptr<IntegrationSources> integrationSources() const = 0;
    /// Whether a provider's key and an embedding service can be used; null in a program composed
    /// without it.
    virtual std::shared_ptr<ProviderHealth> providerHealth() const = 0;
    /// The system instructions the user saved for the chat; null in a program composed without them.
    virtual std::shared_ptr<chat::SavedSystemMessages> systemMessages() const = 0;
    /// The models the user left unticked per provider.
    virtual VisibleModelStore& visibleModels() = 0;
    /// The free bytes where on-device models are stored; empty: the home volume's.
    virtual std::function<qint64()> modelsFreeSpace() const = 0;
    /// Whether brain data may go to a cloud folder of the desktop's.
    virtual bool cloudStorageAvailable() const = 0;

    // ---- the parts the windows work with ----
    /// The interface state shared with the windows, and the values one action leaves for the next.
    virtual AppState& state() = 0;
    /// The tone, snippet, preset and brain lists the menus show; null until the main store opened.
    virtual DynamicMenus* dynamicMenus() const = 0;
    /// The brain controller over the main and chat stores; null until the main store opened.
    virtual BrainViewModel* brains() const = 0;
    /// The chat session's threads over the chat store.
    virtual chat::ChatThreads& chatThreads() = 0;
    /// The chat session over those threads: sending, answers, stop and retry.
    virtual chat::ViewModel& chatSession() = 0;
    /// The composer's state the chat screen's views share: attached files, the open panels.
    virtual chat::ComposerSessionState& composerState() = 0;
    /// What a composer in `mode` is built over; the window adds its own actions (send, add source)
    /// before it builds the composer's view.
    virtual chat::ChatInputServices composerServices(chat::ChatInputMode mode) = 0;
    /// What a chat screen is built over: the session and threads, the brains and tones, the models
    /// on offer and the switch to one, and the readiness checks.
    virtual chat::ChatScreenServices chatScreenServices() = 0;
    /// The check of a brain's index files for the brain error banner. Unlike the host's other
    /// parts, its `downloadBrainFiles` and its disk check may run on a worker thread.
    virtual chat::BrainFileErrorReporting& brainFileErrors() = 0;
    /// The folders where answers leave the files they make: the only places a reply's file may be
    /// opened from.
    virtual QStringList answerOutputFolders() const = 0;
    /// Where the empty chat lists take their questions from: the cached ones of a brain, and the
    /// user's role.
    virtual chat::QuestionSources suggestedQuestions() const = 0;
    /// The folder sync of the brains (also the user's "Sync Now"); null without indexing.
    virtual AutoSyncService* autoSync() const = 0;
    /// What the brain settings sheet is built over.
    virtual BrainSettingsServices brainSettingsServices() = 0;
    /// What the export sheet of a reply is built over; the window adds the opener of written files
    /// and the file manager.
    virtual chat::ExportSheetServices exportSheetServices() const = 0;
    /// The satisfaction survey, asked after chats with brains.
    virtual engagement::CSATSurvey& survey() const = 0;
    /// The support conversation and its client.
    virtual support::SupportChatManager& supportChat() const = 0;
    /// The installation facts the support texts name, read at each call: version, edition, AI
    /// engine, anonymous id, system and processor.
    virtual support::SupportSystemFacts supportSystemFacts() const = 0;
    /// The workflow store; null until the main store opened.
    virtual std::shared_ptr<WorkflowStorage> workflowStorage() const = 0;
    /// The workflow builder's model; null until the main store opened.
    virtual WorkflowViewModel* workflows() const = 0;
    /// What one workflow run started outside a chat is built over: a fresh copy of the chat's
    /// model, a conversation of the run's own, the run record, the tools. One call per run.
    virtual WorkflowRunServices workflowRunServices() const = 0;
    /// What a workflow run answering with `model` is built over.
    virtual WorkflowRunServices workflowRunServices(std::shared_ptr<BaseAIProvider> model) const = 0;
    /// The brains and files the workflow editor picks from, read from the main store.
    virtual std::shared_ptr<WorkflowBrainDirectory> workflowBrainDirectory() const = 0;
    /// What a transcription is built over: the recognizer, the decoder, the capture and its lane.
    virtual TranscriptionServices transcriptionServices() const = 0;
    /// The suggested questions over the brains; null until the main store opened.
    virtual ArcQuestionGenerator* questionGenerator() const = 0;
    /// Files text into a brain as a dated note and indexes it.
    virtual BrainNotes& brainNotes() = 0;
    /// The application in front and its window; null where the desktop does not tell.
    virtual FrontApplicationTracker* frontApplications() const = 0;
    /// The desktop's selection as the writing actions read and write it.
    virtual SelectionCapture& selectionCapture() = 0;
    /// The user's data-sensitivity level over the redaction switch.
    virtual DataSensitivityStore& dataSensitivity() = 0;
    /// The onboarding brain's road into the program's brains, indexing runs, retrieval and
    /// providers, with a brain controller of its own; one per onboarding window, owned by it.
    virtual std::unique_ptr<onboarding::OnboardingBrainBackend> makeOnboardingBrain() = 0;
    /// Whether the system-wide shortcuts can be taken on this desktop.
    virtual bool hotKeysAvailable() const = 0;

    // ---- the program's life, which the shell drives ----
    /// Runs the launch sequence; called once, after the event loop has started.
    virtual void applicationDidFinishLaunching() = 0;
    /// Called when the application is about to quit.
    virtual void applicationWillTerminate() = 0;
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
    virtual QCoro::Task<bool> applicationShouldTerminate(QuitRoad road) = 0;
    /// The desktop's opener of addresses; the shell sets it before the launch.
    virtual void setUrlOpener(std::function<bool(const QUrl&)> openUrl) = 0;
    /// The recorder workflow audio agents record with; the shell sets it (it shows a panel).
    virtual void setWorkflowRecorder(std::shared_ptr<AudioRecorder> recorder) = 0;
    /// Where clicks on the program's notifications go; null until the launch set it.
    virtual NotificationResponder* notificationResponder() const = 0;
    /// The release and key checks; their findings reach the status menu.
    virtual UpdateChecks& updateChecks() const = 0;

    // ---- what the windows ask the program to do; each returns once it is asked ----
    /// Opens an address in the user's browser; false when it could not.
    virtual bool openUrl(const QUrl& url) const = 0;
    /// Posts the assistant's introduction thread when one is pending (a new chat window asks).
    virtual void injectAssistantIntroductionIfPending() = 0;
    /// Runs the built-in writing action titled `title` on `text`, or on the selection of the
    /// application in front when there is no text.
    virtual void runWritingAction(const QString& title, const std::optional<QString>& text) = 0;
    /// Keeps text captured from another application as a note of the brain and asks for its
    /// indexing; a missing brain or one shared by someone else tells the user.
    virtual void addTextToBrain(const QString& brainName, const QString& text, const QString& appId, const QString& url,
        const QString& windowTitle)
        = 0;
    /// A desktop notification with this title and body.
    virtual void showCustomNotification(const QString& title, const QString& body) = 0;
    /// Stores `key` as the OpenAI key and rebuilds what uses it.
    virtual void changeOpenAIKey(const QString& key) = 0;
    /// Registers or removes the login item as the setting now says.
    virtual void updateLaunchAtLogin() = 0;
    /// Rebuilds the snippet menus and shortcuts from the stored snippets.
    virtual void refreshSnippets() = 0;
    /// Keeps the user's profile as the preferences left it.
    virtual void saveUserProfile() = 0;
    /// The notifications were switched on: the desktop is asked whether they may show.
    virtual void askNotificationPermission() = 0;
    /// Makes the example brain of the maker's support pages unless it was made already; the end
    /// comes as `demoSupportBrainFinished`.
    virtual void createDemoSupportBrainIfNeeded() = 0;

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
    /// The application in front changed: `bundleId` and `name` of the one now in front.
    void activeAppChanged(const QString& bundleId, const QString& name);
};

} // namespace corvane
