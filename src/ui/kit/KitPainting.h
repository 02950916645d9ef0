#pragma once

#include <QBrush>
#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

/// Fills a rectangle rounded by `radius` at every corner (the kit's usual button and card shape).
inline void fillRounded(QPainter& painter, const QRectF& rect, qreal radius, const QBrush& brush)
{
    QPainterPath path;
    path.addRoundedRect(rect, radius, radius);
    painter.fillPath(path, brush);
}

} // namespace corvane::ui
