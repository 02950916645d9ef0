#include "foundation/FileTail.h"

#include "foundation/AtomicFile.h"

#include "testing/FileInPlace.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>

namespace corvane::file_tail_test {

using test::bytesOf;
using test::inodeOf;
using test::writeAt;

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

auto writes(const QByteArray& bytes)
{
    return [bytes](QIODevice& device) -> Result<void> {
        if (device.write(bytes) != bytes.size()) {
            return AppError(fileErrorDomain, int(FileError::WriteFailed), device.errorString());
        }
        return {};
    };
}

/// What a save adds to a file: bytes at a place, and maybe a head over the file's first bytes.
struct Growth
{
    const char* name;
    QByteArray before;
    FileTail::Placement placement;
    QByteArray added;

    QByteArray after() const
    {
        QByteArray bytes = before.left(placement.at) + added;
        bytes.replace(0, placement.head.size(), placement.head);
        return bytes;
    }
};

/// A list whose new items take the place of its closing bracket, and a file whose header counts
/// the records that follow it.
const Growth growths[] = {
    { "a list", R"([{"a":1},{"b":2}])", { 16, 17, {} }, R"(,{"c":3},{"d":4}])" },
    { "records counted in a header", "N=2;aaaabbbb", { 12, 12, "N=4;" }, "ccccdddd" },
};

class FileTailTest : public ::testing::Test
{
protected:
    QString file() const { return dir.filePath(QStringLiteral("store")); }
    QString tail() const { return FileTail::pathFor(file()); }
    QTemporaryDir dir;
};

// The bytes before the new ones never change but for the head; whatever part of the new bytes a
// cut left written, writing the tail again gives the one file the save meant.
TEST_F(FileTailTest, ApplyingAgainAfterACutAtAnyPointGivesTheFileTheSaveMeant)
{
    for (const Growth& growth : growths) {
        const qint64 at = growth.placement.at;
        const QByteArray& added = growth.added;
        const QByteArray& head = growth.placement.head;
        struct Cut
        {
            const char* name;
            std::function<void(const QString&)> leave;
        };
        const Cut cuts[] = {
            { "before any byte",
                [](const QString&) {
                } },
            { "after the first byte",
                [&](const QString& path) {
                    writeAt(path, at, added.left(1));
                } },
            { "half-way",
                [&](const QString& path) {
                    writeAt(path, at, added.left(added.size() / 2));
                } },
            { "every byte, the head not yet",
                [&](const QString& path) {
                    writeAt(path, at, added);
                } },
            { "every byte and the head, not yet on the disk",
                [&](const QString& path) {
                    writeAt(path, at, added);
                    writeAt(path, 0, head);
                } },
        };
        for (const Cut& cut : cuts) {
            SCOPED_TRACE(std::string(growth.name) + ", cut " + cut.name);
            writeBytes(file(), growth.before);
            ASSERT_TRUE(FileTail::stage(tail(), file(), growth.placement, writes(added)).ok());
            EXPECT_EQ(bytesOf(file()), growth.before) << "staging leaves the file as it was";
            cut.leave(file());
            const ino_t inode = inodeOf(file());

            const Result<void> applied = FileTail::apply(tail(), file());
            ASSERT_TRUE(applied.ok()) << applied.error().message().toStdString();
            EXPECT_EQ(bytesOf(file()), growth.after());
            EXPECT_EQ(inodeOf(file()), inode) << "written in place";
            EXPECT_FALSE(QFile::exists(tail()));
        }
    }
}

TEST_F(FileTailTest, AFileThatIsNoLongerTheOneStagedForIsLeftAsItIs)
{
    const QByteArray before = QByteArray(R"([{"x":")") + QByteArray(100, 'x') + R"("}])";
    const FileTail::Placement placement { before.size() - 1, before.size(), {} };
    struct Case
    {
        const char* name;
        QByteArray inPlace;
    };
    const Case cases[] = {
        // Another save put a whole file of its own there, as long as the staged one or shorter.
        { "replaced by another of the same length", QByteArray(R"([{"y":")") + QByteArray(100, 'y') + R"("}])" },
        { "replaced by a shorter one", R"([])" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeBytes(file(), before);
        ASSERT_TRUE(FileTail::stage(tail(), file(), placement, writes(R"(,{"z":1}])")).ok());
        writeBytes(file(), c.inPlace);
        const Result<void> applied = FileTail::apply(tail(), file());
        ASSERT_FALSE(applied.ok());
        EXPECT_TRUE(applied.error().message().contains(u"no longer ends where its last save left it"))
            << applied.error().message().toStdString();
        EXPECT_EQ(bytesOf(file()), c.inPlace);
        EXPECT_TRUE(QFile::exists(tail())) << "kept, so nothing decided is thrown away";
    }

    // Staged only for the file as it is: of the size given, with room for the head before the place.
    writeBytes(file(), before);
    QFile::remove(tail());
    const FileTail::Placement refused[] = {
        { placement.at, placement.size + 1, {} },
        { 2, placement.size, "longer than two" },
        { placement.size + 1, placement.size, {} },
    };
    for (const FileTail::Placement& wrong : refused) {
        EXPECT_FALSE(FileTail::stage(tail(), file(), wrong, writes("]")).ok());
        EXPECT_FALSE(QFile::exists(tail()));
        EXPECT_EQ(bytesOf(file()), before);
    }
}

} // namespace corvane::file_tail_test
