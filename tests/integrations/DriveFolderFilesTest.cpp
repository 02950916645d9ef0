#include "brain/DriveFolderFiles.h"

#include <gtest/gtest.h>

namespace corvane::drive_folder_files_test {

DriveFilePick file(const char* id, const char* name, const char* mimeType = "text/plain")
{
    return { QString::fromLatin1(id), QString::fromUtf8(name), QString::fromLatin1(mimeType) };
}

DriveFolderPick folder(
    const char* id, const char* name, QList<DriveFolderPick> children = {}, QList<DriveFilePick> files = {})
{
    DriveFolderPick made;
    made.id = QString::fromLatin1(id);
    made.name = QString::fromUtf8(name);
    made.children = std::move(children);
    made.files = std::move(files);
    return made;
}

QStringList pathsOf(const BrainFileGraph& graph)
{
    QStringList paths;
    for (const QUuid& key : graph.keys()) {
        paths.append(graph.path(key));
    }
    paths.sort();
    return paths;
}

TEST(DriveFolderFilesTest, IgnorePatternsMatchByNameAndByTheExtensionOfTheDriveKind)
{
    struct Case
    {
        const char* pattern;
        DriveFilePick file;
        bool ignored;
    };
    const QList<Case> cases {
        { "*.doc", file("a", "Orion brief", "application/vnd.google-apps.document"), true },
        { "*.docx", file("a", "Orion brief", "application/vnd.google-apps.document"), false },
        { "*.docx", file("a", "Orion brief.DOCX", "application/octet-stream"), true },
        { "*.PDF", file("a", "Report.pdf", "application/pdf"), true },
        { "*.svg+xml", file("a", "Logo", "image/svg+xml"), true },
        { "Notes", file("a", "Meeting Notes"), true },
        { "Notes", file("a", "meeting notes"), false },
        { "Archive/*", file("a", "Old Archive 2024"), true },
        { "**/tmp", file("a", "build/tmp"), true },
        { "*.csv", file("a", "Budget", "application/x-unknown"), false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(drivefiles::isIgnored(c.file, { QString::fromLatin1(c.pattern) }), c.ignored)
            << c.pattern << " / " << c.file.name.toStdString();
    }
    EXPECT_FALSE(drivefiles::isIgnored(file("a", "Anything"), {}));
}

TEST(DriveFolderFilesTest, LinksNameTheirFolderAndFile)
{
    EXPECT_EQ(drivefiles::folderLink(QStringLiteral("plans_A")),
        QStringLiteral("https://drive.google.com/drive/folders/plans_A"));
    EXPECT_EQ(
        drivefiles::fileLink(QStringLiteral("doc_1")), QStringLiteral("https://drive.google.com/file/d/doc_1/view"));
    EXPECT_EQ(drivefiles::folderIdOfLink(QStringLiteral("https://drive.google.com/drive/folders/plans_A?usp=sharing")),
        QStringLiteral("plans_A"));
    EXPECT_EQ(drivefiles::folderIdOfLink(QStringLiteral("https://drive.google.com/file/d/doc_1/view")), std::nullopt);
}

// A folder picked with one of its own sub-folders, a file in two folders, and a folder the brain
// holds already each end up once.
TEST(DriveFolderFilesTest, EachFolderAndFileGetsOneRowWhereTheWalkMeetsItFirst)
{
    BrainFileGraph graph;
    BrainFiles held;
    held.path = QStringLiteral("https://drive.google.com/drive/folders/old_C/");
    graph.add(held);
    const DriveFolderPick drafts = folder("drafts_B", "Drafts", {}, { file("shared_1", "Shared") });
    const QList<DriveFolderPick> picked {
        folder("plans_A", "Plans", { drafts }, { file("doc_1", "Brief"), file("shared_1", "Shared") }),
        drafts,
        folder("old_C", "Old"),
    };
    drivefiles::RowOptions options;
    options.integration = QUuid::createUuid();
    options.folderCanSync = false;
    const drivefiles::Added added = drivefiles::addRows(graph, picked, options);

    ASSERT_EQ(added.roots.size(), 1);
    EXPECT_EQ(added.duplicateFolders, 2);
    EXPECT_EQ(added.duplicateFiles, 1);
    EXPECT_EQ(pathsOf(graph),
        QStringList({ QStringLiteral("https://drive.google.com/drive/folders/drafts_B"),
            QStringLiteral("https://drive.google.com/drive/folders/old_C/"),
            QStringLiteral("https://drive.google.com/drive/folders/plans_A"),
            QStringLiteral("https://drive.google.com/file/d/doc_1/view"),
            QStringLiteral("https://drive.google.com/file/d/shared_1/view") }));
    const BrainFiles& root = graph.row(added.roots.first());
    EXPECT_FALSE(root.isFile);
    EXPECT_FALSE(root.canSync);
    EXPECT_EQ(root.type, QStringLiteral("integrations"));
    EXPECT_EQ(root.externalIntegration, options.integration);
    EXPECT_FALSE(root.parentId.has_value());
    const QList<QUuid> children = graph.children(added.roots.first()).value_or(QList<QUuid>());
    // The shared file went to "Drafts", walked before the files of "Plans".
    ASSERT_EQ(children.size(), 2) << "the sub-folder first, then the files";
    EXPECT_FALSE(graph.row(children.first()).isFile);
    for (const QUuid& child : children) {
        EXPECT_EQ(graph.row(child).parentId, root.id);
        if (graph.row(child).isFile) {
            EXPECT_TRUE(graph.row(child).canSync) << "files follow their folder";
        }
    }
}

TEST(DriveFolderFilesTest, AFolderCountsTheFilesKnownBelowIt)
{
    const DriveFolderPick tree = folder("a", "A",
        { folder("b", "B", { folder("c", "C", {}, { file("3", "3") }) },
            { file("2", "2"), file("4", "4"), file("5", "5") }) },
        { file("1", "1"), file("6", "6") });
    EXPECT_EQ(tree.count(), 6);
    EXPECT_EQ(folder("e", "Empty").count(), 0);
}

} // namespace corvane::drive_folder_files_test
