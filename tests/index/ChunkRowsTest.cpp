#include "index/document/ChunkRows.h"
#include "IndexTestSupport.h"
#include "index/document/DocumentManager.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include <vector>

namespace corvane::chunk_rows_test {

struct Given
{
    const char* what;
    QString id;
    QString md5;
};

// Only the first two are the program's own layouts; each other one differs from them by one thing
// a packed form would be tempted to take anyway, and must come back as it was given.
const std::vector<Given>& givenRows()
{
    static const std::vector<Given> rows {
        { "program's id and hash", QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789AB"),
            QStringLiteral("d41d8cd98f00b204e9800998ecf8427e") },
        { "another of them", QStringLiteral("FFFFFFFF-0000-7000-8000-000000000001"),
            QStringLiteral("0123456789abcdef0123456789abcdef") },
        { "lower-case id", QStringLiteral("0190a3f2-7b1c-7abc-8def-0123456789ab"),
            QStringLiteral("d41d8cd98f00b204e9800998ecf8427f") },
        { "upper-case hash", QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789AC"),
            QStringLiteral("D41D8CD98F00B204E9800998ECF8427E") },
        { "dash out of place", QStringLiteral("0190A3F27-B1C-7ABC-8DEF-0123456789AB"),
            QStringLiteral("d41d8cd98f00b204e9800998ecf8427e") },
        { "not a hex digit", QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789AG"),
            QStringLiteral("d41d8cd98f00b204e9800998ecf8427g") },
        { "hash one digit short", QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789AD"),
            QStringLiteral("d41d8cd98f00b204e9800998ecf8427") },
        { "id without dashes", QStringLiteral("0190A3F27B1C7ABC8DEF0123456789AB"),
            QStringLiteral("d41d8cd98f00b204e9800998ecf8427e") },
        { "empty", QString(), QString() },
        { "words", QStringLiteral("chunk-é-1"), QStringLiteral("not a hash") },
    };
    return rows;
}

QString sourceOf(size_t row)
{
    return QStringLiteral("/notes/%1.md").arg(row % 3);
}

TEST(ChunkRowsTest, EveryRowReadsBackTheStringsItWasGivenAndIsFoundByItsIdAlone)
{
    ChunkRows rows;
    const std::vector<Given>& given = givenRows();
    for (size_t row = 0; row < given.size(); ++row) {
        rows.append(given[row].id, given[row].md5, sourceOf(row), qint64(row) - 1);
    }
    EXPECT_FALSE(rows.idsRepeat());
    for (size_t row = 0; row < given.size(); ++row) {
        SCOPED_TRACE(given[row].what);
        EXPECT_EQ(rows.id(qint64(row)), given[row].id);
        EXPECT_EQ(rows.md5(qint64(row)), given[row].md5);
        EXPECT_EQ(rows.source(qint64(row)), sourceOf(row));
        EXPECT_EQ(rows.position(qint64(row)), qint64(row) - 1);
        EXPECT_EQ(rows.rowOf(given[row].id), std::optional<qint64>(qint64(row)));
    }
    EXPECT_EQ(rows.rowOf(QStringLiteral("0190A3F2-7B1C-7ABC-8DEF-0123456789AE")), std::nullopt);
    EXPECT_EQ(rows.rowsOf(QStringLiteral("/notes/1.md")), (QList<qint64> { 1, 4, 7 }));
    EXPECT_TRUE(rows.rowsOf(QStringLiteral("/notes/3.md")).isEmpty());
}

TEST(ChunkRowsTest, ARepeatedIdIsFoundAtItsFirstRowAndRemovingRowsRenumbersEveryIndex)
{
    ChunkRows rows;
    const std::vector<Given>& given = givenRows();
    for (size_t row = 0; row < given.size(); ++row) {
        rows.append(given[row].id, given[row].md5, sourceOf(row), qint64(row));
    }
    rows.append(given[0].id, given[1].md5, QStringLiteral("/other.md"), 99);
    rows.append(given[9].id, given[9].md5, QStringLiteral("/other.md"), 100);
    EXPECT_TRUE(rows.idsRepeat());
    EXPECT_EQ(rows.rowOf(given[0].id), std::optional<qint64>(0));
    EXPECT_EQ(rows.rowOf(given[9].id), std::optional<qint64>(9));

    // Rows 0, 3, 6 and 9 are every row of "/notes/0.md", and the first of each repeated id.
    std::vector<bool> gone(size_t(rows.size()), false);
    for (size_t row : { 0, 3, 6, 9 }) {
        gone[row] = true;
    }
    rows.keepRows(gone);
    ASSERT_EQ(rows.size(), 8);
    EXPECT_FALSE(rows.idsRepeat());
    EXPECT_EQ(rows.rowOf(given[0].id), std::optional<qint64>(6));
    EXPECT_EQ(rows.md5(6), given[1].md5);
    EXPECT_EQ(rows.rowOf(given[9].id), std::optional<qint64>(7));
    EXPECT_EQ(rows.id(7), given[9].id);
    EXPECT_EQ(rows.rowOf(given[4].id), std::optional<qint64>(2));
    EXPECT_EQ(rows.id(2), given[4].id);
    EXPECT_EQ(rows.position(2), 4);
    EXPECT_TRUE(rows.rowsOf(QStringLiteral("/notes/0.md")).isEmpty());
    EXPECT_EQ(rows.rowsOf(QStringLiteral("/notes/2.md")), (QList<qint64> { 1, 3, 5 }));
    EXPECT_EQ(rows.rowsOf(QStringLiteral("/other.md")), (QList<qint64> { 6, 7 }));
}

TEST(ChunkRowsTest, ThousandsOfTheProgramsIdsAreEachFoundAtTheirRow)
{
    ChunkRows rows;
    QStringList ids;
    for (int row = 0; row < 5000; ++row) {
        ids.append(newChunkId());
        rows.append(ids.back(), chunkMd5(QString::number(row)), sourceOf(size_t(row)), row);
    }
    EXPECT_FALSE(rows.idsRepeat());
    for (int row = 0; row < ids.size(); ++row) {
        ASSERT_EQ(rows.rowOf(ids[row]), std::optional<qint64>(row)) << row;
        ASSERT_EQ(rows.id(row), ids[row]);
    }
}

/// A store's rows through adds, removals, saves and a reopening, against the list they must equal.
class ChunkStoreRowsTest : public ::testing::Test
{
protected:
    QString path() const { return dir.filePath(DocumentManager::fileName); }

    void add(DocumentManager& store, int sources, int perSource, const QString& tag)
    {
        DocumentList added;
        for (int s = 0; s < sources; ++s) {
            for (int p = 0; p < perSource; ++p) {
                const QString text = QStringLiteral("%1 %2 %3").arg(tag).arg(s).arg(p);
                // Every seventh chunk has an id of the kind another program might have written.
                const QString id
                    = (s * perSource + p) % 7 == 0 ? QStringLiteral("%1-%2-%3").arg(tag).arg(s).arg(p) : newChunkId();
                Document chunk = test::chunk(id, text, QStringLiteral("/folder/%1/note %2.md").arg(tag).arg(s), p,
                    p % 2 == 0 ? QStringLiteral("Heading") : QString());
                chunk.md5 = chunkMd5(text);
                added.append(chunk);
            }
        }
        store.addDocuments(added);
        expected.append(added);
    }

    void removeSource(DocumentManager& store, const QString& source)
    {
        const QList<qint64> rows = store.findIndexesWithMatchingSource(source);
        ASSERT_FALSE(rows.isEmpty());
        EXPECT_EQ(store.deleteIndexes(rows), rows.size());
        expected.erase(std::remove_if(expected.begin(), expected.end(),
                           [&](const Document& chunk) { return chunk.source() == source; }),
            expected.end());
    }

    void expectRows(const DocumentManager& store, const char* step) const
    {
        SCOPED_TRACE(step);
        ASSERT_EQ(store.size(), expected.size());
        ASSERT_EQ(store.documents(), expected);
        QStringList someIds;
        for (qsizetype row = 0; row < expected.size(); row += 13) {
            someIds.append(expected[row].id);
            EXPECT_EQ(store.rowId(row), expected[row].id);
        }
        DocumentList someRows;
        for (qsizetype row = 0; row < expected.size(); row += 13) {
            someRows.append(expected[row]);
        }
        EXPECT_EQ(store.getDocsByID(someIds), someRows);
        const Document& last = expected.back();
        QStringList idsOfLast;
        for (const Document& chunk : expected) {
            if (chunk.source() == last.source()) {
                idsOfLast.append(chunk.id);
            }
        }
        EXPECT_EQ(store.findIdsWithMatchingSource(last.source()), idsOfLast);
    }

    QTemporaryDir dir;
    DocumentList expected;
};

TEST_F(ChunkStoreRowsTest, IdsHashesAndSourcesOfManySourcesSurviveAddsRemovalsSavesAndReopening)
{
    DocumentManager store(path());
    add(store, 120, 6, QStringLiteral("first"));
    ASSERT_TRUE(store.save().ok());
    expectRows(store, "saved");

    removeSource(store, QStringLiteral("/folder/first/note 7.md"));
    add(store, 40, 3, QStringLiteral("second"));
    expectRows(store, "changed after the save");
    ASSERT_TRUE(store.save().ok());
    expectRows(store, "saved again");

    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), DocumentManager::serialize(expected)) << "the file is the rows in the stored layout";

    DocumentManager reopened(path());
    ASSERT_EQ(reopened.loadState(), DocumentManager::LoadState::Loaded);
    expectRows(reopened, "reopened");
    removeSource(reopened, QStringLiteral("/folder/second/note 0.md"));
    ASSERT_TRUE(reopened.save().ok());
    expectRows(DocumentManager(path()), "reopened after a removal");
}

} // namespace corvane::chunk_rows_test
