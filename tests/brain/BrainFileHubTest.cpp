#include "brain/BrainFileHub.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace corvane::brain_file_hub_test {

TEST(BrainFileHub, IgnorePatterns)
{
    struct Case
    {
        const char* name;
        QString path;
        QString pattern;
        bool ignored;
    };
    const Case cases[] = {
        { "extension", QStringLiteral("/n/a.md"), QStringLiteral("*.md"), true },
        { "extension elsewhere", QStringLiteral("/n/a.mdx"), QStringLiteral("*.md"), false },
        { "folder", QStringLiteral("/n/drafts/x.txt"), QStringLiteral("drafts/*"), true },
        { "folder itself", QStringLiteral("/n/drafts"), QStringLiteral("drafts/*"), true },
        { "folder name inside a file name", QStringLiteral("/n/rebuild.txt"), QStringLiteral("build/*"), false },
        { "folder name as a prefix", QStringLiteral("/home/me/builders/x"), QStringLiteral("build/*"), false },
        { "deep", QStringLiteral("/n/a/tmp/x"), QStringLiteral("**/tmp/"), true },
        { "deep elsewhere", QStringLiteral("/n/a/tmpfile"), QStringLiteral("**/tmp/"), false },
        { "fragment", QStringLiteral("/n/secret-plans.txt"), QStringLiteral("secret"), true },
        { "case matters", QStringLiteral("/n/Secret.txt"), QStringLiteral("secret"), false },
        { "absolute folder", QStringLiteral("/a/proj/src/x.c"), QStringLiteral("/a/proj"), true },
        { "absolute folder itself", QStringLiteral("/a/proj"), QStringLiteral("/a/proj/"), true },
        { "absolute sibling with a longer name", QStringLiteral("/a/project2/x.c"), QStringLiteral("/a/proj"), false },
        { "absolute folder inside another path", QStringLiteral("/b/a/proj/x.c"), QStringLiteral("/a/proj"), false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BrainFileHub::isIgnored(c.path, { c.pattern }), c.ignored);
    }
    EXPECT_TRUE(BrainFileHub::isIgnored(QStringLiteral("/exact"), { QStringLiteral("/exact") }));
}

QStringList flatten(const BrainFileHub::LocalEntry& entry, const QString& root)
{
    QStringList paths { QString(entry.path).remove(root) + (entry.isFile ? QString() : QStringLiteral("/")) };
    for (const auto& child : entry.children) {
        paths.append(flatten(child, root));
    }
    paths.sort();
    return paths;
}

void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(BrainFileHub, FolderWalkSkipsHiddenArchivesAndIgnoredAndEndsOnLinkCycles)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/notes");
    touch(root + QStringLiteral("/a.txt"));
    touch(root + QStringLiteral("/.hidden.txt"));
    touch(root + QStringLiteral("/old.zip"));
    touch(root + QStringLiteral("/drafts/d.txt"));
    touch(root + QStringLiteral("/sub/b.md"));
    QDir().mkpath(root + QStringLiteral("/book.epub"));
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/sub/loop")));

    auto walked = BrainFileHub::getAllLocalFiles(root, { QStringLiteral("drafts/*") });
    ASSERT_TRUE(walked.ok());
    ASSERT_TRUE(walked->has_value());
    EXPECT_EQ(flatten(**walked, root),
        (QStringList { QStringLiteral("/"), QStringLiteral("/a.txt"), QStringLiteral("/book.epub"),
            QStringLiteral("/sub/"), QStringLiteral("/sub/b.md") }));
}

TEST(BrainFileHub, ZoomFoldersKeepTranscriptsElseRecordings)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/zoom");
    touch(root + QStringLiteral("/m1/audio.m4a"));
    touch(root + QStringLiteral("/m1/transcript.txt"));
    touch(root + QStringLiteral("/m2/audio.m4a"));
    auto walked = BrainFileHub::getAllLocalFiles(root, {}, QStringLiteral("zoom"));
    ASSERT_TRUE(walked.ok() && walked->has_value());
    EXPECT_EQ(flatten(**walked, root),
        (QStringList { QStringLiteral("/"), QStringLiteral("/m1/"), QStringLiteral("/m1/transcript.txt"),
            QStringLiteral("/m2/") }));
}

TEST(BrainFileHub, NormalizePath)
{
    QTemporaryDir dir;
    touch(dir.path() + QStringLiteral("/Real/x.txt"));
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/Real"), dir.path() + QStringLiteral("/link")));
    const QString real = QFileInfo(dir.path() + QStringLiteral("/Real/x.txt")).canonicalFilePath();
    struct Case
    {
        const char* name;
        QString path;
        bool caseInsensitive;
        QString expected;
    };
    const Case cases[] = {
        { "link resolved, case kept", dir.path() + QStringLiteral("/link/x.txt"), false, real },
        { "case folded only where the file system ignores it", dir.path() + QStringLiteral("/link/x.txt"), true,
            real.toLower() },
        { "url keeps scheme host path", QStringLiteral("https://user@Example.com:8443/a/b?q=1#f"), false,
            QStringLiteral("https://example.com/a/b") },
        { "upper-case scheme", QStringLiteral("HTTP://example.com/x"), false, QStringLiteral("http://example.com/x") },
        { "notes item", QStringLiteral("x-coredata://ABC/ICNote/p1"), false,
            QStringLiteral("x-coredata://ABC/ICNote/p1") },
        { "root", QStringLiteral("/"), false, QStringLiteral("/") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BrainFileHub::normalizePath(c.path, c.caseInsensitive), c.expected);
    }
    EXPECT_NE(BrainFileHub::normalizePath(QStringLiteral("/A/x")), BrainFileHub::normalizePath(QStringLiteral("/a/x")));
}

} // namespace corvane::brain_file_hub_test
