#pragma once

#include <QObject>
#include <QString>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {

class WindowSystem;

/// The application whose window has the focus.
struct FrontApplication
{
    /// The application's identifier ("" when its window names none).
    QString bundleId;
    /// The name users know it by; "Corvane" for this program's own windows.
    QString name;
    qint64 pid = 0;
    qint64 windowId = -1;
    QString windowTitle;
};

/// Tells when another application comes to the front. The desktop announces no such change to
/// clients, so the focused window is looked at a few times a second; moving between windows of
/// one application is no change. A desktop that does not say which window has the focus
/// (Wayland) reports nothing. GUI thread.
class FrontApplicationTracker : public QObject
{
    Q_OBJECT
public:
    static inline const QString ownName = QStringLiteral("Corvane");

    /// `ownPid`: windows of this process are reported under `ownName`.
    FrontApplicationTracker(std::shared_ptr<WindowSystem> windows, qint64 ownPid, QObject* parent = nullptr);
    ~FrontApplicationTracker() override;

    /// Looks every `interval` from now on; false when the desktop cannot say what is in front.
    bool start(std::chrono::milliseconds interval = std::chrono::milliseconds(400));
    void stop();
    bool isRunning() const { return m_timer.isActive(); }
    /// One look now.
    void poll();
    const std::optional<FrontApplication>& current() const { return m_current; }
    /// The names of the applications with windows open now, each once, sorted.
    QStringList runningApplicationNames() const;

Q_SIGNALS:
    void activeAppDidChange(const corvane::FrontApplication& application);

private:
    FrontApplication describe(qint64 windowId, qint64 pid, const QString& appId, const QString& title) const;

    std::shared_ptr<WindowSystem> m_windows;
    qint64 m_ownPid;
    QTimer m_timer;
    std::optional<FrontApplication> m_current;
};

} // namespace corvane
