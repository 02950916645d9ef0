/*
 * Puts up a quick action window for its caller, keeps the settings that outlive one window, and
 * passes the window's searches and reports on to the content source. `present` picks a frame, sets
 * up a new window and shows it; the window's signals then bring back the check box state and the
 * close. On close the window pointer is cleared before the caller's close action runs, so that
 * action may present again.
 */
#include "ui/overlay/TamselQuickActionBar.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QScreen>

namespace corvane::ui {

TamselQuickActionBar::TamselQuickActionBar(QObject* parent)
    : QObject(parent)
{ }

TamselQuickActionBar::~TamselQuickActionBar()
{
    // The window must not report to a bar that is gone.
    if (m_window) {
        // Cuts the signal connections first, so deleting a shown window here runs neither
        // `windowClosed` nor the caller's close action.
        m_window->disconnect(this);
        delete m_window.data();
    }
}

void TamselQuickActionBar::present(Presentation presentation)
{
    width = presentation.width;
    height = presentation.height;
    m_onCloseCallback = std::move(presentation.didClose);
    std::optional<QRect> frame;
    if (presentation.parentWindow) {
        // `window()` climbs to the top-level widget, so any nested widget may be given as the
        // parent.
        frame = presentation.parentWindow->window()->frameGeometry();
    } else if (presentation.screen) {
        frame = presentation.screen;
    } else if (const QScreen* primary = QGuiApplication::primaryScreen()) {
        frame = primary->geometry();
    }
    if (!frame) {
        return;
    }
    auto* window = new QuickActionBarWindow(*this);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setResultArea(width, height);
    window->setShowKeyboardShortcuts(presentation.showKeyboardShortcuts);
    window->setEmptyHint(std::move(presentation.emptyHint));
    // Read once here: a later change of `requiredClickCount` counts from the next `present`.
    window->setRunsOnSingleClick(requiredClickCount == RequiredClickCount::single);
    window->move(inplace::quickActionBarOrigin(*frame, width));
    connect(window, &QuickActionBarWindow::openWindowToggled, this, [this](bool on) { m_checkBoxSelected = on; });
    connect(window, &EphemeralWindow::closedOnce, this, &TamselQuickActionBar::windowClosed);
    // Set before the window is shown, so results provided while it is being presented are not
    // dropped for want of a window.
    m_window = window;
    // The placeholder is the caller's, even when that is none.
    window->field()->setPlaceholderText(presentation.placeholderText);
    window->present(QString(), m_checkBoxSelected, presentation.initialSearchText);
}

void TamselQuickActionBar::cancel()
{
    if (m_window) {
        m_window->close();
    }
}

void TamselQuickActionBar::provideResultIdentifiers(const QList<inplace::QuickFilter>& items)
{
    if (m_window) {
        m_window->provideResults(items);
    }
}

std::optional<QString> TamselQuickActionBar::currentSearchText() const
{
    if (!m_window) {
        return std::nullopt;
    }
    return m_window->currentSearchText();
}

void TamselQuickActionBar::setCheckBoxSelected(bool selected)
{
    // Kept even with no window, as the starting state of the next one.
    m_checkBoxSelected = selected;
    if (m_window) {
        m_window->setOpenWindow(selected);
    }
}

void TamselQuickActionBar::windowClosed()
{
    m_window = nullptr;
    if (m_onCloseCallback) {
        // The action is moved out and the member emptied before the call, so it runs once and a
        // `present` made inside it can store a new action without losing it.
        std::function<void()> callback = std::move(m_onCloseCallback);
        m_onCloseCallback = nullptr;
        callback();
    }
}

void TamselQuickActionBar::itemsForSearchTermTask(std::shared_ptr<inplace::SearchTask> task)
{
    if (contentSource) {
        contentSource->itemsForSearchTermTask(std::move(task));
    }
}

void TamselQuickActionBar::activated(const inplace::QuickFilter& item, bool openWindow)
{
    if (contentSource) {
        contentSource->activated(item, openWindow);
    }
}

void TamselQuickActionBar::entered(const QString& instruction, bool openWindow)
{
    if (contentSource) {
        contentSource->entered(instruction, openWindow);
    }
}

void TamselQuickActionBar::cancelled()
{
    if (contentSource) {
        contentSource->cancelled();
    }
}

} // namespace corvane::ui

#include "moc_TamselQuickActionBar.cpp"
