#pragma once

#include "foundation/Observable.h"
#include "mainwindow/MainWindowPorts.h"
#include "mainwindow/MainWindowRoutes.h"
#include "onboarding/UserRolesViewModel.h"
#include "vocabulary/PreferencePane.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QStringList>
#include <QUrl>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class AlertService;
class NotificationCenter;
class UserDefaults;
} // namespace corvane

namespace corvane::mainwindow {

using onboarding::UserRole;

/// Where the brain share sheet is.
struct ShareState
{
    bool open = false;
    bool operator==(const ShareState&) const = default;
};

/// The user-defaults keys of the main window.
namespace keys {
inline const QString interfaceTheme = QStringLiteral("interfaceTheme");
inline const QString userRole = QStringLiteral("userRole");
inline const QString tourSeen = QStringLiteral("brainSpotlightTourSeenV1");
inline const QString sidebarExpanded = QStringLiteral("BrainSideBarExpanded");
} // namespace keys

/// The application notices the main window answers.
namespace notices {
inline const QString indexingRunDone = QStringLiteral("AssistantIndexingRunDone");
inline const QString newChatShortcut = QStringLiteral("CorvaneNewChatShortcut");
inline const QString openNewBrainCreation = QStringLiteral("openNewBrainCreation");
inline const QString openBrainSettings = QStringLiteral("openBrainSettingsForBrain");
} // namespace notices

/// The state and actions of one main window: its route and panels, the sidebar's layout, the
/// sheets it raises, the brain menu, the application notices it answers and its guided tour. Views
/// bind to the published state and call the actions; nothing here knows a widget. A new window
/// gets a new model. Main thread.
class MainWindowModel : public ObservableObject
{
    Q_OBJECT
public:
    /// Runs `work` after `milliseconds` on the main thread, unless the model is gone by then.
    using Scheduler = std::function<void(int milliseconds, QObject* context, std::function<void()> work)>;

    struct Services
    {
        QPointer<MainWindowBrains> brains;
        QPointer<MainWindowChat> chat;
        std::shared_ptr<UserDefaults> defaults;
        QPointer<AlertService> alerts;
        /// Where the window hears the application notices; none: it hears none.
        QPointer<NotificationCenter> notifications;
        /// A single-shot timer by default.
        Scheduler schedule;
        /// The role list; an error leaves the window without the role question. The shipped list
        /// when absent.
        onboarding::UserRolesViewModel::RoleSource loadRoles;
        /// Indexes files dropped on the chat into the selected brain.
        std::function<void(const QStringList& paths)> indexDroppedFiles;
        /// The anchors of the brain-screen tour, in order.
        QStringList fullTour;
        /// A dialog of the window's (a file chooser, a prompt) is open over it; none: there never is.
        std::function<bool()> dialogOpen;
    };

    /// What the window is opened with.
    struct Opening
    {
        SegmentIcon route = SegmentIcon::chat;
        QString preference = QStringLiteral("General");
        indexing::BrainFileType selectedContent = indexing::BrainFileType::File;
        std::optional<QUuid> snippetID;
        bool showBrainOnOpen = false;
        SourceCategory initialSourceTabOnOpen = SourceCategory::all;
        double sidebarWidth = 40;
        bool isExpanded = true;
    };

    static constexpr double minWidth = 40;
    static constexpr double maxWidth = 220;
    static constexpr int maxIconsBeforeScroll = 10;
    static constexpr int whatsNewDelayMs = 1500;
    static constexpr int tourDelayMs = 350;
    static constexpr int addSourcesDelayMs = 100;
    static const QString deleteAlertTitle;

    MainWindowModel(Services services, Opening opening, QObject* parent = nullptr);
    ~MainWindowModel() override;

    MainWindowBrains& brains() const { return *m_services.brains; }
    MainWindowChat& chat() const { return *m_services.chat; }
    const Opening& opening() const { return m_opening; }

    // ---- window state ----
    Published<SegmentIcon> route { this, SegmentIcon::chat };
    /// The preferences pane shown while the route is the preferences; others open a pane by setting it.
    Published<PreferenceLeftSideType> selectedPreference { this, PreferenceLeftSideType::general };
    Published<indexing::BrainFileType> selectedContent { this, indexing::BrainFileType::File };
    Published<bool> isRightToggleOn { this, false };
    Published<QString> themeStyle { this, QStringLiteral("Solid") };
    Published<bool> showBrainCreationView { this, false };
    Published<FilterBrainFileStatus> currentFilter { this, FilterBrainFileStatus::allFiles };
    Published<std::optional<QUuid>> externalIntegrationID { this };
    Published<double> sidebarWidth { this, minWidth };
    Published<bool> isExpanded { this, true };
    Published<bool> isKnowledgeBaseVisible { this, false };
    Published<bool> shouldShowAddSourcesSheet { this, false };
    Published<SourceCategory> initialSourceTab { this, SourceCategory::all };
    /// The app whose connection page the next add-sources sheet opens at; none: its list.
    Published<std::optional<indexing::IntegrationType>> initialSourceIntegration { this };
    Published<bool> showWhatsNew { this, false };
    Published<bool> showRoleSheet { this, false };
    Published<bool> isViewReady { this, false };
    Published<ShareState> share { this };
    /// The tour's steps (anchor ids) and the step shown; an empty queue is no tour.
    Published<QStringList> tourQueue { this };
    Published<int> tourIndex { this, 0 };

    // ---- role sheet ----
    /// The role list and the chosen role the role sheet shows; none without the user defaults.
    onboarding::UserRolesViewModel* roles() const { return m_roles.get(); }

    /// The route's screen is the open thread rather than the thread list.
    bool showsThread() const;
    /// The anchor of the tour step shown; empty without one.
    QString currentTourAnchor() const;
    /// The step shown, counted from 1; 0 while no tour runs.
    int currentTourStep() const;
    /// The steps of the running tour; 0 while none runs.
    int totalTourSteps() const;
    /// The step shown is the tour's last ("Got it" ends it).
    bool isLastTourStep() const;
    /// The screen the tour explains is on: a stored brain's chat (not the general chat, not a
    /// brain still being named in its sheet).
    bool showsBrainScreen() const;
    /// A sheet or dialog stands over the window: the tour, which points at the window's controls,
    /// waits for it to close.
    bool coveredBySheet() const;
    /// The backdrop is the solid window colour ("Solid" exactly), else translucent.
    bool solidBackdrop() const { return themeStyle.get() == QLatin1String("Solid"); }

    // ---- lifecycle ----
    /// The first frame showed: the content is built one turn later.
    void markViewReady();
    /// The content appeared: tour, restoring the chat's brain, the sheets asked for at opening,
    /// the role question, and the release notes' gate.
    void appear();

    // ---- root operations ----
    /// A fresh chat without a brain, on the chat route.
    void defaultChat();
    /// Hands the selected brain to the chat session.
    void updateChartViewModel();

    // ---- sidebar ----
    /// Reads the remembered layout; the first run opens expanded and remembers that.
    void sidebarAppear();
    void toggleSidebar();
    /// Home, Settings, Support Chat, Workflows: the route, no brain, no chat title.
    void chooseRoute(SegmentIcon segment);
    /// The chat without a brain.
    void chooseDefaultChat();
    /// A click on a brain's row: select it and open its chat; an empty brain that the user owns
    /// opens its sources to add some.
    void selectBrain(const QUuid& brainId);
    /// A double click on a brain's row, or its menu's sources entry.
    void showSources(const QUuid& brainId);
    /// The create-brain button: a new brain in hand and its sheet up.
    void createBrain();
    QList<BrainSidebarItem> sidebarItems() const;
    std::optional<QString> fileCountBadge(const QUuid& brainId) const;
    QString sourcesTitle(const QUuid& brainId) const;

    // ---- brain menu (by the row's brain id; an unknown id does nothing) ----
    void menuNewChat(const QUuid& brainId);
    void menuAddFiles(const QUuid& brainId);
    void menuSettings(const QUuid& brainId);
    /// Selects the brain and opens the share sheet, which says why the brain cannot be shared here.
    void menuShare(const QUuid& brainId);
    /// Asks, naming the brain, whether to delete the brain of the row; deletes that brain by id.
    QCoro::Task<void> menuDelete(QUuid brainId);
    void closeShareSheet();

    // ---- brain sheet ----
    void brainSheetCreated(const QString& name);
    void brainSheetUpdated(const QString& instruction);
    void brainSheetDeleted();

    // ---- role sheet ----
    bool isSaveRoleDisabled() const;
    /// Stores the role and closes the sheet; the release notes may follow.
    void saveRole();
    /// Closes the sheet without a role (the way out when no role can be chosen); it is asked again
    /// with the next window.
    void skipRole();

    // ---- chat column ----
    void filesDropped(const QStringList& paths);

    // ---- notices and keys ----
    void indexingRunDone(const QVariant& payload);
    void newChatShortcut();
    void openNewBrainCreation();
    void openBrainSettings(const QVariant& payload);
    /// Starts the tour at its first step (the key chord); the seen flag is left alone.
    void startTour();
    /// Ends a running tour; false when none runs (the key is not the tour's then).
    bool endTour();
    /// The next step, or the end of the tour after its last step; nothing while none runs.
    void nextTourStep();
    /// The chosen step's panel is open while it shows.
    void tourStepChanged();
    /// Starts the tour once, 0.35 s after the brain screen shows a stored brain, unless the user
    /// saw it already; while a sheet covers the screen or a run indexes, it waits for them.
    void maybeAutoStartSpotlightTour();

private:
    /// The delayed work of the automatic start, for the brain it was scheduled for; `attempt`
    /// counts the starts asked for, so that only the latest keeps waiting behind a sheet or a run.
    void autoStartSpotlightTour(std::optional<QUuid> seen, int attempt);
    void schedule(int milliseconds, std::function<void()> work);
    void restoreChatBrain();
    void checkRole();
    void openBrainChat();
    void offerSourcesIfEmpty(bool skipNewlyAdded);

    Services m_services;
    Opening m_opening;
    bool m_hasCheckedRoleSheet = false;
    int m_tourAttempt = 0;
    /// The last look found a run under way: the tour waits a whole delay after it.
    bool m_tourAfterRun = false;
    std::unique_ptr<onboarding::UserRolesViewModel> m_roles;
    QMetaObject::Connection m_dataReady;
};

} // namespace corvane::mainwindow

namespace corvane::mainwindow { } // namespace corvane::mainwindow
