#pragma once

#include "brain/settings/BrainSettingsController.h"
#include "chat/SuggestedQuestions.h"
#include "foundation/Required.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

namespace corvane {

class AIProviderFactory;
class AlertService;
class Analytics;
class ArcQuestionGenerator;
class AutoSyncService;
class BrainContextService;
class BrainDirectorySnapshot;
class BrainViewModel;
struct BrainViewModelServices;
class Clock;
class FileChooser;
class FilePathHub;
class HttpClient;
struct IndexingRunEnd;
struct IndexingRunServices;
class IntegrationSources;
class LinkOpener;
class LocalNotifications;
class NotificationResponder;
class ObjectStore;
class OfflineModelReadiness;
class OfflineRuntime;
class PIIRedactor;
class RedactionSettings;
class RedactionStatsManager;
class SecretStore;
class SharedProviders;
class SnippetsManager;
class StoreStacks;
class SyncedKeyValueStore;
class UserDefaults;
class VisibleModelStore;
class WritingCommands;
namespace mainwindow {
class IndexingMenuModel;
}
namespace engagement {
class EngagementNotifications;
}
namespace onboarding {
class OnboardingBrainBackend;
}

/// The program's services the brains are made over.
struct BrainWiringServices
{
    Required<UserDefaults> defaults;
    Required<SyncedKeyValueStore> synced;
    Required<StoreStacks> stores;
    Required<FilePathHub> brainPaths;
    Required<IndexingRunServices> indexing;
    Required<BrainContextService> brainContext;
    Required<HttpClient> http;
    Required<SharedProviders> sharedProviders;
    Required<OfflineRuntime> offline;
    Required<PIIRedactor> piiRedactor;
    Required<RedactionStatsManager> redactionStats;
    Required<BrainDirectorySnapshot> redactionBrains;
    Required<RedactionSettings> redactionSettings;
    Required<SecretStore> secrets;
    Required<Clock> clock;
    Required<AlertService> alerts;
    /// Files the user picks; none in a program without windows.
    std::shared_ptr<FileChooser> fileChooser;
    /// The files the indexing run in progress has taken up, for the onboarding's brain.
    std::shared_ptr<mainwindow::IndexingMenuModel> indexingProgress;
    /// The cloud folder the brains live in, when the user chose one.
    std::optional<QString> cloudFolder;
};

/// The brains of the program's main store: the snippets, the brain controller, the folder sync
/// of its brains, the suggested questions and the brain-ready notices. Controllers of their own
/// (the example brain's, the onboarding's) are built over the same services.
class BrainWiring : public QObject
{
    Q_OBJECT
public:
    /// `menus` lists the brains in the status menu, `visibleModels` and `offlineOffers` are what
    /// the brains' model pickers and settings offer, `links` opens their pages and folders.
    BrainWiring(BrainWiringServices services, WritingCommands& menus, std::shared_ptr<VisibleModelStore> visibleModels,
        std::shared_ptr<OfflineModelReadiness> offlineOffers, const LinkOpener& links);
    ~BrainWiring() override;

    /// Over a main store that opened: the snippets and the brain controller over `controller`.
    void makeBrains(BrainViewModelServices controller, ObjectStore& main, std::shared_ptr<IndexingRunServices> indexing,
        std::shared_ptr<IntegrationSources> sources, OfflineRuntime& offline,
        std::shared_ptr<ArcQuestionGenerator> questions);
    std::shared_ptr<ArcQuestionGenerator> makeQuestionGenerator(std::shared_ptr<UserDefaults> defaults,
        std::shared_ptr<SyncedKeyValueStore> synced, const FilePathHub& paths, std::shared_ptr<Analytics> analytics,
        std::shared_ptr<AIProviderFactory> factory);
    /// What a brain controller is built over (the program's one, and the example brain's and the
    /// onboarding's own, which take the program's services).
    BrainViewModelServices brainControllerServices(StoreStacks& stores, const FilePathHub& paths,
        std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<PIIRedactor> redactor,
        std::shared_ptr<RedactionStatsManager> stats, std::shared_ptr<BrainDirectorySnapshot> redactionBrains,
        std::shared_ptr<SharedProviders> shared, std::shared_ptr<HttpClient> http,
        std::shared_ptr<SyncedKeyValueStore> synced, std::shared_ptr<UserDefaults> defaults,
        std::shared_ptr<FileChooser> chooser, SecretStore& secrets);
    BrainViewModelServices brainControllerServices();
    /// The brain notices over the platform's notifications; clicks on them, which `responder`
    /// hands on, open the brain's chat.
    void makeBrainNotices(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<LocalNotifications> notifications,
        std::shared_ptr<Clock> clock, StoreStacks& stores, AlertService& alerts, NotificationResponder& responder);
    /// An indexing run of the brain of that name ended: its brain-ready notice.
    void noticeIndexingEnded(const IndexingRunEnd& end);
    /// A note written outside the window (captured text, a workflow's, the palette's) is indexed
    /// like files the user adds; without a main store there is no controller to index it.
    void indexNote(const QUuid& brainId, const QString& notePath);
    /// The folder sync of the brains, when there is one.
    void startAutoSync();

    /// The brain controller over the main and chat stores; none until the main store has opened.
    BrainViewModel* brains() const { return m_brains.get(); }
    /// The folder sync of the brains (also the user's "Sync Now"); none without indexing.
    AutoSyncService* autoSyncService() const { return m_autoSyncRun.get(); }
    /// The suggested questions of each brain, made after its indexing runs.
    ArcQuestionGenerator* questionGenerator() const { return m_questions.get(); }
    std::shared_ptr<ArcQuestionGenerator> sharedQuestionGenerator() const { return m_questions; }
    SnippetsManager* snippets() const { return m_snippets.get(); }
    /// The brain-ready notices and reminders; null until launched.
    engagement::EngagementNotifications* brainNotices() const { return m_brainNotices.get(); }
    /// Where the empty chat lists take their questions from: the cached ones of the brain of that
    /// name, and the user's role.
    chat::QuestionSources suggestedQuestionSources() const;
    /// What the brain settings sheet is built over: the brain controller and its store, the
    /// per-feature model choices, the redaction switch, the on-device engine and the file manager.
    BrainSettingsServices brainSettingsServices();
    /// Keeps text captured from another application as a note of the brain and asks for its
    /// indexing; a brain that is missing or shared by someone else gets the note file but an
    /// error for the user.
    void addTextToBrain(const QString& brainName, const QString& text, const QString& appId, const QString& url,
        const QString& windowTitle);
    /// The onboarding brain's road into the program's brains, indexing runs, retrieval and
    /// providers, with a brain controller of its own; one per onboarding window.
    std::unique_ptr<onboarding::OnboardingBrainBackend> makeOnboardingBrain();

Q_SIGNALS:
    void brainChatRequested(const QString& brainName, const QUuid& brainId);
    void mainWindowRequested(const QString& segment);
    /// Captured text was kept as a note of the brain; `indexNote` indexes it.
    void noteReadyForIndexing(const QUuid& brainId, const QString& notePath);

private:
    /// The brain controller and the folder sync of its brains.
    void makeBrainController(BrainViewModelServices services, ObjectStore& main,
        std::shared_ptr<IndexingRunServices> indexing, std::shared_ptr<IntegrationSources> sources,
        OfflineRuntime& offline, std::shared_ptr<ArcQuestionGenerator> questions);

    BrainWiringServices m_services;
    WritingCommands& m_menus;
    std::shared_ptr<VisibleModelStore> m_visibleModels;
    std::shared_ptr<OfflineModelReadiness> m_offlineOffers;
    const LinkOpener& m_links;
    std::unique_ptr<SnippetsManager> m_snippets;
    std::shared_ptr<ArcQuestionGenerator> m_questions;
    std::unique_ptr<BrainViewModel> m_brains;
    std::unique_ptr<AutoSyncService> m_autoSyncRun;
    std::unique_ptr<engagement::EngagementNotifications> m_brainNotices;
};

} // namespace corvane
