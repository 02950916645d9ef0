#include "foundation/FileTail.h"

#include "IndexTestSupport.h"
#include "foundation/AtomicFile.h"
#include "index/document/DocumentManager.h"

#include "testing/FileInPlace.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <sys/stat.h>
#include <thread>

namespace corvane::chunk_store_append_test {

using test::bytesOf;
using test::inodeOf;
using test::writeAt;

Document hashed(const QString& id, const QString& text, const QString& source, qint64 position)
{
    Document d = test::chunk(id, text, source, position, QString());
    d.md5 = chunkMd5(text);
    return d;
}

class ChunkStoreAppendTest : public ::testing::Test
{
protected:
    QString store() const { return dir.filePath(QStringLiteral("index.json")); }
    QString tail() const { return FileTail::pathFor(store()); }
    QTemporaryDir dir;
};

// A store that only gained rows since its last save writes those rows into its own file; the file
// is then byte for byte what writing every row gives, so any reader of the format reads it.
TEST_F(ChunkStoreAppendTest, AStoreThatOnlyGainedRowsStagesThemAndItsFileReadsAsIfWrittenWhole)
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
        ASSERT_TRUE(FileTail::apply(tail(), store()).ok());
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
TEST_F(ChunkStoreAppendTest, AStoreReadWhileItsNewRowsGoInIsReadOnceTheyAreIn)
{
    const QString source = QStringLiteral("/notes/a.md");
    DocumentManager chunks(store());
    chunks.addDocuments({ hashed(QStringLiteral("1"), QStringLiteral("one"), source, 0) });
    ASSERT_TRUE(chunks.save().ok());
    chunks.addDocuments({ hashed(QStringLiteral("2"), QStringLiteral("two"), source, 1) });
    const Result<bool> staged = chunks.stageAppend(FileTail::pathFor(store()));
    ASSERT_TRUE(staged.ok() && *staged);
    // The first byte of the rows is in: the file is no chunk list until the rest follows.
    writeAt(store(), bytesOf(store()).size() - 1, ",");
    std::thread saving([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        EXPECT_TRUE(FileTail::apply(FileTail::pathFor(store()), store()).ok());
    });
    const DocumentManager reader(store());
    saving.join();
    ASSERT_EQ(reader.loadState(), DocumentManager::LoadState::Loaded);
    EXPECT_EQ(reader.size(), 2);
    EXPECT_EQ(reader.document(1)->text(), QStringLiteral("two"));
}

TEST_F(ChunkStoreAppendTest, RowsTakenOutOrAFilePutInItsPlaceHaveTheStoreWriteEveryRow)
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

} // namespace corvane::chunk_store_append_test
