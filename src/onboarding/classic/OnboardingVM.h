#pragma once

#include "foundation/Observable.h"
#include "onboarding/video/VideoService.h"
#include "prefs/NewPreferencesVM.h"

#include <QList>
#include <QSize>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace corvane {
class Accessibility;
class KeyValueStore;
} // namespace corvane

namespace corvane::onboarding::classic {

/// What an onboarding button of the first design generation asks for: the one button vocabulary
/// the preference panes use too.
using ButtonType = PreferencesButtonType;

/// What the classic onboarding reaches outside itself.
struct OnboardingVMServices
{
    /// The stored video step lives here.
    KeyValueStore& defaults;
    Accessibility& accessibility;
    /// Opens an http or https address in the browser.
    std::function<bool(const QUrl&)> openUrl;
    /// Shows the desktop's accessibility settings; false where there is none to show.
    std::function<bool()> openAccessibilitySettings;
    /// After the window has closed: the program leaves the window list and offers its try-it window.
    std::function<void()> afterClose;
};

/// The state of the classic onboarding: the page counter of its page sequence, the video
/// counter of its demo videos (stored under "Onboarding.CurrentStep"), and the buttons' actions.
/// It closes only the window that shows it (`closeRequested`); every store of the step asks for
/// the menu's progress entry to be rebuilt (`menuRebuildRequested`). GUI thread.
class OnboardingVM : public ObservableObject
{
    Q_OBJECT
public:
    explicit OnboardingVM(OnboardingVMServices services, QObject* parent = nullptr);

    Published<int> screenCount { this, 0 };
    Published<int> currentVideo { this, 0 };

    /// One page on (two when `isDouble`); the page after the second is the fifth.
    void moveToNextScreen(bool isDouble = false);
    /// One page back; the fourth and third pages lead back to the second.
    void backToPrevScreen();
    void moveToNextVideo();
    /// Nothing (and nothing stored) at the first video.
    void backToPrevVideo();
    /// Counts the video as seen (stored once the series is through), then asks the window that
    /// shows the page to close.
    void closeWindow();
    /// Only http and https addresses open; false for anything else.
    bool openUrl(const std::optional<QString>& urlString);
    void saveCurrentVideo(int value);
    int getCurrentVideo() const;
    /// Whether the program may read other applications; never shows a prompt.
    bool isAppTrusted() const;
    /// "Grant Access": asks with the prompt and shows the desktop's settings.
    void requestAccessibility();
    void buttonAction(ButtonType type, const std::optional<QString>& urlString = std::nullopt);

    /// The step a new opening of the series starts at: the stored one, 0 once the series is through.
    static int startingVideo(int storedStep);
    static inline const QString currentStepKey = QStringLiteral("Onboarding.CurrentStep");

Q_SIGNALS:
    void closeRequested();
    void menuRebuildRequested();

private:
    OnboardingVMServices m_services;
};

/// The percentage of the demo-video page: trunc((i + 1) / n × 100) in single precision.
int videoPercent(int index, int count);
/// The progress bar's width: 911 on the last video, else (i + 1) × (900 / n) in whole numbers.
int videoBarWidth(int index, int count);
/// The first-run window: the screen's available size capped at 1280 × 720; 1280 × 720 without a
/// screen or for a size that is not positive.
QSize firstRunWindowSize(const std::optional<QSize>& available);

/// The host the demo videos stream from: the "onboardingVideoHost" setting when it is an https
/// address with a host, the maker's otherwise.
QString demoVideoHost(const KeyValueStore& defaults);
/// The four demo videos of the videos window, on `host`.
QList<videos::OnboardingModel> demoVideos(const QString& host);
/// The single overview video ("Quick overview").
videos::OnboardingModel overviewVideo(const QString& host);

/// What the demo-video page's bottom bar reads at video `index` of `videos`: the current title
/// (empty past the end), the previous one (empty at the first) and the next ("Complete" at the
/// last and past it).
struct DemoVideoLabels
{
    QString center;
    QString left;
    QString right;
    bool operator==(const DemoVideoLabels&) const = default;
};
DemoVideoLabels demoVideoLabels(int index, const QList<videos::OnboardingModel>& videos);
inline const QString completeLabel = QStringLiteral("Complete");

} // namespace corvane::onboarding::classic
