#include "ui/floater/MarkButton.h"

#include "ui/kit/CorvaneText.h"
#include "ui/theme/CorvaneTheme.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

MarkButton::MarkButton(int pixelSize, QWidget* parent)
    : QPushButton(parent)
{
    setFlat(true);
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    setAccessibleName(QStringLiteral("Corvane"));
    setFont(corvaneFont(TextStyleType::bold, pixelSize));
}

void MarkButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    QColor fill = CorvaneTheme::Primary::p500().current();
    if (isDown()) {
        fill = fill.darker(115);
    } else if (underMouse()) {
        fill = fill.lighter(110);
    }
    QPainterPath path;
    path.addEllipse(circle);
    painter.fillPath(path, fill);
    painter.setPen(Qt::white);
    painter.setFont(font());
    painter.drawText(circle, Qt::AlignCenter, QStringLiteral("C"));
}

} // namespace corvane::ui

#include "moc_MarkButton.cpp"
