#pragma once

#include "inplace/FloaterMenu.h"

namespace corvane::overlay {

/// The name users know an application by: the last part of a dotted identifier with its first
/// letter raised ("org.gnome.Notes" → "Notes"), any other identifier as it is.
QString overlayDisplayName(const QString& appId);

/// The badge's right-click menu: the three switch-offs for the application (30 minutes, 24 hours,
/// 30 days; stored under "<appId>-dynamicFloater") and a separator when there is one, then
/// "Settings " (the General pane).
QList<inplace::FloaterMenuEntry> overlayBadgeMenu(const QString& appId);

} // namespace corvane::overlay
