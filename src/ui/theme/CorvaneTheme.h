#pragma once

#include <QColor>

namespace corvane::ui {

/// A colour with a light and a dark form; views resolve it against the current appearance.
struct AdaptiveColor
{
    QColor light;
    QColor dark;

    QColor resolve(bool darkAppearance) const { return darkAppearance ? dark : light; }
    /// The form for the application's current appearance.
    QColor current() const;

    /// `Color.adaptive(light:dark:)`.
    static AdaptiveColor adaptive(QColor light, QColor dark) { return { light, dark }; }
};

/// The design tokens. Each is the pair of the light and dark palette entries of the same name.
namespace CorvaneTheme {
namespace Text {
AdaptiveColor secondary();
}
namespace Background {
AdaptiveColor card();
AdaptiveColor subtle();
} // namespace Background
namespace Primary {
AdaptiveColor p500();
}

/// True when the application draws in its dark appearance (the window colour of the current
/// palette is dark).
bool isDarkAppearance();
} // namespace CorvaneTheme

} // namespace corvane::ui
