#pragma once

// What another application shows on screen, read as a screen reader reads it: its windows and the
// controls in them through the accessibility bus, with their places on screen. No AT-SPI or GLib
// header leaks from here (their macros clash with Qt).

#include <QRect>
#include <QString>

#include <optional>
#include <vector>

namespace corvane::desktop {

struct Control
{
    /// The toolkit's role name ("push button", "text", "menu item", "frame"…).
    QString role;
    QString name;
    /// The text a text control holds (cut at a few thousand characters); empty for other controls.
    QString text;
    QRect frame;
    /// The top-level window it is in (its frame), so a test can tell a dialog from the window behind it.
    QString window;
    bool focused = false;
    /// A check box or toggle that is on.
    bool checked = false;
    /// Opens and closes what it holds (a group of a list, a button with a popup), and is open now.
    bool expandable = false;
    bool expanded = false;
    /// How deep in its window's tree: what follows a control deeper than it is inside it.
    int depth = 0;
};

/// Every control of the application with that process id that is showing on screen, windows first
/// in the order the bus lists them, each followed by what it contains.
std::vector<Control> showingControls(qint64 processId);

/// One line per control, for a failure message.
QString describeControls(const std::vector<Control>& controls);

} // namespace corvane::desktop
