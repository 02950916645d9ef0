/*
 * Draws a text pill whose capsule outline also decides which clicks count. Enter and leave events
 * drive a hover fade, a helper object tracks the press, and paintEvent combines the present value
 * of both. The size methods and paintEvent use the same font, paddings and wrapping, so a change
 * to one of them has to be made in the others too.
 */
#include "ui/assistant/AssistantSuggestionButton.h"

#include "ui/assistant/AssistantPressFeedbackStyle.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/NamedColors.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace corvane::ui {

namespace suggestion_detail {
constexpr int horizontalPadding = 14;
constexpr int verticalPadding = 7;
} // namespace suggestion_detail

using namespace suggestion_detail;

AssistantSuggestionButton::AssistantSuggestionButton(const QString& label, qreal fontSize, bool quiet, QWidget* parent)
    : QAbstractButton(parent)
    , m_quiet(quiet)
    , m_press(new AssistantPressFeedbackStyle(this))
{
    setText(label);
    m_hoverFade.setDuration(hoverFadeMs);
    m_hoverFade.setEasingCurve(QEasingCurve::OutCubic);
    m_hoverFade.setStartValue(0.0);
    m_hoverFade.setEndValue(1.0);
    connect(&m_hoverFade, &QVariantAnimation::valueChanged, this, [this] { update(); });
    QFont font = this->font();
    // A chat size of 14 gives 13; 11.5 would give 10.5 and is raised to 11.
    font.setPointSizeF(std::max<qreal>(11.0, fontSize - 1.0));
    font.setWeight(QFont::Normal);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
    // The two-value setSizePolicy above leaves the height-for-width flag unset, so it is added to
    // a copy and the policy is set again.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal AssistantSuggestionButton::labelPointSize() const
{
    return font().pointSizeF();
}

QFont AssistantSuggestionButton::labelFont() const
{
    return font();
}

QColor AssistantSuggestionButton::textColor() const
{
    return m_quiet ? AssetColor::secondaryTextLumeno().current() : palette().color(QPalette::WindowText);
}

QSize AssistantSuggestionButton::sizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    // The huge rectangle means the text breaks only where the label itself holds a line break.
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text());
    // Two points of slack: the painted text must never wrap inside its own measured width.
    return QSize(int(std::ceil(bound.width())) + 2 * horizontalPadding + 2,
        int(std::ceil(std::max(bound.height(), metrics.height()))) + 2 * verticalPadding);
}

QSize AssistantSuggestionButton::minimumSizeHint() const
{
    // Room for about four average characters on one line: a layout may squeeze the pill well below
    // its size hint, and the label then wraps.
    const QFontMetricsF metrics(labelFont());
    return QSize(int(std::ceil(metrics.averageCharWidth() * 4)) + 2 * horizontalPadding,
        int(std::ceil(metrics.height())) + 2 * verticalPadding);
}

int AssistantSuggestionButton::heightForWidth(int width) const
{
    const QFontMetricsF metrics(labelFont());
    // A width of 128 leaves 100 for the text; a width of 20 would leave -8 and is raised to 1, so
    // the measuring rectangle stays valid.
    const qreal inner = std::max<qreal>(1.0, width - 2 * horizontalPadding);
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, inner, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text());
    // The height never falls below one line, which also covers an empty label.
    return int(std::ceil(std::max(bound.height(), metrics.height()))) + 2 * verticalPadding;
}

void AssistantSuggestionButton::setAnimationDuration(int milliseconds)
{
    m_hoverFade.setDuration(milliseconds);
    m_press->setDuration(milliseconds);
}

qreal AssistantSuggestionButton::hoverProgress() const
{
    // The flag already holds the target while a fade runs, so the animation's value is read first.
    // At rest, or with a zero duration, the flag alone gives 0 or 1.
    if (m_hoverFade.duration() > 0 && m_hoverFade.state() == QAbstractAnimation::Running) {
        return m_hoverFade.currentValue().toReal();
    }
    return m_hovering ? 1.0 : 0.0;
}

void AssistantSuggestionButton::enterEvent(QEnterEvent* event)
{
    setHovering(true);
    QAbstractButton::enterEvent(event);
}

void AssistantSuggestionButton::leaveEvent(QEvent* event)
{
    setHovering(false);
    QAbstractButton::leaveEvent(event);
}

void AssistantSuggestionButton::hideEvent(QHideEvent* event)
{
    // Motion stops with the pill; it shows again unhovered.
    m_hoverFade.stop();
    // Cleared directly, since setHovering(false) would start a fade on a pill that is going away.
    m_hovering = false;
    QAbstractButton::hideEvent(event);
}

void AssistantSuggestionButton::setHovering(bool hovering)
{
    if (m_hovering == hovering) {
        return;
    }
    m_hovering = hovering;
    // The direction is set before start(), because a stopped animation started backwards begins at
    // its end value and runs down to 0.
    m_hoverFade.setDirection(hovering ? QAbstractAnimation::Forward : QAbstractAnimation::Backward);
    // A fade already running turns round where it is.
    if (m_hoverFade.duration() > 0 && m_hoverFade.state() != QAbstractAnimation::Running) {
        m_hoverFade.start();
    }
    // Needed when no fade runs: with a zero duration there are no ticks to repaint the pill.
    update();
}

QPainterPath AssistantSuggestionButton::capsule() const
{
    // Half a pixel of inset keeps the one-pixel outline inside the widget. A pill of 100 by 30
    // gets a shape 29 high with end radius 14.5.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = bounds.height() / 2.0;
    QPainterPath shape;
    shape.addRoundedRect(bounds, radius, radius);
    return shape;
}

bool AssistantSuggestionButton::hitButton(const QPoint& position) const
{
    // Tests the centre of the pixel rather than its top left corner. The shape is the unscaled
    // one, so the clickable area does not shrink while the pill is drawn pressed.
    return capsule().contains(QPointF(position) + QPointF(0.5, 0.5));
}

void AssistantSuggestionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Applied before any drawing, so that fill, outline and label shrink and fade together.
    m_press->apply(painter, QRectF(rect()));
    const QPainterPath shape = capsule();
    if (const qreal hover = hoverProgress(); hover > 0) {
        QColor fill = CorvaneTheme::Interactive::hover().current();
        // Scales the colour's own alpha, so a translucent hover colour at progress 0.5 is drawn at
        // half its usual alpha.
        fill.setAlphaF(fill.alphaF() * hover);
        painter.fillPath(shape, fill);
    }
    painter.setPen(QPen(CorvaneTheme::border().current(), 1.0));
    painter.drawPath(shape);
    painter.setFont(labelFont());
    painter.setPen(textColor());
    // The insets match those in heightForWidth, so the text wraps at the width that was measured;
    // spare height is split above and below it.
    painter.drawText(QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
}

} // namespace corvane::ui

#include "moc_AssistantSuggestionButton.cpp"
