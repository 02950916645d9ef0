/*
 * Chooses a row's symbol and marks from its path, its stored state and whether a regular file
 * exists on disk. tilePicture() first settles whether the row is a document, then takes the file
 * branch or one of two folder branches.
 */
#include "brain/filelist/TilePicture.h"

#include "brain/filelist/BrainFileListRules.h"
#include "brain/indexing/FileTypeRules.h"

namespace corvane::filelist {

QString documentSymbol(const QString& path)
{
    const QString lower = path.toLower();
    if (lower.endsWith(u".pdf")) {
        return QStringLiteral("doc.text");
    }
    if (lower.endsWith(u".png") || lower.endsWith(u".jpeg") || lower.endsWith(u".jpg")) {
        return QStringLiteral("photo");
    }
    return QStringLiteral("doc");
}

bool tileIsDocument(const BrainFiles& row, bool regularFileOnDisk)
{
    const QString path = row.path.value_or(QString());
    // A web address counts only together with isFile; a web row without it is left to the other
    // two tests.
    return (indexing::isWebURL(path) && row.isFile) || path.contains(u"x-coredata://") || regularFileOnDisk;
}

TilePicture tilePicture(const BrainFiles& row, bool regularFileOnDisk)
{
    const QString path = row.path.value_or(QString());
    const bool document = tileIsDocument(row, regularFileOnDisk);
    TilePicture picture;
    picture.usesPreview = document && row.nsPreviewData && !row.nsPreviewData->isEmpty();
    // A local file missing from disk is no document, yet isFile still gives it a document symbol
    // instead of a folder; only the preview is lost.
    if (document || row.isFile) {
        picture.symbol = documentSymbol(path);
        picture.errorMark = rowIsError(row);
        return picture;
    }
    if (row.fileCount == 0) {
        picture.symbol = QStringLiteral("folder.badge.minus");
        return picture;
    }
    picture.symbol = QStringLiteral("folder");
    picture.greyscale = summaryStatus(row) != FileLoadedStatus::fullyIndexed;
    return picture;
}

} // namespace corvane::filelist
