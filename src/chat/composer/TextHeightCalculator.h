#pragma once

#include "foundation/Observable.h"

namespace corvane::chat {

/// The height of an empty composer text.
inline constexpr qreal composerEmptyTextHeight = 39.25;
/// The tallest the composer's text area grows.
inline constexpr qreal composerMaxTextHeight = 200;

/// The width the text is laid out at for an editor `width` wide: 14 less, at least 100.
qreal composerContainerWidth(qreal width);

/// The composer text's height: 39.25 when empty; otherwise the larger of one line (the 14-point
/// system font's height plus 2) and the laid-out height rounded up, plus 20, at most 200.
qreal composerTextHeight(bool empty, qreal fontLineHeight, qreal usedHeight);

/// Keeps the measured height of the composed text, so the editor grows with its text up to the
/// limit. The view measures (it owns the fonts and the layout); this decides and publishes.
/// GUI thread only.
class TextHeightCalculator : public ObservableObject
{
    Q_OBJECT
public:
    explicit TextHeightCalculator(qreal initialHeight = 50, QObject* parent = nullptr);

    Published<qreal> textFieldHeight;
    const qreal maxHeight = composerMaxTextHeight;

    /// Publishes the height of the measured text when it differs from the current one by more
    /// than 1 point; smaller differences leave it as it is (no redraw for rounding noise).
    void calculateHeight(bool empty, qreal fontLineHeight, qreal usedHeight);
};

} // namespace corvane::chat
