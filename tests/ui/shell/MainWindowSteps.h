#pragma once

#include "ui/shell/ApplicationShell.h"
#include "ui/shell/WindowSlots.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "support/AsyncTestSupport.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/kit/LumenoMainButton.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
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

/// Names a new brain in the brain sheet that the sidebar's "create brain" opens, saves it and waits
/// until it is the selected brain and the sheet is gone.
inline void createBrain(LumenoMainView* main, BrainViewModel* brains, const QString& name)
{
    using async_test::processEventsUntil;
    QTest::mouseClick(main->sidebar()->findChild<QAbstractButton*>(QStringLiteral("createBrain")), Qt::LeftButton);
    BrainSettingsLumenoView* sheet = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            for (BrainSettingsLumenoView* found : top->findChildren<BrainSettingsLumenoView*>()) {
                sheet = found->isVisible() ? found : sheet;
            }
        }
        return sheet != nullptr;
    }));
    QTest::keyClicks(sheet->findChild<QLineEdit*>(QStringLiteral("nameField")), name);
    auto* save = sheet->findChild<QAbstractButton*>(QStringLiteral("primaryButton"));
    ASSERT_TRUE(processEventsUntil([&] { return save->isEnabled(); }));
    QPointer<BrainSettingsLumenoView> closing(sheet);
    QTest::mouseClick(save, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        const auto selected = brains->selectedBrain.get();
        return selected && selected->name == name && !brains->newlyAddedBrain.get()
            && (!closing || !closing->isVisible());
    }));
}

/// Ends the first brain's guided tour and clicks the sidebar's only brain row.
inline void openOnlyBrain(LumenoMainView* main)
{
    using async_test::processEventsUntil;
    ASSERT_TRUE(processEventsUntil([&] { return !main->model().currentTourAnchor().isEmpty(); }));
    QTest::keyClick(main->window(), Qt::Key_Escape);
    ASSERT_TRUE(processEventsUntil([&] { return main->model().currentTourAnchor().isEmpty(); }));
    SidebarItemView* row = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        const QList<SidebarItemView*> rows = main->sidebar()->brainRows();
        row = rows.size() == 1 && rows.first()->isVisible() ? rows.first() : nullptr;
        return row != nullptr;
    }));
    QTest::mouseClick(row, Qt::LeftButton);
}

} // namespace corvane::ui::main_window_steps
