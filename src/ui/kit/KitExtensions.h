#pragma once

#include <QImage>
#include <QString>

#include <functional>

class QAbstractButton;
class QWidget;

namespace corvane::ui {

/// A copy of `image` turned by `degrees` (positive turns counter-clockwise, as the design's
/// images do) about its centre, on a transparent canvas the size of the turned picture's bounds.
QImage imageRotatedByDegrees(const QImage& image, qreal degrees);

/// Adds a chevron button right after the title of `titleBar` (its first direct label, in its box
/// layout) that runs `action`: there and usable only while the pointer is over the bar, invisible
/// but keeping its room otherwise, so the title never moves. A window's own title bar belongs to the
/// window manager here, so this serves a title row the program draws. Returns the button; null,
/// with nothing added, when the bar has no title label in a box layout (a programming error).
QAbstractButton* addTitleActionButton(QWidget* titleBar, std::function<void()> action);

/// Names of the kit's notifications, as the program posts and observes them.
namespace NotificationName {
inline const QString chatInitiated = QStringLiteral("ChatInitiated");
inline const QString brainDidChange = QStringLiteral("BrainDidChange");
inline const QString rightBarTapped = QStringLiteral("rightBarTapped");
inline const QString removeEnable = QStringLiteral("removeEnable");
inline const QString updateMenuUI = QStringLiteral("updateMenuUI");
} // namespace NotificationName

} // namespace corvane::ui
