/*
 * Builds the home dashboard page for a main window and carries the clicks made on it back to that
 * window. The factory keeps one view model in a slot shared by its calls, while each call makes a
 * new view, page services and navigator around it. Activity data comes from a remote service or
 * from the local usage file, as the settings decide when the view model is made. The delegate is
 * held by plain pointer, so it must outlive the factory.
 */
#include "ui/shell/DashboardRoute.h"

#include "brain/ArcQuestionGenerator.h"
#include "brain/BrainViewModel.h"
#include "dashboard/DashboardEvents.h"
#include "dashboard/HomeDashboardViewModel.h"
#include "desktop/ShellWritingHost.h"
#include "desktop/ShortcutNames.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "host/DashboardHost.h"
#include "platform/Accessibility.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/PlatformServices.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "ui/dashboard/HomeDashboardView.h"

#include <QGuiApplication>
#include <QHostAddress>

namespace corvane::ui {

namespace {

using dashboard::HomeDashboardViewModel;
using dashboard_view::DashboardNavigator;

/// The window's answers to the dashboard's clicks.
class WindowDashboardNavigator final : public DashboardNavigator
{
public:
    WindowDashboardNavigator(mainwindow::MainWindowModel& window, std::shared_ptr<ShellWritingHost> host)
        : m_window(&window)
        , m_host(std::move(host))
    { }

    // Changes only the selection and leaves the window's route alone; no identifier means no brain
    // is selected.
    void setSelectedBrainId(const std::optional<QUuid>& brainId) override
    {
        if (!m_window) {
            return;
        }
        if (brainId) {
            m_window->brains().selectBrain(*brainId);
        } else {
            m_window->brains().clearSelection();
        }
    }

    void showChatRoute() override
    {
        if (m_window) {
            m_window->route.set(mainwindow::SegmentIcon::chat);
        }
    }

    void showKnowledgeBaseWithSources() override
    {
        if (m_window) {
            m_window->isKnowledgeBaseVisible.set(true);
            m_window->shouldShowAddSourcesSheet.set(true);
        }
    }

    // Goes through the window model's own selection, unlike setSelectedBrainId, which asks the
    // brain controller directly.
    void onBrainSelect(const QUuid& brainId) override
    {
        if (m_window) {
            m_window->selectBrain(brainId);
        }
    }

    void onBrainChatSelect(const QUuid& brainId, const QUuid& chatId, const QString& title) override
    {
        // When the brain can't be selected, the click ends here, and the window keeps its chat and
        // route.
        if (!m_window || !m_window->brains().selectBrain(brainId)) {
            return;
        }
        m_window->brains().refreshTotalFilesCount();
        // Runs after the brain is selected and before the thread is opened, so the thread opens on
        // a chat already updated for that brain.
        m_window->updateChartViewModel();
        m_window->chat().openThread(chatId, title);
        m_window->route.set(mainwindow::SegmentIcon::chat);
    }

    void onBrainChatWithQuestion(const QUuid& brainId, const QString& question) override
    {
        if (!m_window || !m_window->brains().selectBrain(brainId)) {
            return;
        }
        m_window->route.set(mainwindow::SegmentIcon::chat);
        m_window->brains().refreshTotalFilesCount();
        m_window->updateChartViewModel();
        // The fresh thread comes before the question, so the text is put into the new conversation
        // rather than the one that was open.
        m_window->chat().startFreshThread();
        m_window->chat().setInputMessage(question);
    }

    void onDefaultChatSelect(const QUuid& chatId, const QString& title) override
    {
        if (!m_window) {
            return;
        }
        // The brain selection is cleared and the chat reset before the thread opens, so a thread
        // without a brain isn't opened while the previous brain is still selected.
        m_window->brains().clearSelection();
        m_window->chat().resetToDefaultChat();
        m_window->chat().openThread(chatId, title);
        m_window->route.set(mainwindow::SegmentIcon::chat);
    }

    void onNewBrain() override
    {
        if (m_window) {
            m_window->createBrain();
        }
    }

    void onSuperCommand() override
    {
        // Needs the writing host rather than the window, so it is the one click here that doesn't
        // depend on the window model still existing.
        if (m_host) {
            m_host->openSuperCommand(QString(), QString(), PaletteSnippetItem {});
        }
    }

    void onOpenPrivacySettings() override
    {
        if (m_window) {
            // The pane is chosen before the route changes, so the preferences are already on
            // privacy when they come up.
            m_window->selectedPreference.set(PreferenceLeftSideType::privacy);
            m_window->route.set(mainwindow::SegmentIcon::preference);
        }
    }

private:
    // Becomes null when the window model is destroyed, which is why the overrides test it before
    // use: a navigator may still be held by then.
    QPointer<mainwindow::MainWindowModel> m_window;
    std::shared_ptr<ShellWritingHost> m_host;
};

// Picks where the charts get their activity. Both sources receive the same kind of identity, clock
// and system time zone, so the choice affects only where events are read.
std::shared_ptr<dashboard::ActivitySource> activitySource(const DashboardHost& host)
{
    auto identity = std::make_shared<dashboard::AnalyticsIdentity>(host.defaults());
    std::shared_ptr<const Clock> clock = host.platform().clock;
    const UserDefaults& defaults = *host.defaults();
    const QUrl base(defaults.stringValue(dashboardSettings::analyticsBaseUrl), QUrl::StrictMode);
    // The remote source needs a non-empty, valid base address with the https scheme. An unset
    // address, a malformed one or one with plain http falls through to the local file.
    if (!base.isEmpty() && base.isValid() && base.scheme() == u"https") {
        dashboard::RemoteAnalyticsSettings settings;
        settings.baseUrl = base;
        settings.queryEndpoint = QUrl(defaults.stringValue(dashboardSettings::analyticsQueryUrl), QUrl::StrictMode);
        settings.proxyKey = defaults.stringValue(dashboardSettings::analyticsProxyKey).toUtf8();
        return std::make_shared<dashboard::RemoteActivitySource>(
            host.http(), identity, std::move(settings), clock, QTimeZone::systemTimeZone());
    }
    // Events go to the local usage file here; the charts read that file back.
    QString file;
    // Any other analytics service, or none, makes the cast give null, and the local source is then
    // built with an empty path.
    if (auto* local = dynamic_cast<const FileAnalytics*>(host.platform().analytics.get())) {
        file = local->filePath();
    }
    return std::make_shared<dashboard::LocalActivitySource>(file, identity, clock, QTimeZone::systemTimeZone());
}

} // namespace

MainScreenFactory::Make dashboardScreen(DashboardHost& delegate)
{
    // The pointer sits behind a shared one so that copies of the returned factory see the same
    // slot. It clears itself when the view model is destroyed.
    auto shared = std::make_shared<QPointer<HomeDashboardViewModel>>();
    DashboardHost* app = &delegate;
    return [app, shared](mainwindow::MainWindowModel& window, QWidget* parent) -> QWidget* {
        const std::shared_ptr<UserDefaults> defaults = app->defaults();
        const PlatformServices& platform = app->platform();
        // True on the first call and again after the window owning the view model has gone; for
        // example, closing and destroying that window makes the next call build a new one.
        // Otherwise the existing view model is reused and the services below aren't gathered
        // again.
        if (!*shared) {
            dashboard::HomeDashboardServices services;
            services.defaults = defaults;
            services.synced = app->synced();
            services.brains = app->brains();
            services.mainStore = &app->storeStacks()->main();
            services.chatStore = &app->storeStacks()->chat();
            services.redactionStats = app->redactionStats();
            services.redaction = app->redactionSettings();
            services.activity = activitySource(*app);
            const std::shared_ptr<Accessibility> accessibility = app->accessibility();
            services.accessibility = accessibility ? accessibility : std::make_shared<UnavailableAccessibility>();
            services.questions = app->questionGenerator();
            services.secrets = platform.secrets;
            services.clock = platform.clock;
            services.storeEdition = isTovalo();
            services.appStoreEdition = isAppStore();
            // The window model is the parent and so the owner; the shared slot only observes.
            auto* model = new HomeDashboardViewModel(std::move(services), &window);
            // The view model is also the connection's context, so the connection ends with it and
            // the captured pointer isn't used afterwards.
            QObject::connect(
                qGuiApp, &QGuiApplication::applicationStateChanged, model, [model](Qt::ApplicationState state) {
                    if (state == Qt::ApplicationActive) {
                        model->applicationBecameActive();
                    }
                });
            *shared = model;
        }
        dashboard_view::HomeDashboardPageServices page;
        page.synced = app->synced();
        page.greeting.openUrl = DesktopLinks(app->platform().alerts).opener();
        page.greeting.learnMoreUrl = QUrl(defaults->stringValue(
            dashboardSettings::superCommandLearnMoreUrl, dashboardSettings::defaultSuperCommandLearnMoreUrl));
        // No desktop offers one address for its accessibility settings: the user is told how to
        // turn the desktop's accessibility service on, which the palette's selection needs.
        page.greeting.openAccessibilitySettings = [alerts = platform.alerts] {
            // False tells the caller that nothing could be shown. True means only that the
            // question was started, since the detached task isn't waited for.
            if (!alerts) {
                return false;
            }
            AlertQuestion how;
            how.title = QStringLiteral("Turn on the desktop's accessibility");
            how.message = dashboardSettings::accessibilityHowTo;
            how.buttons = { QStringLiteral("OK") };
            how.style = AlertStyle::Informational;
            detach(alerts->ask(std::move(how)), QStringLiteral("Accessibility how-to"));
            return true;
        };
        // The palette's keys as the hot keys bind them, by this desktop's names; none when the
        // user switched the shortcut off.
        if (const std::optional<QKeyCombination> keys = shortcuts::superCmdShortcut.current(*defaults)) {
            // The key names are joined with a plus sign, so the names Ctrl and K would read
            // Ctrl+K.
            page.greeting.shortcutText = keyNames(*keys).join(u'+');
        }
        page.mobileApp.defaults = defaults;
        page.mobileApp.http = app->http();
        page.mobileApp.openUrl = page.greeting.openUrl;
        // Under the test runner nothing is fetched from the maker's site unless a test says where.
        page.mobileApp.imageUrl = QUrl(defaults->stringValue(dashboardSettings::mobileAppQRImageUrl,
            isRunningTests() ? QString() : dashboardSettings::defaultMobileAppQRImageUrl));
        page.mobileApp.storeUrl = QUrl(
            defaults->stringValue(dashboardSettings::mobileAppStoreUrl, dashboardSettings::defaultMobileAppStoreUrl));
        page.mobileApp.storeEdition = isTovalo();
        auto navigator = std::make_shared<WindowDashboardNavigator>(window, app->writingHost());
        // The slot is filled by now, either by the branch above or by an earlier call. The view
        // takes the view model by reference, while the navigator and page services are handed over
        // to it.
        return new dashboard_view::HomeDashboardView(**shared, std::move(navigator), std::move(page), parent);
    };
}

} // namespace corvane::ui
