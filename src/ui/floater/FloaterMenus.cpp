/*
 * Turns a list of entry descriptions into a ready context menu. The factory makes the top menu and
 * a recursive helper fills it; submenus go through the same helper with the same callback, so a
 * choice at any depth reaches one handler.
 */
#include "ui/floater/FloaterMenus.h"

#include "ui/floater/CustomButton.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QMenu>

namespace corvane::ui {

namespace floater_menus_detail {

void fill(QMenu* menu, const QList<inplace::FloaterMenuEntry>& entries,
    const std::function<void(const inplace::FloaterCommand&)>& chosen)
{
    // Qt menus hide action tips by default and the setting is per menu, so it is made at every
    // level of the recursion.
    menu->setToolTipsVisible(true);
    for (const inplace::FloaterMenuEntry& entry : entries) {
        if (entry.separator) {
            menu->addSeparator();
            continue;
        }
        const QColor tint
            = entry.accent ? CorvaneTheme::Primary::p500().current() : CorvaneTheme::Text::primary().current();
        const QString path = iconResourcePath(entry.symbol);
        const QIcon icon = path.isEmpty() ? QIcon() : tintedIcon(QIcon(path), tint, QSize(16, 16));
        if (entry.isSubmenu()) {
            QMenu* submenu = menu->addMenu(icon, entry.title);
            submenu->setEnabled(entry.enabled);
            fill(submenu, entry.children, chosen);
            continue;
        }
        QAction* action = menu->addAction(icon, entry.title);
        action->setEnabled(entry.enabled);
        action->setToolTip(entry.note);
        if (entry.command) {
            // The callback and the command are copied, as the entry list may be gone when the user
            // chooses. An entry without a command still appears but calls nothing.
            QObject::connect(
                action, &QAction::triggered, menu, [chosen, command = *entry.command] { chosen(command); });
        }
    }
}

} // namespace floater_menus_detail

QMenu* makeFloaterMenu(const QList<inplace::FloaterMenuEntry>& entries, QWidget* parent,
    std::function<void(const inplace::FloaterCommand&)> chosen)
{
    auto* menu = new QMenu(parent);
    floater_menus_detail::fill(menu, entries, chosen);
    return menu;
}

} // namespace corvane::ui
