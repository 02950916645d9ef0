/*
 * Drives the front-application tracker by hand over a scripted window system, then follows a
 * switch through the delegate. In the tracker tests, a test sets the focused window or the window
 * list, calls poll(), and reads the emitted signals. The delegate tests skip the polling and hand
 * applications straight to the hot key wiring, except the launch test, which runs the tracker the
 * delegate owns. A last test covers the local crash log that stores the user record.
 */
#include "desktop/FrontApplicationTracker.h"
#include "app/AppDelegate.h"
#include "app/AppLifecycle.h"
#include "app/HotKeyWiring.h"
#include "desktop/HotKeys.h"
#include "desktop/ShellWritingHost.h"
#include "process/AppState.h"

#include "platform/Automation.h"
#include "platform/CrashReporter.h"
#include "platform/GlobalHotKeys.h"
#include "platform/desktop/PlatformServices.h"

#include "testing/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace corvane {
namespace app_front_application_tracker_test {

// Windows carrying this pid count as the program's own; the pids of the other scripted windows
// must differ from it.
constexpr qint64 ownPid = 4242;

DesktopWindow window(qint64 id, qint64 pid, const QString& app, const QString& title = QString())
{
    DesktopWindow made;
    made.windowId = id;
    made.pid = pid;
    made.appId = app;
    made.title = title;
    return made;
}

// The expected signal count runs 0, 1, 1, 1 and ends at 3: firefox, then the program itself, then
// an application without an id.
TEST(FrontApplicationTracker, ReportsEachChangeOfApplicationOnceAndNamesItsOwnWindows)
{
    auto windows = std::make_shared<ScriptedWindowSystem>();
    FrontApplicationTracker tracker(windows, ownPid);
    QSignalSpy changes(&tracker, &FrontApplicationTracker::activeAppDidChange);

    tracker.poll();
    EXPECT_EQ(changes.size(), 0) << "nothing focused is no change";

    windows->active = window(1, 100, QStringLiteral("firefox"), QStringLiteral("News"));
    tracker.poll();
    // Same pid and application id, so no signal is due, yet current() must still pick up the new
    // title.
    windows->active = window(2, 100, QStringLiteral("firefox"), QStringLiteral("Mail"));
    tracker.poll();
    EXPECT_EQ(changes.size(), 1) << "another window of the same application";
    EXPECT_EQ(tracker.current()->windowTitle, QStringLiteral("Mail"));

    // Losing focus must not make the tracker forget firefox, or its return would be counted as a
    // second change.
    windows->active = std::nullopt;
    tracker.poll();
    windows->active = window(2, 100, QStringLiteral("firefox"));
    tracker.poll();
    EXPECT_EQ(changes.size(), 1) << "focus passing through nothing and back";

    windows->active = window(3, ownPid, QStringLiteral("corvane"));
    tracker.poll();
    // An empty application id is still a change of application, and it is reported with an empty
    // name rather than skipped.
    windows->active = window(4, 200, QString());
    tracker.poll();
    // Stops the test here on a wrong count, because the lines below index the second and third
    // signals.
    ASSERT_EQ(changes.size(), 3);
    const auto own = changes.at(1).at(0).value<FrontApplication>();
    EXPECT_EQ(own.name, FrontApplicationTracker::ownName);
    // Only the display name is replaced for the program's own window; the id stays as the window
    // system gave it.
    EXPECT_EQ(own.bundleId, QStringLiteral("corvane"));
    const auto unnamed = changes.at(2).at(0).value<FrontApplication>();
    EXPECT_TRUE(unnamed.bundleId.isEmpty());
    EXPECT_TRUE(unnamed.name.isEmpty());
}

TEST(FrontApplicationTracker, ADesktopThatCannotSayReportsItAndTheRunningListIsSortedOnce)
{
    FrontApplicationTracker blind(std::make_shared<UnavailableWindowSystem>(), ownPid);
    EXPECT_FALSE(blind.start());
    EXPECT_FALSE(blind.isRunning());
    // A null window system is accepted and treated like one that cannot answer: start() returns
    // false, and poll() must return without touching it.
    FrontApplicationTracker none(nullptr, ownPid);
    EXPECT_FALSE(none.start());
    none.poll();

    auto windows = std::make_shared<ScriptedWindowSystem>();
    // Five windows give three names: the two xterm windows merge, the one without an id is
    // dropped, and the window with ownPid is listed as "Corvane" instead of "corvane".
    windows->list = { window(1, 10, QStringLiteral("xterm")), window(2, 11, QStringLiteral("firefox")),
        window(3, 10, QStringLiteral("xterm")), window(4, ownPid, QStringLiteral("corvane")),
        window(5, 12, QString()) };
    FrontApplicationTracker tracker(windows, ownPid);
    EXPECT_EQ(tracker.runningApplicationNames(),
        (QStringList { QStringLiteral("Corvane"), QStringLiteral("firefox"), QStringLiteral("xterm") }));
    EXPECT_TRUE(tracker.start(std::chrono::milliseconds(50)));
    EXPECT_TRUE(tracker.isRunning());
}

// The delegate's side of an application switch, over the platform doubles.
class DelegateAppSwitch : public ::testing::Test
{
protected:
    // The shared handles are copied out before the machine and then the environment are moved
    // away. The scripted window system has to be in place before composing, so that the delegate's
    // tracker reads it.
    void SetUp() override
    {
        TestPlatformServices doubles = makeTestPlatformServices();
        keys = doubles.hotKeys;
        crashes = doubles.crashReporter;
        AppEnvironment::Machine machine = test::machineOverHome(folder, doubles.services);
        machine.windowSystem = windows;
        defaults = machine.defaults;
        synced = machine.synced;
        AppEnvironment environment = test::composeOffline(std::move(machine));
        host = environment.writingHost;
        delegate = std::make_unique<AppDelegate>(std::move(environment));
        delegate->hotKeyWiring().setupHotKeys(delegate->commandPaletteWired());
    }

    // The id is the lower-case name, so "Terminal" gets "terminal" and a test can tell which of
    // the two was used. Both numbers are the same for every application.
    FrontApplication app(const QString& name, const QString& title = QString())
    {
        return FrontApplication { name.toLower(), name, 7, 1, title };
    }

    // Members are destroyed in reverse order, so the delegate goes first, while the folder and the
    // doubles it works on still exist.
    QTemporaryDir folder;
    std::shared_ptr<ScriptedWindowSystem> windows = std::make_shared<ScriptedWindowSystem>();
    std::shared_ptr<RecordingHotKeys> keys;
    std::shared_ptr<RecordingCrashReporter> crashes;
    std::shared_ptr<ShellWritingHost> host;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<SyncedKeyValueStore> synced;
    std::unique_ptr<AppDelegate> delegate;
};

// Three switches between two applications give three signals but two known names. The last title,
// "build", replaces "~" for the same application.
TEST_F(DelegateAppSwitch, KnownApplicationsGrowOnceSortedAndTheFrontOneIsRecorded)
{
    QSignalSpy changed(delegate.get(), &AppDelegate::activeAppChanged);
    delegate->hotKeyWiring().activeAppDidChange(app(QStringLiteral("Terminal"), QStringLiteral("~")));
    delegate->hotKeyWiring().activeAppDidChange(app(QStringLiteral("Editor")));
    delegate->hotKeyWiring().activeAppDidChange(app(QStringLiteral("Terminal"), QStringLiteral("build")));

    EXPECT_EQ(
        delegate->state().allActiveApps(), (QStringList { QStringLiteral("Editor"), QStringLiteral("Terminal") }));
    // The front application is kept by id, while the known applications above are kept by display
    // name.
    EXPECT_EQ(delegate->hotKeyWiring().activeApp(), QStringLiteral("terminal"));
    EXPECT_EQ(host->activeApp(), QStringLiteral("terminal"));
    EXPECT_EQ(host->activeWindowTitle(), QStringLiteral("build"));
    ASSERT_EQ(changed.size(), 3);
    EXPECT_EQ(changed.back().at(0).toString(), QStringLiteral("terminal"));

    // An application without a name is recorded as in front, but is not a known application.
    delegate->hotKeyWiring().activeAppDidChange(FrontApplication {});
    EXPECT_TRUE(delegate->hotKeyWiring().activeApp().isEmpty());
    EXPECT_EQ(delegate->state().allActiveApps().size(), 2);
}

TEST_F(DelegateAppSwitch, SwitchingToAListedApplicationPausesTheShortcutsAndBackRestoresThem)
{
    // The list is keyed by display name: "Notes" matches here although the id passed along is
    // "notes".
    defaults->setValue(HotKeys::disabledAppsKey, QVariantMap { { QStringLiteral("Notes"), true } });
    delegate->hotKeyWiring().activeAppDidChange(app(QStringLiteral("Notes")));
    EXPECT_FALSE(keys->isGrabbed(QStringLiteral("hotKeyGrammar")));
    delegate->hotKeyWiring().activeAppDidChange(app(QStringLiteral("Terminal")));
    EXPECT_TRUE(keys->isGrabbed(QStringLiteral("hotKeyGrammar")));
}

// Both the id and the window list are set before the launch, which reads them.
TEST_F(DelegateAppSwitch, TheLaunchFollowsTheFrontApplicationAndKeepsTheCrashReportUserOnce)
{
    defaults->setValue(QStringLiteral("anonymousId"), QStringLiteral("anon-1"));
    windows->list = { window(1, 10, QStringLiteral("xterm")) };
    delegate->applicationDidFinishLaunching();

    ASSERT_NE(delegate->hotKeyWiring().frontApplications(), nullptr);
    EXPECT_TRUE(delegate->hotKeyWiring().frontApplications()->isRunning());
    EXPECT_TRUE(delegate->state().allActiveApps().contains(QStringLiteral("xterm")));
    windows->active = window(2, 11, QStringLiteral("firefox"));
    // Polls directly instead of waiting for the tracker's timer.
    delegate->hotKeyWiring().frontApplications()->poll();
    EXPECT_EQ(delegate->hotKeyWiring().activeApp(), QStringLiteral("firefox"));

    EXPECT_TRUE(synced->boolValue(AppDelegate::crashReportUserKey));
    EXPECT_EQ(crashes->user(), (QVariantMap { { QStringLiteral("anonymousId"), QStringLiteral("anon-1") } }));
    // With the synced flag already set, a changed id must not reach the crash reporter again, so
    // the count stays at 1.
    defaults->setValue(QStringLiteral("anonymousId"), QStringLiteral("anon-2"));
    delegate->lifecycle().setCrashReportUser();
    EXPECT_EQ(crashes->userChanges(), 1) << "written once per synced account";
}

// The "reports" folder does not exist beforehand, so the log has to make it.
TEST(CrashReportUser, TheLocalLogKeepsTheRecordPrivately)
{
    QTemporaryDir folder;
    LocalCrashLog log(folder.filePath(QStringLiteral("reports")));
    ASSERT_TRUE(log.setUser({ { QStringLiteral("anonymousId"), QStringLiteral("anon") } }));
    QFile file(log.userFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray(R"({"anonymousId":"anon"})"));
    // Masks out all but the group and other read bits; neither may be set on the file.
    EXPECT_EQ(file.permissions() & (QFileDevice::ReadOther | QFileDevice::ReadGroup), QFileDevice::Permissions());

    // A folder that cannot be made is reported, not thrown.
    QFile blocker(folder.filePath(QStringLiteral("blocked")));
    // A plain file now stands where the parent folder would have to be, so "blocked/reports"
    // cannot be created.
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    LocalCrashLog blocked(folder.filePath(QStringLiteral("blocked/reports")));
    EXPECT_FALSE(blocked.setUser({}));
}

} // namespace app_front_application_tracker_test
} // namespace corvane
