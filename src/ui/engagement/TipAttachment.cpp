/*
 * Stores tip settings as dynamic properties on the widgets themselves, so they need no subclass
 * and the settings go when the widget does. Setters write a property and the matching getters read
 * it back. Pages that make room are also listed in one static list, which pagesMakingRoomFor
 * filters by window and tip name.
 */
#include "ui/engagement/TipAttachment.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>

namespace corvane::ui {

namespace tip_attachment_detail {
const char* const tipProperty = "inAppTip";
const char* const tipArrowProperty = "inAppTipArrowEdge";
const char* const tipHeldProperty = "inAppTipHeld";
const char* const tipRoomProperty = "inAppTipRoom";
const char* const tipRoomEndProperty = "inAppTipRoomEnd";

/// The pages that said they make room, few and long-lived: a card looks here rather than through
/// every widget of its window.
QList<QPointer<QWidget>>& roomPages()
{
    static QList<QPointer<QWidget>> pages;
    return pages;
}
} // namespace tip_attachment_detail

void attachTip(QWidget* control, chat::InAppTip tip)
{
    // A control carries one tip: attaching another overwrites the first.
    control->setProperty(tip_attachment_detail::tipProperty, chat::inAppTip::name(tip));
    control->setProperty(tip_attachment_detail::tipArrowProperty, int(chat::inAppTip::arrowEdge(tip)));
}

std::optional<chat::InAppTip> attachedTip(const QWidget* control)
{
    return chat::inAppTip::fromName(control->property(tip_attachment_detail::tipProperty).toString());
}

void holdTip(QWidget* control, bool held)
{
    // Only a change is written: the control's anchor looks again at every write.
    if (isTipHeld(control) != held) {
        control->setProperty(tip_attachment_detail::tipHeldProperty, held);
    }
}

bool isTipHeld(const QWidget* control)
{
    // A control never held has no such property, and an invalid QVariant reads as false.
    return control->property(tip_attachment_detail::tipHeldProperty).toBool();
}

void makeRoomForTip(QWidget* page, chat::InAppTip tip, TipRoom room)
{
    using namespace tip_attachment_detail;
    page->setProperty(tipRoomProperty, chat::inAppTip::name(tip));
    page->setProperty(tipRoomEndProperty, int(room));
    // Destroyed pages leave null entries that are dropped only here, so readers of the list still
    // check for null.
    roomPages().removeIf([](const QPointer<QWidget>& gone) { return gone.isNull(); });
    // A repeated call replaces the page's tip and end above but adds no second entry.
    if (!roomPages().contains(page)) {
        roomPages().append(page);
    }
}

TipRoom tipRoomOf(const QWidget* page)
{
    // An unset property or any value other than foot reads as top.
    return page->property(tip_attachment_detail::tipRoomEndProperty).toInt() == int(TipRoom::foot) ? TipRoom::foot
                                                                                                   : TipRoom::top;
}

QList<QWidget*> pagesMakingRoomFor(chat::InAppTip tip, const QWidget* window)
{
    using namespace tip_attachment_detail;
    QList<QWidget*> pages;
    for (const QPointer<QWidget>& page : std::as_const(roomPages())) {
        // QWidget::window() gives the enclosing window, so passing a plain child widget as
        // `window` matches nothing.
        if (page && page->window() == window
            && page->property(tipRoomProperty).toString() == chat::inAppTip::name(tip)) {
            pages.append(page);
        }
    }
    return pages;
}

} // namespace corvane::ui
