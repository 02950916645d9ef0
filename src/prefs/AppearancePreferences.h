#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

class KeyValueStore;

/// The rows of the Appearance pane: the theme ("ColorCode": 0 system, 1 light, 2 dark) and the
/// main window's background ("interfaceTheme": "Solid" or "Transparent").
enum class AppearancePreferencesLumenoEnum
{
    theme,
    interfaceTheme,
};

const QList<AppearancePreferencesLumenoEnum>& allAppearancePreferences();
QString rawValue(AppearancePreferencesLumenoEnum row);
std::optional<AppearancePreferencesLumenoEnum> appearancePreferenceFromRaw(const QString& raw);
QString title(AppearancePreferencesLumenoEnum row);
QString description(AppearancePreferencesLumenoEnum row);
QString appearanceKey(AppearancePreferencesLumenoEnum row);
/// The row's options in order ("Dark", "Light"; "Solid", "Transparent").
QStringList optionList(AppearancePreferencesLumenoEnum row);
/// The stored value as text: the theme's code in decimal ("0" when absent or not a number), the
/// background's string ("Solid" when absent or not a string).
QString currentValue(AppearancePreferencesLumenoEnum row, const KeyValueStore& defaults);

/// "Light" for 1, "Dark" for 2, "System" for any other code.
QString themeName(int colorCode);
/// "sun.max", "moon" or "desktopcomputer", as `themeName`.
QString themeIcon(int colorCode);

inline const QString solidBackground = QStringLiteral("Solid");
inline const QString transparentBackground = QStringLiteral("Transparent");

} // namespace corvane
