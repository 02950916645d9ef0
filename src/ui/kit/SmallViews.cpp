#include "ui/kit/SmallViews.h"

#include "ui/kit/CorvaneText.h"
#include "ui/kit/KitPainting.h"
#include "ui/theme/NamedColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace corvane::ui {

NotificationCountView::NotificationCountView(QColor foreground, QColor background, QWidget* parent)
    : QWidget(parent)
    , m_foreground(foreground)
    , m_background(background)
{
    setFont(corvaneFont(TextStyleType::mediumText, 9));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void NotificationCountView::setValue(int value)
{
    m_value = value;
    update();
}

qreal NotificationCountView::widthMultiplier() const
{
    return m_value < 10 ? 1.0 : m_value <= 99 ? 1.5 : 2.0;
}

QString NotificationCountView::displayText() const
{
    return m_value > 99 ? QStringLiteral("99+") : QString::number(m_value);
}

QRectF NotificationCountView::capsuleRect() const
{
    const qreal width = 12 * widthMultiplier();
    return QRectF(20 - width / 2, 0, width, 12);
}

void NotificationCountView::paintEvent(QPaintEvent*)
{
    if (m_value == 0) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF capsule = capsuleRect();
    fillRounded(painter, capsule, 6, m_background);
    painter.setPen(m_foreground);
    painter.setFont(font());
    painter.drawText(capsule, Qt::AlignCenter, displayText());
}

BackgroundHoverableView::BackgroundHoverableView(QWidget* content, bool showBackground, QWidget* parent)
    : QWidget(parent)
    , m_showBackground(showBackground)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->addWidget(content);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
}

void BackgroundHoverableView::setShowBackground(bool show)
{
    m_showBackground = show;
    update();
}

void BackgroundHoverableView::enterEvent(QEnterEvent* event)
{
    QWidget::enterEvent(event);
    m_hovered = true;
    update();
}

void BackgroundHoverableView::leaveEvent(QEvent* event)
{
    QWidget::leaveEvent(event);
    m_hovered = false;
    update();
}

void BackgroundHoverableView::hideEvent(QHideEvent* event)
{
    // A view hidden under the pointer gets no leave; it must not come back highlighted.
    QWidget::hideEvent(event);
    m_hovered = false;
}

void BackgroundHoverableView::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        Q_EMIT clicked();
    }
}

void BackgroundHoverableView::paintEvent(QPaintEvent*)
{
    if (!drawsBackground()) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    fillRounded(painter, QRectF(rect()), 6, AssetColor::selectedBGLumeno().current());
}

CenteredContentView::CenteredContentView(QWidget* content, int maxWidth, int minSidePadding, QWidget* parent)
    : QWidget(parent)
    , m_content(content)
    , m_maxWidth(maxWidth)
    , m_minSidePadding(minSidePadding)
{
    m_content->setParent(this);
}

void CenteredContentView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const int width = qMax(0, qMin(m_maxWidth, this->width() - 2 * m_minSidePadding));
    m_content->setGeometry((this->width() - width) / 2, 0, width, height());
}

} // namespace corvane::ui

#include "moc_SmallViews.cpp"
