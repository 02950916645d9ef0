#include "IndexTestSupport.h"
#include "index/vector/BrainStamp.h"

#include <gtest/gtest.h>

#include <functional>

namespace corvane::carried_ids_test {

DocumentList rows(int from, int count)
{
    DocumentList list;
    for (int i = from; i < from + count; ++i) {
        list.append(test::chunk(QStringLiteral("id-%1").arg(i), QStringLiteral("text %1").arg(i),
            QStringLiteral("/notes/%1.md").arg(i % 3), i, QString()));
    }
    return list;
}

struct Step
{
    const char* what;
    std::function<void(DocumentManager&)> change;
};

// Each step changes the store between two saves; what is carried on must give the Digest of all
// its ids as they stand, whatever the step did to the rows already taken in.
TEST(CarriedIdsDigest, TheDigestCarriedOnIsTheWholeStoresAfterEveryKindOfChange)
{
    const Step steps[] = {
        { "rows added",
            [](DocumentManager& m) {
                m.addDocuments(rows(3, 4));
            } },
        { "nothing changed",
            [](DocumentManager&) {
            } },
        { "a middle row taken out",
            [](DocumentManager& m) {
                m.deleteIndexes({ 2 });
            } },
        { "the last row swapped for another of the same count",
            [](DocumentManager& m) {
                m.deleteIndexes({ m.size() - 1 });
                m.addDocuments(rows(50, 1));
            } },
        { "a middle row swapped for a new last row, the count kept",
            [](DocumentManager& m) {
                m.deleteIndexes({ 1 });
                m.addDocuments(rows(60, 1));
            } },
        { "every row taken out",
            [](DocumentManager& m) {
                m.deleteIndexes({ 0, 1, 2, 3, 4, 5 });
            } },
        { "rows added to the empty store",
            [](DocumentManager& m) {
                m.addDocuments(rows(70, 2));
            } },
    };
    DocumentManager store(rows(0, 3));
    CarriedIdsDigest carried;
    EXPECT_EQ(carried.of(store), chunkIdsDigest(store));
    for (const Step& step : steps) {
        step.change(store);
        EXPECT_EQ(carried.of(store), chunkIdsDigest(store)) << step.what;
        EXPECT_EQ(chunkIdsDigest(store), chunkIdsDigest(store.documents())) << step.what;
    }
}

TEST(CarriedIdsDigest, AnotherStoreOfAsManyRowsIsDigestedFromItsOwnIds)
{
    CarriedIdsDigest carried;
    QString before;
    {
        DocumentManager first(rows(0, 4));
        before = carried.of(first);
    }
    // Made in its place with as many rows and the same first ones: only its last row differs.
    DocumentManager second(rows(0, 3) + rows(90, 1));
    EXPECT_NE(carried.of(second), before);
    EXPECT_EQ(carried.of(second), chunkIdsDigest(second));
}

} // namespace corvane::carried_ids_test
