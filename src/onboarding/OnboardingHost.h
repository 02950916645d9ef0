#pragma once

#include <QStringList>

#include <QString>

namespace corvane::onboarding {

class OnboardingChatProviders;
class OnDeviceModelHandOver;

/// How the onboarding opens the main window when it completes.
struct OnboardingMainWindowRequest
{
    QString brainName;
    /// The chat feature's model at the time of completing.
    QString model;
    double temp = 0.5;
    QString segmentIcon = QStringLiteral("chat");
    QString selectedContent = QStringLiteral("file");
    QString initialSourceTab = QStringLiteral("All");

    bool operator==(const OnboardingMainWindowRequest&) const = default;
};

/// What the onboarding asks of the program around it. The program's window layer implements it
/// over its window slots and the application delegate; tests give a recording double. GUI thread.
class OnboardingHost
{
public:
    virtual ~OnboardingHost() = default;

    /// Whether brain data can live in the cloud folder. Asked each time the storage page appears.
    virtual bool isCloudStorageAvailable() const = 0;
    /// Whether an on-device engine is installed that private mode can run on.
    virtual bool supportsBuiltInPrivateMode() const = 0;
    /// Starts the once-per-machine example brain as a job the program owns, so it finishes after
    /// the onboarding window has gone.
    virtual void createDemoSupportBrainIfNeeded() = 0;
    /// Closes the onboarding window itself (whatever window is active).
    virtual void closeOnboardingWindow() = 0;
    virtual void openMainWindow(const OnboardingMainWindowRequest& request) = 0;
    /// Whether the program may read other applications' text. A pure question: it never prompts.
    virtual bool isAccessibilityTrusted() const = 0;
    /// On the user's click only: lets the desktop ask for the permission and opens its settings
    /// where it has a page for it. False when this desktop has neither (the page then tells the
    /// user how to turn it on).
    virtual bool requestAccessibilityAccess() = 0;
    /// Whether the address of the browser's active tab can be read on this desktop at all.
    virtual bool canReadBrowserAddresses() const = 0;
    /// The keys that open the command palette, as the program binds them ("Ctrl", "Alt",
    /// "Space"); empty when the user switched the shortcut off.
    virtual QStringList paletteKeys() const = 0;
    /// Where the onboarding's chats get their providers (the program's provider factory).
    virtual OnboardingChatProviders& chatProviders() = 0;
    /// Opens the AI Providers sheet over the onboarding window, so a provider can be set up without
    /// leaving the onboarding; what is saved there is the program's own setting.
    virtual void openAIProviders() = 0;
    /// The program's hand-over of the chat and palette rows to the chosen on-device model, which
    /// waits for the model's download beyond the onboarding window's life.
    virtual OnDeviceModelHandOver& onDeviceModelHandOver() = 0;
};

} // namespace corvane::onboarding
