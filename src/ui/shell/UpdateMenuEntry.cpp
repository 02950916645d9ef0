#include "ui/shell/UpdateMenuEntry.h"

#include <QAction>
#include <QMenu>

namespace corvane::ui {

QAction* addUpdateAvailableEntry(QMenu& menu, std::function<void()> onUpdate)
{
    for (QAction* action : menu.actions()) {
        if (action->text() == updateAvailableTitle) {
            return action;
        }
    }
    auto* entry = new QAction(updateAvailableTitle, &menu);
    // The entry stands out from the menu's ordinary commands.
    QFont font = entry->font();
    font.setBold(true);
    entry->setFont(font);
    QObject::connect(entry, &QAction::triggered, &menu, [onUpdate = std::move(onUpdate)] {
        if (onUpdate) {
            onUpdate();
        }
    });
    menu.addAction(entry);
    return entry;
}

} // namespace corvane::ui
