#pragma once

#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingHost.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace corvane {
class OnboardingWindowHost;
}

namespace corvane::onboarding {
class OfflineOnboardingModelRuntime;
}

namespace corvane::ui {

class PreferencesWiring;
class WindowOpeners;
class WindowSlots;

/// The onboarding's view of the program: cloud storage from the brain folders, private mode from
/// the on-device runtime, the example brain through the delegate, and the onboarding and main
/// windows through their slots and openers.
class ShellOnboardingHost : public corvane::onboarding::OnboardingHost,
                            private corvane::onboarding::OnboardingChatProviders
{
public:
    ShellOnboardingHost(
        OnboardingWindowHost& delegate, WindowSlots& windows, WindowOpeners& openers, PreferencesWiring& preferences);
    ~ShellOnboardingHost() override;

    bool isCloudStorageAvailable() const override;
    bool supportsBuiltInPrivateMode() const override;
    void createDemoSupportBrainIfNeeded() override;
    void closeOnboardingWindow() override;
    void openMainWindow(const corvane::onboarding::OnboardingMainWindowRequest& request) override;
    bool isAccessibilityTrusted() const override;
    bool requestAccessibilityAccess() override;
    bool canReadBrowserAddresses() const override;
    QStringList paletteKeys() const override;
    corvane::onboarding::OnboardingChatProviders& chatProviders() override { return *this; }
    void openAIProviders() override;
    corvane::onboarding::OnDeviceModelHandOver& onDeviceModelHandOver() override;
    /// The AI Providers sheet over the onboarding window while it is open.
    QDialog* aiProvidersSheet() const { return m_providersSheet; }

private:
    QCoro::Task<Result<std::shared_ptr<BaseAIProvider>>> createProvider(
        ModelPreference preference, QString systemPrompt, double temperature) override;

    OnboardingWindowHost& m_delegate;
    WindowSlots& m_windows;
    QPointer<WindowOpeners> m_openers;
    PreferencesWiring& m_preferences;
    QPointer<QDialog> m_providersSheet;
    // Made with the first onboarding window, when the offline runtime is there, and kept for the
    // program's life: a download may finish long after the window has closed.
    std::unique_ptr<corvane::onboarding::OfflineOnboardingModelRuntime> m_handOverModels;
    std::unique_ptr<corvane::onboarding::OnDeviceModelHandOver> m_handOver;
};

/// The slot of the onboarding window.
inline const QString onboardingWindowSlot = QStringLiteral("onboardingWindow");

/// Opens the onboarding window (at most 1280 × 720, at least 800 × 600) over a new onboarding
/// state, or brings the open one forward. Null when the program cannot hold the user's choices (no
/// synced store).
QWidget* openOnboardingWindow(
    OnboardingWindowHost& delegate, WindowSlots& windows, corvane::onboarding::OnboardingHost& host);

/// The slot of the onboarding video series.
inline const QString onboardingVideosWindowSlot = QStringLiteral("onboardingVideosWindow");

/// What the videos window asks of the program around it.
struct OnboardingSeriesHooks
{
    /// After the window has closed (the try-it window is offered once).
    std::function<void()> afterClose;
    /// The stored step changed: the status menu's progress entry is rebuilt.
    std::function<void()> rebuildMenu;
};

/// Opens the onboarding videos window at video `index` (-1: the stored step, from the first once
/// the series was through), replacing an open one: the four demo videos over the backdrop. The
/// videos stream from the https host of the setting "onboardingVideoHost".
QWidget* openOnboardingSeries(
    OnboardingWindowHost& delegate, WindowSlots& windows, int index, OnboardingSeriesHooks hooks = {});

} // namespace corvane::ui
