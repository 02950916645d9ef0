/*
 * Connects the onboarding pages to the running program and opens the two onboarding windows. The
 * host object answers the pages' questions from the program's services and passes their requests
 * on to window slots, openers and the preferences wiring. Each window is described by a slot, a
 * reuse rule, a size and a content factory, which the slots use to build it. The onboarding
 * window's content owns its model runtime, brain backend and state, whereas the host owns a
 * separate runtime for the model hand-over, which therefore does not depend on that window staying
 * open.
 */
#include "ui/shell/OnboardingWindowOpening.h"

#include "ai/factory/AIProviderFactory.h"
#include "ai/offline/OfflineRuntime.h"
#include "desktop/ShortcutNames.h"
#include "desktop/WindowAutomation.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "host/OnboardingWindowHost.h"
#include "onboarding/OnDeviceModelHandOver.h"
#include "onboarding/OnboardingBrainBackend.h"
#include "onboarding/OnboardingModelRuntime.h"
#include "onboarding/OnboardingState.h"
#include "platform/Accessibility.h"
#include "platform/desktop/DesktopLinks.h"
#include "platform/desktop/PlatformServices.h"
#include "redaction/RedactionSettings.h"
#include "text/Edition.h"
#include "ui/kit/ScreenRoom.h"
#include "ui/onboarding/BoardingNewDesignNF.h"
#include "ui/onboarding/OnboardingVideoViews.h"
#include "ui/onboarding/classic/ClassicOnboardingViews.h"
#include "ui/shell/PreferencesWiring.h"
#include "ui/shell/WindowOpeners.h"
#include "ui/shell/WindowSlots.h"
#include "ui/theme/ThemeStyle.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

namespace corvane::ui {

using corvane::onboarding::OnboardingMainWindowRequest;
using corvane::onboarding::OnboardingState;

ShellOnboardingHost::ShellOnboardingHost(
    OnboardingWindowHost& delegate, WindowSlots& windows, WindowOpeners& openers, PreferencesWiring& preferences)
    : m_delegate(delegate)
    , m_windows(windows)
    , m_openers(&openers)
    , m_preferences(preferences)
{
    // A wait for the on-device model begun at an earlier launch goes on from the start.
    if (m_delegate.offline() && m_delegate.defaults() && m_delegate.synced()) {
        // Called only to build the hand-over, so the returned reference is dropped. The three
        // services tested above are the ones it dereferences without a check.
        onDeviceModelHandOver();
    }
}

// Defined here because the header only forward-declares the model runtime, and destroying a
// unique_ptr needs the complete type.
ShellOnboardingHost::~ShellOnboardingHost() = default;

corvane::onboarding::OnDeviceModelHandOver& ShellOnboardingHost::onDeviceModelHandOver()
{
    // Built on first use and then shared by later callers. Whoever comes first must already have
    // the offline runtime, the defaults and the synced store.
    if (!m_handOver) {
        // The onboarding window opens only over an offline runtime and the stores.
        m_handOverModels = std::make_unique<corvane::onboarding::OfflineOnboardingModelRuntime>(*m_delegate.offline());
        // The hand-over is given the runtime by reference. The runtime is declared before it in
        // the class and so is destroyed after it; keep that order.
        m_handOver = std::make_unique<corvane::onboarding::OnDeviceModelHandOver>(
            *m_handOverModels, *m_delegate.defaults(), *m_delegate.synced(), isTovalo());
    }
    return *m_handOver;
}

void ShellOnboardingHost::openAIProviders()
{
    // The sheet needs the onboarding window as its parent, so without that window the request does
    // nothing.
    QWidget* window = m_windows.window(onboardingWindowSlot);
    if (!window) {
        return;
    }
    // One sheet at a time: a second request brings the existing one forward. The guarded pointer
    // becomes null when the sheet is destroyed, and the next request then makes a new one.
    if (m_providersSheet) {
        m_providersSheet->raise();
        m_providersSheet->activateWindow();
        return;
    }
    m_providersSheet = m_preferences.makeAIProvidersSheet(window);
    if (m_providersSheet) {
        // open() returns at once and blocks only the parent window, unlike exec(), which would run
        // a nested event loop here.
        m_providersSheet->open();
    }
}

bool ShellOnboardingHost::isCloudStorageAvailable() const
{
    return m_delegate.cloudStorageAvailable();
}

bool ShellOnboardingHost::supportsBuiltInPrivateMode() const
{
    // The local shared pointer keeps the runtime alive while its availability is asked.
    const std::shared_ptr<OfflineRuntime> offline = m_delegate.offline();
    return offline && offline->runtime.isAvailable();
}

void ShellOnboardingHost::createDemoSupportBrainIfNeeded()
{
    m_delegate.createDemoSupportBrainIfNeeded();
}

void ShellOnboardingHost::closeOnboardingWindow()
{
    if (QWidget* window = m_windows.window(onboardingWindowSlot)) {
        window->close();
    }
}

void ShellOnboardingHost::openMainWindow(const OnboardingMainWindowRequest& request)
{
    // Copied into a local value because the opening runs after this call has returned, when the
    // caller's request may be gone. Fields not set here keep their defaults.
    MainWindowRequest main;
    main.brainName = request.brainName;
    main.model = request.model;
    main.temp = request.temp;
    main.segmentIcon = request.segmentIcon;
    main.selectedContent = request.selectedContent;
    main.initialSourceTab = request.initialSourceTab;
    // On the next turn, once the onboarding window has gone; the test-drive invitation comes
    // once per user in front of the main window, with the keyboard: behind it, it would wait
    // unseen for an answer.
    QTimer::singleShot(0, m_openers, [openers = m_openers, main] {
        // The openers are held through a guarded pointer, so a program shutting down before the
        // next turn opens nothing.
        if (!openers) {
            return;
        }
        // Guarded as well: if the main window is destroyed while the invitation is being opened,
        // the test below sees null instead of a dangling pointer.
        const QPointer<QWidget> window = openers->openLumenoView(main);
        if (QWidget* invitation = openers->checkAndOpenCorvaneTry(true, window)) {
            invitation->raise();
            invitation->activateWindow();
        } else if (window) {
            window->activateWindow();
        }
    });
}

bool ShellOnboardingHost::isAccessibilityTrusted() const
{
    const std::shared_ptr<Accessibility>& accessibility = m_delegate.accessibility();
    // Passing false only asks; requestAccessibilityAccess() passes true to bring up the prompt.
    // Without an accessibility service the answer is false.
    return accessibility && accessibility->isTrusted(false);
}

bool ShellOnboardingHost::requestAccessibilityAccess()
{
    // The desktop's own prompt, where it has one; none of the Linux desktops has a settings page
    // the program could open at the right place, so the page explains the steps instead.
    if (const std::shared_ptr<Accessibility>& accessibility = m_delegate.accessibility()) {
        accessibility->isTrusted(true);
    }
    // Returned whatever the prompt led to, so a caller learns of a new grant from
    // isAccessibilityTrusted(), not from this result.
    return false;
}

bool ShellOnboardingHost::canReadBrowserAddresses() const
{
    // The namespace is spelled out because the bare name would find this member function and not
    // the free one.
    return corvane::canReadBrowserAddresses(m_delegate.accessibility().get());
}

QStringList ShellOnboardingHost::paletteKeys() const
{
    // The combination the hot keys bind: the user's own, else the default.
    const std::optional<QKeyCombination> keys = shortcuts::superCmdShortcut.current(*m_delegate.defaults());
    // With no combination bound the list is empty, so callers must cope with having no keys to
    // show.
    return keys ? keyNames(*keys) : QStringList();
}

// The arguments are taken by value since the coroutine can be suspended after the caller's own
// objects are gone.
QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> ShellOnboardingHost::createProvider(
    ModelPreference preference, QString systemPrompt, double temperature)
{
    // Held in the coroutine's frame, so the factory lives until the provider has been made, even
    // if the program lets go of it meanwhile.
    const std::shared_ptr<AIProviderFactory> factory = m_delegate.providerFactory();
    if (!factory) {
        co_return AppError(QStringLiteral("Onboarding"), 1, QStringLiteral("No AI provider is available."));
    }
    auto creating = factory->createAIProvider(std::move(preference), std::move(systemPrompt), temperature);
    Result<std::shared_ptr<BaseAIProvider>> made = co_await std::move(creating);
    co_return made;
}

namespace {

/// The onboarding window's content: it owns the state the pages share, and the road of its brain
/// into the program, for the window's life.
class OnboardingWindowContent : public QWidget
{
public:
    using MakeServices = std::function<corvane::onboarding::OnboardingServices(
        corvane::onboarding::OnboardingModelRuntime& models, corvane::onboarding::OnboardingBrainBackend& brains)>;

    // The initializers run in the order the members are declared: the runtime and the backend
    // exist before makeServices receives references to them. The callback is used only during
    // construction and is not kept.
    OnboardingWindowContent(OfflineRuntime& offline,
        std::unique_ptr<corvane::onboarding::OnboardingBrainBackend> brains, const MakeServices& makeServices)
        : m_models(std::make_unique<corvane::onboarding::OfflineOnboardingModelRuntime>(offline))
        , m_brains(std::move(brains))
        , m_state(makeServices(*m_models, *m_brains))
    {
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(new onboarding::BoardingNewDesignNF(m_state));
        // Light whatever the desktop's appearance, also around the container on large screens.
        setPalette(corvanePalette(false));
        // A plain child widget does not paint its palette's background by itself; without this the
        // light palette would not fill the area around the container.
        setAutoFillBackground(true);
    }

private:
    // Before the state, which holds them.
    std::unique_ptr<corvane::onboarding::OfflineOnboardingModelRuntime> m_models;
    std::unique_ptr<corvane::onboarding::OnboardingBrainBackend> m_brains;
    OnboardingState m_state;
};

} // namespace

QWidget* openOnboardingWindow(
    OnboardingWindowHost& delegate, WindowSlots& windows, corvane::onboarding::OnboardingHost& host)
{
    DataSensitivityStore* sensitivity = &delegate.dataSensitivity();
    WindowSlots::Opening opening;
    opening.slot = onboardingWindowSlot;
    opening.reuse = WindowSlots::Reuse::Visible;
    opening.title = QStringLiteral("Welcome to Corvane");
    QSize size(1280, 720);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        // Each side is limited separately: with 1024 × 768 available the size becomes 1024 × 720.
        // Without a primary screen it stays 1280 × 720.
        size = size.boundedTo(screen->availableSize());
    }
    opening.size = size;
    UserDefaults& defaults = *delegate.defaults();
    SyncedKeyValueStore& synced = *delegate.synced();
    const RedactionSettings& redaction = *delegate.redactionSettings();
    OfflineRuntime& offline = *delegate.offline();
    HttpClient& http = *delegate.http();
    // The device check and the downloads it offers judge the room by one source.
    corvane::onboarding::DeviceReadinessSource facts = &corvane::onboarding::DeviceReadinessFacts::readSystem;
    if (const std::function<qint64()> room = delegate.modelsFreeSpace()) {
        // The function is captured by value because the source is used after this block ends. Only
        // the free space is replaced; the other facts still come from the system, read anew at
        // each call.
        facts = [room] {
            corvane::onboarding::DeviceReadinessFacts read = corvane::onboarding::DeviceReadinessFacts::readSystem();
            read.homeFreeBytes = room();
            return read;
        };
    }
    opening.content = [&delegate, &host, &defaults, &synced, sensitivity, &redaction, &offline, &http, facts] {
        // Every run of the factory makes its own brain backend and content, so a newly built
        // window starts from a new state. The inner callback may capture by reference since the
        // constructor calls it before returning.
        return new OnboardingWindowContent(offline, delegate.makeOnboardingBrain(),
            [&](corvane::onboarding::OnboardingModelRuntime& models,
                corvane::onboarding::OnboardingBrainBackend& brains) {
                return corvane::onboarding::OnboardingServices { host, brains, defaults, synced, *sensitivity,
                    redaction, facts, models, http, isTovalo() };
            });
    };
    QWidget* window = windows.open(opening);
    fitOnScreen(window);
    return window;
}

QWidget* openOnboardingSeries(
    OnboardingWindowHost& delegate, WindowSlots& windows, int index, OnboardingSeriesHooks hooks)
{
    WindowSlots::Opening opening;
    opening.slot = onboardingVideosWindowSlot;
    // Replacing, not reusing, lets the requested index take effect even when a videos window is
    // already open.
    opening.reuse = WindowSlots::Reuse::Replace;
    opening.title = QStringLiteral("Corvane Onboarding");
    opening.size = onboarding::classic::OnboardingDemoVideoViewCaller::pageSize;
    UserDefaults& defaults = *delegate.defaults();
    std::shared_ptr<Accessibility> accessibility = delegate.accessibility();
    std::function<bool(const QUrl&)> openUrl = DesktopLinks(delegate.platform().alerts).opener();
    opening.content = [&defaults, accessibility, openUrl, index, hooks = std::move(hooks)] {
        // Static, so that references to this fallback stay valid after the factory has returned.
        static UnavailableAccessibility noAccessibility;
        using corvane::onboarding::classic::OnboardingVM;
        using corvane::onboarding::classic::OnboardingVMServices;
        auto vm = std::make_unique<OnboardingVM>(OnboardingVMServices { defaults,
            accessibility ? *accessibility : static_cast<Accessibility&>(noAccessibility), openUrl,
            // No Linux desktop has a settings page the program could open at its permission.
            [] { return false; }, hooks.afterClose });
        // An empty function must not be connected, as calling it would throw. The connection is
        // made before the video is set below, so a rebuild request raised by that change already
        // reaches the hook.
        if (hooks.rebuildMenu) {
            QObject::connect(vm.get(), &OnboardingVM::menuRebuildRequested, vm.get(), hooks.rebuildMenu);
        }
        // An index of 2 is taken as it is; -1 lets startingVideo() choose from the stored step.
        vm->currentVideo.set(index >= 0 ? index : OnboardingVM::startingVideo(vm->getCurrentVideo()));
        // Made in a statement of its own, before the model is moved from: within one call the
        // order of the two arguments would not be fixed.
        auto* page = new onboarding::classic::OnboardingDemoVideoView(*vm, onboarding::makeQtMediaPlayer(),
            corvane::onboarding::classic::demoVideos(corvane::onboarding::classic::demoVideoHost(defaults)));
        // Moving the unique_ptr passes on ownership but leaves the model at its address, so the
        // page's reference stays valid.
        return new onboarding::classic::OnboardingDemoVideoViewCaller(std::move(vm), page);
    };
    return windows.open(opening);
}

} // namespace corvane::ui
