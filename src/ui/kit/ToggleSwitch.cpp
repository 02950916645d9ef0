#include "ui/kit/ToggleSwitch.h"

#include "ui/theme/CorvaneTheme.h"

#include <QPainter>

namespace corvane::ui {

ToggleSwitch::ToggleSwitch(QWidget* parent)
    : QAbstractButton(parent)
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
}

void ToggleSwitch::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const bool dark = CorvaneTheme::isDarkAppearance();
    const QRectF track = QRectF(rect()).adjusted(1, 1, -1, -1);
    painter.setPen(Qt::NoPen);
    QColor fill = isChecked() ? QColor(0x34, 0xC7, 0x59) : CorvaneTheme::Gray::g300().resolve(dark);
    if (!isEnabled()) {
        fill.setAlphaF(0.5);
    }
    painter.setBrush(fill);
    painter.drawRoundedRect(track, track.height() / 2, track.height() / 2);
    const qreal knob = track.height() - 4;
    const qreal x = isChecked() ? track.right() - knob - 2 : track.left() + 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, track.top() + 2, knob, knob));
}

} // namespace corvane::ui

#include "moc_ToggleSwitch.cpp"
