/*
 * Turns a list of menu items into a QMenu for the caller to show; an item without an action stays
 * unconnected.
 */
#include "ui/brain/filelist/FileMenu.h"

#include <QMenu>

namespace corvane::ui {

QMenu* buildFileMenu(const QList<filelist::FileMenuItem>& items, QWidget* parent)
{
    auto* menu = new QMenu(parent);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    for (const filelist::FileMenuItem& item : items) {
        QAction* action = menu->addAction(item.label);
        action->setEnabled(item.enabled);
        if (item.action) {
            // The callback is copied, so the caller's list need not outlive this call.
            QObject::connect(action, &QAction::triggered, menu, [run = item.action] { run(); });
        }
    }
    return menu;
}

} // namespace corvane::ui
