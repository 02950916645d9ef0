#include "ui/kit/AnchoredPopup.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace corvane::ui {

AnchoredPopup::AnchoredPopup(QWidget* anchor)
    : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint)
    , m_anchor(anchor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setFrameShape(QFrame::StyledPanel);
}

void AnchoredPopup::popUp()
{
    adjustSize();
    QPoint at = m_anchor ? m_anchor->mapToGlobal(QPoint(0, m_anchor->height() + 4)) : QPoint();
    if (m_anchor) {
        if (const QScreen* screen = m_anchor->screen()) {
            const QRect room = screen->availableGeometry();
            if (at.y() + height() > room.bottom() && at.y() - m_anchor->height() - height() - 8 >= room.top()) {
                at.setY(at.y() - m_anchor->height() - height() - 8);
            }
            at.setX(std::clamp(at.x(), room.left(), std::max(room.left(), room.right() - width())));
        }
    }
    move(at);
    show();
}

void AnchoredPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

} // namespace corvane::ui

#include "moc_AnchoredPopup.cpp"
