#pragma once

#include <QColor>
#include <QStringView>

namespace corvane::ui {

/// A colour with a light and a dark form; views resolve it when they paint, so a switch of the
/// appearance recolours them without rebuilding anything.
struct AdaptiveColor
{
    QColor light;
    QColor dark;

    QColor resolve(bool darkAppearance) const { return darkAppearance ? dark : light; }
    /// The form for the application's current appearance.
    QColor current() const;

    /// `Color.adaptive(light:dark:)`.
    static AdaptiveColor adaptive(QColor light, QColor dark) { return { light, dark }; }
    /// The same colour in both appearances.
    static AdaptiveColor fixed(QColor color) { return { color, color }; }

    bool operator==(const AdaptiveColor&) const = default;
};

/// The value of one hexadecimal digit (0-9, a-f, A-F), or -1 for any other character.
constexpr int hexDigitValue(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') ? u - u'0'
        : (u >= u'a' && u <= u'f')  ? u - u'a' + 10
        : (u >= u'A' && u <= u'F')  ? u - u'A' + 10
                                    : -1;
}

/// `Color(hex:)`: non-alphanumeric characters are trimmed from both ends, the rest is read as one
/// hexadecimal number from its start (optional "0x", up to the first non-digit), and the trimmed
/// length decides: 8 characters are AARRGGBB, 6 are RRGGBB, any other length is opaque black.
/// Never fails.
QColor colorFromHex(QStringView text);

/// The same colour with its opacity multiplied by `opacity`.
QColor withOpacity(QColor color, qreal opacity);

/// The fixed light palette. Each token is parsed once, on its first read.
namespace CorvaneLight {
namespace Primary {
QColor p50(), p200(), p400(), p500(), p600(), p700(), subtle();
}
namespace Semantic {
QColor success(), warning(), error(), info(), successBg(), warningBg(), errorBg(), infoBg();
}
namespace Text {
QColor primary(), secondary(), tertiary(), muted(), link();
}
namespace Background {
QColor app(), card(), subtle(), elevated();
}
namespace Gray {
QColor g50(), g100(), g200(), g300(), g400(), g600(), g900();
}
namespace Interactive {
QColor hover(), selected(), pressed();
}
namespace Shadow {
QColor card(), medium();
}
QColor border();
} // namespace CorvaneLight

/// The fixed dark palette: the light palette's tokens plus `Primary::p300`.
namespace CorvaneDark {
namespace Primary {
QColor p50(), p200(), p300(), p400(), p500(), p600(), p700(), subtle();
}
namespace Semantic {
QColor success(), warning(), error(), info(), successBg(), warningBg(), errorBg(), infoBg();
}
namespace Text {
QColor primary(), secondary(), tertiary(), muted(), link();
}
namespace Background {
QColor app(), card(), subtle(), elevated();
}
namespace Gray {
QColor g50(), g100(), g200(), g300(), g400(), g600(), g900();
}
namespace Interactive {
QColor hover(), selected(), pressed();
}
namespace Shadow {
QColor card(), medium();
}
QColor border();
} // namespace CorvaneDark

/// The design tokens the views draw with: each is the light/dark pair of the palette entries of the
/// same name, except `Primary::subtle`, whose dark form is "9896D0" at 0.12.
namespace CorvaneTheme {
namespace Primary {
AdaptiveColor p50(), p200(), p400(), p500(), p600(), p700(), subtle();
}
namespace Semantic {
AdaptiveColor success(), warning(), error(), info(), successBg(), warningBg(), errorBg(), infoBg();
}
namespace Text {
AdaptiveColor primary(), secondary(), tertiary(), muted(), link();
}
namespace Background {
AdaptiveColor app(), card(), subtle(), elevated();
}
namespace Gray {
AdaptiveColor g50(), g100(), g200(), g300(), g400(), g600(), g900();
}
namespace Interactive {
AdaptiveColor hover(), selected(), pressed();
}
namespace Shadow {
AdaptiveColor card(), medium();
}
AdaptiveColor border();

/// Spacing in points (device-independent pixels).
namespace Spacing {
inline constexpr int small = 8;
inline constexpr int medium = 12;
inline constexpr int large = 16;
inline constexpr int extraLarge = 24;
} // namespace Spacing

/// True when the application draws in its dark appearance (the window colour of the current
/// palette is dark). The theme's palette follows the appearance layer, so this is its answer.
bool isDarkAppearance();
} // namespace CorvaneTheme

/// The short names of the most used tokens (`Color.themePrimary` …).
namespace ThemeColor {
AdaptiveColor primary(), primaryHover(), primarySubtle();
AdaptiveColor success(), warning(), error(), info(), successBg(), warningBg(), errorBg(), infoBg();
AdaptiveColor textPrimary(), textSecondary(), textTertiary(), textMuted(), textLink();
AdaptiveColor bgApp(), bgCard(), bgSubtle(), bgElevated();
AdaptiveColor hover(), selected(), pressed(), border();
} // namespace ThemeColor

} // namespace corvane::ui
