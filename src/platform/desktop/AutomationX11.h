#pragma once

#include <memory>

// Xlib's own type; declared here so that no X11 header (and its macros) reaches other files.
struct _XDisplay;

namespace corvane::x11 {

/// A connection of our own to the X server, closed with the object. Null where there is no X11
/// session (Wayland without DISPLAY, a headless test run).
struct DisplayCloser
{
    void operator()(_XDisplay* display) const;
};
using DisplayPtr = std::unique_ptr<_XDisplay, DisplayCloser>;

/// Opens the display named by DISPLAY; null when there is none or it cannot be reached, and
/// under a Wayland session, whose own windows X11 cannot see.
DisplayPtr openDisplay();

} // namespace corvane::x11
