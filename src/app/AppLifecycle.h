#pragma once

#include "app/AppDelegate.h"

namespace corvane {

/// The launch and quit sequence of the program: the launch jobs (counted, so the end of them all is
/// announced once), the periodic work started at launch, and what quitting waits for. Made with the
/// delegate, whose signals announce each step to the windows.
class AppLifecycle : public QObject
{
    Q_OBJECT
public:
    explicit AppLifecycle(AppDelegate& app);

    /// The delegate whose signals announce the launch's steps.
    AppDelegate& app() const { return m_app; }

    /// Runs the launch sequence; called once, after the event loop has started.
    void applicationDidFinishLaunching();
    /// Called when the application is about to quit; nothing is flushed here because every store
    /// writes when it changes.
    void applicationWillTerminate();
    bool hasFinishedLaunching() const { return m_launched; }
    /// Called by each launch job that reports back when it ends.
    void jobFinished();
    /// The launch jobs that read brain folders or records; started once the brain-folder
    /// migration has ended, so none of them reads a folder the migration is still moving.
    /// `backfill`: the fully-loaded back-fill is due (its progress is on screen already).
    void runJobsAfterBrainMigration(bool backfill);
    /// Announces `launchWindowDue` (an existing user's launch without a brain notice, once the
    /// stores are open): at once, or after the environment's delay when one is set.
    void scheduleLaunchWindow();
    /// Once per synced account: the local crash reports carry the analytics identity.
    void setCrashReportUser();
    /// Whether quitting goes ahead (see `AppDelegate::QuitRoad`).
    QCoro::Task<bool> applicationShouldTerminate(AppDelegate::QuitRoad road);

private:
    /// Registers the indexing services and checks that every one the program resolves is there.
    void registerIndexingServices();
    void runStoreLaunchJobs(bool firstRun);
    /// Keeps the redaction's list of the user's own names (snippets, tones, workflows) as the stores have them.
    void followOwnNamesForRedaction();
    /// Takes the remote copy of the assistant's prompt document when its host is known.
    void refreshAssistantPrompts();
    /// Offers the presets to the desktop's search (see `indexPresetsData`).
    void indexPresets();
    void startPeriodicWork();

    AppDelegate& m_app;
    const AppEnvironment& m_env;
    int m_pendingJobs = 0;
    bool m_launched = false;
};

} // namespace corvane
