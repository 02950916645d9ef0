// The release notes over the main window as the program shows them: once the first-run role sheet
// is answered, the running version's notes come up; "Continue" records the version in the synced
// store, so a second window of the same version shows nothing.
#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "engagement/WhatsNewManager.h"
#include "foundation/ProgramVersion.h"
#include "foundation/SyncedKeyValueStore.h"
#include "mainwindow/MainWindowModel.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/engagement/WhatsNewDialog.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/prefs/PreferencesRoute.h"
#include "ui/prefs/SupportPane.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui::whats_new_route_test {

using async_test::processEventsUntil;

/// The program over a temporary home, running as version 11.8106.
class WhatsNewRoute : public program_over_home::ProgramOverHomeTest
{
protected:
    WhatsNewRoute() { QCoreApplication::setApplicationVersion(u"11.8106"_s); }
    ~WhatsNewRoute() override { QCoreApplication::setApplicationVersion(m_versionBefore); }

private:
    const QString m_versionBefore = QCoreApplication::applicationVersion();
};

TEST_F(WhatsNewRoute, TheRunningVersionsNotesComeOnceAfterTheRoleSheet)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);

    WhatsNewDialog* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = program_over_home::findVisibleAnywhere<WhatsNewDialog>()); }));
    EXPECT_EQ(sheet->titleLabel()->text(), u"What's New in Corvane 11.8");
    EXPECT_EQ(sheet->featureRows().size(), 3);
    EXPECT_EQ(sheet->parentWidget()->window(), main->window());
    QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<WhatsNewDialog>(); }));
    SyncedKeyValueStore& synced = *shell.delegate().environment().synced;
    EXPECT_EQ(synced.stringValue(u"WhatsNewKit.11.8106.0"_s), u"11.8106.0");
    EXPECT_FALSE(engagement::WhatsNewManager(shell.delegate().environment().synced).recordToShow(u"11.8106"_s));
}

// The notes are a sheet modal to the main window, and the first launch's invitation is kept in
// front of that window: notes shown while it is up would cover it and hold its keys. They wait
// while it is up, the invitation's Escape reaches it, and the notes come once it has gone.
TEST_F(WhatsNewRoute, TheNotesWaitWhileTheInvitationIsUpAndComeOnceItCloses)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openAtRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    // As the onboarding's end opens it: in front of the main window, with the keyboard.
    QWidget* invitation = shell.shell().openers().openCorvaneTryView(true, window);
    ASSERT_NE(invitation, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(invitation));
    // The role answered asks for the notes at once; the main window's own delay asks again.
    ASSERT_TRUE(main_window_launch::answerRoleSheet(main));
    test::view_checks::letTheLoopRun(mainwindow::MainWindowModel::whatsNewDelayMs + 500);
    EXPECT_EQ(program_over_home::findVisibleAnywhere<WhatsNewDialog>(), nullptr)
        << "the notes came over the invitation";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "a modal window holds the invitation's keys";

    // Escape as the window system delivers it, where a modal window would hold it back.
    ASSERT_NE(invitation->windowHandle(), nullptr);
    QTest::keyClick(invitation->windowHandle(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return !invitation->isVisible(); })) << "Escape did not reach the invitation";
    WhatsNewDialog* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = program_over_home::findVisibleAnywhere<WhatsNewDialog>()); }))
        << "the notes never came after the invitation";
    EXPECT_EQ(sheet->parentWidget()->window(), window);
    EXPECT_EQ(main->window()->findChildren<WhatsNewDialog*>().size(), 1) << "one sheet for the two asks";
}

// The status menu's "What's New" shows the notes at any time, seen or not, and records nothing.
TEST_F(WhatsNewRoute, TheMenuShowsTheNotesOnRequestAndRecordsNothing)
{
    Program shell(application(), environment());
    SyncedKeyValueStore& synced = *shell.delegate().environment().synced;
    // Seen before, on this computer or another: nothing comes by itself.
    engagement::WhatsNewManager(shell.delegate().environment().synced)
        .markPresented(engagement::ReleaseVersion::parse(u"11.8106"_s));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QCoreApplication::processEvents();
    ASSERT_EQ(program_over_home::findVisibleAnywhere<WhatsNewDialog>(), nullptr);
    WhatsNewDialog* sheet = nullptr;

    ASSERT_NE(shell.shell().statusBar(), nullptr);
    const QStringList recorded = synced.keys();
    status_menu_steps::trigger(*shell.shell().statusBar(), { u"What's New"_s });
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = program_over_home::findVisibleAnywhere<WhatsNewDialog>()); }));
    EXPECT_EQ(sheet->titleLabel()->text(), u"What's New in Corvane 11.8") << "the running version's notes, seen or not";
    status_menu_steps::trigger(*shell.shell().statusBar(), { u"What's New"_s });
    QCoreApplication::processEvents();
    EXPECT_EQ(main->window()->findChildren<WhatsNewDialog*>().size(), 1) << "one sheet at a time";
    QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<WhatsNewDialog>(); }));
    EXPECT_EQ(synced.keys(), recorded) << "the request records nothing";
}

// The notes that came by themselves are the one sheet: the menu's "What's New" asked while they are
// up opens no second sheet, and closing them records the version as seen.
TEST_F(WhatsNewRoute, TheMenuAskedWhileTheNotesAreUpOpensNoSecondSheet)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    WhatsNewDialog* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = program_over_home::findVisibleAnywhere<WhatsNewDialog>()); }));

    ASSERT_NE(shell.shell().statusBar(), nullptr);
    status_menu_steps::trigger(*shell.shell().statusBar(), { u"What's New"_s });
    QCoreApplication::processEvents();
    const QList<WhatsNewDialog*> sheets = main->window()->findChildren<WhatsNewDialog*>();
    ASSERT_EQ(sheets.size(), 1) << "one sheet at a time";
    EXPECT_EQ(sheets.first(), sheet);
    EXPECT_TRUE(sheet->isVisible());
    QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<WhatsNewDialog>(); }));
    SyncedKeyValueStore& synced = *shell.delegate().environment().synced;
    EXPECT_EQ(synced.stringValue(u"WhatsNewKit.11.8106.0"_s), u"11.8106.0")
        << "the sheet shown was the one that records";
}

/// The program over a temporary home, running as the version its start sets.
class ProgramVersionRoute : public program_over_home::ProgramOverHomeTest
{
protected:
    ProgramVersionRoute() { QCoreApplication::setApplicationVersion(programVersion()); }
    ~ProgramVersionRoute() override { QCoreApplication::setApplicationVersion(m_versionBefore); }

private:
    const QString m_versionBefore = QCoreApplication::applicationVersion();
};

// The version the build carries is one the release notes describe: they come by themselves for it,
// and the Support pane names that same version.
TEST_F(ProgramVersionRoute, TheReleaseNotesAndTheSupportPaneNameTheOneVersionTheProgramRuns)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    WhatsNewDialog* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = program_over_home::findVisibleAnywhere<WhatsNewDialog>()); }))
        << "no release notes for version " << programVersion().toStdString();
    EXPECT_EQ(sheet->titleLabel()->text(), u"What's New in Corvane 12.0");
    QTest::mouseClick(sheet->continueButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<WhatsNewDialog>(); }));

    QTest::mouseClick(main->sidebar()->settingsButton(), Qt::LeftButton);
    PreferenceLumenoView* preferences = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (preferences = program_over_home::findVisibleAnywhere<PreferenceLumenoView>()); }));
    QTest::mouseClick(preferences->paneList()->row(PreferenceLeftSideType::support), Qt::LeftButton);
    PreferenceLumenoSupportView* support = nullptr;
    ASSERT_TRUE(processEventsUntil(
        [&] { return (support = program_over_home::findVisibleAnywhere<PreferenceLumenoSupportView>()); }));
    ASSERT_FALSE(support->rows().isEmpty());
    LumenoSupportActionView* version = support->rows().first();
    ASSERT_EQ(version->row(), PermissionType::version);
    ASSERT_NE(version->chip(), nullptr);
    EXPECT_EQ(version->chip()->text(), u"12.0001");
    support->window()->resize(1280, 800);
    test::view_checks::letTheLoopRun(100);
    test::view_checks::checkedShot(support->window(), test::view_checks::artifactPath(u"support-pane-version.png"_s));
}

// The running version's notes, opened from the status menu as a user asks for them again, promise
// only what this system has: a note folder, never Apple Notes.
TEST_F(ProgramVersionRoute, TheNotesTheMenuOpensPromiseNoAppleNotes)
{
    Program shell(application(), environment());
    engagement::WhatsNewManager(shell.delegate().environment().synced)
        .markPresented(engagement::ReleaseVersion::parse(programVersion()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    ASSERT_NE(shell.shell().statusBar(), nullptr);
    status_menu_steps::trigger(*shell.shell().statusBar(), { u"What's New"_s });
    WhatsNewDialog* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (sheet = program_over_home::findVisibleAnywhere<WhatsNewDialog>()); }));
    const QStringList words = test::view_checks::shownWords(sheet);
    ASSERT_TRUE(words.contains(u"What's New in Corvane 12.0"_s)) << words.join(u'|').toStdString();
    ASSERT_EQ(sheet->featureRows().size(), 3);
    EXPECT_TRUE(words.contains(u"More Reliable Connections"_s)) << words.join(u'|').toStdString();
    for (const QString& text : words) {
        EXPECT_FALSE(text.contains(u"Apple Notes"_s)) << text.toStdString();
    }
    test::view_checks::checkedShot(sheet, test::view_checks::artifactPath(u"whats-new-from-the-menu.png"_s));
}

/// The program over a temporary home, its main window up.
using StatusMenuRoute = program_over_home::ProgramOverHomeTest;

// The status menu's Home, Preferences and chat entries take the main window that is up to their
// route and bring it forward; no second main window comes.
TEST_F(StatusMenuRoute, HomePreferencesAndTheChatRaiseTheMainWindowThatIsUp)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    ASSERT_NE(shell.shell().statusBar(), nullptr);
    auto mainWindows = [] {
        int shown = 0;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            shown += top->isVisible() && top->findChild<LumenoMainView*>() ? 1 : 0;
        }
        return shown;
    };
    const struct
    {
        QString entry;
        mainwindow::SegmentIcon route;
    } steps[] = {
        { u"Preferences"_s, mainwindow::SegmentIcon::preference },
        { u"Home"_s, mainwindow::SegmentIcon::dashboard },
        { u"Vadid Aduz"_s, mainwindow::SegmentIcon::chat },
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.entry.toStdString());
        status_menu_steps::trigger(*shell.shell().statusBar(), { step.entry });
        test::view_checks::letTheLoopRun(200);
        EXPECT_EQ(shell.shell().windows().window(WindowSlots::mainWindow), window) << "a new main window was made";
        EXPECT_EQ(window->findChild<LumenoMainView*>(), main) << "the main view was rebuilt";
        EXPECT_EQ(mainWindows(), 1);
        EXPECT_EQ(main->model().route.get(), step.route);
    }
    EXPECT_TRUE(processEventsUntil([&] {
        return program_over_home::findVisibleAnywhere<PreferenceLumenoView>() == nullptr;
    })) << "Home left the preferences up";
}

} // namespace corvane::ui::whats_new_route_test
