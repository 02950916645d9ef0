/*
 * Walks a path of titles down the status menu and triggers its last entry, reporting a missing
 * step as a test failure.
 */
#pragma once

#include "ui/shell/StatusBarController.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QStringList>

namespace corvane::ui::status_menu_steps {

/// Triggers the entry at `path` ("Content", "Write an email") of the status menu.
inline void trigger(StatusBarController& statusBar, const QStringList& path)
{
    QMenu* menu = &statusBar.statusBarMenu();
    for (qsizetype depth = 0; depth < path.size(); ++depth) {
        QAction* found = nullptr;
        for (QAction* item : menu->actions()) {
            // The loop does not stop at a match, so the last of several equal titles wins.
            found = item->text() == path[depth] ? item : found;
        }
        if (!found) {
            ADD_FAILURE() << "no menu entry " << path.join(QStringLiteral(" > ")).toStdString();
            return;
        }
        if (depth == path.size() - 1) {
            found->trigger();
        } else {
            menu = found->menu();
            // This ends only the helper; the calling test runs on.
            ASSERT_NE(menu, nullptr);
        }
    }
}

} // namespace corvane::ui::status_menu_steps
