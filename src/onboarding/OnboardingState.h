#pragma once

#include "ai/offline/DeviceInfo.h"
#include "foundation/Observable.h"
#include "onboarding/DeviceReadiness.h"
#include "onboarding/FileIntake.h"
#include "onboarding/OnboardingBrainBackend.h"
#include "onboarding/OnboardingFigures.h"
#include "onboarding/OnboardingHost.h"
#include "onboarding/OnboardingModelRuntime.h"
#include "onboarding/OnboardingPages.h"
#include "onboarding/OnboardingSources.h"
#include "onboarding/RoleContent.h"
#include "platform/FileChooser.h"
#include "redaction/DataSensitivity.h"
#include "vocabulary/ModelPreference.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace corvane {
class HttpClient;
class KeyValueStore;
class RedactionSettings;
class SyncedKeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingDemoChat;
class OnboardingRoleContentLoader;

/// What one onboarding state is built over; all required.
struct OnboardingServices
{
    OnboardingHost& host;
    /// The onboarding brain's record, runs and answers.
    OnboardingBrainBackend& brains;
    KeyValueStore& defaults;
    SyncedKeyValueStore& synced;
    DataSensitivityStore& sensitivity;
    /// The redaction switch the sensitivity level sets; read for what the pages claim.
    const RedactionSettings& redaction;
    /// The machine's processor, memory, free space and system name.
    DeviceReadinessSource deviceFacts;
    /// The on-device models private mode chats with.
    OnboardingModelRuntime& models;
    /// The program's HTTP client (the testimonials page downloads its quotes through it).
    HttpClient& http;
    /// The Tovalo edition picks other default models.
    bool tovaloEdition = false;
};

/// The state of one onboarding window: the page on screen, the user's choices and what the pages
/// show. Every page observes this one object and calls its operations; it lives as long as the
/// window. Work that must outlive the window (the example brain) is handed to the host. The
/// operations are grouped by topic, one source file each. GUI thread only.
class OnboardingState : public ObservableObject
{
    Q_OBJECT
public:
    explicit OnboardingState(OnboardingServices services, QObject* parent = nullptr);
    ~OnboardingState() override;

    /// The user defaults the choices are stored in (the role page's role model writes there too).
    KeyValueStore& defaults() const { return m_services.defaults; }
    HttpClient& http() const { return m_services.http; }

    // ---- page order and navigation ----
    Published<BoardingPageNFEnum> currentPage { this, BoardingPageNFEnum::welcomePage };
    /// Whether the last change of `currentPage` asked for the page fade (the fall-back to the
    /// first page of an earlier design did not).
    bool isPageChangeAnimated() const { return m_pageChangeAnimated; }
    /// Welcome, data sensitivity (until a level was chosen explicitly), storage.
    QList<BoardingPageNFEnum> visiblePages() const;
    /// "Step i of n": the page's place on the road the user walks from the welcome page to the
    /// closing page, as far as their choices so far tell it (the on-device pages count only
    /// while the private mode would take them); "Setup" for a page off that road.
    QString stepLabel(BoardingPageNFEnum page) const;
    /// That road: the numbered pages, then where each page's Next leads.
    QList<BoardingPageNFEnum> roadPages() const;
    /// The current page's forward action.
    void nextPage();
    /// One page back: along the numbered path, or the page graph's Back elsewhere; nothing on the
    /// first page.
    void previousPage();
    /// Ends the onboarding at once.
    void skipAction();
    bool supportsBuiltInPrivateMode() const;
    /// Whether smart redaction is on now (the welcome page claims it only then).
    bool isRedactionActive() const;
    /// The program's reduce-motion setting: decorative loops show their last frame.
    bool reduceMotion() const;
    static inline const QString reduceMotionKey = QStringLiteral("reduceMotion");
    bool isEnableAccessPage() const { return currentPage.get() == BoardingPageNFEnum::superCommandPage; }
    bool isBrowserPermissionPage() const { return currentPage.get() == BoardingPageNFEnum::browserPermissionPage; }
    bool isBrainCreatePage() const { return currentPage.get() == BoardingPageNFEnum::createBrainPage; }

    // ---- choice steps ----
    Published<OnboardingPrivacyMode> selectedPrivacyMode { this, OnboardingPrivacyMode::privateMode };
    Published<DataSensitivityLevel> selectedDataSensitivity { this, DataSensitivityLevel::professional };
    Published<OnboardingStorageOption> selectedStorageOption { this, OnboardingStorageOption::icloud };
    Published<bool> isICloudAvailable { this, false };
    Published<bool> showDataSharingConsentSheet { this, false };
    std::optional<QString> pendingConsentMessage;

    /// Applies the chosen level and shows the page that followed this one before applying it.
    void continueAfterDataSensitivityChoice();
    /// Stores "brainStorage" (cloud only when chosen and available) and goes on.
    void continueAfterStorageChoice();
    /// Hybrid (or a machine without an on-device engine): cloud defaults and the ask page;
    /// private: the device check.
    void continueAfterPrivacyChoice();
    /// Asks the host again whether cloud storage is available (the storage page does on appear);
    /// an unavailable cloud moves a cloud selection to local.
    void refreshCloudAvailability();
    void handleConsentAccepted();
    void handleConsentDeclined();

    // ---- role inference and completion ----
    Published<QString> inferredUserRole { this };
    /// Infers the role from `text` and the source names, only while no role is stored.
    void inferUserRoleIfNeeded(const QString& text);
    /// The role title for a text (the first keyword found, "Other" without one).
    static QString roleForText(const QString& lowerCasedText);
    /// The role content id of a role title; exact case, "other" for anything else.
    static QString mapRoleTitleToId(const QString& title);
    /// The chat feature's stored model, or the empty preference.
    ModelPreference getEngine(const QString& feature = QStringLiteral("indexingModel"));

    // ---- device readiness and the on-device model ----
    Published<QString> selectedLocalModelId { this };
    Published<qint64> freeStorageBytes { this, 0 };
    /// The default on-device chat model for `memoryGiB` of memory (12 and 20 GiB thresholds).
    static QString defaultLocalModelId(double memoryGiB);
    /// Measures the machine again on a worker (the disk may be slow to answer); the device page
    /// redraws when the facts arrive. The pages read only the facts measured last.
    void refreshDeviceReadiness();
    /// "<processor> (<architecture>)" of the processor facts ("Unknown" where the system is silent).
    QString processorDisplayName() const;
    /// The memory in whole gigabytes of 1024³ bytes.
    QString memoryDisplayName() const;
    QString freeStorageDisplayName() const;
    /// The system's own name ("Debian GNU/Linux 12 (bookworm)").
    QString osDisplayName() const;
    /// 1 where the on-device engine runs, else 0.2; the system's score alike.
    double processorReadinessScore() const;
    double memoryReadinessScore() const;
    double storageReadinessScore() const;
    double osReadinessScore() const;
    /// Under 0.4 the storage row is drawn as a warning.
    bool isStorageReadinessLow() const;
    QString deviceRecommendationHeadline() const;
    QString deviceRecommendationBody() const;

    // ---- on-device model choice and preparation ----
    Published<bool> localModelPreparationStarted { this, false };
    /// The runtime's last load report for the chosen model, 0 … 1.
    Published<double> mlxModelLoadProgress { this, 0.0 };
    /// The catalogue entry recommended for this machine's memory; none when the catalogue lacks it.
    std::optional<OfflineModel> recommendedLocalModel() const;
    /// The three cards, in their order, without those the catalogue lacks.
    QList<OnboardingLocalModelOption> onboardingLocalModelCards() const;
    std::optional<OfflineModel> selectedLocalModel() const;
    /// Chat and the command palette use the chosen on-device model from now on, when that model
    /// can be had (on this computer, or with a download); what they had before is kept so a later
    /// choice of the hybrid mode gives it back.
    void persistSelectedLocalModel();
    /// The model the onboarding's chats answer with: the chosen on-device model in private mode
    /// (while private mode is only preselected, a provider the user set up for the chat takes its
    /// place), else the stored chat model or the default.
    ModelPreference configuredChatPreference() const;
    /// Whether the user chose the stored chat model themselves (a provider set up for the chat),
    /// rather than the program's seeded default or the on-device model.
    bool chatModelChosenByUser() const;
    /// Stores the choice, shows the download page and starts loading the model unless that model
    /// is already loading or loaded. Nothing without a chosen model.
    void beginSelectedModelPreparation();
    void continueToAskBrainWhileInstalling();
    void continueAfterLocalModelDownload();
    /// Back to the model choice, for a model that failed to load (its Install prepares the new one).
    void chooseAnotherLocalModel();
    /// The runtime's load reports: only those naming the chosen model (by id or file name) count.
    void handleModelLoadProgress(const QString& modelId, const QVariant& progress);
    void handleModelLoadCompleted(const QString& modelId);

    // ---- model install progress ----
    OfflineModelState localModelState() const;
    bool isSelectedLocalModelReady() const;
    /// In private mode, the name of the chosen on-device model when it failed to load: nothing
    /// answers until it is retried or another is chosen.
    std::optional<QString> failedLocalModelName() const;
    double localModelInstallProgress() const;
    QString localModelInstallStatusLine() const;
    /// Why the chosen model failed, while it reads as failed and a reason is known.
    std::optional<QString> localModelFailureReason() const;
    QString localModelInstallProgressLine() const;
    QString localModelInstallFootnote() const;
    /// Private mode with the chosen model not loaded yet: the ask page shows its progress.
    bool shouldShowInlineModelProgress() const;
    /// Whether a question may be asked now: sources indexed, and hybrid, the model loaded, or a
    /// provider on this computer that answers for the chat.
    bool canAskQuestionsNow(bool hasImportedSources, bool indexingComplete) const;
    /// The chat's provider is one of this computer's own (a server at a loopback address, not a
    /// cloud service): questions to it send nothing off the machine, whatever the privacy choice.
    bool chatProviderOnThisComputer() const;
    /// Looks again where the chat's provider answers; the pages ask when they show, and every
    /// change of the saved choices asks too.
    QCoro::Task<void> refreshChatProviderPlace();

    // ---- demo chat ----
    /// The see-in-action page's chat with a simulated brain; made on first use.
    OnboardingDemoChat& demoChat();
    /// Chooses the demo for the stored role and prepares its provider on the onboarding's chat
    /// model (the on-device one in private mode).
    void initializeDemoContent();

    // ---- providers ----
    /// What keeps the onboarding's answers from coming: the provider's words for the latest
    /// failed answer of either chat (possibly empty); none while no answer has failed.
    std::optional<QString> providerFailure() const;
    /// The provider the user set up for the chat, by its title, when a failed answer was asked of
    /// it: a sheet is set and the provider did not answer. None when the answer was asked of the
    /// program's default or an on-device model, which no provider sheet sets.
    std::optional<QString> chosenProviderOf(const OnboardingChatMessage& failed) const;
    /// Opens the AI Providers sheet over the onboarding window.
    void openAIProviders();

    // ---- permissions ----
    /// Whether the program may read other applications' text; asks without prompting.
    bool isAppTrusted() const;
    /// The Accessibility step's button: goes on when trusted; otherwise lets the desktop ask and
    /// opens its settings. Returns false when this desktop can do neither (the page then shows
    /// how to turn access on).
    bool openSystemSettings();
    /// Whether this desktop can read the browser's address at all.
    bool canReadBrowserAddresses() const;
    /// The keys that open the command palette, as the program binds them.
    QStringList paletteKeys() const;
    /// The stored choice ("browserURLReadingEnabled", on unless the user turned it off).
    bool browserURLReadingEnabled() const;
    /// Stores the choice; where the address cannot be read the stored value is left as it is.
    void saveBrowserURLReadingEnabled(bool enabled);
    static inline const QString browserURLReadingKey = QStringLiteral("browserURLReadingEnabled");

    // ---- the onboarding brain (create-brain and try-with-your-file pages) ----
    /// The starter brains `createBrains()` makes in one go.
    Published<QStringList> brainNameArray { this,
        QStringList { QStringLiteral("Personal"), QStringLiteral("Work"), QStringLiteral("Bookmarks"),
            QStringLiteral("Project - 01") } };
    /// Makes one brain (full-text search, default icon) per name of `brainNameArray`, after dropping
    /// repeated names (exact case) and empty ones and leaving out names another brain already holds
    /// in any letter case; then the example brain, and on to the next page on the next loop turn.
    void createBrains();
    /// The brain built during the onboarding; none until the first source is added.
    Published<std::optional<OnboardingBrainRecord>> onboardingBrain { this };
    /// The name typed for the brain; the brain is renamed only when the typing is finished
    /// (`syncOnboardingBrainIdentityIfNeeded`), never rewritten while typed.
    Published<QString> selectedBrainName { this, QStringLiteral("My Brain") };
    Published<QString> selectedBrainIcon { this, QStringLiteral("brain.head.profile") };
    /// The files taken in: their names, whether their runs go on, and how they ended.
    FileIntake& fileIntake() { return *m_intake; }
    const FileIntake& fileIntake() const { return *m_intake; }
    /// The number of the brain's sources as the pages show it.
    Published<int> totalIndexedFileCount { this, 0 };
    /// The onboarding brain's entries of the indexing run in progress, ordered for showing.
    Published<QList<OnboardingProgressEntry>> brainProgress { this };
    Published<QList<OnboardingBrainFile>> brainFiles { this };
    Published<QList<OnboardingIntegration>> brainIntegrations { this };
    /// Documents in the brain's full-text store; 0 until counted.
    Published<qint64> brainChunkCount { this, 0 };
    /// Pages of the brain's PDF files; 0 while none is known.
    Published<int> brainPageCount { this, 0 };

    /// The typed name trimmed; else the brain's name; else "My Brain".
    QString selectedBrainNameDisplay() const;
    /// Makes the onboarding brain when there is none yet (a free name from the typed one); true
    /// once it exists.
    bool ensureOnboardingBrainCreatedIfNeeded();
    /// Renames the brain to a free form of the typed name and gives it the chosen icon, unless its
    /// identity is locked; writes the resolved name back to the field's value.
    void syncOnboardingBrainIdentityIfNeeded();
    /// Sources are imported or being indexed: the name can no longer change.
    bool isBrainIdentityLocked() const;
    bool hasImportedSources() const;
    /// The dropped file names; without any, the names of the brain's active connected sources.
    QStringList onboardingSourceDisplayNames() const;
    /// Hands local files and folders to the brain (creating it when needed); how many files were
    /// accepted.
    int handleDroppedFile(const QList<QUrl>& urls);
    /// Copies the samples (resource name, file name) into the brain's own samples folder (never
    /// over an existing file) and hands them over as one drop.
    void addSampleDocuments(const QList<std::pair<QString, QString>>& samples);
    /// Lets the user pick files (or one folder) and hands them over as a drop; a cancelled choice
    /// changes nothing and creates no brain.
    QCoro::Task<void> browseFiles(FileChoiceKind kind);
    /// The folder the brain's sample documents are copied into; empty without a brain.
    QString samplesFolder() const;
    /// Follows the brain's runs and sources every half second while a brain page is shown.
    void startIndexingWatch();
    void stopIndexingWatch();
    bool isIndexingWatchRunning() const { return m_watch.isActive(); }
    /// One look at the brain's runs, files and figures (what the watch does on every tick).
    void checkIndexingStatus();
    /// After sources were added elsewhere (the add-sources sheet): the brain's rows read again.
    void refreshOnboardingSources() { checkIndexingStatus(); }
    /// The brain controller the add-sources sheet adds through (the onboarding brain selected);
    /// null without a brain or where the program has none.
    BrainViewModel* brainController();
    /// The create-brain page's rows, read afresh.
    QList<sources::SourceRow> sourceRows() const;
    std::optional<int> pageCount(const QString& path) const;
    QString createBrainTitle() const;
    QString createBrainSubtitle() const;
    std::optional<QString> createBrainSkipFootnote() const;
    double brainKnowledgeScore() const;
    /// "Create Brain": only with imported sources and a brain, then on along the page graph.
    void finishCreateBrainFlow();
    void skipCreateBrainStep();

    // ---- the file chat (try-with-your-file and ask-brain pages) ----
    Published<QList<OnboardingChatMessage>> fileIndexingChatMessages { this };
    /// An answer of the file chat is running (the demo chat has a flag of its own).
    Published<bool> isLoadingFileResponse { this, false };
    Published<QList<GeneratedQuestion>> generatedQuestions { this };
    Published<bool> isGeneratingQuestions { this, false };
    /// The chat card is live (questions are ready).
    Published<bool> isRightPanelActive { this, false };
    bool hasUserChattedWithFile() const { return !fileIndexingChatMessages.get().isEmpty(); }
    /// Sources are in, indexed, and a model can answer now (hybrid, or the on-device model ready);
    /// before the privacy-mode choice, only a model on this computer answers.
    bool canAskQuestionsNow() const;
    /// The brain's sources can be searched: the last try-with-your-file run ended, or the sources
    /// added otherwise (the sources sheet of the create page) are in the brain's store with no
    /// indexing of the brain under way.
    bool sourcesSearchable() const;
    /// What the empty chat says is still missing.
    figures::ChatEmptyState chatEmptyState() const;
    /// The ask page's progress while private mode waits for its model.
    figures::InlineProgress inlineProgress() const;
    /// "No sources added yet", "n connected sources" or "n sources ready on this computer".
    QString brainSourceSummary() const;
    /// Asks the file chat: refused (false, nothing changes) for blank text, while an answer runs or
    /// while questions cannot be asked; else the question and a pending answer are added and the
    /// answer streams into that answer only.
    bool sendFileMessage(const QString& text, bool isPreloadedQuestion = false);
    /// Makes the suggested questions for the brain's sources, unless made for the same sources.
    QCoro::Task<void> generateQuestionsFromFile();
    /// The four questions made from the source names without a model.
    static QList<GeneratedQuestion> localQuestions(const QStringList& sortedNames);
    /// The file chat's system prompt for these source names.
    static QString fileChatSystemPrompt(const QStringList& names);
    /// The question with the brain's context around it (the question alone without context).
    static QString fileChatPrompt(const QString& context, const QString& question);
    static inline const QString fileChatFailureText
        = QStringLiteral("Sorry, I couldn't process that request. Please try again.");

    static inline const QString brainStorageKey = QStringLiteral("brainStorage");
    static inline const QString userRoleKey = QStringLiteral("userRole");
    static inline const QString pendingIntroductionKey = QStringLiteral("pendingAssistantIntroductionV1");
    static inline const QString introductionHandledKey = QStringLiteral("assistantIntroHandledV1");

private:
    void goToPage(BoardingPageNFEnum page, bool animated = true);
    /// The page after the current one on the numbered path, as the list stands now; past its end,
    /// the page graph's next page (none: the onboarding completes).
    std::optional<BoardingPageNFEnum> pageAfterCurrent() const;
    void moveToAdjacentPage(int offset);
    void completeOnboarding();
    void configureHybridDefaultsIfNeeded();
    /// An indexer that runs the intake's batches on the onboarding brain.
    class BrainIndexer : public OnboardingIndexer
    {
    public:
        explicit BrainIndexer(OnboardingState& state)
            : m_state(state)
        { }
        QCoro::Task<IntakeRunOutcome> indexFiles(QStringList paths) override;

    private:
        OnboardingState& m_state;
    };
    void filesDropped();
    void intakeCompleted();
    QCoro::Task<void> completeIntake(OnboardingBrainRecord brain);
    QCoro::Task<void> refreshListing(OnboardingBrainRecord brain);
    QCoro::Task<void> refreshKnowledgeStats();
    QCoro::Task<void> streamFileAnswer(QUuid answerId, QString question);
    /// The pending answer of that id, edited in place; nothing when it is gone.
    void editFileMessage(const QUuid& id, const std::function<void(OnboardingChatMessage&)>& edit);

    bool matchesSelectedModel(const QString& modelId) const;

    QCoro::Task<void> measureDevice();

    OnboardingServices m_services;
    DeviceReadinessFacts m_facts;
    DeviceInfo m_device;
    QString m_lastPreparedLocalModelId;
    std::unique_ptr<OnboardingRoleContentLoader> m_roleContent;
    std::unique_ptr<OnboardingDemoChat> m_demoChat;
    bool m_pageChangeAnimated = true;
    bool m_completed = false;
    std::unique_ptr<BrainIndexer> m_indexer;
    std::unique_ptr<FileIntake> m_intake;
    QTimer m_watch;
    int m_statsSeenCount = -1;
    bool m_countingChunks = false;
    bool m_listing = false;
    QHash<QString, int> m_pageCounts;
    QSet<QString> m_countingPages;
    QString m_questionSignature;
    /// The user went past the privacy-mode page: until then no choice lets file names or text leave.
    bool m_privacyModeChosen = false;
    /// What the chat and palette rows held before the on-device model was put on them: going back
    /// to the hybrid mode gives them back instead of the program's default.
    struct RowsBeforeOnDevice
    {
        std::optional<ModelPreference> chat;
        std::optional<ModelPreference> palette;
    };
    std::optional<RowsBeforeOnDevice> m_rowsBeforeOnDevice;
    /// The chat model last found answering at a loopback address, if it was.
    std::optional<ModelPreference> m_providerHere;
    bool m_checkingProviderPlace = false;
    bool m_providerPlaceStale = false;
    /// The sensitivity page was on the road when the onboarding began: choosing there keeps it
    /// counted, so the total does not shrink under the user.
    bool m_sensitivityCounted = false;
    std::shared_ptr<BaseAIProvider> m_fileChat;
    /// The model `m_fileChat` was made on.
    ModelPreference m_fileChatModel;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace corvane::onboarding
