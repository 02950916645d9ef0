/*
 * Joins the program's hosts to its windows: requests arrive as host signals, menu actions, hooks
 * or key presses, and leave as calls on the window openers, the palette, the panels or the chat
 * session. The constructor builds the openers and what hangs on them in dependency order and
 * connects the signals. The status item and the selection and overlay trackers wait for the host's
 * launch signal, which start() sets in motion through the event loop. Work that waits for an
 * answer runs as detached coroutines, which check on resuming that the shell still exists;
 * counters mark loading-panel requests that newer events have overtaken. The destructor undoes
 * registrations held by longer-lived objects before the members go.
 */
#include "ui/shell/ApplicationShell.h"

#include "ui/shell/EngagementWiring.h"

#include "engagement/TipEngine.h"
#include "ui/engagement/TipBubble.h"

#include "brain/BrainViewModel.h"
#include "chat/ChatThreadOps.h"
#include "chat/ChatThreads.h"
#include "chat/ViewModel.h"
#include "desktop/FrontApplicationTracker.h"
#include "desktop/ShellWritingHost.h"
#include "desktop/TextSelectionTracker.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "host/HostPointer.h"
#include "host/MainWindowHost.h"
#include "host/OverlayHost.h"
#include "host/TranscriptionHost.h"
#include "mainwindow/InstallationMail.h"
#include "overlay/OverlayTracker.h"
#include "palette/SuperCommandVM.h"
#include "platform/AlertService.h"
#include "platform/Automation.h"
#include "platform/Clipboard.h"
#include "platform/Clock.h"
#include "platform/DesktopSearchIndex.h"
#include "platform/GlobalInput.h"
#include "platform/TerminationSignals.h"
#include "platform/desktop/DesktopLinks.h"
#include "process/AppState.h"
#include "process/DynamicMenus.h"
#include "process/Notifications.h"
#include "process/UpdateChecks.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "text/ExpiringFlags.h"
#include "ui/brain/filelist/BrainListViewLumeno.h"
#include "ui/classic/ClassicViews.h"
#include "ui/floater/FloaterPanelWindows.h"
#include "ui/kit/ErrorViews.h"
#include "ui/kit/SeeThroughWindows.h"
#include "ui/main/LumenoMainView.h"
#include "ui/overlay/OverlayPanels.h"
#include "ui/shell/AlertBannerPresenter.h"
#include "ui/shell/AlertPresenter.h"
#include "ui/shell/ClassicWiring.h"
#include "ui/shell/FloaterWiring.h"
#include "ui/shell/GenericView.h"
#include "ui/shell/MainWindowMaker.h"
#include "ui/shell/MyLoadingPanel.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/OverlayWiring.h"
#include "ui/shell/PaletteOpening.h"
#include "ui/shell/PreferencesWiring.h"
#include "ui/shell/QuickActionWiring.h"
#include "ui/shell/SmartReplyOpening.h"
#include "ui/shell/SmartReplyWiring.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/TemplateWiring.h"
#include "ui/shell/TranscriptionWindowOpening.h"
#include "ui/shell/WindowOpeners.h"
#include "ui/shell/WindowSlots.h"
#include "ui/templates/TemplateViews.h"
#include "ui/theme/ThemeStyle.h"
#include "ui/workflow/PanelAudioRecorder.h"
#include "vocabulary/PreferencePane.h"
#include "vocabulary/UserDefaultsKey.h"

#include <algorithm>

#include <QApplication>
#include <QCursor>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

namespace shell_detail {

// A dialog that only informs: its answer changes nothing.
QCoro::Task<void> askOnly(std::shared_ptr<AlertService> alerts, AlertQuestion question)
{
    // Both parameters are taken by value, so the coroutine's frame keeps the alert service and the
    // question alive while the dialog is open, long after the detaching caller has returned.
    auto asking = alerts->ask(std::move(question));
    co_await std::move(asking);
}

} // namespace shell_detail

namespace {

// The callbacks hold the slots and the host by reference, so both have to outlive the presenter
// that receives these services. The main window is looked up at each call because it can be closed
// and made again.
AlertBannerPresenter::Services bannerServicesOver(WindowSlots& windows, MainWindowHost& delegate)
{
    AlertBannerPresenter::Services services;
    services.mainWindow = [&windows] {
        return windows.window(WindowSlots::mainWindow);
    };
    // The main window's banners are the brain controller's list, which every route of it shows.
    services.toMainWindow = [&delegate](const LumenoErrorItem& item) {
        BrainViewModel* brains = delegate.brains();
        // Without a brain controller there is no list to add to, and false reports that the item
        // was not taken.
        if (!brains) {
            return false;
        }
        brains->errorListView.update(
            [&item](QList<LumenoErrorItem>& list) { AlertBannerPresenter::appendOnce(list, item); });
        return true;
    };
    services.openUrl = DesktopLinks(delegate.platform().alerts).opener();
    // The clipboard pointer is copied into the callback, which reports success only when there is
    // a clipboard and it accepted the text; a null clipboard gives false.
    services.copyText = [clipboard = delegate.platform().clipboard](const QString& text) {
        return clipboard && clipboard->setText(text).ok();
    };
    // The mail context is read from the settings, so without a settings store the callback stays
    // empty. The captured pointer keeps the store alive for as long as the callback is.
    if (std::shared_ptr<UserDefaults> defaults = delegate.defaults()) {
        services.supportMail = [defaults] {
            return installationMailContext(*defaults, isTovalo());
        };
    }
    return services;
}

} // namespace

// A null appearance is replaced by the desktop's own. The order in the body matters: the window
// slots come before the openers that use them, the classic and template views before the openers
// that hold references to them, and the palette, preferences and onboarding host after the
// openers. Moving a step up can hand a null pointer to a later one.
ApplicationShell::ApplicationShell(QApplication& application, WindowHosts hosts, std::unique_ptr<Appearance> appearance)
    : m_application(application)
    , m_appearance(appearance ? std::move(appearance) : Appearance::makeDesktop())
    , m_hosts(hosts)
    , m_host(&hosts.shell)
{
    m_host->setUrlOpener(DesktopLinks(m_host->platform().alerts).opener());
    // The recorder gets a function rather than the services themselves, so they are fetched from
    // the host each time the recorder asks.
    TranscriptionHost* transcription = &m_hosts.transcription;
    m_host->setWorkflowRecorder(
        std::make_shared<PanelAudioRecorder>([transcription] { return transcription->transcriptionServices(); }));
    // A menu-bar application keeps running when its last window closes.
    QApplication::setQuitOnLastWindowClosed(false);
    // Said before any floating window is made: each decides its background when it is built.
    const std::shared_ptr<WindowSystem>& windowSystem = m_host->windowSystem();
    // A missing window system counts as a compositing desktop; only one that says it does not
    // composite switches this off.
    setDesktopComposites(!windowSystem || windowSystem->composites());
    connect(&m_application, &QCoreApplication::aboutToQuit, m_host, &ShellHost::applicationWillTerminate);
    if (const std::shared_ptr<DesktopSearchIndex>& search = m_host->platform().searchIndex) {
        // The search index keeps this handler and belongs to the platform, not to the shell. The
        // guarded pointer turns a late activation into nothing, and the destructor also takes the
        // handler out.
        search->setActivationHandler([self = QPointer<ApplicationShell>(this)](const QString& title) {
            if (self) {
                self->continueDesktopSearch(title);
            }
        });
    }

    // Only a signalling alert service can be presented by windows here. With any other kind the
    // cast gives null and no presenter is made.
    if (auto* alerts = qobject_cast<SignalAlertService*>(m_host->platform().alerts.get())) {
        m_alerts = std::make_unique<AlertPresenter>(*alerts);
    }
    connect(m_host, &ShellHost::brainMigrationNoticeNeeded, this, &ApplicationShell::showBrainMigrationNotice);
    connect(m_host, &ShellHost::progressLoaderRequested, this, &ApplicationShell::openProgressLoader);
    connect(m_host, &ShellHost::progressLoaderClosed, this, &ApplicationShell::closeProgressLoader);
    // Made before the banner presenter and the openers, since both are given these slots and keep
    // using them.
    m_windows = std::make_unique<WindowSlots>(m_host->defaults());
    if (auto* alerts = qobject_cast<SignalAlertService*>(m_host->platform().alerts.get())) {
        m_banners = std::make_unique<AlertBannerPresenter>(*alerts, bannerServicesOver(*m_windows, m_hosts.mainWindow));
    }
    WindowOpeners::Services openers;
    openers.windows = m_windows.get();
    openers.state = &m_host->state();
    openers.defaults = m_host->defaults();
    // The callback shares ownership of the writing host, so asking for the active application
    // stays valid for as long as the openers keep it.
    openers.activeApp = [host = std::shared_ptr<WritingHost>(m_host->writingHost())] {
        return host->activeApp();
    };
    // The help pages say a failure in a window of their own, with the address to copy.
    openers.openUrl = [](const QUrl& url) {
        return QDesktopServices::openUrl(url);
    };
    openers.makeMainView = [this](const MainWindowRequest& request, const ResolvedMainWindow& resolved) {
        return makeMainView(request, resolved);
    };
    // Kept as a member because the view factories below receive it by reference each time a smart
    // reply is built, well after this constructor has returned.
    m_smartReply = std::make_unique<ProgramSmartReplyServices>(ProgramSmartReplyServices::over(m_hosts.overlay));
    openers.makeSmartReplyView = [this](const QString& kind, const QString& message) {
        return makeSmartReplyContent(m_hosts.overlay, *m_smartReply, kind, message);
    };
    // These callbacks are written before the openers and the status item exist: the openers are
    // made a few steps further down, the status item only after launch. Each therefore looks at
    // its member when it is called and does nothing while it is still null.
    ClassicServices classicServices = classicServicesOver(m_hosts.classic);
    classicServices.openUrl = DesktopLinks(m_host->platform().alerts).opener();
    classicServices.openOnboardingVideos = [this](int index) {
        openOnboardingVideos(index);
    };
    classicServices.openErrorWindow = [this](const QString& title, const QString& message, const QString& metaData) {
        if (m_openers) {
            m_openers->openErrorWindow(title, message, QString(), metaData);
        }
    };
    classicServices.rebuildStatusMenu = [this] {
        if (m_statusBar) {
            m_statusBar->rebuildStatusBarMenu();
        }
    };
    classicServices.openAIProviders = [this] {
        if (m_openers) {
            m_openers->openPreferencesWindow(QStringLiteral("AI Providers"));
        }
    };
    // The openers take references to both sets of views, and the template views one to their
    // services, so these objects are created first and in this order.
    m_classicViews = std::make_unique<ProgramClassicViews>(std::move(classicServices));
    m_templateServices = std::make_unique<ProgramTemplateServices>(ProgramTemplateServices::over(m_hosts.templates));
    m_templateViews = std::make_unique<TemplateViews>(*m_templateServices);
    m_openers = std::make_unique<WindowOpeners>(std::move(openers), *m_classicViews, *m_templateViews);
    // The status item is absent until launch has finished, so a completed load before then has
    // nothing to update.
    connect(m_openers.get(), &WindowOpeners::loadingCompleted, this, [this] {
        if (m_statusBar) {
            m_statusBar->setLoadingCompleted(true);
        }
    });
    m_palette = std::make_unique<PaletteOpening>(m_hosts.palette, *m_openers);
    m_quickActions = std::make_unique<ShellQuickActions>(m_hosts.overlay);
    connect(m_quickActions.get(), &ShellQuickActions::chatRequested, this, &ApplicationShell::openChatWith);
    m_snippetFinder = std::make_unique<ShellSnippetFinder>(m_hosts.overlay);
    // The empty lists lead to the pane where snippets are made.
    connect(m_quickActions.get(), &ShellQuickActions::snippetsRequested, this,
        [this] { m_openers->openPreferencesWindow(QStringLiteral("Snippets")); });
    connect(m_snippetFinder.get(), &ShellSnippetFinder::snippetsRequested, this,
        [this] { m_openers->openPreferencesWindow(QStringLiteral("Snippets")); });
    // The palette's "Smart Reply" entry shows the smart reply inside the palette.
    m_palette->setEmbeddedViewFactory([this](const palette::EmbeddedViewSpec& view, QWidget* parent) -> QWidget* {
        // The smart reply's closing callback can run after the palette has let go of its model;
        // the guarded pointer then makes it a no-op.
        QPointer<palette::SuperCommandVM> model = m_palette->model();
        QWidget* content = makeSmartReplyContent(m_hosts.overlay, *m_smartReply,
            windowOpening::replyKind(view.appType, view.appId), view.inputText, view.threadText, [model] {
                if (model) {
                    model->closeSuperCommand();
                }
            });
        // The factory may return null, so the parent is set only on a real widget, and null is
        // passed on to the palette.
        if (content) {
            content->setParent(parent);
        }
        return content;
    });
    connect(m_host, &ShellHost::commandPaletteRequested, m_palette.get(), [this] { m_palette->open(); });
    // Called after the openers and the palette are made, because the hooks it installs use both
    // without a null check.
    connectWritingHost();
    // The onboarding sets up providers in the preferences' own sheet, so the wiring is made first.
    m_preferences = std::make_unique<PreferencesWiring>(preferencesShellSide());
    m_onboardingHost
        = std::make_unique<ShellOnboardingHost>(m_hosts.onboarding, *m_windows, *m_openers, *m_preferences);
    // The in-app tips: kept in the settings, shown beside their controls in every window.
    if (std::shared_ptr<UserDefaults> defaults = m_host->defaults()) {
        // The presenter holds a reference to the engine, so the engine comes first. Without a
        // settings store there are neither tips nor a presenter.
        m_tips = std::make_unique<engagement::TipEngine>(defaults);
        m_tipPresenter = std::make_unique<TipPresenter>(*m_tips);
    }
    connect(m_host, &ShellHost::onboardingRequested, this, &ApplicationShell::openOnboarding);
    // A click on the onboarding reminder opens the video series; the notices are heard once launched.
    connect(m_host, &ShellHost::didFinishLaunching, this, [this] {
        if (NotificationResponder* responder = m_host->notificationResponder()) {
            connect(responder, &NotificationResponder::onboardingSeriesRequested, this,
                [this](int index) { openOnboardingVideos(index); });
        }
    });
    connect(m_host, &ShellHost::activeAppChanged, this, &ApplicationShell::frontApplicationChanged);
    connect(m_host, &ShellHost::emailTemplateRequested, m_openers.get(), &WindowOpeners::openEmailTemplate);
    connect(m_host, &ShellHost::blogTemplateRequested, m_openers.get(), &WindowOpeners::openBlogTemplate);
    connect(m_host, &ShellHost::transcribeWindowRequested, this, [this] {
        openTranscriptionWindow(m_hosts.transcription, *m_windows, [this] { m_openers->openAudioModelWindow(); });
    });
    // Direct connections to one signal run in the order they were made, and these launch steps
    // rely on it: trackOverlay() needs the paused list that trackSelections() creates, and
    // followUpdateChecks() adds its entry to the status item built first.
    connect(m_host, &ShellHost::didFinishLaunching, this, &ApplicationShell::buildStatusItem);
    connect(m_host, &ShellHost::didFinishLaunching, this, &ApplicationShell::trackSelections);
    connect(m_host, &ShellHost::didFinishLaunching, this, &ApplicationShell::trackOverlay);
    connect(m_host, &ShellHost::didFinishLaunching, this, &ApplicationShell::followUpdateChecks);
    connect(m_host, &ShellHost::mainWindowRequested, this, &ApplicationShell::openMainWindow);
    connect(m_host, &ShellHost::launchWindowDue, this, [this] {
        QWidget* main = m_windows->window(WindowSlots::mainWindow);
        // The main window may already be up by the time the launch window is due, for instance
        // opened by buildStatusItem() on a desktop without a status area. The launch then leaves
        // it as it is.
        if (!main || !main->isVisible()) {
            m_openers->zazedEdod();
        }
    });
    connect(m_host, &ShellHost::brainChatRequested, this, [this](const QString& brainName, const QUuid& brainId) {
        MainWindowRequest request;
        request.brainName = brainName;
        // A null id is left unset in the request, so the brain is then given by its name alone
        // instead of by an id that matches nothing.
        if (!brainId.isNull()) {
            request.brainId = brainId;
        }
        m_openers->openLumenoView(request);
    });
    connect(m_host, &ShellHost::preferencesRequested, this, [this](const QString& pane) {
        // Asked from the onboarding (its demo's chat), the providers open over the onboarding
        // window, where the user goes on once one is set up: the main window's preferences would
        // come up over it and leave it behind when they are done.
        if (pane == title(PreferenceLeftSideType::aiProviders) && onboardingIsWhereTheUserIs()) {
            m_onboardingHost->openAIProviders();
            return;
        }
        m_openers->openPreferencesWindow(pane);
    });
    // The quit key of every window of the program passes here first.
    m_application.installEventFilter(this);
    // The stored setting is applied before the theme is first painted, so the first theme already
    // follows the user's choice. Later changes arrive through the darkChanged connection.
    followAppearanceSetting();
    applyCorvaneTheme(m_application, m_appearance->isDark());
    connect(m_appearance.get(), &Appearance::darkChanged, this,
        [this](bool dark) { applyCorvaneTheme(m_application, dark); });
}

// Gives null when there is no brain controller, so callers must be ready for no widget. Otherwise
// the list gets a guarded pointer to the openers, since it may live on in a window after they are
// gone.
QWidget* ApplicationShell::makeBrainFileList(
    filelist::SourceScope scope, std::optional<ConnectedSource> connectedSource, QWidget* parent)
{
    BrainViewModel* brains = m_hosts.mainWindow.brains();
    if (!brains) {
        return nullptr;
    }
    QPointer<WindowOpeners> openers = m_openers.get();
    filelist::BrainFileListServices services = brainFileListServices(m_hosts.mainWindow, [openers] {
        if (openers) {
            openers->openAudioModelWindow();
        }
    });
    // The namespace is spelled out because the bare name would find this member function first and
    // not the free function that builds the widget.
    return ui::makeBrainFileList(
        std::move(services), scope, std::move(connectedSource), m_host->platform().alerts.get(), parent);
}

QWidget* ApplicationShell::openOnboarding()
{
    return openOnboardingWindow(m_hosts.onboarding, *m_windows, *m_onboardingHost);
}

QWidget* ApplicationShell::openOnboardingVideos(int index)
{
    // Both hooks run later, while the series is open or as it closes, so each checks its target
    // then: the openers through a guarded pointer, the status item because it may not have been
    // built.
    OnboardingSeriesHooks hooks;
    hooks.afterClose = [openers = QPointer<WindowOpeners>(m_openers.get())] {
        if (openers) {
            openers->checkAndOpenCorvaneTry();
        }
    };
    hooks.rebuildMenu = [this] {
        if (m_statusBar) {
            m_statusBar->rebuildStatusBarMenu();
        }
    };
    return openOnboardingSeries(m_hosts.onboarding, *m_windows, index, std::move(hooks));
}

// Applies the stored choice at once and again whenever it changes. Without a settings store the
// appearance stays as it was made.
void ApplicationShell::followAppearanceSetting()
{
    const std::shared_ptr<UserDefaults>& defaults = m_host->defaults();
    if (!defaults) {
        return;
    }
    const QString key = userDefaultsKey::rawValue(UserDefaultsKey::colorCode);
    auto apply = [this, defaults, key] {
        // Appearance codes: 1 light, 2 dark, anything else follows the desktop.
        const int code = defaults->intValue(key, 0);
        // A missing setting reads as 0 and so follows the desktop. For example, 2 gives dark,
        // while 0 and 3 both end in the last branch.
        m_appearance->setSetting(code == 1 ? AppAppearance::light
                : code == 2                ? AppAppearance::dark
                                           : AppAppearance::system);
    };
    apply();
    // The store reports changes of any key, so the name is compared first; otherwise an unrelated
    // setting would apply the appearance anew.
    connect(defaults.get(), &KeyValueStore::changed, this, [apply, key](const QString& changed) {
        if (changed == key) {
            apply();
        }
    });
}

// The openers are handed over as a plain address, so this may be called only once they exist. The
// status item and the selection tracker go in as functions: they are made after launch, and a
// pointer taken now would stay null for the preferences.
PreferencesShellSide ApplicationShell::preferencesShellSide()
{
    PreferencesShellSide side;
    side.delegate = &m_hosts.preferences;
    side.openers = &openers();
    side.statusBar = [this] {
        return statusBar();
    };
    side.selectionTracker = [this] {
        return selectionTracker();
    };
    side.openOnboardingVideos = [this](int index) {
        openOnboardingVideos(index);
    };
    side.quit = [this] {
        requestQuit(ShellHost::QuitRoad::menu);
    };
    return side;
}

// Outside objects let go of the shell before its members are destroyed: the application drops the
// event filter, the search index its handler, and the shared state its pointer to the tracker.
// Without this they could call into, or read, something already deleted.
ApplicationShell::~ApplicationShell()
{
    m_application.removeEventFilter(this);
    if (const std::shared_ptr<DesktopSearchIndex>& search = m_host->platform().searchIndex) {
        search->setActivationHandler({});
    }
    // The tracker reads the panels and the paused list while it runs.
    if (m_selectionTracker) {
        m_selectionTracker->stopTracking();
        // The shared state holds a bare pointer to the tracker, so it is cleared before the
        // tracker is destroyed just below.
        m_host->state().setSelectionTracker(nullptr);
    }
    m_selectionTracker.reset();
    // These windows have no parent, so nothing else would delete them at exit. One the user closed
    // has already deleted itself and its pointer reads null, and deleting null does nothing.
    delete m_migrationNotice.data();
    delete m_progressLoader.data();
}

void ApplicationShell::showBrainMigrationNotice()
{
    // At most one notice is up. A second request brings the open one forward, while a closed
    // notice has deleted itself, so the next request builds a new one.
    if (m_migrationNotice) {
        m_migrationNotice->raise();
        m_migrationNotice->activateWindow();
        return;
    }
    auto* notice = new MordernErrorView(isTovalo());
    notice->setAttribute(Qt::WA_DeleteOnClose);
    notice->setWindowTitle(QStringLiteral("Corvane"));
    notice->resize(480, 300);
    // Skipping goes on to the chat the launch would have opened had no migration been due.
    connect(notice, &MordernErrorView::skipRequested, this, [this, notice] {
        m_openers->zazedEdod();
        notice->close();
    });
    m_migrationNotice = notice;
    notice->show();
    notice->activateWindow();
}

void ApplicationShell::openProgressLoader(const QString& title)
{
    // A loader still on screen is only raised, so it keeps the title it was opened with and the
    // new title is dropped.
    if (m_progressLoader && m_progressLoader->isVisible()) {
        m_progressLoader->raise();
        return;
    }
    auto* window = new QWidget;
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Corvane"));
    window->resize(480, 300);
    auto* layout = new QVBoxLayout(window);
    layout->addWidget(new ProgressLoaderViewCaller(title, window));
    m_progressLoader = window;
    window->show();
}

void ApplicationShell::closeProgressLoader()
{
    // Closing also deletes the window, through its delete-on-close attribute. Being asked to close
    // when none is open is fine and does nothing.
    if (m_progressLoader) {
        m_progressLoader->close();
    }
}

void ApplicationShell::buildStatusItem()
{
    // A second launch signal must not build a second item or connect the menu actions twice, which
    // would run each chosen action two times.
    if (m_statusBar) {
        return;
    }
    m_statusBar = std::make_unique<StatusBarController>(m_host->defaults(), m_host->state());
    connect(m_statusBar.get(), &StatusBarController::menuAction, this, &ApplicationShell::runMenuAction);
    // The tray icon lies on the desktop's own panel, so it follows the desktop's darkness rather
    // than the appearance chosen for the program's windows. With a light theme chosen on a dark
    // desktop, the icon still gets the dark setting.
    m_statusBar->setStatusAreaDark(m_appearance->isDesktopDark());
    connect(m_appearance.get(), &Appearance::desktopDarkChanged, m_statusBar.get(),
        &StatusBarController::setStatusAreaDark);
    // The tone, snippet and preset sub-menus follow the store's lists from here on.
    if (DynamicMenus* menus = m_host->dynamicMenus()) {
        // The present lists are handed over before the menu is built below, so its first version
        // is already filled. The connections only report changes made from now on.
        m_statusBar->setRewriteTones(menus->rewriteToneTitles());
        m_statusBar->setSnippetTitles(menus->getSnipps());
        m_statusBar->setPresetTitles(menus->presetTitles());
        StatusBarController* bar = m_statusBar.get();
        connect(menus, &DynamicMenus::rewriteTonesChanged, bar, &StatusBarController::setRewriteTones);
        connect(menus, &DynamicMenus::snippetsChanged, bar, &StatusBarController::setSnippetTitles);
        connect(menus, &DynamicMenus::presetsChanged, bar, &StatusBarController::setPresetTitles);
    }
    m_statusBar->buildStatusMenu();
    // A menu-bar program without a status area is reached through its main window.
    if (!m_statusBar->isTrayAvailable()) {
        // The main window may already be open at this point, in which case its view was made
        // before there was a menu to give it.
        giveMainWindowTheStatusMenu();
        if (QWidget* onboarding = m_windows->window(onboardingWindowSlot); onboarding && onboarding->isVisible()) {
            // The first launch's onboarding ends in the main window; opening it now would put the
            // main window and its role sheet over the welcome a new user is reading.
            openMainWindowOnceHidden(onboarding);
            return;
        }
        print(QStringLiteral("Status item unavailable: opening the main window"));
        // On the chat, as a launch opens it: the "home" route shows nothing at all.
        openMainWindow(rawValue(SegmentIcon::chat));
    }
}

// Walks from the active window up through its parents, and whichever of the two windows is met
// first decides. A sheet opened over the onboarding leads to true, one over the main window to
// false. An active window that belongs to neither falls through to the last test, as no active
// window does.
bool ApplicationShell::onboardingIsWhereTheUserIs() const
{
    QWidget* onboarding = m_windows->window(onboardingWindowSlot);
    if (!onboarding || !onboarding->isVisible()) {
        return false;
    }
    // The window the user acts in, or one of its dialogs (the question just answered); with none
    // active (one closing, the next not up yet), the onboarding unless the main window is up too.
    for (const QWidget* at = QApplication::activeWindow(); at; at = at->parentWidget()) {
        if (at == onboarding) {
            return true;
        }
        if (at->objectName() == WindowSlots::mainWindow) {
            return false;
        }
    }
    const QWidget* main = m_windows->window(WindowSlots::mainWindow);
    return !main || !main->isVisible();
}

// Runs both when the status item is built and after each main view is made, because either can
// come first. Whichever call finds the menu and the view both present joins them; the others
// return without effect.
void ApplicationShell::giveMainWindowTheStatusMenu()
{
    // Without a status area its entries (Preferences, Quick Actions, Quit…) would be out of reach:
    // the main window offers the same menu.
    if (!m_statusBar || m_statusBar->isTrayAvailable()) {
        return;
    }
    QWidget* window = m_windows->window(WindowSlots::mainWindow);
    auto* view = window ? window->findChild<LumenoMainView*>() : nullptr;
    if (view) {
        view->setProgramMenu(&m_statusBar->statusBarMenu());
    }
}

void ApplicationShell::openMainWindowOnceHidden(QWidget* onboarding)
{
    // Without a status area a window closed early would leave nothing to reach the program by. An
    // onboarding that ends normally opens the main window itself on the next turns, so this waits a
    // moment before looking.
    class HideWatch : public QObject
    {
    public:
        // The shell is the watch's parent and deletes it, so the raw pointer to the shell stays
        // valid for the watch's whole life.
        explicit HideWatch(ApplicationShell* shell)
            : QObject(shell)
            , m_shell(shell)
        { }

    protected:
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (event->type() == QEvent::Hide) {
                // A minimised window hides too, yet stays visible: only a closed one counts.
                QTimer::singleShot(250, m_shell, [shell = m_shell, window = QPointer<QObject>(watched)] {
                    auto* widget = qobject_cast<QWidget*>(window.data());
                    if (widget && widget->isVisible()) {
                        return;
                    }
                    // If the main window came up during the wait, the onboarding ended in the
                    // normal way and nothing more is opened.
                    if (!shell->m_windows->isWindowVisible(WindowSlots::mainWindow)) {
                        print(QStringLiteral("Status item unavailable: opening the main window"));
                        shell->openMainWindow(rawValue(SegmentIcon::chat));
                    }
                });
            }
            // The event is only observed; returning true would keep the window from handling its
            // own hiding.
            return false;
        }

    private:
        ApplicationShell* m_shell;
    };
    onboarding->installEventFilter(new HideWatch(this));
}

// The floater's panels are made on every desktop, the tracker only where the desktop can report
// selections and input. The paused list and the snippet lists are made first because the panels
// hold references to them. Returns at once if tracking was already set up.
void ApplicationShell::trackSelections()
{
    if (m_selectionTracker) {
        return;
    }
    // Switch-offs expire by the wall clock.
    m_pausedFloaterApps = std::make_unique<ExpiringFlags>(*m_host->defaults(), *m_host->platform().clock);
    m_floaterLists = std::make_unique<ShellFloaterLists>(m_hosts.overlay);
    m_floaterPanels = std::make_unique<FloaterPanelWindows>(*m_host->defaults(), *m_pausedFloaterApps, *m_floaterLists);
    m_openers->loadingPanel().closeBeforeShowing(&m_floaterPanels->floatingPanel());
    m_openers->loadingPanel().closeBeforeShowing(&m_floaterPanels->diffPanel());
    HostPointer<OverlayHost> delegate = m_hosts.overlay;
    connect(m_floaterPanels.get(), &FloaterPanelWindows::floaterCommand, this,
        [this, delegate](
            const inplace::FloaterCommand& command, const QString&, const QString& appId, const QString& selectedText) {
            if (!delegate) {
                return;
            }
            // The update entry is answered by the shell's own dialog; every other command goes to
            // the overlay host along with the application and the selected text.
            if (command.kind == inplace::FloaterCommand::Kind::Update) {
                showUpdateDialog();
                return;
            }
            runFloaterCommand(*delegate, command, appId, selectedText);
        });
    connect(m_floaterPanels.get(), &FloaterPanelWindows::paletteRequested, this, [this] { m_palette->open(); });
    connect(m_floaterPanels.get(), &FloaterPanelWindows::settingsRequested, this,
        [this](const QString& pane) { m_openers->openPreferencesWindow(pane); });
    // Leaving here keeps the panels and the paused list but makes no tracker. Code that uses the
    // tracker, such as the word-difference hook, therefore has to test it for null.
    if (!m_hosts.overlay.accessibility() || !m_hosts.overlay.inputMonitor()) {
        print(QStringLiteral("Selections are not followed: the desktop offers no accessibility or input watching"));
        return;
    }
    // The tracker gets bare pointers to objects owned elsewhere, which must stay alive while it
    // runs. This is why the destructor stops and destroys it explicitly before the remaining
    // members.
    TextSelectionTracker::Services services;
    services.settings = m_host->defaults().get();
    services.pausedApps = m_pausedFloaterApps.get();
    services.accessibility = m_hosts.overlay.accessibility().get();
    services.monitor = m_hosts.overlay.inputMonitor().get();
    services.panels = m_floaterPanels.get();
    services.frontApplicationName = [delegate]() -> QString {
        // The host, its front-application tracker and the current application can each be absent.
        // An empty name stands for all three cases.
        FrontApplicationTracker* front = delegate ? delegate->frontApplications() : nullptr;
        return front && front->current() ? front->current()->name : QString();
    };
    services.fillActive = [delegate]() -> ActiveWindowRecord {
        FrontApplicationTracker* front = delegate ? delegate->frontApplications() : nullptr;
        if (!front) {
            return {};
        }
        // Looks afresh before reading, so the record describes the window in front at this moment
        // rather than the one seen at the last regular look.
        front->poll();
        if (!front->current()) {
            return {};
        }
        return ActiveWindowRecord { front->current()->windowId, front->current()->bundleId, QString() };
    };
    m_selectionTracker = std::make_unique<TextSelectionTracker>(std::move(services));
    m_host->state().setSelectionTracker(m_selectionTracker.get());
    const std::shared_ptr<UserDefaults> defaults = m_host->defaults();
    const QString key = QStringLiteral("floaterStatus");
    // Brings the tracker in line with the setting and can be called any number of times: it starts
    // only when stopped and stops only when running. An absent setting reads as false, so tracking
    // is off until it is turned on. A refused start is logged and tried again at the setting's
    // next change.
    auto follow = [this, defaults, key] {
        if (defaults->boolValue(key, false)) {
            if (!m_selectionTracker->isTracking() && !m_selectionTracker->startTracking()) {
                print(QStringLiteral("The desktop does not allow following selections"));
            }
        } else if (m_selectionTracker->isTracking()) {
            m_selectionTracker->stopTracking();
        }
    };
    follow();
    // The tracker itself is the context object, so the connection ends with it and follow() is not
    // called through this connection once the tracker is gone.
    connect(defaults.get(), &KeyValueStore::changed, m_selectionTracker.get(), [follow, key](const QString& changed) {
        if (changed == key) {
            follow();
        }
    });
}

// Checks what the desktop offers before building anything, since the objects made further down
// take references and cannot cope with a missing service. Once built, a choice in the panels goes
// to the handler, which acts through the routes and reports an expansion's outcome back here.
void ApplicationShell::trackOverlay()
{
    // The paused list is created by trackSelections(), so its absence means that step has not run
    // and there is nothing to build on yet.
    if (m_overlayTracker || !m_pausedFloaterApps) {
        return;
    }
    if (!m_host->windowSystem() || !m_host->windowSystem()->isAvailable()) {
        print(QStringLiteral("The text-field overlay is off: this desktop does not let a window be placed over other "
                             "applications"));
        // Said once, so that a missing badge is not taken for a fault.
        const QString told = QStringLiteral("overlayUnavailableNoticeShown");
        // The mark is written to the settings before the notification is shown, so later launches
        // on the same desktop find it and stay quiet.
        if (!m_host->defaults()->boolValue(told)) {
            m_host->defaults()->setValue(told, true);
            m_hosts.overlay.showCustomNotification(QStringLiteral("Text-field overlay is off"),
                QStringLiteral("This desktop does not let Corvane place its badge over other applications' text "
                               "fields. The palette and the menus work as usual."));
        }
        return;
    }
    if (!m_hosts.overlay.accessibility() || !m_hosts.overlay.languageId() || !m_hosts.overlay.syntheticKeys()
        || !m_host->platform().clipboard) {
        print(QStringLiteral("The text-field overlay is off: the focused field cannot be read here"));
        return;
    }
    // The routes and panels come before the handler and the tracker, which are given references to
    // them.
    m_overlayPanels
        = std::make_unique<OverlayPanels>(*m_pausedFloaterApps, *m_host->defaults(), *m_hosts.overlay.accessibility());
    m_overlayRoutes = std::make_unique<ShellOverlayRoutes>(m_hosts.overlay, *m_palette);
    m_overlayHandler = std::make_unique<overlay::OverlayActionHandler>(
        overlay::OverlayServices { *m_overlayRoutes, *m_hosts.overlay.accessibility(), *m_hosts.overlay.syntheticKeys(),
            *m_host->platform().clipboard, *m_hosts.overlay.scripts() });
    m_overlayTracker = std::make_unique<overlay::OverlayTracker>(
        overlay::OverlayTracker::Services { *m_hosts.overlay.accessibility(), *m_pausedFloaterApps, *m_overlayPanels,
            *m_hosts.overlay.languageId(), *m_host->defaults() });
    connect(m_overlayPanels.get(), &OverlayPanels::actionChosen, m_overlayHandler.get(),
        &overlay::OverlayActionHandler::handleAction);
    connect(m_overlayPanels.get(), &OverlayPanels::settingsRequested, this,
        [this](const QString& pane) { m_openers->openPreferencesWindow(pane); });
    connect(m_overlayRoutes.get(), &ShellOverlayRoutes::chatRequested, this, &ApplicationShell::openChatWith);
    connect(m_overlayRoutes.get(), &ShellOverlayRoutes::chatFailed, this,
        [this](const QString& message) { m_openers->openErrorWindow(QStringLiteral("Chat"), message); });
    connect(m_overlayHandler.get(), &overlay::OverlayActionHandler::expandFinished, this,
        [this](overlay::ExpandOutcome outcome) {
            // Only a successful paste is silent. When the focus moved or no keys can be sent, the
            // text is still available on the clipboard, so both cases share one informing window;
            // a failed expansion has no text to offer and is reported as an error.
            switch (outcome) {
            case overlay::ExpandOutcome::Pasted:
                break;
            case overlay::ExpandOutcome::Failed:
                m_openers->openErrorWindow(QStringLiteral("Expand"), QStringLiteral("The text could not be expanded."));
                break;
            case overlay::ExpandOutcome::FocusMoved:
            case overlay::ExpandOutcome::KeysUnavailable:
                m_openers->openGenericWindow(QStringLiteral("Expand"),
                    QStringLiteral("The expanded text is on the clipboard: paste it where you want it."));
                break;
            }
        });
}

// A change of front application touches three things in turn: the overlay badge, the loading mark
// and the floater. Each has its own rule for the program's own windows, so the three tests are
// kept apart.
void ApplicationShell::frontApplicationChanged(const QString& bundleId, const QString& name)
{
    // The badge's own list and menus come from this program: they leave the badge where it is. Any
    // other window of the program coming to the front takes the badge away, which would otherwise
    // lie over it.
    if (m_overlayTracker && name != FrontApplicationTracker::ownName) {
        m_overlayTracker->appChangeTracker(bundleId);
    } else if (m_overlayTracker && !m_overlayPanels->ownsWindow(QApplication::activeWindow())) {
        m_overlayTracker->ownWindowsInFront();
    }
    // A mark that began on a browser page comes back only on that page, so the page is read first;
    // any other mark is decided by the application alone.
    MyLoadingPanel& loading = m_openers->loadingPanel();
    // Numbers this change so that a slow page read can tell whether it is out of date. If change 5
    // starts a read and change 6 arrives before it ends, the read returns with 5, finds 6 and
    // leaves the panel alone.
    const quint64 look = ++m_frontChanges;
    // The page is read only if the mark has an address and its own application is in front again.
    // In any other application the address cannot matter, so the check runs at once with an empty
    // one.
    if (!loading.appUrl().isEmpty() && loading.appActive() == bundleId) {
        detach(followLoadingPanel(m_host->writingHost(), bundleId, look), QStringLiteral("Loading panel page"));
    } else {
        loading.checkStatus(bundleId, QString());
    }
    // The floater belongs to the selection it was shown for; in this program's own windows it stays.
    if (name != FrontApplicationTracker::ownName && m_floaterPanels && m_floaterPanels->isFloaterVisible()) {
        m_floaterPanels->closeFloater();
    }
}

// Maps an action's name to its effect, with the title saying which item was meant where a name
// covers several, as for presets, tones and snippets. The first match wins, so order counts: the
// "expand" entry for presentations has to stand before the general "expand" further down, or it
// would be sent off as a writing action.
void ApplicationShell::runMenuAction(const QString& action, const QString& title)
{
    if (action == QLatin1String("update")) {
        showUpdateDialog();
    } else if (action == QLatin1String("quit")) {
        // Without a status area the entry is the main window's own Quit, beside which Ctrl+Q asks
        // first: the two ask alike. The status item's entry quits at once.
        const bool windowsOwnMenu = m_statusBar && !m_statusBar->isTrayAvailable();
        requestQuit(windowsOwnMenu ? ShellHost::QuitRoad::quitKey : ShellHost::QuitRoad::menu);
    } else if (action == QLatin1String("knowledgeBase")) {
        m_openers->openHelp();
    } else if (action == QLatin1String("preference")) {
        // With the main window on screen this only switches its route; the opener runs when there
        // is no visible window to switch.
        raiseMainWindowOn(SegmentIcon::preference, [this] { m_openers->openPreferencesWindow(); });
    } else if (action == QLatin1String("managePresets")) {
        m_openers->openPresetsWindow();
    } else if (action == QLatin1String("manageSnippets")) {
        m_openers->openPreferencesWindow(QStringLiteral("Snippets"));
    } else if (action == QLatin1String("applyPresetItem")) {
        applyPreset(title);
    } else if (action == QLatin1String("learnMoreRewrite")) {
        m_openers->openHelpArticle(helpArticles::rewrite);
    } else if (action == QLatin1String("learnMoreUtils")) {
        m_openers->openHelpArticle(helpArticles::utils);
    } else if (action == QLatin1String("learnMorePresets")) {
        m_openers->openHelpArticle(helpArticles::presets);
    } else if (action == QLatin1String("learnMoreContent")) {
        m_openers->openHelpArticle(helpArticles::content);
    } else if (action == QLatin1String("expand") && title == QLatin1String("Create a presentation")) {
        // The menu explains the generator; the generator itself starts from the writing command.
        m_openers->openHelpArticle(helpArticles::presentation);
    } else if (action == QLatin1String("classicSettings")) {
        m_openers->openSettingsWindow();
    } else if (action == QLatin1String("classicChat")) {
        openClassicChat();
    } else if (action == QLatin1String("showWhatsNew")) {
        // The notes go over the main window, which the menu opens when it is not up.
        showMainWindow();
        showWhatsNewOnRequest(m_windows->window(WindowSlots::mainWindow));
    } else if (action == QLatin1String("olderPreferences")) {
        openClassicPreferences();
    } else if (action == QLatin1String("openBookTemplate")) {
        m_openers->openBookWindow(title, QString());
    } else if (action == QLatin1String("copyTemplate")) {
        m_openers->openCopyTemplate();
    } else if (action == QLatin1String("openHome")) {
        raiseMainWindowOn(SegmentIcon::dashboard, [this] { openMainWindow(rawValue(SegmentIcon::dashboard)); });
    } else if (action == QLatin1String("zazedEdod")) {
        raiseMainWindowOn(SegmentIcon::chat, [this] { m_openers->zazedEdod(); });
    } else if (action == QLatin1String("openWorkflow")) {
        openMainWindow(QStringLiteral("workflow"));
    } else if (action == QLatin1String("superCommandCall")) {
        // Raised as the host's signal rather than by calling the palette, so the menu takes the
        // same road as any other request for it, through the connection made in the constructor.
        Q_EMIT m_host->commandPaletteRequested();
    } else if (action == QLatin1String("quickActions")) {
        m_quickActions->open();
    } else if (action == QLatin1String("findSnippet")) {
        m_snippetFinder->open();
    } else if (action == QLatin1String("expand")) {
        Q_EMIT m_host->writingActionRequested(title);
    } else if (action == QLatin1String("emailTemplate")) {
        Q_EMIT m_host->emailTemplateRequested();
    } else if (action == QLatin1String("blogTemplate")) {
        Q_EMIT m_host->blogTemplateRequested();
    } else if (action == QLatin1String("toneRewriteClicked") && m_host->dynamicMenus()) {
        // Without dynamic menus this test fails even for the right action name, and the action
        // ends in the log line at the bottom instead of using a null pointer.
        m_host->dynamicMenus()->toneRewriteClicked(title);
    } else if (action == QLatin1String("snippetProcessLocal") && m_host->dynamicMenus()) {
        m_host->dynamicMenus()->snippetProcessLocal(title);
    } else if (action == QLatin1String("openTranscribeWindow")) {
        Q_EMIT m_host->transcribeWindowRequested();
    } else {
        print(QStringLiteral("Menu action not handled yet: "), action);
    }
}

void ApplicationShell::applyPreset(const QString& title)
{
    // The preset is looked up by title when it is applied, so a title that no longer matches, or a
    // missing writing host, ends quietly with nothing pasted.
    const std::optional<Preset> preset
        = m_host->dynamicMenus() ? m_host->dynamicMenus()->findPreset(title) : std::nullopt;
    const std::shared_ptr<ShellWritingHost> host = m_host->writingHost();
    if (!preset || !host) {
        return;
    }
    // Goes into the application in front, as typed text would.
    host->pasteIntoSource(preset->prompt);
}

void ApplicationShell::continueDesktopSearch(const QString& title)
{
    // A built-in preset's title is the program's; the user's own stays out of the usage events.
    const QList<Preset>& builtIn = m_host->state().presets;
    const bool ours
        = std::any_of(builtIn.cbegin(), builtIn.cend(), [&title](const Preset& p) { return p.title == title; });
    // For a built-in preset the event carries its title; for any other title it is sent with no
    // properties, so only the fact that the search was used is recorded.
    trackLog(QStringLiteral("spotLight"),
        ours ? UsageProperties { { QStringLiteral("title"), title } } : UsageProperties {});
    if (QWidget* presets = m_windows->window(QStringLiteral("presetWindow"))) {
        presets->close();
    }
    // The shell's search gives the focus back to the application the user was in as it closes;
    // the paste waits for that, as every paste after a window change does.
    QTimer::singleShot(std::chrono::milliseconds(500), this, [this, title] { applyPreset(title); });
}

QWidget* ApplicationShell::openClassicPreferences(int tab)
{
    // The preferences wiring is shared between these older windows and the main view, and is made
    // here only if it does not exist yet.
    if (!m_preferences) {
        m_preferences = std::make_unique<PreferencesWiring>(preferencesShellSide());
    }
    PreferencesWiring* preferences = m_preferences.get();
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("olderPreferencesWindow");
    opening.title = QStringLiteral("Corvane Preferences");
    opening.escapeCloses = true;
    // Its frame included, it lies on half of a wide screen (960 px).
    opening.size = QSize(952, 640);
    opening.content = [preferences, tab] {
        return preferences->makeClassicPreferences(tab, nullptr);
    };
    return m_windows->open(opening);
}

QWidget* ApplicationShell::openClassicChat()
{
    QPointer<WindowOpeners> openers = m_openers.get();
    MainWindowHost* delegate = &m_hosts.mainWindow;
    WindowSlots::Opening opening;
    opening.slot = QStringLiteral("classicChatWindow");
    opening.title = QStringLiteral("Corvane Chat");
    opening.size = QSize(900, 680);
    // The host is held by address and the openers by a guarded pointer. The inner callback copies
    // the guarded one because it lives on in the chat view after this builder has returned.
    opening.content = [delegate, openers] {
        return makeClassicChatView(*delegate, [openers] {
            if (openers) {
                openers->openHelpArticle(helpArticles::customInstructions);
            }
        });
    };
    return m_windows->open(opening);
}

// Called back by the openers to fill the main window's slot. It may return null, and what is
// scheduled below is therefore done only for a real view.
QWidget* ApplicationShell::makeMainView(const MainWindowRequest& request, const ResolvedMainWindow& resolved)
{
    QPointer<WindowOpeners> openers = m_openers.get();
    if (!m_preferences) {
        m_preferences = std::make_unique<PreferencesWiring>(preferencesShellSide());
    }
    PreferencesWiring* preferences = m_preferences.get();
    QWidget* view = makeLumenoMainView(
        { m_hosts.mainWindow, m_hosts.dashboard, m_hosts.support }, request, resolved,
        [openers] {
            if (openers) {
                openers->openAudioModelWindow();
            }
        },
        [preferences](
            mainwindow::MainWindowModel& window, QWidget* parent) { return preferences->makeRoute(window, parent); });
    if (view) {
        // Queued: the window is placed in its slot once this returns.
        QTimer::singleShot(0, this, [this] { giveMainWindowTheStatusMenu(); });
    }
    // A new window on the chat, with nothing asked yet, is where the assistant introduces itself.
    if (view && resolved.segment == SegmentIcon::chat && request.question.isEmpty()) {
        HostPointer<ChatHost> delegate = m_hosts.mainWindow;
        QTimer::singleShot(0, view, [delegate] {
            if (delegate) {
                delegate->injectAssistantIntroductionIfPending();
            }
        });
    }
    return view;
}

void ApplicationShell::showMainWindow()
{
    openMainWindow(QStringLiteral("home"));
}

void ApplicationShell::applicationShouldHandleReopen()
{
    // Any window still open counts, not just the main one, so reopening brings up the chat only
    // when the program shows nothing.
    if (m_windows->countOfOpenedWindows() == 0) {
        m_openers->zazedEdod();
    }
}

// Keeps a main window that is already on screen, with whatever it is showing, and only changes its
// route. A hidden or missing window, or one without a main view in it, is left to the given
// opener, which is called before this returns.
void ApplicationShell::raiseMainWindowOn(SegmentIcon segment, const std::function<void()>& open)
{
    QWidget* main = m_windows->window(WindowSlots::mainWindow);
    LumenoMainView* view = main && main->isVisible() ? main->findChild<LumenoMainView*>() : nullptr;
    if (!view) {
        open();
        return;
    }
    view->model().chooseRoute(segment);
    main->raise();
    main->activateWindow();
}

void ApplicationShell::openMainWindow(const QString& segment)
{
    MainWindowRequest request;
    request.segmentIcon = segment;
    m_openers->openLumenoView(request);
}

// The hooks are stored in the writing host, which is shared and may outlive the shell. Each
// therefore goes through a guarded pointer and does nothing once the shell is gone.
void ApplicationShell::connectWritingHost()
{
    ShellWritingHost* host = m_host->writingHost().get();
    QPointer<ApplicationShell> self(this);
    ShellWritingHost::WindowHooks hooks;
    hooks.openGenericWindow = [self](const QString& title, const QString& message) {
        if (self) {
            self->m_openers->openGenericWindow(title, message);
        }
    };
    hooks.openErrorWindow = [self](const QString& title, const QString& message) {
        if (self) {
            self->m_openers->openErrorWindow(title, message);
        }
    };
    hooks.openRepurposeWindow = [self](const QString& title, const QString& message) {
        if (self) {
            self->m_openers->openRepurposeWindow(title, message);
        }
    };
    hooks.openReplyEmailWindow = [self](const QString& title, const QString& message, const QString& type) {
        if (self) {
            self->m_openers->openReplyEmailWindow(title, message, type);
        }
    };
    hooks.openPresentationWindow = [self](const QString& title) {
        if (self) {
            self->m_openers->openPresentationWindow(title);
        }
    };
    hooks.openPalette = [self](const QString& text, const QString& filter, const PaletteSnippetItem& item) {
        if (self) {
            // An item without a name stands for "no snippet" and becomes an empty optional, so the
            // palette opens with just the text and the filter.
            self->m_palette->open(text, filter, item.name.isEmpty() ? std::nullopt : std::optional(item));
        }
    };
    hooks.openChat = [self](const ChatOpening& opening) {
        if (self) {
            self->openChatWith(opening);
        }
    };
    hooks.offerDiff = [self](const QString& original, const QString& changed) {
        // Without a selection tracker (a desktop without accessibility) nothing is offered.
        if (self && self->m_selectionTracker) {
            // The work goes on after the hook returns, so the cursor position and the active
            // application are taken now, while they still belong to the change being offered.
            detach(self->m_selectionTracker->triggerDiff(
                       QPointF(QCursor::pos()), self->m_host->writingHost()->activeApp(), original, changed),
                QStringLiteral("Word differences"));
        }
    };
    hooks.busyChanged = [self](bool busy) {
        if (self) {
            self->writingBusyChanged(busy);
        }
    };
    host->setWindowHooks(std::move(hooks));
}

void ApplicationShell::followUpdateChecks()
{
    UpdateChecks* updates = &m_host->updateChecks();
    // The signal tells only of updates found from now on. One found earlier is picked up by the
    // test at the end of this method, which is why both are needed.
    connect(updates, &UpdateChecks::updateFound, this, [this] {
        if (m_statusBar) {
            m_statusBar->addUpdateAvailableEntry();
        }
    });
    connect(updates, &UpdateChecks::updateDialogRequested, this, &ApplicationShell::showUpdateDialog);
    if (updates->updateAvailable() && m_statusBar) {
        m_statusBar->addUpdateAvailableEntry();
    }
}

void ApplicationShell::showUpdateDialog()
{
    // Linux programs are updated by the package manager they came with, not by the program itself.
    AlertQuestion question;
    question.title = StatusBarController::updateAvailableTitle;
    question.message = QStringLiteral(
        "A newer version of Corvane is available. Install it with the package manager you installed Corvane with.");
    question.buttons = { QStringLiteral("OK") };
    question.style = AlertStyle::Informational;
    // Detached, so the menu or floater that asked is not held up while the dialog is open.
    detach(shell_detail::askOnly(m_host->platform().alerts, std::move(question)), QStringLiteral("Update dialog"));
}

// Opens or reuses the main window on the chat, then sends the question on its own. The sending
// waits for two things where they apply: the view being ready, and a stored thread's settings
// being loaded.
void ApplicationShell::openChatWith(const ChatOpening& opening)
{
    MainWindowRequest request;
    request.hideFirst = opening.hideFirst;
    request.model = opening.model;
    // An empty provider is left unset rather than passed on as an empty name.
    if (!opening.provider.isEmpty()) {
        request.provider = opening.provider;
    }
    request.brainName = opening.brainName;
    request.temp = opening.temperature;
    // The answer is read in the chat, whatever route the window was on.
    request.segmentIcon = rawValue(SegmentIcon::chat);
    request.selectedContent = opening.selectedContent;
    request.initialSourceTab = opening.initialSourceTab;
    // The thread's id and title travel together; without an id the title is ignored, and further
    // down the question is sent with no stored settings to load.
    if (opening.threadId) {
        request.currentID = opening.threadId;
        request.currentTitle = opening.threadTitle;
    }
    QWidget* window = m_openers->openLumenoView(request);
    // The watch for the answer is set up before the question is sent, so even an answer that
    // finishes at once is caught.
    if (opening.explainInstruction) {
        openExplanationOnceAnswered(opening.question, *opening.explainInstruction);
    }
    // Sent on the user's behalf once the window's chat is in place: building it settles the
    // session's brain and thread, which would drop a message sent before.
    HostPointer<ChatHost> delegate = m_hosts.mainWindow;
    const QString question = opening.question;
    const bool hideFirst = opening.hideFirst;
    const bool storedThread = opening.threadId.has_value();
    // Can run a good while after this method has returned, so it holds copies of what it needs and
    // tests the host when it starts, and once more after the stored messages are loaded.
    auto send = [delegate, question, hideFirst, storedThread] {
        if (!delegate) {
            return;
        }
        if (!storedThread) {
            delegate->chatSession().sendLocal(question, hideFirst);
            return;
        }
        // The window's set-up gives the chat its default system message; the stored thread's own
        // settings are put back before its first message goes.
        delegate->chatThreads().ops().loadOldMessages([delegate, question, hideFirst] {
            if (delegate) {
                delegate->chatSession().sendLocal(question, hideFirst);
            }
        });
    };
    LumenoMainView* view = window ? window->findChild<LumenoMainView*>() : nullptr;
    // A view that is already ready will not announce it again for this request, and without a view
    // there is nothing to wait for, so in both cases the question goes now.
    if (!view || view->model().isViewReady.get()) {
        send();
        return;
    }
    // The flag is shared by pointer so that every copy of the subscriber sees it. If readiness
    // goes true, false and true again, only the first true sends the question; the later one finds
    // the flag set.
    auto sent = std::make_shared<bool>(false);
    view->model().isViewReady.subscribe(view, [view, send, sent](const bool& ready) {
        if (ready && !*sent) {
            *sent = true;
            // The content is built right after the view says it is ready, in the same turn.
            QTimer::singleShot(0, view, send);
        }
    });
}

// Waits for the session's finished answers and opens the explanation window for the one that
// belongs to this question. The watch object is the connection's context, so deleting it is what
// ends the waiting.
void ApplicationShell::openExplanationOnceAnswered(const QString& question, const QString& instruction)
{
    // The watch ends with the first answer to this question, whatever became of it.
    auto* watch = new QObject(this);
    QPointer<ApplicationShell> self(this);
    chat::ViewModel* session = &m_hosts.mainWindow.chatSession();
    connect(session, &chat::ViewModel::answerFinished, watch, [self, watch, session, question, instruction] {
        const QList<chat::MessageRow>& rows = session->messages();
        // Searched from the newest row back, so that when the same question was asked twice the
        // latest asking is the one examined, not an old answer further up.
        const auto asked = std::find_if(
            rows.rbegin(), rows.rend(), [&](const chat::MessageRow& row) { return row.sendText == question; });
        // The signal may be for another question, or this one may still be running. The watch then
        // stays and looks again at the next finished answer.
        if (asked == rows.rend() || asked->isInteractingWithChatGPT) {
            return;
        }
        // Deleted later rather than now, because this code is running in a connection bound to the
        // watch, and deleting it directly would pull the callback away while it executes.
        watch->deleteLater();
        // A failed or stopped answer is read in the chat, where it says what became of it.
        if (self && asked->isReplayableAnswer()) {
            self->m_openers->openExplainWindow(
                QStringLiteral("Corvane - Code Explanation"), asked->responseText.trimmed(), instruction);
        }
    });
}

// Called at the start and at the end of a writing request. Both raise the same counter, so a panel
// still waiting for its page address can see that its request is over.
void ApplicationShell::writingBusyChanged(bool busy)
{
    // The template windows show the same busy state as the status item.
    m_host->state().setTemplateLoading(busy);
    std::shared_ptr<WritingHost> host = m_host->writingHost();
    if (busy) {
        if (m_statusBar) {
            m_statusBar->setLoadingCompleted(false);
            m_statusBar->animateMenubarIcon();
        }
        // The mark belongs to the application the request came from: look now rather than wait
        // for the next regular look.
        if (FrontApplicationTracker* front = m_host->frontApplications()) {
            front->poll();
        }
        // For example, a request starts as number 7 and ends as 8 while its address is being read.
        // The coroutine resumes with 7, finds 8 and shows nothing; without the number the panel
        // would appear after the work was done, with nothing left to close it.
        detach(showLoadingPanel(host, QCursor::pos(), ++m_busyChanges), QStringLiteral("Loading panel"));
        return;
    }
    // Raised even when no panel is up yet, since closing cannot reach one that is still waiting to
    // be shown.
    ++m_busyChanges;
    if (m_statusBar) {
        m_statusBar->setLoadingCompleted(true);
    }
    m_openers->loadingPanel().closeIt();
}

namespace {
// The page in front as the writing host reads it; "" without a host.
QCoro::Task<QString> loadingMarkPage(std::shared_ptr<WritingHost> host)
{
    if (!host) {
        co_return QString();
    }
    auto addressing = host->readActiveUrl();
    co_return co_await std::move(addressing);
}
} // namespace

// The parameters are copies owned by the coroutine, as the caller does not wait for it. The host
// is copied, not moved, into the page read because it is needed again afterwards for the active
// application.
QCoro::Task<void> ApplicationShell::showLoadingPanel(std::shared_ptr<WritingHost> host, QPoint point, quint64 change)
{
    QPointer<ApplicationShell> self(this);
    auto addressing = loadingMarkPage(host);
    const QString url = co_await std::move(addressing);
    // The request may have ended, or another begun, while the address was read.
    if (!self || change != m_busyChanges) {
        co_return;
    }
    print("Showing loading panel");
    m_openers->loadingPanel().show(host ? host->activeApp() : QString(), url, point);
}

// The page read for a return to the marked application. The panel is checked only if no other
// application has come to the front since; a newer change makes its own check.
QCoro::Task<void> ApplicationShell::followLoadingPanel(
    std::shared_ptr<WritingHost> host, QString bundleId, quint64 look)
{
    QPointer<ApplicationShell> self(this);
    auto addressing = loadingMarkPage(std::move(host));
    const QString url = co_await std::move(addressing);
    if (!self || look != m_frontChanges) {
        co_return;
    }
    m_openers->loadingPanel().checkStatus(bundleId, url);
}

namespace {
// Asks the host whether the program may end and quits only on a yes. If the shell has gone while
// the question was open, the answer is dropped.
QCoro::Task<void> quitWhenAgreed(
    QPointer<ApplicationShell> shell, HostPointer<ShellHost> delegate, ShellHost::QuitRoad road)
{
    if (!delegate) {
        co_return;
    }
    auto asking = delegate->applicationShouldTerminate(road);
    const bool agreed = co_await std::move(asking);
    if (!shell) {
        co_return;
    }
    if (agreed) {
        // Leads to the application's aboutToQuit signal, which the constructor connected to the
        // host's termination step.
        QCoreApplication::quit();
    }
}
} // namespace

void ApplicationShell::requestQuit(ShellHost::QuitRoad road)
{
    // A question already asked waits for a user who may have gone with the session; the session's
    // end does not wait behind it.
    const bool sessionEnd = road == ShellHost::QuitRoad::sessionEnd;
    // A menu or key request is ignored while a question is open, so pressing Ctrl+Q twice shows
    // one question. A session's end passes this test even then.
    if (m_quitting && !sessionEnd) {
        return;
    }
    m_quitting = true;
    // The lambda captures nothing and takes its values as parameters. A coroutine's frame keeps
    // its parameters but not a lambda's captures, which would be gone with the closure when this
    // method returns, while the question is still open.
    auto running = [](QPointer<ApplicationShell> shell, HostPointer<ShellHost> delegate,
                       ShellHost::QuitRoad road) -> QCoro::Task<void> {
        auto deciding = quitWhenAgreed(shell, delegate, road);
        co_await std::move(deciding);
        if (shell) {
            // Cleared whatever the answer was, so that after a refusal the next quit request can
            // ask again.
            shell->m_quitting = false;
        }
    };
    detach(running(this, m_host, road), QStringLiteral("Quit"));
}

void ApplicationShell::quitOn(TerminationSignals& signals)
{
    // Termination requests take the session-end road, the one that requestQuit() lets through when
    // a question is already waiting.
    connect(
        &signals, &TerminationSignals::quitRequested, this, [this] { requestQuit(ShellHost::QuitRoad::sessionEnd); });
}

bool ApplicationShell::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application, this sees events for every object. Qt hands a key press to the
    // window object first and then to the widget in focus, so looking at widgets only keeps one
    // press from being handled at both stops.
    if (event->type() == QEvent::KeyPress && watched->isWidgetType()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // The modifiers must be exactly Ctrl, so Ctrl+Shift+Q passes through. Repeats from a held
        // key are left out, as holding it down is one request and not many.
        if (key->key() == Qt::Key_Q && key->modifiers() == Qt::ControlModifier && !key->isAutoRepeat()) {
            requestQuit(ShellHost::QuitRoad::quitKey);
            // Consumes the key, so the focused widget does not act on Ctrl+Q as well.
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

void ApplicationShell::start()
{
    // Runs on the event loop's first turn rather than inside this call, so the launch signals go
    // out once the loop is running and the caller has finished its own set-up.
    QTimer::singleShot(0, m_host, &ShellHost::applicationDidFinishLaunching);
}

} // namespace corvane::ui

#include "moc_ApplicationShell.cpp"
