// The threaded flat search and the direct file reader against FAISS's own search and reader on
// generated data: the answers must be the same bit for bit, ties and padding included.
#include "index/vector/VectorIndex.h"

#include <gtest/gtest.h>

#include <faiss/IndexFlat.h>
#include <faiss/index_io.h>

#include <QFile>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <random>
#include <stdexcept>
#include <thread>

namespace corvane::flat_search_test {

enum class Corpus
{
    /// Uniform random components: distinct distances.
    Random,
    /// Rows drawn from a handful of vectors: long runs of equal distances across every range.
    FewDistinct,
    /// Small integers: many equal distances to an integer query.
    IntegerGrid,
    /// Some rows so large that their distance overflows to infinity.
    Overflowing,
};

std::vector<float> makeRows(Corpus corpus, qint64 rows, int dimension, unsigned seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    std::vector<float> values(size_t(rows) * size_t(dimension));
    std::vector<float> palette(size_t(5) * size_t(dimension));
    for (float& v : palette) {
        v = uniform(random);
    }
    for (qint64 r = 0; r < rows; ++r) {
        float* row = values.data() + r * dimension;
        const size_t pick = random() % 5;
        for (int i = 0; i < dimension; ++i) {
            switch (corpus) {
            case Corpus::Random:
                row[i] = uniform(random);
                break;
            case Corpus::FewDistinct:
                row[i] = palette[pick * size_t(dimension) + size_t(i)];
                break;
            case Corpus::IntegerGrid:
                row[i] = float(int(random() % 3) - 1);
                break;
            case Corpus::Overflowing:
                row[i] = r % 7 == 3 ? 3e30f : uniform(random);
                break;
            }
        }
    }
    return values;
}

struct Case
{
    const char* name;
    Corpus corpus;
    qint64 rows;
    int dimension;
    int k;
    int parts;
};

class FlatSearchEqualityTest : public ::testing::TestWithParam<Case>
{
};

TEST_P(FlatSearchEqualityTest, SameLabelsAndDistancesAsFaiss)
{
    const Case c = GetParam();
    const std::vector<float> rows = makeRows(c.corpus, c.rows, c.dimension, 17);
    faiss::IndexFlatL2 bare(c.dimension);
    bare.add(c.rows, rows.data());

    std::vector<std::vector<float>> queries;
    std::mt19937 random(5);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (int q = 0; q < 3; ++q) {
        std::vector<float> query(static_cast<size_t>(c.dimension));
        for (float& v : query) {
            v = c.corpus == Corpus::IntegerGrid ? float(int(random() % 3) - 1) : uniform(random);
        }
        queries.push_back(query);
    }
    if (c.rows > 0) {
        // A stored row exactly: distance 0, and with duplicates every copy ties.
        queries.emplace_back(rows.begin() + (c.rows / 2) * c.dimension, rows.begin() + (c.rows / 2 + 1) * c.dimension);
    }
    std::vector<float> withNaN(size_t(c.dimension), 0.5f);
    withNaN[0] = std::numeric_limits<float>::quiet_NaN();
    queries.push_back(withNaN);

    for (size_t q = 0; q < queries.size(); ++q) {
        std::vector<faiss::Index::idx_t> labels(size_t(c.k));
        std::vector<float> distances(size_t(c.k));
        bare.search(1, queries[q].data(), c.k, distances.data(), labels.data());
        // Every other query with work beside the scan, which takes one of its threads for a while.
        std::atomic<int> besideRuns = 0;
        const std::function<void()> beside = [&besideRuns] {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            ++besideRuns;
        };
        const SearchResult ours = searchFlatL2(rows.data(), c.rows, c.dimension, queries[q].data(), c.k, c.parts,
            q % 2 == 1 ? beside : std::function<void()>());
        EXPECT_EQ(besideRuns.load(), q % 2 == 1 ? 1 : 0) << "query " << q;
        ASSERT_EQ(ours.labels.size(), c.k) << "query " << q;
        for (int i = 0; i < c.k; ++i) {
            EXPECT_EQ(ours.labels[i], labels[size_t(i)]) << "query " << q << " place " << i;
            // Bit for bit: the same float, infinities and the padding value included.
            EXPECT_EQ(std::memcmp(&ours.distances[i], &distances[size_t(i)], sizeof(float)), 0)
                << "query " << q << " place " << i << ": " << ours.distances[i] << " vs " << distances[size_t(i)];
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Corpora, FlatSearchEqualityTest,
    ::testing::Values(Case { "Random_k10_8parts", Corpus::Random, 40000, 16, 10, 8 },
        Case { "Random_k1_5parts", Corpus::Random, 40000, 16, 1, 5 },
        Case { "FewDistinct_k10_8parts", Corpus::FewDistinct, 40000, 16, 10, 8 },
        Case { "FewDistinct_k1_8parts", Corpus::FewDistinct, 40000, 16, 1, 8 },
        Case { "FewDistinct_k99_3parts", Corpus::FewDistinct, 40000, 8, 99, 3 },
        // More ranges than threads, the last one short: each thread keeps the best of the ranges it
        // happened to take.
        Case { "FewDistinct_k50_2parts", Corpus::FewDistinct, 9000, 8, 50, 2 },
        Case { "FewDistinct_k150_8parts", Corpus::FewDistinct, 40000, 8, 150, 8 },
        Case { "IntegerGrid_k10_7parts", Corpus::IntegerGrid, 33000, 4, 10, 7 },
        Case { "IntegerGrid_k2_8parts", Corpus::IntegerGrid, 33000, 2, 2, 8 },
        Case { "Overflowing_k10_4parts", Corpus::Overflowing, 20000, 12, 10, 4 },
        Case { "Overflowing_k1_4parts", Corpus::Overflowing, 20000, 12, 1, 4 },
        Case { "FewerRowsThanAsked_k10", Corpus::FewDistinct, 6, 4, 10, 8 },
        Case { "FewerRowsThanAsked_k1", Corpus::Random, 1, 4, 1, 8 }, Case { "NoRows_k1", Corpus::Random, 0, 4, 1, 8 },
        Case { "NoRows_k5", Corpus::Random, 0, 4, 5, 8 }, Case { "EveryCore", Corpus::FewDistinct, 70000, 8, 10, 0 },
        // More threads than the process has cores: the threads kept for searches and threads made
        // for this one share the ranges.
        Case { "MoreThreadsThanCores", Corpus::FewDistinct, 70000, 8, 10, 64 }),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(FlatSearchAtTheSameTime, SearchesFromSeveralThreadsAtOnceEachGiveFaissAnswerToTheirOwnQuery)
{
    // One search at a time has the threads kept for searches; the others make their own, and no
    // search may take another's rows, query or answer.
    const int dimension = 8;
    const qint64 count = 50000;
    const std::vector<float> rows = makeRows(Corpus::FewDistinct, count, dimension, 23);
    faiss::IndexFlatL2 bare(dimension);
    bare.add(count, rows.data());
    constexpr int searchers = 6;
    constexpr int queriesEach = 12;
    constexpr int k = 10;
    std::vector<std::vector<float>> queries;
    std::vector<std::vector<faiss::Index::idx_t>> expected;
    std::mt19937 random(8);
    std::uniform_real_distribution<float> uniform(-1.0f, 1.0f);
    for (int q = 0; q < searchers * queriesEach; ++q) {
        std::vector<float> query(static_cast<size_t>(dimension));
        for (float& v : query) {
            v = uniform(random);
        }
        std::vector<faiss::Index::idx_t> labels(static_cast<size_t>(k));
        std::vector<float> distances(static_cast<size_t>(k));
        bare.search(1, query.data(), k, distances.data(), labels.data());
        queries.push_back(std::move(query));
        expected.push_back(std::move(labels));
    }
    std::vector<QList<qint64>> answers(queries.size());
    std::atomic<int> besideRuns = 0;
    {
        std::vector<std::thread> threads;
        for (int t = 0; t < searchers; ++t) {
            threads.emplace_back([&, t] {
                for (int i = 0; i < queriesEach; ++i) {
                    const size_t q = size_t(t * queriesEach + i);
                    answers[q] = searchFlatL2(rows.data(), count, dimension, queries[q].data(), k, 0,
                        i % 2 == 0 ? std::function<void()>([&besideRuns] { ++besideRuns; }) : std::function<void()>())
                                     .labels;
                }
            });
        }
        for (std::thread& thread : threads) {
            thread.join();
        }
    }
    EXPECT_EQ(besideRuns.load(), searchers * queriesEach / 2);
    for (size_t q = 0; q < queries.size(); ++q) {
        EXPECT_EQ(answers[q], QList<qint64>(expected[q].begin(), expected[q].end())) << "query " << q;
    }
}

/// Files FAISS wrote: what our reader loads must be what FAISS's reader loads, and a file FAISS's
/// reader would not give as a flat L2 index is not read as one.
class IndexFileReaderTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(QStringLiteral("index.faiss")); }

    void writeFaiss(const faiss::Index& index) const
    {
        faiss::write_index(&index, QFile::encodeName(path()).constData());
    }

    QTemporaryDir dir;
};

TEST_F(IndexFileReaderTest, LoadsTheVectorsFaissLoadsFromTheSameFile)
{
    for (const qint64 rows : { qint64(0), qint64(1), qint64(2500) }) {
        const int dimension = 24;
        const std::vector<float> data = makeRows(Corpus::Random, rows, dimension, 3);
        faiss::IndexFlatL2 index(dimension);
        index.add(rows, data.data());
        writeFaiss(index);
        // Trailing bytes after the vectors are ignored by FAISS's reader, and by ours.
        if (rows == 2500) {
            QFile file(path());
            ASSERT_TRUE(file.open(QIODevice::Append));
            file.write("trailing");
        }

        std::unique_ptr<faiss::Index> reference(faiss::read_index(QFile::encodeName(path()).constData()));
        auto writer = WriteVectorWrapper::open(path(), dimension);
        ASSERT_TRUE(writer.ok()) << rows;
        ASSERT_EQ((*writer)->count(), reference->ntotal);
        for (qint64 r = 0; r < rows; ++r) {
            std::vector<float> expected(static_cast<size_t>(dimension));
            reference->reconstruct(r, expected.data());
            ASSERT_EQ(*(*writer)->vectorAt(r), QList<float>(expected.begin(), expected.end())) << "row " << r;
        }
        std::vector<float> query(data.begin(), data.begin() + std::min<qint64>(rows, 1) * dimension);
        query.resize(size_t(dimension), 0.25f);
        std::vector<faiss::Index::idx_t> labels(3);
        std::vector<float> distances(3);
        reference->search(1, query.data(), 3, distances.data(), labels.data());
        const SearchResult found = ReadIndex::searchIndex(path(), QList<float>(query.begin(), query.end()), 3);
        EXPECT_EQ(found.labels, QList<qint64>(labels.begin(), labels.end())) << rows;
        EXPECT_EQ(found.distances, QList<float>(distances.begin(), distances.end())) << rows;
    }
}

TEST_F(IndexFileReaderTest, FilesThatAreNotACompleteFlatL2IndexAreRefusedAsBefore)
{
    const int dimension = 8;
    const std::vector<float> data = makeRows(Corpus::Random, 100, dimension, 9);
    const QList<float> query(data.begin(), data.begin() + dimension);
    {
        SCOPED_TRACE("inner-product index");
        faiss::IndexFlatIP inner(dimension);
        inner.add(100, data.data());
        writeFaiss(inner);
        EXPECT_TRUE(ReadIndex::searchIndex(path(), query, 3).isEmpty());
        auto writer = WriteVectorWrapper::open(path(), dimension, { std::chrono::milliseconds(1), 1 });
        ASSERT_FALSE(writer.ok());
        EXPECT_EQ(writer.error().code(), int(WriteVectorError::Unreadable));
    }
    for (const qint64 cut : { qint64(4), qint64(100 * dimension * 4) }) {
        SCOPED_TRACE(cut);
        faiss::IndexFlatL2 index(dimension);
        index.add(100, data.data());
        writeFaiss(index);
        QFile file(path());
        ASSERT_TRUE(file.resize(file.size() - cut));
        EXPECT_TRUE(ReadIndex::searchIndex(path(), query, 3).isEmpty());
        auto writer = WriteVectorWrapper::open(path(), dimension, { std::chrono::milliseconds(1), 1 });
        ASSERT_FALSE(writer.ok());
        EXPECT_EQ(writer.error().code(), int(WriteVectorError::Unreadable));
    }
}

TEST_F(IndexFileReaderTest, TheWorkBesideASearchRunsOnceWhateverTheSearchDoesAndWhatItThrowsComesOut)
{
    const int dimension = 8;
    const std::vector<float> data = makeRows(Corpus::Random, 20000, dimension, 4);
    faiss::IndexFlatL2 index(dimension);
    index.add(20000, data.data());
    writeFaiss(index);
    const QList<float> query(data.begin() + 5 * dimension, data.begin() + 6 * dimension);
    struct Search
    {
        const char* name;
        bool firstReading;
        QString file;
        QList<float> query;
        int k;
    };
    const Search searches[] = {
        { "file read first", true, path(), query, 4 },
        { "file loaded before", false, path(), query, 4 },
        { "every row", false, path(), query, ReadIndex::allRows },
        { "no file", false, dir.filePath(QStringLiteral("missing.faiss")), query, 4 },
        { "query of another width", false, path(), query.mid(0, 5), 4 },
        { "no neighbour asked", false, path(), query, 0 },
    };
    for (const Search& s : searches) {
        SCOPED_TRACE(s.name);
        const SearchResult alone = ReadIndex::searchIndex(s.file, s.query, s.k);
        if (s.firstReading) {
            ReadIndex::dropLoadedIndexes();
        }
        std::atomic<int> runs = 0;
        std::atomic<int> firstRuns = 0;
        std::atomic<bool> firstBeforeBeside = false;
        const SearchResult withWork = ReadIndex::searchIndex(
            s.file, s.query, s.k, 0,
            [&runs, &firstRuns, &firstBeforeBeside] {
                firstBeforeBeside = firstRuns.load() == 1;
                ++runs;
            },
            [&firstRuns] { ++firstRuns; });
        EXPECT_EQ(runs.load(), 1);
        EXPECT_EQ(firstRuns.load(), 1);
        EXPECT_TRUE(firstBeforeBeside.load());
        EXPECT_EQ(withWork.labels, alone.labels);
        EXPECT_EQ(withWork.distances, alone.distances);
        EXPECT_EQ(withWork.rowCount, alone.rowCount);
    }
    // Thrown by the work beside once it ended, while the file is read and while it is scanned.
    // (The scan already begun for the work that comes first is left behind then too.)
    ReadIndex::dropLoadedIndexes();
    for (const char* when : { "file read first", "file loaded before" }) {
        SCOPED_TRACE(when);
        EXPECT_THROW(ReadIndex::searchIndex(path(), query, 4, 0,
                         [] {
                             std::this_thread::sleep_for(std::chrono::milliseconds(5));
                             throw std::runtime_error("beside");
                         }),
            std::runtime_error);
    }
}

TEST_F(IndexFileReaderTest, AnIndexReplacedByTheWorkThatComesFirstIsSearchedAsTheFileIsAfterIt)
{
    // The scan begins on the index read last while the work that must come first runs; a save that
    // replaces the file meanwhile must not leave the answer to the index it replaced.
    const int dimension = 8;
    const qint64 rows = 30000;
    const std::vector<float> before = makeRows(Corpus::Random, rows, dimension, 31);
    const std::vector<float> after = makeRows(Corpus::Random, rows, dimension, 32);
    faiss::IndexFlatL2 old(dimension);
    old.add(rows, before.data());
    faiss::IndexFlatL2 replacing(dimension);
    replacing.add(rows, after.data());
    writeFaiss(old);
    const QList<float> query(after.begin() + 7 * dimension, after.begin() + 8 * dimension);
    ASSERT_FALSE(ReadIndex::searchIndex(path(), query, 5).isEmpty());

    std::vector<faiss::Index::idx_t> labels(5);
    std::vector<float> distances(5);
    replacing.search(1, query.constData(), 5, distances.data(), labels.data());
    const QString written = dir.filePath(QStringLiteral("replacing.faiss"));
    faiss::write_index(&replacing, QFile::encodeName(written).constData());
    const SearchResult found = ReadIndex::searchIndex(path(), query, 5, 0, {}, [&] {
        ASSERT_TRUE(QFile::remove(path()));
        ASSERT_TRUE(QFile::rename(written, path()));
    });
    EXPECT_EQ(found.labels, QList<qint64>(labels.begin(), labels.end()));
    EXPECT_EQ(found.distances, QList<float>(distances.begin(), distances.end()));
    EXPECT_EQ(found.labels.first(), 7);

    // Unchanged after the work first, the index begun with is the answer.
    const SearchResult again = ReadIndex::searchIndex(path(), query, 5, 0, {}, [] {});
    EXPECT_EQ(again.labels, found.labels);
    EXPECT_EQ(again.distances, found.distances);
}

} // namespace corvane::flat_search_test
