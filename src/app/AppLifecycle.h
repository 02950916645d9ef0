#pragma once

#include "foundation/Required.h"
#include "host/ShellHost.h"
#include "store/MigrationHub.h"

#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {

class AlertService;
class Analytics;
class AppState;
class BrainDirectorySnapshot;
class Clock;
class CrashReporter;
class DesktopSearchIndex;
class DynamicAIVM;
class FilePathHub;
class HttpClient;
struct IndexingRunServices;
class LocalNotifications;
class OfflineRuntime;
class PListManager;
class ProviderHealth;
class ProviderRedactor;
class SecretStore;
class SharedProviders;
class StoreStacks;
class SyncedKeyValueStore;
class UserDefaults;
class BrainWiring;
class ChatWiring;
class DataSensitivityStore;
class HotKeys;
class HotKeyWiring;
class NotificationResponder;
class PreferenceCommands;
class ServiceRegistry;
class UpdateChecks;
class WorkflowWiring;

/// The program's services the launch and quitting run over.
struct AppLifecycleServices
{
    Required<UserDefaults> defaults;
    Required<SyncedKeyValueStore> synced;
    Required<StoreStacks> stores;
    Required<FilePathHub> brainPaths;
    Required<IndexingRunServices> indexing;
    Required<HttpClient> http;
    Required<ProviderRedactor> redactor;
    Required<SharedProviders> sharedProviders;
    Required<DynamicAIVM> modelCatalogue;
    Required<OfflineRuntime> offline;
    Required<ProviderHealth> providerHealth;
    Required<BrainDirectorySnapshot> redactionBrains;
    Required<PListManager> fileModifications;
    Required<SecretStore> secrets;
    Required<Clock> clock;
    Required<AlertService> alerts;
    Required<Analytics> analytics;
    Required<LocalNotifications> notifications;
    Required<CrashReporter> crashReporter;
    /// The desktop's search the presets are offered to; none on a desktop without one.
    std::shared_ptr<DesktopSearchIndex> searchIndex;
    /// The host of the assistant's prompt document; empty: the setting's.
    QUrl assistantPromptsHost;
    /// Where brain folders were and are kept; the user's own folders when absent.
    std::optional<MigrationHub::AppContainerPaths> brainFolders;
    std::chrono::milliseconds initialDataLoadDelay;
    std::chrono::milliseconds launchWindowDelay;
};

/// What the launch and quitting reach of the program's other parts: the sensitivity level that
/// follows other machines, the presets and shortcuts, the workflows, the installation's profile
/// and auto-sync, the brain notices, the release checks, the chat that quitting ends, and the
/// services registered at launch.
struct AppLifecycleParts
{
    DataSensitivityStore& sensitivity;
    AppState& state;
    HotKeys& keys;
    HotKeyWiring& hotKeys;
    WorkflowWiring& workflows;
    PreferenceCommands& preferences;
    BrainWiring& brains;
    UpdateChecks& updates;
    ChatWiring& chat;
    ServiceRegistry& services;
};

/// The launch and quit sequence of the program: the launch jobs (counted, so the end of them all is
/// announced once), the periodic work started at launch, and what quitting waits for. Its signals
/// announce each step to the windows.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    AppLifecycle(AppLifecycleServices services, AppLifecycleParts parts);
    ~AppLifecycle() override;

    /// Runs the launch sequence; called once, after the event loop has started. The palette keys
    /// are taken only when `paletteWired`: a window opener listens for the palette.
    void applicationDidFinishLaunching(bool paletteWired);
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
    /// Once per synced account: the local crash reports carry the analytics identity.
    void setCrashReportUser();
    /// Whether quitting goes ahead (see `ShellHost::QuitRoad`).
    QCoro::Task<bool> applicationShouldTerminate(ShellHost::QuitRoad road);
    /// Where clicks on the program's notifications go; made at launch.
    NotificationResponder* notificationResponder() const { return m_notificationResponder.get(); }

Q_SIGNALS:
    void didFinishLaunching();
    void onboardingRequested();
    void brainMigrationNoticeNeeded();
    void launchWindowDue();
    void progressLoaderRequested(const QString& title);
    void progressLoaderClosed();
    void launchJobsFinished();

private:
    /// Registers the indexing services and checks that every one the program resolves is there.
    void registerIndexingServices();
    void runStoreLaunchJobs(bool firstRun);
    /// Keeps the redaction's list of the user's own names (snippets, tones, workflows) as the stores have them.
    void followOwnNamesForRedaction();
    /// Takes the remote copy of the assistant's prompt document when its host is known.
    void refreshAssistantPrompts();
    /// Offers the presets to the desktop's search (see `indexPresetsData`).
    void indexPresets();
    void startPeriodicWork();

    AppLifecycleServices m_services;
    AppLifecycleParts m_parts;
    std::unique_ptr<NotificationResponder> m_notificationResponder;
    int m_pendingJobs = 0;
    bool m_launched = false;
};

} // namespace corvane
