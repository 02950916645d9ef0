/*
 * Checks how FolderStatuses derives a folder's state, error text, progress and child count from
 * the rows below it, and how it works out a parent's progress and resets a progress file. Each
 * test builds a small graph in memory with the shared leaf and folder helpers, runs one update
 * over the top folders and reads the rows back from the same graph. Only the progress file touches
 * the disk.
 */
#include "BrainFileTestSupport.h"

#include "brain/FolderStatuses.h"
#include "brain/indexing/IndexingVocabulary.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace corvane::folder_statuses_test {

using namespace brainfiletest;
using indexing::FileLoadedType;
using indexing::rawValue;

TEST(FolderStatuses, AFolderFollowsTheFilesBelowIt)
{
    struct Case
    {
        const char* what;
        QList<FileLoadedType> files;
        FileLoadedType folder;
        QString error;
    };
    const QString unsupportedText = indexing::errorMessage(FileLoadedType::UnSupported, false);
    // Unsupported files are left out of the reckoning unless there is nothing else: three indexed
    // and one unsupported make an indexed folder, while one file not indexed beside two indexed
    // makes it partial. A file deleted in auto sync counts as done.
    const Case cases[] = {
        { "empty", {}, FileLoadedType::Indexed, QString() },
        { "all done", { FileLoadedType::Indexed, FileLoadedType::DeletedInAutoSync }, FileLoadedType::Indexed,
            QString() },
        { "done but the unsupported",
            { FileLoadedType::Indexed, FileLoadedType::Indexed, FileLoadedType::Indexed, FileLoadedType::UnSupported },
            FileLoadedType::Indexed, QString() },
        { "some",
            { FileLoadedType::Indexed, FileLoadedType::Indexed, FileLoadedType::UnSupported,
                FileLoadedType::NotIndexed },
            FileLoadedType::PartiallyIndexed, FolderStatuses::partlyIndexedError },
        { "none",
            { FileLoadedType::NotIndexed, FileLoadedType::UpdatedIndex, FileLoadedType::OtherIssues,
                FileLoadedType::UnSupported },
            FileLoadedType::NotIndexed, FolderStatuses::notIndexedError },
        // Nothing of it could be read: never shown as indexed.
        { "all unsupported", { FileLoadedType::UnSupported, FileLoadedType::UnSupported }, FileLoadedType::UnSupported,
            unsupportedText },
    };
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const Case& c : cases) {
        BrainFileGraph graph;
        QList<QUuid> files;
        for (FileLoadedType state : c.files) {
            // The number of files so far ends the path, giving /d/0, /d/1 and so on, so no two
            // leaves share one.
            files.append(leaf(graph, QStringLiteral("/d/%1").arg(files.size()), rawValue(state)));
        }
        const QUuid sub = folder(graph, QStringLiteral("/d/sub"), files);
        // The top folder holds nothing but the sub folder, so its state can only come from one
        // that is itself derived, and the sub folder has to be worked out first.
        const QUuid top = folder(graph, QStringLiteral("/d"), { sub });
        EXPECT_EQ(FolderStatuses::updateAllFolderStatuses(graph, { top }, now), 2) << c.what;
        for (const QUuid& key : { sub, top }) {
            const BrainFiles& row = graph.row(key);
            EXPECT_EQ(row.isLoaded, rawValue(c.folder)) << c.what;
            // A row with no error and one with an empty error are taken as equal here.
            EXPECT_EQ(row.error.value_or(QString()), c.error) << c.what;
            // Progress is full even for a folder that is not indexed: it tells that the work is
            // over, not that it succeeded.
            EXPECT_EQ(row.progressStatus, 1.0) << c.what;
            EXPECT_EQ(row.updateTime, now) << c.what;
        }
        EXPECT_EQ(graph.row(top).fileCount, 1) << "direct children only: " << c.what;
        EXPECT_EQ(graph.row(sub).fileCount, c.files.size()) << c.what;
    }
}

TEST(FolderStatuses, SharedAndCyclicFoldersAreDerivedOnce)
{
    BrainFileGraph graph;
    const QUuid shared = folder(graph, QStringLiteral("/s"), { leaf(graph, QStringLiteral("/s/a"), 1) });
    const QUuid left = folder(graph, QStringLiteral("/l"), { shared });
    const QUuid right = folder(graph, QStringLiteral("/r"), { shared, leaf(graph, QStringLiteral("/r/b"), 0) });
    // The shared folder also leads back to one of its parents.
    graph.setChildren(shared, QList<QUuid> { graph.children(shared)->front(), left });
    // Three folders are counted, though shared is reached from both left and right and the loop
    // leads back to left.
    EXPECT_EQ(FolderStatuses::updateAllFolderStatuses(graph, { left, right }, QDateTime::currentDateTimeUtc()), 3);
    EXPECT_EQ(graph.row(left).isLoaded, rawValue(FileLoadedType::Indexed));
    EXPECT_EQ(graph.row(right).isLoaded, rawValue(FileLoadedType::PartiallyIndexed));
}

TEST(FolderStatuses, ProgressOfAFoldersChildrenAndTheProgressFile)
{
    BrainFileGraph graph;
    const QUuid a = leaf(graph, QStringLiteral("/f/a"));
    const QUuid b = leaf(graph, QStringLiteral("/f/b"));
    const QUuid parent = folder(graph, QStringLiteral("/f"), { a, b });
    graph.edit(a).progressStatus = 1.0;
    graph.edit(b).progressStatus = 0.5;
    const QList<QUuid> rows { a, b, leaf(graph, QStringLiteral("/x")), leaf(graph, QStringLiteral("/y")) };
    // The children's progress, 1.0 + 0.5, is divided by the four rows passed in and not by the two
    // children: 1.5 / 4 = 0.375.
    EXPECT_DOUBLE_EQ(FolderStatuses::getProgressForParent(graph, rows, *graph.row(parent).id), 0.375);
    // With no rows there is nothing to divide by, and the answer is 0.
    EXPECT_EQ(FolderStatuses::getProgressForParent(graph, {}, *graph.row(parent).id), 0.0);

    QTemporaryDir dir;
    const QString missing = dir.filePath(QStringLiteral("none_progress"));
    FolderStatuses::resetProgressFileIfExists(missing);
    EXPECT_FALSE(QFile::exists(missing));
    const QString present = dir.filePath(QStringLiteral("brain_progress"));
    QFile file(present);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("0.73");
    // Closed so that the text is on disk before the reset opens the file by its path.
    file.close();
    FolderStatuses::resetProgressFileIfExists(present);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The new text is shorter than the old, so this also shows that the old one was cut off:
    // writing over it in place would leave "0.03".
    EXPECT_EQ(file.readAll(), QByteArray("0.0"));
}

} // namespace corvane::folder_statuses_test
