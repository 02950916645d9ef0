#include "ui/kit/FocusRing.h"

#include "ui/theme/CorvaneTheme.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimer>

namespace corvane::ui {

FocusRing::FocusRing(QWidget* view)
    : QWidget(view)
{
    setObjectName(QStringLiteral("focusRing"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    hide();
    // Focus moves arrive at the control that takes it, so only the application sees every one.
    qApp->installEventFilter(this);
}

FocusRing::~FocusRing()
{
    qApp->removeEventFilter(this);
}

bool FocusRing::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn: {
        auto* control = qobject_cast<QWidget*>(watched);
        QWidget* view = parentWidget();
        if (!control || !view || control == this || !view->isAncestorOf(control)) {
            break;
        }
        // A hidden control hands its focus on as a Tab would; only a key the user pressed rings it.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (m_keyboardLast
            && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason
                || reason == Qt::ShortcutFocusReason)) {
            ring(control);
        } else {
            drop();
        }
        break;
    }
    case QEvent::FocusOut:
        if (watched == m_target) {
            // Focus leaving for another window or a pop-up comes back to the same control.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason) {
                drop();
            }
        }
        break;
    case QEvent::KeyPress: {
        m_keyboardLast = true;
        // Tab on a view with one control leaves the focus where it was, and no focus event says
        // where the keyboard is: the ring shows it once the key has done its work.
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !isVisible()) {
            QTimer::singleShot(0, this, [this] {
                QWidget* focused = QApplication::focusWidget();
                if (!isVisible() && focused && focused != this && parentWidget()
                    && parentWidget()->isAncestorOf(focused)) {
                    ring(focused);
                }
            });
        }
        break;
    }
    case QEvent::MouseButtonPress:
        m_keyboardLast = false;
        if (isVisible() && qobject_cast<QWidget*>(watched) && parentWidget()
            && parentWidget()->isAncestorOf(static_cast<QWidget*>(watched))) {
            drop();
        }
        break;
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        // The control or any view it sits in moved: the ring follows.
        if (m_target && isVisible() && qobject_cast<QWidget*>(watched)
            && (watched == m_target || static_cast<QWidget*>(watched)->isAncestorOf(m_target))) {
            place();
        }
        break;
    default:
        break;
    }
    return false;
}

void FocusRing::ring(QWidget* control)
{
    m_target = control;
    place();
}

void FocusRing::drop()
{
    m_target = nullptr;
    hide();
}

void FocusRing::place()
{
    QWidget* view = parentWidget();
    if (!m_target || !view || !m_target->isVisibleTo(view)) {
        hide();
        return;
    }
    const QRect control(m_target->mapTo(view, QPoint(0, 0)), m_target->size());
    setGeometry(control.adjusted(-outset, -outset, outset, outset) & view->rect());
    show();
    raise();
    update();
}

void FocusRing::paintEvent(QPaintEvent*)
{
    if (!m_target) {
        return;
    }
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn where the control is, even when the ring was cut at the view's edge.
    const QRect control(m_target->mapTo(parentWidget(), QPoint(0, 0)) - pos(), m_target->size());
    QPainterPath path;
    path.addRoundedRect(QRectF(control).adjusted(-1.5, -1.5, 1.5, 1.5), 6, 6);
    painter.setPen(QPen(CorvaneTheme::Primary::p500().current(), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path);
}

} // namespace corvane::ui

#include "moc_FocusRing.cpp"
