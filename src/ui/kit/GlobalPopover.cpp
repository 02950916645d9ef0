#include "ui/kit/GlobalPopover.h"

#include "ui/kit/CustomPopover.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>
#include <QWindow>

namespace corvane::ui {

PopoverViewController::PopoverViewController(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("popoverContent"));
    auto* column = new QVBoxLayout(this);
    for (int number = 1; number <= 3; ++number) {
        auto* button = new QRadioButton(QStringLiteral("Radio Button %1").arg(number), this);
        connect(button, &QRadioButton::clicked, this, &PopoverViewController::radioButtonTapped);
        m_radioButtons.append(button);
        column->addWidget(button);
    }
    m_textField = new QLineEdit(this);
    m_textField->setPlaceholderText(QStringLiteral("Enter text here"));
    column->addWidget(m_textField);
    m_submitButton = new QPushButton(QStringLiteral("Submit"), this);
    connect(m_submitButton, &QPushButton::clicked, this, &PopoverViewController::submitButtonTapped);
    column->addWidget(m_submitButton);
}

DetachedWindowController::DetachedWindowController(QWidget* content, QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_content(content)
{
    setObjectName(QStringLiteral("detachedPopoverWindow"));
    setWindowTitle(QStringLiteral("Popover"));
    auto* column = new QVBoxLayout(this);
    content->setParent(this);
    column->addWidget(content);
}

void DetachedWindowController::closeEvent(QCloseEvent* event)
{
    Q_EMIT willClose();
    QWidget::closeEvent(event);
}

void DetachedWindowController::mousePressEvent(QMouseEvent* event)
{
    // Only a press on the content's ground reaches here: its controls keep theirs.
    if (event->button() == Qt::LeftButton) {
        m_grab = event->globalPosition().toPoint() - pos();
    }
    QWidget::mousePressEvent(event);
}

void DetachedWindowController::mouseMoveEvent(QMouseEvent* event)
{
    if (m_grab && (event->buttons() & Qt::LeftButton)) {
        move(event->globalPosition().toPoint() - *m_grab);
    }
    QWidget::mouseMoveEvent(event);
}

void DetachedWindowController::mouseReleaseEvent(QMouseEvent* event)
{
    if (m_grab && event->button() == Qt::LeftButton) {
        m_grab.reset();
        Q_EMIT droppedAt(event->globalPosition().toPoint());
    }
    QWidget::mouseReleaseEvent(event);
}

GlobalPopover::GlobalPopover(QWidget* parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("globalPopover"));
    auto* column = new QVBoxLayout(this);
    m_windowType = new QButtonGroup(this);
    auto* kinds = new QHBoxLayout;
    auto* attached = new QRadioButton(QStringLiteral("Popover"), this);
    auto* detachable = new QRadioButton(QStringLiteral("Detachable"), this);
    attached->setChecked(true);
    m_windowType->addButton(attached, 0);
    m_windowType->addButton(detachable, 1);
    kinds->addWidget(attached);
    kinds->addWidget(detachable);
    kinds->addStretch(1);
    column->addLayout(kinds);
    auto* buttons = new QHBoxLayout;
    m_showButton = new QPushButton(QStringLiteral("Show"), this);
    m_hideButton = new QPushButton(QStringLiteral("Hide"), this);
    m_detachButton = new QPushButton(QStringLiteral("Detach"), this);
    m_hideButton->setEnabled(false);
    m_detachButton->setEnabled(false);
    buttons->addWidget(m_showButton);
    buttons->addWidget(m_hideButton);
    buttons->addWidget(m_detachButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    connect(m_showButton, &QAbstractButton::clicked, this, [this] { showPopover(this); });
    connect(m_hideButton, &QAbstractButton::clicked, this, &GlobalPopover::hidePopover);
    connect(m_detachButton, &QAbstractButton::clicked, this, &GlobalPopover::detach);
    // Turning to another window than the popover's and the one it belongs to closes it.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (!isPopoverShown() || !focused) {
            return;
        }
        const QWidget* anchor = m_anchor ? m_anchor->window() : nullptr;
        if (focused != m_popover->windowHandle() && (!anchor || focused != anchor->windowHandle())) {
            closePopover(CloseReason::standard);
        }
    });
}

GlobalPopover::~GlobalPopover() = default;

CustomPopover* GlobalPopover::popover()
{
    if (!m_popover) {
        m_popoverContent = new PopoverViewController;
        m_popover = new CustomPopover(m_popoverContent, this);
        m_popover->setObjectName(QStringLiteral("popover"));
        m_popover->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
        m_popover->installEventFilter(this);
    }
    return m_popover;
}

PopoverViewController* GlobalPopover::popoverContent()
{
    popover();
    return m_popoverContent;
}

DetachedWindowController* GlobalPopover::detachedWindowController()
{
    if (!m_detached) {
        m_detached = new DetachedWindowController(new PopoverViewController, this);
        connect(m_detached, &DetachedWindowController::willClose, this, &GlobalPopover::detachedWindowWillClose);
        connect(m_detached, &DetachedWindowController::droppedAt, this, &GlobalPopover::reattachIfOver);
    }
    return m_detached;
}

bool GlobalPopover::isPopoverShown() const
{
    return m_popover && m_popover->isVisible();
}

bool GlobalPopover::detachable() const
{
    return m_windowType->checkedId() == 1;
}

void GlobalPopover::showPopover(QWidget* sender)
{
    if (m_detached && m_detached->isVisible()) {
        m_detached->raise();
        m_detached->activateWindow();
        return;
    }
    if (!sender) {
        return;
    }
    m_anchor = sender->window();
    CustomPopover* card = popover();
    card->adjustSize();
    m_placed = m_anchor->mapToGlobal(QPoint(0, m_anchor->height()));
    card->move(m_placed);
    card->show();
    card->raise();
    didShow();
}

void GlobalPopover::hidePopover()
{
    if (isPopoverShown()) {
        closePopover(CloseReason::standard);
    } else if (m_detached && m_detached->isVisible()) {
        m_detached->close();
    }
}

void GlobalPopover::detach()
{
    DetachedWindowController* window = detachableWindow();
    if (!window) {
        return;
    }
    if (isPopoverShown()) {
        // The content goes on where the popover stood.
        window->move(m_popover->pos());
        closePopover(CloseReason::detachToWindow);
    }
    window->show();
    window->raise();
    window->activateWindow();
}

DetachedWindowController* GlobalPopover::detachableWindow()
{
    m_detachButton->setEnabled(false);
    return detachable() ? detachedWindowController() : nullptr;
}

void GlobalPopover::closePopover(CloseReason reason)
{
    if (!isPopoverShown()) {
        return;
    }
    m_grab.reset();
    m_popover->hide();
    didClose(reason);
}

void GlobalPopover::didShow()
{
    m_hideButton->setEnabled(true);
    m_detachButton->setEnabled(detachable());
    Q_EMIT popoverDidShow();
}

void GlobalPopover::didClose(CloseReason reason)
{
    // Gone off into its window, the popover's content is still up: hiding it stays possible.
    if (reason == CloseReason::standard) {
        m_hideButton->setEnabled(false);
        m_detachButton->setEnabled(false);
    }
    Q_EMIT popoverDidClose(reason);
}

void GlobalPopover::detachedWindowWillClose()
{
    m_hideButton->setEnabled(false);
}

void GlobalPopover::reattachIfOver(QPoint point)
{
    if (!m_anchor || !m_anchor->frameGeometry().contains(point)) {
        return;
    }
    m_detached->close();
    showPopover(m_anchor);
}

bool GlobalPopover::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_popover) {
        return QWidget::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::KeyPress:
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            closePopover(CloseReason::standard);
            return true;
        }
        break;
    case QEvent::MouseButtonPress: {
        // A press on the card's ground (its controls keep theirs) takes the popover along.
        auto* press = static_cast<QMouseEvent*>(event);
        if (press->button() == Qt::LeftButton) {
            m_placed = m_popover->pos();
            m_grab = press->globalPosition().toPoint() - m_placed;
            return true;
        }
        break;
    }
    case QEvent::MouseMove: {
        auto* move = static_cast<QMouseEvent*>(event);
        if (m_grab && (move->buttons() & Qt::LeftButton)) {
            m_popover->move(move->globalPosition().toPoint() - *m_grab);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease: {
        if (!m_grab) {
            break;
        }
        m_grab.reset();
        const QPoint droppedAt = m_popover->pos();
        DetachedWindowController* window
            = (droppedAt - m_placed).manhattanLength() >= detachDistance && popoverShouldDetach() ? detachableWindow()
                                                                                                  : nullptr;
        if (!window) {
            // Not far enough, or not a kind that detaches: back to its place.
            m_popover->move(m_placed);
            return true;
        }
        window->move(droppedAt);
        closePopover(CloseReason::detachToWindow);
        window->show();
        window->raise();
        window->activateWindow();
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace corvane::ui

#include "moc_GlobalPopover.cpp"
