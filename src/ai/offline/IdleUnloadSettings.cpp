/*
 * Reads the two idle-unload settings, replaces missing or unusable minutes with the default, and
 * supplies the picker's choices and their labels. Stored minutes need not be one of those choices.
 */
#include "ai/offline/IdleUnloadSettings.h"

#include "foundation/KeyValueStore.h"

#include <algorithm>
#include <cmath>

namespace corvane::idleUnload {

bool enabled(const KeyValueStore& settings)
{
    const std::optional<QVariant> stored = settings.value(enabledKey);
    return !stored || stored->toBool();
}

int minutes(const KeyValueStore& settings)
{
    const std::optional<QVariant> stored = settings.value(minutesKey);
    if (!stored) {
        return defaultMinutes;
    }
    // A stored 45.0 reads as 45, while 45.5 or the string "45" reads as 30. Clamping comes before
    // the int conversion, so a huge number cannot overflow it.
    double whole = 0;
    if (stored->typeId() == QMetaType::LongLong || stored->typeId() == QMetaType::Int) {
        whole = double(stored->toLongLong());
    } else if (stored->typeId() == QMetaType::Double && std::isfinite(stored->toDouble())
        && std::trunc(stored->toDouble()) == stored->toDouble()) {
        whole = stored->toDouble();
    } else {
        return defaultMinutes;
    }
    return int(std::clamp(whole, double(minMinutes), double(maxMinutes)));
}

const QList<int>& minuteOptions()
{
    static const QList<int> options { 15, 30, 60, 120, 240 };
    return options;
}

QString minutesLabel(int minutes)
{
    if (minutes < 60) {
        return QString::number(minutes) + QStringLiteral(" min");
    }
    // From here 90 reads as "1 hour" and 150 as "2 hours".
    if (minutes < 120) {
        return QStringLiteral("1 hour");
    }
    return QString::number(minutes / 60) + QStringLiteral(" hours");
}

} // namespace corvane::idleUnload
