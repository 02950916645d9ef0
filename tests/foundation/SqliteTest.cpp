/*
 * Runs the SQLite wrapper against real database files in temporary folders. A statement is
 * prepared, bound, then stepped, and its columns are read while it stands on a row. A Transaction
 * lasts as long as its scope and rolls back at the end unless commit was called. The fixture opens
 * a new database with one table for each test, while the SqliteOpen tests open their own because
 * opening is what they examine.
 */
#include "foundation/Sqlite.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace corvane::sqlite {
namespace {

class SqliteTest : public testing::Test
{
protected:
    void SetUp() override
    {
        auto opened = Database::open(dir.filePath(QStringLiteral("test.sqlite")));
        ASSERT_TRUE(opened.ok()) << opened.error().describe().toStdString();
        db = std::move(opened).value();
        ASSERT_TRUE(
            db.exec(QStringLiteral("CREATE TABLE t(id INTEGER PRIMARY KEY, name TEXT, data BLOB, score REAL)")).ok());
    }
    // Declared before db so that db is destroyed first, while its folder still exists.
    QTemporaryDir dir;
    Database db;
};

TEST_F(SqliteTest, BoundTextIsNeverSql)
{
    const QString hostile = QStringLiteral("x'); DROP TABLE t; --");
    auto insert = db.prepare(QStringLiteral("INSERT INTO t(name) VALUES (?)"));
    ASSERT_TRUE(insert.ok());
    // Parameters count from 1, columns from 0 as in text(0) below. bind returns the statement,
    // which lets run follow directly.
    ASSERT_TRUE(insert->bind(1, hostile).run().ok());

    auto select = db.prepare(QStringLiteral("SELECT name FROM t WHERE name = :name"));
    ASSERT_TRUE(select.ok());
    select->bind(":name", hostile);
    auto row = select->step();
    ASSERT_TRUE(row.ok());
    // step answers twice: the Result tells whether it failed, and the bool inside whether there is
    // a row.
    ASSERT_TRUE(*row);
    EXPECT_EQ(select->text(0), hostile);
}

TEST_F(SqliteTest, ValuesRoundTripWithTheirKinds)
{
    const QString unicode = QStringLiteral(u"Zoë 🦊 naïve");
    // The length is given because the first byte is zero; without it the array would end there and
    // be empty.
    const QByteArray blob("\x00\x01\xff", 3);
    auto insert = db.prepare(QStringLiteral("INSERT INTO t(name, data, score) VALUES (?, ?, ?)"));
    ASSERT_TRUE(insert.ok());
    ASSERT_TRUE(insert->bind(1, unicode).bind(2, blob).bind(3, 0.5).run().ok());

    auto select = db.prepare(QStringLiteral("SELECT name, data, score, id FROM t"));
    ASSERT_TRUE(select.ok());
    ASSERT_TRUE(select->step().value());
    EXPECT_EQ(select->text(0), unicode);
    EXPECT_EQ(select->blob(1), blob);
    EXPECT_DOUBLE_EQ(select->real(2), 0.5);
    // id was never inserted. SQLite fills an INTEGER PRIMARY KEY by itself, and the value must
    // arrive as a 64-bit integer.
    EXPECT_EQ(select->value(3).typeId(), QMetaType::LongLong);
}

TEST_F(SqliteTest, TransactionRollsBackWhenNotCommitted)
{
    {
        // Left without a commit, so the end of this block has to take the row back.
        auto tx = Transaction::begin(db);
        ASSERT_TRUE(tx.ok());
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t(name) VALUES ('a')")).ok());
    }
    auto count = db.prepare(QStringLiteral("SELECT count(*) FROM t"));
    ASSERT_TRUE(count->step().value());
    EXPECT_EQ(count->int64(0), 0);

    {
        auto tx = Transaction::begin(db);
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t(name) VALUES ('b')")).ok());
        ASSERT_TRUE(tx->commit().ok());
    }
    // The statement already gave its single row. Without the reset the next step would find the
    // end of that run instead of counting again.
    count->reset();
    ASSERT_TRUE(count->step().value());
    EXPECT_EQ(count->int64(0), 1);
}

// A transaction begun inside another is a part of it: its commit keeps its rows only for the outer
// one to commit or roll back, and its own rollback takes back its rows alone.
TEST_F(SqliteTest, ATransactionInsideAnotherIsAPartOfIt)
{
    // Prepares a new statement on each call, so it sees the table as it is at that moment,
    // including uncommitted rows of this connection.
    auto names = [this] {
        QStringList found;
        auto select = db.prepare(QStringLiteral("SELECT name FROM t ORDER BY id"));
        while (select->step().value()) {
            found.append(select->text(0));
        }
        return found;
    };
    {
        auto outer = Transaction::begin(db);
        ASSERT_TRUE(outer.ok());
        {
            auto kept = Transaction::begin(db);
            ASSERT_TRUE(kept.ok()) << kept.error().describe().toStdString();
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t(name) VALUES ('kept')")).ok());
            ASSERT_TRUE(kept->commit().ok());
        }
        {
            auto dropped = Transaction::begin(db);
            ASSERT_TRUE(dropped.ok());
            ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t(name) VALUES ('dropped')")).ok());
        }
        // The row of the part without a commit is already gone, while "kept" is visible though the
        // outer transaction is still open.
        EXPECT_EQ(names(), QStringList { QStringLiteral("kept") }) << "inside the outer transaction";
    }
    EXPECT_TRUE(names().isEmpty()) << "the outer rollback takes back what its parts committed";

    {
        auto outer = Transaction::begin(db);
        // Declared after outer and therefore destroyed before it, which keeps the nesting in
        // order. Once both have committed, neither destructor may take the row back.
        auto part = Transaction::begin(db);
        ASSERT_TRUE(db.exec(QStringLiteral("INSERT INTO t(name) VALUES ('saved')")).ok());
        ASSERT_TRUE(part->commit().ok());
        ASSERT_TRUE(outer->commit().ok());
    }
    EXPECT_EQ(names(), QStringList { QStringLiteral("saved") });
}

TEST_F(SqliteTest, ErrorsCarrySqliteMessage)
{
    auto bad = db.prepare(QStringLiteral("SELECT nope FROM t"));
    // SQLite resolves column names while preparing, so the error comes before any step.
    ASSERT_FALSE(bad.ok());
    EXPECT_EQ(bad.error().domain(), QStringLiteral("sqlite"));
    EXPECT_TRUE(bad.error().message().contains(QStringLiteral("nope")));
}

TEST(SqliteOpen, AFileThatIsNotADatabaseFailsAtOpen)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("junk.sqlite"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Long enough to hold a database header, but without SQLite's signature at its start.
    file.write(QByteArray(4096, 'x'));
    // Closing writes out what QFile still buffers, so the bytes are on disk before the open.
    file.close();
    auto opened = Database::open(path);
    // SQLite reads a file lazily and could report success for this one until the first statement,
    // so the failure has to be brought forward to open.
    EXPECT_FALSE(opened.ok());
}

TEST(SqliteOpen, UserVersionPersists)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("v.sqlite"));
    {
        // The block destroys this first database before the file is opened again, so the 7 must
        // come from the file.
        auto db = Database::open(path);
        ASSERT_TRUE(db.ok());
        ASSERT_TRUE(db->setUserVersion(7).ok());
    }
    auto db = Database::open(path);
    ASSERT_TRUE(db.ok());
    EXPECT_EQ(db->userVersion().value(), 7);
}

} // namespace
} // namespace corvane::sqlite
