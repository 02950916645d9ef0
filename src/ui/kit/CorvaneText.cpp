#include "ui/kit/CorvaneText.h"

#include <QEvent>

namespace corvane::ui {

QFont corvaneFont(TextStyleType style, qreal pixelSize)
{
    QFont font(QStringLiteral("Inter"));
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

CorvaneText::CorvaneText(
    const QString& text, TextStyleType style, qreal size, AdaptiveColor color, qreal opacity, QWidget* parent)
    : QLabel(parent)
    , m_style(style)
    , m_color(color)
    , m_opacity(opacity)
{
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(corvaneFont(style, size));
    applyColor();
}

void CorvaneText::changeEvent(QEvent* event)
{
    QLabel::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::ApplicationPaletteChange) {
        applyColor();
    }
}

void CorvaneText::applyColor()
{
    QColor color = m_color.current();
    color.setAlphaF(color.alphaF() * m_opacity);
    QPalette palette = this->palette();
    if (palette.color(QPalette::WindowText) != color) {
        palette.setColor(QPalette::WindowText, color);
        setPalette(palette);
    }
}

} // namespace corvane::ui

#include "moc_CorvaneText.cpp"
