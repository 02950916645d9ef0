/*
 * Checks a block-based array through its public calls alone: growth must leave held items at their
 * addresses, and a resize must keep the leading items and expose only default ones after them.
 * Sizes are multiples of the array's own block size, so the cases stay on block boundaries if that
 * size changes.
 */
#include "index/document/BlockArray.h"

#include <gtest/gtest.h>

#include <memory>

namespace corvane {

namespace {

constexpr size_t block = BlockArray<int>::blockItems;

} // namespace

TEST(BlockArrayTest, GrowingKeepsEveryItemWhereItWas)
{
    BlockArray<size_t> items;
    // Zero fits the i * 7 pattern at index 0, so the loop below can start at 1.
    items.push_back(0);
    const size_t* first = &items[0];
    for (size_t i = 1; i < 5 * block + 3; ++i) {
        items.push_back(i * 7);
    }
    // Held items never move: a reference taken before the table grew still reads its item.
    EXPECT_EQ(&items[0], first);
    ASSERT_EQ(items.size(), 5 * block + 3);
    for (size_t i = 0; i < items.size(); ++i) {
        ASSERT_EQ(items[i], i * 7) << i;
    }
    EXPECT_EQ(items.back(), (5 * block + 2) * 7);
}

TEST(BlockArrayTest, ResizingAcrossBlocksDropsOrAddsItemsAtTheEnd)
{
    struct Case
    {
        const char* what;
        size_t before;
        size_t after;
    };
    const Case cases[] = {
        { "shrinks inside a block", block + 10, block + 2 },
        { "shrinks to a block's end", 3 * block + 1, 2 * block },
        { "shrinks to nothing", 2 * block, 0 },
        { "grows into new blocks", 3, 2 * block + 5 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A default unique_ptr is null while every pushed one is not, so a stale item can't pass
        // for a fresh one.
        BlockArray<std::unique_ptr<int>> items;
        for (size_t i = 0; i < c.before; ++i) {
            items.push_back(std::make_unique<int>(int(i)));
        }
        items.resize(c.after);
        ASSERT_EQ(items.size(), c.after);
        EXPECT_EQ(items.empty(), c.after == 0);
        for (size_t i = 0; i < c.after; ++i) {
            if (i < c.before) {
                ASSERT_TRUE(items[i]) << i;
                ASSERT_EQ(*items[i], int(i)) << i;
            } else {
                ASSERT_FALSE(items[i]) << "an added item is a default one: " << i;
            }
        }
        // What the end takes after a resize is as fresh as any: nothing left of a dropped item.
        items.push_back(nullptr);
        EXPECT_FALSE(items.back());
        // In the first case the push filled index block + 2, and this uncovers block + 3, which
        // held an item before the shrink.
        items.resize(items.size() + 1);
        EXPECT_FALSE(items.back()) << "a slot a dropped item left behind holds it no more";
    }
}

} // namespace corvane
