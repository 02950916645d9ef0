/*
 * Checks which entries of a chosen folder are added to a brain, how the rest are reported, and how
 * paths are brought to one form. getAllLocalFiles walks a real temporary directory and returns a
 * tree whose root entry carries the list of skipped entries. flatten turns that tree into sorted
 * paths relative to the root, so one string list states the whole outcome. Every test that touches
 * the disk makes its own QTemporaryDir, and no state passes from one test to another.
 */
#include "brain/BrainFileHub.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include <sys/stat.h>

namespace corvane::BrainFileHub {
// GoogleTest finds this by argument-dependent lookup, so it has to stand in the namespace of
// SkippedEntry. It makes a failed comparison of skipped lists show paths and reasons instead of
// raw bytes.
void PrintTo(const SkippedEntry& entry, std::ostream* out)
{
    *out << qPrintable(entry.path) << " (" << qPrintable(entry.reason) << ")";
}
} // namespace corvane::BrainFileHub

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

// Lists an entry and everything below it, a folder before its children until the sort. Folders get
// a trailing slash, so the root itself becomes "/" and a folder cannot be mistaken for a file of
// the same name.
QStringList flatten(const BrainFileHub::LocalEntry& entry, const QString& root)
{
    // remove works in place, hence the copy of the path; it also drops every occurrence of root,
    // not just the leading one.
    QStringList paths { QString(entry.path).remove(root) + (entry.isFile ? QString() : QStringLiteral("/")) };
    for (const auto& child : entry.children) {
        paths.append(flatten(child, root));
    }
    paths.sort();
    return paths;
}

// Makes the parent folders first, because opening a QFile does not create them. A failed ASSERT
// here ends this helper but not the test that called it.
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
    // This is a directory, yet the expected list names it without a trailing slash: the walk has
    // to report it as one file.
    QDir().mkpath(root + QStringLiteral("/book.epub"));
    // The link leads from sub back to the root, so a walk that followed it blindly would not end.
    ASSERT_TRUE(QFile::link(root, root + QStringLiteral("/sub/loop")));

    auto walked = BrainFileHub::getAllLocalFiles(root, { QStringLiteral("drafts/*") });
    ASSERT_TRUE(walked.ok());
    // The result wraps an optional, so both layers are checked before the double dereference
    // below.
    ASSERT_TRUE(walked->has_value());
    EXPECT_EQ(flatten(**walked, root),
        (QStringList { QStringLiteral("/"), QStringLiteral("/a.txt"), QStringLiteral("/book.epub"),
            QStringLiteral("/sub/"), QStringLiteral("/sub/b.md") }));
}

// Each case puts one entry beside an ordinary file in the chosen folder: the file is always added,
// and the entry is either walked into or named with its reason.
TEST(BrainFileHub, LinksAreFollowedOnlyInsideTheChosenFolderAndTheRestNamed)
{
    struct Case
    {
        const char* name;
        /// Lays the entry "entry" out under root (the chosen folder) with outside as a folder beside it.
        std::function<void(const QString& root, const QString& outside)> make;
        // Paths expected besides the root and kept.txt, which are there in each case.
        QStringList walked;
        // Null when the entry is walked into and nothing may be reported as skipped.
        const char16_t* reason;
    };
    const auto link = [](const QString& target, const QString& at) {
        ASSERT_TRUE(QFile::link(target, at));
    };
    const Case cases[] = {
        { "a link to a file inside",
            [&](const QString& root, const QString&) {
                link(root + QStringLiteral("/kept.txt"), root + QStringLiteral("/entry"));
            },
            { QStringLiteral("/entry") }, nullptr },
        { "a link to a folder inside",
            [&](const QString& root, const QString&) {
                touch(root + QStringLiteral("/sub/inner.md"));
                // The file is expected twice, once under sub and once under the link: following a
                // link does not hide the folder it points to.
                link(root + QStringLiteral("/sub"), root + QStringLiteral("/entry"));
            },
            { QStringLiteral("/entry/"), QStringLiteral("/entry/inner.md"), QStringLiteral("/sub/"),
                QStringLiteral("/sub/inner.md") },
            nullptr },
        { "a relative link that climbs out and back in",
            [&](const QString& root, const QString&) {
                // The target is resolved from the link's own folder, so ../chosen/kept.txt lands
                // on kept.txt again. What counts is where the link ends, not the ".." in its text.
                link(QStringLiteral("../chosen/kept.txt"), root + QStringLiteral("/entry"));
            },
            { QStringLiteral("/entry") }, nullptr },
        { "a link to a file outside",
            [&](const QString& root, const QString& outside) {
                touch(outside + QStringLiteral("/passwd"));
                link(outside + QStringLiteral("/passwd"), root + QStringLiteral("/entry"));
            },
            {}, BrainFileHub::linkOutsideReason },
        { "a link to a folder outside",
            [&](const QString& root, const QString& outside) {
                touch(outside + QStringLiteral("/secret.txt"));
                link(outside, root + QStringLiteral("/entry"));
            },
            {}, BrainFileHub::linkOutsideReason },
        { "a link to a sibling whose name starts alike",
            [&](const QString& root, const QString&) {
                // This makes a folder chosen2 beside chosen. Its path begins with the chosen
                // folder's path, so a plain prefix comparison would wrongly take it for an inside
                // one.
                touch(root + QStringLiteral("2/other.txt"));
                link(root + QStringLiteral("2/other.txt"), root + QStringLiteral("/entry"));
            },
            {}, BrainFileHub::linkOutsideReason },
        { "a dangling link",
            [&](const QString& root, const QString&) {
                link(root + QStringLiteral("/gone.txt"), root + QStringLiteral("/entry"));
            },
            {}, BrainFileHub::linkDanglingReason },
        { "a link to itself",
            [&](const QString& root, const QString&) {
                link(root + QStringLiteral("/entry"), root + QStringLiteral("/entry"));
            },
            {}, BrainFileHub::linkLoopReason },
        { "a link to the chosen folder",
            [&](const QString& root, const QString&) { link(root, root + QStringLiteral("/entry")); }, {},
            BrainFileHub::linkBackReason },
        { "a named pipe",
            [&](const QString& root, const QString&) {
                // Opening a pipe for reading can block until a writer comes, so the walk must name
                // the entry rather than treat it as a file.
                ASSERT_EQ(::mkfifo(QFile::encodeName(root + QStringLiteral("/entry")).constData(), 0600), 0);
            },
            {}, BrainFileHub::specialFileReason },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString root = dir.path() + QStringLiteral("/chosen");
        const QString outside = dir.path() + QStringLiteral("/elsewhere");
        touch(root + QStringLiteral("/kept.txt"));
        QDir().mkpath(outside);
        c.make(root, outside);
        auto walked = BrainFileHub::getAllLocalFiles(root, {});
        ASSERT_TRUE(walked.ok()) << qPrintable(walked.error().message());
        ASSERT_TRUE(walked->has_value());
        QStringList expected { QStringLiteral("/"), QStringLiteral("/kept.txt") };
        expected += c.walked;
        expected.sort();
        EXPECT_EQ(flatten(**walked, root).join(u' '), expected.join(u' '));
        const QList<BrainFileHub::SkippedEntry> skipped = (*walked)->skipped;
        if (c.reason) {
            // The skipped path is that of the link inside the chosen folder, not of its target.
            EXPECT_EQ(skipped,
                (QList<BrainFileHub::SkippedEntry> {
                    { root + QStringLiteral("/entry"), QString::fromUtf16(c.reason) } }));
        } else {
            EXPECT_TRUE(skipped.isEmpty());
        }
    }
    // The chosen folder itself is another matter: nothing of it can be added, which is an error.
    QTemporaryDir dir;
    ASSERT_TRUE(QFile::link(dir.path() + QStringLiteral("/gone"), dir.path() + QStringLiteral("/chosen")));
    EXPECT_FALSE(BrainFileHub::getAllLocalFiles(dir.path() + QStringLiteral("/chosen"), {}).ok());
}

TEST(BrainFileHub, SkippedEntriesAreToldByNameWithTheirReasons)
{
    using Skipped = QList<BrainFileHub::SkippedEntry>;
    EXPECT_EQ(BrainFileHub::describeSkipped({}), QString());
    // The reason ends in a full stop of its own, which is dropped inside the brackets so that the
    // sentence has just one.
    EXPECT_EQ(BrainFileHub::describeSkipped(
                  Skipped { { QStringLiteral("/home/me/notes/old"), QStringLiteral("it no longer exists.") } }),
        QStringLiteral("1 entry of the folder was not added: \u201cold\u201d (it no longer exists)."));
    Skipped five;
    for (int i = 1; i <= 5; ++i) {
        five.append({ QStringLiteral("/n/link%1").arg(i), QString::fromUtf16(BrainFileHub::linkOutsideReason) });
    }
    // Three entries are named and the remainder is counted: 5 - 3 gives "and 2 more".
    const QString told = BrainFileHub::describeSkipped(five);
    EXPECT_TRUE(
        told.startsWith(QStringLiteral("5 entries of the folder were not added: \u201clink1\u201d (it is a link")));
    EXPECT_TRUE(told.endsWith(
        QStringLiteral("\u201clink3\u201d (it is a link to a place outside the chosen folder) and 2 more.")));
    // Entries are told by their last path component, so no folder path shows up in the message.
    EXPECT_FALSE(told.contains(QStringLiteral("/n/")));
}

TEST(BrainFileHub, ZoomFoldersKeepTranscriptsElseRecordings)
{
    QTemporaryDir dir;
    const QString root = dir.path() + QStringLiteral("/zoom");
    touch(root + QStringLiteral("/m1/audio.m4a"));
    touch(root + QStringLiteral("/m1/transcript.txt"));
    touch(root + QStringLiteral("/m2/audio.m4a"));
    // With the zoom kind given, m1 yields its transcript and leaves out the recording beside it.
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
    // The temporary directory may itself lie behind a link, so the expected path has to be
    // resolved too.
    const QString real = QFileInfo(dir.path() + QStringLiteral("/Real/x.txt")).canonicalFilePath();
    struct Case
    {
        const char* name;
        QString path;
        bool caseInsensitive;
        QString expected;
    };
    // A web address loses its user, port, query and fragment and has its scheme and host lowered,
    // while the path stays as it is. The x-coredata address must come through unchanged, capitals
    // in its host part included.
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
    // Called without the flag, paths that differ in case alone must stay apart.
    EXPECT_NE(BrainFileHub::normalizePath(QStringLiteral("/A/x")), BrainFileHub::normalizePath(QStringLiteral("/a/x")));
}

} // namespace corvane::brain_file_hub_test
