#pragma once

#include <QRectF>

namespace corvane::chat {

/// Where the suggestion panel goes, in the window's coordinates (y grows downwards): 10 points
/// above the editor and aligned with its leading edge; 10 points below it when there is no room
/// above; kept 8 points inside `visible` (never starting less than 8 points from its left edge).
/// The width is `width` rounded up, at least 100; a fitting height of 0 or less becomes 44. A list
/// taller than the room on the larger side is cut to that room and scrolls.
QRectF suggestionPanelRect(const QRectF& anchor, qreal fittingHeight, qreal width, const QRectF& visible);

} // namespace corvane::chat
