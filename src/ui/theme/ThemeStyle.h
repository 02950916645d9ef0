#pragma once

#include <QFont>
#include <QPalette>

class QApplication;

namespace corvane::ui {

/// The application palette for one appearance, built from the theme tokens only.
QPalette corvanePalette(bool dark);

/// The application's base font: Inter at 13 pixels.
QFont corvaneBaseFont();

/// Puts the program's look on the application: the Fusion style (the same look on every desktop),
/// the theme's palette for the appearance and the Inter typeface. Call again when the appearance
/// changes; widgets that paint with tokens resolve them at paint time and only need a repaint.
void applyCorvaneTheme(QApplication& application, bool dark);

} // namespace corvane::ui
