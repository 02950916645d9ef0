#pragma once

#include <QImage>
#include <QString>

namespace corvane::ui {

/// A copy of `image` turned by `degrees` (positive turns counter-clockwise, as the design's
/// images do) about its centre, on a transparent canvas the size of the turned picture's bounds.
QImage imageRotatedByDegrees(const QImage& image, qreal degrees);

/// Names of the kit's notifications, as the program posts and observes them.
namespace NotificationName {
inline const QString chatInitiated = QStringLiteral("ChatInitiated");
inline const QString brainDidChange = QStringLiteral("BrainDidChange");
inline const QString rightBarTapped = QStringLiteral("rightBarTapped");
inline const QString removeEnable = QStringLiteral("removeEnable");
inline const QString updateMenuUI = QStringLiteral("updateMenuUI");
} // namespace NotificationName

} // namespace corvane::ui
