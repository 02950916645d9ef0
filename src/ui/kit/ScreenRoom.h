#pragma once

#include <QList>
#include <QRect>

class QLabel;
class QScreen;
class QWidget;

namespace corvane::ui {

/// `frame` moved the least so that it lies inside `room` (its top-left edge wins when it is
/// larger than the room).
QRect movedInto(const QRect& frame, const QRect& room);

/// The usable area of the screen that holds `point`, or of the primary screen when none does.
QRect screenRoomAt(const QPoint& point);

/// Moves a shown top-level window (a sheet, a panel) so that its frame, title bar included, lies
/// on its screen's usable area: the desktop centres a sheet over its window, which may leave
/// its foot, and so its buttons, under the screen's edge.
void keepOnScreen(QWidget* window);

/// As `keepOnScreen`, for a window opened at its screen's whole usable size: the desktop's title
/// bar and borders come on top of that size, so the window gives up as much as they take.
void fitOnScreen(QWidget* window);

/// How many controls of `within` (buttons, fields, choosers, tab bars, rows that take a click) `area`, in its
/// coordinates, would lie over where they show; those of `layer` (the thing to be laid there)
/// are its own and not counted.
int controlsCoveredBy(const QWidget* within, const QRect& area, const QWidget* layer);

/// Where the controls (as `controlsCoveredBy` counts them) of `within` show, in its coordinates,
/// one rectangle each; those of `layer` are left out.
QList<QRect> controlAreasOf(const QWidget* within, const QWidget* layer);
/// Where the words of the labels of `within` show, in its coordinates, one rectangle per label;
/// those of `layer` are left out. A layer over them cuts what the user reads, as over a control it
/// takes what the user clicks.
QList<QRect> wordAreasOf(const QWidget* within, const QWidget* layer);
/// How many of `areas` `area` lies over.
int countOverlapping(const QList<QRect>& areas, const QRect& area);

/// Where `label`'s words are drawn, in its coordinates: a label laid out wider than its text
/// shows nothing in the rest.
QRect wordsOf(const QLabel* label);

/// Marks `room`, an empty widget in its window's layout, as where the banners shown over that
/// window go: a window whose content fills it all (a list to its foot) gives them a place of their
/// own rather than have them drawn over that content. The room shows only while a banner is up.
void markBannerRoom(QWidget* room);
/// The room `window` keeps for its banners; none when it keeps none.
QWidget* bannerRoomOf(const QWidget* window);

/// The height a window's frame adds to its content, once the window is on screen.
int frameExtraHeight(const QWidget* window);

} // namespace corvane::ui
