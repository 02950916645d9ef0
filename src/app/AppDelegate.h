#pragma once

#include "app/AppEnvironment.h"
#include "foundation/ServiceRegistry.h"

#include <QObject>

#include <memory>

namespace corvane {

class StoreStacks;

/// The application delegate: owns the program-wide state and runs the launch sequence once the
/// event loop is up. Lives on the GUI thread for the whole process.
class AppDelegate : public QObject
{
    Q_OBJECT
public:
    explicit AppDelegate(AppEnvironment environment, QObject* parent = nullptr);
    ~AppDelegate() override;

    /// Runs the launch sequence; called once, after the event loop has started.
    void applicationDidFinishLaunching();
    /// Called when the application is about to quit; nothing is flushed here because every store
    /// writes when it changes.
    void applicationWillTerminate();

    bool hasFinishedLaunching() const { return m_launched; }
    const AppEnvironment& environment() const { return m_environment; }
    /// The object stores; each opens on first use (the main one during the launch).
    StoreStacks& stores() { return *m_stores; }
    /// The services registered at launch (the indexing hub and the brain folder paths).
    const ServiceRegistry& services() const { return m_services; }

    /// The setting whose non-empty value turns the debug log on, read once per launch.
    static inline const QString traceSwitchKey = QStringLiteral("printTraceForTestinVostan");

Q_SIGNALS:
    void didFinishLaunching();

private:
    void openMainStore();
    /// Registers the indexing services and checks that every one the program resolves is there.
    void registerIndexingServices();

    AppEnvironment m_environment;
    std::unique_ptr<StoreStacks> m_stores;
    ServiceRegistry m_services;
    bool m_launched = false;
};

} // namespace corvane
