/*
 * Pins down the table of writing actions: its size and order, the settings of chosen rows, lookup
 * by title, listing of children and the record used to fill a call. A last test covers
 * removeLimiters, the line filter that shares the header. The tests read the table through
 * menus(), findAlgo and findChildrens and never change it, so their order does not matter. Adding,
 * moving or renaming a row means updating the counts and title lists here.
 */
#include "ai/engine/WritingActions.h"

#include "testing/TextLists.h"

#include <gtest/gtest.h>

namespace corvane::writing_actions_test {

using test::texts;

// Keeps the rows' order, so comparing the result with a list checks both membership and sequence,
// and a failure prints readable titles.
QStringList titles(const QList<WritingAction>& rows)
{
    QStringList out;
    for (const WritingAction& row : rows) {
        out << row.title;
    }
    return out;
}

TEST(WritingActions, TableHasItsRowsInMenuOrder)
{
    // Fatal on a mismatch, because front() and back() must not be called on an empty list.
    ASSERT_EQ(menus().size(), 51);
    EXPECT_EQ(menus().front().title, QStringLiteral("Rewrite"));
    EXPECT_EQ(menus().back().title, QStringLiteral("Presets"));
    // An empty parent title selects the top-level rows.
    EXPECT_EQ(titles(findChildrens(QString())),
        (texts({ "Rewrite", "Continue writing", "Fix grammar", "Smart write", "Snippets", "Content", "Utils",
            "Translate", "Presets" })));
}

TEST(WritingActions, RowsCarryTheirOwnSettings)
{
    const WritingAction& grammar = findAlgo(QStringLiteral("Fix grammar"));
    EXPECT_EQ(grammar.title, QStringLiteral("Fix grammar"));
    EXPECT_DOUBLE_EQ(grammar.temperature, 0.5);
    EXPECT_TRUE(grammar.prompt.contains(QStringLiteral("{language}")));

    EXPECT_EQ(findAlgo(QStringLiteral("Create a presentation")).maxTokens, 1000);
    const WritingAction& code = findAlgo(QStringLiteral("Write code"));
    EXPECT_EQ(code.engine, QStringLiteral("gpt-3.5-turbo"));
    EXPECT_TRUE(code.retainOriginal);
    EXPECT_EQ(code.out, QStringLiteral("(Only code with no formatting, no explanations):\n"));
    EXPECT_TRUE(findAlgo(QStringLiteral("Continue writing")).retainOriginal);
    EXPECT_FALSE(findAlgo(QStringLiteral("Smart write")).retainOriginal);
    EXPECT_TRUE(findAlgo(QStringLiteral("Summarize")).out.startsWith(QStringLiteral("\n\nUse this format")));
    EXPECT_TRUE(findAlgo(QStringLiteral("Brevane mode")).prompt.contains(QStringLiteral("\"On writing well\"")));
    // One row is capped at 1000 tokens and the rest at 2500, so a new row with another limit fails
    // here under its own title.
    for (const WritingAction& row : menus()) {
        EXPECT_EQ(row.maxTokens, row.title == QLatin1String("Create a presentation") ? 1000 : 2500)
            << row.title.toStdString();
        EXPECT_FALSE(row.openWindow);
        EXPECT_FALSE(row.brainName.has_value());
    }
}

TEST(WritingActions, UnknownOrMiscasedTitleFallsBackToRewrite)
{
    // Lookup is case-sensitive and has no "not found" result: the caller gets the Rewrite row and
    // has to compare titles to notice.
    EXPECT_EQ(findAlgo(QStringLiteral("fix grammar")).title, QStringLiteral("Rewrite"));
    EXPECT_EQ(findAlgo(QString()).title, QStringLiteral("Rewrite"));
    EXPECT_EQ(findAlgo(QStringLiteral("Rewrite")).prompt, QStringLiteral("Input:"));
}

TEST(WritingActions, ChildrenComeInTableOrder)
{
    EXPECT_EQ(titles(findChildrens(QStringLiteral("Rewrite"))),
        (texts({ "Professional", "Friendly", "Brevane mode", "Viral mode", "Persuasive" })));
    const QList<WritingAction> translations = findChildrens(QStringLiteral("Translate"));
    ASSERT_EQ(translations.size(), 22);
    EXPECT_EQ(translations.front().title, QStringLiteral("to English"));
    EXPECT_EQ(translations.back().title, QStringLiteral("to Swedish"));
    // A top-level row may have no children; the result is then an empty list, not the fallback
    // row.
    EXPECT_TRUE(findChildrens(QStringLiteral("Snippets")).isEmpty());
}

TEST(WritingActions, BlankRecordOnlyFillsTheCall)
{
    const WritingAction blank = WritingAction::blank();
    EXPECT_TRUE(blank.title.isEmpty());
    EXPECT_DOUBLE_EQ(blank.temperature, 0.2);
    EXPECT_EQ(blank.engine, QStringLiteral("gpt-3.5-turbo-instruct"));
    EXPECT_EQ(blank.maxTokens, 2500);
}

TEST(WritingActions, RemoveLimitersKeepsOnlyLongLines)
{
    const QString line25 = QString(25, u'a');
    const QString line10 = QString(10, u'b');
    const QString line30 = QString(30, u'c');
    struct Case
    {
        QString input;
        QString expected;
    };
    // A line survives from 21 characters on: 20 are dropped, 21 kept. In the first case lengths
    // 25, 10 and 30 lose the middle line, and the two survivors are joined by a full stop, with
    // none at the end. The "\r\n" case shows that no carriage return stays behind. The last line
    // is 9 letters plus 11 flags, 20 visible characters, so it goes, although it holds 9 + 44 = 53
    // code units.
    const Case cases[] = {
        { line25 + u'\n' + line10 + u'\n' + line30, line25 + u'.' + line30 },
        { QString(20, u'x'), QString() },
        { QString(21, u'x'), QString(21, u'x') },
        { line25 + QStringLiteral("\r\n") + line30, line25 + u'.' + line30 },
        // Characters as the user sees them: a flag is one, not four code units.
        { QString(9, u'y') + QStringLiteral("\U0001F1EB\U0001F1F7").repeated(11), QString() },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(removeLimiters(c.input), c.expected) << c.input.toStdString();
    }
}

} // namespace corvane::writing_actions_test
