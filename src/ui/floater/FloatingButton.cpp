/*
 * Offers a mark button with a drop-down of writing actions, and a separate event filter that
 * reports presses on a widget. Clicking the mark flips a flag that decides whether the menu is
 * shown or hidden; the menu's action signal is passed on as the button's own. The filter watches
 * its target's mouse events and emits signals without consuming them.
 */
#include "ui/floater/FloatingButton.h"

#include "foundation/DebugLog.h"
#include "ui/floater/MarkButton.h"
#include "ui/kit/ButtonStyles.h"

#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace corvane::ui {

MenuItemsView::MenuItemsView(QWidget* parent)
    : QFrame(parent, Qt::Popup)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 5, 2, 10);
    auto* header = new QLabel(QString(), this);
    layout->addWidget(header);
    const struct
    {
        const char* title;
        const char* symbol;
    } entries[] = { { "Professional", "highlighter" }, { "Friendly", "highlighter" }, { "Viral mode", "highlighter" },
        { "Continue", "ellipsis" }, { "Fix grammar", "wand.and.rays" }, { "Smart reply", "arrowshape.turn.up.left" },
        { "Smart write", "bolt" } };
    for (const auto& entry : entries) {
        auto* button
            = new FloatingMenuItem(QString::fromUtf8(entry.title), QString::fromUtf8(entry.symbol), false, this);
        layout->addWidget(button);
        if (button->text() == u"Professional") {
            connect(button, &QAbstractButton::clicked, this,
                [this] { Q_EMIT writingActionRequested(QStringLiteral("Professional")); });
        } else if (button->text() == u"Smart reply") {
            connect(button, &QAbstractButton::clicked, this, [] { print(QStringLiteral("Smart reply chosen")); });
        }
    }
    setFixedWidth(150);
}

QList<FloatingMenuItem*> MenuItemsView::entries() const
{
    return findChildren<FloatingMenuItem*>();
}

FloatingButton::FloatingButton(QWidget* parent)
    : QWidget(parent)
    , m_button(new MarkButton(15, this))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_button);
    m_button->setFixedSize(32, 32);
    connect(m_button, &QAbstractButton::clicked, this, [this] {
        m_showingPopover = !m_showingPopover;
        // The menu is made on the first click and kept, so its signal is connected once and not
        // again at each opening.
        if (!m_menu) {
            m_menu = new MenuItemsView(this);
            connect(m_menu, &MenuItemsView::writingActionRequested, this, &FloatingButton::writingActionRequested);
        }
        if (m_showingPopover) {
            // A popup is a window of its own and is placed in screen coordinates, here with its
            // top-left corner at the button's bottom-left.
            m_menu->move(mapToGlobal(QPoint(0, height())));
            m_menu->show();
        } else {
            m_menu->hide();
        }
    });
}

PressActions::PressActions(QWidget* target)
    : QObject(target)
{
    target->installEventFilter(this);
}

bool PressActions::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        m_down = true;
        Q_EMIT pressed();
        break;
    case QEvent::MouseMove:
        // Moves count just while a press is held, as a widget with mouse tracking gets moves
        // without one. A press, two moves and a release give three pressed signals and one
        // released.
        if (m_down) {
            Q_EMIT pressed();
        }
        break;
    case QEvent::MouseButtonRelease:
        if (m_down) {
            m_down = false;
            Q_EMIT released();
        }
        break;
    default:
        break;
    }
    // The base returns false, so the target still gets the event.
    return QObject::eventFilter(watched, event);
}

} // namespace corvane::ui

#include "moc_FloatingButton.cpp"
