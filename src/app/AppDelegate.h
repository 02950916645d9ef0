#pragma once

#include "app/AppEnvironment.h"
#include "foundation/ServiceRegistry.h"

#include <QObject>

#include <memory>

namespace corvane {

class BrainViewModel;
class SnippetsManager;
class StoreStacks;
namespace chat {
class ChatThreads;
}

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
    /// Called by each launch job that reports back when it ends.
    void jobFinished();
    const AppEnvironment& environment() const { return m_environment; }
    /// The object stores; each opens on first use (the main one during the launch).
    StoreStacks& stores() { return *m_stores; }
    /// The chat session's threads over the chat store, opened at launch (or on first use when the
    /// launch could not open the stores).
    chat::ChatThreads& chatThreads();
    /// The brain controller over the main and chat stores; none until the main store has opened.
    BrainViewModel* brains() { return m_brains.get(); }
    /// The services registered at launch (the indexing hub and the brain folder paths).
    const ServiceRegistry& services() const { return m_services; }

    /// The setting whose non-empty value turns the debug log on, read once per launch.
    static inline const QString traceSwitchKey = QStringLiteral("printTraceForTestinVostan");

Q_SIGNALS:
    void didFinishLaunching();
    /// An earlier user's brains still need the old version's migration: the notice window is due
    /// (once per installation).
    void brainMigrationNoticeNeeded();
    /// Long launch work runs: a progress window with `title` is due until `progressLoaderClosed`.
    void progressLoaderRequested(const QString& title);
    void progressLoaderClosed();
    /// Every launch job that reports back has done so (the run-once loads, the token move, the
    /// back-fill).
    void launchJobsFinished();

private:
    void openMainStore();
    /// Registers the indexing services and checks that every one the program resolves is there.
    void registerIndexingServices();
    void runStoreLaunchJobs(bool firstRun);
    /// The brain controller; also keeps the redaction directory in step with the brain records.
    void makeBrainController();
    /// The writing and snippet entries read snippets, tones and brains from the main store.
    void connectAIEntriesToStore();

    AppEnvironment m_environment;
    std::unique_ptr<StoreStacks> m_stores;
    ServiceRegistry m_services;
    std::unique_ptr<chat::ChatThreads> m_chatThreads;
    std::unique_ptr<SnippetsManager> m_snippets;
    std::unique_ptr<BrainViewModel> m_brains;
    int m_pendingJobs = 0;
    bool m_launched = false;
};

} // namespace corvane
