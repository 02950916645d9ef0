#include "index/fulltext/KeptRowIds.h"

#include <gtest/gtest.h>

using namespace corvane;

namespace {

std::vector<std::optional<QString>> found(KeptRowIds& kept, const KeptRowIds::Key& key, std::vector<qint64> rows)
{
    std::vector<std::optional<QString>> ids(rows.size());
    kept.find(key, rows, ids);
    return ids;
}

} // namespace

// Ids kept under one store, index state and save generation answer that key only; keeping under
// another state or generation of the store lets go of the old ones.
TEST(KeptRowIds, AnswerOnlyTheKeyTheyWereKeptUnder)
{
    KeptRowIds kept;
    const KeptRowIds::Key key { QStringLiteral("/brain/a"), QByteArrayLiteral("state-1"), QStringLiteral("g1") };
    kept.keep(key, { 4, 9 }, { QStringLiteral("four"), QStringLiteral("nine") });
    const std::vector<std::optional<QString>> both { QStringLiteral("four"), QStringLiteral("nine") };
    EXPECT_EQ(found(kept, key, { 4, 9 }), both);
    EXPECT_EQ(
        found(kept, key, { 9, 5 }), (std::vector<std::optional<QString>> { QStringLiteral("nine"), std::nullopt }));
    struct Case
    {
        const char* name;
        KeptRowIds::Key other;
    };
    const Case others[] = {
        { "another store", { QStringLiteral("/brain/b"), key.stamp, key.generation } },
        { "another index state", { key.store, QByteArrayLiteral("state-2"), key.generation } },
        { "another save generation", { key.store, key.stamp, QStringLiteral("g2") } },
    };
    for (const Case& c : others) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(found(kept, c.other, { 4, 9 }), (std::vector<std::optional<QString>>(2)));
    }
    const KeptRowIds::Key next { key.store, key.stamp, QStringLiteral("g2") };
    kept.keep(next, { 4 }, { QStringLiteral("four again") });
    EXPECT_EQ(found(kept, key, { 4, 9 }), (std::vector<std::optional<QString>>(2)));
    EXPECT_EQ(found(kept, next, { 4, 9 }),
        (std::vector<std::optional<QString>> { QStringLiteral("four again"), std::nullopt }));
}

// A store keeps ids up to its share; the rows found later are read from the store as before.
TEST(KeptRowIds, KeepNoMoreThanTheStoresShare)
{
    KeptRowIds kept;
    const KeptRowIds::Key key { QStringLiteral("/brain/a"), QByteArrayLiteral("state"), QStringLiteral("g") };
    std::vector<qint64> rows;
    std::vector<std::optional<QString>> ids;
    for (qint64 row = 0; row < KeptRowIds::rowsPerStore + 10; ++row) {
        rows.push_back(row);
        ids.push_back(QString::number(row));
    }
    kept.keep(key, rows, ids);
    std::vector<std::optional<QString>> back(rows.size());
    EXPECT_EQ(kept.find(key, rows, back), KeptRowIds::rowsPerStore);
    EXPECT_EQ(back[0], QStringLiteral("0"));
    EXPECT_FALSE(back.back().has_value());
}
