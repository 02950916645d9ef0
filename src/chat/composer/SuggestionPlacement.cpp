/*
 * Settles the panel's size first, then x, then y, so the position checks work with the final
 * height.
 */
#include "chat/composer/SuggestionPlacement.h"

#include <algorithm>
#include <cmath>

namespace corvane::chat {

QRectF suggestionPanelRect(const QRectF& anchor, qreal fittingHeight, qreal width, const QRectF& visible)
{
    constexpr qreal gap = 10;
    constexpr qreal inset = 8;
    qreal height = fittingHeight > 0 ? std::ceil(fittingHeight) : 44;
    const qreal room = std::max(anchor.top() - visible.top(), visible.bottom() - anchor.bottom()) - gap - inset;
    // With 300 above the anchor and 200 below, room is 300 - 10 - 8 = 282 and a list of 400 is cut
    // to 282.
    if (height > room && room >= 44) {
        height = std::floor(room);
    }
    const qreal w = std::max(std::ceil(width), qreal(100));

    qreal x = anchor.left();
    qreal y = anchor.top() - gap - height;
    if (visible.right() < x + w) {
        x = visible.right() - w - inset;
        if (x <= visible.left() + inset) {
            x = visible.left() + inset;
        }
    }
    if (visible.left() > x) {
        x = visible.left() + inset;
    }
    if (y < visible.top()) {
        y = anchor.bottom() + gap;
    }
    // Comes after the flip below the anchor, so a panel too tall for that side moves up again.
    if (y + height > visible.bottom()) {
        y = visible.bottom() - inset - height;
    }
    return QRectF(std::floor(x), std::floor(y), w, height);
}

} // namespace corvane::chat
