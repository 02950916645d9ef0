/*
 * Turns accessibility elements into plain rectangles and works out from them where the overlay's
 * badge and highlight go. One path walks a field's tree into a list of records, from which the
 * largest suitable one is picked and its corner taken. Two other functions climb the parents
 * instead, to find the window around an element. The badge position itself is pure arithmetic on
 * corners, and no function here keeps state between calls.
 */
#include "overlay/FieldGeometry.h"

#include <algorithm>
#include <cstdlib>

namespace corvane::overlay {

namespace geometry_detail {

// Depth-first walk that appends a parent before its children. `budget` is passed by reference, so
// all branches draw on one shared allowance, while `depth` counts from 0 at the starting element.
void collect(const AccessibleElement& element, int depth, int maxDepth, int& budget, QList<BoundsRecord>& out)
{
    if (budget <= 0 || depth > maxDepth) {
        return;
    }
    // Charged before the frame is examined, so elements that yield no record use up the allowance
    // too.
    --budget;
    const std::optional<BoundsRecord> own = boundsOf(element);
    if (!own) {
        return;
    }
    out.append(*own);
    for (const AccessibleElementPtr& child : element.children()) {
        if (!child) {
            continue;
        }
        // Marks where this child's records begin, so that only its subtree is rewritten below.
        // With nested scroll areas the outer one is applied last and its frame wins; roles are
        // left as they were.
        const qsizetype first = out.size();
        collect(*child, depth + 1, maxDepth, budget, out);
        if (own->role == AXRole::scrollArea) {
            for (qsizetype i = first; i < out.size(); ++i) {
                out[i].x = own->x;
                out[i].y = own->y;
                out[i].width = own->width;
                out[i].height = own->height;
            }
        }
        if (budget <= 0) {
            return;
        }
    }
}

} // namespace geometry_detail

std::optional<BoundsRecord> boundsOf(const AccessibleElement& element)
{
    const std::optional<QRectF> frame = element.frame();
    if (!frame || frame->height() < 25 || frame->width() < 25) {
        return std::nullopt;
    }
    const QString role = element.text(AXAttribute::Role).value_or(QString());
    if (role == AXRole::menuItem) {
        return std::nullopt;
    }
    // The casts drop fractions toward zero, so a width of 25.9 is stored as 25.
    return BoundsRecord { static_cast<int>(frame->x()), static_cast<int>(frame->y()), static_cast<int>(frame->width()),
        static_cast<int>(frame->height()), role };
}

QList<BoundsRecord> boundsForChildren(const AccessibleElement& element, int maxNodes, int maxDepth)
{
    QList<BoundsRecord> records;
    int budget = maxNodes;
    geometry_detail::collect(element, 0, maxDepth, budget, records);
    return records;
}

std::optional<BoundsRecord> findLargestElement(const QList<BoundsRecord>& records, int screenHeight)
{
    // The empty string stands for elements that reported no role.
    static const QStringList excluded { QString(), AXRole::window, AXRole::menu, AXRole::menuBar, AXRole::menuBarItem,
        AXRole::splitGroup, AXRole::outline, AXRole::column, AXRole::heading };
    std::optional<BoundsRecord> best;
    qint64 bestArea = 0;
    // `record` is a copy, so the cut below leaves the caller's list alone and the returned record
    // carries the cut frame. On a screen 1080 high, y -200 with height 1500 becomes y 0 with
    // height 1080.
    for (BoundsRecord record : records) {
        if (excluded.contains(record.role)) {
            continue;
        }
        if (record.y < 0) {
            record.y = 0;
            record.height = std::min(record.height, screenHeight);
        }
        // Widened to 64 bits before multiplying, since the product of two int sides may not fit an
        // int. As `bestArea` starts at 0, a record without area is never chosen.
        const qint64 area = qint64(record.height) * record.width;
        if (area > bestArea) {
            best = record;
            bestArea = area;
        }
    }
    return best;
}

QPoint bottomRightCorner(const BoundsRecord& record)
{
    return { record.x + record.width, record.y + record.height };
}

std::optional<QPoint> parentWindowBottomRight(const AccessibleElement& element)
{
    // Held as shared pointers all the way up: the layer's parents are new objects.
    AccessibleElementPtr current;
    const AccessibleElement* below = &element;
    // The level limit ends the climb even if the parent chain never reaches a window or an end.
    for (int level = 0; level < 100; ++level) {
        AccessibleElementPtr up = below->parent();
        if (!up) {
            return std::nullopt;
        }
        if (up->text(AXAttribute::Role) == AXRole::window) {
            const std::optional<QRectF> frame = below->frame();
            if (!frame) {
                return std::nullopt;
            }
            // Position and size are added before the fraction is dropped: 10.6 + 100.6 gives 111,
            // where separate casts would give 110.
            return QPoint(
                static_cast<int>(frame->x() + frame->width()), static_cast<int>(frame->y() + frame->height()));
        }
        // `below` is a bare pointer, so `current` must keep its element alive until the next
        // parent has been fetched.
        current = up;
        below = current.get();
    }
    return std::nullopt;
}

std::optional<QRect> highlightFrame(const AccessibleElement& element)
{
    const std::optional<QRectF> field = element.frame();
    // Written as a negated comparison so that a width that is not a number is refused as well.
    if (!field || !(field->width() > 0)) {
        return std::nullopt;
    }
    AccessibleElementPtr up = element.parent();
    for (int level = 0; up && up->text(AXAttribute::Role) != AXRole::window; ++level) {
        if (level >= 100) {
            return std::nullopt;
        }
        up = up->parent();
    }
    const std::optional<QRectF> window = up ? up->frame() : std::nullopt;
    if (!window) {
        return std::nullopt;
    }
    qreal width = field->width();
    qreal height = field->height();
    // In a window 800 wide, a field 1000 wide gets a highlight of 780, while one of exactly 800
    // keeps its width.
    if (width > window->width()) {
        width = window->width() - 20;
    }
    if (height > window->height()) {
        height = window->height() - 20;
    }
    // Only the top-left corner is clamped; the size is not shortened to fit what remains to its
    // right or below.
    const qreal x = std::clamp(field->x(), window->x(), window->x() + window->width());
    const qreal y = std::clamp(field->y(), window->y(), window->y() + window->height());
    return QRectF(x, y, width, height).toRect();
}

QRect badgeFrame(QPoint corner, int screenHeight, bool documentEditor, std::optional<QPoint> windowCorner)
{
    constexpr int size = 36;
    const int x = corner.x() - size - 20;
    // The badge's bottom edge sits 56 points above the field's bottom edge.
    const int bottom = corner.y() - 56;
    if (documentEditor || corner.y() >= screenHeight) {
        const QPoint window = windowCorner.value_or(QPoint(0, 0));
        // With the field corner at x 1000, `x` is 944; a window corner of (1200, 900) then puts
        // the badge at (1144, 844). The larger of the two x values counts, so a field reaching far
        // beyond the window's right edge pulls the badge with it.
        return QRect(std::max(window.x(), x) - 56, window.y() - 20 - size, size, size);
    }
    // A field corner of (1000, 600) gives a badge at (944, 508), whose bottom edge is at 544.
    return QRect(x, bottom - size, size, size);
}

// Only the vertical position is tested, in both directions: 10000 and -10000 still pass.
bool isPlausibleCorner(QPoint corner)
{
    return std::abs(corner.y()) <= 10000;
}

} // namespace corvane::overlay
