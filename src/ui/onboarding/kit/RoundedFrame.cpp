#include "ui/onboarding/kit/RoundedFrame.h"

#include "ui/onboarding/kit/EngineAccent.h"
#include "ui/theme/IconTable.h"

#include <QPainter>
#include <QPainterPath>

namespace corvane::ui::onboarding {

RoundedFrame::RoundedFrame(QWidget* parent)
    : QWidget(parent)
{ }

void RoundedFrame::setLook(const QColor& fill, qreal radius, const QColor& stroke, qreal strokeWidth)
{
    m_fill = fill;
    m_radius = radius;
    m_stroke = stroke;
    m_strokeWidth = strokeWidth;
    update();
}

void RoundedFrame::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal half = m_stroke.isValid() ? m_strokeWidth / 2 : 0;
    const QRectF box = QRectF(rect()).adjusted(half, half, -half, -half);
    const qreal radius = m_radius < 0 ? box.height() / 2 : m_radius;
    QPainterPath path;
    path.addRoundedRect(box, radius, radius);
    if (m_fill.isValid()) {
        painter.fillPath(path, m_fill);
    }
    if (m_stroke.isValid()) {
        painter.strokePath(path, QPen(m_stroke, m_strokeWidth));
    }
}

GradientLabel::GradientLabel(const QString& text, const QFont& font, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setFont(font);
    setAccessibleName(text);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize GradientLabel::sizeHint() const
{
    return QSize(fontMetrics().horizontalAdvance(m_text) + 2, fontMetrics().height());
}

void GradientLabel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(font());
    painter.setPen(QPen(QBrush(EngineAccent::gradient(rect())), 1));
    painter.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, m_text);
}

SymbolView::SymbolView(const QString& symbol, int size, const QColor& color, QWidget* parent)
    : QWidget(parent)
    , m_symbol(symbol)
    , m_size(size)
    , m_color(color)
{
    setFixedSize(size, size);
}

void SymbolView::setSymbol(const QString& symbol, const QColor& color)
{
    m_symbol = symbol;
    m_color = color;
    update();
}

void SymbolView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, symbolPixmap(m_symbol, m_color, m_size, devicePixelRatioF()));
}

} // namespace corvane::ui::onboarding

#include "moc_RoundedFrame.cpp"
