/*
 * Pins the texts, parsers and fallbacks behind the chat screen, mainly as tables of input and
 * expected output run in one loop. The rules are free functions and static lookups, so no screen
 * or session is built. The stored font size and the role's questions are read from settings, and
 * their tests open a temporary UserDefaults per row so that nothing carries over. Label builders
 * and parsers are also run against each other, directly and through the settings, because a choice
 * must come back as it was offered.
 */
#include "chat/screen/ChatScreenRules.h"
#include "chat/screen/RoleBasedQuestions.h"
#include "foundation/UserDefaults.h"

#include <gtest/gtest.h>

namespace corvane::chat::test {

TEST(ChatScreenRules, ConversationTitlesFollowTheirChatKind)
{
    // Exactly the limit: 30 characters pass whole, while a 31st cuts the title back to 30 and adds
    // three dots.
    const QString thirty(30, QLatin1Char('a'));
    // A brain title is judged after trimming, so blanks and a padded No Name become New Chat; a
    // quick chat keeps both as stored and replaces the exact text No Name. The last row is 29
    // letters plus one flag: 30 visible characters but 33 UTF-16 units, so a limit applied to
    // QString::size() would cut it.
    const struct
    {
        const char* name;
        QString title;
        bool brainChat;
        QString shown;
    } cases[] = {
        { "brain: No Name", QStringLiteral("No Name"), true, QStringLiteral("New Chat") },
        { "brain: empty", QString(), true, QStringLiteral("New Chat") },
        { "brain: blanks", QStringLiteral("   "), true, QStringLiteral("New Chat") },
        { "brain: padded No Name", QStringLiteral(" No Name "), true, QStringLiteral("New Chat") },
        { "quick: blanks kept", QStringLiteral("   "), false, QStringLiteral("   ") },
        { "quick: padded No Name kept", QStringLiteral(" No Name "), false, QStringLiteral(" No Name ") },
        { "quick: No Name", QStringLiteral("No Name"), false, QStringLiteral("New Chat") },
        { "thirty characters", thirty, true, thirty },
        { "thirty-one characters", thirty + QLatin1Char('b'), false, thirty + QStringLiteral("...") },
        // Characters are what the reader sees: a flag of two code points counts once.
        { "graphemes", QString(29, QLatin1Char('x')) + QStringLiteral("\U0001F1EB\U0001F1F7"), true,
            QString(29, QLatin1Char('x')) + QStringLiteral("\U0001F1EB\U0001F1F7") },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(conversationTitle(c.title, c.brainChat), c.shown);
    }
    // The breadcrumb shares the cut at 30, here from 32 characters, but leaves No Name as it is.
    EXPECT_EQ(breadcrumbText(thirty + QStringLiteral("bc")), thirty + QStringLiteral("..."));
    EXPECT_EQ(breadcrumbText(QStringLiteral("No Name")), QStringLiteral("No Name"));
}

TEST(ChatScreenRules, KnowledgeBaseBadge)
{
    // An unknown count reads as zero. 1500 / 1000 gives 1.5K, and 2000000 / 1000000 gives 2M with
    // no trailing .0.
    EXPECT_EQ(knowledgeBaseBadge(std::nullopt), QStringLiteral("0"));
    EXPECT_EQ(knowledgeBaseBadge(999), QStringLiteral("999"));
    EXPECT_EQ(knowledgeBaseBadge(1500), QStringLiteral("1.5K"));
    EXPECT_EQ(knowledgeBaseBadge(2000000), QStringLiteral("2M"));
}

TEST(ChatScreenRules, GreetingAndSubtitle)
{
    // With the brain flag off the name is ignored; with it on, an empty and an absent name both
    // get the general wording.
    EXPECT_EQ(emptyStateGreeting(false, QStringLiteral("Sales")), QStringLiteral("How can I help you today?"));
    EXPECT_EQ(emptyStateGreeting(true, QStringLiteral("Sales")), QStringLiteral("Chat with Sales"));
    EXPECT_EQ(emptyStateGreeting(true, QString()), QStringLiteral("Chat with your brain"));
    EXPECT_EQ(emptyStateGreeting(true, std::nullopt), QStringLiteral("Chat with your brain"));

    // The locale is fixed because the grouping in 1,234 would otherwise depend on the machine that
    // runs the test.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // Kinds with a count of zero or less drop out, so -2 webpages leaves just the integration. The
    // rest are joined by commas and a final "and", with the singular at 1. With nothing left the
    // sentence falls back to the indexed documents, and outside a brain the counts have no effect.
    const struct
    {
        bool brain;
        int documents, webpages, integrations;
        const char* sentence;
    } cases[] = {
        { false, 5, 5, 5, "Ask anything, from current news to advanced concepts" },
        { true, 0, 0, 0, "Ask anything about your indexed documents" },
        { true, 1, 0, 0, "Ask anything about your 1 document" },
        { true, 2, 0, 3, "Ask anything about your 2 documents and 3 integrations" },
        { true, 5, 1, 0, "Ask anything about your 5 documents and 1 webpage" },
        { true, 1234, 1, 2, "Ask anything about your 1,234 documents, 1 webpage and 2 integrations" },
        { true, 0, -2, 1, "Ask anything about your 1 integration" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sentence);
        EXPECT_EQ(emptyStateSubtitle(c.brain, c.documents, c.webpages, c.integrations, english).sentence(),
            QString::fromUtf8(c.sentence));
    }
    // Counts are drawn apart from the words around them.
    const EmptyStateSubtitle split = emptyStateSubtitle(true, 1234, 1, 0, english);
    ASSERT_EQ(split.items.size(), 2);
    // An item carries the text that goes before it: empty for the first, the joining word with its
    // blanks for the second.
    EXPECT_EQ(split.items[0], (SubtitleItem { {}, QStringLiteral("1,234"), QStringLiteral("documents") }));
    EXPECT_EQ(split.items[1].separator, QStringLiteral(" and "));
}

TEST(ChatScreenRules, WelcomeCardOnlyWithoutABrainOfTheUsersOwn)
{
    // The card applies while the list holds no brain besides the demo one, matched without regard
    // to case. A brain with an empty name counts as the user's own.
    EXPECT_TRUE(welcomeCardApplies({}));
    EXPECT_TRUE(welcomeCardApplies({ QStringLiteral("Corvane Support (Demo)") }));
    EXPECT_TRUE(welcomeCardApplies({ QStringLiteral("corvane support (demo)") }));
    EXPECT_FALSE(welcomeCardApplies({ QStringLiteral("Corvane Support (Demo)"), QStringLiteral("Sales") }));
    EXPECT_FALSE(welcomeCardApplies({ QString() }));
}

TEST(ChatScreenRules, TemperatureFieldAcceptsNumbersFromZeroToOne)
{
    const struct
    {
        const char* typed;
        std::optional<QString> accepted;
    } cases[] = {
        { "0.5", QStringLiteral("0.5") },
        { "1", QStringLiteral("1.0") },
        { "0", QStringLiteral("0.0") },
        { "0.25", QString::asprintf("%.1f", 0.25) },
        { "1.5", std::nullopt },
        { "-0.1", std::nullopt },
        { "abc", std::nullopt },
        { "", std::nullopt },
        { " 0.5", std::nullopt },
        { "nan", std::nullopt },
        { "inf", std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(acceptedTemperature(QString::fromUtf8(c.typed)), c.accepted);
    }
    EXPECT_EQ(temperatureText(QStringLiteral("0.7")), QStringLiteral("0.7"));
    EXPECT_EQ(temperatureText(QStringLiteral("garbage")), QStringLiteral("0.3"));
}

TEST(ChatScreenRules, RowTextsAndParsers)
{
    // The row says the size the chat's text has, from the default up.
    EXPECT_EQ(fontRowText(14), QStringLiteral("14 pt"));
    EXPECT_EQ(fontSizeForOption(QStringLiteral("20 pt")), 20);
    EXPECT_EQ(fontSizeForOption(QStringLiteral(" 20 PT ")), 20);
    EXPECT_EQ(fontSizeForOption(QStringLiteral("pt")), 14);
    // The labels run from 14 to 29, which makes 29 - 14 + 1 = 16.
    EXPECT_EQ(fontSizeOptions().first(), QStringLiteral("14 pt"));
    EXPECT_EQ(fontSizeOptions().last(), QStringLiteral("29 pt"));
    EXPECT_EQ(fontSizeOptions().size(), 16);
    for (const QString& option : fontSizeOptions()) {
        EXPECT_EQ(fontRowText(fontSizeForOption(option)), option);
    }

    EXPECT_EQ(historyLimitOptions().size(), 18);
    EXPECT_EQ(historyLimitOptions()[0], QStringLiteral("0 messages"));
    EXPECT_EQ(historyLimitOptions()[1], QStringLiteral("1 message"));
    EXPECT_EQ(historyRowText(-1), QStringLiteral("Default"));
    EXPECT_EQ(historyRowText(20), QStringLiteral("20"));
    // The word after the number is required, in capitals or not, so a bare 3 gives nothing. A
    // minus sign is read through: -2 comes back as -2, and a caller that needs a count has to
    // check the sign.
    EXPECT_EQ(getIntFromMessageString(QStringLiteral("3 messages")), 3);
    EXPECT_EQ(getIntFromMessageString(QStringLiteral("1 Message ")), 1);
    EXPECT_EQ(getIntFromMessageString(QStringLiteral("0 messages")), 0);
    EXPECT_EQ(getIntFromMessageString(QStringLiteral("-2 messages")), -2);
    EXPECT_EQ(getIntFromMessageString(QStringLiteral("3")), std::nullopt);
    EXPECT_EQ(getIntFromMessageString(QStringLiteral("many messages")), std::nullopt);
    EXPECT_EQ(toneOptions({}), QStringList { QStringLiteral("Default") });

    const QList<PickerRow> history = historyLimitPickerRows();
    ASSERT_EQ(history.size(), 18);
    EXPECT_EQ(history[0].text, QStringLiteral("0 messages"));
    EXPECT_EQ(history[1].text, QStringLiteral("1 message"));
    EXPECT_EQ(history[2].text, QStringLiteral("2 messages"));
    // The font picker has a range of its own, 8 to 21, so 21 - 8 + 1 = 14 rows; the labels above
    // start at 14.
    const QList<PickerRow> fonts = fontSizePickerRows();
    ASSERT_EQ(fonts.size(), 14);
    EXPECT_EQ(fonts.first().value, 8);
    EXPECT_EQ(fonts.last().text, QStringLiteral("21 pt"));
}

// A stored size is kept if it is a whole number from 8 to 29. Otherwise fetchFontSize returns 14
// and also writes it back, so the next reader finds a usable value.
TEST(ChatScreenRules, StoredFontSizeIsRepairedWhenUnusable)
{
    const struct
    {
        const char* name;
        std::optional<QVariant> stored;
        int expected;
        // True when the setting must be replaced: 14.5 is not rounded and the text 16 is not
        // converted, so both end as 14.
        bool rewritten;
    } cases[] = {
        { "absent", std::nullopt, 14, true },
        { "below the range", QVariant(7), 14, true },
        { "above the range", QVariant(30), 14, true },
        { "lowest", QVariant(8), 8, false },
        { "fractional", QVariant(14.5), 14, true },
        { "text", QVariant(QStringLiteral("16")), 14, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        if (c.stored) {
            defaults->setValue(fontSizeSettingKey, *c.stored);
        }
        EXPECT_EQ(fetchFontSize(*defaults), c.expected);
        // Reads the setting again after the fetch. The -1 matches no expected value, so a repair
        // that was returned but not saved fails here.
        EXPECT_EQ(defaults->read<qint64>(fontSizeSettingKey).valueOr(-1), c.rewritten ? 14 : c.expected);
    }
}

// Ties two ranges together: the labels offer 14 to 29 and the loader keeps 8 to 29. A label beyond
// the loader's range would be reset to 14 on the next read.
TEST(ChatScreenRules, EveryFontChoiceSurvivesTheNextSession)
{
    // Each label the font row offers is stored as a size the next session keeps as it is.
    for (const QString& option : fontSizeOptions()) {
        SCOPED_TRACE(option.toStdString());
        std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        defaults->setValue(fontSizeSettingKey, fontSizeForOption(option));
        EXPECT_EQ(fontRowText(fetchFontSize(*defaults)), option);
    }
}

// The stored role must match a table key exactly; a trailing blank, another letter case, Other or
// no role leads to the default questions. For a known role, fromBrain picks between the brain
// table and the general one.
TEST(RoleBasedQuestionsTest, RoleChoosesItsSet)
{
    const struct
    {
        const char* name;
        std::optional<QString> role;
        bool fromBrain;
        QList<SuggestedQuestion> expected;
    } cases[] = {
        { "no role", std::nullopt, true, RoleBasedQuestions::defaultQuestions() },
        { "empty role", QString(), false, RoleBasedQuestions::defaultQuestions() },
        { "Other", QStringLiteral("Other"), true, RoleBasedQuestions::defaultQuestions() },
        { "trailing blank", QStringLiteral("Writer "), false, RoleBasedQuestions::defaultQuestions() },
        { "lower case", QStringLiteral("writer"), true, RoleBasedQuestions::defaultQuestions() },
        { "Writer, brain", QStringLiteral("Writer"), true,
            RoleBasedQuestions::questionsByRoleForBrain().value(QStringLiteral("Writer")) },
        { "Writer, general", QStringLiteral("Writer"), false,
            RoleBasedQuestions::questionsByRoleForDefault().value(QStringLiteral("Writer")) },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
        if (c.role) {
            defaults->setValue(RoleBasedQuestions::userRoleKey, *c.role);
        }
        EXPECT_EQ(RoleBasedQuestions::getQuestionsForCurrentUser(defaults.get(), c.fromBrain), c.expected);
    }
    // Without this check the two Writer rows would also pass if both tables held the same
    // questions.
    EXPECT_NE(RoleBasedQuestions::questionsByRoleForBrain().value(QStringLiteral("Writer")),
        RoleBasedQuestions::questionsByRoleForDefault().value(QStringLiteral("Writer")));
}

TEST(RoleBasedQuestionsTest, TablesAreCompleteAndVerbatim)
{
    const QStringList roles { QStringLiteral("Executive"), QStringLiteral("Researcher"), QStringLiteral("Academic"),
        QStringLiteral("Legal Professional"), QStringLiteral("Entrepreneur"), QStringLiteral("Product Manager"),
        QStringLiteral("Consultant"), QStringLiteral("Writer"), QStringLiteral("Developer"),
        QStringLiteral("Medical Professional") };
    for (const auto* table :
        { &RoleBasedQuestions::questionsByRoleForBrain(), &RoleBasedQuestions::questionsByRoleForDefault() }) {
        // Equal size, together with the check on each name below, proves there are no roles beyond
        // these ten.
        EXPECT_EQ(table->size(), roles.size());
        for (const QString& role : roles) {
            SCOPED_TRACE(role.toStdString());
            ASSERT_TRUE(table->contains(role));
            EXPECT_EQ(table->value(role).size(), 4);
        }
    }
    EXPECT_EQ(RoleBasedQuestions::questionsByRoleForBrain().value(QStringLiteral("Executive")).first().title,
        QStringLiteral("Summarize board meeting insights on {{topic}} as a table"));
    EXPECT_EQ(RoleBasedQuestions::questionsByRoleForDefault().value(QStringLiteral("Developer")).first().title,
        QStringLiteral("What are the newest frameworks and tools for developers? Show as an table"));
    EXPECT_EQ(RoleBasedQuestions::questionsByRoleForDefault().value(QStringLiteral("Writer"))[1].title,
        QStringLiteral(
            "Compare angles for {story} using web search and my Writing Brain and give me an keynote presentation"));
    EXPECT_EQ(RoleBasedQuestions::defaultQuestions().last().subtitle,
        QStringLiteral("Identifies and organizes actionable items from your documents"));
}

} // namespace corvane::chat::test

namespace corvane::chat::test {

// The brackets belong to the pair: model or provider alone is shown bare, and with neither the row
// says that no model is set up.
TEST(ChatScreenRules, ModelRowNeverShowsEmptyBrackets)
{
    const struct
    {
        const char* model;
        const char* provider;
        const char* shown;
    } cases[] = {
        { "gpt-4o", "OpenAI", "gpt-4o (OpenAI)" },
        { "gpt-4o", "", "gpt-4o" },
        { "", "OpenAI", "OpenAI" },
        { "", "", "No model set up" },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(modelRowText(QString::fromUtf8(c.model), QString::fromUtf8(c.provider)), QString::fromUtf8(c.shown));
    }
}

} // namespace corvane::chat::test
