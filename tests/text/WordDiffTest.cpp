/*
 * Checks that getDiff compares two texts word by word and lists only the replaced, inserted and
 * deleted words.
 */
#include "text/WordDiff.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

TEST(WordDiffTest, ChangesAreWordsInTextOrder)
{
    const std::vector<WordChange> changes
        = getDiff(QStringLiteral("the quick fox jumps"), QStringLiteral("the slow fox jumps high"));
    ASSERT_EQ(changes.size(), 2u);
    EXPECT_EQ(changes[0].kind, WordChange::Kind::Replace);
    // Words are counted from 0, so "quick" after "the" is 1.
    EXPECT_EQ(changes[0].index, 1);
    EXPECT_EQ(changes[0].oldWord.text(), QStringLiteral("quick"));
    EXPECT_EQ(changes[0].word.text(), QStringLiteral("slow"));
    EXPECT_EQ(changes[1].kind, WordChange::Kind::Insert);
    EXPECT_EQ(changes[1].word.text(), QStringLiteral("high"));

    // Spaces at the ends do not form words of their own.
    EXPECT_TRUE(getDiff(QStringLiteral(" same words "), QStringLiteral("same words")).empty());
    // Formatting counts: a word that became bold is a change.
    EXPECT_EQ(getDiff(QStringLiteral("a b"), QStringLiteral("a **b**")).size(), 1u);
    const auto deletions = getDiff(QStringLiteral("a b c"), QStringLiteral("a"));
    // Neighbouring deletions are not merged: b and c give one change each.
    ASSERT_EQ(deletions.size(), 2u);
    EXPECT_EQ(deletions[0].kind, WordChange::Kind::Delete);
}

} // namespace
} // namespace corvane
