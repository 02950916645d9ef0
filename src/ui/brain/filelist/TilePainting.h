#pragma once

#include "brain/filelist/TilePicture.h"

#include <QColor>
#include <QPixmap>

#include <optional>

namespace corvane::ui {

/// A tile's picture drawn at `size`: the preview (rounded) when it decodes, else the symbol in the
/// icon colour, with the error mark, or the folder in the primary colour (grey when the picture
/// says so).
struct PaintedTile
{
    QPixmap pixmap;
    /// "preview", the symbol drawn, with "+error" when the mark is on it.
    QString name;
    bool greyscale = false;
};
PaintedTile paintTilePicture(const BrainFiles& row, const filelist::TilePicture& picture, int size, qreal dpr);

/// The picture scaled to fit `size` × `size`, centred, under rounded corners: those of the square,
/// or, with an `edge`, those of the fitted picture, outlined in that colour.
QPixmap roundedPicture(const QPixmap& source, int size, qreal radius, const std::optional<QColor>& edge = std::nullopt);
/// The picture in shades of grey, its transparency kept.
QPixmap greyscalePicture(const QPixmap& source);

} // namespace corvane::ui
