#include "ui/kit/SubmitButtonView.h"

#include "ui/kit/CorvaneText.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

SubmitButtonView::SubmitButtonView(
    const QString& title, AdaptiveColor foreground, AdaptiveColor background, QWidget* parent)
    : QPushButton(title, parent)
    , m_title(title)
    , m_foreground(foreground)
    , m_background(background)
{
    setFont(corvaneFont(TextStyleType::mediumText, 13));
    setCursor(Qt::PointingHandCursor);
    setFlat(true);
}

void SubmitButtonView::setLoading(bool loading)
{
    m_loading = loading;
    setEnabled(!loading);
    update();
}

QSize SubmitButtonView::sizeHint() const
{
    const QFontMetrics metrics(font());
    return QSize(metrics.horizontalAdvance(m_title) + 32, metrics.height() + 16);
}

void SubmitButtonView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = m_background.current();
    if (!isEnabled()) {
        fill.setAlphaF(0.5);
    } else if (isDown()) {
        fill = fill.darker(115);
    } else if (underMouse()) {
        fill = fill.lighter(110);
    }
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
    painter.fillPath(path, fill);
    painter.setPen(m_foreground.current());
    painter.setFont(font());
    painter.drawText(rect(), Qt::AlignCenter, m_loading ? QStringLiteral("…") : m_title);
}

} // namespace corvane::ui

#include "moc_SubmitButtonView.cpp"
