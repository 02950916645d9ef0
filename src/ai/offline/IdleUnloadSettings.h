#pragma once

#include <QList>
#include <QString>

namespace corvane {

class KeyValueStore;

/// The idle auto-unload of on-device models: one reading of its two settings for the runtime that
/// applies them and the Offline AI pane that edits them, so their defaults and bounds cannot drift.
namespace idleUnload {

inline const QString enabledKey = QStringLiteral("CorvaneOfflineAIIdleUnloadEnabled");
inline const QString minutesKey = QStringLiteral("CorvaneOfflineAIIdleUnloadMinutes");
inline constexpr int defaultMinutes = 30;
inline constexpr int minMinutes = 5;
inline constexpr int maxMinutes = 480;

/// On unless a value is stored; a stored value counts by its truth.
bool enabled(const KeyValueStore& settings);
/// A stored number with an exact whole value, clamped to 5...480; anything else reads as 30.
int minutes(const KeyValueStore& settings);
/// The picker's options in menu order: 15, 30, 60, 120, 240.
const QList<int>& minuteOptions();
/// "15 min", "1 hour", "2 hours": minutes up to 59 as such, then whole hours (remainder dropped).
QString minutesLabel(int minutes);

} // namespace idleUnload

} // namespace corvane
