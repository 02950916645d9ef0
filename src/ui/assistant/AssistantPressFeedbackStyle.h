#pragma once

#include <QObject>
#include <QPointer>
#include <QVariantAnimation>

class QAbstractButton;
class QPainter;
class QRectF;

namespace corvane::ui {

/// The press feedback shared by the assistant's pills, the card's toast action and the rows of
/// the choice dock: a pressed control is drawn at 97 % of its size around its centre and at 85 %
/// opacity, easing there and back over 0.12 s. It adds no background, padding or colour. One per
/// control, owned by it; the motion stops when the control hides.
class AssistantPressFeedbackStyle : public QObject
{
    Q_OBJECT
public:
    static constexpr qreal pressedScale = 0.97;
    static constexpr qreal pressedOpacity = 0.85;
    static constexpr int durationMs = 120;

    explicit AssistantPressFeedbackStyle(QAbstractButton* button);

    /// 0 released … 1 pressed, as drawn now.
    qreal progress() const;
    qreal scale() const;
    qreal opacity() const;
    /// Scales `painter` around the centre of `bounds` and sets its opacity, as drawn now.
    void apply(QPainter& painter, const QRectF& bounds) const;
    /// How long the change takes (0: at once).
    void setDuration(int milliseconds) { m_motion.setDuration(milliseconds); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void follow(bool pressed);

    QPointer<QAbstractButton> m_button;
    QPointer<QObject> m_watched;
    QVariantAnimation m_motion;
    bool m_pressed = false;
};

} // namespace corvane::ui
