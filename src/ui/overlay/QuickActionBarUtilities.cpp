/*
 * Provides three small timing and closing helpers for overlay windows. Two of them rest on a
 * single-shot timer: the debouncer restarts it with every new action, and the spinner uses it to
 * hold back its display until a wait has lasted. The third turns a loss of activation into a
 * normal close, so both ways of closing end in the same closeEvent().
 */
#include "ui/overlay/QuickActionBarUtilities.h"

#include "ui/kit/ActivityIndicator.h"

#include <QCloseEvent>
#include <QVBoxLayout>

namespace corvane::ui {

Debouncer::Debouncer(std::chrono::milliseconds interval, QObject* parent)
    : QObject(parent)
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(interval);
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (m_action) {
            // Moved out and cleared before it runs, so an action that calls call() again keeps its
            // follow-up, which a later clear would wipe.
            std::function<void()> action = std::move(m_action);
            m_action = nullptr;
            action();
        }
    });
}

void Debouncer::call(std::function<void()> action)
{
    m_action = std::move(action);
    m_timer.start();
}

void Debouncer::cancel()
{
    m_timer.stop();
    m_action = nullptr;
}

DelayedSpinner::DelayedSpinner(QWidget* parent)
    : QWidget(parent)
    , m_spinner(new ActivityIndicator(this, 20))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_spinner);
    m_spinner->setAnimating(true);
    m_spinner->hide();
    m_delay.setSingleShot(true);
    m_delay.setInterval(250);
    connect(&m_delay, &QTimer::timeout, m_spinner, &QWidget::show);
}

void DelayedSpinner::start()
{
    m_delay.start();
}

void DelayedSpinner::stop()
{
    m_delay.stop();
    m_spinner->hide();
}

bool DelayedSpinner::isSpinning() const
{
    return m_spinner->isVisible();
}

EphemeralWindow::EphemeralWindow(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint)
{ }

void EphemeralWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible()) {
        close();
    }
}

void EphemeralWindow::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    if (!m_reported) {
        // Set before the signal goes out and not reset here, so a window shown and closed again
        // emits nothing the second time.
        m_reported = true;
        Q_EMIT closedOnce();
    }
}

} // namespace corvane::ui

#include "moc_QuickActionBarUtilities.cpp"
