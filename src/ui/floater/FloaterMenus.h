#pragma once

#include "inplace/FloaterMenu.h"

#include <QList>

#include <functional>

class QMenu;
class QWidget;

namespace corvane::ui {

/// A menu made from `entries` (submenus, separators, disabled entries with their note as tip,
/// icons from the icon table). Choosing an entry calls `chosen` with its command.
QMenu* makeFloaterMenu(const QList<inplace::FloaterMenuEntry>& entries, QWidget* parent,
    std::function<void(const inplace::FloaterCommand&)> chosen);

} // namespace corvane::ui
