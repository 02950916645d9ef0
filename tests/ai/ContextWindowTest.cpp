/*
 * Checks how a chat provider keeps its history within a message limit and a token limit, either by
 * dropping the oldest messages or by replacing them with a written summary. The fixture gives a
 * provider a made-up conversation, and a scripted server plays the model that writes the summary.
 * Most tests then compare the history before and after a check, along with the recorded requests
 * and usage events. The later tests change the chat while a summary is still on its way, and check
 * that the result is applied only where it still fits. Messages are numbered, so a surviving text
 * tells how many were removed.
 */
#include "ProviderTestSupport.h"

#include "AiTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace contextWindowTest {

const QString summaryChatPath = QStringLiteral("/v1/chat/completions");
// Marks a history message as a summary. The trailing blank is part of it, since the tests append
// the summary text directly.
const QString summaryStart = QStringLiteral("Previous conversation summary: ");

// Gives whole question and answer pairs in the form updateHistory takes, so 12 turns stand for 24
// messages. For single messages use conversation().
std::vector<Exchange> turns(int count, const QString& label)
{
    std::vector<Exchange> rows;
    for (int i = 0; i < count; ++i) {
        rows.push_back(Exchange { label + QStringLiteral(" question ") + QString::number(i),
            label + QStringLiteral(" answer ") + QString::number(i) });
    }
    return rows;
}

/// `count` messages alternating question and answer, oldest first.
std::vector<wire::Message> conversation(int count, const QString& label = QStringLiteral("A"))
{
    std::vector<wire::Message> messages;
    // Even positions are questions, and both halves of a pair share the number i / 2. Message 5 is
    // "A answer 2" and message 6 is "A question 3". An odd count ends in a question without an
    // answer.
    for (int i = 0; i < count; ++i) {
        const bool question = i % 2 == 0;
        messages.emplace_back(question ? QStringLiteral("user") : QStringLiteral("assistant"),
            label + (question ? QStringLiteral(" question ") : QStringLiteral(" answer ")) + QString::number(i / 2));
    }
    return messages;
}

/// A property of a usage event as text, or "<absent>".
QString propertyText(const UsageProperties& props, const QString& key)
{
    auto it = props.find(key);
    // Values are compared as text, so numbers and booleans are expected as "6" or "false". The
    // marker keeps a missing property apart from an empty one.
    return it == props.end() ? QStringLiteral("<absent>") : it->toString();
}

// Keeps only the text, so comparisons made through it say nothing about roles or content blocks.
QStringList contents(const std::vector<wire::Message>& messages)
{
    QStringList out;
    for (const wire::Message& message : messages) {
        out << message.content;
    }
    return out;
}

// Builds chats on top of the shared provider fixture and reads back the summary requests they
// send. Server, events and flags last for the whole test, so a test that loops over cases must
// count from where the previous case stopped.
class ContextWindow : public ::testing::Test, public ProviderFixtureBase
{
protected:
    /// A chat provider holding `messages`; by default an OpenAI model with a 128k window, large
    /// enough for summaries.
    std::shared_ptr<BaseAIProvider> chatOf(std::vector<wire::Message> messages,
        QString model = QStringLiteral("gpt-4-turbo-preview"), AIProviderEnum kind = AIProviderEnum::openAI)
    {
        // The chat is a copy of the fixture's provider that starts with the given messages as its
        // history.
        return provider(kind, model)->copyWithConversationHistory(std::move(messages));
    }
    std::shared_ptr<BaseAIProvider> chatWith(int messages, QString model = QStringLiteral("gpt-4-turbo-preview"),
        AIProviderEnum kind = AIProviderEnum::openAI)
    {
        return chatOf(conversation(messages), std::move(model), kind);
    }

    // Returns all requests recorded on the summary path since the test began, oldest first.
    std::vector<RecordedRequest> requests() const { return server.requestsTo("POST", summaryChatPath); }
    /// The text of the last message of a recorded request (the summary request's user text).
    QString sentText(std::size_t index) const
    {
        // at() throws when there is no such request, so a summary that was never asked for fails
        // the test instead of reading past the end.
        const nlohmann::json body = jsonOf(requests().at(index).body);
        return QString::fromStdString(body["messages"].back()["content"].get<std::string>());
    }
};

} // namespace contextWindowTest

using namespace contextWindowTest;

TEST_F(ContextWindow, TokenEstimatesFollowTheLanguageOfTheText)
{
    struct Case
    {
        const char* name;
        std::optional<QString> language;
        QString text;
        int tokens;
    };
    // The language decides the rate: the same six letters count 2 for "sw" and 3 for "iw". The
    // last row is five characters to a reader but twelve UTF-16 units. Eleven English characters
    // already count 3, so counting units could not give the expected 2.
    const Case cases[] = {
        { "empty text", QStringLiteral("en"), QString(), 0 },
        { "English, 11 characters", QStringLiteral("en"), QStringLiteral("Hello world"), 3 },
        { "Japanese, 10 characters", QStringLiteral("ja"), QStringLiteral("こんにちは世界です。"), 7 },
        { "unrecognised, 10 characters", std::nullopt, QStringLiteral("xqzvbnmklp"), 4 },
        { "recognised but not in the table", QStringLiteral("sw"), QStringLiteral("abcdef"), 2 },
        { "CLD2's Hebrew code", QStringLiteral("iw"), QStringLiteral("abcdef"), 3 },
        { "CLD2's simplified Chinese code", QStringLiteral("zh"), QStringLiteral("abc"), 2 },
        // Characters are what a reader sees: an accent that combines, an emoji with a skin tone.
        { "combining marks and emoji count once", QStringLiteral("en"),
            QStringLiteral("e\u0301e\u0301e\u0301e\u0301") + QString::fromUtf8("👍🏽"), 2 },
    };
    auto chat = provider();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The recogniser's answer is scripted, so the text of a row does not have to be in the
        // language it stands for.
        language.setAnswer(c.language);
        EXPECT_EQ(chat->calculateTokenCount(c.text), c.tokens);
    }
}

TEST_F(ContextWindow, WindowLimitsTakeTheMostSpecificModelFamily)
{
    struct Case
    {
        const char* model;
        int limit;
    };
    // A name can match more than one family, and the longer match has to win: "gpt-4-32k-0613"
    // gets 26214, not the 6553 of plain "GPT-4". That row also shows that upper case makes no
    // difference. The limit is lower than the window itself: the summary test below reports 102400
    // for a window of 128000, which is four fifths.
    const Case cases[] = {
        { "gpt-4o-mini-2024-07-18", 102400 },
        { "gpt-4-32k-0613", 26214 },
        { "gpt-3.5-turbo-16k", 12800 },
        { "GPT-4", 6553 },
        { "claude-3-5-haiku-latest", 160000 },
        { "gemini-2.5-pro", 838860 },
        { "mistral-large", 3000 },
    };
    auto chat = provider();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        // The same chat changes its model on each pass, so the limit must follow the current model
        // and not the first one seen.
        chat->setModel(QString::fromUtf8(c.model));
        EXPECT_EQ(chat->getContextWindowLimit(), c.limit);
    }
}

TEST_F(ContextWindow, ThinkingBlocksAreRemovedAndTheNewestMessagesKept)
{
    std::vector<wire::Message> messages = conversation(14, QStringLiteral("T"));
    // One block spans several lines, and a second follows in the same message. A pattern that ran
    // from the first opening tag to the last closing tag would swallow "Answer " as well.
    messages.back().content = QStringLiteral("<Thinking>first\nsecond\n</Thinking>Answer <Thinking>x</Thinking>kept");
    // A message made of content blocks holds its text twice, in the blocks and joined in content,
    // and the thinking has to go from both.
    messages[messages.size() - 2] = wire::Message(QStringLiteral("user"),
        std::vector<wire::ContentBlock> {
            wire::ContentBlock(QStringLiteral("text"), QStringLiteral("<Thinking>a</Thinking>Q")),
            wire::ContentBlock(QStringLiteral("text"), QStringLiteral("tail")) });
    auto chat = chatOf(messages);

    // With -1 this method falls back to its own limit and keeps ten messages. Of 14 the first four
    // go, so the history now starts at message 4, "T question 2".
    chat->checkHistoryContext(-1);

    const std::vector<wire::Message> history = chat->history();
    ASSERT_EQ(history.size(), 10u);
    EXPECT_EQ(history.front().content, QStringLiteral("T question 2"));
    EXPECT_EQ(history.back().content, QStringLiteral("Answer kept"));
    const wire::Message& blocks = history[history.size() - 2];
    ASSERT_TRUE(blocks.contentChildren);
    EXPECT_EQ(*blocks.contentChildren->at(0).text, QStringLiteral("Q"));
    EXPECT_EQ(blocks.content, QStringLiteral("Q tail"));
}

TEST_F(ContextWindow, ATrimKeepsTheStoredSummaryOfTheTurnsItDrops)
{
    // A reopened thread replays its summary and then more turns than a request may carry.
    auto chat = chatOf(conversation(30, QStringLiteral("T")));
    // The summary becomes one more message at the front, which makes 31 in all.
    chat->prependSummaryToHistory(QStringLiteral("Old facts"));

    chat->checkHistoryContext(20);

    const std::vector<wire::Message> history = chat->history();
    // The summary takes one of the 20 places and leaves 19 for the newest messages. Of the 30
    // turns that drops numbers 0 to 10, and message 11 is "T answer 5".
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front().content, summaryStart + QStringLiteral("Old facts"));
    EXPECT_EQ(history[1].content, QStringLiteral("T answer 5"));
    EXPECT_EQ(history.back().content, conversation(30, QStringLiteral("T")).back().content);
}

TEST_F(ContextWindow, SummaryOfTheOldestMessagesIsWrittenOnACopyAndApplied)
{
    // The reply has blanks in front and a line break at the end. The summary expected below has
    // neither, so it must be trimmed before use.
    server.on(
        "POST", summaryChatPath, ScriptedResponse::json(wholeReply(QStringLiteral("  The user asked about A.\\n"))));
    std::vector<wire::Message> messages = conversation(25);
    // Longer than the 2000 characters that one message may take up in the transcript, and among
    // the messages to be summarised. The next message holds a name to test redaction in the same
    // request.
    messages[2].content = QString(3000, u'x');
    messages[3].content = QStringLiteral("Alice wrote back");
    auto chat = chatOf(messages);
    // Taken from the chat and not from the list passed in, so the comparison starts from what the
    // chat really held.
    const std::vector<wire::Message> before = chat->history();

    const std::optional<QString> summary
        = async_test::awaitResult(chat->checkHistoryContextWithSummarization(20, true));

    ASSERT_EQ(summary, QStringLiteral("The user asked about A."));
    const std::vector<wire::Message> history = chat->history();
    // The summary needs a place of its own, so 25 messages with a limit of 20 lose six and not
    // five: one summary plus 19 kept messages.
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front().role, QStringLiteral("user"));
    EXPECT_EQ(history.front().content, summaryStart + QStringLiteral("The user asked about A."));
    // 6 oldest messages replaced; the rest in order and untouched.
    EXPECT_EQ(contents(std::vector<wire::Message>(history.begin() + 1, history.end())),
        contents(std::vector<wire::Message>(before.begin() + 6, before.end())));

    ASSERT_EQ(requests().size(), 1u);
    const nlohmann::json body = jsonOf(requests()[0].body);
    // The summary is asked for as one whole reply and not as a stream.
    EXPECT_EQ(body["stream"], false);
    // The writer had no history of its own: the chat's conversation is only in the transcript.
    EXPECT_EQ(body["messages"].size(), 2u);
    const QString request = sentText(0);
    EXPECT_TRUE(request.startsWith(BaseAIProvider::compactSummarySystemPrompt()
        + QStringLiteral("\n\n---\n\nCONVERSATION TO SUMMARIZE:\n\nUser: A question 0\n\nAssistant: A answer 0\n\n")));
    // Together with the next check this fixes the cut at exactly 2000 characters followed by three
    // dots.
    EXPECT_TRUE(request.contains(QStringLiteral("User: ") + QString(2000, u'x') + QStringLiteral("...\n\n")));
    EXPECT_FALSE(request.contains(QString(2001, u'x')));
    EXPECT_FALSE(request.contains(QStringLiteral("Alice"))) << "the transcript is redacted like every request";
    // Message 5, the last of the six replaced, also ends the transcript. Kept messages must not
    // appear in it, or they would be in the history twice.
    EXPECT_TRUE(request.endsWith(QStringLiteral("Assistant: A answer 2\n\n")));

    const std::vector<RecordedEvent> events = eventsNamed(QStringLiteral("Chat.ContextSummarized"));
    ASSERT_EQ(events.size(), 1u);
    const UsageProperties& props = events[0].properties;
    EXPECT_EQ(propertyText(props, QStringLiteral("messagesTrimmed")), QStringLiteral("6"));
    EXPECT_EQ(propertyText(props, QStringLiteral("tokenLimit")), QStringLiteral("102400"));
    EXPECT_EQ(propertyText(props, QStringLiteral("contextWindow")), QStringLiteral("128000"));
    // With this provider the chat's own model writes the summary, so the name matches the chat and
    // usedCheapModel is false.
    EXPECT_EQ(propertyText(props, QStringLiteral("summarizerModel")), QStringLiteral("gpt-4-turbo-preview"));
    EXPECT_EQ(propertyText(props, QStringLiteral("usedCheapModel")), QStringLiteral("false"));
}

TEST_F(ContextWindow, AnExistingSummaryIsUpdatedWithTheNewMessagesOnly)
{
    server.on("POST", summaryChatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Merged"))));
    // With the summary added below, the history holds 23 messages. To get back to 20 with a new
    // summary in front, the old summary and the three oldest messages have to go.
    auto chat = chatWith(22);
    chat->prependSummaryToHistory(QStringLiteral("Old facts"));

    const std::optional<QString> summary
        = async_test::awaitResult(chat->checkHistoryContextWithSummarization(20, true));

    ASSERT_EQ(summary, QStringLiteral("Merged"));
    const QString request = sentText(0);
    // The old summary goes in a section of its own without its prefix. The next check makes sure
    // it is not also repeated as something the user said.
    EXPECT_TRUE(request.contains(QStringLiteral("EXISTING SUMMARY TO UPDATE:\n\nOld facts\n\n---\n\n"
                                                "NEW CONVERSATION TO INCORPORATE:\n\nUser: A question 0\n\n")));
    EXPECT_FALSE(request.contains(QStringLiteral("User: Previous conversation summary")));
    EXPECT_TRUE(request.endsWith(QStringLiteral("Remove outdated information if superseded.")));
    const std::vector<wire::Message> history = chat->history();
    ASSERT_EQ(history.size(), 20u);
    EXPECT_EQ(history.front().content, summaryStart + QStringLiteral("Merged"));
}

TEST_F(ContextWindow, WithoutASummaryTheHistoryIsTrimmedToTheLimit)
{
    struct Case
    {
        const char* name;
        QString model;
        bool summarize;
        std::optional<ScriptedResponse> answer;
        int requestsMade;
    };
    // The first two rows must not send anything: one model's window is too small, and the other
    // caller did not ask for a summary. The last two do send a request but get nothing usable
    // back, since a reply of blanks is empty once trimmed.
    const Case cases[] = {
        { "small window", QStringLiteral("gpt-4"), true, std::nullopt, 0 },
        { "summaries not asked for", QStringLiteral("gpt-4-turbo-preview"), false, std::nullopt, 0 },
        { "summariser fails", QStringLiteral("gpt-4-turbo-preview"), true,
            ScriptedResponse::json(R"({"error":{"message":"Server busy"}})", 500), 1 },
        { "summariser answers nothing", QStringLiteral("gpt-4-turbo-preview"), true,
            ScriptedResponse::json(wholeReply(QStringLiteral("  "))), 1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests from earlier rows are still recorded, so each row counts only what it added.
        const std::size_t requestsBefore = requests().size();
        if (c.answer) {
            server.on("POST", summaryChatPath, *c.answer);
        }
        auto chat = chatWith(25, c.model);
        const std::vector<wire::Message> before = chat->history();

        const std::optional<QString> summary
            = async_test::awaitResult(chat->checkHistoryContextWithSummarization(20, c.summarize));

        EXPECT_FALSE(summary);
        // Five messages go here and not six, because no summary takes up a place.
        EXPECT_EQ(int(requests().size() - requestsBefore), c.requestsMade);
        // The newest 20 messages stay as they were; nothing is put in front of them.
        EXPECT_EQ(contents(chat->history()), contents(std::vector<wire::Message>(before.begin() + 5, before.end())));
        // The count covers all rows so far and has to stay at zero, even after a summary that was
        // requested and failed.
        EXPECT_EQ(eventCount(QStringLiteral("Chat.ContextSummarized")), 0);
    }
}

TEST_F(ContextWindow, TooManyTokensInFewMessagesSummarisesAllButTheNewestExchange)
{
    server.on("POST", summaryChatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Short"))));
    std::vector<wire::Message> messages = conversation(5);
    for (wire::Message& message : messages) {
        // Five messages are well under the limit of 20, so only their token count can set off the
        // summary.
        message.content = QString(200000, u'y');
    }
    auto chat = chatOf(messages);

    const std::optional<QString> summary
        = async_test::awaitResult(chat->checkHistoryContextWithSummarization(20, true));

    ASSERT_EQ(summary, QStringLiteral("Short"));
    // Each shortened message ends in this text once, so three matches mean that three messages
    // were summarised. The newest two stay as they were, which with the summary makes three.
    EXPECT_EQ(sentText(0).count(QStringLiteral("y...\n\n")), 3);
    EXPECT_EQ(chat->history().size(), 3u);
}

TEST_F(ContextWindow, UnderBothLimitsNothingChanges)
{
    auto chat = chatWith(20);
    const std::vector<wire::Message> before = chat->history();
    // Here -1 leaves 20 messages alone, while checkHistoryContext(-1) above cuts 14 down to ten.
    // The two methods do not share a default limit.
    EXPECT_FALSE(async_test::awaitResult(chat->checkHistoryContextWithSummarization(-1, true)));
    EXPECT_EQ(contents(chat->history()), contents(before));
    EXPECT_TRUE(requests().empty());
}

TEST_F(ContextWindow, ASummaryOfAThreadThatWasReplacedMeanwhileIsDropped)
{
    server.on("POST", summaryChatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Summary of A"))));
    auto chat = chatWith(25);

    // The check suspends at its summary request; the chat opens another thread before it returns.
    QCoro::Task<std::optional<QString>> check = chat->checkHistoryContextWithSummarization(20, true);
    chat->updateHistory(turns(12, QStringLiteral("B")));
    // Read after the switch and before the summary is awaited, so it shows thread B untouched by
    // the check.
    const std::vector<wire::Message> threadB = chat->history();

    // The task is moved because a QCoro task cannot be copied.
    const std::optional<QString> summary = async_test::awaitResult(std::move(check));

    EXPECT_FALSE(summary);
    // The request did go out, so the missing summary was thrown away on return and not skipped at
    // the start.
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(contents(chat->history()), contents(threadB));
    EXPECT_EQ(eventCount(QStringLiteral("Chat.ContextSummarized")), 0);
}

TEST_F(ContextWindow, OverlappingChecksApplyOneSummary)
{
    server.on("POST", summaryChatPath, ScriptedResponse::json(wholeReply(QStringLiteral("First"))));
    server.on("POST", summaryChatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Second"))));
    auto chat = chatWith(25);

    // A QCoro task starts running when it is called, so both checks are under way before either is
    // awaited, and both begin from the same 25 messages.
    QCoro::Task<std::optional<QString>> first = chat->checkHistoryContextWithSummarization(20, true);
    QCoro::Task<std::optional<QString>> second = chat->checkHistoryContextWithSummarization(20, true);
    const std::optional<QString> a = async_test::awaitResult(std::move(first));
    const std::optional<QString> b = async_test::awaitResult(std::move(second));

    // Exactly one check may report a summary. Which of the two wins is left open, so the text is
    // matched only by its prefix below.
    EXPECT_EQ(int(a.has_value()) + int(b.has_value()), 1);
    const std::vector<wire::Message> history = chat->history();
    ASSERT_EQ(history.size(), 20u);
    EXPECT_TRUE(history.front().content.startsWith(summaryStart));
    // Message 6 follows the summary, so the six oldest were removed once. A second removal would
    // have taken newer messages that are in no summary.
    EXPECT_EQ(history[1].content, QStringLiteral("A question 3"));
}

TEST_F(ContextWindow, AnswersArrivingDuringTheSummaryAreKept)
{
    server.on("POST", summaryChatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Summary"))));
    auto chat = chatWith(25);

    QCoro::Task<std::optional<QString>> check = chat->checkHistoryContextWithSummarization(20, true);
    // Adds two messages after the check has chosen what to summarise but before its reply is used.
    chat->appendToHistoryList(QStringLiteral("late question"), QStringLiteral("late answer"));
    ASSERT_TRUE(async_test::awaitResult(std::move(check)));

    const std::vector<wire::Message> history = chat->history();
    // 25 plus 2 messages, less the 6 summarised, plus the summary makes 22. The result may exceed
    // the limit of 20, because the late messages are kept and not trimmed again.
    ASSERT_EQ(history.size(), 22u);
    EXPECT_EQ(history.back().content, QStringLiteral("late answer"));
}

TEST_F(ContextWindow, TheMakersServiceSummarisesWithACheapModelChosenBySensitivity)
{
    struct Case
    {
        bool confidential;
        const char* writer;
    };
    const Case cases[] = {
        { false, "google/gemini-2.5-flash-lite" },
        { true, "qwen/qwen3-next-80b-a3b-instruct" },
    };
    // Scripted once and used by both rows; the rows differ in the model that is asked, not in the
    // reply.
    server.on("POST", summaryChatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Cheap summary"))));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.writer);
        // Must be set before the check runs, since it decides which model writes the summary.
        highlyConfidential = c.confidential;
        const std::size_t requestsBefore = requests().size();
        auto chat = chatWith(25, QStringLiteral("gpt-4-turbo-preview"), AIProviderEnum::corvane);
        chat->setRedactionContextId(QStringLiteral("thread-1"));

        ASSERT_TRUE(async_test::awaitResult(chat->checkHistoryContextWithSummarization(20, true)));

        ASSERT_EQ(requests().size(), requestsBefore + 1);
        const nlohmann::json body = jsonOf(requests().back().body);
        EXPECT_EQ(body["model"], c.writer);
        EXPECT_EQ(body["temperature"], 0.3);
        // Unlike the chat's own model, the cheap writer gets this short system message and a fixed
        // temperature.
        EXPECT_EQ(body["messages"][0]["content"], "You are a concise summarizer that preserves important context.");
        EXPECT_EQ(chat->model(), QStringLiteral("gpt-4-turbo-preview")) << "the chat keeps its own model";
        const std::vector<RecordedEvent> events = eventsNamed(QStringLiteral("Chat.ContextSummarized"));
        // Events of the first row are still there in the second, so the checks look at the newest
        // one.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(
            propertyText(events.back().properties, QStringLiteral("summarizerModel")), QString::fromUtf8(c.writer));
        EXPECT_EQ(propertyText(events.back().properties, QStringLiteral("usedCheapModel")), QStringLiteral("true"));
    }
}

TEST_F(ContextWindow, TheSummaryPromptIsTheFixedText)
{
    const QString& prompt = BaseAIProvider::compactSummarySystemPrompt();
    // Characters and UTF-8 bytes are both counted. An arrow or a long dash is one character but
    // three bytes, and the difference of 8 is what four such signs add. A text that had them
    // replaced by plain ASCII, or was read in the wrong encoding, would miss at least one of the
    // two numbers.
    EXPECT_EQ(prompt.size(), 1763);
    EXPECT_EQ(prompt.toUtf8().size(), 1771);
    EXPECT_TRUE(prompt.startsWith(QStringLiteral("You are summarizing a conversation between a user and Corvane")));
    EXPECT_TRUE(prompt.contains(QString::fromUtf8("Verbose AI responses → condense to key facts only")));
    EXPECT_TRUE(prompt.contains(QString::fromUtf8("[Fact/finding] — Source: [document name]")));
    // The request adds its own blank line and separator right after the prompt, so a line break at
    // the end here would shift the start that the summary test expects.
    EXPECT_FALSE(prompt.endsWith(u'\n'));
}
