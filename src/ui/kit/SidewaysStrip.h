#pragma once

class QAbstractScrollArea;

namespace corvane::ui {

/// Lets a strip that scrolls only sideways and shows no bar (a row of cards between two arrows)
/// follow a plain mouse wheel: a turn over it moves it sideways, as the desktop moves such
/// strips, so the cards past its edge are in reach without the arrows or a sideways wheel.
/// A strip that can also scroll up and down keeps the wheel for that.
void scrollSidewaysWithWheel(QAbstractScrollArea* strip);

} // namespace corvane::ui
