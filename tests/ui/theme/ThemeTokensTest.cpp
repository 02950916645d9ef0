/*
 * Pins down the theme's values: how hexadecimal text becomes a colour, which light and dark pair
 * each token holds, what the named colours and icons yield, and what applying the theme does to
 * the application. Most tests are tables whose rows are named through a trace, so a failure points
 * to its row. The token table reads its expected colours with colorFromHex, so it rests on the
 * parsing tests above it. The last test changes application-wide state and therefore puts back the
 * palette and font it found.
 */
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QProxyStyle>
#include <QStyle>

#include <functional>

namespace corvane::ui {
namespace {

// Channels from 0 to 255 in the order red, green, blue, alpha, whichever order the tested text
// uses.
struct Rgba
{
    int r, g, b, a;
};

// Compares channel by channel, so a failure names the one that is off, and two swapped channels
// are easy to recognise.
void expectColor(const QColor& color, Rgba expected)
{
    EXPECT_EQ(color.red(), expected.r);
    EXPECT_EQ(color.green(), expected.g);
    EXPECT_EQ(color.blue(), expected.b);
    EXPECT_EQ(color.alpha(), expected.a);
}

// The length after trimming and dropping the number sign picks the reading: six characters are
// opaque, eight begin with the alpha, and the other lengths in the table give black.
TEST(ThemeHex, ReadsTheDesignsHexadecimalForm)
{
    // Length is counted before the digits are read. \"12345G\" has six characters, reading stops
    // at G, and 0x12345 gives 01, 23, 45. \"0x6E6CA8\" has eight, so it is taken as alpha first,
    // and the value 0x006E6CA8 leaves an alpha of 0.
    const struct
    {
        const char* name;
        QString text;
        Rgba expected;
    } cases[] = {
        { "number sign", QStringLiteral("#999999"), { 0x99, 0x99, 0x99, 255 } },
        { "bare", QStringLiteral("999999"), { 0x99, 0x99, 0x99, 255 } },
        { "blanks around", QStringLiteral("  999999 \n"), { 0x99, 0x99, 0x99, 255 } },
        { "eight digits are AARRGGBB", QStringLiteral("80FF0000"), { 255, 0, 0, 128 } },
        { "six digits", QStringLiteral("FF0000"), { 255, 0, 0, 255 } },
        { "three digits are black", QStringLiteral("FFF"), { 0, 0, 0, 255 } },
        { "five digits are black", QStringLiteral("12345"), { 0, 0, 0, 255 } },
        { "seven digits are black", QStringLiteral("1234567"), { 0, 0, 0, 255 } },
        { "empty is black", QString(), { 0, 0, 0, 255 } },
        { "digits before a non-digit count", QStringLiteral("12345G"), { 0x01, 0x23, 0x45, 255 } },
        { "no digit reads as zero", QStringLiteral("GG0000"), { 0, 0, 0, 255 } },
        { "0x counts towards the length", QStringLiteral("0x6E6CA8"), { 0x6E, 0x6C, 0xA8, 0 } },
        { "lower case", QStringLiteral("6e6ca8"), { 0x6E, 0x6C, 0xA8, 255 } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        expectColor(colorFromHex(test.text), test.expected);
    }
}

// The second reader puts alpha last. The digits 80FF0000 are a half transparent red for
// colorFromHex but 128, 255, 0 with alpha 0 here, so the two functions cannot be exchanged.
TEST(ThemeHex, ReadsRgbaHexadecimalNotQtsArgb)
{
    // Short and long texts are read as plain numbers. \"#FFF\" is 0x000FFF, hence 0, 15, 255, and
    // of the ten digits in \"FFFF0000FF\" the lowest 24 bits, 0000FF, remain. A second number sign
    // is not a digit, so nothing is read and the colour is black.
    const struct
    {
        const char* name;
        QString text;
        Rgba expected;
    } cases[] = {
        { "blanks and a line break", QStringLiteral("  #C62828 \n"), { 198, 40, 40, 255 } },
        { "no number sign", QStringLiteral("C62828"), { 198, 40, 40, 255 } },
        { "lower case", QStringLiteral(" #c62828\n"), { 198, 40, 40, 255 } },
        { "eight digits are RRGGBBAA", QStringLiteral("#80FF0000"), { 128, 255, 0, 0 } },
        { "no shorthand", QStringLiteral("#FFF"), { 0, 15, 255, 255 } },
        { "only one number sign dropped", QStringLiteral("##FF0000"), { 0, 0, 0, 255 } },
        { "eight non-digits are transparent black", QStringLiteral("GGGGGGGG"), { 0, 0, 0, 0 } },
        { "empty", QString(), { 0, 0, 0, 255 } },
        { "only the lowest 24 bits", QStringLiteral("FFFF0000FF"), { 0, 0, 255, 255 } },
        { "too large for 64 bits", QStringLiteral("1FFFFFFFFFFFFFFFF"), { 0, 0, 0, 255 } },
        { "a leading plus", QStringLiteral("+00FF00"), { 0, 255, 0, 255 } },
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        expectColor(colorFromHexRgba(test.text), test.expected);
    }
}

// A half channel is 0.5 × 255 = 127.5, which must round up to 128 and be written as 80. The flag
// appends the alpha as the last pair, and an invalid colour gives no text at all.
TEST(ThemeHex, WritesUpperCaseHexRoundingHalvesUp)
{
    const QColor orange = QColor::fromRgbF(1.0f, 0.5f, 0.0f, 1.0f);
    EXPECT_EQ(hexString(orange), QStringLiteral("FF8000"));
    EXPECT_EQ(hexString(orange, true), QStringLiteral("FF8000FF"));
    EXPECT_EQ(hexString(QColor()), std::nullopt);
}

// Holds the token as a function, so it is called inside the loop, under the trace with its name.
// Opacity stands apart from the hex text because the six digits carry none.
struct TokenCase
{
    const char* name;
    std::function<AdaptiveColor()> token;
    const char* light;
    qreal lightOpacity;
    const char* dark;
    qreal darkOpacity;
};

TEST(ThemeTokens, EveryThemeTokenIsItsLightAndDarkPair)
{
    using namespace CorvaneTheme;
    const TokenCase cases[] = {
        { "p50", Primary::p50, "F6F6FB", 1, "1E1D2E", 1 },
        { "p200", Primary::p200, "DCDCEF", 1, "4A4872", 1 },
        { "p400", Primary::p400, "8E8DC5", 1, "5C5A94", 1 },
        { "p500", Primary::p500, "6E6CA8", 1, "6E6CA8", 1 },
        { "p600", Primary::p600, "5C5A94", 1, "7A78B5", 1 },
        { "p700", Primary::p700, "4A487A", 1, "8886C0", 1 },
        { "subtle", Primary::subtle, "6E6CA8", 0.08, "9896D0", 0.12 },
        { "success", Semantic::success, "7AC98A", 1, "5CB86E", 1 },
        { "warning", Semantic::warning, "C08A3E", 1, "D9A04A", 1 },
        { "error", Semantic::error, "C45454", 1, "E06666", 1 },
        { "info", Semantic::info, "4A7EB5", 1, "6A9ED0", 1 },
        { "successBg", Semantic::successBg, "4A9D5B", 0.1, "5CB86E", 0.15 },
        { "warningBg", Semantic::warningBg, "C08A3E", 0.1, "D9A04A", 0.15 },
        { "errorBg", Semantic::errorBg, "C45454", 0.1, "E06666", 0.15 },
        { "infoBg", Semantic::infoBg, "4A7EB5", 0.1, "6A9ED0", 0.15 },
        { "text primary", Text::primary, "1A1A20", 1, "F4F4F6", 1 },
        { "text secondary", Text::secondary, "5C5C66", 1, "B8B8C2", 1 },
        { "text tertiary", Text::tertiary, "7C7C87", 1, "9494A0", 1 },
        { "text muted", Text::muted, "A9A9B2", 1, "999999", 1 },
        { "text link", Text::link, "6E6CA8", 1, "9896D0", 1 },
        { "bg app", Background::app, "F5F5F7", 1, "0D0D10", 1 },
        { "bg card", Background::card, "FFFFFF", 1, "1E1E1E", 1 },
        { "bg subtle", Background::subtle, "F9F9FA", 1, "1A1A1A", 1 },
        { "bg elevated", Background::elevated, "FFFFFF", 1, "2A2A2A", 1 },
        { "g50", Gray::g50, "F9F9FA", 1, "18181C", 1 },
        { "g100", Gray::g100, "F3F3F5", 1, "1E1E24", 1 },
        { "g200", Gray::g200, "E8E8EC", 1, "2E2E36", 1 },
        { "g300", Gray::g300, "D1D1D9", 1, "2E2E36", 1 },
        { "g400", Gray::g400, "A9A9B2", 1, "454550", 1 },
        { "g600", Gray::g600, "5C5C66", 1, "9494A0", 1 },
        { "g900", Gray::g900, "1A1A20", 1, "F4F4F6", 1 },
        { "hover", Interactive::hover, "F3F3F5", 1, "222228", 1 },
        { "selected", Interactive::selected, "E8E8EC", 1, "2E2E36", 1 },
        { "pressed", Interactive::pressed, "DCDCEF", 1, "3A3856", 1 },
        { "shadow card", Shadow::card, "1A1A20", 0.08, "000000", 0.3 },
        { "shadow medium", Shadow::medium, "000000", 0.12, "000000", 0.4 },
        { "border", border, "E8E8EC", 1, "2E2E36", 1 },
    };
    for (const TokenCase& test : cases) {
        SCOPED_TRACE(test.name);
        const AdaptiveColor color = test.token();
        // rgb() leaves the alpha out, so this line checks the colour alone and the next one its
        // opacity.
        EXPECT_EQ(color.light.rgb(), colorFromHex(QString::fromLatin1(test.light)).rgb());
        // One step of an 8-bit alpha is allowed. An opacity of 0.08 is 20.4 steps, and stored as
        // 20 it reads back as about 0.078.
        EXPECT_NEAR(color.light.alphaF(), test.lightOpacity, 1.0 / 255);
        EXPECT_EQ(color.dark.rgb(), colorFromHex(QString::fromLatin1(test.dark)).rgb());
        EXPECT_NEAR(color.dark.alphaF(), test.darkOpacity, 1.0 / 255);
    }
}

// Each shortcut is compared as a whole light and dark pair with the token it stands for, so a
// change to a token must reach its shortcut too.
TEST(ThemeTokens, PalettesShortcutsAndSpacing)
{
    // The dark palette's own subtle differs from the theme's dark subtle.
    EXPECT_EQ(CorvaneDark::Primary::subtle().rgb(), colorFromHex(u"6E6CA8").rgb());
    // The opacity is 0.25 here, while the theme's dark subtle uses 0.12 on another base colour, so
    // neither can be replaced by the other.
    EXPECT_NEAR(CorvaneDark::Primary::subtle().alphaF(), 0.25, 1.0 / 255);
    EXPECT_EQ(CorvaneDark::Primary::p300(), colorFromHex(u"5A588A"));
    EXPECT_EQ(CorvaneDark::Text::muted(), colorFromHex(u"#999999"));
    EXPECT_EQ(ThemeColor::primary(), CorvaneTheme::Primary::p500());
    EXPECT_EQ(ThemeColor::primaryHover(), CorvaneTheme::Primary::p600());
    EXPECT_EQ(ThemeColor::bgElevated(), CorvaneTheme::Background::elevated());
    EXPECT_EQ(ThemeColor::border(), CorvaneTheme::border());
    EXPECT_EQ(CorvaneTheme::Spacing::small, 8);
    EXPECT_EQ(CorvaneTheme::Spacing::medium, 12);
    EXPECT_EQ(CorvaneTheme::Spacing::large, 16);
    EXPECT_EQ(CorvaneTheme::Spacing::extraLarge, 24);
}

// Names are lookup keys, so their spelling and capitals have to match the resources exactly, odd
// ones included.
TEST(NamedColors, EveryNamedColourHasItsResourceAndItsOpacity)
{
    const QStringList names = namedColorNames();
    for (const char* required : { "activeTextLumeno", "PrimaryGrayColor", "selectedBGLumeno", "customRedColor",
             "Primary", "Primary1.1", "Primary3.1", "checkMarkColor", "White", "textFeildBorderColor",
             "SecondaryFlush_2", "LineFlush", "UnSelectedtabBarColor" }) {
        SCOPED_TRACE(required);
        EXPECT_TRUE(names.contains(QLatin1String(required)));
    }
    // The exact count makes an added or lost colour fail even when it is not in the list above; it
    // has to be changed together with the resources.
    EXPECT_EQ(names.size(), 58);
    // The accessor's name differs from its resource: looking up primaryGrayTextColor finds
    // nothing, while the accessor returns PrimaryGrayColor.
    EXPECT_EQ(namedColor(u"primaryGrayTextColor"), std::nullopt);
    EXPECT_EQ(AssetColor::primaryGrayTextColor(), namedColor(u"PrimaryGrayColor"));

    const AdaptiveColor selected = *namedColor(u"selectedBGLumeno");
    // The accessor multiplies the resource's own alpha by 0.6 and does not replace it, so a
    // resource that is already translucent becomes fainter still.
    EXPECT_NEAR(AssetColor::selectedBGLumeno().light.alphaF(), selected.light.alphaF() * 0.6, 1.0 / 255);
    EXPECT_NEAR(AssetColor::selectedBGLumeno().dark.alphaF(), selected.dark.alphaF() * 0.6, 1.0 / 255);
    EXPECT_NEAR(KitColor::textFeildBorderColor().light.alphaF(), 0.4, 1.0 / 255);
    EXPECT_EQ(AssetColor::darkPurple(), CorvaneTheme::Primary::p500());
    EXPECT_EQ(KitColor::corvaneWhite().light, QColor(Qt::white));
}

TEST(IconTable, EverySymbolDrawsInItsTintAndUnknownNamesDrawNothing)
{
    const QColor tint(0x6E, 0x6C, 0xA8);
    // Walks the table's own list of names, so a symbol added there is covered without a change
    // here.
    for (const QString& symbol : iconSymbolNames()) {
        SCOPED_TRACE(symbol.toStdString());
        // Converted to a format with plain, not premultiplied, channels, so a pixel can be
        // compared with the tint directly.
        const QImage image = symbolPixmap(symbol, tint, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        ASSERT_FALSE(image.isNull());
        bool tinted = false;
        for (int y = 0; y < image.height() && !tinted; ++y) {
            for (int x = 0; x < image.width() && !tinted; ++x) {
                const QColor pixel = image.pixelColor(x, y);
                // Smoothed edges are partly transparent, so only fully opaque pixels count. One
                // that matches the tint exactly is enough, and both loops stop there.
                tinted = pixel.alpha() == 255 && pixel.rgb() == tint.rgb();
            }
        }
        EXPECT_TRUE(tinted);
    }
    EXPECT_TRUE(symbolPixmap(QStringLiteral("ab"), tint, 24).isNull());
    EXPECT_TRUE(symbolIcon(QStringLiteral("no.such.symbol"), tint, 24).isNull());
    // The size is in logical units: 16 at a ratio of 2 makes a picture of 32 × 32 device pixels.
    EXPECT_EQ(symbolPixmap(QStringLiteral("plus"), tint, 16, 2.0).size(), QSize(32, 32));
}

// Guards against a stored picture being returned for a request that differs in tint, opacity, size
// or pixel ratio.
TEST(IconTable, ASymbolAskedAgainInAnotherTintSizeOrRatioIsDrawnInThatOne)
{
    struct Case
    {
        QColor tint;
        int size;
        qreal ratio;
    };
    // Each case differs from the one before in one of what the picture depends on; the first comes
    // back at the end, after the others were drawn.
    const QList<Case> cases { { QColor(0x6E, 0x6C, 0xA8), 16, 1.0 }, { QColor(0xD0, 0x30, 0x30), 16, 1.0 },
        { QColor(0xD0, 0x30, 0x30, 0x80), 16, 1.0 }, { QColor(0xD0, 0x30, 0x30), 24, 1.0 },
        { QColor(0xD0, 0x30, 0x30), 24, 2.0 }, { QColor(0x6E, 0x6C, 0xA8), 16, 1.0 } };
    for (const Case& asked : cases) {
        SCOPED_TRACE(asked.tint.name(QColor::HexArgb).toStdString() + " " + std::to_string(asked.size) + " "
            + std::to_string(asked.ratio));
        const QPixmap pixmap = symbolPixmap(QStringLiteral("plus"), asked.tint, asked.size, asked.ratio);
        EXPECT_EQ(pixmap.size(), QSize(qRound(asked.size * asked.ratio), qRound(asked.size * asked.ratio)));
        EXPECT_EQ(pixmap.devicePixelRatio(), asked.ratio);
        const QImage image = pixmap.toImage().convertToFormat(QImage::Format_ARGB32);
        // Starts fully transparent, so the first pixel with any alpha replaces it and the most
        // opaque one is left. Where two strokes of alpha 128 cross, the result is about 128 + 128
        // × 127 / 255 = 192, still under the limit of 200 that separates them from an opaque tint.
        QColor strongest(Qt::transparent);
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                strongest = pixel.alpha() > strongest.alpha() ? pixel : strongest;
            }
        }
        // A small difference is allowed, because the channels of a translucent pixel lose some
        // precision when they are stored multiplied by alpha.
        EXPECT_NEAR(strongest.red(), asked.tint.red(), 2);
        EXPECT_NEAR(strongest.green(), asked.tint.green(), 2);
        EXPECT_NEAR(strongest.blue(), asked.tint.blue(), 2);
        // Strokes are smoothed at their edges and overlap where they cross, so only the tint's opacity
        // is told apart, not its exact alpha.
        EXPECT_EQ(strongest.alpha() > 200, asked.tint.alpha() == 255) << strongest.alpha();
    }
}

// Applies dark and then light on the same application, so the second call must fully replace the
// palette set by the first.
TEST(ThemeStyle, PutsFusionThePaletteAndInterOnTheApplication)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    // Palette and font belong to the application and outlast this test, so both are kept and
    // restored at the end.
    const QPalette before = QApplication::palette();
    const QFont fontBefore = QApplication::font();

    applyCorvaneTheme(*application, true);
    // Fusion, under the theme's own drawing of a few controls.
    auto* style = qobject_cast<QProxyStyle*>(QApplication::style());
    // Has to stop the test on failure, since the next line reads the base style through this
    // pointer.
    ASSERT_NE(style, nullptr);
    EXPECT_EQ(style->baseStyle()->name().toLower(), QStringLiteral("fusion"));
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), CorvaneTheme::Background::app().dark);
    EXPECT_EQ(QApplication::palette().color(QPalette::Text), CorvaneTheme::Text::primary().dark);
    EXPECT_TRUE(CorvaneTheme::isDarkAppearance());
    // current() must follow the appearance applied last, without being told which one it is.
    EXPECT_EQ(CorvaneTheme::Primary::subtle().current(), CorvaneTheme::Primary::subtle().dark);
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Inter"));
    EXPECT_EQ(QApplication::font().pixelSize(), 13);

    applyCorvaneTheme(*application, false);
    EXPECT_EQ(QApplication::palette().color(QPalette::Window), CorvaneTheme::Background::app().light);
    EXPECT_FALSE(CorvaneTheme::isDarkAppearance());

    QApplication::setPalette(before);
    QApplication::setFont(fontBefore);
}

} // namespace
} // namespace corvane::ui
