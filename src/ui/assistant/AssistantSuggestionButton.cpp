#include "ui/assistant/AssistantSuggestionButton.h"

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
{
    setText(label);
    QFont font = this->font();
    font.setPointSizeF(std::max<qreal>(11.0, fontSize - 1.0));
    font.setWeight(QFont::Normal);
    setFont(font);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    QSizePolicy policy = sizePolicy();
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
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, 1e6, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text());
    // Two points of slack: the painted text must never wrap inside its own measured width.
    return QSize(int(std::ceil(bound.width())) + 2 * horizontalPadding + 2,
        int(std::ceil(std::max(bound.height(), metrics.height()))) + 2 * verticalPadding);
}

QSize AssistantSuggestionButton::minimumSizeHint() const
{
    const QFontMetricsF metrics(labelFont());
    return QSize(int(std::ceil(metrics.averageCharWidth() * 4)) + 2 * horizontalPadding,
        int(std::ceil(metrics.height())) + 2 * verticalPadding);
}

int AssistantSuggestionButton::heightForWidth(int width) const
{
    const QFontMetricsF metrics(labelFont());
    const qreal inner = std::max<qreal>(1.0, width - 2 * horizontalPadding);
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, inner, 1e6), Qt::AlignLeft | Qt::TextWordWrap, text());
    return int(std::ceil(std::max(bound.height(), metrics.height()))) + 2 * verticalPadding;
}

void AssistantSuggestionButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void AssistantSuggestionButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void AssistantSuggestionButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (isDown()) {
        // Pressed: drawn at 97 % around the centre, slightly faded.
        painter.translate(bounds.center());
        painter.scale(pressedScale, pressedScale);
        painter.translate(-bounds.center());
        painter.setOpacity(pressedOpacity);
    }
    const qreal radius = bounds.height() / 2.0;
    QPainterPath capsule;
    capsule.addRoundedRect(bounds, radius, radius);
    if (m_hovering) {
        painter.fillPath(capsule, CorvaneTheme::Interactive::hover().current());
    }
    painter.setPen(QPen(CorvaneTheme::border().current(), 1.0));
    painter.drawPath(capsule);
    painter.setFont(labelFont());
    painter.setPen(textColor());
    painter.drawText(QRectF(rect()).adjusted(horizontalPadding, verticalPadding, -horizontalPadding, -verticalPadding),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, text());
}

} // namespace corvane::ui
