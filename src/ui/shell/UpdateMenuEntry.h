#pragma once

#include <QString>

#include <functional>

class QAction;
class QMenu;

namespace corvane::ui {

inline const QString updateAvailableTitle = QStringLiteral("Update available");

/// Adds "Update available" at the end of the status menu, once: a menu that already has the entry
/// keeps it (and its action) as it is. Returns the entry.
QAction* addUpdateAvailableEntry(QMenu& menu, std::function<void()> onUpdate);

} // namespace corvane::ui
