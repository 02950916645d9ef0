/*
 * Builds the application's fonts and the labels that use them. corvaneFont() turns a style and
 * size into a font, and makeKitText() picks a face, size and colour for a fixed style and hands
 * them to CorvaneText. The label keeps its adaptive colour and opacity and writes the resolved
 * colour into its palette, at creation and again on palette changes. One table serves both
 * directions between styles and face names.
 */
#include "ui/kit/CorvaneText.h"

#include "ui/theme/NamedColors.h"

#include <QEvent>

namespace corvane::ui {

QFont corvaneFont(TextStyleType style, qreal pixelSize)
{
    QFont font(QStringLiteral("Inter"));
    // QFont needs a pixel size above zero, so 0.4 becomes 1; 12.5 rounds to 13.
    font.setPixelSize(qMax(1, qRound(pixelSize)));
    switch (style) {
    case TextStyleType::extraLight:
        font.setWeight(QFont::ExtraLight);
        break;
    case TextStyleType::lightText:
        font.setWeight(QFont::Light);
        break;
    case TextStyleType::regularText:
        font.setWeight(QFont::Normal);
        break;
    case TextStyleType::mediumText:
        font.setWeight(QFont::Medium);
        break;
    case TextStyleType::semiBold:
        font.setWeight(QFont::DemiBold);
        break;
    case TextStyleType::bold:
        font.setWeight(QFont::Bold);
        break;
    case TextStyleType::italic:
        font.setItalic(true);
        break;
    }
    return font;
}

namespace {
// Both lookups below read this table, so a new style needs one entry here, besides its case in
// corvaneFont().
constexpr std::pair<TextStyleType, const char*> faces[] = { { TextStyleType::lightText, "Inter-Light" },
    { TextStyleType::mediumText, "Inter-Medium" }, { TextStyleType::regularText, "Inter-Regular" },
    { TextStyleType::extraLight, "Inter-ExtraLight" }, { TextStyleType::semiBold, "Inter-SemiBold" },
    { TextStyleType::bold, "Inter-Bold" }, { TextStyleType::italic, "Inter-Italic" } };
} // namespace

QString rawValue(TextStyleType style)
{
    for (const auto& [type, face] : faces) {
        if (type == style) {
            return QLatin1String(face);
        }
    }
    // A style without a table entry gives a null string.
    return {};
}

std::optional<TextStyleType> textStyleFromRaw(QStringView raw)
{
    for (const auto& [type, face] : faces) {
        if (raw == QLatin1String(face)) {
            return type;
        }
    }
    return std::nullopt;
}

// The label belongs to the parent; with no parent the caller has to delete it.
CorvaneText* makeKitText(KitTextStyle style, const QString& text, QWidget* parent)
{
    struct Look
    {
        TextStyleType face;
        int size;
        AdaptiveColor color;
    };
    // The light and the link style cross their colours, as the design has them.
    const Look look = [style]() -> Look {
        switch (style) {
        case KitTextStyle::header:
            return { TextStyleType::regularText, 14, KitColor::primary() };
        case KitTextStyle::bold:
            return { TextStyleType::bold, 14, KitColor::primary() };
        case KitTextStyle::body:
            return { TextStyleType::regularText, 12, KitColor::primary4() };
        case KitTextStyle::light:
            return { TextStyleType::lightText, 12, KitColor::webLinkText() };
        case KitTextStyle::link:
            return { TextStyleType::lightText, 12, KitColor::secondary() };
        case KitTextStyle::regular:
            return { TextStyleType::regularText, 12, KitColor::primary() };
        case KitTextStyle::regularFlush:
            return { TextStyleType::regularText, 16, KitColor::mainTextFlush() };
        case KitTextStyle::lumenoHeader:
            return { TextStyleType::semiBold, 16, AssetColor::activeTextLumeno() };
        case KitTextStyle::alert:
            return { TextStyleType::lightText, 12, KitColor::error() };
        }
        // Reached just for a value outside the enumerators; it gets the same look as the regular
        // style.
        return { TextStyleType::regularText, 12, KitColor::primary() };
    }();
    auto* label = new CorvaneText(text, look.face, look.size, look.color, 1.0, parent);
    return label;
}

CorvaneText::CorvaneText(
    const QString& text, TextStyleType style, qreal size, AdaptiveColor color, qreal opacity, QWidget* parent)
    : QLabel(parent)
    , m_style(style)
    , m_color(color)
    , m_opacity(opacity)
{
    // Set before the text, so that the label does not inspect it for markup and tags show as typed
    // characters.
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(corvaneFont(style, size));
    applyColor();
}

void CorvaneText::changeEvent(QEvent* event)
{
    // The base class handles the event first; then the colour is resolved again, since the theme
    // may have switched between light and dark.
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        applyColor();
    }
}

void CorvaneText::applyColor()
{
    QColor color = m_color.current();
    // The opacity multiplies the colour's own alpha: 0.8 with opacity 0.5 gives 0.4. It starts
    // from a freshly resolved colour each time, so repeated calls do not fade the text further.
    color.setAlphaF(color.alphaF() * m_opacity);
    QPalette palette = this->palette();
    // setPalette() itself causes a PaletteChange event, which leads back here through
    // changeEvent(). The comparison ends that loop: on the second pass the colour already matches.
    if (palette.color(QPalette::WindowText) != color) {
        palette.setColor(QPalette::WindowText, color);
        setPalette(palette);
    }
}

} // namespace corvane::ui

#include "moc_CorvaneText.cpp"
