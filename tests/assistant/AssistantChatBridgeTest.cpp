/*
 * Runs the chat bridge and the chat route against scripted actions and checks the replies, the
 * pending questions and whether an action really ran. In the bridge tests the caller carries the
 * conversation: the pendingSlot of one reply is passed into the next send, and send waits for the
 * coroutine to finish. The route test at the end leaves that to the route, which keeps the open
 * question under its thread id. Scripted actions record the slots of each run, so the tests can
 * tell a question from an execution.
 */
#include "assistant/AssistantChatBridge.h"
#include "assistant/AssistantChatRoute.h"

#include "AssistantTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

using Reply = AssistantChatBridge::Reply;

/// A remove-file action that behaves like the real one: it needs a brain and the user's consent.
ActionOutcome removeOrAsk(const ActionSlots& slots, int* removed)
{
    // The brain is required before consent is looked at, so a request lacking both leads to the
    // brain question first and the confirmation second.
    const QString brain = slots.require(u"brain"_s, ActionID::removeFileFromBrain);
    // Only the exact value "true" counts as consent; an absent slot or other text ends in the
    // confirmation question, with the counter untouched.
    if (slots.value(u"confirmation"_s) != u"true"_s) {
        throw AssistantActionError::confirmationRequired(
            u"Remove **"_s + slots.text(u"file"_s) + u"** from **"_s + brain + u"**?"_s, ActionID::removeFileFromBrain);
    }
    ++*removed;
    return ActionOutcome { u"Removed."_s };
}

class AssistantChatBridgeTest : public ::testing::Test
{
protected:
    int removed = 0;
    // The handler reaches the fixture's counter through this, so the action must not run once the
    // fixture is gone.
    std::shared_ptr<test::ScriptedAction> remove = std::make_shared<test::ScriptedAction>(
        ActionID::removeFileFromBrain, [this](const ActionSlots& slots) { return removeOrAsk(slots, &removed); });
    std::shared_ptr<test::ScriptedAction> undo = std::make_shared<test::ScriptedAction>(ActionID::undoFiling);
    std::shared_ptr<test::ScriptedAction> autoFile
        = std::make_shared<test::ScriptedAction>(ActionID::autoFile, [](const ActionSlots& slots) {
              ActionOutcome outcome { u"Filed."_s };
              // The filing record is what a later undo gets its paths from. The files slot holds
              // one path per line, hence the split on newline.
              outcome.filing = FilingRecord { slots.text(u"brain"_s), slots.text(u"files"_s).split(u'\n') };
              return outcome;
          });
    // The services are filled by position, so their order matters: two lists of brains, the check
    // for a known brain, then two left empty.
    std::shared_ptr<AssistantChatBridge> bridge = std::make_shared<AssistantChatBridge>(
        test::fullRegistry(AssistantActionRegistry::Variant::direct, { remove, undo, autoFile }),
        AssistantBridgeServices {
            [] {
                return QStringList { u"Work"_s, u"Taxes"_s };
            },
            [] {
                return QStringList { u"Work"_s, u"Taxes"_s };
            },
            [](const QString& name) { return name == u"Work"_s || name == u"Taxes"_s; },
            {},
            {},
        });

    // An empty result means the bridge did not take the message. Calls that name no thread share
    // "t1", so a filing made in one is visible to the next.
    std::optional<Reply> send(const QString& message, const std::optional<PendingSlotRequest>& pending = {},
        QStringList dropped = {}, const QString& thread = u"t1"_s)
    {
        return async_test::awaitResult(
            bridge->handle(message, u"default"_s, pending, std::nullopt, dropped, QString(), thread));
    }
};

TEST_F(AssistantChatBridgeTest, SlotThenConfirmationThenAnswers)
{
    // The file name is already taken from this message, so only the brain is missing. The card
    // offers two options, as many as the fixture has brains.
    auto ask = send(u"remove report.pdf"_s);
    ASSERT_TRUE(ask && ask->pendingSlot);
    EXPECT_EQ(ask->text, u"One more detail - what should I use for brain?"_s);
    EXPECT_EQ(ask->pendingSlot->slotKey, u"brain"_s);
    ASSERT_TRUE(ask->card);
    EXPECT_EQ(ask->card->title, u"Which brain?"_s);
    EXPECT_EQ(ask->card->options.size(), 2);

    // The answer fills the brain slot while the file from the first message is kept, which is why
    // the question can name both.
    auto confirm = send(u"Taxes"_s, ask->pendingSlot);
    ASSERT_TRUE(confirm && confirm->pendingSlot);
    EXPECT_EQ(confirm->text, u"Remove **report.pdf** from **Taxes**?"_s);
    EXPECT_EQ(confirm->pendingSlot->slotKey, u"confirmation"_s);
    EXPECT_EQ(confirm->card, replies::confirmationCard());
    EXPECT_EQ(removed, 0);

    // "yesterday" starts with "yes", so a prefix match would take it for consent and delete the
    // file. It has to cancel instead.
    auto yesterday = send(u"yesterday"_s, confirm->pendingSlot);
    ASSERT_TRUE(yesterday);
    EXPECT_EQ(yesterday->text, u"Okay - cancelled."_s);
    EXPECT_EQ(removed, 0);

    // The same pending request is sent again after the cancel. It is a value held by the test, so
    // each send starts from the same open question.
    auto deleteIt = send(u"delete it"_s, confirm->pendingSlot);
    ASSERT_TRUE(deleteIt);
    EXPECT_EQ(deleteIt->executedActionID, ActionID::removeFileFromBrain);
    EXPECT_EQ(removed, 1);
    EXPECT_TRUE(undo->runs()->isEmpty());

    // Case and punctuation do not spoil a yes. This is the second consent given to the same
    // request, so the counter goes from 1 to 2.
    auto yes = send(u"Yes!"_s, confirm->pendingSlot);
    ASSERT_TRUE(yes);
    EXPECT_EQ(yes->text, u"Removed."_s);
    EXPECT_EQ(yes->executedSlots->value(u"brain"_s), u"Taxes"_s);
    EXPECT_EQ(removed, 2);
}

TEST_F(AssistantChatBridgeTest, LastFilingBelongsToItsThread)
{
    auto filed = send(u"file these"_s, {}, { u"/tmp/a.pdf"_s, u"/tmp/b.pdf"_s }, u"t1"_s);
    ASSERT_TRUE(filed);
    ASSERT_EQ(autoFile->runs()->size(), 1);
    EXPECT_EQ(autoFile->runs()->first().value(u"files"_s), u"/tmp/a.pdf\n/tmp/b.pdf"_s);

    // The undo still runs in the other thread, but without paths, because the filing was recorded
    // under "t1".
    auto elsewhere = send(u"undo"_s, {}, {}, u"t2"_s);
    ASSERT_TRUE(elsewhere);
    EXPECT_FALSE(undo->runs()->last().has(u"undoPaths"_s));

    auto here = send(u"undo"_s, {}, {}, u"t1"_s);
    ASSERT_TRUE(here);
    EXPECT_EQ(undo->runs()->last().value(u"undoPaths"_s), u"/tmp/a.pdf\n/tmp/b.pdf"_s);
    // The undo uses up the record, so the same filing is not offered to a second undo.
    EXPECT_FALSE(bridge->lastFiling(u"t1"_s));
}

TEST_F(AssistantChatBridgeTest, NonMatchesDropsAndPartialMatches)
{
    EXPECT_FALSE(send(u"what is the capital of France?"_s));
    // A dropped file without a clear command leads to a question. The text shows only the file
    // name, while the pending slot keeps the full path needed for filing.
    auto drop = send(u"here you go"_s, {}, { u"/home/u/Docs/plan.pdf"_s });
    ASSERT_TRUE(drop && drop->card);
    EXPECT_EQ(
        drop->text, u"Got **plan.pdf**. Should I file it into a brain, or just answer questions about it here?"_s);
    EXPECT_EQ(drop->card->title, u"What should I do with plan.pdf?"_s);
    EXPECT_EQ(drop->pendingSlot->partialSlots.value(u"files"_s), u"/home/u/Docs/plan.pdf"_s);

    // A "how do I" question is answered with an offer, not carried out: the chip holds the command
    // to send, and no executed action is reported.
    auto partial = send(u"how do I turn on dark mode"_s);
    ASSERT_TRUE(partial && partial->card);
    EXPECT_EQ(partial->text, u"I can just do it - want me to?"_s);
    EXPECT_EQ(partial->card->options.first().command, u"switch to dark mode"_s);
    EXPECT_FALSE(partial->executedActionID);
}

TEST_F(AssistantChatBridgeTest, FailuresShowAMaskedDescription)
{
    // The return type is spelled out because the body only throws and would otherwise be deduced
    // as void.
    auto failing
        = std::make_shared<test::ScriptedAction>(ActionID::listBrains, [](const ActionSlots&) -> ActionOutcome {
              throw AppException(AppError(u"provider"_s, 7, u"Bad key sk-abcdefghijklmnop1234 refused"_s));
          });
    auto other = std::make_shared<AssistantChatBridge>(
        test::fullRegistry(AssistantActionRegistry::Variant::direct, { failing }), AssistantBridgeServices {});
    auto reply = async_test::awaitResult(other->handle(u"list my brains"_s, QString(), std::nullopt, std::nullopt));
    ASSERT_TRUE(reply && reply->card);
    EXPECT_EQ(reply->card->title, u"Action failed"_s);
    // The middle of the key must be gone, while the next check shows that the rest of the message
    // and the "sk-" prefix stay readable.
    EXPECT_FALSE(reply->text.contains(u"abcdefghijklmnop"_s));
    EXPECT_TRUE(reply->text.startsWith(u"That didn't work: Bad key sk-"_s));
}

TEST(AssistantRepliesTest, BuildersFollowTheirTables)
{
    // The switch question comes back even for the slot key "x", whereas createBrain with the key
    // "brain" gets the general wording.
    EXPECT_EQ(
        replies::slotQuestion(ActionID::switchChatModel, u"x"_s), u"Which model or provider should I switch to?"_s);
    EXPECT_EQ(
        replies::slotQuestion(ActionID::createBrain, u"brain"_s), u"One more detail - what should I use for brain?"_s);
    EXPECT_EQ(replies::slotQuestion(ActionID::addFilesToBrain, u"path"_s),
        u"Which file or folder should I add? Drop it here or give me the path."_s);
    // With no brains to list, the suggested name alone gives one option, which creates that brain.
    const auto offer = replies::brainAskOptions({}, u"Tax"_s, true);
    ASSERT_EQ(offer.size(), 1);
    EXPECT_EQ(offer.first().command, u"a new brain called Tax"_s);
    EXPECT_EQ(replies::brainAskOptions({ u"A"_s }, std::nullopt, true).last().id, u"dont-file"_s);
    // Entries are split at ";;" and provider from model at "|". "bad" has no bar and is dropped,
    // so three entries give two options; "meta/llama-3" is shortened to "llama-3" in the command.
    const auto models = replies::modelDisambiguationReply(u"Groq|meta/llama-3;;bad;;OpenAI|gpt-4o"_s, u"llama"_s);
    ASSERT_EQ(models.card->options.size(), 2);
    EXPECT_EQ(models.card->options.first().command, u"use Groq llama-3"_s);
    // A built-in id passes through, but "Taxes" becomes "custom", so a user's own brain name does
    // not end up in the analytics value.
    EXPECT_EQ(AssistantAnalytics::safeOptionID(u"new-brain"_s), u"new-brain"_s);
    EXPECT_EQ(AssistantAnalytics::safeOptionID(u"Taxes"_s), u"custom"_s);
    EXPECT_EQ(AssistantAnalytics::safeOptionID(u"a--b"_s), u"custom"_s);
    EXPECT_EQ(AssistantAnalytics::surface(u"DEFAULT"_s), u"quickChat"_s);
    EXPECT_EQ(AssistantAnalytics::wordBucket(5), u"5-8"_s);
}

} // namespace
} // namespace corvane::assistant

namespace corvane::assistant {
namespace {

TEST(AssistantChatRouteTest, KeepsEachThreadsQuestionAndDropsItOnADetour)
{
    auto create = std::make_shared<test::ScriptedAction>(ActionID::createBrain, [](const ActionSlots& slots) {
        return ActionOutcome { u"Created "_s + slots.require(u"name"_s, ActionID::createBrain) + u"."_s };
    });
    // No model senders are given, so the replies here come from matching and the stored question.
    AssistantChatRoute route(std::make_shared<AssistantChatBridge>(
        test::fullRegistry(AssistantActionRegistry::Variant::direct, { create }), AssistantBridgeServices {}));

    auto asked = async_test::awaitResult(route.handle({ .threadId = u"a"_s, .message = u"create a brain"_s }));
    ASSERT_TRUE(asked);
    EXPECT_EQ(asked->text, u"Sure - what should I call the brain?"_s);
    EXPECT_TRUE(route.pendingSlot(u"a"_s));
    EXPECT_FALSE(route.pendingSlot(u"b"_s));

    // Another thread's message is not an answer to thread a's question.
    EXPECT_FALSE(async_test::awaitResult(route.handle({ .threadId = u"b"_s, .message = u"Taxes"_s })));

    // The lead-in "call it" is stripped: the name slot receives "Taxes", as the reply shows.
    auto named = async_test::awaitResult(route.handle({ .threadId = u"a"_s, .message = u"call it Taxes"_s }));
    ASSERT_TRUE(named);
    EXPECT_EQ(named->text, u"Created Taxes."_s);
    EXPECT_EQ(route.lastAction(u"a"_s), ActionID::createBrain);

    // The question is opened again so that the unrelated message has something to drop. That
    // message gets no reply, and the pending slot is gone afterwards.
    async_test::awaitResult(route.handle({ .threadId = u"a"_s, .message = u"create a brain"_s }));
    EXPECT_FALSE(
        async_test::awaitResult(route.handle({ .threadId = u"a"_s, .message = u"what is the capital of Peru?"_s })));
    EXPECT_FALSE(route.pendingSlot(u"a"_s));
}

} // namespace
} // namespace corvane::assistant
