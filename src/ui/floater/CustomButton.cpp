/*
 * Draws a compact flat button with an optional symbol tinted in the theme's text colour. The
 * constructor looks the symbol up and stores the tinted icon on the button; the paint handler then
 * draws background, icon and title itself, without the style's own button painting.
 */
#include "ui/floater/CustomButton.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

QIcon tintedIcon(const QIcon& icon, const QColor& color, QSize size)
{
    if (icon.isNull()) {
        return {};
    }
    QPixmap pixmap = icon.pixmap(size);
    QPainter painter(&pixmap);
    // Source-in keeps the symbol's shape (its alpha) and replaces its colour.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    // The pixmap's own rectangle is filled, as an icon may give back a pixmap smaller than the
    // size asked for.
    painter.fillRect(pixmap.rect(), color);
    painter.end();
    return QIcon(pixmap);
}

CustomButton::CustomButton(bool isSelected, const QString& title, const QString& symbol, QWidget* parent)
    : QPushButton(title, parent)
    , m_selected(isSelected)
    , m_symbol(symbol)
{
    setFlat(true);
    setFixedSize(120, 25);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setFont(corvaneFont(TextStyleType::regularText, 13.5));
    const QString path = iconResourcePath(symbol);
    if (!path.isEmpty()) {
        setIcon(tintedIcon(QIcon(path), CorvaneTheme::Text::primary().current(), QSize(14, 14)));
        setIconSize(QSize(14, 14));
    }
    connect(this, &QPushButton::clicked, this, [this] { m_selected = !m_selected; });
}

void CustomButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A pressed button is normally under the pointer too, so pressed is tested first; otherwise
    // the hover colour would win.
    if (isDown()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(path, CorvaneTheme::Interactive::pressed().current());
    } else if (underMouse()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), 5, 5);
        painter.fillPath(path, CorvaneTheme::Interactive::hover().current());
    }
    int x = 5;
    if (!icon().isNull()) {
        const QRect iconRect(x, (height() - iconSize().height()) / 2, iconSize().width(), iconSize().height());
        icon().paint(&painter, iconRect);
        // With a 14-wide icon at x 5, right() is 18 (the last column inside), so the title starts
        // at 23 and has 97 of the 120 left. Without an icon it starts at 5.
        x = iconRect.right() + 5;
    }
    painter.setPen(CorvaneTheme::Text::primary().current());
    painter.setFont(font());
    painter.drawText(QRect(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

} // namespace corvane::ui

#include "moc_CustomButton.cpp"
