// The full-text store's insert against one INSERT OR IGNORE per chunk, the way the store wrote
// chunks before: on generated batches full of repeated, missing and oddly encoded ids, both must
// leave the same rows, the same index and report the same refused chunks.
#include "index/fulltext/BM25.h"

#include "IndexTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <random>

namespace corvane::fulltext_insert_test {

// Half the draws are one of 400 numbered ids, a quarter come from the pool and a quarter are null.
// The pool holds two spellings of é that look alike but differ in code points, and lone
// surrogates, which have no valid UTF-8 form. Joining 0xD800 with the 'A' after it (0x41) by bit
// masks would give 0x10000 + 0x41, which is the pool's own U+10041, so a careless conversion would
// show up as a false duplicate.
QString pickId(std::mt19937& random)
{
    // A small pool, so that ids repeat within a batch and across batches.
    static const QStringList pool { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral(""), QStringLiteral("é"),
        QStringLiteral("e\u0301"), QString(QChar(0xD800)) + u'A', QString::fromUcs4(U"\U00010041"),
        QString(QChar(0xDC00)), QStringLiteral("id with spaces") };
    switch (random() % 4) {
    case 0:
        return pool[random() % pool.size()];
    case 1:
        return QString(); // stored as NULL: never a duplicate
    default:
        return QStringLiteral("c%1").arg(random() % 400);
    }
}

// Gives up to eleven words, each followed by a space. A count of 0 also returns a null string, as
// nothing is ever appended to it.
QString pickText(std::mt19937& random)
{
    static const QStringList words { QStringLiteral("harvest"), QStringLiteral("moon"), QStringLiteral("Ünïcödé"),
        QStringLiteral("lighthouse"), QStringLiteral("日本語"), QStringLiteral("a-b"), QStringLiteral("x\"y") };
    if (random() % 17 == 0) {
        return QString();
    }
    QString text;
    const int count = int(random() % 12);
    for (int i = 0; i < count; ++i) {
        text += words[random() % words.size()] + u' ';
    }
    return text;
}

// Makes 1 to 60 chunks, about two thirds of them without a context. Each call moves the generator
// on, so both stores must be given the same batch and not the results of two calls.
DocumentList makeBatch(std::mt19937& random)
{
    DocumentList batch;
    const int size = 1 + int(random() % 60);
    for (int i = 0; i < size; ++i) {
        std::optional<QString> context;
        if (random() % 3 == 0) {
            context = pickText(random);
        }
        batch.append(test::chunk(pickId(random), pickText(random), QStringLiteral("/brain/file%1.md").arg(random() % 5),
            qint64(random() % 9), context));
    }
    return batch;
}

/// Inserts the chunks one statement each, as the store did, and reports what it refused.
QStringList insertOneByOne(sqlite::Database& db, const DocumentList& documents, bool hasContext, bool hasPosition)
{
    // The three statements number their placeholders differently: source is the fourth value where
    // a context column exists and the third where it does not.
    QString sql;
    if (hasContext && hasPosition) {
        sql = QStringLiteral(
            "INSERT OR IGNORE INTO documents (id, content, context, source, position) VALUES (?, ?, ?, ?, ?)");
    } else if (hasContext) {
        sql = QStringLiteral("INSERT OR IGNORE INTO documents (id, content, context, source) VALUES (?, ?, ?, ?)");
    } else {
        sql = QStringLiteral("INSERT OR IGNORE INTO documents (id, content, source) VALUES (?, ?, ?)");
    }
    EXPECT_TRUE(db.exec(QStringLiteral("BEGIN IMMEDIATE")).ok());
    auto statement = db.prepare(sql);
    EXPECT_TRUE(statement.ok());
    QStringList refused;
    for (const Document& document : documents) {
        statement->bind(1, document.id);
        if (hasContext) {
            statement->bind(2, document.text()).bind(3, document.contextText()).bind(4, document.source());
            if (hasPosition) {
                statement->bind(5, document.position);
            }
        } else {
            // Without a context column the context goes in front of the text, parted by a line
            // break. The store has to join them in the same way, or the dumped rows differ.
            statement->bind(2, document.contextText() + u'\n' + document.text()).bind(3, document.source());
        }
        EXPECT_TRUE(statement->run().ok());
        // OR IGNORE skips a duplicate id without an error, so run() succeeds either way and only a
        // change count of 0 tells of the refusal. An id refused twice is listed twice, in batch
        // order.
        if (db.changes() == 0) {
            refused.append(document.id);
        }
    }
    EXPECT_TRUE(db.exec(QStringLiteral("COMMIT")).ok());
    return refused;
}

/// Every stored row with its value types, and the rows each index term finds.
QStringList dump(sqlite::Database& db)
{
    // The caller must first create the fts_terms table on this connection.
    QStringList lines;
    auto rows = db.prepare(QStringLiteral("SELECT * FROM documents ORDER BY rowid"));
    while (*rows->step()) {
        QString line;
        for (int c = 0; c < rows->columnCount(); ++c) {
            const QVariant value = rows->value(c);
            // Type and raw bytes are both written out, so NULL differs from empty text, and two
            // spellings of é do not pass as equal.
            line += QString::fromUtf8(value.typeName() ? value.typeName() : "null") + u':'
                + QString::fromLatin1(rows->blob(c).toHex()) + u'|';
        }
        lines.append(line);
    }
    // For each term and column, doc is the number of rows holding the term and cnt the number of
    // its occurrences.
    auto terms = db.prepare(QStringLiteral("SELECT term, doc, cnt FROM fts_terms ORDER BY term, col"));
    while (*terms->step()) {
        lines.append(
            terms->text(0) + u' ' + QString::number(terms->int64(1)) + u' ' + QString::number(terms->int64(2)));
    }
    // Sorting by rank and then rowid makes ties come out alike in both databases, so a difference
    // in ranking changes the line. The aggregate yields one row even without hits, which is why
    // step() is expected to be true for every term.
    auto hits = db.prepare(QStringLiteral(
        "SELECT group_concat(rowid) FROM (SELECT rowid FROM documents_fts WHERE documents_fts MATCH ? ORDER BY rank, "
        "rowid)"));
    for (const char* term : { "harvest", "moon OR lighthouse", "\"日本語\"", "brain" }) {
        hits->bind(1, QString::fromUtf8(term));
        EXPECT_TRUE(*hits->step());
        lines.append(QString::fromUtf8(term) + u" -> " + hits->text(0));
        // SQLite refuses new bindings on a statement that has been stepped and not reset.
        hits->reset();
    }
    return lines;
}

// A row with hasPosition but no context still inserts no position: insertOneByOne looks at
// hasPosition only when there is a context column.
struct Layout
{
    const char* name;
    bool hasContext;
    bool hasPosition;
};

class FullTextInsertEqualityTest : public ::testing::TestWithParam<Layout>
{
protected:
    void makeStore(const QString& folder) const
    {
        const Layout layout = GetParam();
        // The old tables have to exist before initialize runs, so that it meets them instead of
        // creating the current layout.
        if (!layout.hasContext) {
            test::createOldFullTextLayout(folder, layout.hasPosition);
        }
        BM25 schema;
        ASSERT_TRUE(schema.initialize(folder).ok());
    }
};

TEST_P(FullTextInsertEqualityTest, SameRowsIndexAndRefusalsAsOneInsertPerChunk)
{
    const Layout layout = GetParam();
    QTemporaryDir ours;
    QTemporaryDir reference;
    makeStore(ours.path());
    makeStore(reference.path());

    BM25 store;
    ASSERT_TRUE(store.initialize(ours.path()).ok());
    auto plain = sqlite::Database::open(QDir(reference.path()).filePath(BM25::databaseFileName));
    ASSERT_TRUE(plain.ok());

    // The fixed seed repeats the same generator sequence on every run. All 40 rounds write to the
    // same two stores, so ids are refused for repeats from earlier batches as well as within one.
    std::mt19937 random(2024);
    for (int round = 0; round < 40; ++round) {
        const DocumentList batch = makeBatch(random);
        const QStringList expectedRefused = insertOneByOne(*plain, batch, layout.hasContext, layout.hasPosition);
        auto outcome = store.insertDocuments(batch);
        ASSERT_TRUE(outcome.ok()) << outcome.error().describe().toStdString();
        EXPECT_EQ(outcome->duplicateIds, expectedRefused) << "round " << round;
        EXPECT_EQ(outcome->inserted, batch.size() - expectedRefused.size()) << "round " << round;
    }

    auto written = sqlite::Database::open(QDir(ours.path()).filePath(BM25::databaseFileName));
    ASSERT_TRUE(written.ok());
    for (sqlite::Database* db : { &*written, &*plain }) {
        // The temp schema belongs to one connection, so the table is made on both, and neither
        // database file gains a table from it.
        ASSERT_TRUE(db->exec(QStringLiteral("CREATE VIRTUAL TABLE temp.fts_terms USING fts5vocab(main, "
                                            "documents_fts, col)"))
                        .ok());
    }
    const QStringList expected = dump(*plain);
    // Guards against two empty dumps passing as equal.
    EXPECT_GT(expected.size(), 100);
    EXPECT_EQ(dump(*written), expected);
    // This special insert adds no row; FTS5 checks its index and fails the statement if it finds
    // damage.
    EXPECT_TRUE(
        written->exec(QStringLiteral("INSERT INTO documents_fts(documents_fts) VALUES('integrity-check')")).ok());
}

INSTANTIATE_TEST_SUITE_P(Layouts, FullTextInsertEqualityTest,
    ::testing::Values(Layout { "Current", true, true }, Layout { "WithoutContext", false, true },
        Layout { "WithoutContextOrPosition", false, false }),
    [](const ::testing::TestParamInfo<Layout>& info) { return std::string(info.param.name); });

} // namespace corvane::fulltext_insert_test
