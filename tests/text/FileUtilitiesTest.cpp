#include "text/FileUtilities.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <sys/xattr.h>

#include "TextTestSupport.h"

namespace corvane {
namespace {

void writeFile(const QString& path, const QByteArray& bytes = "x")
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

class FileUtilitiesTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString at(const QString& relative) const { return dir.path() + u'/' + relative; }
};

TEST_F(FileUtilitiesTest, SearchSkipsHiddenAndTrashedFiles)
{
    writeFile(at(QStringLiteral("a.md")));
    writeFile(at(QStringLiteral(".hidden.md")));
    writeFile(at(QStringLiteral("b.txt")));
    writeFile(at(QStringLiteral("B.MD")));
    writeFile(at(QStringLiteral("sub/c.md")));
    writeFile(at(QStringLiteral(".git/d.md")));
    writeFile(at(QStringLiteral("x.trash/e.md")));
    writeFile(at(QStringLiteral("x.trash/inner/f.md")));

    QStringList found = searchForFiles(dir.path());
    found.sort();
    EXPECT_EQ(found, (QStringList { at(QStringLiteral("a.md")), at(QStringLiteral("sub/c.md")) }));

    EXPECT_EQ(searchForFiles(at(QStringLiteral("a.md"))), QStringList { at(QStringLiteral("a.md")) });
    EXPECT_TRUE(searchForFiles(at(QStringLiteral("b.txt"))).isEmpty());
    EXPECT_TRUE(searchForFiles(at(QStringLiteral("missing"))).isEmpty());
}

TEST_F(FileUtilitiesTest, PermissionRepairSetsTheModeOutright)
{
    for (mode_t mode : { 0755, 0600, 0666, 0777, 0644 }) {
        SCOPED_TRACE(mode);
        const QString file = at(QStringLiteral("index.faiss"));
        writeFile(file);
        ASSERT_EQ(chmod(file.toLocal8Bit().constData(), mode), 0);
        // User attributes may be unsupported by the test's file system; the mode is checked anyway.
        const bool tagged = setxattr(file.toLocal8Bit().constData(), "user.test", "1", 1, 0) == 0;
        ensureBrainIndexPermissions(dir.path());
        struct stat st
        {
        };
        ASSERT_EQ(stat(file.toLocal8Bit().constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 07777, 0644u);
        if (tagged) {
            EXPECT_FALSE(listXattrs(file).contains(QStringLiteral("user.test")));
        }
    }
    fixPermsIfNeeded(at(QStringLiteral("absent")));
}

TEST_F(FileUtilitiesTest, FolderSizeCountsAllocatedBlocks)
{
    EXPECT_EQ(folderSize(at(QStringLiteral("missing"))), 0);
    writeFile(at(QStringLiteral("sizes/one")), QByteArray(1500, 'x'));
    const qint64 size = folderSize(at(QStringLiteral("sizes")));
    EXPECT_GE(size, 1); // whole blocks: at least the 1.5 KiB rounded down
    EXPECT_EQ(size % 4, 0) << "blocks of 4 KiB on common file systems";
}

TEST_F(FileUtilitiesTest, ZoomCopiesStayInsideTheirFolder)
{
    writeFile(at(QStringLiteral("CorvaneZoomFiles/rec/call.md")));
    EXPECT_EQ(transformZoomFilePath(QStringLiteral("rec/call.m4a"), dir.path()),
        at(QStringLiteral("CorvaneZoomFiles/rec/call.md")));
    EXPECT_EQ(transformZoomFilePath(QStringLiteral("rec/other.m4a"), dir.path()), std::nullopt);
    writeFile(at(QStringLiteral("secret.md")));
    EXPECT_EQ(transformZoomFilePath(QStringLiteral("../secret.m4a"), dir.path()), std::nullopt);
    EXPECT_EQ(generateZoomFilePath(QStringLiteral("/Users/me/Zoom/2024.01/audio.m4a"), QStringLiteral("/b")),
        QStringLiteral("/b/CorvaneZoomFiles/2024.01/Users_me_Zoom_2024_01/audio.m4a.md"));
    EXPECT_EQ(generateZoomFilePath(QStringLiteral("/Users/me/Zoom/2024.01/audio.txt"), QStringLiteral("/b")),
        QStringLiteral("/b/CorvaneZoomFiles/2024.01/Users_me_Zoom_2024_01/audio.txt.md"))
        << "a transcript beside its recording keeps a summary of its own";
    EXPECT_EQ(generateZoomFilePath(QStringLiteral("/Users/me/../../x.txt"), QStringLiteral("/b")),
        QStringLiteral("/b/CorvaneZoomFiles/x.txt.md"));
}

TEST_F(FileUtilitiesTest, OpenFileChoosesTheTarget)
{
    QList<QUrl> opened;
    const FileOpener opener { QStringLiteral("/brains"), [&](const QUrl& url) {
                                 opened.append(url);
                                 return true;
                             } };
    EXPECT_FALSE(openFile(QStringLiteral("x-coredata://note/1 https://a.example"), opener));
    EXPECT_TRUE(openFile(QStringLiteral("https://a.example/p"), opener));
    EXPECT_FALSE(openFile(QStringLiteral("javascript:x//https://a"), opener));
    EXPECT_TRUE(openFile(QStringLiteral("/tmp/doc.pdf"), opener));
    ASSERT_EQ(opened.size(), 2);
    EXPECT_EQ(opened[0], QUrl(QStringLiteral("https://a.example/p")));
    EXPECT_EQ(opened[1], QUrl::fromLocalFile(QStringLiteral("/tmp/doc.pdf")));
}

TEST(FileNameTest, PathTests)
{
    EXPECT_TRUE(isURL(QStringLiteral("see https://x")));
    EXPECT_FALSE(isURL(QStringLiteral("HTTPS://x")));
    EXPECT_EQ(getFileName(QStringLiteral("/a/b/c.Pdf")), QStringLiteral("c.Pdf"));
    EXPECT_TRUE(isPDFOrDocxFile(QStringLiteral("/a/b/c.Pdf")));
    EXPECT_FALSE(isPDFOrDocxFile(QStringLiteral("/a/b/c.txt")));
    EXPECT_EQ(getFileExtension(QStringLiteral("/a/b/c.DocX")), QStringLiteral("docx"));
    EXPECT_EQ(getFileExtension(QStringLiteral("/a/b/c")), std::nullopt);
}

TEST(FileNameTest, SanitizedNames)
{
    EXPECT_EQ(sanitizedFileName(QStringLiteral("..__._")), QStringLiteral("untitled"));
    EXPECT_EQ(sanitizedFileName(QStringLiteral("a/b:c d?.txt")), QStringLiteral("a_b_c_d_.txt"));
    EXPECT_EQ(sanitizedFileName(QStringLiteral(u"e\u0301")), QStringLiteral(u"\u00E9"));
    const QString longName(300, QChar(0x00E9));
    const QString cut = sanitizedFileName(longName);
    EXPECT_EQ(cut.size(), 127);
    EXPECT_EQ(cut.toUtf8().size(), 254);
    const QString emoji = sanitizedFileName(QString(100, u'x') + QString::fromUtf16(u"😀").repeated(60));
    EXPECT_LE(emoji.toUtf8().size(), 255);
    EXPECT_FALSE(emoji.back().isHighSurrogate());
}

// A text bound for a search engine may hold a brain search's sources, paths on this computer:
// they go as file names; web addresses and ordinary slashes go as written.
TEST(FileNameTest, LocalPathsInATextGoAsFileNames)
{
    struct Case
    {
        const char* name;
        QString text;
        QString sent;
    };
    const Case cases[] = {
        { "a brain search's source line, spaces and all",
            QStringLiteral("Context 1: Ann runs it\nSource: /home/ann/My Files/Lisbon plan 2.pdf\n\nContext 2: x"),
            QStringLiteral("Context 1: Ann runs it\nSource: Lisbon plan 2.pdf\n\nContext 2: x") },
        { "a list of a brain's files", QStringLiteral("/home/ann/a.txt\n  ~/notes/b c.md\nfile:///srv/d/e.pdf"),
            QStringLiteral("a.txt\n  b c.md\ne.pdf") },
        { "paths inside a sentence", QStringLiteral("Refused to read /home/ann/secret.txt: not a file (~/x/y.md)."),
            QStringLiteral("Refused to read secret.txt: not a file (y.md).") },
        { "a path of another system", QStringLiteral("Source: C:\\Users\\ann\\Plan.docx"),
            QStringLiteral("Source: Plan.docx") },
        { "web addresses stay", QStringLiteral("Source: https://example.com/a/b.html\nsee http://x.org/p/q"),
            QStringLiteral("Source: https://example.com/a/b.html\nsee http://x.org/p/q") },
        { "slashes that are no path stay", QStringLiteral("and/or 1/2/2024 km/h /etc 3/4 of us: a/b/c"),
            QStringLiteral("and/or 1/2/2024 km/h /etc 3/4 of us: a/b/c") },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(withoutLocalPaths(c.text), c.sent) << c.name;
    }
}

// What leaves for a model: a passage's source line names the file alone, while a path the user wrote
// in a sentence stays whole (a tool the model calls may need it), and so do web sources.
TEST(FileNameTest, SourceLinesLeaveWithTheFileNameAlone)
{
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("Context 1: Ann runs it\n\nSource: /home/ann/My Files/Lisbon plan 2.pdf\n\nContext 2: x"),
            QStringLiteral("Context 1: Ann runs it\n\nSource: Lisbon plan 2.pdf\n\nContext 2: x") },
        { QStringLiteral("  Source: ~/notes/b.md\nSource: file:///srv/d/e.pdf\nSource: C:\\Users\\ann\\Plan.docx"),
            QStringLiteral("  Source: b.md\nSource: e.pdf\nSource: Plan.docx") },
        { QStringLiteral("Move /home/ann/a.txt to /home/ann/old/\nSource: https://example.com/a/b.html"),
            QStringLiteral("Move /home/ann/a.txt to /home/ann/old/\nSource: https://example.com/a/b.html") },
        { QStringLiteral("<Context>Ann runs it\n\nSource: /home/ann/notes/plan.md</Context>\n\nNow, who?"),
            QStringLiteral("<Context>Ann runs it\n\nSource: plan.md</Context>\n\nNow, who?") },
        { QStringLiteral("The Source: /home/ann/x.md line is mine"),
            QStringLiteral("The Source: /home/ann/x.md line is mine") },
    };
    for (const auto& [text, sent] : cases) {
        EXPECT_EQ(withSourceFileNamesOnly(text), sent) << qPrintable(text);
    }
}
} // namespace
} // namespace corvane
