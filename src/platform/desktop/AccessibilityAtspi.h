#pragma once

#include "platform/Accessibility.h"

#include <memory>

namespace corvane {

class Clipboard;

/// The desktop's accessibility service: AT-SPI where the accessibility bus answers (every read
/// bounded by a time-out); otherwise, where an X11 PRIMARY selection exists, a focused element
/// that offers only the selected text; otherwise unavailable. `selection` may be null and must
/// outlive the result.
std::unique_ptr<Accessibility> createDesktopAccessibility(Clipboard* selection);

} // namespace corvane
