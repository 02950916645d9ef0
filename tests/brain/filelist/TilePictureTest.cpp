// The one decision of what a brain file's tile shows, for the list's rows and the grid's tiles.
#include "brain/filelist/TilePicture.h"

#include "brain/BrainFileGraph.h"

#include <gtest/gtest.h>

namespace corvane::filelist::tile_picture_test {
namespace {

// The state defaults to indexed, so a case spells it out only where it matters.
BrainFiles row(const QString& path, bool isFile, qint16 isLoaded = brainfile::indexed)
{
    BrainFiles file;
    file.path = path;
    file.isFile = isFile;
    file.isLoaded = isLoaded;
    return file;
}

TEST(TilePicture, ChoosesPreviewDocumentOrFolderAsTheRowsStateSays)
{
    BrainFiles withPreview = row(QStringLiteral("https://site.test/page"), true);
    withPreview.nsPreviewData = QByteArray("png bytes");
    // This row is not marked as a file, so its picture depends on the disk. While the path is
    // absent the preview is ignored and a folder symbol appears; once it is present, the preview
    // shows with the symbol for a photo.
    BrainFiles previewNotOnDisk = row(QStringLiteral("/gone/photo.jpg"), false);
    previewNotOnDisk.nsPreviewData = QByteArray("png bytes");
    BrainFiles failed = row(QStringLiteral("/docs/REPORT.PDF"), true, brainfile::notIndexed);
    failed.error = QStringLiteral("Could not read");
    // Full progress on a row that is still not indexed counts as a failure, even without an error
    // text.
    BrainFiles waitedOut = row(QStringLiteral("/docs/notes.txt"), true, brainfile::notIndexed);
    waitedOut.progressStatus = 1.0;
    BrainFiles emptyFolder = row(QStringLiteral("/docs/empty"), false);
    BrainFiles fullFolder = row(QStringLiteral("/docs/all"), false);
    fullFolder.fileCount = 3;
    fullFolder.isFullyLoadedAsync = QStringLiteral("loadedState");
    // Copied from the full folder so that the two differ in the summary alone, which is what sets
    // the last flag.
    BrainFiles partFolder = fullFolder;
    partFolder.isFullyLoadedAsync = QStringLiteral("partialState");

    const struct
    {
        const char* name;
        BrainFiles file;
        // Presence on disk is passed in, so none of these paths has to exist.
        bool onDisk;
        // In the expected values, the first flag marks a shown preview, the text is the symbol,
        // the third value marks a row that failed, and the last marks a partly indexed folder.
        TilePicture picture;
    } cases[] = {
        { "a page with its preview", withPreview, false, { true, QStringLiteral("doc"), false, false } },
        { "a preview of a row that is no document", previewNotOnDisk, false,
            { false, QStringLiteral("folder.badge.minus"), false, false } },
        { "the same file on disk", previewNotOnDisk, true, { true, QStringLiteral("photo"), false, false } },
        { "a failed PDF, any case", failed, true, { false, QStringLiteral("doc.text"), true, false } },
        { "a file never taken up", waitedOut, false, { false, QStringLiteral("doc"), true, false } },
        { "a folder that holds nothing", emptyFolder, false,
            { false, QStringLiteral("folder.badge.minus"), false, false } },
        { "a fully indexed folder", fullFolder, false, { false, QStringLiteral("folder"), false, false } },
        { "a partly indexed folder", partFolder, false, { false, QStringLiteral("folder"), false, true } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tilePicture(c.file, c.onDisk), c.picture);
    }
}

} // namespace
} // namespace corvane::filelist::tile_picture_test
