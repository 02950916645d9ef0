#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace corvane {

class AppDelegate;
struct AppEnvironment;
struct FrontApplication;
class FrontApplicationTracker;

/// The handlers of the named system-wide shortcuts, and the application in front, whose name
/// pauses them.
class HotKeyWiring : public QObject
{
    Q_OBJECT
public:
    explicit HotKeyWiring(AppDelegate& app);
    ~HotKeyWiring() override;

    /// Registers the handlers of the named shortcuts (once, at launch).
    void setupHotKeys();
    /// The application now in front, by display name: listed ones pause the shortcuts.
    void pauseHotkeys(const QString& activeApp);
    /// Fills the known applications and starts following the front one.
    void trackFrontApplication();
    /// Another application came to the front: the release check when due, the shortcuts' pause,
    /// the known applications, and the delegate's `activeAppChanged` for the shell's panels.
    void activeAppDidChange(const FrontApplication& application);
    /// The identifier of the application that last came to the front ("" when none or unnamed).
    const QString& activeApp() const { return m_activeApp; }
    /// Watches which application is in front; made at launch.
    FrontApplicationTracker* frontApplications() const { return m_frontApplications.get(); }

private:
    AppDelegate& m_app;
    const AppEnvironment& m_env;
    std::unique_ptr<FrontApplicationTracker> m_frontApplications;
    QString m_activeApp;
};

} // namespace corvane
