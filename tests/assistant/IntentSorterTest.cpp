/*
 * Checks the model-backed fallback for messages that the router can't match directly. smellGate
 * decides from nouns and verbs whether a message sounds like a request to the app, sort asks a
 * model to split it into items, and proposalReply keeps the commands that the router accepts and
 * offers them on a card. The last test runs these steps together through AssistantChatRoute. A
 * queued sender replaces the model and counts its calls, which shows when the model is asked,
 * asked again or left alone.
 */
#include "assistant/routing/IntentSorter.h"
#include "assistant/AssistantChatRoute.h"

#include "AssistantTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::assistant {
namespace {

/// Answers each request with the next scripted reply; none throws.
class QueuedSender final : public ModelSender
{
public:
    explicit QueuedSender(QList<std::optional<QString>> replies)
        : m_replies(std::move(replies))
    { }
    QCoro::Task<QString> send(QString systemPrompt, QString message) override
    {
        // Both texts are stored before a possible throw, so messages.size() counts failed attempts
        // too.
        prompts.append(systemPrompt);
        messages.append(message);
        // An empty queue acts like a scripted failure, so one request more than planned throws
        // instead of repeating the last reply.
        std::optional<QString> next = m_replies.isEmpty() ? std::nullopt : m_replies.takeFirst();
        if (!next) {
            throw AppException(AppError(u"test"_s, 1, u"down"_s));
        }
        co_return *next;
    }
    QStringList prompts;
    QStringList messages;

private:
    QList<std::optional<QString>> m_replies;
};

TEST(IntentSorterTest, SmellGateOpensForAppLikeMessagesOnly)
{
    const QStringList nouns = IntentSorter::defaultNouns();
    const QStringList verbs = IntentSorter::defaultVerbs();
    // "make" alone doesn't open the gate: "make it pretty" passes and "make me a poem about the
    // sea" doesn't. "presettings" passes, so a noun also counts inside a longer word.
    const std::pair<const char*, bool> cases[] = {
        { "dark mode please", true },
        { "make it pretty", true },
        { "make me a poem about the sea", false },
        { "make a list and send it", true },
        { "what is the weather", false },
        { "add, this", false },
        { "presettings", true },
    };
    for (const auto& [text, open] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IntentSorter::smellGate(QString::fromUtf8(text), false, nouns, verbs), open);
    }
    // With the second argument true, a plain "hello" passes, but an empty message is still
    // refused.
    EXPECT_FALSE(IntentSorter::smellGate(QString(), true, nouns, verbs));
    EXPECT_TRUE(IntentSorter::smellGate(u"hello"_s, true, nouns, verbs));
}

TEST(IntentSorterTest, SortRetriesOnlyUnreadableAnswers)
{
    // The blank first answer can't be read, so a second request is made. Its JSON is then found
    // between the surrounding words and the code fence, which makes two messages in all.
    auto retried = std::make_shared<QueuedSender>(QList<std::optional<QString>> {
        u"  "_s, u"ok ```json\n{\"items\":[{\"type\":\"command\",\"say\":\"switch to dark mode\"}]}\n``` bye"_s });
    auto response = async_test::awaitResult(
        IntentSorter::sort(u"m"_s, u"- x"_s, IntentSorter::defaultSorterPromptTemplate(), retried));
    ASSERT_TRUE(response);
    EXPECT_EQ(retried->messages.size(), 2);
    // The list of actions passed to sort has been filled into the prompt template.
    EXPECT_TRUE(retried->prompts.first().contains(u"Corvane can perform these actions:\n- x\n"_s));

    // A thrown error is not retried: the second scripted reply stays in the queue and one message
    // is counted.
    auto failing = std::make_shared<QueuedSender>(QList<std::optional<QString>> { std::nullopt, u"{}"_s });
    EXPECT_FALSE(async_test::awaitResult(IntentSorter::sort(u"m"_s, u"- x"_s, u"T"_s, failing)));
    EXPECT_EQ(failing->messages.size(), 1);

    // The top level must be an object, and its list of items must not be empty.
    EXPECT_FALSE(IntentSorter::parse(u"[{\"type\":\"chat\",\"say\":\"x\"}]"_s));
    EXPECT_FALSE(IntentSorter::parse(u"{\"items\":[]}"_s));
}

TEST(IntentSorterTest, ProposalsKeepRoutedCommandsOnce)
{
    IntentRouter router(test::fullRegistry());
    // Of these four items one option is left: the chat item is not a command, the repeated command
    // counts once, and "bake a cake" doesn't route.
    IntentSorter::SorterResponse one { { { u"command"_s, u"switch to dark mode"_s }, { u"chat"_s, u"what is BM25"_s },
        { u"command"_s, u"switch to dark mode"_s }, { u"command"_s, u"bake a cake"_s } } };
    auto reply = IntentSorter::proposalReply(one, router, RouterContext {});
    ASSERT_TRUE(reply && reply->card);
    EXPECT_EQ(reply->text, u"Sounds like you want: **switch to dark mode** - tap to run it, or just keep chatting."_s);
    EXPECT_EQ(reply->card->title, u"Run this?"_s);
    ASSERT_EQ(reply->card->options.size(), 1);
    EXPECT_EQ(reply->card->options.first().id, u"cmd-0"_s);

    IntentSorter::SorterResponse two { { { u"command"_s, u"switch to dark mode"_s },
        { u"command"_s, u"list my brains"_s } } };
    reply = IntentSorter::proposalReply(two, router, RouterContext {});
    ASSERT_TRUE(reply);
    // From two commands on, the text becomes a numbered list instead of the single sentence above.
    EXPECT_EQ(reply->text,
        u"I can do these for you:\n1. switch to dark mode\n2. list my brains\n\nTap each to run it - anything else just keep chatting."_s);
    EXPECT_EQ(reply->card->options.at(1).style, ActionCardOption::Style::normal);
    // With no command that routes there is no reply at all, not an empty card.
    EXPECT_FALSE(IntentSorter::proposalReply({ { { u"command"_s, u"bake a cake"_s } } }, router, RouterContext {}));
}

TEST(IntentSorterTest, ChatRouteOffersProposalsForUnmatchedAppLikeMessages)
{
    QTemporaryDir dir;
    // One reply is queued, so a second call to the model would throw.
    auto sender = std::make_shared<QueuedSender>(QList<std::optional<QString>> {
        u"{\"items\":[{\"type\":\"command\",\"say\":\"switch to dark mode\"},{\"type\":\"command\",\"say\":\"list my brains\"}]}"_s });
    AssistantChatRoute route(
        std::make_shared<AssistantChatBridge>(test::fullRegistry(), AssistantBridgeServices {}),
        [sender] { return sender; }, dir.filePath(u"prompts.json"_s));
    // The message joins two wishes in loose wording. The offered commands come from the model's
    // answer, not from these words.
    auto reply = async_test::awaitResult(
        route.handle({ .threadId = u"t"_s, .message = u"make everything dark and show what brains I've got"_s }));
    ASSERT_TRUE(reply && reply->actionCard);
    EXPECT_TRUE(reply->text.startsWith(u"I can do these for you:"_s));
    EXPECT_EQ(sender->messages.size(), 1);

    // Ordinary chat never reaches the model.
    EXPECT_FALSE(
        async_test::awaitResult(route.handle({ .threadId = u"t"_s, .message = u"what is the capital of Peru?"_s })));
    EXPECT_EQ(sender->messages.size(), 1);
}

} // namespace
} // namespace corvane::assistant
