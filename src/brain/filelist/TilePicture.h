#pragma once

#include "store/Entities.h"

#include <QString>

namespace corvane::filelist {

/// What a brain file's tile shows, decided once for the list's rows and the grid's tiles alike.
struct TilePicture
{
    /// The file's own preview picture: shown when it decodes, else the symbol below is drawn.
    bool usesPreview = false;
    /// The symbol drawn: "doc.text" (PDF), "photo", "doc", "folder", or "folder.badge.minus" for a
    /// folder that holds nothing.
    QString symbol;
    /// A document whose processing failed carries an error mark.
    bool errorMark = false;
    /// A folder that is not fully indexed is drawn grey.
    bool greyscale = false;
    bool operator==(const TilePicture&) const = default;
};

/// The symbol of a document by its suffix (any case): PDFs, pictures, anything else.
QString documentSymbol(const QString& path);

/// The row is drawn as a document with its preview: a web page or a stored note, or an existing
/// regular file (`regularFileOnDisk`, which the caller learns once per row, never at each paint).
bool tileIsDocument(const BrainFiles& row, bool regularFileOnDisk);

/// The picture of a row: its preview when it has one and is a document, else a document symbol
/// (with the error mark when its processing failed), the empty-folder symbol, or the folder (grey
/// unless fully indexed).
TilePicture tilePicture(const BrainFiles& row, bool regularFileOnDisk);

} // namespace corvane::filelist
