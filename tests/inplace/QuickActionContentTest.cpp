/*
 * Checks what stands behind the quick action bar: searching snippets and saved queries, turning
 * typed text into an instruction, keeping the query history and placing the bar in a frame. The
 * history test works on a temporary UserDefaults, where saveQuery writes the "superCommands" array
 * and getSearchHistory reads it back. Its steps build on one another, so their order matters; the
 * other tests compare inputs with results.
 */
#include "inplace/QuickActionContent.h"

#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace corvane::inplace {
namespace {

// Goes through quickFilterRowText, so the checks cover the visible text with its "Snippets > "
// prefix as well as the order.
QStringList rows(const QList<QuickFilter>& filters)
{
    QStringList out;
    for (const QuickFilter& filter : filters) {
        out.append(quickFilterRowText(filter));
    }
    return out;
}

TEST(QuickActionSearch, FindsByInstructionOrByNameAndSortsByInstruction)
{
    const QList<QuickFilter> snippets { { QStringLiteral("Résumé polish"), QStringLiteral("Tighten my CV"), false },
        { QStringLiteral("Sign-off"), QStringLiteral("Add my sign-off"), true } };
    const QList<SearchQuery> saved { { QStringLiteral("Translate to German"), true },
        { QStringLiteral("add bullet points"), false } };
    // An empty term returns everything in the order given, snippets first. Other terms ignore case
    // and accents, so "resume" finds "Résumé", and the hits are sorted by instruction with
    // capitals before small letters. For "t" that gives "Tighten my CV", "Translate to German",
    // "add bullet points"; the first row shows the snippet's name although its instruction
    // matched.
    const struct
    {
        const char* term;
        QStringList shown;
    } cases[] = {
        { "",
            { QStringLiteral("Snippets > Résumé polish"), QStringLiteral("Snippets > Sign-off"),
                QStringLiteral("Translate to German"), QStringLiteral("add bullet points") } },
        { "resume", { QStringLiteral("Snippets > Résumé polish") } },
        { "RÉSUMÉ", { QStringLiteral("Snippets > Résumé polish") } },
        { "ADD", { QStringLiteral("Snippets > Sign-off"), QStringLiteral("add bullet points") } },
        { "german", { QStringLiteral("Translate to German") } },
        { "t",
            { QStringLiteral("Snippets > Résumé polish"), QStringLiteral("Translate to German"),
                QStringLiteral("add bullet points") } },
        { "nothing here", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(rows(searchFilters(QString::fromUtf8(c.term), snippets, saved)), c.shown);
    }
}

TEST(QuickActionInstruction, ABlankInstructionIsRefusedAndSpreadsheetsKeepTheirFormat)
{
    EXPECT_FALSE(quickInstruction(QStringLiteral("  \n "), false).has_value());
    const auto plain = quickInstruction(QStringLiteral("  Make it shorter \n"), false);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->title, QStringLiteral("Zudav Adiduda"));
    // The instruction is trimmed at both ends before the input part is added.
    EXPECT_EQ(plain->prompt, QStringLiteral("Make it shorter\n\nInput:\n"));
    EXPECT_EQ(plain->out, QStringLiteral("\n\nOutput:"));
    EXPECT_EQ(quickInstruction(QStringLiteral("Sum it"), true)->out, QStringLiteral("\n\nOutput:(in the same format)"));
    EXPECT_TRUE(isSpreadsheet(QStringLiteral("libreoffice-calc"), QString()));
    // In a browser the path decides, not the host: both addresses are on docs.google.com.
    EXPECT_TRUE(isSpreadsheet(QStringLiteral("firefox"), QStringLiteral("https://docs.google.com/spreadsheets/d/1")));
    EXPECT_FALSE(isSpreadsheet(QStringLiteral("firefox"), QStringLiteral("https://docs.google.com/document/d/1")));

    EXPECT_FALSE(enteredInstruction({}).has_value());
    const auto entered = enteredInstruction({ { QStringLiteral("instruction"), QStringLiteral("Shorter") },
        { QStringLiteral("openWindow"), QStringLiteral("TRUE") } });
    ASSERT_TRUE(entered);
    EXPECT_EQ(entered->instruction, QStringLiteral("Shorter"));
    EXPECT_FALSE(entered->openWindow) << "only exactly \"true\" opens a window";
}

TEST(SavedQueries, NewestFirstWithoutBlanksOrRepeatsAndAtMostFifty)
{
    const std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    saveQuery(*settings, QStringLiteral("   "), true);
    // A blank query must not even create the key.
    EXPECT_FALSE(settings->contains(QStringLiteral("superCommands")));

    saveQuery(*settings, QStringLiteral("one"), true);
    saveQuery(*settings, QStringLiteral("two"), true);
    saveQuery(*settings, QStringLiteral("one"), true);
    saveQuery(*settings, QStringLiteral("one"), false);
    // A repeat is judged by text and flag together. Saving "one" with true again moves it ahead of
    // "two", while "one" with false is an entry of its own.
    EXPECT_EQ(getSearchHistory(*settings),
        QList<SearchQuery>(
            { { QStringLiteral("one"), false }, { QStringLiteral("one"), true }, { QStringLiteral("two"), true } }));

    // An entry that cannot be read stays in its place and is left out of the history.
    QVariantList stored = settings->arrayValue(QStringLiteral("superCommands"));
    stored.insert(1, QByteArray("not json"));
    settings->setValue(QStringLiteral("superCommands"), stored);
    saveQuery(*settings, QStringLiteral("three"), false);
    // The unreadable entry was put at index 1, and saving "three" in front moves it to 2. The
    // array now has five entries, of which four can be read.
    EXPECT_EQ(settings->arrayValue(QStringLiteral("superCommands")).value(2).toByteArray(), QByteArray("not json"));
    EXPECT_EQ(getSearchHistory(*settings).size(), 4);

    for (int i = 0; i < 60; ++i) {
        saveQuery(*settings, QStringLiteral("query %1").arg(i), false);
    }
    // Each new query goes to the front and the surplus falls off the end, so "query 59" down to
    // "query 10" remain and the earlier entries are gone.
    EXPECT_EQ(settings->arrayValue(QStringLiteral("superCommands")).size(), 50);
    EXPECT_EQ(getSearchHistory(*settings).first().query, QStringLiteral("query 59"));
}

TEST(QuickActionBarPlacement, CentredAcrossWithTheSearchRowInTheUpperPart)
{
    struct Case
    {
        QRect frame;
        int width;
        QPoint origin;
    };
    // The second case in numbers: x is 300 + (800 - 640) / 2 = 380. The row's lower edge is (600 -
    // 100) / 1.3 = 384.6 above the bottom, and the row is 100 high, so 600 - 384.6 - 100 = 115
    // remains above it; with the frame's top at 200 that makes 315.
    const QList<Case> cases {
        // 1080 high: the row's lower edge (1080 - 100) / 1.3 = 754 above the bottom, so its top at 226.
        { QRect(0, 0, 1920, 1080), 640, QPoint(640, 226) },
        // A window elsewhere on the desktop: the same, from its own corner.
        { QRect(300, 200, 800, 600), 640, QPoint(380, 315) },
        // Wider than the frame: it hangs over both sides alike.
        { QRect(0, 0, 400, 400), 640, QPoint(-120, 69) },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(quickActionBarOrigin(c.frame, c.width), c.origin) << c.frame.width() << "x" << c.frame.height();
    }
}

} // namespace
} // namespace corvane::inplace
