/*
 * Paints a round badge that pulses while a count is pending or else shows the count, and turns
 * input into signals. The count is fixed at construction, so going from waiting to a number takes
 * a new badge. The pulse exists for a waiting badge alone: it feeds the opacity used in painting,
 * and showing and hiding start and stop it. The badge never closes itself; its owner acts on the
 * signals.
 */
#include "ui/floater/DiffFloater.h"

#include "ui/floater/FloaterMenus.h"
#include "ui/kit/CorvaneText.h"
#include "ui/kit/SeeThroughWindows.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QTimer>
#include <QVariantAnimation>

namespace corvane::ui {

namespace diff_floater_detail {

const QColor ringRed = QColor(0xEF, 0x28, 0x28);
constexpr qreal restingOpacity = 0.9;

} // namespace diff_floater_detail

DiffFloater::DiffFloater(QString appName, int count, std::vector<WordChange> diffs, QString oldText, QWidget* parent)
    : QWidget(parent)
    , m_appName(std::move(appName))
    , m_count(count < 0 ? -1 : count)
    , m_diffs(std::move(diffs))
    , m_oldText(std::move(oldText))
{
    makeSeeThrough(this);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setFont(corvaneFont(TextStyleType::bold, 13));
    resize(36, 36);
    if (isWaiting()) {
        // Half a second out, half a second back, for as long as it shows.
        m_pulse = new QVariantAnimation(this);
        m_pulse->setDuration(1000);
        m_pulse->setStartValue(diff_floater_detail::restingOpacity);
        m_pulse->setKeyValueAt(0.5, 0.0);
        // Ending on the starting opacity makes the repeat seamless: 0.9 at 0 ms, 0 at 500 ms, 0.9
        // again at 1000 ms.
        m_pulse->setEndValue(diff_floater_detail::restingOpacity);
        m_pulse->setLoopCount(-1);
        connect(m_pulse, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            m_opacity = value.toReal();
            update();
        });
    }
}

DiffFloater::~DiffFloater() = default;

QString DiffFloater::badgeText() const
{
    if (isWaiting()) {
        return QStringLiteral("…");
    }
    return m_count > 99 ? QStringLiteral("99+") : QString::number(m_count);
}

bool DiffFloater::isPulsing() const
{
    return m_pulse && m_pulse->state() == QAbstractAnimation::Running;
}

void DiffFloater::closeAfter(std::chrono::milliseconds delay)
{
    // The badge is the timer's context, so destroying it cancels the call. The click flag is read
    // when the time is up, not when the countdown starts.
    QTimer::singleShot(delay, this, [this] {
        if (!m_clicked) {
            Q_EMIT closeRequested();
        }
    });
}

void DiffFloater::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(m_opacity);
    // The 2-wide pen straddles the outline, so an inset of 1 keeps the ring whole: on a 36 square
    // it reaches from 0 to 36.
    const QRectF circle = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPainterPath path;
    path.addEllipse(circle);
    painter.fillPath(path, Qt::white);
    painter.setPen(QPen(diff_floater_detail::ringRed, 2));
    painter.drawEllipse(circle);
    QFont badgeFont = font();
    // Of the possible texts, the capped "99+" alone has three characters and needs the smaller
    // type to fit.
    if (badgeText().size() > 2) {
        badgeFont.setPixelSize(10);
    }
    painter.setFont(badgeFont);
    painter.drawText(circle, Qt::AlignCenter, badgeText());
}

void DiffFloater::mouseReleaseEvent(QMouseEvent* event)
{
    // Letting go outside the badge abandons the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        m_clicked = true;
        Q_EMIT clicked();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void DiffFloater::contextMenuEvent(QContextMenuEvent* event)
{
    // An earlier menu is dropped first; the guarded pointer is null if that menu has already gone,
    // and deleting null does nothing.
    delete m_menu;
    m_menu = makeFloaterMenu(inplace::diffBadgeMenu(), this,
        [this](const inplace::FloaterCommand& command) { Q_EMIT commandChosen(command); });
    m_menu->popup(event->globalPos());
    event->accept();
}

void DiffFloater::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT closeRequested();
        return;
    }
    QWidget::keyPressEvent(event);
}

void DiffFloater::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    cutWindowToCircle();
    if (m_pulse) {
        m_pulse->start();
    }
}

void DiffFloater::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    if (m_pulse) {
        m_pulse->stop();
        // Stopping can leave the fade at any point, so the resting value is put back for the next
        // painting.
        m_opacity = diff_floater_detail::restingOpacity;
    }
}

void DiffFloater::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    cutWindowToCircle();
}

void DiffFloater::cutWindowToCircle()
{
    if (desktopComposites()) {
        return;
    }
    QWidget* shown = window();
    // The mask belongs to the top-level window, which may be a panel around the badge, so the
    // circle is moved into that window's coordinates.
    shown->setMask(QRegion(QRect(mapTo(shown, QPoint(0, 0)), size()), QRegion::Ellipse));
}

} // namespace corvane::ui

#include "moc_DiffFloater.cpp"
