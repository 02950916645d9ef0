/*
 * Checks a store that keeps chunks as numbered rows, in memory and in one JSON file, and the ids
 * given to new chunks. Rows are added, deleted and looked up by number, id, source or position,
 * and a row's number has to stay in step with the vector index. After a save the texts leave
 * memory and are read back from the written file, so many tests ask the same questions of a store
 * before saving, after saving and after reopening. The fixture gives each test its own directory.
 * The last tests check the form, order and uniqueness of ids, also across threads.
 */
#include "index/document/DocumentManager.h"
#include "IndexTestSupport.h"
#include "foundation/AtomicFile.h"
#include "index/vector/VectorIndex.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QUuid>

#include <limits>
#include <thread>
#include <vector>

namespace corvane::document_manager_test {

// Fills in the hash from the text, because change detection compares these hashes and a loaded row
// without one is given the same value.
Document hashed(const QString& id, const QString& text, const QString& source, qint64 position = 0)
{
    Document d = test::chunk(id, text, source, position, QString());
    d.md5 = chunkMd5(text);
    return d;
}

// Returns void because a fatal gtest assertion returns from the function it stands in. A failure
// here therefore ends only this helper, not the test that called it.
void writeText(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The directory is made anew for each test and removed with the fixture, so no test finds a file
// that another one saved.
class DocumentManagerTest : public ::testing::Test
{
protected:
    QString jsonPath() const { return dir.filePath(DocumentManager::fileName); }
    QTemporaryDir dir;
};

TEST_F(DocumentManagerTest, RoundTripKeepsEveryStoredFieldAndWritesAMissingContextAsEmpty)
{
    DocumentManager store(jsonPath());
    EXPECT_EQ(store.loadState(), DocumentManager::LoadState::Missing);
    Document noContext = hashed(QStringLiteral("a"), QStringLiteral("alpha \"quoted\" é"), QStringLiteral("/x.txt"), 3);
    noContext.content.metadata.context.reset();
    Document withContext = hashed(QStringLiteral("b"), QStringLiteral("beta"), QStringLiteral("/y.txt"), 0);
    withContext.content.metadata.context = QStringLiteral("Heading");
    store.addDocuments({ noContext, withContext });
    ASSERT_TRUE(store.save().ok());

    DocumentManager loaded(jsonPath());
    ASSERT_EQ(loaded.loadState(), DocumentManager::LoadState::Loaded);
    ASSERT_EQ(loaded.size(), 2);
    // The file writes a missing context as an empty one, so the loaded row has a context that is
    // present but empty. The expected row is changed to match before the two are compared.
    noContext.content.metadata.context = QString();
    EXPECT_EQ(loaded.documents()[0], noContext);
    EXPECT_EQ(loaded.documents()[1], withContext);
    EXPECT_FALSE(loaded.isDirty());
    EXPECT_EQ(loaded.getAllDocuments().value(QStringLiteral("/y.txt")).size(), 1);
}

TEST_F(DocumentManagerTest, EveryChunkBySourceIsTheRowsAsTheyAreNowTextsASaveLetGoIncluded)
{
    const Document a = hashed(QStringLiteral("a"), QStringLiteral("alpha"), QStringLiteral("/x.txt"), 0);
    const Document b = hashed(QStringLiteral("b"), QStringLiteral("beta"), QStringLiteral("/y.txt"), 0);
    const Document c = hashed(QStringLiteral("c"), QStringLiteral("gamma"), QStringLiteral("/x.txt"), 1);
    {
        // The block ends the first store before the next one opens the file, so the second store
        // knows the rows only from what was saved.
        DocumentManager store(jsonPath());
        store.addDocuments({ a, b });
        ASSERT_TRUE(store.save().ok());
    }
    DocumentManager loaded(jsonPath());
    // A run over the brain adds to it and saves, which lets the rows' texts go to the file.
    loaded.addDocuments({ c });
    ASSERT_TRUE(loaded.save().ok());
    const auto texts = [](const DocumentList& chunks) {
        QStringList read;
        for (const Document& d : chunks) {
            read << d.id + u'=' + d.text();
        }
        return read;
    };
    // At this point a and b came from the file while c was added after loading. All three have
    // been saved, so their texts must be fetched again for this answer.
    QMap<QString, DocumentList> all = loaded.getAllDocuments();
    EXPECT_EQ(all.keys(), QStringList({ QStringLiteral("/x.txt"), QStringLiteral("/y.txt") }));
    EXPECT_EQ(texts(all.value(QStringLiteral("/x.txt"))),
        QStringList({ QStringLiteral("a=alpha"), QStringLiteral("c=gamma") }));
    EXPECT_EQ(texts(all.value(QStringLiteral("/y.txt"))), QStringList({ QStringLiteral("b=beta") }));

    // Row 0 is a. Once it is gone, b and c move to rows 0 and 1, and each must still find its own
    // text rather than that of its old row number.
    ASSERT_EQ(loaded.deleteIndexes({ 0 }), 1);
    all = loaded.getAllDocuments();
    EXPECT_EQ(texts(all.value(QStringLiteral("/x.txt"))), QStringList({ QStringLiteral("c=gamma") }));
}

TEST_F(DocumentManagerTest, PrefetchingRowsPassesOverNumbersNoRowHasAndRowsWithoutTheirTexts)
{
    DocumentManager store(jsonPath());
    store.addDocuments({ hashed(QStringLiteral("a"), QStringLiteral("alpha"), QStringLiteral("/x.txt"), 0),
        hashed(QStringLiteral("b"), QStringLiteral("beta"), QStringLiteral("/x.txt"), 1) });
    // Only 0 and 1 are rows here. -1 and 2 lie just outside, 2^40 does not fit in 32 bits, and the
    // smallest qint64 would overflow if it were negated or lowered. A narrowing cast or careless
    // arithmetic on a row number would show up with these.
    const std::vector<qint64> rows { -1, 0, 1, 2, qint64(1) << 40, std::numeric_limits<qint64>::min() };
    store.prefetchRows(rows);
    // After a save the rows' texts are in the file, and the rows hold nothing to prefetch.
    ASSERT_TRUE(store.save().ok());
    store.prefetchRows(rows);
    ASSERT_EQ(store.document(1).value().text(), QStringLiteral("beta"));
}

TEST_F(DocumentManagerTest, LoadingFillsDefaultsAndKeepsDamagedRowsInPlace)
{
    // The first element has no position, hash or context, so it gets -1, the hash of its text and
    // an empty context. The second lacks its page_content and counts as damaged. The third has an
    // empty hash but is otherwise complete.
    writeText(jsonPath(),
        R"([{"one":{"page_content":"first","metadata":{"source":"/s"}}},)"
        R"({"bad":{"metadata":{"source":"/s"}}},)"
        R"({"three":{"page_content":"third","metadata":{"source":"/s","context":"c"},"md5":"","position":2}}])");
    DocumentManager store(jsonPath());
    ASSERT_EQ(store.loadState(), DocumentManager::LoadState::Loaded);
    ASSERT_EQ(store.size(), 3);
    EXPECT_EQ(store.damagedRows(), 1);
    EXPECT_EQ(store.documents()[0].position, -1);
    EXPECT_EQ(store.documents()[0].md5, chunkMd5(QStringLiteral("first")));
    EXPECT_EQ(store.documents()[0].contextText(), QString());
    EXPECT_EQ(store.documents()[2].id, QStringLiteral("three")) << "the damaged element still holds row 1";
}

TEST_F(DocumentManagerTest, UnreadableFilesLoadEmptyAndAreNeverOverwritten)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
    };
    // What is damaged decides the outcome. An element that is an object but lacks a field costs
    // only its own row, while broken JSON, a top level that is not an array, or an element that is
    // not an object makes the whole file unreadable, even if the elements before it are good.
    const Case cases[] = {
        { "truncated", R"([{"a":{"page_content":"x","metadata":{"source":"/s"})" },
        { "object at top", R"({"a":1})" },
        { "element not an object", R"([{"a":{"page_content":"x","metadata":{"source":"/s"}}}, 3])" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeText(jsonPath(), c.bytes);
        DocumentManager store(jsonPath());
        EXPECT_EQ(store.loadState(), DocumentManager::LoadState::Unreadable);
        EXPECT_EQ(store.size(), 0);
        // Adding a row gives the store something to write. The save must still fail and leave the
        // bytes as they were, or the one new row would replace everything the unreadable file may
        // hold.
        store.addDocuments({ hashed(QStringLiteral("n"), QStringLiteral("new"), QStringLiteral("/s")) });
        EXPECT_FALSE(store.save().ok());
        QFile f(jsonPath());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), c.bytes);
    }
}

TEST_F(DocumentManagerTest, DeletingRowsClosesUpExactlyAsTheVectorIndexDoes)
{
    DocumentManager store(jsonPath());
    auto writer = *WriteVectorWrapper::open(dir.filePath(QStringLiteral("index.faiss")), 2);
    for (int r = 0; r < 8; ++r) {
        // The document's id and both numbers of its vector are the row it started in, so after
        // deletions each pair can be checked without knowing how the rows moved.
        store.addDocuments({ hashed(QString::number(r), QStringLiteral("t%1").arg(r), QStringLiteral("/s"), r) });
        ASSERT_TRUE(writer->addVector({ float(r), float(r) }).ok());
    }
    // Row 2 is named twice but removed once, and 11 is past the last row, 7, so two rows go. The
    // ids left are 0, 1, 3, 4, 6 and 7: row 2 now holds id 3, and the index must hold the vector
    // (3, 3) there.
    const QList<qint64> rows { 5, 2, 2, 11 };
    EXPECT_EQ(store.deleteIndexes(rows), 2);
    EXPECT_EQ(*writer->deleteVector(rows), 2);
    ASSERT_EQ(store.size(), writer->count());
    for (qint64 r = 0; r < store.size(); ++r) {
        const float original = store.documents()[r].id.toFloat();
        EXPECT_EQ(writer->vectorAt(r), (QList<float> { original, original })) << "row " << r;
    }
    EXPECT_TRUE(store.isDirty());

    // Deleting nothing must not mark the store as changed.
    DocumentManager untouched(jsonPath());
    EXPECT_EQ(untouched.deleteIndexes({}), 0);
    EXPECT_FALSE(untouched.isDirty());
}

TEST_F(DocumentManagerTest, ChangeDetectionComparesTextHashesWithinOneSourceBeforeAndAfterASave)
{
    // A hash another program wrote is compared as it was written, not as the text's own.
    const QString oddHash = QStringLiteral("NOT-A-HASH \u00e9");
    const auto odd = [&](const QString& id, const QString& hash) {
        Document d = hashed(id, QStringLiteral("odd"), QStringLiteral("/a"));
        d.md5 = hash;
        return d;
    };
    DocumentManager store(jsonPath());
    // Source /a owns rows 0, 1 and 3, and /b owns row 2. The stale lists below are therefore row
    // numbers in the whole store, not places within /a.
    store.addDocuments({ hashed(QStringLiteral("1"), QStringLiteral("kept"), QStringLiteral("/a")),
        hashed(QStringLiteral("2"), QStringLiteral("old"), QStringLiteral("/a")),
        hashed(QStringLiteral("3"), QStringLiteral("other"), QStringLiteral("/b")),
        odd(QStringLiteral("4"), oddHash) });
    struct Case
    {
        const char* name;
        DocumentList incoming;
        QList<qint64> stale;
        QStringList fresh;
    };
    // Incoming ids differ from the stored ones on purpose: only the hash decides. In the second
    // case nothing incoming has the hash of "old", so row 1 is stale, and "new" matches no stored
    // hash, so y is fresh. In the third, "other" is stored under /b only, which does not count for
    // /a.
    const Case cases[] = {
        { "same chunks",
            { hashed(QStringLiteral("x"), QStringLiteral("kept"), QStringLiteral("/a")),
                hashed(QStringLiteral("y"), QStringLiteral("old"), QStringLiteral("/a")),
                odd(QStringLiteral("w"), oddHash) },
            {}, {} },
        { "one changed",
            { hashed(QStringLiteral("x"), QStringLiteral("kept"), QStringLiteral("/a")),
                hashed(QStringLiteral("y"), QStringLiteral("new"), QStringLiteral("/a")),
                odd(QStringLiteral("w"), oddHash) },
            { 1 }, { QStringLiteral("y") } },
        { "text of another source is still new",
            { hashed(QStringLiteral("z"), QStringLiteral("other"), QStringLiteral("/a")) }, { 0, 1, 3 },
            { QStringLiteral("z") } },
        { "an odd hash in another case is another hash", { odd(QStringLiteral("w"), oddHash.toLower()) }, { 0, 1, 3 },
            { QStringLiteral("w") } },
        { "empty list makes every stored chunk stale", {}, { 0, 1, 3 }, {} },
    };
    // The answers must be the same whether the rows are still held in memory, have been saved, or
    // were read from the file by another store.
    const auto expectChanges = [&](const DocumentManager& checked, const char* state) {
        SCOPED_TRACE(state);
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            EXPECT_EQ(checked.returnDeletedDocsPosition(c.incoming, QStringLiteral("/a")), c.stale);
            EXPECT_EQ(test::ids(checked.returnNonDuplicateDocs(c.incoming, QStringLiteral("/a"))), c.fresh);
        }
        EXPECT_TRUE(checked.returnDeletedDocsPosition({}, QStringLiteral("/none")).isEmpty());
        // The odd hash must come back letter for letter. Changing its case or computing it again
        // would make an unchanged chunk look changed.
        EXPECT_EQ(checked.document(3)->md5, oddHash);
    };
    expectChanges(store, "held");
    ASSERT_TRUE(store.save().ok());
    expectChanges(store, "saved");
    expectChanges(DocumentManager(jsonPath()), "reopened");
}

TEST_F(DocumentManagerTest, LookupsByRowIdSourceAndPosition)
{
    DocumentManager store(jsonPath());
    store.addDocuments({ hashed(QStringLiteral("a4"), QStringLiteral("x"), QStringLiteral("/a"), 4),
        hashed(QStringLiteral("b3"), QStringLiteral("y"), QStringLiteral("/b"), 3),
        hashed(QStringLiteral("a3"), QStringLiteral("z"), QStringLiteral("/a"), 3),
        hashed(QStringLiteral("a9"), QStringLiteral("w"), QStringLiteral("/a"), 9) });
    EXPECT_FALSE(store.document(-1).has_value());
    EXPECT_FALSE(store.document(4).has_value());
    EXPECT_EQ(store.document(1)->id, QStringLiteral("b3"));
    // The answer follows row order, not the order of the request: a4 is row 0 and a3 is row 2.
    EXPECT_EQ(test::ids(store.getDocsByID({ QStringLiteral("a3"), QStringLiteral("a4") })),
        (QStringList { QStringLiteral("a4"), QStringLiteral("a3") }));
    // Within a source the chunks are sorted by position, so a3 comes before a4 although it was
    // added later. A source without rows still gets a key, with an empty list.
    const auto bySource = store.getDocuments({ QStringLiteral("/a"), QStringLiteral("/none") });
    EXPECT_EQ(test::ids(bySource.value(QStringLiteral("/a"))),
        (QStringList { QStringLiteral("a3"), QStringLiteral("a4"), QStringLiteral("a9") }));
    EXPECT_TRUE(bySource.contains(QStringLiteral("/none")));
    // Without a source the range covers every source and the answer keeps row order. a9 lies
    // outside 3 to 5.
    EXPECT_EQ(test::ids(store.findDocumentsInPositionRange(3, 5, std::nullopt)),
        (QStringList { QStringLiteral("a4"), QStringLiteral("b3"), QStringLiteral("a3") }));
    EXPECT_EQ(store.findFirstDocumentByPosition(3, QStringLiteral("/a"))->id, QStringLiteral("a3"));
    EXPECT_EQ(store.findIndexesWithMatchingSource(QStringLiteral("/a")), (QList<qint64> { 0, 2, 3 }));
}

/// What a lookup by source answers, scanning every row as a reference.
QList<qint64> scannedRows(const DocumentManager& store, const QString& source)
{
    QList<qint64> rows;
    for (qint64 r = 0; r < store.size(); ++r) {
        // Appending an empty list adds nothing, so only matching rows are kept, in ascending
        // order.
        rows.append(store.documents()[r].source() == source ? QList<qint64> { r } : QList<qint64> {});
    }
    return rows;
}

TEST_F(DocumentManagerTest, LookupsBySourceFollowEveryAddDeleteAndReload)
{
    DocumentManager store(jsonPath());
    const QStringList sources { QStringLiteral("/a"), QStringLiteral("/b"), QStringLiteral("/c") };
    // Sources take turns and positions count up within each, so row 7 is the third chunk of /b, at
    // position 2. Texts repeat every seven rows: "text 0" is in rows 0, 7, 14, 21 and 28, which
    // gives each source at least one.
    for (int r = 0; r < 30; ++r) {
        store.addDocuments(
            { hashed(QStringLiteral("r%1").arg(r), QStringLiteral("text %1").arg(r % 7), sources[r % 3], r / 3) });
    }
    const auto expectAgrees = [&](const DocumentManager& checked, const char* step) {
        SCOPED_TRACE(step);
        // Out of row order on purpose. r4 disappears with the first deletion, "late" is added
        // after that, and "missing" is never stored, so unknown ids must simply be passed over.
        const QStringList wanted { QStringLiteral("r9"), QStringLiteral("late"), QStringLiteral("r3"),
            QStringLiteral("r4"), QStringLiteral("missing") };
        QStringList inRowOrder;
        for (const Document& document : checked.documents()) {
            inRowOrder.append(wanted.contains(document.id) ? QStringList { document.id } : QStringList {});
        }
        EXPECT_EQ(test::ids(checked.getDocsByID(wanted)), inRowOrder);
        for (const QString& source : sources) {
            const QList<qint64> rows = scannedRows(checked, source);
            EXPECT_EQ(checked.findIndexesWithMatchingSource(source), rows);
            QStringList ids;
            for (qint64 row : rows) {
                ids.append(checked.documents()[row].id);
            }
            EXPECT_EQ(checked.findIdsWithMatchingSource(source), ids);
            // Nothing incoming: every stored row of the source is stale.
            EXPECT_EQ(checked.returnDeletedDocsPosition({}, source), rows);
            // "text 0" is fresh only where the source has no row with that text, while "brand new"
            // is fresh everywhere. The ids n and m belong to no stored row.
            const DocumentList again { hashed(QStringLiteral("n"), QStringLiteral("text 0"), source),
                hashed(QStringLiteral("m"), QStringLiteral("brand new"), source) };
            bool holdsText0 = false;
            for (qint64 row : rows) {
                holdsText0 = holdsText0 || checked.documents()[row].text() == QStringLiteral("text 0");
            }
            const QStringList fresh = holdsText0 ? QStringList { QStringLiteral("m") }
                                                 : QStringList { QStringLiteral("n"), QStringLiteral("m") };
            EXPECT_EQ(test::ids(checked.returnNonDuplicateDocs(again, source)), fresh);
        }
    };
    expectAgrees(store, "added");
    // Row 4 is named twice, so five of the thirty rows go. The numbers mean rows before the call:
    // if each deletion shifted the rows for the next one, the later numbers would hit other
    // chunks.
    store.deleteIndexes({ 0, 4, 5, 29, 17, 4 });
    expectAgrees(store, "deleted");
    store.addDocuments({ hashed(QStringLiteral("late"), QStringLiteral("late text"), QStringLiteral("/b"), 99) });
    expectAgrees(store, "added after deleting");
    EXPECT_EQ(store.findFirstDocumentByPosition(99, QStringLiteral("/b"))->id, QStringLiteral("late"));
    ASSERT_TRUE(store.save().ok());
    DocumentManager loaded(jsonPath());
    expectAgrees(loaded, "loaded");
    // A store made from a list has no file to load from, so its lookups must be built from the
    // rows it is given.
    DocumentManager listed(loaded.documents());
    expectAgrees(listed, "made from a list");

    // A store whose ids repeat (not one the program writes) still answers every row of an id.
    listed.addDocuments({ hashed(QStringLiteral("r3"), QStringLiteral("again"), QStringLiteral("/c"), 50) });
    EXPECT_EQ(listed.getDocsByID({ QStringLiteral("r3") }).size(), 2);
}

QByteArray bytesOf(const QString& path)
{
    // A file that cannot be opened gives the same empty result as an empty file, so comparisons
    // against expected bytes fail rather than crash.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A saved row's texts are let go of and read back from the file its save wrote; every way of asking
// for a row must give the row as it was added, and every later save must write it again.
TEST_F(DocumentManagerTest, SavedTextsAreReadBackAsAddedAndWrittenAgainByEveryLaterSave)
{
    DocumentManager store(jsonPath());
    DocumentList expected;
    for (int r = 0; r < 12; ++r) {
        // Quotes, a line break, a backslash and a control character are escaped in JSON, and the
        // accented letter and the emoji take several bytes in UTF-8. A text's length in the file
        // therefore differs from its length in memory, and a place counted in characters would
        // read the wrong bytes.
        Document d = hashed(QStringLiteral("r%1").arg(r),
            QStringLiteral("line %1\n \"quoted\" \\ caf\u00e9 \U0001F600 \u0001").arg(r),
            QStringLiteral("/s%1").arg(r % 3), r);
        if (r % 2 == 0) {
            d.content.metadata.context.reset();
        } else {
            d.content.metadata.context = QStringLiteral("Heading %1").arg(r);
        }
        d.segmentID = QStringLiteral("seg");
        expected.append(d);
    }
    // Texts whose UTF-8 does not give them back stay held.
    expected[3].content.page_content = QStringLiteral("lone ") + QChar(0xD800);
    // A byte order mark at the start can be swallowed as a signature when UTF-8 is decoded.
    expected[4].content.page_content = QChar(QChar::ByteOrderMark) + QStringLiteral("marked");
    expected[4].md5 = chunkMd5(expected[4].text());
    store.addDocuments(expected);
    ASSERT_TRUE(store.save().ok());

    const auto expectRows = [&](const DocumentManager& checked, const char* step) {
        SCOPED_TRACE(step);
        ASSERT_EQ(checked.documents(), expected);
        for (qsizetype r = 0; r < expected.size(); ++r) {
            EXPECT_EQ(checked.document(r), expected[r]) << r;
        }
        // Positions equal the starting row numbers, so a search for one position finds one chunk.
        // Row 7 is also the third chunk of its source: /s1 has rows 1, 4, 7 and 10. After row 6 is
        // removed below, expected[7] is r8, again the third of its source, after r2 and r5, so the
        // same check holds in each step.
        const Document& seventh = expected[7];
        EXPECT_EQ(checked.getDocsByID({ seventh.id }), DocumentList { seventh });
        EXPECT_EQ(checked.getDocuments({ seventh.source() }).value(seventh.source()).value(2), seventh);
        EXPECT_EQ(checked.findDocumentsInPositionRange(seventh.position, seventh.position, std::nullopt),
            DocumentList { seventh });
        EXPECT_EQ(checked.findFirstDocumentByPosition(seventh.position, seventh.source()), seventh);
    };
    expectRows(store, "saved once");
    // heldRow shows what is in memory, while document() gives the full row. Row 0 was added
    // without a context and must keep saying so, although the file writes that as an empty one.
    // Row 1 had a heading, which is let go of along with its text.
    EXPECT_TRUE(store.heldRow(0).text().isEmpty()) << "a saved text is not held";
    EXPECT_FALSE(store.heldRow(0).content.metadata.context.has_value());
    EXPECT_TRUE(store.heldRow(1).contextText().isEmpty());
    EXPECT_EQ(store.heldRow(3).text(), expected[3].text());
    EXPECT_EQ(store.heldRow(4).text(), expected[4].text());

    // Another save puts a different file in the store's place: its rows still read what it wrote.
    const QByteArray elsewhere
        = DocumentManager::serialize({ hashed(QStringLiteral("x"), QStringLiteral("other"), QStringLiteral("/x")) });
    // The new file holds a single row of another document, so a store that opened the path afresh
    // and used its old places would read the wrong bytes.
    ASSERT_TRUE(writeFileAtomically(jsonPath(), elsewhere).ok());
    expectRows(store, "file replaced");

    // Saved rows around a removed one, a new one among them: copied and written in one file.
    store.deleteIndexes({ 6 });
    expected.removeAt(6);
    const Document late = hashed(QStringLiteral("late"), QStringLiteral("late text"), QStringLiteral("/s0"), 40);
    store.addDocuments({ late });
    expected.append(late);
    ASSERT_TRUE(store.save().ok());
    expectRows(store, "saved again");
    EXPECT_EQ(bytesOf(jsonPath()), DocumentManager::serialize(expected)) << "the stored layout, row for row";
    // Removing the first row moves every later one in the file. This third save must take its rows
    // from the second file, where their places already differ from the first, so stale places
    // would show in the bytes.
    store.deleteIndexes({ 0 });
    expected.removeAt(0);
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(bytesOf(jsonPath()), DocumentManager::serialize(expected));

    DocumentManager reopened(jsonPath());
    ASSERT_EQ(reopened.size(), expected.size());
    // Only texts are compared here, because rows added without a context come back from the file
    // with an empty one.
    EXPECT_EQ(reopened.documents()[0].text(), expected[0].text());
    EXPECT_EQ(reopened.documents().last().text(), QStringLiteral("late text"));
}

TEST_F(DocumentManagerTest, AChunkTooLongToBeReadBackByItsPlaceStaysHeldAndEverySaveWritesItWhole)
{
    DocumentManager store(jsonPath());
    Document before = hashed(QStringLiteral("before"), QStringLiteral("short before"), QStringLiteral("/a"), 0);
    before.content.metadata.context.reset();
    // Over 32 MiB as it is written: more than a saved row's place in the file records.
    Document huge = hashed(QStringLiteral("huge"), QString(33 * 1024 * 1024, u'w'), QStringLiteral("/a"), 1);
    huge.content.metadata.context = QStringLiteral("Heading");
    Document after = hashed(QStringLiteral("after"), QStringLiteral("short after"), QStringLiteral("/a"), 2);
    after.content.metadata.context = QStringLiteral("Tail");
    DocumentList expected { before, huge, after };
    store.addDocuments(expected);
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(store.heldRow(1).text().size(), huge.text().size()) << "the long text is kept in memory";
    // Only the long row stays in memory. Its neighbours are let go of as usual, and the row after
    // it must still be found beyond the long text.
    EXPECT_TRUE(store.heldRow(0).text().isEmpty());
    EXPECT_TRUE(store.heldRow(2).text().isEmpty());
    EXPECT_EQ(store.documents(), expected);

    const Document late = hashed(QStringLiteral("late"), QStringLiteral("late text"), QStringLiteral("/b"), 0);
    // The second save has to mix its sources: the short rows come from the first file, the long
    // one and the new one from memory.
    store.addDocuments({ late });
    expected.append(late);
    ASSERT_TRUE(store.save().ok());
    EXPECT_EQ(store.documents(), expected);
    EXPECT_EQ(bytesOf(jsonPath()), DocumentManager::serialize(expected));

    // Of the four rows only this one had no context, so it is the only one that a fresh load
    // changes.
    expected[0].content.metadata.context = QString();
    EXPECT_EQ(DocumentManager(jsonPath()).documents(), expected);
}

TEST_F(DocumentManagerTest, ACopyNotPutInPlaceLeavesTheTextsHeldAndTheNextSaveWritesEveryRow)
{
    DocumentManager store(jsonPath());
    const DocumentList first { hashed(QStringLiteral("a"), QStringLiteral("alpha"), QStringLiteral("/a")),
        hashed(QStringLiteral("b"), QStringLiteral("bravo"), QStringLiteral("/b")) };
    store.addDocuments(first);
    ASSERT_TRUE(store.save().ok());
    const QByteArray saved = bytesOf(jsonPath());
    const Document charlie = hashed(QStringLiteral("c"), QStringLiteral("charlie"), QStringLiteral("/c"));
    store.addDocuments({ charlie });

    // A save that wrote its copy and then failed (the copy is never put in place, never marked).
    const QString staged = dir.filePath(QStringLiteral("index.json.next"));
    // saveTo only writes a copy to the path it is given. Until markSaved is called, the store must
    // go on reading the file of its last save and must keep unsaved texts, since the copy may
    // vanish, as it does here.
    ASSERT_TRUE(store.saveTo(staged).ok());
    QFile::remove(staged);
    EXPECT_EQ(bytesOf(jsonPath()), saved);
    EXPECT_EQ(store.heldRow(2).text(), QStringLiteral("charlie")) << "nothing unsaved is let go of";
    // The rows change before the copy is marked: it is not taken for them.
    const Document delta = hashed(QStringLiteral("d"), QStringLiteral("delta"), QStringLiteral("/d"));
    ASSERT_TRUE(store.saveTo(staged).ok());
    store.addDocuments({ delta });
    // The copy holds a, b and c, but the store now has d as well. Taking the copy as the saved
    // state would let go of delta, which is in no file, and would clear the mark that makes the
    // next save write it.
    store.markSaved();
    EXPECT_EQ(store.heldRow(3).text(), QStringLiteral("delta"));
    EXPECT_EQ(store.document(2)->text(), QStringLiteral("charlie"));

    EXPECT_TRUE(store.isDirty()) << "the file does not hold the rows added since its copy was written";
    ASSERT_TRUE(store.save().ok());
    DocumentManager reopened(jsonPath());
    // a and b were let go of after the first save, while c and d were still held. All four must
    // reach the new file in row order.
    EXPECT_EQ(test::ids(reopened.documents()),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d") }));
    EXPECT_EQ(reopened.document(1)->text(), QStringLiteral("bravo"));
}

TEST_F(DocumentManagerTest, CanonicallyEquivalentSourcesMatch)
{
    DocumentManager store(jsonPath());
    // One path is written with a single accented letter, the other with a plain e followed by a
    // combining accent. The code units differ, so a plain string comparison would find nothing.
    store.addDocuments({ hashed(QStringLiteral("1"), QStringLiteral("t"), QStringLiteral("/caf\u00e9")) });
    EXPECT_EQ(store.findIdsWithMatchingSource(QStringLiteral("/cafe\u0301")), QStringList { QStringLiteral("1") });
}

TEST(DocumentManagerInMemory, AListBecomesAStoreThatNeverWritesAFile)
{
    const QString composed = QStringLiteral("/caf\u00e9");
    const QString decomposed = QStringLiteral("/cafe\u0301");
    DocumentManager store(DocumentList { hashed(QStringLiteral("a"), QStringLiteral("one"), decomposed, 0),
        hashed(QStringLiteral("b"), QStringLiteral("two"), decomposed, 1) });
    EXPECT_EQ(store.loadState(), DocumentManager::LoadState::Loaded);
    EXPECT_EQ(store.findDocumentsInPositionRange(1, 1, composed).size(), 1);
    // The rows were given the decomposed spelling, yet the map is asked with the composed one: its
    // keys use the composed form, and callers have to look them up that way.
    EXPECT_EQ(store.getAllDocuments().value(composed).size(), 2);
    store.addDocuments({ hashed(QStringLiteral("c"), QStringLiteral("three"), composed, 2) });
    // Without a path there is nowhere to write, so the save fails and the added row still counts
    // as unsaved.
    EXPECT_FALSE(store.save().ok());
    EXPECT_TRUE(store.isDirty());
}

TEST(NewChunkId, IsAnUpperCaseVersion7UuidStampedWithTheTimeItWasMade)
{
    // The clock is read on both sides of the call, so the time in the id can be held between two
    // known limits.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const QString id = newChunkId();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-7[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"))
            .match(id)
            .hasMatch())
        << id.toStdString();
    const QUuid parsed = QUuid::fromString(id);
    ASSERT_FALSE(parsed.isNull());
    // The top four bits of the third group are the version, which is why that group starts with 7
    // in the pattern above. The variant sets the top two bits of the fourth group, leaving 8, 9, A
    // or B as its first digit.
    EXPECT_EQ(parsed.data3 >> 12, 7);
    EXPECT_EQ(parsed.variant(), QUuid::DCE);
    // A version 7 id starts with 48 bits of milliseconds since 1970: the first group gives the
    // upper 32 and the second the lower 16.
    const qint64 stamped = (qint64(parsed.data1) << 16) | parsed.data2;
    // The counter may run a few milliseconds ahead after earlier tests made ids in a burst.
    EXPECT_GE(stamped, before);
    EXPECT_LE(stamped, after + 50);
}

TEST(NewChunkId, IdsSortInTheOrderTheyWereMadeEvenManyInOneMillisecond)
{
    // More than the 4,096 a millisecond's counter holds, made faster than the clock moves.
    QStringList ids;
    // 20,000 ids would fill a counter of 4,096 almost five times, so if they are made quickly the
    // stamp has to move on ahead of the clock. Starting the counter again within the same stamp
    // would break the order.
    for (int i = 0; i < 20000; ++i) {
        ids.append(newChunkId());
    }
    for (qsizetype i = 1; i < ids.size(); ++i) {
        // Comparing the strings is enough: every id has the same length, and in upper-case
        // hexadecimal the digits sort before the letters.
        ASSERT_LT(ids[i - 1], ids[i]) << "at " << i;
    }
}

TEST(NewChunkId, ThreadsMakingIdsAtOnceNeverMakeTheSameOne)
{
    constexpr int threads = 4;
    constexpr int perThread = 5000;
    std::vector<QStringList> made(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t) {
        // Each thread appends only to its own list, and the outer vector already has its full size
        // and never grows, so no lock is needed. t is copied because the loop goes on changing it
        // while the threads run.
        workers.emplace_back([&made, t] {
            for (int i = 0; i < perThread; ++i) {
                made[t].append(newChunkId());
            }
        });
    }
    for (std::thread& worker : workers) {
        // Joining comes before any list is read, since until then a thread may still be appending.
        worker.join();
    }
    QSet<QString> distinct;
    for (const QStringList& ids : made) {
        // Order is required only among the ids of one thread. Between threads they just have to
        // differ, which the set counts: 4 times 5,000 gives 20,000.
        for (qsizetype i = 1; i < ids.size(); ++i) {
            ASSERT_LT(ids[i - 1], ids[i]);
        }
        for (const QString& id : ids) {
            distinct.insert(id);
        }
    }
    EXPECT_EQ(distinct.size(), threads * perThread);
}

} // namespace corvane::document_manager_test
