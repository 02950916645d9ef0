#pragma once

#include "platform/Accessibility.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <optional>

namespace corvane::overlay {

/// The usable frame of one element of the focused field's tree, in whole points (screen
/// coordinates, top-left origin), with its role.
struct BoundsRecord
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    QString role;
    bool operator==(const BoundsRecord&) const = default;
};

/// The element's record; nothing when its frame is unknown, smaller than 25 × 25 or it is a menu item.
std::optional<BoundsRecord> boundsOf(const AccessibleElement& element);

/// The records of the element and its descendants, depth first. An unusable element ends its
/// branch; everything inside a scroll area takes the scroll area's frame (its visible part). The
/// walk stops after `maxNodes` elements or `maxDepth` levels, so a huge tree cannot stall the caller.
QList<BoundsRecord> boundsForChildren(const AccessibleElement& element, int maxNodes = 400, int maxDepth = 40);

/// The largest record by area, windows, menus, split groups, outlines, columns, headings and
/// role-less elements left out; a record reaching above the screen is cut to y 0 and at most the
/// screen's height first. Ties keep the earlier one.
std::optional<BoundsRecord> findLargestElement(const QList<BoundsRecord>& records, int screenHeight);

QPoint bottomRightCorner(const BoundsRecord& record);

/// The bottom-right corner of the element right below the window that holds `element` (the
/// element itself when its parent is the window); nothing without a window above it.
std::optional<QPoint> parentWindowBottomRight(const AccessibleElement& element);

/// Where the 36 × 36 badge goes for a field whose bottom-right corner is `corner`: 20 to 56 points
/// in from its right edge, its bottom 56 points above the field's bottom. When that field reaches
/// the bottom of the screen, or in a document editor, it sits 56 points left of and 20 points above
/// the bottom-right corner of the window content (`windowCorner`, the origin when unknown).
/// Screen coordinates, top-left origin.
QRect badgeFrame(QPoint corner, int screenHeight, bool documentEditor, std::optional<QPoint> windowCorner);

/// Where the dashed highlight of a field goes: the field's frame kept inside the window that holds
/// it (a side longer than the window's becomes the window's less 20; a corner outside the window
/// is moved onto its edge). Nothing for a field of no width or without a window above it. Screen
/// coordinates, top-left origin.
std::optional<QRect> highlightFrame(const AccessibleElement& element);

/// The tracker shows no badge for corners this far off screen.
bool isPlausibleCorner(QPoint corner);

} // namespace corvane::overlay
