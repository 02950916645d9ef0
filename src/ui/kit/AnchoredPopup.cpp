#include "ui/kit/AnchoredPopup.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace corvane::ui {

AnchoredPopup::AnchoredPopup(QWidget* anchor)
    : QFrame(anchor, Qt::Popup | Qt::FramelessWindowHint)
    , m_anchor(anchor)
{
    setAttribute(Qt::WA_DeleteOnClose);
    // The click that closes the panel is handed on below (see `mousePressEvent`); the toolkit's own
    // replay, where a platform has one, would deliver it twice.
    setAttribute(Qt::WA_NoMouseReplay);
    setFrameShape(QFrame::StyledPanel);
}

QPoint AnchoredPopup::placeBesideAnchor() const
{
    if (!m_anchor) {
        return pos();
    }
    QPoint at = m_anchor->mapToGlobal(QPoint(0, m_anchor->height() + 4));
    if (m_above) {
        at.setY(at.y() - m_anchor->height() - height() - 8);
    }
    if (const QScreen* screen = m_anchor->screen()) {
        at.setX(std::clamp(at.x(), screen->availableGeometry().left(),
            std::max(screen->availableGeometry().left(), screen->availableGeometry().right() - width())));
    }
    return at;
}

void AnchoredPopup::popUp()
{
    adjustSize();
    m_above = false;
    if (m_anchor) {
        if (const QScreen* screen = m_anchor->screen()) {
            const QRect room = screen->availableGeometry();
            const QPoint below = m_anchor->mapToGlobal(QPoint(0, m_anchor->height() + 4));
            m_above
                = below.y() + height() > room.bottom() && below.y() - m_anchor->height() - height() - 8 >= room.top();
        }
    }
    move(placeBesideAnchor());
    show();
}

void AnchoredPopup::followAnchor()
{
    move(placeBesideAnchor());
}

bool AnchoredPopup::event(QEvent* event)
{
    // The panel's parents are the anchor's, so a shortcut of the window around the anchor (its
    // own Escape) would answer the key first and leave the panel open: Escape is the panel's.
    if (event->type() == QEvent::ShortcutOverride && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        event->accept();
        return true;
    }
    return QFrame::event(event);
}

void AnchoredPopup::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel)) {
        event->accept();
        close();
        return;
    }
    QFrame::keyPressEvent(event);
}

void AnchoredPopup::mousePressEvent(QMouseEvent* event)
{
    if (rect().contains(event->position().toPoint())) {
        QFrame::mousePressEvent(event);
        return;
    }
    // A click beside the panel closes it and still reaches what it was aimed at, so the user never
    // clicks twice; a click on the anchor only closes the panel the anchor opened.
    const QPointF global = event->globalPosition();
    const Qt::MouseButton button = event->button();
    const Qt::MouseButtons buttons = event->buttons();
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    const QPointingDevice* device = event->pointingDevice();
    const QPointer<QWidget> anchor = m_anchor;
    event->accept();
    close();
    QWidget* target = QApplication::widgetAt(global.toPoint());
    if (!target || (anchor && (target == anchor || anchor->isAncestorOf(target)))) {
        return;
    }
    QWindow* window = target->window()->windowHandle();
    if (!window) {
        return;
    }
    QMouseEvent press(
        QEvent::MouseButtonPress, window->mapFromGlobal(global), global, button, buttons, modifiers, device);
    QCoreApplication::sendEvent(window, &press);
}

void AnchoredPopup::hideEvent(QHideEvent* event)
{
    QFrame::hideEvent(event);
    Q_EMIT closed();
}

} // namespace corvane::ui

#include "moc_AnchoredPopup.cpp"
