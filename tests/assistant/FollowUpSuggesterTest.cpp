/*
 * Records replies on a scoreboard, feeds suggestions to the suggester, and checks which follow-up
 * chips come out. Replies are recorded under a thread id; the snapshot of that thread then goes,
 * with the reply, to immediateChips, so recording has to come first. Suggestions written by a
 * model take a second path: suggest asks a ModelSender and parses the answer, and validated
 * filters such lines against an IntentRouter and the known brain names. A scripted sender replaces
 * the model, so the answers are fixed.
 */
#include "assistant/FollowUpSuggester.h"

#include "AssistantTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

// Gives the same answer to each request. Built with nullopt it throws instead, and because send is
// a coroutine the exception reaches the caller when the task is awaited, not at the call itself.
class ScriptedSender final : public ModelSender
{
public:
    explicit ScriptedSender(std::optional<QString> reply)
        : m_reply(std::move(reply))
    { }
    QCoro::Task<QString> send(QString systemPrompt, QString) override
    {
        // Recorded before the throw, so a failing request leaves its prompt behind too.
        prompts.append(systemPrompt);
        if (!m_reply) {
            throw AppException(AppError(u"test"_s, 1, u"offline"_s));
        }
        co_return *m_reply;
    }
    QStringList prompts;

private:
    std::optional<QString> m_reply;
};

TEST(AssistantScoreboardTest, FailuresLeadToRescueChipsUntilAHealthyAction)
{
    AssistantScoreboard board;
    AssistantChatBridge::Reply failed { u"That didn't work: x"_s,
        ActionCardPayload { ActionCardPayload::Kind::error, u"Action failed"_s } };
    board.record(failed, u"t"_s);
    // The same reply counts again: the streak goes from 0 to 1 to 2 within thread "t".
    board.record(failed, u"t"_s);
    auto score = board.snapshot(u"t"_s);
    EXPECT_EQ(score.consecutiveFailures, 2);
    EXPECT_TRUE(score.lastReplyWasError);
    const auto chips = FollowUpSuggester::immediateChips(failed, score, true);
    ASSERT_EQ(chips.size(), 2);
    EXPECT_EQ(chips.first().command, u"contact support"_s);

    AssistantChatBridge::Reply cancelled { u"Okay - cancelled."_s };
    board.record(cancelled, u"t"_s);
    EXPECT_EQ(board.snapshot(u"t"_s).consecutiveCancels, 1);
    // A cancel has its own counter and neither adds to nor ends the failure streak, which stays at
    // 2 until the healthy reply below sets both to 0.
    EXPECT_EQ(board.snapshot(u"t"_s).consecutiveFailures, 2);

    AssistantChatBridge::Reply healthy { u"Created."_s };
    healthy.executedActionID = ActionID::createBrain;
    // The name slot of the executed action supplies "Taxes" for both chips checked below.
    healthy.executedSlots = ActionSlots({ { u"name"_s, u"Taxes"_s } });
    board.record(healthy, u"t"_s);
    score = board.snapshot(u"t"_s);
    EXPECT_EQ(score.consecutiveFailures, 0);
    EXPECT_EQ(score.consecutiveCancels, 0);
    const auto next = FollowUpSuggester::immediateChips(healthy, score, true);
    ASSERT_EQ(next.size(), 2);
    EXPECT_EQ(next.at(0), (HappyChip { u"Add files to Taxes"_s, u"pick a file for Taxes"_s }));
    EXPECT_EQ(next.at(1).command, u"connect apple notes to Taxes"_s);
    // Nothing was recorded for "other", so its snapshot equals a default score: threads don't
    // share counts.
    EXPECT_EQ(board.snapshot(u"other"_s), AssistantScoreboard::ThreadScore {});
}

TEST(FollowUpSuggesterTest, ValidatedKeepsRoutableSafeQuestionsAndCommands)
{
    IntentRouter router(test::fullRegistry());
    RouterContext context;
    context.brainNames = { u"Taxes"_s, u"Work"_s };
    const QStringList suggestions { u"Reindex Taxes"_s, u"Open Taxes settings"_s, u"What did the court decide?"_s,
        u"Merge the two brains?"_s, u"Delete the Taxes brain"_s, u"delete it"_s, u"Remove notes.txt from Work"_s,
        u"Search all my brains for invoices"_s, u"LIST MY BRAINS"_s, u"Compare it with 2019"_s, u"Summarize Work"_s };
    // The last argument lists a command to leave out, and "LIST MY BRAINS" is absent from the
    // result despite its different case. "Compare it with 2019" stays although it contains "it",
    // while "delete it" goes.
    const auto chips = FollowUpSuggester::validated(suggestions, router, context, { u"list my brains"_s });
    QStringList labels;
    for (const auto& chip : chips) {
        labels.append(chip.label);
    }
    EXPECT_EQ(labels,
        QStringList(
            { u"What did the court decide?"_s, u"Search all my brains for invoices"_s, u"Compare it with 2019"_s }));

    // With the final flag set, "Reindex Taxes" passes although the call above dropped it; the
    // settings command is still dropped.
    const auto afterFailure
        = FollowUpSuggester::validated({ u"Reindex Taxes"_s, u"Open Taxes settings"_s }, router, context, {}, true);
    ASSERT_EQ(afterFailure.size(), 1);
    EXPECT_EQ(afterFailure.first().label, u"Reindex Taxes"_s);
}

TEST(FollowUpSuggesterTest, SuggestParsesFencedJsonAndFailsQuietly)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(u"prompts.json"_s);
    auto fenced = std::make_shared<ScriptedSender>(u"Sure!\n```json\n{\"suggestions\":[\"What next?\"]}\n```"_s);
    EXPECT_EQ(
        async_test::awaitResult(FollowUpSuggester::suggest(u"x"_s, fenced, file)), QStringList { u"What next?"_s });
    // Nothing has written prompts.json into the fresh directory, so the built-in prompt is the one
    // sent.
    EXPECT_EQ(fenced->prompts.first(), FollowUpSuggester::defaultSystemPrompt());
    // The closing brace stands before the opening one, so a cut from the first "{" to the last "}"
    // would have a negative length. The result must be empty instead.
    auto backwards = std::make_shared<ScriptedSender>(u"} nothing {"_s);
    EXPECT_FALSE(async_test::awaitResult(FollowUpSuggester::suggest(u"x"_s, backwards, file)));
    // The exception thrown by the sender must end as an empty result and not escape from suggest.
    auto failing = std::make_shared<ScriptedSender>(std::nullopt);
    EXPECT_FALSE(async_test::awaitResult(FollowUpSuggester::suggest(u"x"_s, failing, file)));
    // Pins the length of the built-in prompt in UTF-16 units, so an edit that changes its length
    // must change this number as well.
    EXPECT_EQ(FollowUpSuggester::defaultSystemPrompt().size(), 1086);
}

} // namespace
} // namespace corvane::assistant
