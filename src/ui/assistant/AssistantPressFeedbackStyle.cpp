/*
 * Turns a button's pressed and released signals into one animated value between 0 and 1, from
 * which the scale and opacity of the drawing are worked out. follow() records the target state and
 * steers the animation, whose ticks repaint the button. The button's own paint code has to call
 * apply() before it draws, or nothing of this shows.
 */
#include "ui/assistant/AssistantPressFeedbackStyle.h"

#include <QAbstractButton>
#include <QEvent>
#include <QPainter>

namespace corvane::ui {

AssistantPressFeedbackStyle::AssistantPressFeedbackStyle(QAbstractButton* button)
    : QObject(button)
    , m_button(button)
    , m_watched(button)
{
    m_motion.setDuration(durationMs);
    m_motion.setEasingCurve(QEasingCurve::OutCubic);
    m_motion.setStartValue(0.0);
    m_motion.setEndValue(1.0);
    connect(&m_motion, &QVariantAnimation::valueChanged, this, [this] {
        if (m_button) {
            m_button->update();
        }
    });
    connect(button, &QAbstractButton::pressed, this, [this] { follow(true); });
    connect(button, &QAbstractButton::released, this, [this] { follow(false); });
    button->installEventFilter(this);
}

void AssistantPressFeedbackStyle::follow(bool pressed)
{
    m_pressed = pressed;
    m_motion.setDirection(pressed ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    // A change already running turns round where it is.
    if (m_motion.duration() > 0 && m_motion.state() != QAbstractAnimation::Running) {
        m_motion.start();
    }
    if (m_button) {
        m_button->update();
    }
}

qreal AssistantPressFeedbackStyle::progress() const
{
    // A running motion supplies its eased value; at rest the flag decides, so with a zero duration
    // the state switches at once.
    if (m_motion.duration() > 0 && m_motion.state() == QAbstractAnimation::Running) {
        return m_motion.currentValue().toReal();
    }
    return m_pressed ? 1.0 : 0.0;
}

qreal AssistantPressFeedbackStyle::scale() const
{
    // Halfway through, at progress 0.5, this gives 1 - 0.03 * 0.5 = 0.985.
    return 1.0 + (pressedScale - 1.0) * progress();
}

qreal AssistantPressFeedbackStyle::opacity() const
{
    return 1.0 + (pressedOpacity - 1.0) * progress();
}

void AssistantPressFeedbackStyle::apply(QPainter& painter, const QRectF& bounds) const
{
    const qreal factor = scale();
    // Moving the centre to the origin and back keeps it fixed while scaling: in bounds 100 wide,
    // the left edge moves from 0 to 1.5.
    painter.translate(bounds.center());
    painter.scale(factor, factor);
    painter.translate(-bounds.center());
    // Multiplied, so an opacity already set on the painter still counts.
    painter.setOpacity(painter.opacity() * opacity());
}

bool AssistantPressFeedbackStyle::eventFilter(QObject* watched, QEvent* event)
{
    // Compared as objects: a button being destroyed is no longer a button, and the hide it sends
    // on the way must not be cast to one.
    if (event->type() == QEvent::Hide && watched == m_watched) {
        m_motion.stop();
        m_pressed = false;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace corvane::ui

#include "moc_AssistantPressFeedbackStyle.cpp"
