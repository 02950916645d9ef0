/*
 * Turns hex strings into the light and dark palettes and pairs them into the tokens views draw
 * with. A palette function parses its literal through colorFromHex and withOpacity into its own
 * static, CorvaneTheme joins the light and dark entries into an AdaptiveColor, and ThemeColor
 * forwards short names to those pairs. Nothing here remembers which appearance is active:
 * AdaptiveColor::current asks isDarkAppearance at each call, which reads the application palette.
 * The palette namespaces must come before the pairs, since the pairing macro names their functions
 * directly.
 */
#include "ui/theme/CorvaneTheme.h"

#include <QGuiApplication>
#include <QPalette>

namespace corvane::ui {

QColor colorFromHex(QStringView text)
{
    // The half-open range from begin to end shrinks from both sides. Text with no letter or
    // number, or empty text, ends with begin equal to end, so the trimmed view has length 0 and
    // falls through to black. For "#999999" begin stops at 1 and end at 7, leaving six characters.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && !text.at(begin).isLetterOrNumber()) {
        ++begin;
    }
    while (end > begin && !text.at(end - 1).isLetterOrNumber()) {
        --end;
    }
    const QStringView trimmed = text.mid(begin, end - begin);

    QStringView digits = trimmed;
    // The prefix is removed from the digits only. The switch below still counts it, so "0x6E6CA8"
    // is eight characters long and takes the branch that reads alpha from the top byte, here 0.
    if (digits.size() >= 2 && digits.at(0) == u'0' && (digits.at(1) == u'x' || digits.at(1) == u'X')) {
        digits = digits.mid(2);
    }
    quint64 value = 0;
    // Each digit moves the value up four bits. A bad character ends the reading but does not
    // change the length: "12G456" gives 0x12 and still counts as six characters, so the result is
    // red 0, green 0, blue 18. Strings long enough to push bits out of 64 match neither length
    // case below, so the lost bits have no effect.
    for (const QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0) {
            break;
        }
        value = (value << 4) | quint64(digit);
    }

    switch (trimmed.size()) {
    case 8:
        // Alpha is the highest byte in the text but the last argument of QColor. "806E6CA8" gives
        // red 110, green 108, blue 168 and alpha 128.
        return QColor(
            int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF), int((value >> 24) & 0xFF));
    case 6:
        return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    default:
        return QColor(0, 0, 0);
    }
}

QColor withOpacity(QColor color, qreal opacity)
{
    // Multiplying keeps any transparency the colour already has: alpha 0.5 with opacity 0.5 ends
    // at 0.25. The parameter is a copy, so the caller's colour is untouched.
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

QColor AdaptiveColor::current() const
{
    // The appearance is looked up again on each call, so a result stored by a caller goes stale
    // when the appearance changes.
    return resolve(CorvaneTheme::isDarkAppearance());
}

// Palette tokens are parsed once; a function-local static makes the first read thread-safe.
#define CORVANE_PALETTE_TOKEN(name, hex, opacity)                                                                      \
    QColor name()                                                                                                      \
    {                                                                                                                  \
        static const QColor color = withOpacity(colorFromHex(u"" hex), opacity);                                       \
        return color;                                                                                                  \
    }

namespace CorvaneLight {
namespace Primary {
// The macro joins the hex argument to an empty u"" literal, so it has to be a string literal.
// There is no p300 in this palette, which is why the pairs below have none either.
CORVANE_PALETTE_TOKEN(p50, "F6F6FB", 1.0)
CORVANE_PALETTE_TOKEN(p200, "DCDCEF", 1.0)
CORVANE_PALETTE_TOKEN(p400, "8E8DC5", 1.0)
CORVANE_PALETTE_TOKEN(p500, "6E6CA8", 1.0)
CORVANE_PALETTE_TOKEN(p600, "5C5A94", 1.0)
CORVANE_PALETTE_TOKEN(p700, "4A487A", 1.0)
CORVANE_PALETTE_TOKEN(subtle, "6E6CA8", 0.08)
} // namespace Primary
namespace Semantic {
CORVANE_PALETTE_TOKEN(success, "7AC98A", 1.0)
CORVANE_PALETTE_TOKEN(warning, "C08A3E", 1.0)
CORVANE_PALETTE_TOKEN(error, "C45454", 1.0)
CORVANE_PALETTE_TOKEN(info, "4A7EB5", 1.0)
CORVANE_PALETTE_TOKEN(successBg, "4A9D5B", 0.1)
CORVANE_PALETTE_TOKEN(warningBg, "C08A3E", 0.1)
CORVANE_PALETTE_TOKEN(errorBg, "C45454", 0.1)
CORVANE_PALETTE_TOKEN(infoBg, "4A7EB5", 0.1)
} // namespace Semantic
namespace Text {
// Some values repeat Gray entries as separate literals: primary equals g900, secondary g600 and
// muted g400. Changing a gray does not carry over to the text.
CORVANE_PALETTE_TOKEN(primary, "1A1A20", 1.0)
CORVANE_PALETTE_TOKEN(secondary, "5C5C66", 1.0)
CORVANE_PALETTE_TOKEN(tertiary, "7C7C87", 1.0)
CORVANE_PALETTE_TOKEN(muted, "A9A9B2", 1.0)
CORVANE_PALETTE_TOKEN(link, "6E6CA8", 1.0)
} // namespace Text
namespace Background {
CORVANE_PALETTE_TOKEN(app, "F5F5F7", 1.0)
CORVANE_PALETTE_TOKEN(card, "FFFFFF", 1.0)
CORVANE_PALETTE_TOKEN(subtle, "F9F9FA", 1.0)
CORVANE_PALETTE_TOKEN(elevated, "FFFFFF", 1.0)
} // namespace Background
namespace Gray {
// The light ramp runs from the lightest at g50 to the darkest at g900. The dark palette runs the
// other way, so a pair such as g900 stays in strong contrast to the background in both
// appearances.
CORVANE_PALETTE_TOKEN(g50, "F9F9FA", 1.0)
CORVANE_PALETTE_TOKEN(g100, "F3F3F5", 1.0)
CORVANE_PALETTE_TOKEN(g200, "E8E8EC", 1.0)
CORVANE_PALETTE_TOKEN(g300, "D1D1D9", 1.0)
CORVANE_PALETTE_TOKEN(g400, "A9A9B2", 1.0)
CORVANE_PALETTE_TOKEN(g600, "5C5C66", 1.0)
CORVANE_PALETTE_TOKEN(g900, "1A1A20", 1.0)
} // namespace Gray
namespace Interactive {
CORVANE_PALETTE_TOKEN(hover, "F3F3F5", 1.0)
CORVANE_PALETTE_TOKEN(selected, "E8E8EC", 1.0)
CORVANE_PALETTE_TOKEN(pressed, "DCDCEF", 1.0)
} // namespace Interactive
namespace Shadow {
// The opacity becomes the alpha of the token, so 0.08 is about 20 of 255.
CORVANE_PALETTE_TOKEN(card, "1A1A20", 0.08)
CORVANE_PALETTE_TOKEN(medium, "000000", 0.12)
} // namespace Shadow
CORVANE_PALETTE_TOKEN(border, "E8E8EC", 1.0)
} // namespace CorvaneLight

namespace CorvaneDark {
namespace Primary {
// Steps grow lighter from p50 to p700 here, the reverse of the light palette; p500 is the same
// colour in both.
CORVANE_PALETTE_TOKEN(p50, "1E1D2E", 1.0)
CORVANE_PALETTE_TOKEN(p200, "4A4872", 1.0)
CORVANE_PALETTE_TOKEN(p300, "5A588A", 1.0)
CORVANE_PALETTE_TOKEN(p400, "5C5A94", 1.0)
CORVANE_PALETTE_TOKEN(p500, "6E6CA8", 1.0)
CORVANE_PALETTE_TOKEN(p600, "7A78B5", 1.0)
CORVANE_PALETTE_TOKEN(p700, "8886C0", 1.0)
CORVANE_PALETTE_TOKEN(subtle, "6E6CA8", 0.25)
} // namespace Primary
namespace Semantic {
CORVANE_PALETTE_TOKEN(success, "5CB86E", 1.0)
CORVANE_PALETTE_TOKEN(warning, "D9A04A", 1.0)
CORVANE_PALETTE_TOKEN(error, "E06666", 1.0)
CORVANE_PALETTE_TOKEN(info, "6A9ED0", 1.0)
CORVANE_PALETTE_TOKEN(successBg, "5CB86E", 0.15)
CORVANE_PALETTE_TOKEN(warningBg, "D9A04A", 0.15)
CORVANE_PALETTE_TOKEN(errorBg, "E06666", 0.15)
CORVANE_PALETTE_TOKEN(infoBg, "6A9ED0", 0.15)
} // namespace Semantic
namespace Text {
// The leading "#" of muted is trimmed by colorFromHex, leaving the six digits that select the
// RRGGBB branch.
CORVANE_PALETTE_TOKEN(primary, "F4F4F6", 1.0)
CORVANE_PALETTE_TOKEN(secondary, "B8B8C2", 1.0)
CORVANE_PALETTE_TOKEN(tertiary, "9494A0", 1.0)
CORVANE_PALETTE_TOKEN(muted, "#999999", 1.0)
CORVANE_PALETTE_TOKEN(link, "9896D0", 1.0)
} // namespace Text
namespace Background {
// Surfaces are told apart by lightness here: app is the darkest, then subtle, card and elevated.
CORVANE_PALETTE_TOKEN(app, "0D0D10", 1.0)
CORVANE_PALETTE_TOKEN(card, "1E1E1E", 1.0)
CORVANE_PALETTE_TOKEN(subtle, "1A1A1A", 1.0)
CORVANE_PALETTE_TOKEN(elevated, "2A2A2A", 1.0)
} // namespace Background
namespace Gray {
CORVANE_PALETTE_TOKEN(g50, "18181C", 1.0)
CORVANE_PALETTE_TOKEN(g100, "1E1E24", 1.0)
CORVANE_PALETTE_TOKEN(g200, "2E2E36", 1.0)
CORVANE_PALETTE_TOKEN(g300, "2E2E36", 1.0)
CORVANE_PALETTE_TOKEN(g400, "454550", 1.0)
CORVANE_PALETTE_TOKEN(g600, "9494A0", 1.0)
CORVANE_PALETTE_TOKEN(g900, "F4F4F6", 1.0)
} // namespace Gray
namespace Interactive {
CORVANE_PALETTE_TOKEN(hover, "222228", 1.0)
CORVANE_PALETTE_TOKEN(selected, "2E2E36", 1.0)
CORVANE_PALETTE_TOKEN(pressed, "3A3856", 1.0)
} // namespace Interactive
namespace Shadow {
CORVANE_PALETTE_TOKEN(card, "000000", 0.3)
CORVANE_PALETTE_TOKEN(medium, "000000", 0.4)
} // namespace Shadow
CORVANE_PALETTE_TOKEN(border, "2E2E36", 1.0)
} // namespace CorvaneDark

#undef CORVANE_PALETTE_TOKEN

// Both palettes must define the same group and name, or the expansion does not compile. The full
// qualification matters, because the generated function has the same name as the palette entries
// it reads.
#define CORVANE_THEME_PAIR(group, name)                                                                                \
    AdaptiveColor name()                                                                                               \
    {                                                                                                                  \
        return AdaptiveColor::adaptive(CorvaneLight::group::name(), CorvaneDark::group::name());                       \
    }

namespace CorvaneTheme {
namespace Primary {
CORVANE_THEME_PAIR(Primary, p50)
CORVANE_THEME_PAIR(Primary, p200)
CORVANE_THEME_PAIR(Primary, p400)
CORVANE_THEME_PAIR(Primary, p500)
CORVANE_THEME_PAIR(Primary, p600)
CORVANE_THEME_PAIR(Primary, p700)
AdaptiveColor subtle()
{
    // Written out by hand because the dark form differs from CorvaneDark::Primary::subtle. The
    // light form repeats the literal and opacity of CorvaneLight::Primary::subtle, so a change
    // there must be made here too.
    return AdaptiveColor::adaptive(
        withOpacity(colorFromHex(u"6E6CA8"), 0.08), withOpacity(colorFromHex(u"9896D0"), 0.12));
}
} // namespace Primary
namespace Semantic {
CORVANE_THEME_PAIR(Semantic, success)
CORVANE_THEME_PAIR(Semantic, warning)
CORVANE_THEME_PAIR(Semantic, error)
CORVANE_THEME_PAIR(Semantic, info)
CORVANE_THEME_PAIR(Semantic, successBg)
CORVANE_THEME_PAIR(Semantic, warningBg)
CORVANE_THEME_PAIR(Semantic, errorBg)
CORVANE_THEME_PAIR(Semantic, infoBg)
} // namespace Semantic
namespace Text {
CORVANE_THEME_PAIR(Text, primary)
CORVANE_THEME_PAIR(Text, secondary)
CORVANE_THEME_PAIR(Text, tertiary)
CORVANE_THEME_PAIR(Text, muted)
CORVANE_THEME_PAIR(Text, link)
} // namespace Text
namespace Background {
CORVANE_THEME_PAIR(Background, app)
CORVANE_THEME_PAIR(Background, card)
CORVANE_THEME_PAIR(Background, subtle)
CORVANE_THEME_PAIR(Background, elevated)
} // namespace Background
namespace Gray {
CORVANE_THEME_PAIR(Gray, g50)
CORVANE_THEME_PAIR(Gray, g100)
CORVANE_THEME_PAIR(Gray, g200)
CORVANE_THEME_PAIR(Gray, g300)
CORVANE_THEME_PAIR(Gray, g400)
CORVANE_THEME_PAIR(Gray, g600)
CORVANE_THEME_PAIR(Gray, g900)
} // namespace Gray
namespace Interactive {
CORVANE_THEME_PAIR(Interactive, hover)
CORVANE_THEME_PAIR(Interactive, selected)
CORVANE_THEME_PAIR(Interactive, pressed)
} // namespace Interactive
namespace Shadow {
CORVANE_THEME_PAIR(Shadow, card)
CORVANE_THEME_PAIR(Shadow, medium)
} // namespace Shadow
// The pairing macro needs a group namespace, and border sits directly in each palette, so this
// pair is spelled out.
AdaptiveColor border()
{
    return AdaptiveColor::adaptive(CorvaneLight::border(), CorvaneDark::border());
}

bool isDarkAppearance()
{
    // Lightness is the HSL value from 0 to 1. A window colour of #1E1E1E gives 30/255, about 0.12,
    // and counts as dark; exactly 0.5 counts as light.
    return QGuiApplication::palette().color(QPalette::Window).lightnessF() < 0.5;
}
} // namespace CorvaneTheme

#undef CORVANE_THEME_PAIR

namespace ThemeColor {
AdaptiveColor primary()
{
    return CorvaneTheme::Primary::p500();
}
AdaptiveColor primaryHover()
{
    // Hover is one step along the ramp from primary, which makes it darker in the light appearance
    // and lighter in the dark one.
    return CorvaneTheme::Primary::p600();
}
AdaptiveColor primarySubtle()
{
    return CorvaneTheme::Primary::subtle();
}
AdaptiveColor success()
{
    return CorvaneTheme::Semantic::success();
}
AdaptiveColor warning()
{
    return CorvaneTheme::Semantic::warning();
}
AdaptiveColor error()
{
    return CorvaneTheme::Semantic::error();
}
AdaptiveColor info()
{
    return CorvaneTheme::Semantic::info();
}
AdaptiveColor successBg()
{
    return CorvaneTheme::Semantic::successBg();
}
AdaptiveColor warningBg()
{
    return CorvaneTheme::Semantic::warningBg();
}
AdaptiveColor errorBg()
{
    return CorvaneTheme::Semantic::errorBg();
}
AdaptiveColor infoBg()
{
    return CorvaneTheme::Semantic::infoBg();
}
AdaptiveColor textPrimary()
{
    return CorvaneTheme::Text::primary();
}
AdaptiveColor textSecondary()
{
    return CorvaneTheme::Text::secondary();
}
AdaptiveColor textTertiary()
{
    return CorvaneTheme::Text::tertiary();
}
AdaptiveColor textMuted()
{
    return CorvaneTheme::Text::muted();
}
AdaptiveColor textLink()
{
    return CorvaneTheme::Text::link();
}
AdaptiveColor bgApp()
{
    return CorvaneTheme::Background::app();
}
AdaptiveColor bgCard()
{
    return CorvaneTheme::Background::card();
}
AdaptiveColor bgSubtle()
{
    return CorvaneTheme::Background::subtle();
}
AdaptiveColor bgElevated()
{
    return CorvaneTheme::Background::elevated();
}
AdaptiveColor hover()
{
    return CorvaneTheme::Interactive::hover();
}
AdaptiveColor selected()
{
    return CorvaneTheme::Interactive::selected();
}
AdaptiveColor pressed()
{
    return CorvaneTheme::Interactive::pressed();
}
AdaptiveColor border()
{
    return CorvaneTheme::border();
}
} // namespace ThemeColor

} // namespace corvane::ui
