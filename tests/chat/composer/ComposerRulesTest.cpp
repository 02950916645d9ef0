/*
 * Checks the composer's rules as direct function calls: the mention query in a text, the tagged
 * names that survive an edit, what a key press does, how tall the text field is and where the
 * suggestion panel goes. The larger tests walk a table of named rows under SCOPED_TRACE, so a
 * failure tells which row broke. Inputs are built in the test and no store is involved.
 * TextHeightCalculator keeps its height between calls, so there the order of calls matters.
 */
#include "chat/composer/ComposerKeys.h"
#include "chat/composer/MentionText.h"
#include "chat/composer/SuggestionPlacement.h"
#include "chat/composer/TextHeightCalculator.h"

#include <gtest/gtest.h>

namespace corvane::chat::test {

namespace composer_rules_test_detail {

// Each call makes a fresh id, so a test that needs the same item twice has to reuse one value.
TaggedName item(const QString& name)
{
    return TaggedName { name, QStringLiteral("desc"), QUuid::createUuid(), workflowsGroupTitle };
}

} // namespace composer_rules_test_detail

using namespace composer_rules_test_detail;

// What follows the last @ becomes the query. No query and an empty query differ: a bare @ gives
// none, while @ and a tab gives an empty one, which asks for the full list.
TEST(MentionQueryTest, LastAtDecidesTheQuery)
{
    struct Case
    {
        const char* name;
        QString text;
        std::optional<QString> query;
    };
    // Blanks are judged by place: one before the word is trimmed, those inside stay as typed, and
    // a trailing one ends the query. An @ inside a word counts too, so abc@de asks for de.
    const Case cases[] = {
        { "no at", QStringLiteral("hello"), std::nullopt },
        { "bare at", QStringLiteral("@"), std::nullopt },
        { "query", QStringLiteral("@re"), QStringLiteral("re") },
        { "query then space closes", QStringLiteral("@re "), std::nullopt },
        { "leading space trimmed", QStringLiteral("@ re"), QStringLiteral("re") },
        { "two words", QStringLiteral("@weekly report"), QStringLiteral("weekly report") },
        { "inside a word", QStringLiteral("abc@de"), QStringLiteral("de") },
        { "after a mention", QStringLiteral("@Plan  notes"), QStringLiteral("Plan  notes") },
        { "tab lists everything", QStringLiteral("@\t"), QString() },
        { "last at wins", QStringLiteral("@one and @two"), QStringLiteral("two") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<MentionQuery> query = mentionQuery(c.text);
        ASSERT_EQ(query.has_value(), c.query.has_value());
        if (query) {
            EXPECT_EQ(query->query, *c.query);
        }
    }
}

TEST(MentionNamesTest, NamesFollowTheMentionsInTheText)
{
    const TaggedName plan = item(QStringLiteral("Plan"));
    const TaggedName draft = item(QStringLiteral("Plan (draft)"));
    const TaggedName dotted = item(QStringLiteral("a.b"));
    struct Case
    {
        const char* name;
        QList<TaggedName> names;
        QString text;
        QStringList tokens;
        QStringList kept;
    };
    // A name is kept when the text holds @ and the whole name with no letter straight after it, or
    // when an intact token lists it. So @Planx drops Plan without a token and keeps it with one,
    // while empty text drops it despite the token. The dot in a.b must not act as a pattern, and
    // duplicates are not merged.
    const Case cases[] = {
        { "mention followed by blanks", { plan }, QStringLiteral("run @Plan  now"), {}, { QStringLiteral("Plan") } },
        { "letter deleted", { plan }, QStringLiteral("run @Pla  now"), {}, {} },
        { "letter typed right after", { plan }, QStringLiteral("@Planx"), {}, {} },
        { "name ending in punctuation stays", { draft }, QStringLiteral("@Plan (draft)  go"), {},
            { QStringLiteral("Plan (draft)") } },
        { "pattern characters are literal", { dotted }, QStringLiteral("@axb "), {}, {} },
        { "intact token keeps it", { plan }, QStringLiteral("@Planx"), { QStringLiteral("Plan") },
            { QStringLiteral("Plan") } },
        { "cleared text", { plan }, QString(), { QStringLiteral("Plan") }, {} },
        { "same item twice", { plan, plan }, QStringLiteral("@Plan "), {},
            { QStringLiteral("Plan"), QStringLiteral("Plan") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(namesOf(namesInText(c.names, c.text, c.tokens)), c.kept);
    }
}

TEST(MentionNamesTest, OnlyIntactTokenRunsCount)
{
    const QString text = QStringLiteral("@Plan  @Pla  x");
    // Start and length cover the 14 characters without a gap: 0+5, 5+2, 7+4, 11+3. The third run
    // still carries the name Plan but lies over @Pla, so it is not intact and yields nothing.
    const QList<TokenRun> runs = {
        { 0, 5, true, QStringLiteral("Plan") },
        { 5, 2, true, std::nullopt },
        { 7, 4, true, QStringLiteral("Plan") },
        { 11, 3, false, std::nullopt },
    };
    EXPECT_EQ(intactMentionNames(text, runs), QStringList { QStringLiteral("Plan") });
    // The two blanks after @Plan belong to a mention without naming one: they keep its style but
    // get no background.
    EXPECT_FALSE(runs[1].drawsBackground());
    EXPECT_EQ(runs[1].style(), TokenRunStyle::Mention);
    EXPECT_EQ(runs[3].style(), TokenRunStyle::Plain);
}

TEST(ChoiceDockRowsTest, TypedRowsAndInstantFire)
{
    // Outer blanks and one closing dot or bracket are dropped, and rows count from 1. The rest
    // must be plain digits in range, so +2 is refused although QString's own number parsing
    // accepts a sign.
    EXPECT_EQ(dockRowForTyped(QStringLiteral(" 2 "), 3), 2);
    EXPECT_EQ(dockRowForTyped(QStringLiteral("2."), 3), 2);
    EXPECT_EQ(dockRowForTyped(QStringLiteral("2)"), 3), 2);
    EXPECT_EQ(dockRowForTyped(QStringLiteral("7"), 3), std::nullopt);
    EXPECT_EQ(dockRowForTyped(QStringLiteral("+2"), 3), std::nullopt);
    EXPECT_EQ(dockRowForTyped(QStringLiteral("."), 3), std::nullopt);
    EXPECT_EQ(dockHighlightedRow(QString(), 3, true), 1);
    EXPECT_EQ(dockHighlightedRow(QString(), 3, false), std::nullopt);
    // Firing at once takes a single ASCII digit from 1 to the row count; the Arabic-Indic two is a
    // digit to Unicode but does not fire. With ten rows a digit could be the start of 10, and then
    // even 2 waits.
    EXPECT_EQ(dockInstantFireRow(QStringLiteral("2"), 3, true, true), 2);
    EXPECT_EQ(dockInstantFireRow(QStringLiteral("0"), 3, true, true), std::nullopt);
    EXPECT_EQ(dockInstantFireRow(QStringLiteral("4"), 3, true, true), std::nullopt);
    EXPECT_EQ(dockInstantFireRow(QStringLiteral("٢"), 3, true, true), std::nullopt);
    EXPECT_EQ(dockInstantFireRow(QStringLiteral("2"), 10, true, true), std::nullopt);
    EXPECT_EQ(dockInstantFireRow(QStringLiteral("2"), 3, false, true), std::nullopt);
}

TEST(ComposerKeyRulesTest, DecisionTable)
{
    using enum ComposerKeyAction;
    const ComposerChoiceCard three { { QStringLiteral("one"), QStringLiteral("two"), QStringLiteral("three") } };
    ComposerChoiceCard ten;
    for (int i = 0; i < 10; ++i) {
        ten.optionCommands << QString::number(i);
    }
    auto returnKey = [](bool shift = false, bool option = false, bool command = false, bool control = false) {
        ComposerKeyPress key;
        key.text = QStringLiteral("\r");
        key.isReturn = true;
        key.shift = shift;
        key.option = option;
        key.command = command;
        key.control = control;
        return key;
    };
    auto typed = [](const QString& text, bool command = false) {
        ComposerKeyPress key;
        key.text = text;
        key.command = command;
        return key;
    };
    ComposerKeyContext withText;
    withText.text = QStringLiteral("hello");
    ComposerKeyContext blank;
    blank.text = QStringLiteral("  \n");
    ComposerKeyContext card = ComposerKeyContext {};
    card.card = three;
    // Most contexts are copies of an earlier one with one field changed, so a different result can
    // be laid to that field. A copy taken before its base is filled would miss the card or the
    // text.
    ComposerKeyContext confirmation = card;
    confirmation.pendingSlotKey = confirmationSlotKey;
    ComposerKeyContext tenOptions;
    tenOptions.card = ten;
    ComposerKeyContext cardWithText = card;
    cardWithText.text = QStringLiteral("x");
    ComposerKeyContext suggestions = withText;
    suggestions.suggestionsOpen = true;
    ComposerKeyContext notCommitted = withText;
    notCommitted.messageCommitted = false;
    ComposerKeyContext otherField = card;
    otherField.otherInputFocused = true;
    ComposerKeyContext otherFieldText = withText;
    otherFieldText.otherInputFocused = true;
    ComposerKeyContext temperature = withText;
    temperature.temperatureFieldFocused = true;
    ComposerKeyContext instruction = withText;
    instruction.systemMessageBeingEdited = true;
    ComposerKeyContext popover = withText;
    popover.modelPopoverPresented = true;
    ComposerKeyContext otherWindow = withText;
    otherWindow.composerWindowActive = false;
    ComposerKeyContext listMode = card;
    listMode.mode = ChatInputMode::chatListNewConversation;
    ComposerKeyPress commandN = typed(QStringLiteral("n"), true);
    commandN.isNewChatChord = true;

    struct Case
    {
        const char* name;
        ComposerKeyPress key;
        ComposerKeyContext context;
        ComposerKeyDecision expected;
    };
    // Many rows differ from another in one point. Typing h gives LowerCommitAndPass, but the
    // new-chat chord gives a plain Pass. Return on an empty field picks row 1 of a card, yet does
    // nothing in a confirmation. Focus in another field, the open popover or an inactive composer
    // window gives Pass where the same key would otherwise send or pick.
    const Case cases[] = {
        { "return sends", returnKey(), withText, { Send } },
        { "shift-return breaks the line", returnKey(true), withText, { Pass } },
        { "option-return breaks the line", returnKey(false, true), withText, { Pass } },
        { "command-return breaks the line", returnKey(false, false, true), withText, { Pass } },
        { "control-return sends", returnKey(false, false, false, true), withText, { Send } },
        { "blank text passes", returnKey(), blank, { Pass } },
        { "open suggestions take return", returnKey(), suggestions, { Pass } },
        { "unhandled edit passes", returnKey(), notCommitted, { Pass } },
        { "typing lowers the flag", typed(QStringLiteral("h")), withText, { LowerCommitAndPass } },
        { "command-c lowers the flag", typed(QStringLiteral("c"), true), withText, { LowerCommitAndPass } },
        { "command-n does not", commandN, withText, { Pass } },
        { "digit picks an option", typed(QStringLiteral("2")), card, { PickOption, 2 } },
        { "zero is typed", typed(QStringLiteral("0")), card, { LowerCommitAndPass } },
        { "beyond the options is typed", typed(QStringLiteral("4")), card, { LowerCommitAndPass } },
        { "non-ascii digit is typed", typed(QStringLiteral("٢")), card, { LowerCommitAndPass } },
        { "ten options type digits", typed(QStringLiteral("2")), tenOptions, { LowerCommitAndPass } },
        { "digits after text are typed", typed(QStringLiteral("2")), cardWithText, { LowerCommitAndPass } },
        { "confirmation types digits", typed(QStringLiteral("2")), confirmation, { LowerCommitAndPass } },
        { "return on empty picks row one", returnKey(), card, { PickOption, 1 } },
        { "confirmation: return on empty sends nothing", returnKey(), confirmation, { Pass } },
        { "thread list has no dock", typed(QStringLiteral("2")), listMode, { LowerCommitAndPass } },
        { "another field's digit is its own", typed(QStringLiteral("2")), otherField, { Pass } },
        { "another field's return is its own", returnKey(), otherFieldText, { Pass } },
        { "temperature field", returnKey(), temperature, { Pass } },
        { "instruction editor", returnKey(), instruction, { Pass } },
        { "model popover", returnKey(), popover, { Pass } },
        { "another window", returnKey(), otherWindow, { Pass } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decideComposerKey(c.key, c.context), c.expected);
    }
}

TEST(TextHeightTest, HeightRule)
{
    // With the flag set, the content height of 500 does not count and the result is 39.25.
    EXPECT_DOUBLE_EQ(composerTextHeight(true, 17, 500), 39.25);
    EXPECT_DOUBLE_EQ(composerContainerWidth(114), 100);
    EXPECT_DOUBLE_EQ(composerContainerWidth(300), 286);
    // Without the flag the content is rounded up, 20 is added and the result is held to at least
    // 39: 10.2 gives 31, raised to 39, and 30.2 gives 31 + 20 = 51.
    EXPECT_DOUBLE_EQ(composerTextHeight(false, 17, 180), 200);
    EXPECT_DOUBLE_EQ(composerTextHeight(false, 17, 10.2), 39);
    EXPECT_DOUBLE_EQ(composerTextHeight(false, 17, 30.2), 51);
}

TEST(TextHeightTest, PublishesOnlyChangesAboveOnePoint)
{
    // Starting from 50, the first call is a change of 10.75 and publishes, the step of 0.75 stays
    // silent, and 61 publishes again. The count also shows that subscribing alone does not call
    // back.
    TextHeightCalculator calculator(50);
    int published = 0;
    calculator.textFieldHeight.subscribe(&calculator, [&](const qreal&) { ++published; });
    calculator.calculateHeight(true, 17, 0);
    EXPECT_DOUBLE_EQ(calculator.textFieldHeight.get(), 39.25);
    calculator.calculateHeight(false, 17, 20.0); // 40: a change of 0.75
    EXPECT_EQ(published, 1);
    calculator.calculateHeight(false, 17, 40.5); // 61
    EXPECT_EQ(published, 2);
    EXPECT_DOUBLE_EQ(calculator.textFieldHeight.get(), 61);
}

TEST(SuggestionPlacementTest, AboveBelowAndInsideTheWindow)
{
    const QRectF window(0, 0, 800, 600);
    struct Case
    {
        const char* name;
        QRectF anchor;
        qreal height;
        qreal width;
        QRectF expected;
    };
    // The gap to the anchor is 10 and the window inset is 8. Above, the top is 400 - 10 - 120 =
    // 270; with the anchor at 50 it would be -80, so the panel goes below at 50 + 60 + 10 = 120.
    // On the right x is held to 800 - 8 - 300 = 492, but the left inset wins over that. The least
    // size is 100 by 44, and a height of 2000 is cut to 390 - 8 = 382.
    const Case cases[] = {
        { "room above", QRectF(100, 400, 300, 60), 120, 300, QRectF(100, 270, 300, 120) },
        { "no room above", QRectF(100, 50, 300, 60), 120, 300, QRectF(100, 120, 300, 120) },
        { "near the right edge", QRectF(700, 400, 300, 60), 120, 300, QRectF(492, 270, 300, 120) },
        { "never left of the inset", QRectF(700, 400, 300, 60), 120, 900, QRectF(8, 270, 900, 120) },
        { "zero height", QRectF(100, 400, 300, 60), 0, 300, QRectF(100, 346, 300, 44) },
        { "narrow", QRectF(100, 400, 50, 60), 120, 50, QRectF(100, 270, 100, 120) },
        { "too tall is cut to the room", QRectF(100, 400, 300, 60), 2000, 300, QRectF(100, 8, 300, 382) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(suggestionPanelRect(c.anchor, c.height, c.width, window), c.expected);
    }
}

} // namespace corvane::chat::test
