#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QString>

#include <optional>

namespace corvane::ui {

/// `NSColor(hex:)`, the reading the word-level diff and other views use for colours of their own:
/// blanks and line breaks trimmed, one leading "#" dropped, the rest read whole as an unsigned
/// 64-bit hexadecimal number (an optional "+"; anything else, or an overflow, reads as 0). Exactly 8
/// characters are RRGGBBAA; any other count is RRGGBB from the lowest 24 bits, opaque. "#FFF" is
/// not a shorthand. Never fails.
QColor colorFromHexRgba(QStringView text);

/// `NSColor.toHex(alpha:)`: upper-case "RRGGBB" (or "RRGGBBAA"), no "#"; none for a colour that is
/// not RGB (a grey-scale or invalid colour).
std::optional<QString> hexString(const QColor& color, bool withAlpha = false);

/// A named colour resource: its light and dark values (ours to choose; the names are fixed).
struct NamedColorEntry
{
    const char* name;
    const char* light;
    const char* dark;
};

/// The colour resource of this name, or none when the program ships no such resource.
std::optional<AdaptiveColor> namedColor(QStringView name);
/// Every resource name the program ships, in table order.
QStringList namedColorNames();

/// The named colours of the main window (the macOS design's asset colours).
namespace AssetColor {
AdaptiveColor activeTextLumeno(), nonActiveTextLumeno(), dimHeaderTextLumeno(), secondaryTextLumeno();
/// Reads the resource "PrimaryGrayColor".
AdaptiveColor primaryGrayTextColor();
/// The resource at 60 % of its opacity.
AdaptiveColor selectedBGLumeno();
AdaptiveColor hoverColorLumeno(), contentCardLumeno(), LumenoBgColor(), lumenoSecondaryBgColor();
AdaptiveColor iconColorLumeno(), activeIconLumeno(), nonActiveIconLumeno(), shadowLumeno(), LumenoCardShadow();
AdaptiveColor customRedColor();
/// The brand purple: the p500 pair of the two palettes.
AdaptiveColor darkPurple();
} // namespace AssetColor

/// The palette of the first design generation (`Color.primary4`, `Color.gray` …).
namespace KitColor {
AdaptiveColor primary(), primary11(), primary1(), primary2(), primary31(), primary3(), primary4();
AdaptiveColor secondary(), secondary04(), backButtonColor(), backButtonHoveredColor(), backButtonTextColor();
AdaptiveColor checkMarkColor(), selectedTabBarColor(), backButtonTextColor1(), bG(), error(), gray(), gray2();
AdaptiveColor gray4(), lineColor(), mainBGColor(), textBG(), corvaneWhite(), alertColor(), borderColor();
AdaptiveColor generalLeftText(), rightColorText(), tableBG();
/// The resource "textFeildBorderColor" at 40 % of its opacity.
AdaptiveColor textFeildBorderColor();
AdaptiveColor webLinkText(), privacyButtonColor(), unSelectedtabBarColor(), dimIconFlush(), dimTextFlush();
AdaptiveColor iconFlush(), mainTextFlush(), primaryFlush(), secondaryFlush_2(), secondaryFlush_3();
AdaptiveColor secondaryFlush(), lineFlush();
/// The text-area background and text colours of the current palette (`Color.background`,
/// `Color.textColor`), read when drawn.
QColor background();
QColor textColor();
} // namespace KitColor

} // namespace corvane::ui
