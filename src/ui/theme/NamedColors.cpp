#include "ui/theme/NamedColors.h"

#include <QGuiApplication>
#include <QPalette>

#include <array>

namespace corvane::ui {

QColor colorFromHexRgba(QStringView text)
{
    QStringView rest = text.trimmed();
    if (rest.startsWith(u'#')) {
        rest = rest.mid(1).trimmed();
    }
    quint64 value = 0;
    QStringView digits = rest.startsWith(u'+') ? rest.mid(1) : rest;
    bool ok = !digits.isEmpty();
    for (const QChar c : digits) {
        const int digit = hexDigitValue(c);
        if (digit < 0 || (value >> 60) != 0) {
            ok = false;
            break;
        }
        value = (value << 4) | quint64(digit);
    }
    if (!ok) {
        value = 0;
    }
    if (rest.size() == 8) {
        return QColor(
            int((value >> 24) & 0xFF), int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
    }
    return QColor(int((value >> 16) & 0xFF), int((value >> 8) & 0xFF), int(value & 0xFF));
}

std::optional<QString> hexString(const QColor& color, bool withAlpha)
{
    if (!color.isValid() || (color.spec() != QColor::Rgb && color.spec() != QColor::ExtendedRgb)) {
        return std::nullopt;
    }
    // Halves round away from zero, as the design's formatter does (0.5 × 255 → 128).
    auto component = [](float value) -> QString {
        const auto scaled = static_cast<qint64>(std::lround(value * 255.0f));
        return QStringLiteral("%1").arg(static_cast<quint64>(scaled), 2, 16, QLatin1Char('0')).toUpper();
    };
    const QColor rgb = color.spec() == QColor::ExtendedRgb ? color : color.toExtendedRgb();
    QString text = component(float(rgb.redF())) + component(float(rgb.greenF())) + component(float(rgb.blueF()));
    if (withAlpha) {
        text += component(float(rgb.alphaF()));
    }
    return text;
}

namespace {
// Values are ours; the names are the ones the views ask for.
constexpr std::array<NamedColorEntry, 58> namedColors { {
    // Main window.
    { "activeTextLumeno", "1A1A20", "F4F4F6" },
    { "nonActiveTextLumeno", "7C7C87", "9494A0" },
    { "dimHeaderTextLumeno", "8A8A94", "8A8A96" },
    { "secondaryTextLumeno", "5C5C66", "B8B8C2" },
    { "PrimaryGrayColor", "6B6B75", "A4A4AE" },
    { "selectedBGLumeno", "E8E8F2", "2E2E3A" },
    { "hoverColorLumeno", "F3F3F5", "222228" },
    { "contentCardLumeno", "FFFFFF", "1E1E22" },
    { "LumenoBgColor", "F5F5F7", "141417" },
    { "LumenoSecondaryBgColor", "EFEFF3", "1A1A1F" },
    { "iconColorLumeno", "5C5C66", "B8B8C2" },
    { "activeIconLumeno", "1A1A20", "F4F4F6" },
    { "nonActiveIconLumeno", "A9A9B2", "6E6E7A" },
    { "shadowLumeno", "14000000", "4D000000" },
    { "LumenoCardShadow", "0F1A1A20", "40000000" },
    { "customRedColor", "C45454", "E06666" },
    // First design generation.
    { "Primary", "6E6CA8", "8886C0" },
    { "Primary1.1", "F0F0F8", "24233A" },
    { "Primary1", "2C2B46", "E4E4F3" },
    { "Primary2", "C9C8E6", "3F3D66" },
    { "Primary3.1", "A3A1D2", "55538A" },
    { "Primary3", "8E8DC5", "5C5A94" },
    { "Primary4", "5C5A94", "9896D0" },
    { "Secondary", "6558D3", "8F85F0" },
    { "Secondary04", "665C5C66", "66B8B8C2" },
    { "BackButtonColor", "F3F3F5", "26262C" },
    { "BackButtonHoveredColor", "E8E8EC", "2E2E36" },
    { "BackButtonTextColor", "1A1A20", "F4F4F6" },
    { "checkMarkColor", "4A9D5B", "5CB86E" },
    { "SelectedTabBarColor", "6E6CA8", "9896D0" },
    { "BackButtonTextColor1", "5C5C66", "B8B8C2" },
    { "BG", "FFFFFF", "17171A" },
    { "Error", "C45454", "E06666" },
    { "Gray", "7C7C87", "9494A0" },
    { "Gray2", "D1D1D9", "3A3A44" },
    { "Gray4", "F3F3F5", "222228" },
    { "lineColor", "E8E8EC", "2E2E36" },
    { "MainBGColor", "F5F5F7", "0D0D10" },
    { "textBG", "FFFFFF", "1E1E22" },
    { "White", "FFFFFF", "FFFFFF" },
    { "AlertColor", "C08A3E", "D9A04A" },
    { "borderColor", "D1D1D9", "3A3A44" },
    { "GeneralLeftText", "1A1A20", "F4F4F6" },
    { "rightColorText", "5C5C66", "B8B8C2" },
    { "tableBG", "F9F9FA", "1A1A1F" },
    { "textFeildBorderColor", "7C7C87", "9494A0" },
    { "webLinkText", "4A7EB5", "6A9ED0" },
    { "PrivacyButtonColor", "EDEDF7", "2A2940" },
    { "UnSelectedtabBarColor", "A9A9B2", "6E6E7A" },
    { "DimIconFlush", "A9A9B2", "6E6E7A" },
    { "DimTextFlush", "7C7C87", "9494A0" },
    { "IconFlush", "5C5C66", "B8B8C2" },
    { "MainTextFlush", "1A1A20", "F4F4F6" },
    { "PrimaryFlush", "6E6CA8", "8886C0" },
    { "SecondaryFlush_2", "F3F3F5", "222228" },
    { "SecondaryFlush_3", "E8E8EC", "2E2E36" },
    { "SecondaryFlush", "5C5C66", "B8B8C2" },
    { "LineFlush", "E8E8EC", "2E2E36" },
} };

AdaptiveColor resource(QStringView name, qreal opacity = 1.0)
{
    const std::optional<AdaptiveColor> color = namedColor(name);
    Q_ASSERT_X(color, "namedColor", "every named colour has a resource");
    const AdaptiveColor found = color.value_or(AdaptiveColor::fixed(Qt::black));
    return { withOpacity(found.light, opacity), withOpacity(found.dark, opacity) };
}
} // namespace

std::optional<AdaptiveColor> namedColor(QStringView name)
{
    for (const NamedColorEntry& entry : namedColors) {
        if (name == QLatin1String(entry.name)) {
            // Resources are stored as RRGGBB or AARRGGBB, the theme's own hexadecimal form.
            return AdaptiveColor::adaptive(
                colorFromHex(QString::fromLatin1(entry.light)), colorFromHex(QString::fromLatin1(entry.dark)));
        }
    }
    return std::nullopt;
}

QStringList namedColorNames()
{
    QStringList names;
    for (const NamedColorEntry& entry : namedColors) {
        names << QLatin1String(entry.name);
    }
    return names;
}

#define CORVANE_NAMED(function, name, opacity)                                                                         \
    AdaptiveColor function()                                                                                           \
    {                                                                                                                  \
        static const AdaptiveColor color = resource(u"" name, opacity);                                                \
        return color;                                                                                                  \
    }

namespace AssetColor {
CORVANE_NAMED(activeTextLumeno, "activeTextLumeno", 1.0)
CORVANE_NAMED(nonActiveTextLumeno, "nonActiveTextLumeno", 1.0)
CORVANE_NAMED(dimHeaderTextLumeno, "dimHeaderTextLumeno", 1.0)
CORVANE_NAMED(secondaryTextLumeno, "secondaryTextLumeno", 1.0)
CORVANE_NAMED(primaryGrayTextColor, "PrimaryGrayColor", 1.0)
CORVANE_NAMED(selectedBGLumeno, "selectedBGLumeno", 0.6)
CORVANE_NAMED(hoverColorLumeno, "hoverColorLumeno", 1.0)
CORVANE_NAMED(contentCardLumeno, "contentCardLumeno", 1.0)
CORVANE_NAMED(LumenoBgColor, "LumenoBgColor", 1.0)
CORVANE_NAMED(lumenoSecondaryBgColor, "LumenoSecondaryBgColor", 1.0)
CORVANE_NAMED(iconColorLumeno, "iconColorLumeno", 1.0)
CORVANE_NAMED(activeIconLumeno, "activeIconLumeno", 1.0)
CORVANE_NAMED(nonActiveIconLumeno, "nonActiveIconLumeno", 1.0)
CORVANE_NAMED(shadowLumeno, "shadowLumeno", 1.0)
CORVANE_NAMED(LumenoCardShadow, "LumenoCardShadow", 1.0)
CORVANE_NAMED(customRedColor, "customRedColor", 1.0)
AdaptiveColor darkPurple()
{
    return AdaptiveColor::adaptive(CorvaneLight::Primary::p500(), CorvaneDark::Primary::p500());
}
} // namespace AssetColor

namespace KitColor {
CORVANE_NAMED(primary, "Primary", 1.0)
CORVANE_NAMED(primary11, "Primary1.1", 1.0)
CORVANE_NAMED(primary1, "Primary1", 1.0)
CORVANE_NAMED(primary2, "Primary2", 1.0)
CORVANE_NAMED(primary31, "Primary3.1", 1.0)
CORVANE_NAMED(primary3, "Primary3", 1.0)
CORVANE_NAMED(primary4, "Primary4", 1.0)
CORVANE_NAMED(secondary, "Secondary", 1.0)
CORVANE_NAMED(secondary04, "Secondary04", 1.0)
CORVANE_NAMED(backButtonColor, "BackButtonColor", 1.0)
CORVANE_NAMED(backButtonHoveredColor, "BackButtonHoveredColor", 1.0)
CORVANE_NAMED(backButtonTextColor, "BackButtonTextColor", 1.0)
CORVANE_NAMED(checkMarkColor, "checkMarkColor", 1.0)
CORVANE_NAMED(selectedTabBarColor, "SelectedTabBarColor", 1.0)
CORVANE_NAMED(backButtonTextColor1, "BackButtonTextColor1", 1.0)
CORVANE_NAMED(bG, "BG", 1.0)
CORVANE_NAMED(error, "Error", 1.0)
CORVANE_NAMED(gray, "Gray", 1.0)
CORVANE_NAMED(gray2, "Gray2", 1.0)
CORVANE_NAMED(gray4, "Gray4", 1.0)
CORVANE_NAMED(lineColor, "lineColor", 1.0)
CORVANE_NAMED(mainBGColor, "MainBGColor", 1.0)
CORVANE_NAMED(textBG, "textBG", 1.0)
CORVANE_NAMED(corvaneWhite, "White", 1.0)
CORVANE_NAMED(alertColor, "AlertColor", 1.0)
CORVANE_NAMED(borderColor, "borderColor", 1.0)
CORVANE_NAMED(generalLeftText, "GeneralLeftText", 1.0)
CORVANE_NAMED(rightColorText, "rightColorText", 1.0)
CORVANE_NAMED(tableBG, "tableBG", 1.0)
CORVANE_NAMED(textFeildBorderColor, "textFeildBorderColor", 0.4)
CORVANE_NAMED(webLinkText, "webLinkText", 1.0)
CORVANE_NAMED(privacyButtonColor, "PrivacyButtonColor", 1.0)
CORVANE_NAMED(unSelectedtabBarColor, "UnSelectedtabBarColor", 1.0)
CORVANE_NAMED(dimIconFlush, "DimIconFlush", 1.0)
CORVANE_NAMED(dimTextFlush, "DimTextFlush", 1.0)
CORVANE_NAMED(iconFlush, "IconFlush", 1.0)
CORVANE_NAMED(mainTextFlush, "MainTextFlush", 1.0)
CORVANE_NAMED(primaryFlush, "PrimaryFlush", 1.0)
CORVANE_NAMED(secondaryFlush_2, "SecondaryFlush_2", 1.0)
CORVANE_NAMED(secondaryFlush_3, "SecondaryFlush_3", 1.0)
CORVANE_NAMED(secondaryFlush, "SecondaryFlush", 1.0)
CORVANE_NAMED(lineFlush, "LineFlush", 1.0)

QColor background()
{
    return QGuiApplication::palette().color(QPalette::Base);
}

QColor textColor()
{
    return QGuiApplication::palette().color(QPalette::Text);
}
} // namespace KitColor

#undef CORVANE_NAMED

} // namespace corvane::ui
