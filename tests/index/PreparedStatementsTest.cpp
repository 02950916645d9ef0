#include "index/fulltext/PreparedStatements.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

/// Two connections to one file, as a question beside an indexing run.
struct TwoConnections
{
    QTemporaryDir folder;
    sqlite::Database reader;
    sqlite::Database writer;

    TwoConnections()
    {
        const QString path = folder.filePath(QStringLiteral("kept.sqlite"));
        writer = std::move(sqlite::Database::open(path).value());
        EXPECT_TRUE(writer.exec(QStringLiteral("CREATE TABLE rows (value INTEGER)")).ok());
        EXPECT_TRUE(writer.exec(QStringLiteral("INSERT INTO rows VALUES (1), (2), (3)")).ok());
        reader = std::move(sqlite::Database::open(path).value());
    }
};

const QString countSql = QStringLiteral("SELECT count(*) FROM rows");
const QString walkSql = QStringLiteral("SELECT value FROM rows ORDER BY value");

qint64 count(PreparedStatements& statements, sqlite::Database& db)
{
    auto lease = statements.take(db, countSql);
    EXPECT_TRUE(lease.ok());
    EXPECT_TRUE(*(*lease)->step());
    return (*lease)->int64(0);
}

} // namespace

// A statement kept from an earlier question reads what another connection wrote since, and a use
// that stopped before its last row leaves no read open: the writer's log can be folded away whole.
TEST(PreparedStatements, AKeptStatementSeesLaterWritesAndHoldsNoRead)
{
    TwoConnections files;
    PreparedStatements statements;
    EXPECT_EQ(count(statements, files.reader), 3);
    EXPECT_EQ(statements.size(), 1u);
    {
        auto walk = statements.take(files.reader, walkSql);
        ASSERT_TRUE(walk.ok());
        ASSERT_TRUE(*(*walk)->step());
        EXPECT_EQ((*walk)->int64(0), 1);
    }
    ASSERT_TRUE(files.writer.exec(QStringLiteral("INSERT INTO rows VALUES (4)")).ok());
    auto folded = files.writer.prepare(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    ASSERT_TRUE(folded.ok());
    ASSERT_TRUE(*folded->step());
    EXPECT_EQ(folded->int64(0), 0) << "a reader's open read blocked the checkpoint";
    EXPECT_EQ(count(statements, files.reader), 4);
    EXPECT_EQ(statements.size(), 2u);
}

// The same text asked again while a use of it is still walking gets a statement of its own, and
// both walks see every row.
TEST(PreparedStatements, TwoUsesOfOneTextAtOnceEachWalkTheirOwn)
{
    TwoConnections files;
    PreparedStatements statements;
    auto outer = statements.take(files.reader, walkSql);
    ASSERT_TRUE(outer.ok());
    ASSERT_TRUE(*(*outer)->step());
    {
        auto inner = statements.take(files.reader, walkSql);
        ASSERT_TRUE(inner.ok());
        QList<qint64> values;
        while (*(*inner)->step()) {
            values.append((*inner)->int64(0));
        }
        EXPECT_EQ(values, (QList<qint64> { 1, 2, 3 }));
    }
    ASSERT_TRUE(*(*outer)->step());
    EXPECT_EQ((*outer)->int64(0), 2);
    EXPECT_FALSE(statements.take(files.reader, QStringLiteral("SELECT nothing FROM nowhere")).ok());
}
