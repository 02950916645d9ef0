#include "prefs/AppearancePreferences.h"

#include "foundation/KeyValueStore.h"
#include "vocabulary/ColorCode.h"

namespace corvane {

using AppearanceRow = AppearancePreferencesLumenoEnum;

const QList<AppearancePreferencesLumenoEnum>& allAppearancePreferences()
{
    static const QList<AppearanceRow> rows { AppearanceRow::theme, AppearanceRow::interfaceTheme };
    return rows;
}

QString rawValue(AppearancePreferencesLumenoEnum row)
{
    return row == AppearanceRow::theme ? QStringLiteral("theme") : QStringLiteral("interfaceTheme");
}

std::optional<AppearancePreferencesLumenoEnum> appearancePreferenceFromRaw(const QString& raw)
{
    for (AppearanceRow row : allAppearancePreferences()) {
        if (rawValue(row) == raw) {
            return row;
        }
    }
    return std::nullopt;
}

QString title(AppearancePreferencesLumenoEnum row)
{
    return row == AppearanceRow::theme ? QStringLiteral("Theme") : QStringLiteral("Background Effect");
}

QString description(AppearancePreferencesLumenoEnum row)
{
    return row == AppearanceRow::theme ? QStringLiteral("Choose a theme for the app")
                                       : QStringLiteral("Choose your preferred style");
}

QString appearanceKey(AppearancePreferencesLumenoEnum row)
{
    return row == AppearanceRow::theme ? colorCodeKey : QStringLiteral("interfaceTheme");
}

QStringList optionList(AppearancePreferencesLumenoEnum row)
{
    if (row == AppearanceRow::theme) {
        return { QStringLiteral("Dark"), QStringLiteral("Light") };
    }
    return { solidBackground, transparentBackground };
}

QString currentValue(AppearancePreferencesLumenoEnum row, const KeyValueStore& defaults)
{
    if (row == AppearanceRow::theme) {
        return QString::number(readColorCode(defaults));
    }
    return defaults.stringValue(appearanceKey(row), solidBackground);
}

QString themeName(int colorCode)
{
    switch (colorCode) {
    case 1:
        return QStringLiteral("Light");
    case 2:
        return QStringLiteral("Dark");
    default:
        return QStringLiteral("System");
    }
}

QString themeIcon(int colorCode)
{
    switch (colorCode) {
    case 1:
        return QStringLiteral("sun.max");
    case 2:
        return QStringLiteral("moon");
    default:
        return QStringLiteral("desktopcomputer");
    }
}

} // namespace corvane
