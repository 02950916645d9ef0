/*
 * Checks how a context window is shared out and how step observations are cut to fit a token
 * budget. Steps are taken in order, each using up part of what the earlier ones left, until one no
 * longer fits; that one is shortened and later ones with text become placeholders. Search results
 * are cut between whole results where these can be recognised, other text by characters.
 */
#include "agent/TokenBudgetManager.h"

#include <gtest/gtest.h>

using namespace corvane::agent;

using namespace Qt::StringLiterals;

namespace agent_token_budget_manager_test {

/// One token per character keeps the arithmetic of the cases readable.
TokenBudgetManager manager(int contextSize = 4096)
{
    return TokenBudgetManager(
        [](const QString& text) { return static_cast<int>(text.size()); }, [contextSize] { return contextSize; });
}

ReActAgentStep step(const QString& action, const QString& observation)
{
    return ReActAgentStep { u"thought"_s, action, u"{}"_s, observation, std::nullopt };
}

TEST(TokenBudget, SharesOfTheContext)
{
    // 55% of 4096 is 2252.8 and 10% is 409.6; both shares are rounded down.
    EXPECT_EQ(manager().getObservationBudget(), 2252);
    EXPECT_EQ(manager().getHistoryBudget(), 409);
}

TEST(TokenBudget, FittingStepsComeBackUnchanged)
{
    const QList<ReActAgentStep> steps { step(u"Calculator"_s, u"4"_s), step(u"DateTime"_s, u"noon"_s) };
    const auto result = manager().truncateObservationsToFit(steps, 100);
    ASSERT_EQ(result.size(), 2);
    EXPECT_EQ(result[0].observation, u"4"_s);
    EXPECT_EQ(result[1].observation, u"noon"_s);
    EXPECT_EQ(result[1].timestamp, steps[1].timestamp);
}

TEST(TokenBudget, AfterTheFirstCutLaterStepsBecomePlaceholders)
{
    // The first step uses 600 of 1000, leaving 400 for the second. Fifty of these are held back,
    // enough for the 45 characters of the cut note and its line break, so 350 remain. The third is
    // replaced although it is short, and an empty observation stays empty.
    const QList<ReActAgentStep> steps { step(u"A"_s, QString(600, u'a')), step(u"B"_s, QString(600, u'b')),
        step(u"C"_s, QString(100, u'c')), step(u"D"_s, QString()) };
    const auto result = manager().truncateObservationsToFit(steps, 1000);
    EXPECT_EQ(result[0].observation, steps[0].observation);
    EXPECT_EQ(result[1].observation, QString(350, u'b') + u"\n[... content truncated to fit context limit]"_s);
    EXPECT_EQ(result[2].observation, u"[C completed - results truncated due to context limit]"_s);
    EXPECT_EQ(result[3].observation, QString());
}

TEST(TokenBudget, ZeroBudgetLeavesOnlyPlaceholdersAndEmptyObservations)
{
    const auto result = manager().truncateObservationsToFit({ step(u"A"_s, u"x"_s), step(u"B"_s, u""_s) }, 0);
    EXPECT_EQ(result[0].observation, u"[A completed - results truncated due to context limit]"_s);
    EXPECT_EQ(result[1].observation, u""_s);
}

TEST(TokenBudget, CharacterCutKeepsAtLeastFifty)
{
    // A budget of 1 less the fifty held back would leave nothing, so the lower limit applies.
    EXPECT_EQ(manager().truncateToTokens(QString(1000, u'x'), 1),
        QString(50, u'x') + u"\n[... content truncated to fit context limit]"_s);
}

TEST(TokenBudget, SearchResultsAreKeptWhole)
{
    const QString header = u"Brain Search Results from 'W' for 'q'\n"_s;
    const QString one = u"Result 1\n"_s + QString(40, u'a') + u"\n"_s;
    const QString two = u"Result 2\n"_s + QString(40, u'b') + u"\n"_s;
    const QString three = u"Result 3\n"_s + QString(40, u'c') + u"\n"_s;
    // The header takes 38 characters and each result 50, so the budget is 148: ten are left after
    // two results, too few for the third.
    const auto budget = static_cast<int>(header.size() + one.size() + two.size() + 10);
    const auto result
        = manager().truncateObservationsToFit({ step(u"BrainSearch"_s, header + one + two + three) }, budget);
    EXPECT_EQ(
        result[0].observation, header + one + two + u"\n[Truncated: 1 more results omitted to fit context limit]"_s);
}

TEST(TokenBudget, HeaderOverBudgetKeepsOnlyTheHeader)
{
    // The header is kept whole even at ten times the budget, and both results count as omitted.
    const QString header = QString(100, u'h');
    EXPECT_EQ(manager().keepFirstNResults(header + u"Result 1 a Result 2 b"_s, 10),
        header + u"\n[Truncated: 2 more results omitted to fit context limit]"_s);
}

TEST(TokenBudget, WebResultsWithoutMarkersAreCutByCharacters)
{
    // There are no "Result n" markers to cut between, so the character cut applies: 200 - 50 =
    // 150.
    const auto result = manager().truncateObservationsToFit({ step(u"WebSearch"_s, QString(500, u'w')) }, 200);
    EXPECT_EQ(result[0].observation, QString(150, u'w') + u"\n[... content truncated to fit context limit]"_s);
}

} // namespace agent_token_budget_manager_test
