/*
 * Writes and reads real files in a temporary folder and looks at what is left on disk afterwards.
 * The write tests check that a file is replaced whole or left as it was, with its permissions and
 * without stray files beside it. The read tests check that the size cap holds and that each kind
 * of failure has its own code.
 */
#include "foundation/AtomicFile.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

namespace corvane {
namespace {

// GoogleTest builds a new fixture for each test, so each starts with an empty folder of its own,
// removed with the fixture.
class AtomicFileTest : public testing::Test
{
protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    // The marker for a file that cannot be opened keeps it apart from an empty one, which gives an
    // empty array.
    static QByteArray contents(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Gives only the nine permission bits, or 0 when stat fails, so a missing file cannot pass for
    // one with mode 0600.
    static unsigned mode(const QString& file)
    {
        struct stat info
        {
        };
        return ::stat(QFile::encodeName(file).constData(), &info) == 0 ? info.st_mode & 0777 : 0;
    }
    // Hidden entries are included because a leftover temporary file may have a name starting with
    // a dot.
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, WritesReplacesAndCreatesFolders)
{
    // Neither "a" nor "a/b" exists yet, so the first write has to create both; the second then
    // replaces an existing file.
    const QString file = path(QStringLiteral("a/b/settings.json"));
    ASSERT_TRUE(writeFileAtomically(file, "first").ok());
    ASSERT_TRUE(writeFileAtomically(file, "second").ok());
    EXPECT_EQ(contents(file), "second");
    EXPECT_EQ(QDir(path(QStringLiteral("a/b"))).entryList(QDir::Files | QDir::Hidden),
        QStringList { QStringLiteral("settings.json") });
}

TEST_F(AtomicFileTest, AbandonedWriteLeavesTheOldFileAndNoLeftovers)
{
    const QString file = path(QStringLiteral("index.bin"));
    ASSERT_TRUE(writeFileAtomically(file, "old content").ok());
    // The writer puts bytes on the device before it fails. They must not reach the target, so the
    // old content has to survive a write broken off halfway.
    auto result = writeFileAtomically(file, [](QIODevice& device) -> Result<void> {
        device.write("half of the new");
        return Failure(QStringLiteral("test"), 7, QStringLiteral("ran out of vectors"));
    });
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), 7) << "the writer's own error comes back";
    EXPECT_EQ(contents(file), "old content");
    EXPECT_EQ(entries(), QStringList { QStringLiteral("index.bin") });
}

TEST_F(AtomicFileTest, FailuresAreReportedNotSwallowed)
{
    // Running as root makes permission tricks useless; things in the way fail for everyone.
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("plain")), "keep me").ok());
    const struct
    {
        const char* name;
        QString target;
    } cases[] = {
        { "target is a folder", path(QStringLiteral("folder")) },
        { "parent is a file", path(QStringLiteral("plain/child.json")) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = writeFileAtomically(c.target, "new");
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain(), fileErrorDomain);
        EXPECT_EQ(result.error().code(), static_cast<int>(FileError::WriteFailed));
    }
    // The things in the way must come through unharmed: a failed write may neither replace the
    // folder nor turn the plain file into one.
    EXPECT_EQ(contents(path(QStringLiteral("plain"))), "keep me");
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("folder"))).isDir());
}

TEST_F(AtomicFileTest, PrivatePermissionsAndKeptPermissions)
{
    const QString secret = path(QStringLiteral("private.json"));
    ASSERT_TRUE(writeFileAtomically(secret, "token", privateFilePermissions).ok());
    // The mode is read back from the file system, so it shows what the file really got and not
    // what was asked for.
    EXPECT_EQ(mode(secret), 0600);
    // A later write without permissions keeps the file private.
    ASSERT_TRUE(writeFileAtomically(secret, "token 2").ok());
    EXPECT_EQ(mode(secret), 0600);
    EXPECT_EQ(contents(secret), "token 2");
}

// The cap is inclusive: the ten-byte file is read with a cap of 10 and refused with a cap of 9.
// Too much content is an error, not a shortened result.
TEST_F(AtomicFileTest, ReadTellsMissingFromTooLargeFromUnreadable)
{
    ASSERT_TRUE(writeFileAtomically(path(QStringLiteral("ten")), "0123456789").ok());
    EXPECT_EQ(*readFile(path(QStringLiteral("ten")), 10), "0123456789");
    // The cap here is 1 TiB, so a buffer sized by the cap instead of the content would be likely
    // to fail.
    EXPECT_EQ(*readFile(path(QStringLiteral("ten")), 1LL << 40), "0123456789")
        << "a generous cap allocates nothing extra";
    QDir(dir.path()).mkdir(QStringLiteral("folder"));
    const struct
    {
        const char* name;
        QString file;
        qint64 cap;
        FileError expected;
    } cases[] = {
        { "missing", path(QStringLiteral("nope")), 100, FileError::NotFound },
        { "over the cap", path(QStringLiteral("ten")), 9, FileError::TooLarge },
        { "a folder", path(QStringLiteral("folder")), 100, FileError::Unreadable },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto read = readFile(c.file, c.cap);
        ASSERT_FALSE(read.ok());
        EXPECT_EQ(read.error().code(), static_cast<int>(c.expected));
    }
}

// A check of the reported size alone would let this file through, since 0 is below 16. The cap has
// to hold for the bytes actually read; with room for 1 MiB the same file is read.
TEST_F(AtomicFileTest, CapHoldsForFilesThatReportNoSize)
{
    // Files under /proc claim size 0 but have content.
    auto read = readFile(QStringLiteral("/proc/self/status"), 16);
    ASSERT_FALSE(read.ok());
    EXPECT_EQ(read.error().code(), static_cast<int>(FileError::TooLarge));
    EXPECT_TRUE(readFile(QStringLiteral("/proc/self/status"), 1 << 20).ok());
}

} // namespace
} // namespace corvane
