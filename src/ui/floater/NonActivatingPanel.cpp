#include "ui/floater/NonActivatingPanel.h"

#include "ui/kit/SeeThroughWindows.h"

namespace corvane::ui {

NonActivatingPanel::NonActivatingPanel(QWidget* parent)
    : QWidget(parent,
        Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus
            | Qt::NoDropShadowWindowHint)
{
    // The user is typing in another application: showing the panel must not steal the keyboard.
    setAttribute(Qt::WA_ShowWithoutActivating);
    makeSeeThrough(this);
    setFocusPolicy(Qt::NoFocus);
}

NonActivatingPanel::~NonActivatingPanel() = default;

void NonActivatingPanel::setContentView(QWidget* view)
{
    if (m_content && m_content != view) {
        // Deferred: the old view may be the one whose handler asked for the replacement.
        m_content->hide();
        m_content->deleteLater();
    }
    m_content = view;
    if (view) {
        view->setParent(this);
        view->setGeometry(rect());
        view->show();
    }
}

void NonActivatingPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (m_content) {
        m_content->setGeometry(rect());
    }
}

} // namespace corvane::ui

#include "moc_NonActivatingPanel.cpp"
