#pragma once

#include "ui/theme/CorvaneTheme.h"

#include <QFont>
#include <QPalette>

#include <functional>

class QApplication;
class QWidget;

namespace corvane::ui {

/// The application palette for one appearance, built from the theme tokens only.
QPalette corvanePalette(bool dark);

/// The application's base font: Inter at 13 pixels.
QFont corvaneBaseFont();

/// Puts the program's look on the application: the Fusion style (the same look on every desktop),
/// the theme's palette for the appearance and the Inter typeface. Call again when the appearance
/// changes; widgets that paint with tokens resolve them at paint time and only need a repaint.
void applyCorvaneTheme(QApplication& application, bool dark);

/// Runs `restyle` now and whenever `view`'s palette changes (the appearance switched), for the
/// style sheets and rich texts that name token colours.
void followAppearance(QWidget* view, std::function<void()> restyle);

/// Gives `view`'s palette role `role` the token `color` (its opacity multiplied by `opacity`)
/// in the appearance of the moment, and again whenever the appearance changes. A role given
/// again replaces its earlier token. Fills (QPalette::Window) paint only with autoFillBackground.
void setAdaptiveRole(QWidget* view, QPalette::ColorRole role, AdaptiveColor color, qreal opacity = 1.0);

} // namespace corvane::ui
