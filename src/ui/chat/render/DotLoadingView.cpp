/*
 * Moves a light along three dots with one repeating timer. Each step calls setLit for the dot to
 * light and the one to darken; setLit restarts that dot's fade, and the fade writes m_opacity and
 * asks for a repaint, which only reads it. Showing the view starts the cycle at the first dot,
 * hiding it puts everything back to dark.
 */
#include "ui/chat/render/DotLoadingView.h"

#include "ui/theme/NamedColors.h"

#include <QEasingCurve>
#include <QPainter>
#include <QVariantAnimation>

namespace corvane::ui {

namespace dot_loading_detail {

constexpr int moveMs = 400;
constexpr qreal dotSpacing = 8;

} // namespace dot_loading_detail

DotLoadingView::DotLoadingView(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("typingDots"));
    for (std::size_t i = 0; i < m_fades.size(); ++i) {
        auto* fade = new QVariantAnimation(this);
        fade->setDuration(dot_loading_detail::moveMs);
        fade->setEasingCurve(QEasingCurve::InOutQuad);
        connect(fade, &QVariantAnimation::valueChanged, this, [this, i](const QVariant& value) {
            m_opacity[i] = value.toReal();
            update();
        });
        m_fades[i] = fade;
    }
    m_steps.setInterval(dot_loading_detail::moveMs);
    connect(&m_steps, &QTimer::timeout, this, &DotLoadingView::performStep);
}

void DotLoadingView::setLit(int dot, bool lit)
{
    const auto i = static_cast<std::size_t>(dot);
    // In the first step after a show the last dot is already dark, so switching it off starts no
    // fade.
    if (m_lit[i] == lit) {
        return;
    }
    m_lit[i] = lit;
    QVariantAnimation* fade = m_fades[i];
    fade->stop();
    // Starts from the opacity drawn now, so a fade cut short turns round without a jump.
    fade->setStartValue(m_opacity[i]);
    fade->setEndValue(lit ? 1.0 : 0.0);
    fade->start();
}

void DotLoadingView::performStep()
{
    switch (m_phase) {
    case 0:
        setLit(0, true);
        setLit(2, false);
        break;
    case 1:
        setLit(1, true);
        setLit(0, false);
        break;
    default:
        setLit(1, false);
        setLit(2, true);
        break;
    }
    m_phase = (m_phase + 1) % 3;
}

void DotLoadingView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_phase = 0;
    // The timer first fires after a full interval; without this call the view would stay blank for
    // 400 ms.
    performStep();
    m_steps.start();
}

void DotLoadingView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    m_steps.stop();
    for (std::size_t i = 0; i < m_fades.size(); ++i) {
        m_fades[i]->stop();
        // Must be cleared with the opacity: a dot still marked as lit would make setLit return
        // early at the next show and stay dark.
        m_lit[i] = false;
        m_opacity[i] = 0;
    }
}

std::array<QRectF, 3> DotLoadingView::dotRects() const
{
    // At 60 by 20 each share is (60 - 16) / 3, about 14.7, which is also the diameter. At 120 by
    // 20 the share is about 34.7, but the height limits the circle to 20, centred in its share.
    const qreal share = std::max<qreal>(0, (width() - 2 * dot_loading_detail::dotSpacing) / 3.0);
    const qreal diameter = std::min<qreal>(share, height());
    std::array<QRectF, 3> rects;
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const qreal left = static_cast<qreal>(i) * (share + dot_loading_detail::dotSpacing);
        rects[i] = QRectF(left + (share - diameter) / 2, (height() - diameter) / 2, diameter, diameter);
    }
    return rects;
}

void DotLoadingView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    QColor gray = KitColor::gray().current();
    gray.setAlphaF(gray.alphaF() * 0.5f);
    painter.setBrush(gray);
    const std::array<QRectF, 3> rects = dotRects();
    for (std::size_t i = 0; i < rects.size(); ++i) {
        painter.setOpacity(m_opacity[i]);
        painter.drawEllipse(rects[i]);
    }
}

} // namespace corvane::ui

#include "moc_DotLoadingView.cpp"
