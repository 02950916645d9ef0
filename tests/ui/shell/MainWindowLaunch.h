#pragma once

#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "app/AppDelegate.h"
#include "testing/AsyncTestSupport.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::ui::main_window_launch {

/// Starts the shell and opens the main window on a fresh home, up to its first-run role sheet; the
/// window's view, or null (with the failure reported) when a step did not come.
inline LumenoMainView* openAtRoleSheet(Program& shell)
{
    using async_test::processEventsUntil;
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&shell.delegate(), &AppDelegate::launchJobsFinished);
    shell.shell().start();
    // The launch's own work runs out before the test goes on, so none of it outlives the test.
    EXPECT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    shell.shell().showMainWindow();
    QWidget* window = nullptr;
    if (!processEventsUntil([&] {
            window = shell.shell().windows().window(WindowSlots::mainWindow);
            return window && window->isVisible() && window->findChild<LumenoMainView*>();
        })) {
        ADD_FAILURE() << "no main window";
        return nullptr;
    }
    auto* main = window->findChild<LumenoMainView*>();
    if (!processEventsUntil([&] { return main->sidebar() && main->roleSheet() && main->roleSheet()->isVisible(); })) {
        ADD_FAILURE() << "no role sheet on a fresh home";
        return nullptr;
    }
    return main;
}

/// Answers the role sheet with its first role and Save; false when the sheet stays.
inline bool answerRoleSheet(LumenoMainView* main)
{
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    return async_test::processEventsUntil([&] { return !main->roleSheet(); });
}

/// Starts the shell, opens the main window and answers its first-run role sheet, as a user does on
/// a fresh home; the window's view, or null (with the failure reported) when a step did not come.
inline LumenoMainView* openPastRoleSheet(Program& shell)
{
    LumenoMainView* main = openAtRoleSheet(shell);
    if (main) {
        EXPECT_TRUE(answerRoleSheet(main)) << "the role sheet stays after Save";
    }
    return main;
}

} // namespace corvane::ui::main_window_launch
