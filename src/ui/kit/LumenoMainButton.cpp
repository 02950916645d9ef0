#include "ui/kit/LumenoMainButton.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/NamedColors.h"

#include <QPainter>

namespace corvane::ui {

LumenoMainButton::LumenoMainButton(const QString& title, QWidget* parent)
    : HoverButton(parent)
{
    setText(title);
    setFont(corvaneFont(TextStyleType::regularText, 12));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize LumenoMainButton::sizeHint() const
{
    return { QFontMetrics(font()).horizontalAdvance(text()) + 40, 35 };
}

void LumenoMainButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The design has no disabled look of its own; a dimmed fill tells the user it will not act.
    painter.setOpacity(isEnabled() ? 1.0 : 0.4);
    fillRounded(painter, QRectF(rect()), 6, AssetColor::activeTextLumeno().current());
    painter.setFont(font());
    painter.setPen(AssetColor::contentCardLumeno().current());
    painter.drawText(rect().adjusted(20, 1, -20, 0), Qt::AlignCenter, text());
}

} // namespace corvane::ui

#include "moc_LumenoMainButton.cpp"
