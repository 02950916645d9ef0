#pragma once

#include <QObject>

namespace corvane {

/// The application delegate: owns the program-wide state and runs the launch sequence once the
/// event loop is up. Lives on the GUI thread for the whole process.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    /// Runs the launch sequence; called once, after the event loop has started.
    void applicationDidFinishLaunching();
    /// Called when the application is about to quit; nothing is flushed here because every store
    /// writes when it changes.
    void applicationWillTerminate();

    bool hasFinishedLaunching() const { return m_launched; }

Q_SIGNALS:
    void didFinishLaunching();

private:
    bool m_launched = false;
};

} // namespace corvane
