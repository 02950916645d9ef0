#pragma once

class QWidget;

namespace corvane::ui {

/// Whether the desktop shows the see-through parts of windows (a compositor draws it). Said once at
/// launch from the window system; true until then, as on every composited desktop.
void setDesktopComposites(bool composites);
bool desktopComposites();

/// Gives a frameless floating window (a palette, a badge, a bubble) a see-through background where
/// the desktop shows one, so its rounded corners and shadows fall on what is under it. Without a
/// compositor those parts would come out black, so the window is painted in its window colour.
void makeSeeThrough(QWidget* window);

} // namespace corvane::ui
