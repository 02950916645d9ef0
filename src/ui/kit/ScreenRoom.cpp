/*
 * Works out what an overlay would cover inside a widget and keeps windows within their screen. The
 * area functions give rectangles in the coordinates of the widget searched, clipped by the parents
 * between, and leave out the overlay's own parts. The window functions work on the outer frame in
 * screen coordinates, shrinking before moving. A dynamic property marks the widget that serves as
 * banner room, so it can be found again from its window alone.
 */
#include "ui/kit/ScreenRoom.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QTabBar>
#include <QWidget>

#include <algorithm>

namespace corvane::ui {

namespace {
// The part of `widget`'s rectangle `shown` (in its own coordinates) its parents leave, in
// `within`'s coordinates.
QRect leftShown(const QWidget* widget, const QRect& shown, const QWidget* within)
{
    // mapTo needs `within` to be a parent of the widget, which holds for widgets found through its
    // findChildren.
    QRect part(widget->mapTo(within, shown.topLeft()), shown.size());
    for (const QWidget* up = widget->parentWidget(); up && up != within; up = up->parentWidget()) {
        // A row 30 high that starts at 90 in a parent 100 high keeps 10. With nothing in common
        // the result is empty, and callers drop it.
        part &= QRect(up->mapTo(within, QPoint(0, 0)), up->size());
    }
    return part;
}

bool isOwnPart(const QWidget* widget, const QWidget* layer)
{
    // The layer is compared by itself because isAncestorOf does not count a widget as its own
    // ancestor. Without a layer nothing is left out.
    return layer && (widget == layer || layer->isAncestorOf(widget));
}
} // namespace

QList<QRect> controlAreasOf(const QWidget* within, const QWidget* layer)
{
    QList<QRect> areas;
    // A child without a cursor of its own reports its parent's, so WA_SetCursor is tested too;
    // otherwise each label in a clickable row would count as another control.
    for (const QWidget* control : within->findChildren<QWidget*>()) {
        // A row that answers a click (the sidebar's entries) shows it by its own pointing hand.
        const bool isControl = qobject_cast<const QAbstractButton*>(control) || qobject_cast<const QLineEdit*>(control)
            || qobject_cast<const QComboBox*>(control) || qobject_cast<const QTabBar*>(control)
            || (control->testAttribute(Qt::WA_SetCursor) && control->cursor().shape() == Qt::PointingHandCursor);
        // isVisibleTo asks whether the control would show if `within` did, so areas can be taken
        // before the window is shown.
        if (!isControl || !control->isVisibleTo(within) || isOwnPart(control, layer)) {
            continue;
        }
        // The part its parents leave of it: a row scrolled out of its list covers nothing.
        if (const QRect shown = leftShown(control, control->rect(), within); !shown.isEmpty()) {
            areas.append(shown);
        }
    }
    return areas;
}

QList<QRect> wordAreasOf(const QWidget* within, const QWidget* layer)
{
    QList<QRect> areas;
    for (const QLabel* label : within->findChildren<QLabel*>()) {
        if (label->text().trimmed().isEmpty() || !label->isVisibleTo(within) || isOwnPart(label, layer)) {
            continue;
        }
        // Only the words count, so an overlay may lie over the blank part of a wide label.
        if (const QRect shown = leftShown(label, wordsOf(label), within); !shown.isEmpty()) {
            areas.append(shown);
        }
    }
    return areas;
}

int countOverlapping(const QList<QRect>& areas, const QRect& area)
{
    return int(
        std::count_if(areas.begin(), areas.end(), [&area](const QRect& shown) { return shown.intersects(area); }));
}

int controlsCoveredBy(const QWidget* within, const QRect& area, const QWidget* layer)
{
    return countOverlapping(controlAreasOf(within, layer), area);
}

QRect wordsOf(const QLabel* label)
{
    const QRect room
        = label->contentsRect().adjusted(label->margin(), label->margin(), -label->margin(), -label->margin());
    const int flags = int(label->alignment()) | (label->wordWrap() ? int(Qt::TextWordWrap) : 0);
    // The alignment flags place the result where the text stands: a word 40 wide, right-aligned in
    // a room of 100, starts at 60. Text larger than the room is cut to it.
    return label->fontMetrics().boundingRect(room, flags, label->text()) & room;
}

QRect movedInto(const QRect& frame, const QRect& room)
{
    // An empty room, such as screenRoomAt gives when there is no screen, leaves the frame where it
    // is.
    if (room.isEmpty()) {
        return frame;
    }
    QRect moved = frame;
    // QRect's right() is left + width - 1, hence the + 1. In a room from 0 to 999, a frame 300
    // wide at 900 moves to 700. One 1200 wide at 50 gets -200 from the inner min, and the outer
    // max then holds it at 0, so the left edge stays in view.
    moved.moveLeft(std::max(room.left(), std::min(frame.left(), room.right() + 1 - frame.width())));
    moved.moveTop(std::max(room.top(), std::min(frame.top(), room.bottom() + 1 - frame.height())));
    return moved;
}

QRect screenRoomAt(const QPoint& point)
{
    const QScreen* screen = QGuiApplication::screenAt(point);
    // A point in a gap between screens belongs to none, so the primary screen stands in.
    if (!screen) {
        screen = QGuiApplication::primaryScreen();
    }
    return screen ? screen->availableGeometry() : QRect();
}

void keepOnScreen(QWidget* window)
{
    if (!window || !window->isWindow()) {
        return;
    }
    const QScreen* screen = window->screen();
    if (!screen) {
        return;
    }
    const QRect frame = window->frameGeometry();
    const QRect moved = movedInto(frame, screen->availableGeometry());
    if (moved.topLeft() != frame.topLeft()) {
        // move() places the frame's corner, not the content's, so the corner taken from
        // frameGeometry fits as it is.
        window->move(moved.topLeft());
    }
}

void fitOnScreen(QWidget* window)
{
    if (!window || !window->isWindow() || !window->screen()) {
        return;
    }
    const QSize room = window->screen()->availableGeometry().size();
    const QSize frame = window->frameGeometry().size();
    const QSize excess(std::max(0, frame.width() - room.width()), std::max(0, frame.height() - room.height()));
    if (excess.width() > 0 || excess.height() > 0) {
        // resize() takes the size without the frame, so the excess is subtracted instead of
        // setting the room's size. A frame 1100 wide around 1080 of content, in a room of 1000,
        // gives 980.
        window->resize(window->size() - excess);
    }
    keepOnScreen(window);
}

namespace {
const char* const bannerRoomProperty = "corvaneBannerRoom";
}

void markBannerRoom(QWidget* room)
{
    room->setProperty(bannerRoomProperty, true);
    room->hide();
}

QWidget* bannerRoomOf(const QWidget* window)
{
    if (!window) {
        return nullptr;
    }
    for (QWidget* child : window->findChildren<QWidget*>()) {
        // findChildren also reaches into dialogs parented to this window; comparing window() keeps
        // their banner rooms out.
        if (child->property(bannerRoomProperty).toBool() && child->window() == window) {
            return child;
        }
    }
    return nullptr;
}

int frameExtraHeight(const QWidget* window)
{
    // A frame 830 high around a content of 800 gives 30; without a window the answer is 0.
    return window ? std::max(0, window->frameGeometry().height() - window->height()) : 0;
}

} // namespace corvane::ui
