#pragma once

#include "host/HostServices.h"
#include "host/WindowRequests.h"

#include <QObject>
#include <QUrl>

#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>

namespace corvane {

class AppState;
class AudioRecorder;
class DynamicMenus;
class FrontApplicationTracker;
class NotificationResponder;
class ShellWritingHost;
class UpdateChecks;
class WindowSystem;

/// What the application shell asks of the composition: the program's life, which the shell drives,
/// and what the status item and the loading mark over the application in front read. Its signals
/// are the windows the composition asks the shell to open.
class ShellHost : public WindowRequests, public virtual HostServices
{
    Q_OBJECT
public:
    using WindowRequests::WindowRequests;
    ~ShellHost() override = default;

    /// Runs the launch sequence; called once, after the event loop has started.
    virtual void applicationDidFinishLaunching() = 0;

    /// Called when the application is about to quit.
    virtual void applicationWillTerminate() = 0;

    /// Who asks the program to quit.
    enum class QuitRoad
    {
        /// The status menu's or the preferences' Quit.
        menu,
        /// The quit key.
        quitKey,
        /// The desktop session or the system ending the process (a termination signal): nobody is
        /// there to answer a question.
        sessionEnd,
    };

    /// Whether quitting goes ahead. Only the quit key asks first: the menus' entries quit at once,
    /// unless a brain is being indexed, which they ask about too. The session's end asks nothing
    /// and always agrees. Agreed, a running indexing run is stopped after the batch in hand and its
    /// brain saved (rows and files agreeing) before this answers.
    virtual QCoro::Task<bool> applicationShouldTerminate(QuitRoad road) = 0;

    /// The desktop's opener of addresses; the shell sets it before the launch.
    virtual void setUrlOpener(std::function<bool(const QUrl&)> openUrl) = 0;

    /// The recorder workflow audio agents record with; the shell sets it (it shows a panel).
    virtual void setWorkflowRecorder(std::shared_ptr<AudioRecorder> recorder) = 0;

    /// Where clicks on the program's notifications go; null until the launch set it.
    virtual NotificationResponder* notificationResponder() const = 0;

    /// The release and key checks; their findings reach the status menu.
    virtual UpdateChecks& updateChecks() const = 0;

    /// The interface state shared with the windows, and the values one action leaves for the next.
    virtual AppState& state() = 0;

    /// The tone, snippet, preset and brain lists the menus show; null until the main store opened.
    virtual DynamicMenus* dynamicMenus() const = 0;

    /// Reads the selection of the application in front and pastes text back into it.
    virtual std::shared_ptr<ShellWritingHost> writingHost() const = 0;

    /// The application in front and its window; null where the desktop does not tell.
    virtual FrontApplicationTracker* frontApplications() const = 0;

    /// Places and finds windows of other applications; null on a desktop without it.
    virtual std::shared_ptr<WindowSystem> windowSystem() const = 0;

Q_SIGNALS:
    void didFinishLaunching();
    /// The first launch: the onboarding window is due.
    void onboardingRequested();
    /// The example brain's job has ended: its pages saved and its indexing run over (`started`),
    /// or refused.
    void demoSupportBrainFinished(bool started);
    /// An earlier user's brains still need the old version's migration: the notice window is due
    /// (once per installation).
    void brainMigrationNoticeNeeded();
    /// An existing user's launch is a few seconds old, no brain notice was due and the user lets
    /// the main window open after launch: the shell opens it on the chat unless one is open.
    void launchWindowDue();
    /// Long launch work runs: a progress window with `title` is due until `progressLoaderClosed`.
    void progressLoaderRequested(const QString& title);
    void progressLoaderClosed();
    /// Every launch job that reports back has done so (the run-once loads, the token move, the
    /// back-fill).
    void launchJobsFinished();
    /// A captured note was written for the brain; its indexing is due.
    void noteReadyForIndexing(const QUuid& brainId, const QString& notePath);
    /// The four-hourly brain auto-sync is due.
    void autoSyncDue();
    /// The application in front changed: `bundleId` and `name` of the one now in front.
    void activeAppChanged(const QString& bundleId, const QString& name);
};

} // namespace corvane
