/*
 * Drives one piece of content in two forms, a popover and a window of its own, and keeps the Hide
 * and Detach buttons in step with them. Both forms are made on demand, each with its own content
 * widget, so nothing entered in one carries over to the other. The popover's show and hide events
 * come back through the event filter, and that is where its button changes start. The reason held
 * in m_closing tells the filter whether the popover is going away for good or giving way to the
 * window.
 */
#include "ui/shell/GlobalPopover.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace corvane::ui {

PopoverViewController::PopoverViewController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("popoverViewController"));
    auto* layout = new QVBoxLayout(this);
    for (int number = 1; number <= 3; ++number) {
        auto* button = new QRadioButton(QStringLiteral("Radio Button %1").arg(number), this);
        connect(button, &QRadioButton::clicked, this, &PopoverViewController::radioButtonTapped);
        m_radioButtons.append(button);
        layout->addWidget(button);
    }
    m_textField = new QLineEdit(this);
    m_textField->setPlaceholderText(QStringLiteral("Enter text here"));
    layout->addWidget(m_textField);
    m_submitButton = new QPushButton(QStringLiteral("Submit"), this);
    connect(m_submitButton, &QPushButton::clicked, this, &PopoverViewController::submitButtonTapped);
    layout->addWidget(m_submitButton);
}

DetachedWindowController::DetachedWindowController(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_content(new PopoverViewController(this))
{
    setObjectName(QStringLiteral("DetachedWindowController"));
    setWindowTitle(QStringLiteral("Corvane"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_content);
}

void DetachedWindowController::closeEvent(QCloseEvent* event)
{
    // Sent before the base class handles the event, so listeners run while the window is still up.
    Q_EMIT windowWillClose();
    QWidget::closeEvent(event);
}

GlobalPopover::GlobalPopover(QWidget* parent)
    : QWidget(parent)
    , m_windowTypeSelection(new QButtonGroup(this))
    , m_showButton(new QPushButton(QStringLiteral("Show"), this))
    , m_hideButton(new QPushButton(QStringLiteral("Hide"), this))
    , m_detachButton(new QPushButton(QStringLiteral("Detach"), this))
{
    setObjectName(QStringLiteral("globalPopover"));
    auto* layout = new QVBoxLayout(this);
    auto* normal = new QRadioButton(QStringLiteral("Normal"), this);
    auto* detachable = new QRadioButton(QStringLiteral("Detachable"), this);
    // The ids are given by hand because selectedWindowTypeRow() returns them as row numbers; ids
    // chosen by QButtonGroup would be negative.
    m_windowTypeSelection->addButton(normal, 0);
    m_windowTypeSelection->addButton(detachable, 1);
    normal->setChecked(true);
    layout->addWidget(normal);
    layout->addWidget(detachable);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_showButton);
    buttons->addWidget(m_hideButton);
    buttons->addWidget(m_detachButton);
    layout->addLayout(buttons);
    // Nothing is shown yet; popoverDidShow() enables them.
    m_hideButton->setEnabled(false);
    m_detachButton->setEnabled(false);
    connect(m_showButton, &QPushButton::clicked, this, [this] { show(this); });
    connect(m_hideButton, &QPushButton::clicked, this, &GlobalPopover::hide);
    connect(m_detachButton, &QPushButton::clicked, this, &GlobalPopover::detach);
}

GlobalPopover::~GlobalPopover()
{
    // Gone before the base destructor, so their hiding reaches no half-destroyed filter.
    if (m_popover) {
        m_popover->removeEventFilter(this);
        delete m_popover.data();
    }
    if (m_detached) {
        // Cut off first, so nothing the window does while it is being destroyed calls back into
        // this object.
        disconnect(m_detached, nullptr, this, nullptr);
        delete m_detached.data();
    }
}

QWidget* GlobalPopover::popover()
{
    if (!m_popover) {
        auto* popover = new QWidget(this, Qt::Popup);
        popover->setObjectName(QStringLiteral("dashboardPopover"));
        auto* layout = new QVBoxLayout(popover);
        layout->addWidget(new PopoverViewController(popover));
        // Installed before the first show, so that show already updates the buttons.
        popover->installEventFilter(this);
        m_popover = popover;
    }
    return m_popover;
}

DetachedWindowController* GlobalPopover::detachedWindowController()
{
    if (!m_detached) {
        m_detached = new DetachedWindowController(this);
        connect(m_detached, &DetachedWindowController::windowWillClose, this, &GlobalPopover::detachedWindowWillClose);
    }
    return m_detached;
}

void GlobalPopover::show(QWidget* sender)
{
    // A visible detached window takes the place of the popover, so Show does not open a second
    // form beside it.
    if (m_detached && m_detached->isVisible()) {
        m_detached->raise();
        m_detached->activateWindow();
        return;
    }
    QWidget* shown = popover();
    if (sender) {
        // Sized before it is placed and shown. With a sender 40 high whose top-left corner is at
        // (100, 200) on screen, the popover opens at (100, 240); a null sender leaves the position
        // alone.
        shown->adjustSize();
        shown->move(sender->mapToGlobal(QPoint(0, sender->height())));
    }
    shown->show();
}

// Acts on the popover or the detached window, not on this widget. It conceals QWidget::hide(),
// which is not virtual, so a call through a QWidget pointer hides the panel itself.
void GlobalPopover::hide()
{
    if (isPopoverShown()) {
        closePopover(CloseReason::standard);
    } else if (m_detached && m_detached->isVisible()) {
        m_detached->close();
    }
}

void GlobalPopover::detach()
{
    // Asked for before anything closes: with "Normal" chosen there is no window, and the popover
    // stays open.
    QWidget* window = detachableWindow();
    if (!window) {
        return;
    }
    if (isPopoverShown()) {
        // This reason leaves Hide enabled, since the window shown next can be hidden by it too.
        closePopover(CloseReason::detachToWindow);
    }
    window->show();
    window->raise();
}

void GlobalPopover::dragPopoverAway()
{
    if (!isPopoverShown() || !popoverShouldDetach()) {
        return;
    }
    // The popover is a window of its own, so this is a screen position and the detached window can
    // take it over unchanged.
    const QPoint where = m_popover->pos();
    QWidget* window = detachableWindow();
    if (!window) {
        return;
    }
    closePopover(CloseReason::detachToWindow);
    window->move(where);
    window->show();
}

QWidget* GlobalPopover::detachableWindow()
{
    // Asking for the window has a side effect: Detach is disabled even when the answer is null,
    // and stays so until a popover is shown with "Detachable" chosen.
    m_detachButton->setEnabled(false);
    if (selectedWindowTypeRow() == 1) {
        return detachedWindowController();
    }
    return nullptr;
}

void GlobalPopover::popoverDidShow()
{
    m_hideButton->setEnabled(true);
    if (selectedWindowTypeRow() == 1) {
        m_detachButton->setEnabled(true);
    }
}

void GlobalPopover::popoverDidClose(std::optional<CloseReason> reason)
{
    // An empty reason compares unequal, so it leaves the buttons alone just as detachToWindow
    // does.
    if (reason == CloseReason::standard) {
        m_hideButton->setEnabled(false);
        m_detachButton->setEnabled(false);
    }
}

void GlobalPopover::detachedWindowWillClose()
{
    // Detach needs no change here: detachableWindow() disabled it when it handed the window out.
    m_hideButton->setEnabled(false);
}

int GlobalPopover::selectedWindowTypeRow() const
{
    return m_windowTypeSelection->checkedId();
}

void GlobalPopover::closePopover(CloseReason reason)
{
    // close() delivers the hide event before it returns, so the filter reads the reason during
    // that call. It is cleared afterwards, or a later click elsewhere would be taken for a detach.
    // Callers check isPopoverShown() first, as m_popover must not be null here.
    m_closing = reason;
    m_popover->close();
    m_closing.reset();
}

bool GlobalPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_popover) {
        if (event->type() == QEvent::Show) {
            popoverDidShow();
        } else if (event->type() == QEvent::Hide) {
            // A popover closed by a click elsewhere closes the standard way.
            popoverDidClose(m_closing.value_or(CloseReason::standard));
        }
    }
    // The filter only watches: the base class returns false, so the popover still gets the event.
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane::ui

#include "moc_GlobalPopover.cpp"
