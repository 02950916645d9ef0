/*
 * Checks that loading an unchanged chunk store twice reads its file once and hands out one shared
 * object, while a replaced file is read afresh. The tests write small stores to a temporary
 * directory and compare the load counter before and after, since the results alone would not show
 * whether the file was read again.
 */
#include "index/document/ChunkStoreCache.h"

#include "IndexTestSupport.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace corvane {

namespace index_chunk_store_cache_test {

// Returns void because ASSERT_TRUE needs it; a failed open leaves only this helper, not the
// calling test. The file closes on return, so the bytes are written out before the caller loads
// the path.
void writeStore(const QString& path, const DocumentList& documents)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(DocumentManager::serialize(documents));
}

} // namespace index_chunk_store_cache_test

using namespace index_chunk_store_cache_test;

TEST(ChunkStoreCache, AStoreIsReadOnceWhileItsFileIsUnchangedAndAgainAfterAChange)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.json"));
    writeStore(path, { test::chunk(QStringLiteral("a"), QStringLiteral("first"), QStringLiteral("/s")) });

    const qint64 before = chunkStoreCache::fileLoads();
    const auto first = chunkStoreCache::load(path);
    const auto second = chunkStoreCache::load(path);
    EXPECT_EQ(chunkStoreCache::fileLoads() - before, 1);
    EXPECT_EQ(first.get(), second.get());
    ASSERT_EQ(first->size(), 1);

    // A save renames a new file into place: another inode, and the next question sees it.
    const QString next = dir.filePath(QStringLiteral("index.json.tmp"));
    writeStore(next,
        { test::chunk(QStringLiteral("a"), QStringLiteral("first"), QStringLiteral("/s")),
            test::chunk(QStringLiteral("b"), QStringLiteral("second"), QStringLiteral("/s")) });
    // QFile::rename does not overwrite an existing file, so the old store has to go first.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QFile::rename(next, path));
    const auto third = chunkStoreCache::load(path);
    EXPECT_EQ(third->size(), 2);
    EXPECT_EQ(first->size(), 1) << "a holder keeps the store it was given";
    EXPECT_EQ(chunkStoreCache::fileLoads() - before, 2);
}

TEST(ChunkStoreCache, MissingAndUnreadableFilesAreNotKept)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("index.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a chunk list");
    // Closing flushes the buffered text, so the loads below see it on disk.
    file.close();
    const qint64 before = chunkStoreCache::fileLoads();
    EXPECT_EQ(chunkStoreCache::load(path)->loadState(), DocumentManager::LoadState::Unreadable);
    EXPECT_EQ(chunkStoreCache::load(path)->loadState(), DocumentManager::LoadState::Unreadable);
    // Two loads of the same unchanged file count twice: an unreadable result is not reused.
    EXPECT_EQ(chunkStoreCache::fileLoads() - before, 2);
    EXPECT_EQ(chunkStoreCache::load(dir.filePath(QStringLiteral("none.json")))->loadState(),
        DocumentManager::LoadState::Missing);
}

} // namespace corvane
