/*
 * Polls the window system on a timer, turns the active window into an application record and emits
 * a signal when its identifier or process differs from the record kept before. Polling and the
 * list of names share one conversion, so a window gets the same name in both.
 */
#include "desktop/FrontApplicationTracker.h"

#include "platform/Automation.h"

#include <algorithm>

namespace corvane {

FrontApplicationTracker::FrontApplicationTracker(std::shared_ptr<WindowSystem> windows, qint64 ownPid, QObject* parent)
    : QObject(parent)
    , m_windows(std::move(windows))
    , m_ownPid(ownPid)
{
    connect(&m_timer, &QTimer::timeout, this, &FrontApplicationTracker::poll);
}

FrontApplicationTracker::~FrontApplicationTracker() = default;

bool FrontApplicationTracker::start(std::chrono::milliseconds interval)
{
    if (!m_windows || !m_windows->isAvailable()) {
        return false;
    }
    // The first look comes after one full interval; `poll` gives one at once.
    m_timer.start(interval);
    return true;
}

void FrontApplicationTracker::stop()
{
    m_timer.stop();
}

FrontApplication FrontApplicationTracker::describe(
    qint64 windowId, qint64 pid, const QString& appId, const QString& title) const
{
    FrontApplication application;
    application.bundleId = appId;
    application.pid = pid;
    application.windowId = windowId;
    application.windowTitle = title;
    // A pid of 0 never counts as this program's, even if `m_ownPid` is 0 too.
    application.name = (pid != 0 && pid == m_ownPid) ? ownName : appId;
    return application;
}

void FrontApplicationTracker::poll()
{
    if (!m_windows) {
        return;
    }
    // No active window leaves `m_current` as it was, so coming back from the desktop to the same
    // application emits nothing.
    const std::optional<DesktopWindow> active = m_windows->activeWindow();
    if (!active) {
        // Focus on the desktop itself, or between windows: nothing new is in front yet.
        return;
    }
    FrontApplication application = describe(active->windowId, active->pid, active->appId, active->title);
    const bool sameApplication
        = m_current && m_current->bundleId == application.bundleId && m_current->pid == application.pid;
    // Stored before the signal, so a slot calling `current()` sees the new application, and stored
    // without a change too, which keeps window id and title fresh.
    m_current = application;
    if (!sameApplication) {
        Q_EMIT activeAppDidChange(application);
    }
}

QStringList FrontApplicationTracker::runningApplicationNames() const
{
    QStringList names;
    if (!m_windows) {
        return names;
    }
    for (const DesktopWindow& window : m_windows->windows()) {
        const QString name = describe(window.windowId, window.pid, window.appId, window.title).name;
        if (!name.isEmpty() && !names.contains(name)) {
            names.append(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace corvane

#include "moc_FrontApplicationTracker.cpp"
