#include "ui/kit/KitExtensions.h"

#include <QPainter>
#include <QTransform>

#include <cmath>

namespace corvane::ui {

QImage imageRotatedByDegrees(const QImage& image, qreal degrees)
{
    // Screen y grows downwards, so the design's counter-clockwise turn is a negative angle here.
    QTransform turn;
    turn.rotate(-degrees);
    const QRectF bounds = turn.mapRect(QRectF(QPointF(0, 0), QSizeF(image.size())));
    const QSize size(int(std::ceil(bounds.width() - 1e-6)), int(std::ceil(bounds.height() - 1e-6)));
    QImage rotated(size, QImage::Format_ARGB32_Premultiplied);
    rotated.fill(Qt::transparent);
    QPainter painter(&rotated);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(size.width() / 2.0, size.height() / 2.0);
    painter.rotate(-degrees);
    painter.translate(-image.width() / 2.0, -image.height() / 2.0);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPointF(0, 0), image);
    return rotated;
}

} // namespace corvane::ui
