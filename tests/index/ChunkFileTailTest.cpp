#include "index/document/ChunkFileTail.h"

#include "IndexTestSupport.h"
#include "foundation/AtomicFile.h"
#include "index/document/DocumentManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <thread>

namespace corvane::chunk_file_tail_test {

QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

/// Overwrites part of the file in place, as a write cut short leaves it.
void writeAt(const QString& path, qint64 at, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.seek(at));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

ino_t inodeOf(const QString& path)
{
    struct stat info
    {
    };
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_ino : 0;
}

Document hashed(const QString& id, const QString& text, const QString& source, qint64 position)
{
    Document d = test::chunk(id, text, source, position, QString());
    d.md5 = chunkMd5(text);
    return d;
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

class ChunkFileTailTest : public ::testing::Test
{
protected:
    QString store() const { return dir.filePath(QStringLiteral("index.json")); }
    QString tail() const { return dir.filePath(QStringLiteral("index.json.tail.next")); }
    QTemporaryDir dir;
};

// The bytes before the closing bracket never change; the new rows go in its place. Whatever part
// of them a cut left written, writing the tail again gives the one file the save meant.
TEST_F(ChunkFileTailTest, ApplyingAgainAfterACutAtAnyPointGivesTheFileTheSaveMeant)
{
    const QByteArray before = R"([{"a":1},{"b":2}])";
    const QByteArray added = R"(,{"c":3},{"d":4}])";
    const QByteArray after = before.left(before.size() - 1) + added;
    const qint64 at = before.size() - 1;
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
        { "every byte but the last",
            [&](const QString& path) {
                writeAt(path, at, added.chopped(1));
            } },
        { "every byte, not yet on the disk",
            [&](const QString& path) {
                writeAt(path, at, added);
            } },
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.name);
        writeBytes(store(), before);
        ASSERT_TRUE(ChunkFileTail::stage(tail(), store(), at, writes(added)).ok());
        EXPECT_EQ(bytesOf(store()), before) << "staging leaves the store file as it was";
        cut.leave(store());
        const ino_t inode = inodeOf(store());

        const Result<void> applied = ChunkFileTail::apply(tail(), store());
        ASSERT_TRUE(applied.ok()) << applied.error().message().toStdString();
        EXPECT_EQ(bytesOf(store()), after);
        EXPECT_EQ(inodeOf(store()), inode) << "written in place";
        EXPECT_FALSE(QFile::exists(tail()));
    }
}

TEST_F(ChunkFileTailTest, AStoreFileThatIsNoLongerTheOneStagedForIsLeftAsItIs)
{
    const QByteArray before = QByteArray(R"([{"x":")") + QByteArray(100, 'x') + R"("}])";
    const qint64 at = before.size() - 1;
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
        writeBytes(store(), before);
        ASSERT_TRUE(ChunkFileTail::stage(tail(), store(), at, writes(R"(,{"z":1}])")).ok());
        writeBytes(store(), c.inPlace);
        const Result<void> applied = ChunkFileTail::apply(tail(), store());
        ASSERT_FALSE(applied.ok());
        EXPECT_TRUE(applied.error().message().contains(u"no longer ends where its last save left it"))
            << applied.error().message().toStdString();
        EXPECT_EQ(bytesOf(store()), c.inPlace);
        EXPECT_TRUE(QFile::exists(tail())) << "kept, so nothing decided is thrown away";
    }

    // A tail is staged only right before the store file's last byte.
    writeBytes(store(), before);
    QFile::remove(tail());
    EXPECT_FALSE(ChunkFileTail::stage(tail(), store(), at - 1, writes("]")).ok());
    EXPECT_FALSE(QFile::exists(tail()));
    EXPECT_EQ(bytesOf(store()), before);
}

// A store that only gained rows since its last save writes those rows into its own file; the file
// is then byte for byte what writing every row gives, so any reader of the format reads it.
TEST_F(ChunkFileTailTest, AStoreThatOnlyGainedRowsStagesThemAndItsFileReadsAsIfWrittenWhole)
{
    const QString source = QStringLiteral("/notes/a.md");
    DocumentManager chunks(store());
    chunks.addDocuments({ hashed(QStringLiteral("1"), QStringLiteral("one"), source, 0),
        hashed(QStringLiteral("2"), QStringLiteral("two \"quoted\"\n"), source, 1) });
    ASSERT_TRUE(chunks.save().ok());
    const ino_t inode = inodeOf(store());

    for (const QString& text :
        { QStringLiteral("three"), QStringLiteral("four, with ümlauts"), QStringLiteral("five") }) {
        chunks.addDocuments({ hashed(text, text, QStringLiteral("/notes/b.md"), chunks.size()) });
        const QByteArray saved = bytesOf(store());
        const Result<bool> staged = chunks.stageAppend(tail());
        ASSERT_TRUE(staged.ok());
        ASSERT_TRUE(*staged);
        EXPECT_EQ(bytesOf(store()), saved) << "nothing changes before the tail is applied";
        EXPECT_LT(QFileInfo(tail()).size(), saved.size() / 2 + 200) << "only the new row is staged";
        ASSERT_TRUE(ChunkFileTail::apply(tail(), store()).ok());
        chunks.markSaved();
        EXPECT_FALSE(chunks.isDirty());
        EXPECT_EQ(inodeOf(store()), inode);
        EXPECT_EQ(bytesOf(store()), DocumentManager::serialize(chunks.documents()));
    }
    // The rows saved by either road read back from the file, here and in a store loaded from it.
    EXPECT_EQ(chunks.document(1)->text(), QStringLiteral("two \"quoted\"\n"));
    EXPECT_EQ(chunks.document(3)->text(), QStringLiteral("four, with ümlauts"));
    const DocumentManager loaded(store());
    ASSERT_EQ(loaded.loadState(), DocumentManager::LoadState::Loaded);
    EXPECT_EQ(loaded.documents(), chunks.documents());
}

// A reader that does not hold the brain folder's lock may come while a save writes its rows in:
// it reads the store once they are in instead of taking the half-written file for a damaged one.
TEST_F(ChunkFileTailTest, AStoreReadWhileItsNewRowsGoInIsReadOnceTheyAreIn)
{
    const QString source = QStringLiteral("/notes/a.md");
    DocumentManager chunks(store());
    chunks.addDocuments({ hashed(QStringLiteral("1"), QStringLiteral("one"), source, 0) });
    ASSERT_TRUE(chunks.save().ok());
    chunks.addDocuments({ hashed(QStringLiteral("2"), QStringLiteral("two"), source, 1) });
    const Result<bool> staged = chunks.stageAppend(ChunkFileTail::pathFor(store()));
    ASSERT_TRUE(staged.ok() && *staged);
    // The first byte of the rows is in: the file is no chunk list until the rest follows.
    writeAt(store(), bytesOf(store()).size() - 1, ",");
    std::thread saving([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(ChunkFileTail::apply(ChunkFileTail::pathFor(store()), store()).ok());
    });
    const DocumentManager reader(store());
    saving.join();
    ASSERT_EQ(reader.loadState(), DocumentManager::LoadState::Loaded);
    EXPECT_EQ(reader.size(), 2);
    EXPECT_EQ(reader.document(1)->text(), QStringLiteral("two"));
}

TEST_F(ChunkFileTailTest, RowsTakenOutOrAFilePutInItsPlaceHaveTheStoreWriteEveryRow)
{
    const QString source = QStringLiteral("/notes/a.md");
    auto saved = [&] {
        auto chunks = std::make_unique<DocumentManager>(store());
        chunks->addDocuments({ hashed(QStringLiteral("1"), QStringLiteral("one"), source, 0),
            hashed(QStringLiteral("2"), QStringLiteral("two"), source, 1) });
        EXPECT_TRUE(chunks->save().ok());
        chunks->addDocuments({ hashed(QStringLiteral("3"), QStringLiteral("three"), source, 2) });
        return chunks;
    };
    struct Case
    {
        const char* name;
        std::function<void(DocumentManager&)> change;
    };
    const Case cases[] = {
        { "a row taken out",
            [](DocumentManager& chunks) {
                chunks.deleteIndexes({ 0 });
            } },
        { "another process's save in its place",
            [&](DocumentManager&) {
                ASSERT_TRUE(writeFileAtomically(store(), DocumentManager::serialize({})).ok());
            } },
        { "a longer file in its place",
            [&](DocumentManager&) {
                writeAt(store(), bytesOf(store()).size(), " ");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(store());
        std::unique_ptr<DocumentManager> chunks = saved();
        c.change(*chunks);
        const QByteArray inPlace = bytesOf(store());
        const Result<bool> staged = chunks->stageAppend(tail());
        ASSERT_TRUE(staged.ok());
        EXPECT_FALSE(*staged);
        EXPECT_FALSE(QFile::exists(tail()));
        EXPECT_EQ(bytesOf(store()), inPlace);
        ASSERT_TRUE(chunks->save().ok());
        EXPECT_EQ(bytesOf(store()), DocumentManager::serialize(chunks->documents()));
    }
    // A store loaded from its file holds every text and writes its first save whole.
    DocumentManager loaded(store());
    loaded.addDocuments({ hashed(QStringLiteral("4"), QStringLiteral("four"), source, 3) });
    const Result<bool> staged = loaded.stageAppend(tail());
    ASSERT_TRUE(staged.ok());
    EXPECT_FALSE(*staged);
}

} // namespace corvane::chunk_file_tail_test
