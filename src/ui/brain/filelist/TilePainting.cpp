#include "ui/brain/filelist/TilePainting.h"

#include "ui/theme/CorvaneTheme.h"
#include "ui/theme/IconTable.h"
#include "ui/theme/NamedColors.h"

#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace corvane::ui {

QPixmap roundedPicture(const QPixmap& source, int size, qreal radius, const std::optional<QColor>& edge)
{
    QPixmap target(size, size);
    target.fill(Qt::transparent);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPixmap scaled = source.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    const QRectF fitted((size - scaled.width()) / 2, (size - scaled.height()) / 2, scaled.width(), scaled.height());
    QPainterPath clip;
    clip.addRoundedRect(edge ? fitted : QRectF(0, 0, size, size), radius, radius);
    painter.setClipPath(clip);
    painter.drawPixmap(fitted.topLeft(), scaled);
    if (edge) {
        // A document's first page is mostly white: without its edge it vanishes into a light row.
        painter.setClipping(false);
        painter.setPen(QPen(*edge, 1.0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(fitted.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    }
    return target;
}

QPixmap greyscalePicture(const QPixmap& source)
{
    QImage image = source.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const int grey = qGray(c.rgb());
            image.setPixelColor(x, y, QColor(grey, grey, grey, c.alpha()));
        }
    }
    QPixmap grey = QPixmap::fromImage(image);
    grey.setDevicePixelRatio(source.devicePixelRatio());
    return grey;
}

PaintedTile paintTilePicture(const BrainFiles& row, const filelist::TilePicture& picture, int size, qreal dpr)
{
    PaintedTile painted;
    if (picture.usesPreview) {
        QPixmap preview;
        if (preview.loadFromData(*row.nsPreviewData)) {
            painted.pixmap = roundedPicture(preview, size, 5, withOpacity(KitColor::primary4().current(), 0.8));
            painted.name = QStringLiteral("preview");
            return painted;
        }
    }
    const bool folder = picture.symbol == u"folder";
    const QColor tint = (folder ? CorvaneTheme::Primary::p500() : AssetColor::iconColorLumeno()).current();
    painted.pixmap = symbolPixmap(picture.symbol, tint, size, dpr);
    painted.name = picture.symbol;
    if (picture.errorMark) {
        QPainter painter(&painted.pixmap);
        const QPixmap mark
            = symbolPixmap(QStringLiteral("xmark.doc"), CorvaneTheme::Semantic::error().current(), 14, dpr);
        painter.drawPixmap(QPoint(size - 14, 0), mark);
        painted.name += QStringLiteral("+error");
    }
    if (picture.greyscale) {
        painted.pixmap = greyscalePicture(painted.pixmap);
        painted.greyscale = true;
    }
    return painted;
}

} // namespace corvane::ui
