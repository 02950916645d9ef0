#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace corvane {

class AppState;
struct FrontApplication;
class FrontApplicationTracker;
class HotKeys;
class PreferenceCommands;
class ShellWritingHost;
class UpdateChecks;
class UserDefaults;
class WindowSystem;

/// The handlers of the named system-wide shortcuts, and the application in front, whose name
/// pauses them. What a shortcut asks for is announced by this part's signals.
class HotKeyWiring : public QObject
{
    Q_OBJECT
public:
    /// `defaults` hold the shortcuts' switches, `windows` says which application is in front (none
    /// on a desktop that does not say), `host` is told it for the writing actions. `state` keeps
    /// the known applications, `updates` is asked for the release check when another application
    /// comes to the front, `notices` tells the user of a key another program holds.
    HotKeyWiring(std::shared_ptr<UserDefaults> defaults, std::shared_ptr<WindowSystem> windows,
        std::shared_ptr<ShellWritingHost> host, HotKeys& keys, AppState& state, UpdateChecks& updates,
        PreferenceCommands& notices);
    ~HotKeyWiring() override;

    /// Registers the handlers of the named shortcuts (once, at launch). The palette keys are taken
    /// only when `takePaletteKeys`: a window opener listens for the palette.
    void setupHotKeys(bool takePaletteKeys);
    /// The application now in front, by display name: listed ones pause the shortcuts.
    void pauseHotkeys(const QString& activeApp);
    /// Fills the known applications and starts following the front one.
    void trackFrontApplication();
    /// Another application came to the front: the release check when due, the shortcuts' pause,
    /// the known applications, and `activeAppChanged` for the shell's panels.
    void activeAppDidChange(const FrontApplication& application);
    /// The identifier of the application that last came to the front ("" when none or unnamed).
    const QString& activeApp() const { return m_activeApp; }
    /// Watches which application is in front; made at launch.
    FrontApplicationTracker* frontApplications() const { return m_frontApplications.get(); }

Q_SIGNALS:
    void writingActionRequested(const QString& title);
    void transcribeWindowRequested();
    void commandPaletteRequested();
    void mainWindowRequested(const QString& segment);
    void emailTemplateRequested();
    void blogTemplateRequested();
    void activeAppChanged(const QString& bundleId, const QString& name);

private:
    std::shared_ptr<UserDefaults> m_defaults;
    std::shared_ptr<WindowSystem> m_windows;
    std::shared_ptr<ShellWritingHost> m_host;
    HotKeys& m_keys;
    AppState& m_state;
    UpdateChecks& m_updates;
    PreferenceCommands& m_notices;
    std::unique_ptr<FrontApplicationTracker> m_frontApplications;
    QString m_activeApp;
};

} // namespace corvane
