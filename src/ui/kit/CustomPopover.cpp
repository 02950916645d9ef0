/*
 * Wraps a content widget in a padded card with rounded corners. The constructor takes the content
 * into its layout and attaches the shadow as a graphics effect, while paintEvent draws the
 * background and outline beneath the content.
 */
#include "ui/kit/CustomPopover.h"

#include "ui/theme/NamedColors.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvane::ui {

CustomPopover::CustomPopover(QWidget* content, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
{
    setObjectName(QStringLiteral("customPopover"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    // Without content the card is just its padding, and content() returns null.
    if (content) {
        content->setParent(this);
        layout->addWidget(content);
    }
    auto* shadow = new QGraphicsDropShadowEffect(this);
    QColor tint = AssetColor::activeIconLumeno().resolve(CorvaneTheme::isDarkAppearance());
    tint.setAlphaF(0.2);
    shadow->setColor(tint);
    shadow->setBlurRadius(10);
    shadow->setOffset(0, 2);
    setGraphicsEffect(shadow);
}

void CustomPopover::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath card;
    // Half a pixel of inset keeps the 1-pixel outline inside the widget: on a card 100 wide the
    // path runs from 0.5 to 99.5 and the pen covers 0 to 100.
    card.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(card, palette().color(QPalette::Window));
    QColor outline = KitColor::gray().resolve(CorvaneTheme::isDarkAppearance());
    outline.setAlphaF(0.2);
    painter.setPen(QPen(outline, 1));
    painter.drawPath(card);
}

} // namespace corvane::ui

#include "moc_CustomPopover.cpp"
