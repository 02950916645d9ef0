#pragma once

#include "ui/theme/IconTable.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QRect>

#include <algorithm>
#include <cstdlib>

/// Which symbol a picture shows: a view may name the right symbol and still draw another, or none.
namespace corvane::test::symbol_checks {

/// Whether the square `where` (device-independent pixels) of `shot` shows `symbol` drawn in `color`
/// from the one icon table, over the background the square's top-left corner shows (the set leaves
/// its corners empty). Tells two symbols of one size apart; false for a symbol the table lacks.
inline bool showsSymbol(const QImage& shot, QRect where, const QString& symbol, const QColor& color)
{
    const qreal ratio = shot.devicePixelRatio();
    const QPixmap drawn = ui::symbolPixmap(symbol, color, where.width(), ratio);
    if (drawn.isNull()) {
        return false;
    }
    const QRect pixels(where.topLeft() * ratio, drawn.size());
    const QImage seen = shot.copy(pixels).convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QImage expected(seen.size(), QImage::Format_ARGB32_Premultiplied);
    expected.fill(seen.pixelColor(0, 0));
    {
        QPainter painter(&expected);
        painter.drawImage(0, 0, drawn.toImage());
    }
    int differing = 0;
    for (int y = 0; y < seen.height(); ++y) {
        for (int x = 0; x < seen.width(); ++x) {
            const QRgb a = seen.pixel(x, y);
            const QRgb b = expected.pixel(x, y);
            const int difference = std::max({ std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b)) });
            differing += difference > 48 ? 1 : 0;
        }
    }
    // Antialiased edges may round apart where the picture was scaled; a different symbol differs
    // in far more than a few pixels.
    return differing * 50 <= seen.width() * seen.height();
}

/// Whether `icon` at `size` shows `symbol` drawn in `color`.
inline bool iconShowsSymbol(const QIcon& icon, int size, const QString& symbol, const QColor& color)
{
    const QImage picture = icon.pixmap(QSize(size, size), 1.0).toImage();
    return showsSymbol(picture, QRect(0, 0, size, size), symbol, color);
}

} // namespace corvane::test::symbol_checks
