#pragma once

namespace corvane::ui {

/// Keeps the web engine from opening the graphics driver when the application starts. Linking the
/// engine makes the application open an OpenGL context at once for the pages it may show later,
/// and the driver that loads (with software rendering, a whole compiler) stays resident for as
/// long as the program runs, though most sessions show no page. Call it before the application
/// object is made; `openWebEngineGraphics` opens that context when the first page needs it.
void deferWebEngineGraphics();

/// Opens the context `deferWebEngineGraphics` held back, once; nothing when none was held back.
/// Call it on the GUI thread before the first web profile of the process is made.
void openWebEngineGraphics();

} // namespace corvane::ui
