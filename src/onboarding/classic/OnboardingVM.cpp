/*
 * Drives the classic onboarding through two separate counters, one for pages and one for demo
 * videos, and turns button presses into moves, links, permission requests or closing. Page moves
 * live only in memory, while stepping between videos also stores the step and asks for the menu to
 * be rebuilt. Closing is requested by signal, with the follow-up work queued behind it. The free
 * functions at the end work out sizes, progress, addresses and labels from their arguments alone.
 */
#include "onboarding/classic/OnboardingVM.h"

#include "foundation/DebugLog.h"
#include "foundation/KeyValueStore.h"
#include "platform/Accessibility.h"

#include <QTimer>

#include <algorithm>

namespace corvane::onboarding::classic {

OnboardingVM::OnboardingVM(OnboardingVMServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{ }

// The skip is tested once, after all steps are taken. A single move from 1 reaches 2 and goes on
// to 4, and a double move from 0 does the same; a double move from 1 passes 2 and rests on 3.
void OnboardingVM::moveToNextScreen(bool isDouble)
{
    screenCount.set(screenCount.get() + 1);
    if (isDouble) {
        screenCount.set(screenCount.get() + 1);
    }
    if (screenCount.get() == 2) {
        screenCount.set(screenCount.get() + 2);
    }
}

// From 4 the counter drops to 3 and then by two more to 1; from 3 it drops to 2 and is then set to
// 1. Going back therefore never rests on 2 or 3.
void OnboardingVM::backToPrevScreen()
{
    if (screenCount.get() == 0) {
        return;
    }
    screenCount.set(screenCount.get() - 1);
    if (screenCount.get() == 3) {
        screenCount.set(screenCount.get() - 2);
    }
    if (screenCount.get() == 2) {
        screenCount.set(1);
    }
}

void OnboardingVM::moveToNextVideo()
{
    currentVideo.set(currentVideo.get() + 1);
    saveCurrentVideo(currentVideo.get());
}

void OnboardingVM::backToPrevVideo()
{
    if (currentVideo.get() == 0) {
        return;
    }
    currentVideo.set(currentVideo.get() - 1);
    saveCurrentVideo(currentVideo.get());
}

void OnboardingVM::closeWindow()
{
    currentVideo.set(currentVideo.get() + 1);
    // Only reaching 6 is stored. Closing at 2 counts to 3 in memory and leaves the stored step as
    // it was, while closing at 5 stores 6.
    if (currentVideo.get() == 6) {
        saveCurrentVideo(6);
    }
    print(QStringLiteral("Close video"));
    // The window showing this state closes itself; whatever window is active stays.
    Q_EMIT closeRequested();
    if (m_services.afterClose) {
        // The zero timer lets the handlers called directly by the signal return first. With `this`
        // as its context, the call is dropped if this object is destroyed before the timer fires.
        QTimer::singleShot(0, this, [after = m_services.afterClose] { after(); });
    }
}

// The result is also false when no opener was supplied, or when the opener itself reports false.
bool OnboardingVM::openUrl(const std::optional<QString>& urlString)
{
    if (!urlString) {
        return false;
    }
    const QUrl url(*urlString, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || url.host().isEmpty()
        || (scheme != QLatin1String("http") && scheme != QLatin1String("https"))) {
        return false;
    }
    return m_services.openUrl && m_services.openUrl(url);
}

// The value is stored before the signal, so a listener that rebuilds the menu at once reads the
// new step. `currentVideo` is not touched here.
void OnboardingVM::saveCurrentVideo(int value)
{
    m_services.defaults.setValue(currentStepKey, value);
    Q_EMIT menuRebuildRequested();
}

// Reads the stored step, which can differ from `currentVideo` after closeWindow().
int OnboardingVM::getCurrentVideo() const
{
    return m_services.defaults.intValue(currentStepKey);
}

bool OnboardingVM::isAppTrusted() const
{
    return m_services.accessibility.isTrusted(false);
}

void OnboardingVM::requestAccessibility()
{
    print(QStringLiteral("please allow accessibility API access to this app."));
    // If access is already granted, the settings are not opened.
    if (m_services.accessibility.isTrusted(true)) {
        return;
    }
    if (m_services.openAccessibilitySettings) {
        m_services.openAccessibilitySettings();
    }
}

void OnboardingVM::buttonAction(ButtonType type, const std::optional<QString>& urlString)
{
    switch (type) {
    case ButtonType::moveNextPage:
        moveToNextScreen(false);
        return;
    case ButtonType::openUrl:
        openUrl(urlString);
        return;
    case ButtonType::closeWindow:
        closeWindow();
        return;
    case ButtonType::openSettings:
        // "Grant Access": the one place the desktop may ask the user.
        requestAccessibility();
        return;
    case ButtonType::moveDoublePage:
        moveToNextScreen(true);
        return;
    // The button vocabulary is shared with the preference panes, so types without a meaning here
    // are ignored.
    default:
        return;
    }
}

// 6 marks a finished series and restarts at 0; 3 resumes at 3, and a negative step becomes 0.
int OnboardingVM::startingVideo(int storedStep)
{
    return storedStep == 6 ? 0 : std::max(0, storedStep);
}

int videoPercent(int index, int count)
{
    if (count <= 0) {
        return 0;
    }
    // The cast cuts the fraction off: index 1 of 3 gives 66.67 and returns 66.
    return int(float(index + 1) / float(count) * 100.0f);
}

int videoBarWidth(int index, int count)
{
    if (count <= 0) {
        return 0;
    }
    // Whole-number division can leave the steps short of 900, so the last video gets a fixed
    // width. With 4 videos the widths are 225, 450, 675 and 911.
    if (index == count - 1) {
        return 911;
    }
    return (index + 1) * (900 / count);
}

QSize firstRunWindowSize(const std::optional<QSize>& available)
{
    if (!available || available->width() <= 0 || available->height() <= 0) {
        return { 1280, 720 };
    }
    // Each dimension is capped on its own, so 1024 × 900 becomes 1024 × 720.
    return available->boundedTo(QSize(1280, 720));
}

QString demoVideoHost(const KeyValueStore& defaults)
{
    const QString configured = defaults.stringValue(videos::videoHostKey);
    const QUrl url(configured, QUrl::StrictMode);
    // Plain http is refused here, unlike for the testimonials host.
    if (url.isValid() && url.scheme() == QLatin1String("https") && !url.host().isEmpty()) {
        return configured.endsWith(u'/') ? configured.chopped(1) : configured;
    }
    return videos::defaultVideoHost();
}

QList<videos::OnboardingModel> demoVideos(const QString& host)
{
    return {
        { QStringLiteral("Duzev Arizi"), host + QStringLiteral("/onboarding-brain.mp4") },
        { QStringLiteral("Zazed Edod"), host + QStringLiteral("/onboaring-zazededod.mp4") },
        { QStringLiteral("Smart reply"), host + QStringLiteral("/onboaring-reply.mp4") },
        { QStringLiteral("Writing and Editing"), host + QStringLiteral("/onboaring-writingandediting.mp4") },
    };
}

videos::OnboardingModel overviewVideo(const QString& host)
{
    return { QStringLiteral("Demo 2 mins"), host + QStringLiteral("/onboarding-supercommand.mp4") };
}

// An index outside the list is allowed, so each lookup is range-checked. Index 4 of 4 videos gives
// an empty center, the last title on the left and "Complete" on the right.
DemoVideoLabels demoVideoLabels(int index, const QList<videos::OnboardingModel>& videos)
{
    const qsizetype count = videos.size();
    DemoVideoLabels labels;
    if (index >= 0 && index < count) {
        labels.center = videos.at(index).name;
    }
    if (index - 1 >= 0 && index - 1 < count) {
        labels.left = videos.at(index - 1).name;
    }
    labels.right = index + 1 >= count || index + 1 < 0 ? completeLabel : videos.at(index + 1).name;
    return labels;
}

} // namespace corvane::onboarding::classic

#include "moc_OnboardingVM.cpp"
