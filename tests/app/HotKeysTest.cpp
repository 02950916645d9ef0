/*
 * Checks global shortcuts at two levels, with a key double that records grabs and simulates
 * presses. The delegate tests register the handlers of a real launch and check which combinations
 * are taken, which signal a press ends in, and what an application switch releases. The plain
 * HotKeys tests at the end register handlers directly. Throughout, grabs follow the settings:
 * recording a combination or changing a switch takes effect at once, with no further call.
 */
#include "desktop/HotKeys.h"
#include "app/AppDelegate.h"
#include "app/HotKeyWiring.h"
#include "process/AppState.h"

#include "platform/GlobalHotKeys.h"
#include "platform/LocalNotifications.h"
#include "platform/desktop/PlatformServices.h"
#include "prefs/ToneEditing.h"

#include "testing/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTemporaryDir>

namespace corvane {
namespace app_hot_keys_test {

// Held together with G, R, T and E in the presses below; Ctrl+Meta+G, for example, is "Fix
// grammar".
constexpr Qt::KeyboardModifiers controlCommandKeys = Qt::ControlModifier | Qt::MetaModifier;

// The delegate's shortcuts over the key double, with the handlers the launch registers.
class DelegateHotKeys : public ::testing::Test
{
protected:
    // The handles the tests need are copied out before the machine is moved into the environment.
    // No launch runs here, so setupHotKeys() is called directly.
    void SetUp() override
    {
        TestPlatformServices doubles = makeTestPlatformServices();
        keys = doubles.hotKeys;
        AppEnvironment::Machine machine = test::machineOverHome(folder, doubles.services);
        machine.storeFolder = folder.path();
        defaults = machine.defaults;
        notifications = doubles.notifications;
        AppEnvironment environment = test::composeOffline(std::move(machine));
        delegate = std::make_unique<AppDelegate>(std::move(environment));
        // The palette keys are taken only while something opens the palette.
        QObject::connect(delegate.get(), &AppDelegate::commandPaletteRequested, delegate.get(), [] {});
        // The palette connection above must come first, since its presence is read at this call.
        // Without it the palette keys stay free, as the test without a palette shows.
        delegate->hotKeyWiring().setupHotKeys(delegate->commandPaletteWired());
    }

    // Replaces the whole list; each entry maps an application name to whether shortcuts pause
    // there.
    void listApps(QVariantMap apps) { defaults->setValue(HotKeys::disabledAppsKey, apps); }

    // The delegate is declared last and so destroyed first, before the key double, the settings
    // and the folder.
    QTemporaryDir folder;
    std::shared_ptr<RecordingHotKeys> keys;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<RecordingNotifications> notifications;
    std::unique_ptr<AppDelegate> delegate;
};

/// The shortcuts that run something: the others are never taken from other applications.
constexpr int takenAtLaunch = 15;

// Compares the number of grabs, so a newly wired shortcut changes takenAtLaunch too.
TEST_F(DelegateHotKeys, LaunchGrabsOnlyShortcutsThatRunSomethingAndNeverCtrlSpace)
{
    EXPECT_EQ(keys->grabs().size(), takenAtLaunch);
    EXPECT_EQ(keys->grabs().value(QStringLiteral("superCmdShortcut")),
        QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space));
    // A key that runs nothing is left to the other applications.
    EXPECT_FALSE(keys->isGrabbed(QStringLiteral("duzevAriziShortCut")));
    // press() returns false when no grab holds the combination, which shows that plain Ctrl+Space
    // was left alone.
    EXPECT_FALSE(keys->press(QKeyCombination(Qt::ControlModifier, Qt::Key_Space)));
}

// Builds its own delegate because the fixture always connects a palette. Of the 15 shortcuts, two
// wait for the palette and one is held elsewhere, which leaves 12.
TEST(DelegateHotKeysWithoutPalette, ThePaletteKeysWaitForAPaletteAndHeldKeysAreReported)
{
    QTemporaryDir folder;
    TestPlatformServices doubles = makeTestPlatformServices();
    // Must be set before setupHotKeys(), which is when the grabs are tried.
    doubles.hotKeys->setTakenElsewhere({ QKeyCombination(controlCommandKeys, Qt::Key_G) });
    AppEnvironment::Machine machine = test::machineOverHome(folder, doubles.services);
    machine.storeFolder = folder.path();
    AppEnvironment environment = test::composeOffline(std::move(machine));
    AppDelegate delegate(std::move(environment));
    delegate.hotKeyWiring().setupHotKeys(delegate.commandPaletteWired());
    EXPECT_FALSE(doubles.hotKeys->isGrabbed(QStringLiteral("superCmdShortcut")));
    EXPECT_FALSE(doubles.hotKeys->isGrabbed(QStringLiteral("floaterCmdShortcut")));
    EXPECT_EQ(doubles.hotKeys->grabs().size(), takenAtLaunch - 3) << "and fix grammar is held elsewhere";
    // Only the failed grab is announced; the two palette keys that were left out on purpose cause
    // no notification.
    ASSERT_EQ(doubles.notifications->shown().size(), 1);
    EXPECT_EQ(doubles.notifications->shown()[0].title, QStringLiteral("Shortcut not available"));
    EXPECT_TRUE(doubles.notifications->shown()[0].body.contains(QStringLiteral("\"Fix grammar\"")))
        << doubles.notifications->shown()[0].body.toStdString();
}

// The seven presses that succeed account for seven signals: two writing actions, one main window,
// two palette requests, one blog template and one email template.
TEST_F(DelegateHotKeys, KeysReachTheirHandlers)
{
    QSignalSpy actions(delegate.get(), &AppDelegate::writingActionRequested);
    QSignalSpy main(delegate.get(), &AppDelegate::mainWindowRequested);
    QSignalSpy palette(delegate.get(), &AppDelegate::commandPaletteRequested);
    QSignalSpy blog(delegate.get(), &AppDelegate::blogTemplateRequested);
    QSignalSpy email(delegate.get(), &AppDelegate::emailTemplateRequested);

    EXPECT_TRUE(keys->press(QKeyCombination(controlCommandKeys, Qt::Key_G)));
    EXPECT_TRUE(keys->press(QKeyCombination(controlCommandKeys, Qt::Key_R)));
    EXPECT_TRUE(keys->press(QKeyCombination(controlCommandKeys, Qt::Key_T)));
    EXPECT_TRUE(keys->press(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space)));
    EXPECT_TRUE(keys->press(QKeyCombination(Qt::ControlModifier, Qt::Key_Slash)));
    EXPECT_TRUE(keys->press(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_B)));
    EXPECT_TRUE(keys->press(QKeyCombination(controlCommandKeys, Qt::Key_E)));
    // Ctrl+Meta+B has no handler, unlike Ctrl+Shift+B above, so it was never taken.
    EXPECT_FALSE(keys->press(QKeyCombination(controlCommandKeys, Qt::Key_B))) << "it would run nothing";

    // The order matters as well as the count: the G press comes first, then R.
    ASSERT_EQ(actions.size(), 2);
    EXPECT_EQ(actions.at(0).at(0).toString(), QStringLiteral("Fix grammar"));
    EXPECT_EQ(actions.at(1).at(0).toString(), QStringLiteral("Smart reply"));
    ASSERT_EQ(main.size(), 1);
    EXPECT_EQ(main.front().at(0).toString(), QStringLiteral("chat"));
    EXPECT_EQ(palette.size(), 2);
    EXPECT_EQ(blog.size(), 1);
    EXPECT_EQ(email.size(), 1);
}

TEST_F(DelegateHotKeys, ListedApplicationPausesTheFifteenOthersResume)
{
    // Only a true value pauses. "Mail" is listed with false and "Odd" with a string that is not a
    // boolean, so both must behave like "Terminal", which is not listed at all.
    listApps({ { QStringLiteral("Notes"), true }, { QStringLiteral("Mail"), false },
        { QStringLiteral("Odd"), QStringLiteral("yes") } });

    delegate->hotKeyWiring().pauseHotkeys(QStringLiteral("Notes"));
    for (const QString& name : HotKeys::pausableNames()) {
        EXPECT_FALSE(keys->isGrabbed(name)) << name.toStdString();
    }
    EXPECT_TRUE(keys->isGrabbed(QStringLiteral("zazedEdodShortcut"))) << "the main window key stays everywhere";

    // Each round ends by pausing again, so the next application starts from released shortcuts and
    // has to bring them back itself. The count of 15 includes the main window key, which was held
    // all along.
    for (const char* app : { "Mail", "Odd", "Terminal" }) {
        delegate->hotKeyWiring().pauseHotkeys(QString::fromLatin1(app));
        EXPECT_EQ(keys->grabs().size(), takenAtLaunch) << app;
        delegate->hotKeyWiring().pauseHotkeys(QStringLiteral("Notes"));
    }
}

// Covers two ways to switch a shortcut off: a settings flag and a cleared combination. Resuming
// after a pause must respect both rather than take every shortcut again.
TEST_F(DelegateHotKeys, SwitchedOffShortcutStaysOffAfterAnApplicationSwitch)
{
    defaults->setValue(QStringLiteral("floaterOnlyOnCmd"), false);
    EXPECT_FALSE(keys->isGrabbed(QStringLiteral("floaterCmdShortcut")));
    // Recording no combination clears the shortcut, and its grab is released at once.
    shortcuts::hotKeyProf.record(*defaults, std::nullopt);
    EXPECT_FALSE(keys->isGrabbed(QStringLiteral("hotKeyProf")));

    listApps({ { QStringLiteral("Notes"), true } });
    delegate->hotKeyWiring().pauseHotkeys(QStringLiteral("Notes"));
    delegate->hotKeyWiring().pauseHotkeys(QStringLiteral("Terminal"));
    EXPECT_FALSE(keys->isGrabbed(QStringLiteral("floaterCmdShortcut")));
    EXPECT_FALSE(keys->isGrabbed(QStringLiteral("hotKeyProf")));
    // Shows that the resume did happen, so the two checks above are not passing merely because
    // everything is still paused.
    EXPECT_TRUE(keys->isGrabbed(QStringLiteral("hotKeySmart")));

    // The flag alone brings the grab back, since the last application passed in, "Terminal", does
    // not pause anything.
    defaults->setValue(QStringLiteral("floaterOnlyOnCmd"), true);
    EXPECT_TRUE(keys->isGrabbed(QStringLiteral("floaterCmdShortcut")));
}

TEST_F(DelegateHotKeys, RecordingANewCombinationReleasesTheOldOne)
{
    const QKeyCombination chosen(Qt::AltModifier | Qt::MetaModifier, Qt::Key_K);
    // Writes to the settings only; the delegate's shortcuts notice the change, drop Ctrl+Alt+Space
    // and take Alt+Meta+K.
    shortcuts::superCmdShortcut.record(*defaults, chosen);
    EXPECT_EQ(keys->grabs().value(QStringLiteral("superCmdShortcut")), chosen);
    EXPECT_FALSE(keys->press(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space)))
        << "the old combination went back to the other applications";
    QSignalSpy palette(delegate.get(), &AppDelegate::commandPaletteRequested);
    EXPECT_TRUE(keys->press(chosen));
    EXPECT_EQ(palette.size(), 1);
}

TEST(HotKeys, CombinationHeldElsewhereIsReportedAndTheRestAreTaken)
{
    auto keys = std::make_shared<RecordingHotKeys>();
    // The temporary settings hold no recorded combination, so the default is the one that will be
    // tried and refused.
    keys->setTakenElsewhere({ shortcuts::superCmdShortcut.defaultCombination });
    std::shared_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    HotKeys hotKeys(keys, settings);
    // The spy has to exist before setHandler(), which tries the grab straight away and reports a
    // failure from there.
    QSignalSpy failed(&hotKeys, &HotKeys::grabFailed);
    hotKeys.setHandler(shortcuts::superCmdShortcut, [] {});
    // Registered after the refused shortcut, to show that one failure does not stop later grabs.
    hotKeys.setHandler(shortcuts::zazedEdodShortcut, [] {});
    ASSERT_EQ(failed.size(), 1);
    EXPECT_EQ(failed.front().at(0).toString(), QStringLiteral("superCmdShortcut"));
    EXPECT_FALSE(hotKeys.isGrabbed(QStringLiteral("superCmdShortcut")));
    EXPECT_TRUE(hotKeys.isGrabbed(QStringLiteral("zazedEdodShortcut")));
}

// An item's shortcut, here for the tone "Formal", has no default combination, so its handler alone
// takes no key.
TEST(HotKeys, ItemShortcutWaitsForARecordedCombinationAndIsNotPaused)
{
    auto keys = std::make_shared<RecordingHotKeys>();
    std::shared_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    HotKeys hotKeys(keys, settings);
    int runs = 0;
    const QString name = toneRules::shortcutName(QStringLiteral("Formal"));
    hotKeys.setItemHandler(name, [&runs] { ++runs; });
    EXPECT_FALSE(keys->isGrabbed(name));

    // The empty combination is the default; the name must equal the one given to setItemHandler()
    // for the recording to reach that handler.
    const ShortcutName item { name, name, QKeyCombination(), {} };
    item.record(*settings, QKeyCombination(controlCommandKeys, Qt::Key_F));
    EXPECT_TRUE(keys->isGrabbed(name));
    // The item's key must stay held and still run its handler after this call.
    hotKeys.switchHotKeys(true);
    EXPECT_TRUE(keys->press(QKeyCombination(controlCommandKeys, Qt::Key_F)));
    EXPECT_EQ(runs, 1);
}

// Where keys cannot be grabbed at all, isAvailable() is what tells the caller; grabFailed stays
// silent, because it is meant for single combinations held elsewhere.
TEST(HotKeys, UnavailableKeysGrabNothingAndReportNoFailure)
{
    auto keys = std::make_shared<UnavailableHotKeys>();
    HotKeys hotKeys(keys, UserDefaults::createTemporary());
    QSignalSpy failed(&hotKeys, &HotKeys::grabFailed);
    hotKeys.setHandler(shortcuts::superCmdShortcut, [] {});
    EXPECT_FALSE(hotKeys.isAvailable());
    EXPECT_FALSE(hotKeys.isGrabbed(QStringLiteral("superCmdShortcut")));
    EXPECT_TRUE(failed.isEmpty());
}

} // namespace app_hot_keys_test
} // namespace corvane
