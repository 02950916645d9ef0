/*
 * Turns Escape, Ctrl+period, a press outside the content, and loss of activation into a request to
 * go away. They meet in dismiss(), which clears the flag and emits isPresentedChanged(false) while
 * the panel stays up for its owner to handle. A real close clears the same flag, so the owner
 * hears of both through one signal.
 */
#include "ui/shell/FloatingPanel.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace corvane::ui {

FloatingPanel::FloatingPanel(QWidget* content, const QRect& contentRect, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_content(content)
{
    setObjectName(QStringLiteral("floatingPanel"));
    setGeometry(contentRect);
    if (content) {
        // Placed by hand, not by a layout: the area around a smaller content is the panel's own,
        // and a click there dismisses.
        content->setParent(this);
        // Centred once, from the size the content has now: 300 by 200 in a 400 by 300 panel lands
        // at (50, 50).
        content->move((width() - content->width()) / 2, (height() - content->height()) / 2);
    }
}

void FloatingPanel::setPresented(bool presented)
{
    // Keeps a close that follows dismiss() from emitting a second time.
    if (m_presented == presented) {
        return;
    }
    m_presented = presented;
    Q_EMIT isPresentedChanged(presented);
}

void FloatingPanel::dismiss()
{
    if (m_presented) {
        setPresented(false);
    }
}

void FloatingPanel::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape
        || (event->key() == Qt::Key_Period && event->modifiers().testFlag(Qt::ControlModifier))) {
        dismiss();
        return;
    }
    QWidget::keyPressEvent(event);
}

void FloatingPanel::mousePressEvent(QMouseEvent* event)
{
    QWidget::mousePressEvent(event);
    const bool button = event->button() == Qt::LeftButton || event->button() == Qt::RightButton;
    if (button && (!m_content || !m_content->geometry().contains(event->position().toPoint()))) {
        dismiss();
    }
}

void FloatingPanel::changeEvent(QEvent* event)
{
    // The event comes on gaining activation too; only the loss dismisses.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow()) {
        dismiss();
    }
    QWidget::changeEvent(event);
}

void FloatingPanel::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    setPresented(false);
}

} // namespace corvane::ui

#include "moc_FloatingPanel.cpp"
