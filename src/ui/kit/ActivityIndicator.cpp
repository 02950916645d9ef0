/*
 * Draws a spinner whose angle comes from an endless 0 to 360 degree animation. Changing the
 * animating flag and showing the widget both go through follow, which runs the animation only
 * while the flag is set and the widget is visible. Each animation step stores the angle and asks
 * for a repaint, and paintEvent places the arc from that stored angle.
 */
#include "ui/kit/ActivityIndicator.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"

#include <QPainter>
#include <QVariantAnimation>

namespace corvane::ui {

ActivityIndicator::ActivityIndicator(QWidget* parent, int size, ActivityIndicatorStyle style)
    : QWidget(parent)
    , m_size(size)
    , m_style(style)
    , m_turn(new QVariantAnimation(this))
{
    setFixedSize(size, size);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(style == ActivityIndicatorStyle::ring ? 1000 : 900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

bool ActivityIndicator::isTurning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void ActivityIndicator::setAnimating(bool animating)
{
    m_animating = animating;
    follow();
}

void ActivityIndicator::follow()
{
    if (m_animating && isVisible()) {
        if (m_turn->state() != QAbstractAnimation::Running) {
            // Starting a stopped animation rewinds it, so the arc sets off from 0 degrees again.
            m_turn->start();
        }
    } else {
        m_turn->stop();
    }
    update();
}

void ActivityIndicator::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    follow();
}

void ActivityIndicator::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // The animating flag is left set, so the next show event resumes the turn.
    m_turn->stop();
}

void ActivityIndicator::paintEvent(QPaintEvent*)
{
    if (!m_animating) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Negated angles turn the arc clockwise: at m_angle 90 it starts at -1440 sixteenths, the six
    // o'clock position.
    if (m_style == ActivityIndicatorStyle::ring) {
        QPen pen(CorvaneTheme::Primary::p500().current(), 3);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt counts sixteenths of a degree, anticlockwise.
        painter.drawArc(QRectF(rect()).adjusted(3, 3, -3, -3), int(-m_angle * 16), int(-0.7 * 360 * 16));
        return;
    }
    const QRectF ring = QRectF(rect()).adjusted(2, 2, -2, -2);
    painter.setPen(QPen(withOpacity(KitColor::primary4().current(), 0.2), 2));
    painter.drawEllipse(ring);
    painter.setPen(QPen(KitColor::secondary().current(), 2, Qt::SolidLine, Qt::RoundCap));
    // The span is positive, so the arc trails 100 degrees behind its moving start.
    painter.drawArc(ring, int(-m_angle * 16), 100 * 16);
}

} // namespace corvane::ui

#include "moc_ActivityIndicator.cpp"
