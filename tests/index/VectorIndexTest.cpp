/*
 * Drives the vector index through its write side (WriteVectorWrapper) and its read side
 * (ReadIndex), which meet in one FAISS file on disk. A test fills a writer, saves it, then checks
 * the result by reopening the file, searching it or damaging it on purpose. The fixture gives each
 * test its own folder, while ReadIndex's load counter and cache budget are shared by the whole
 * process, so tests compare differences and put the budget back. The parameterised fixture at the
 * end repeats long edit histories on the writer and on a plain array, and compares both down to
 * the file's bytes.
 */
#include "index/vector/VectorIndex.h"

#include "index/vector/BrainStamp.h"
#include "index/vector/VectorBlocks.h"

#include <gtest/gtest.h>

#include <faiss/IndexFlat.h>
#include <faiss/impl/io.h>
#include <faiss/index_io.h>

#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cmath>
#include <limits>
#include <random>

namespace corvane::vector_index_test {

/// A distinct, recognisable vector per row: every component is the row number plus a small offset.
QList<float> rowVector(int row, int dimension)
{
    QList<float> values(dimension);
    for (int i = 0; i < dimension; ++i) {
        // Row 2 with dimension 4 gives 2.0, 2.001, 2.002, 2.003. The offset is the same in each
        // row, so rows a and b differ by a - b in each component and the nearest row to a row's
        // own vector is itself.
        values[i] = float(row) + float(i) / 1000.0f;
    }
    return values;
}

// Shared by each open here, the ones that must succeed and the ones that must fail on a damaged
// file.
WriteVectorWrapper::OpenOptions quickRetry()
{
    return { std::chrono::milliseconds(1), 3 };
}

class VectorIndexTest : public ::testing::Test
{
protected:
    QString indexPath() const { return dir.filePath(QStringLiteral("index.faiss")); }

    // A failed open is recorded as a test failure and gives null. Tests that expect open to fail
    // call WriteVectorWrapper::open themselves.
    std::shared_ptr<WriteVectorWrapper> openWriter(int dimension)
    {
        auto writer = WriteVectorWrapper::open(indexPath(), dimension, quickRetry());
        // error() is asked only when there is one, since the message is built from a conditional.
        EXPECT_TRUE(writer.ok()) << (writer.ok() ? "" : writer.error().describe().toStdString());
        return writer.ok() ? *writer : nullptr;
    }

    // Rows go in through openWriter, so a file already at indexPath() contributes its rows first:
    // with 3 rows saved, filled(5, 4) holds 8. Nothing reaches the disk until the caller saves.
    std::shared_ptr<WriteVectorWrapper> filled(int rows, int dimension)
    {
        auto writer = openWriter(dimension);
        for (int r = 0; r < rows; ++r) {
            EXPECT_TRUE(writer->addVector(rowVector(r, dimension)).ok());
        }
        return writer;
    }

    // A new fixture object, and so a new empty folder, is made for each test; the folder is
    // deleted with it.
    QTemporaryDir dir;
};

TEST_F(VectorIndexTest, RemovingRowsCompactsTheRestInOrderAndSurvivesSaveAndLoad)
{
    auto writer = filled(8, 4);
    // Both numbers mean rows as they stood before the call. Were 5 applied after row 2 had gone,
    // it would hit old row 6, which the list below expects to be kept.
    auto removed = writer->deleteVector({ 2, 5 });
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(*removed, 2);
    ASSERT_EQ(writer->count(), 6);
    const QList<int> kept { 0, 1, 3, 4, 6, 7 };
    for (int row = 0; row < kept.size(); ++row) {
        EXPECT_EQ(writer->vectorAt(row), rowVector(kept[row], 4)) << "row " << row;
    }

    ASSERT_TRUE(writer->writeIndexToFile().ok());
    // The save goes through this temporary name, which must not outlive a successful write.
    EXPECT_FALSE(QFile::exists(indexPath() + QStringLiteral(".tmp")));
    auto reopened = openWriter(4);
    ASSERT_EQ(reopened->count(), 6);
    EXPECT_EQ(reopened->vectorAt(5), rowVector(7, 4));

    // The nearest row to old row 6's vector is now row 4.
    const SearchResult hit = ReadIndex::searchIndex(indexPath(), rowVector(6, 4), 2);
    ASSERT_EQ(hit.labels.size(), 2);
    EXPECT_EQ(hit.labels[0], 4);
    EXPECT_FLOAT_EQ(hit.distances[0], 0.0f);
    EXPECT_EQ(ReadIndex::inspect(indexPath())->count, 6);
}

TEST_F(VectorIndexTest, RepeatedAndOutOfRangeRowsAreIgnoredLikeTheChunkStoreIgnoresThem)
{
    auto writer = filled(5, 2);
    // Of five rows only row 1 is named validly, and twice, so one row goes and the count returned
    // is 1, not 2. Old row 2 then moves down to row 1.
    auto removed = writer->deleteVector({ 1, 1, 9, -1 });
    ASSERT_TRUE(removed.ok());
    EXPECT_EQ(*removed, 1);
    EXPECT_EQ(writer->count(), 4);
    EXPECT_EQ(writer->vectorAt(1), rowVector(2, 2));
    // An empty list is a success that removes nothing, not an error.
    EXPECT_EQ(*writer->deleteVector({}), 0);
}

TEST_F(VectorIndexTest, FileDimensionWinsAndAMismatchedVectorIsRefusedWithNothingAppended)
{
    ASSERT_TRUE(filled(1, 768)->writeIndexToFile().ok());
    // The width asked for applies only when there is no file yet; here the stored 768 replaces
    // 1536.
    auto writer = openWriter(1536);
    EXPECT_EQ(writer->getDimension(), 768);

    auto added = writer->addVector(QList<float>(1536, 0.5f));
    ASSERT_FALSE(added.ok());
    EXPECT_EQ(added.error().domain(), writeVectorErrorDomain);
    EXPECT_EQ(added.error().code(), 3);
    EXPECT_EQ(added.error().message(), QStringLiteral("Dimension mismatch: got 1536, want 768"));

    // A batch with one bad vector appends none of it.
    auto batch = writer->addVectors({ QList<float>(768, 1.0f), QList<float>(767, 1.0f) });
    EXPECT_FALSE(batch.ok());
    EXPECT_EQ(writer->count(), 1);
}

TEST_F(VectorIndexTest, NonFiniteComponentsAreStoredAsZero)
{
    auto writer = openWriter(3);
    ASSERT_TRUE(
        writer->addVector({ std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), 2.0f })
            .ok());
    // The row is kept rather than refused. A NaN left in place would fail this comparison, as NaN
    // equals nothing.
    EXPECT_EQ(writer->vectorAt(0), (QList<float> { 0.0f, 0.0f, 2.0f }));
}

TEST_F(VectorIndexTest, NoFileUntilTheFirstWriteAndAnEmptyIndexRoundTrips)
{
    auto writer = openWriter(16);
    EXPECT_EQ(writer->count(), 0);
    EXPECT_FALSE(QFile::exists(indexPath()));
    ASSERT_TRUE(writer->writeIndexToFile().ok());
    // Asking for 8 and getting 16 shows that the saved file carries its dimension even with no
    // rows in it.
    auto reopened = openWriter(8);
    EXPECT_EQ(reopened->getDimension(), 16);
    EXPECT_EQ(reopened->count(), 0);
}

TEST_F(VectorIndexTest, SearchAnswersEmptyOnEveryFailureAndPadsBeyondTheRows)
{
    EXPECT_TRUE(ReadIndex::searchIndex(indexPath(), rowVector(0, 4), 3).isEmpty()) << "missing file";
    ASSERT_TRUE(filled(2, 4)->writeIndexToFile().ok());
    EXPECT_TRUE(ReadIndex::searchIndex(indexPath(), rowVector(0, 5), 3).isEmpty()) << "wrong query length";
    EXPECT_TRUE(ReadIndex::searchIndex(indexPath(), rowVector(0, 4), 0).isEmpty()) << "k 0";

    const SearchResult padded = ReadIndex::searchIndex(indexPath(), rowVector(1, 4), 4);
    // Asking for 4 of 2 rows still gives 4 labels, with -1 filling the rest. The query is row 1
    // itself at distance 0; row 0 differs by 1 in four components, a squared distance of 4.
    EXPECT_EQ(padded.labels, (QList<qint64> { 1, 0, -1, -1 }));
}

TEST_F(VectorIndexTest, ADamagedFileIsNeverReplacedByAnEmptyIndex)
{
    ASSERT_TRUE(filled(10, 8)->writeIndexToFile().ok());
    QFile file(indexPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    const QByteArray whole = file.readAll();
    ASSERT_TRUE(file.resize(whole.size() / 2));
    file.close();

    EXPECT_TRUE(ReadIndex::searchIndex(indexPath(), rowVector(0, 8), 3).isEmpty());
    EXPECT_FALSE(ReadIndex::inspect(indexPath()).has_value());
    // A missing file opens as a new empty index, but a damaged one must be an error: an empty
    // index opened here would overwrite the remaining rows at its next save.
    auto writer = WriteVectorWrapper::open(indexPath(), 8, quickRetry());
    ASSERT_FALSE(writer.ok());
    EXPECT_EQ(writer.error().code(), int(WriteVectorError::Unreadable));
    EXPECT_EQ(QFileInfo(indexPath()).size(), whole.size() / 2) << "the damaged file is kept as it was";
}

TEST_F(VectorIndexTest, AFileCutAnywhereIsUnreadableAndTheWholeFileReads)
{
    ASSERT_TRUE(filled(3, 4)->writeIndexToFile().ok());
    QFile file(indexPath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray whole = file.readAll();
    file.close();
    // Cut inside the fourcc, inside the header, right after it, inside the vectors, one byte short.
    for (const qint64 size : { qint64(3), qint64(20), qint64(45), whole.size() - 13, whole.size() - 1 }) {
        SCOPED_TRACE(size);
        // Each round writes its cut from the whole bytes again, so the cuts do not build on one
        // another.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(whole.left(size)), size);
        file.close();
        EXPECT_FALSE(ReadIndex::inspect(indexPath()).has_value());
        EXPECT_TRUE(ReadIndex::searchIndex(indexPath(), rowVector(1, 4), 1).isEmpty());
        auto writer = WriteVectorWrapper::open(indexPath(), 4, quickRetry());
        ASSERT_FALSE(writer.ok());
        EXPECT_EQ(writer.error().code(), int(WriteVectorError::Unreadable));
    }
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(whole), whole.size());
    file.close();
    // The same path reads again once its bytes are whole, so the failures before it leave nothing
    // behind that blocks it.
    EXPECT_EQ(ReadIndex::inspect(indexPath())->count, 3);
    EXPECT_EQ(ReadIndex::searchIndex(indexPath(), rowVector(1, 4), 1).labels, QList<qint64> { 1 });
    EXPECT_TRUE(WriteVectorWrapper::open(indexPath(), 4, quickRetry()).ok());
}

TEST_F(VectorIndexTest, AFailedWriteKeepsTheOldFile)
{
    ASSERT_TRUE(filled(3, 4)->writeIndexToFile().ok());
    // This writer starts from the 3 saved rows and holds 8, so a count of 3 at the end can only
    // come from the old file.
    auto writer = filled(5, 4);
    // A folder where the temporary file must go makes the write fail whatever the user's rights.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("index.faiss.tmp")));
    auto written = writer->writeIndexToFile();
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().code(), int(WriteVectorError::WriteFailed));
    EXPECT_EQ(ReadIndex::inspect(indexPath())->count, 3);
}

TEST_F(VectorIndexTest, SavedRowsOutliveTheirFileBeingRemovedOrReplaced)
{
    auto writer = filled(5, 4);
    // A save's copy written beside the file and then taken away, as when the save is cut short.
    const QString staged = dir.filePath(QStringLiteral("index.faiss.next"));
    ASSERT_TRUE(writer->writeIndexToFile(staged).ok());
    ASSERT_TRUE(QFile::remove(staged));
    // The staged file that held a copy of the first five rows is gone by now, yet the next save
    // must still write all six.
    ASSERT_TRUE(writer->addVector(rowVector(5, 4)).ok());
    ASSERT_TRUE(writer->writeIndexToFile().ok());
    // Another copy renamed over the file: the writer's rows are still its own.
    ASSERT_TRUE(filled(2, 4)->writeIndexToFile(staged).ok());
    // QFile::rename does not overwrite an existing file, so the old one has to go first.
    ASSERT_TRUE(QFile::remove(indexPath()));
    ASSERT_TRUE(QFile::rename(staged, indexPath()));
    ASSERT_TRUE(writer->deleteVector({ 1 }).ok());
    ASSERT_TRUE(writer->writeIndexToFile().ok());

    auto reopened = openWriter(4);
    ASSERT_EQ(reopened->count(), 5);
    for (const auto& [row, original] : { std::pair(0, 0), std::pair(1, 2), std::pair(4, 5) }) {
        EXPECT_EQ(reopened->vectorAt(row), rowVector(original, 4)) << "row " << row;
    }
}

TEST_F(VectorIndexTest, AFileChangedInPlaceIsNeverSavedAsTheIndexsRows)
{
    auto writer = filled(3, 4);
    ASSERT_TRUE(writer->writeIndexToFile().ok());
    QFile file(indexPath());
    // Appending changes the very file the writer saved, unlike a rename or removal, which leaves
    // the old file's contents intact for whoever still has it open.
    ASSERT_TRUE(file.open(QIODevice::Append));
    ASSERT_EQ(file.write("another program's bytes"), 23);
    file.close();
    const qint64 changedSize = QFileInfo(indexPath()).size();

    // Adding still works after the change; it is the save that must refuse, because it would have
    // to vouch for rows 0 to 2.
    ASSERT_TRUE(writer->addVector(rowVector(3, 4)).ok());
    const Result<void> written = writer->writeIndexToFile();
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().code(), int(WriteVectorError::WriteFailed));
    EXPECT_EQ(written.error().message(),
        QStringLiteral("The vector index file was changed by another program; the brain needs to be indexed again."));
    EXPECT_EQ(QFileInfo(indexPath()).size(), changedSize);
    EXPECT_FALSE(writer->contentDigest().has_value()) << "a stamp must not vouch for these rows";
    EXPECT_FALSE(writer->vectorAt(0).has_value());
    // Row 3 was added after the save and does not depend on the changed file, so it can still be
    // read while row 0 answers nothing.
    EXPECT_EQ(writer->vectorAt(3), rowVector(3, 4));
}

TEST_F(VectorIndexTest, AClosedWriterRefusesEveryChange)
{
    auto writer = filled(1, 2);
    writer->close();
    // Closing twice is allowed and changes nothing the checks below can see.
    writer->close();
    EXPECT_EQ(writer->getDimension(), -1);
    EXPECT_EQ(writer->addVector({ 1, 2 }).error().code(), 2);
    EXPECT_EQ(writer->deleteVector({ 0 }).error().code(), 7);
    auto written = writer->writeIndexToFile();
    EXPECT_EQ(written.error().code(), 5);
    EXPECT_EQ(written.error().message(), QStringLiteral("WriteVector is closed or not initialized"));
}

TEST_F(VectorIndexTest, SearchesReadAnUnchangedFileOnceAndAlwaysAnswerFromWhatIsOnDisk)
{
    auto writer = filled(3, 4);
    ASSERT_TRUE(writer->writeIndexToFile().ok());
    // The counter runs on across tests in the same process, so only its growth from here means
    // anything.
    const qint64 loads = ReadIndex::fileLoads();
    EXPECT_EQ(ReadIndex::searchIndex(indexPath(), rowVector(2, 4), 1).labels, QList<qint64> { 2 });
    EXPECT_EQ(ReadIndex::searchIndex(indexPath(), rowVector(1, 4), 1).labels, QList<qint64> { 1 });
    EXPECT_EQ(ReadIndex::fileLoads(), loads + 1);

    // A save renames a new copy into place: the next search sees the rows as they are now.
    ASSERT_TRUE(writer->deleteVector({ 0 }).ok());
    ASSERT_TRUE(writer->writeIndexToFile().ok());
    // With row 0 deleted, old row 2 is now row 1. An answer of 2 would come from the copy loaded
    // before the save.
    EXPECT_EQ(ReadIndex::searchIndex(indexPath(), rowVector(2, 4), 1).labels, QList<qint64> { 1 });
    EXPECT_EQ(ReadIndex::fileLoads(), loads + 2);

    // Bytes rewritten in place count as a change too, down to a damaged file.
    QFile file(indexPath());
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Four bytes are one float, so the last row loses its last component.
    ASSERT_TRUE(file.resize(file.size() - 4));
    file.close();
    EXPECT_TRUE(ReadIndex::searchIndex(indexPath(), rowVector(2, 4), 1).isEmpty());
    ASSERT_TRUE(QFile::remove(indexPath()));
    EXPECT_TRUE(ReadIndex::searchIndex(indexPath(), rowVector(2, 4), 1).isEmpty());
}

TEST_F(VectorIndexTest, TheIndexAskedLastStaysLoadedBeyondTheBudgetAndTheOthersGiveWay)
{
    auto writer = filled(3, 4);
    ASSERT_TRUE(writer->writeIndexToFile().ok());
    const QString other = dir.filePath(QStringLiteral("other.faiss"));
    ASSERT_TRUE(QFile::copy(indexPath(), other));
    // Room for less than one index.
    ReadIndex::setCacheBudget(3 * 4 * qint64(sizeof(float)) - 1);
    const qint64 loads = ReadIndex::fileLoads();
    EXPECT_FALSE(ReadIndex::searchIndex(indexPath(), rowVector(0, 4), 1).isEmpty());
    EXPECT_FALSE(ReadIndex::searchIndex(indexPath(), rowVector(0, 4), 1).isEmpty());
    EXPECT_EQ(ReadIndex::fileLoads(), loads + 1) << "the brain being asked is read once";
    // The loads add up to three: the first file once for two searches, this copy once, and the
    // first file again because the copy pushed it out. Equal contents under another path do not
    // count as the same index.
    EXPECT_FALSE(ReadIndex::searchIndex(other, rowVector(0, 4), 1).isEmpty());
    EXPECT_FALSE(ReadIndex::searchIndex(indexPath(), rowVector(0, 4), 1).isEmpty());
    // The budget outlives this test, so it is restored here. The checks since it was lowered are
    // all EXPECT, which do not leave the test early and skip this line.
    ReadIndex::setCacheBudget(ReadIndex::defaultCacheBudget);
    EXPECT_EQ(ReadIndex::fileLoads(), loads + 3) << "asking another brain lets the first go";
    // 16 GiB of memory gives a quarter of it, while 2 GiB gives the default. The casts matter
    // because 16 shifted by 30 does not fit in an int.
    EXPECT_EQ(ReadIndex::cacheBudgetForMemory(qint64(16) << 30), qint64(4) << 30);
    EXPECT_EQ(ReadIndex::cacheBudgetForMemory(qint64(2) << 30), ReadIndex::defaultCacheBudget);
}

/// Rows kept in memory in blocks: changes across the blocks' edges, saved and read back in several
/// rounds, must leave exactly the rows an array would hold, in its order, and the file FAISS would
/// write for them. Dimension 7 makes rows that end off the digest's 32-byte stripes.
class VectorIndexBlocksTest : public VectorIndexTest, public ::testing::WithParamInterface<int>
{
protected:
    QList<float> randomRow(int dimension)
    {
        QList<float> row(dimension);
        for (float& value : row) {
            value = uniform(random);
        }
        return row;
    }

    // Appends the same random rows to the writer and to the array that models it, in batches with
    // a shorter last one: 10 rows by 4 go in as 4, 4 and 2. The batch must be above zero or the
    // loop never ends. ASSERT only leaves this helper, so callers wrap it in
    // ASSERT_NO_FATAL_FAILURE.
    void add(WriteVectorWrapper& writer, std::vector<QList<float>>& expected, qint64 rows, qint64 batch)
    {
        for (qint64 done = 0; done < rows; done += batch) {
            std::vector<QList<float>> vectors;
            for (qint64 i = done; i < std::min(rows, done + batch); ++i) {
                vectors.push_back(randomRow(writer.getDimension()));
            }
            ASSERT_TRUE(writer.addVectors(vectors).ok());
            expected.insert(expected.end(), vectors.begin(), vectors.end());
        }
    }

    // The writer gets the list as given, unsorted, while the model needs it sorted and without
    // repeats. Rows must exist in the model: an out-of-range row is not skipped here as
    // deleteVector skips it.
    static void remove(WriteVectorWrapper& writer, std::vector<QList<float>>& expected, QList<qint64> rows)
    {
        const Result<qint64> removed = writer.deleteVector(rows);
        ASSERT_TRUE(removed.ok());
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        // Erasing from the highest row down keeps the lower numbers valid. For rows 1 and 3,
        // erasing 1 first would turn 3 into old row 4.
        for (auto row = rows.crbegin(); row != rows.crend(); ++row) {
            expected.erase(expected.begin() + *row);
        }
        EXPECT_EQ(*removed, rows.size());
    }

    // A file that cannot be opened gives empty bytes, which match no saved index.
    QByteArray fileBytes() const
    {
        QFile file(indexPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // The fixed seed makes the same rows on each run, so a failure can be repeated.
    std::mt19937 random { 5 };
    std::uniform_real_distribution<float> uniform { -1.0f, 1.0f };
};

TEST_P(VectorIndexBlocksTest, RowsChangedAcrossSavesReadBackAsOneIndexBuiltAtOnce)
{
    const int dimension = GetParam();
    // Taken from the block type itself, so the edges tested below follow the real block size for
    // each dimension.
    const qint64 block = VectorBlocks(dimension).rowsPerBlock();
    std::vector<QList<float>> expected;
    auto writer = openWriter(dimension);
    // Three batches of block / 3 + 1 hold more than a block, so batches do not line up with the
    // blocks' edges.
    ASSERT_NO_FATAL_FAILURE(add(*writer, expected, 2 * block + 5, block / 3 + 1));
    ASSERT_TRUE(writer->writeIndexToFile().ok());

    // The first row, both sides of the first block's edge, a block's worth of rows across the
    // second edge, and the last row.
    QList<qint64> rows { 0, block - 1, block, block + 1, 2 * block + 4 };
    for (qint64 row = block + 10; row < 2 * block + 2; ++row) {
        rows.append(row);
    }
    ASSERT_NO_FATAL_FAILURE(remove(*writer, expected, rows));
    ASSERT_NO_FATAL_FAILURE(add(*writer, expected, block / 2 + 3, block));
    ASSERT_TRUE(writer->writeIndexToFile().ok());

    // From here the earlier rows come from the saved file instead of from this session's adds.
    writer = openWriter(dimension);
    ASSERT_EQ(writer->count(), qint64(expected.size()));
    QList<qint64> everyThird;
    // Removing rows 1, 4, 7 and so on leaves row 0 and then pairs: 2 3, 5 6, 8 9. In the new
    // numbering rows 1 and 2 are the first pair and 3 starts the next; 10 is old row 15, the end
    // of a pair, and 11 is old row 17, the start of another.
    for (qint64 row = 1; row < writer->count(); row += 3) {
        everyThird.append(row);
    }
    ASSERT_NO_FATAL_FAILURE(remove(*writer, expected, everyThird));
    // Again before the save: rows where the kept runs of the saved rows now begin and end.
    ASSERT_NO_FATAL_FAILURE(remove(*writer, expected, { 1, 2, 3, 10, 11, writer->count() - 1 }));
    ASSERT_NO_FATAL_FAILURE(add(*writer, expected, block + 1, 7));
    ASSERT_TRUE(writer->writeIndexToFile().ok());

    std::vector<float> flat;
    for (const QList<float>& row : expected) {
        flat.insert(flat.end(), row.begin(), row.end());
    }
    writer = openWriter(dimension);
    ASSERT_EQ(writer->count(), qint64(expected.size()));
    for (qint64 row = 0; row < writer->count(); ++row) {
        ASSERT_EQ(writer->vectorAt(row), expected[size_t(row)]) << "row " << row;
    }
    // The digest over rows held in pieces must equal one pass over the same floats laid end to
    // end.
    EXPECT_EQ(writer->contentDigest(), fastDigest(flat.data(), flat.size() * sizeof(float)));

    faiss::IndexFlatL2 atOnce(dimension);
    atOnce.add(faiss::Index::idx_t(expected.size()), flat.data());
    faiss::VectorIOWriter written;
    faiss::write_index(&atOnce, &written);
    const QByteArray saved = fileBytes();
    // Compared inside EXPECT_TRUE so that a mismatch prints the message below rather than the
    // bytes of both files.
    EXPECT_TRUE(saved == QByteArray(reinterpret_cast<const char*>(written.data.data()), qsizetype(written.data.size())))
        << "the file is not the one FAISS writes for these rows";
    // FAISS hands back a raw pointer that the caller owns.
    std::unique_ptr<faiss::Index> read(faiss::read_index(QFile::encodeName(indexPath()).constData()));
    EXPECT_EQ(read->ntotal, faiss::Index::idx_t(expected.size()));

    constexpr int k = 10;
    for (const size_t row : { size_t(0), expected.size() / 2, expected.size() - 1 }) {
        QList<float> query = expected[row];
        // Moves the query slightly off the stored row, so its own distance is about 0.0001 instead
        // of 0. The query is a copy and the expected row stays unchanged.
        query[0] += 0.01f;
        std::vector<faiss::Index::idx_t> labels(k);
        std::vector<float> distances(k);
        atOnce.search(1, query.constData(), k, distances.data(), labels.data());
        const SearchResult found = ReadIndex::searchIndex(indexPath(), query, k);
        // Labels and distances must match FAISS exactly, order included, not just within a
        // tolerance.
        EXPECT_EQ(found.labels, QList<qint64>(labels.begin(), labels.end())) << "query near row " << row;
        EXPECT_EQ(found.distances, QList<float>(distances.begin(), distances.end())) << "query near row " << row;
    }

    // A save that cannot be written leaves the last one as it was.
    ASSERT_NO_FATAL_FAILURE(add(*writer, expected, 3, 3));
    // This works only because the saves before it left no temporary file under that name.
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("index.faiss.tmp")));
    EXPECT_FALSE(writer->writeIndexToFile().ok());
    EXPECT_TRUE(fileBytes() == saved);
}

// A row of 1536 floats is 6144 bytes, exactly 192 stripes of 32, so it covers the aligned case
// that 7, with 28 bytes, does not.
INSTANTIATE_TEST_SUITE_P(Dimensions, VectorIndexBlocksTest, ::testing::Values(7, 1536));

} // namespace corvane::vector_index_test
