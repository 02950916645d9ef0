#include "ui/shell/ApplicationShell.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "foundation/UserDefaults.h"
#include "platform/desktop/PlatformServices.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"
#include "ui/kit/CorvaneText.h"
#include "ui/prefs/legacy/LegacyPreferenceControls.h"
#include "ui/prefs/legacy/LegacyPreferenceRows.h"
#include "ui/prefs/legacy/LegacyPreferencesPane.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;

checkBoxView* boxLabelled(QWidget* root, const QString& label)
{
    for (checkBoxView* box : root->findChildren<checkBoxView*>()) {
        if (box->label()->text() == label && box->isVisible()) {
            return box;
        }
    }
    return nullptr;
}

// The program as `main()` builds it: the status menu's Preferences opens the main window on the
// preferences route, whose rows write the settings the rest of the program reads.
TEST(PreferencesRoute, TheMainWindowShowsThePreferencesAndItsRowsWriteTheSettings)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    shell.start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));

    shell.openers().openPreferencesWindow();
    LegacyPreferencesPane* pane = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        pane = program_over_home::findVisibleAnywhere<LegacyPreferencesPane>();
        return pane != nullptr;
    }));
    UserDefaults& defaults = *shell.delegate().environment().defaults;

    checkBoxView* dock = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (dock = boxLabelled(pane, QStringLiteral("Show Corvane icon in the Dock"))); }));
    // The launch writes the switch's first value; a click turns it over.
    const bool dockBefore = dock->isChecked();
    QTest::mouseClick(dock->box(), Qt::LeftButton);
    EXPECT_EQ(defaults.read<bool>(QStringLiteral("canStayInDocker")).valueOr(dockBefore), !dockBefore);
    EXPECT_EQ(dock->isChecked(), !dockBefore);

    QToolButton* privacy = nullptr;
    for (QToolButton* tab : pane->tabBar()->buttons()) {
        if (tab->text() == u"Privacy") {
            privacy = tab;
        }
    }
    ASSERT_NE(privacy, nullptr);
    QTest::mouseClick(privacy, Qt::LeftButton);
    checkBoxView* events = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (events = boxLabelled(pane, QStringLiteral("Send Anonymized Events"))); }));
    EXPECT_TRUE(events->isChecked());
    QTest::mouseClick(events->box(), Qt::LeftButton);
    EXPECT_FALSE(defaults.read<bool>(QStringLiteral("privacyTrackingAllowed")).valueOr(true));
    EXPECT_TRUE(privacy->isChecked());

    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    EXPECT_TRUE(pane->window()->grab().save(folder + QStringLiteral("/preferences-route.png")));
    // The launch's provider set-up reads keys in its last turns; it ends before the program goes.
    program_over_home::waitForQuietSecrets(*doubles.secrets);
}

} // namespace
} // namespace corvane::ui
