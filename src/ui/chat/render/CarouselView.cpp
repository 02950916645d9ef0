#include "ui/chat/render/CarouselView.h"

#include "ui/theme/NamedColors.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>

namespace corvane::ui {

namespace carousel_detail {

constexpr qreal swipeThreshold = 50;
constexpr qreal dragStartDistance = 10;
constexpr qreal currentDot = 10;
constexpr qreal otherDot = 8;
constexpr qreal dotSpacing = 3;
constexpr qreal dotBottomSpace = 8;

/// The page dots, a layer over the strip that lets every click through.
class CarouselDots : public QWidget
{
public:
    explicit CarouselDots(CarouselView* carousel)
        : QWidget(carousel)
        , m_carousel(carousel)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName(QStringLiteral("carouselDots"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QList<QRectF> rects = m_carousel->dotRects();
        for (int i = 0; i < rects.size(); ++i) {
            painter.setPen(QPen(KitColor::gray().current(), 1));
            painter.setBrush(i == m_carousel->currentIndex() ? QColor(0x00, 0x7A, 0xFF) : QColor(Qt::white));
            painter.drawEllipse(rects[i].adjusted(0.5, 0.5, -0.5, -0.5));
        }
    }

private:
    CarouselView* m_carousel;
};

} // namespace carousel_detail

CarouselView::CarouselView(int numberOfImages, int currentIndex, QList<QWidget*> pages, QWidget* parent)
    : QWidget(parent)
    , m_count(std::max(0, numberOfImages))
    , m_index(currentIndex)
    , m_pages(std::move(pages))
    , m_strip(new QWidget(this))
    , m_slideAnimation(new QPropertyAnimation(m_strip, "pos", this))
    , m_dots(new carousel_detail::CarouselDots(this))
{
    setObjectName(QStringLiteral("carousel"));
    m_strip->setObjectName(QStringLiteral("carouselStrip"));
    m_strip->installEventFilter(this);
    for (QWidget* page : std::as_const(m_pages)) {
        page->setParent(m_strip);
        // Drags that start on a page belong to the strip.
        page->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    // A critically damped spring settles in about its response time without overshoot.
    m_slideAnimation->setDuration(500);
    m_slideAnimation->setEasingCurve(QEasingCurve::OutCubic);
    m_timer.setInterval(tickIntervalMs);
    connect(&m_timer, &QTimer::timeout, this, &CarouselView::advance);
}

void CarouselView::advance()
{
    setIndex((m_index + 1) % std::max(1, m_count));
}

void CarouselView::setIndex(int index)
{
    if (index == m_index) {
        return;
    }
    m_index = index;
    m_slideAnimation->stop();
    m_slideAnimation->setStartValue(m_strip->pos());
    m_slideAnimation->setEndValue(stripPosition());
    m_slideAnimation->start();
    m_dots->update();
    Q_EMIT currentIndexChanged(m_index);
}

QPoint CarouselView::stripPosition() const
{
    return { -width() * m_index, 0 };
}

void CarouselView::layoutPages()
{
    const int pageCount = static_cast<int>(m_pages.size());
    m_strip->resize(width() * std::max(1, pageCount), height());
    for (int i = 0; i < pageCount; ++i) {
        m_pages[i]->setGeometry(i * width(), 0, width(), height());
    }
    m_slideAnimation->stop();
    m_strip->move(stripPosition());
    m_dots->setGeometry(rect());
    m_dots->raise();
}

void CarouselView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutPages();
}

void CarouselView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void CarouselView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_timer.stop();
}

bool CarouselView::eventFilter(QObject* watched, QEvent* event)
{
    using namespace carousel_detail;
    if (watched != m_strip) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_pressed = true;
            m_dragging = false;
            m_pressAt = mouse->globalPosition();
        }
        return false;
    }
    case QEvent::MouseMove: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed) {
            return false;
        }
        const QPointF delta = mouse->globalPosition() - m_pressAt;
        if (!m_dragging && std::hypot(delta.x(), delta.y()) < dragStartDistance) {
            return false;
        }
        m_dragging = true;
        m_slide = QSize(qRound(delta.x()), qRound(delta.y()));
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto* mouse = static_cast<QMouseEvent*>(event);
        if (!m_pressed || mouse->button() != Qt::LeftButton) {
            return false;
        }
        m_pressed = false;
        if (!m_dragging) {
            return false;
        }
        m_dragging = false;
        // Measured on the screen: the strip may still be sliding from the last change of page.
        const qreal width = mouse->globalPosition().x() - m_pressAt.x();
        if (width < -swipeThreshold && m_index < m_count - 1) {
            setIndex(m_index + 1);
        } else if (width > swipeThreshold && m_index > 0) {
            setIndex(m_index - 1);
        }
        m_slide = QSize(0, 0);
        return true;
    }
    default:
        return false;
    }
}

QList<QRectF> CarouselView::dotRects() const
{
    using namespace carousel_detail;
    QList<QRectF> rects;
    if (m_count <= 0) {
        return rects;
    }
    const bool currentShown = m_index >= 0 && m_index < m_count;
    const qreal total
        = (m_count - (currentShown ? 1 : 0)) * otherDot + (currentShown ? currentDot : 0) + (m_count - 1) * dotSpacing;
    qreal x = (width() - total) / 2;
    // The row is as tall as its largest dot and sits on the 8 px left below each dot.
    const qreal rowCentre = height() - dotBottomSpace - (currentShown ? currentDot : otherDot) / 2;
    for (int i = 0; i < m_count; ++i) {
        const qreal d = i == m_index ? currentDot : otherDot;
        rects.append(QRectF(x, rowCentre - d / 2, d, d));
        x += d + dotSpacing;
    }
    return rects;
}

} // namespace corvane::ui

#include "moc_CarouselView.cpp"
