/*
 * Checks how a word diff becomes styled runs for display. Two texts go through diffWords and
 * getDiff, renderDiff places the changes among the old words, and describe flattens the runs to
 * one marked line that is easy to compare. Some tests pass hand-made changes or none at all to
 * reach cases that a real diff may not give. The last one uses random texts to check that
 * mergeWordChanges and rewrittenWords lead from the old words to the new ones.
 */
#include "inplace/WordDiffRendering.h"

#include <gtest/gtest.h>

#include <random>

namespace corvane::inplace {
namespace {

// One mark per look, so a whole rendering reads as one line: -removed- +inserted+ *replacement*,
// "_" the blank inside a replacement, "~" a struck blank, " " a plain one.
QString describe(const QList<StyledRun>& runs)
{
    QString out;
    for (const StyledRun& run : runs) {
        // The three blank styles print a fixed mark and ignore run.text, so these lines don't
        // reveal which blank a run holds. There is no default branch: a new style needs its own
        // case here, or its runs would vanish from the line.
        switch (run.style) {
        case DiffRunStyle::Unchanged:
            out += run.text;
            break;
        case DiffRunStyle::Removed:
            out += u'-' + run.text + u'-';
            break;
        case DiffRunStyle::Inserted:
            out += u'+' + run.text + u'+';
            break;
        case DiffRunStyle::Replacement:
            out += u'*' + run.text + u'*';
            break;
        case DiffRunStyle::InnerSpace:
            out += u'_';
            break;
        case DiffRunStyle::Separator:
            out += u' ';
            break;
        case DiffRunStyle::StruckSeparator:
            out += u'~';
            break;
        }
    }
    return out;
}

// Both calls must get the same oldText, because the changes refer to the old words by position.
QString rendered(const QString& oldText, const QString& newText)
{
    return describe(renderDiff(diffWords(oldText), getDiff(oldText, newText)));
}

TEST(RenderDiff, ShowsEachKindOfChangeInPlace)
{
    // A deleted word takes the blank after it along: "a b c d" to "a d" strikes the blanks after b
    // and c and leaves the one after a plain. The last word has no blank after it, so "one two" to
    // "one" strikes none. A word deleted and another inserted in the same place form a
    // replacement, joined by an inner blank.
    const struct
    {
        const char* name;
        const char* oldText;
        const char* newText;
        const char* shown;
    } cases[] = {
        { "no change, blanks and tabs show as one", "one  two\tthree", "one  two\tthree", "one two three" },
        { "middle word deleted: the blank after it is struck, not the one before", "one two three", "one three",
            "one -two-~three" },
        { "two deletions in a row", "a b c d", "a d", "a -b-~-c-~d" },
        { "last word deleted", "one two", "one", "one -two-" },
        { "second word replaced", "one two", "one deux", "one -two-_*deux*" },
        { "the blank after a replacement is plain", "one two three", "one deux three", "one -two-_*deux* three" },
        { "insertion at the end", "one", "one two", "one +two+" },
        { "insertion at the start", "two", "one two", "+one+ two" },
        { "mixed", "the quick fox", "a quick brown fox jumps", "-the-_*a* quick +brown+ fox +jumps+" },
        { "only the look changed: the old word stays", "one **two**", "one two", "one two" },
        { "everything new", "", "fresh words", "+fresh+ +words+" },
        { "everything gone", "old words", "", "-old-~-words-" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(rendered(QString::fromUtf8(c.oldText), QString::fromUtf8(c.newText)), QString::fromUtf8(c.shown));
    }
}

TEST(RenderDiff, ASkippedDeletionStillMovesLaterInsertions)
{
    const QList<AttributedText> oldWords { AttributedText(QStringLiteral("a")), AttributedText(QStringLiteral("b")) };
    // Position 7 is outside the two old words, so nothing is shown as removed, yet the deletion
    // still counts. It moves the insertion from 1 to 2, behind "b"; without that, x would stand
    // between "a" and "b".
    const std::vector<WordChange> changes {
        { WordChange::Kind::Delete, 7, AttributedText(QStringLiteral("gone")), {} },
        { WordChange::Kind::Insert, 1, AttributedText(QStringLiteral("x")), {} },
    };
    EXPECT_EQ(describe(renderDiff(oldWords, changes)), QStringLiteral("a b +x+"));
    // Position 9 is beyond the end, and the insertion is dropped instead of being added after the
    // last word.
    const std::vector<WordChange> outside { { WordChange::Kind::Insert, 9, AttributedText(QStringLiteral("x")), {} } };
    EXPECT_EQ(describe(renderDiff(oldWords, outside)), QStringLiteral("a b"));
}

TEST(RenderDiff, KeepsTheWordsOwnLook)
{
    const QList<StyledRun> runs = renderDiff(diffWords(QStringLiteral("plain **bold**")), {});
    // The blank is a run of its own, so the bold word is at index 2.
    ASSERT_EQ(runs.size(), 3);
    ASSERT_TRUE(runs[2].attributes.font.has_value());
    EXPECT_TRUE(runs[2].attributes.font->bold);
    EXPECT_FALSE(runs[2].attributes.foreground.has_value()) << "the colour is the view's";
    EXPECT_EQ(plainText(runs), QStringLiteral("plain bold"));
}

// Whatever the texts, the merged list read with the changes applied gives the new text's words.
TEST(RenderDiff, TheScriptTurnsTheOldWordsIntoTheNewOnes)
{
    // "beta" and "**beta**" are the same word in two looks, so the pairs can also differ in look
    // alone. The short list makes repeated words frequent.
    const QStringList vocabulary { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("gamma"),
        QStringLiteral("**beta**"), QStringLiteral("*delta*"), QStringLiteral("e") };
    // The fixed seed repeats the same texts on each run with a given standard library; the
    // distributions may map the numbers differently in another one.
    std::mt19937 random(20261218);
    // Captures the generator by reference, so each call moves it on and the two texts of a round
    // differ in general. A length of 0 is possible, which covers empty texts. The bounds of the
    // distribution are inclusive, hence the size minus one.
    auto text = [&] {
        std::uniform_int_distribution<int> length(0, 9);
        std::uniform_int_distribution<int> pick(0, static_cast<int>(vocabulary.size()) - 1);
        QStringList words;
        for (int n = length(random); n > 0; --n) {
            words.append(vocabulary[pick(random)]);
        }
        return words.join(u' ');
    };
    for (int round = 0; round < 400; ++round) {
        const QString oldText = text();
        const QString newText = text();
        SCOPED_TRACE(QString(oldText + u" => " + newText).toStdString());
        const std::vector<WordChange> changes = getDiff(oldText, newText);
        EXPECT_EQ(rewrittenWords(mergeWordChanges(diffWords(oldText), changes)), diffWords(newText));
    }
}

} // namespace
} // namespace corvane::inplace
