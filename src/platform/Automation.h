#pragma once

#include <QList>
#include <QPointF>
#include <QString>

#include <memory>
#include <optional>

namespace corvane {

/// What running a script in another application gave.
struct ScriptOutcome
{
    /// The script's text result, when it had one.
    std::optional<QString> output;
    /// The failure's short description, when it failed.
    std::optional<QString> errorBrief;
};

/// Scripting of other applications (reading a browser tab, a mail thread; opening a reply box).
/// Linux applications offer no such scripting: the Linux answer is "unavailable", and the callers'
/// failure paths run. May block the calling thread while a script runs.
class AppAutomation
{
public:
    virtual ~AppAutomation();
    virtual bool isAvailable() const = 0;
    virtual ScriptOutcome run(const QString& source) = 0;
};

class UnavailableAutomation final : public AppAutomation
{
public:
    bool isAvailable() const override { return false; }
    ScriptOutcome run(const QString&) override
    {
        return { std::nullopt, QStringLiteral("Automation is not available") };
    }
};

/// One top-level window of the desktop.
struct DesktopWindow
{
    qint64 windowId = -1;
    qint64 pid = 0;
    /// The owning application's identifier (desktop id or program name).
    QString appId;
    QString title;
    /// Top-left corner, global screen coordinates.
    QPointF position;
    /// 0 for normal windows; docks, panels and desktops are above or below.
    int layer = 0;
};

/// The desktop's windows: which is in front, which exist, bringing one forward.
class WindowSystem
{
public:
    virtual ~WindowSystem();
    virtual bool isAvailable() const = 0;
    /// The focused window of the front application.
    virtual std::optional<DesktopWindow> activeWindow() = 0;
    /// The windows on screen, front to back.
    virtual QList<DesktopWindow> windows() = 0;
    /// Brings the window's application forward; false when it could not.
    virtual bool activate(qint64 windowId) = 0;
    /// Whether a compositor draws the desktop, so that the see-through parts of a window show what
    /// is under it; without one they come out black.
    virtual bool composites() const { return true; }
};

// The factories below live in the desktop part (corvane_platform_desktop): only what links it may call them.

/// Scripting of other applications where it exists (nowhere on Linux: the answer is unavailable).
std::unique_ptr<AppAutomation> createAppAutomation();
/// The X11 window list when an X11 display answers; otherwise unavailable.
std::unique_ptr<WindowSystem> createWindowSystem();

class UnavailableWindowSystem final : public WindowSystem
{
public:
    bool isAvailable() const override { return false; }
    std::optional<DesktopWindow> activeWindow() override { return std::nullopt; }
    QList<DesktopWindow> windows() override { return {}; }
    bool activate(qint64) override { return false; }
};

/// Test double: scripted answers, recorded scripts.
class ScriptedAutomation final : public AppAutomation
{
public:
    bool isAvailable() const override { return true; }
    ScriptOutcome run(const QString& source) override;

    /// Answers in order; a script beyond them gets an empty outcome.
    QList<ScriptOutcome> answers;
    QStringList scripts;
};

class ScriptedWindowSystem final : public WindowSystem
{
public:
    bool isAvailable() const override { return true; }
    std::optional<DesktopWindow> activeWindow() override { return active; }
    QList<DesktopWindow> windows() override { return list; }
    bool activate(qint64 windowId) override;
    bool composites() const override { return compositing; }

    std::optional<DesktopWindow> active;
    QList<DesktopWindow> list;
    bool compositing = true;
    QList<qint64> activated;
};

} // namespace corvane
