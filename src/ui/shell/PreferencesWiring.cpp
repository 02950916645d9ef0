/*
 * Connects the preferences panes to the running program. `services()` checks that what the panes
 * depend on exists and bundles it with small adapters, which turn the panes' requests into calls
 * on the host, the window openers and the status bar. The three `make` methods start from that
 * bundle and build the classic pane, the provider sheet or the main window's route. When the
 * bundle can't be made, they return a help text or null in place of the pane. The adapters belong
 * to the wiring and are shared by the panes it builds.
 */
#include "ui/shell/PreferencesWiring.h"

#include "ai/offline/OfflineRuntime.h"
#include "ai/settings/SyncedKeyValues.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "desktop/TextSelectionTracker.h"
#include "desktop/WindowAutomation.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "host/HostPointer.h"
#include "host/PreferencesHost.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/GlobalHotKeys.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/PlatformServices.h"
#include "prefs/NewPreferencesVM.h"
#include "prefs/SupportRows.h"
#include "prefs/YouTubeVideoListViewModel.h"
#include "process/AppState.h"
#include "process/DynamicMenus.h"
#include "store/StoreStacks.h"
#include "store/VisibleModelStore.h"
#include "text/Edition.h"
#include "ui/kit/HelpAndRules.h"
#include "ui/prefs/AIProviderPane.h"
#include "ui/prefs/PreferencesRoute.h"
#include "ui/prefs/classic/ClassicPreferencesPane.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/SettingsToneShortcuts.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowOpeners.h"

#include <QDialog>
#include <QFrame>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace corvane::ui {

namespace preferences_wiring_detail {

// Stores, host pointer and key are taken by value: the coroutine may still be suspended after the
// caller has returned, and references to the caller's variables would dangle.
QCoro::Task<void> keepOpenAIKey(ApiKeyStores stores, HostPointer<PreferencesHost> delegate, QString key)
{
    SyncedKeyValues values(std::move(stores));
    auto writing = values.setKeyValue(QStringLiteral("openAIKey"), key);
    const Result<void> written = co_await std::move(writing);
    // A failed write ends here, so the host hears only of a key that was stored.
    if (!written) {
        print("The OpenAI key copy was not kept: ", written.error().describe());
        co_return;
    }
    // The host may have gone away while the write was awaited, so the pointer is tested after the
    // await and not before it.
    if (delegate) {
        delegate->changeOpenAIKey(key);
    }
}

// Answers the panes' requests from the shell side it holds. The status bar, selection tracker and
// menus are looked up on each call, not cached, as they may be absent or appear later; a request
// to one that is absent does nothing.
class ShellFacade final : public PreferencesShell
{
public:
    explicit ShellFacade(PreferencesShellSide shell)
        : m_shell(std::move(shell))
    { }

    void openErrorWindow(const QString& title, const QString& message, const QString& metaData) override
    {
        m_shell.openers->openErrorWindow(title, message, QString(), metaData);
    }
    void openOnboardingSeries(int index) override { m_shell.openOnboardingVideos(index); }
    void openChat(const QString& brainName, const QString& model) override
    {
        MainWindowRequest request;
        request.segmentIcon = QStringLiteral("dashboard");
        request.brainName = brainName;
        request.model = model;
        request.temp = 0.5;
        m_shell.openers->openLumenoView(request);
    }
    void updateLaunchAtLogin() override { m_shell.delegate->updateLaunchAtLogin(); }
    void rebuildStatusMenu() override
    {
        if (StatusBarController* bar = m_shell.statusBar()) {
            bar->rebuildStatusBarMenu();
        }
    }
    void setSelectionTracking(bool on) override
    {
        if (TextSelectionTracker* tracker = m_shell.selectionTracker()) {
            if (on) {
                tracker->startTracking();
            } else {
                tracker->stopTracking();
            }
        }
    }
    void rebuildTones() override
    {
        if (DynamicMenus* menus = m_shell.delegate->dynamicMenus()) {
            menus->buildTones();
        }
    }
    void rebuildSnippets() override { m_shell.delegate->refreshSnippets(); }
    void saveUserProfile() override { m_shell.delegate->saveUserProfile(); }
    void notificationsSwitchedOn() override { m_shell.delegate->askNotificationPermission(); }
    bool canReadBrowserAddresses() const override
    {
        return corvane::canReadBrowserAddresses(m_shell.delegate->accessibility().get());
    }
    bool hasStatusArea() const override
    {
        // Both tests count: a controller without a tray icon still means there is no status area.
        const StatusBarController* bar = m_shell.statusBar();
        return bar && bar->trayIcon();
    }
    void saveOpenAIKey(const QString& key) override
    {
        PreferencesHost& host = *m_shell.delegate;
        // The write is detached, so the pane carries on before the key is stored; a failure shows
        // up only in the log.
        detach(keepOpenAIKey(ApiKeyStores { host.platform().secrets, host.defaults(), host.synced() },
                   HostPointer<PreferencesHost>(&host), key),
            QStringLiteral("Keeping the OpenAI key"));
    }
    QStringList activeApps() const override { return m_shell.delegate->state().allActiveApps(); }
    void refreshBrainShare(const BrainItemNew&) override
    {
        // Sharing runs over the local cloud layer here, which keeps no share records to refresh.
        print("Shared brain updated; the local cloud layer keeps no share to refresh");
    }
    void quit() override { m_shell.quit(); }

private:
    PreferencesShellSide m_shell;
};

// Opens links for the panes. It reports false without a delegate, and otherwise builds a
// `DesktopLinks` for each call from the platform's current alerts.
class DesktopUrls final : public corvane::UrlOpener
{
public:
    explicit DesktopUrls(PreferencesHost* delegate)
        : m_delegate(delegate)
    { }
    bool open(const QUrl& url) override { return m_delegate && DesktopLinks(m_delegate->platform().alerts).open(url); }

private:
    PreferencesHost* m_delegate;
};

// The brain controller runs the indexing of the selected brain; its progress is that brain's.
class BrainControllerProgress final : public IndexingProgressSource
{
public:
    explicit BrainControllerProgress(BrainViewModel* brains)
    {
        // Without a controller nothing is subscribed, and this source stays silent.
        if (!brains) {
            return;
        }
        QPointer<BrainViewModel> controller(brains);
        // Run at each signal, not once at construction, so the identifier is that of the brain
        // selected at that moment. It is empty when the controller is gone, no brain is selected
        // or the brain has no identifier.
        auto brainId = [controller]() -> QString {
            if (!controller || !controller->selectedBrain.get() || !controller->selectedBrain.get()->brainId) {
                return {};
            }
            // The text form is 36 characters without the surrounding braces; whatever compares it
            // must use the same form.
            return controller->selectedBrain.get()->brainId->toString(QUuid::WithoutBraces);
        };
        brains->brainIndexProgress.subscribe(
            this, [this, brainId](double fraction) { Q_EMIT progressed(brainId(), fraction); });
        brains->isLoading.subscribe(this, [this, brainId, controller](bool loading) {
            // Only the end of loading is reported. The controller is tested because its last
            // report is read next.
            if (!loading && controller) {
                const std::optional<IndexingReport>& report = controller->lastReport.get();
                // Success needs a report with no failures: `failed` of 0 gives true, `failed` of 2
                // gives false, and so does a missing report.
                Q_EMIT finished(brainId(), report && report->failed == 0);
            }
        });
    }
};

// Lets a folder move hold off indexing through the hub. The hub is shared, so it lives at least as
// long as this adapter; with no hub the caller gets an error instead of a hold.
class HubExclusion final : public IndexingExclusion
{
public:
    explicit HubExclusion(std::shared_ptr<IndexingHub> hub)
        : m_hub(std::move(hub))
    { }
    Result<std::shared_ptr<void>> hold() override
    {
        if (!m_hub) {
            return AppError(QStringLiteral("indexing"), 1, QStringLiteral("The indexing pipeline is not ready yet."));
        }
        return m_hub->holdForFolderMove();
    }

private:
    std::shared_ptr<IndexingHub> m_hub;
};

} // namespace preferences_wiring_detail

using namespace preferences_wiring_detail;

// The first two adapters need only the shell side and exist from construction. The other three
// stay null until `services()` first finds the program ready. Panes keep using these objects
// through the bundle, so the wiring has to outlive the panes.
struct PreferencesWiring::Adapters
{
    ShellFacade shell;
    DesktopUrls urls;
    std::unique_ptr<SettingsToneShortcuts> shortcuts;
    std::unique_ptr<BrainControllerProgress> progress;
    std::unique_ptr<HubExclusion> exclusion;
};

// The facade copies `m_shell`, so `m_shell` has to be initialised before the adapters.
PreferencesWiring::PreferencesWiring(PreferencesShellSide shell)
    : m_shell(shell)
    , m_adapters(std::make_unique<Adapters>(
          Adapters { ShellFacade(m_shell), DesktopUrls(m_shell.delegate), nullptr, nullptr, nullptr }))
{ }

// Defined here because `Adapters` is complete only in this file, and `unique_ptr` needs the full
// type to delete it.
PreferencesWiring::~PreferencesWiring() = default;

// Returns nothing until the program is ready, so callers have to test the result; asking again
// later is fine. The shell's delegate must be set, as it is dereferenced at once.
std::optional<PreferencesServices> PreferencesWiring::services()
{
    PreferencesHost& delegate = *m_shell.delegate;
    const PlatformServices& platform = delegate.platform();
    const std::shared_ptr<UserDefaults> defaults = delegate.defaults();
    const std::shared_ptr<SyncedKeyValueStore> synced = delegate.synced();
    const std::shared_ptr<AIProviderFactory> providerFactory = delegate.providerFactory();
    const std::shared_ptr<SharedProviders> sharedProviders = delegate.sharedProviders();
    const std::shared_ptr<RedactionSettings> redactionSettings = delegate.redactionSettings();
    const std::shared_ptr<FilePathHub> brainPaths = delegate.brainPaths();
    // Most of these are dereferenced for the bundle below, so a single null one means no bundle.
    // The hot keys aren't tested, since they are handed on as they are.
    if (!defaults || !synced || !providerFactory || !sharedProviders || !redactionSettings || !brainPaths
        || !platform.alerts || !platform.notifications || !platform.clock) {
        return std::nullopt;
    }
    // `shortcuts` stands for all three: they are made together on the first successful call and
    // reused afterwards. Making them again would destroy objects that open panes still use.
    if (!m_adapters->shortcuts) {
        m_adapters->shortcuts = std::make_unique<SettingsToneShortcuts>(*defaults, platform.hotKeys);
        m_adapters->progress = std::make_unique<BrainControllerProgress>(delegate.brains());
        m_adapters->exclusion = std::make_unique<HubExclusion>(delegate.indexingHub());
    }
    // The values go in by position, so their order has to follow the declaration of
    // `PreferencesServices`.
    return PreferencesServices { *defaults, *synced, providerFactory, *sharedProviders, *redactionSettings,
        *platform.alerts, *platform.notifications, m_adapters->shell, m_adapters->urls, *m_adapters->shortcuts,
        delegate.storeStacks()->main(), *brainPaths, *m_adapters->progress, *m_adapters->exclusion, *platform.clock,
        delegate.visibleModels(), isTovalo() };
}

// Never returns null: before the program is ready, the caller gets a help text to put in the same
// place.
QWidget* PreferencesWiring::makeClassicPreferences(int tab, QWidget* parent)
{
    std::optional<PreferencesServices> ready = services();
    if (!ready) {
        return new CorvaneHelpText(QStringLiteral("Preferences open once Corvane has finished starting."), 12, parent);
    }
    return new ClassicPreferencesPane(*ready, tab, parent);
}

// Returns null until the program is ready, and otherwise a sheet that the caller still has to
// show. Its size is at most 760 × 600 and leaves 40 pixels of the parent free: a 1280 × 720 parent
// gives 760 × 600, a 700 × 500 one gives 660 × 460.
QDialog* PreferencesWiring::makeAIProvidersSheet(QWidget* parent)
{
    std::optional<PreferencesServices> ready = services();
    if (!ready) {
        return nullptr;
    }
    auto* sheet = new QDialog(parent);
    sheet->setObjectName(QStringLiteral("aiProvidersSheet"));
    sheet->setWindowTitle(QStringLiteral("AI Providers"));
    sheet->setWindowModality(Qt::WindowModal);
    // Closing the sheet deletes it together with its model and pane, so a caller that keeps the
    // pointer should hold it in a `QPointer`.
    sheet->setAttribute(Qt::WA_DeleteOnClose);
    // The sheet owns the model, which the pane below uses by reference; the model therefore has to
    // be made first.
    auto* preferences = new NewPreferencesVM(std::move(*ready), 0, sheet);
    auto* column = new QVBoxLayout(sheet);
    column->setContentsMargins(0, 12, 0, 12);
    // The pane scrolls its own list under its heading.
    column->addWidget(new AIProviderPane(*preferences, sheet), 1);
    auto* done = new QPushButton(QStringLiteral("Done"), sheet);
    done->setObjectName(QStringLiteral("doneButton"));
    done->setDefault(true);
    // Accepting also deletes the sheet, because `QDialog` honours the delete-on-close attribute
    // when it finishes.
    QObject::connect(done, &QPushButton::clicked, sheet, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(20, 0, 20, 0);
    buttons->addStretch(1);
    buttons->addWidget(done);
    column->addLayout(buttons);
    // Within the onboarding window, which is at most 1280 × 720.
    sheet->resize(
        parent ? QSize(std::min(760, parent->width() - 40), std::min(600, parent->height() - 40)) : QSize(760, 600));
    return sheet;
}

// Needs more than the other two: besides the bundle, the HTTP client, clipboard and speech model
// catalogue must exist, since each is dereferenced below. Otherwise the help text takes the
// route's place.
QWidget* PreferencesWiring::makeRoute(mainwindow::MainWindowModel& window, QWidget* parent)
{
    std::optional<PreferencesServices> ready = services();
    const PreferencesHost& program = *m_shell.delegate;
    const std::shared_ptr<HttpClient> http = program.http();
    const std::shared_ptr<Clipboard> clipboard = program.platform().clipboard;
    const std::shared_ptr<SpeechModelCatalogue> speechModels = program.speechModels();
    if (!ready || !http || !clipboard || !speechModels) {
        return new CorvaneHelpText(QStringLiteral("Preferences open once Corvane has finished starting."), 12, parent);
    }
    // The two downloads of the panes may be pointed elsewhere by a setting (tests serve them locally).
    const KeyValueStore& defaults = *program.defaults();
    // The built-in address is used when the setting holds none; the QR code below works the same
    // way.
    const QUrl catalogue(defaults.stringValue(
        QStringLiteral("tutorialCatalogueURL"), YouTubeVideoListViewModel::defaultCatalogue.toString()));
    const QUrl qrCode(defaults.stringValue(QStringLiteral("mobileQrCodeURL"), preferenceLinks::mobileQrCode));
    const QUrl thumbnails(defaults.stringValue(QStringLiteral("tutorialThumbnailHost")));
    // May be null, in which case the route gets a default `DeviceInfo` and an offline runtime
    // marked unavailable. The raw pointer doesn't keep the runtime alive, so the program has to
    // hold it while the route is open.
    OfflineRuntime* offline = program.offline().get();
    PreferencesRouteServices services { *ready, *http, *clipboard, *speechModels,
        offline ? offline->device : DeviceInfo(), offline && offline->runtime.isAvailable(), catalogue, thumbnails,
        qrCode, offline };
    // The window is passed as a `QPointer`, so the route can tell when it has gone. The snippet
    // identifier is read from the window's opening once, here.
    PreferencesRouteHost host { window.selectedPreference, window.themeStyle, QPointer<QObject>(&window),
        window.opening().snippetID };
    return new PreferenceLumenoView(std::move(services), std::move(host), parent);
}

} // namespace corvane::ui
