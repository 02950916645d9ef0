#pragma once

#include "ui/shell/ApplicationShell.h"
#include "ui/shell/WindowSlots.h"

#include "app/AppDelegate.h"
#include "support/AsyncTestSupport.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/main/LumenoMainView.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace corvane::ui::main_window_steps {

/// The first visible widget of the type inside `root`.
template<typename T> T* visibleIn(const QWidget* root)
{
    for (T* found : root->findChildren<T*>()) {
        if (found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

/// Starts the program, shows its main window and answers the first window's role question, as a
/// new user does. Sets `main` to the window's view; fails the test when any step does not happen.
inline void openMainWindow(ApplicationShell& shell, LumenoMainView*& main)
{
    using async_test::processEventsUntil;
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    shell.start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    shell.showMainWindow();
    QWidget* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        window = shell.windows().window(WindowSlots::mainWindow);
        return window && window->isVisible() && window->findChild<LumenoMainView*>();
    }));
    main = window->findChild<LumenoMainView*>();
    ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));
}

} // namespace corvane::ui::main_window_steps
