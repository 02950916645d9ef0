/*
 * Drives the legacy chat client against a scripted local server and checks both sides of each
 * exchange: the request the server recorded, and the reply, error and history the caller sees. The
 * fixture builds clients around its server, HTTP client and redactor, and its helpers wait for
 * whole or streamed sends and return the outcome as plain data. The tests cover model names,
 * system text, streaming, failures, overflow retries, the two ways to stop, redaction, handling of
 * the key and trimming of the history. A recurring rule is that a failed exchange leaves the
 * history as it was.
 */
#include "ai/completions/ChatGPTAPI.h"

#include "AiTestSupport.h"
#include "ProviderTestSupport.h"
#include "support/AsyncTestSupport.h"

#include <QTest>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;

namespace {

const QString chatPath = QStringLiteral("/v1/chat/completions");
// This wording is what the retry tests send back to set off the overflow handling; another 400
// message must not do so.
const char* overflowMessage = "This model's maximum context length is 4097 tokens.";
// Ends the overflow error for whole and streamed sends alike, after the service's own message.
const QString hint = QStringLiteral(
    "\n\nYou can also configure any popular AI providers and use them to overcome this. Visit the 'AI Providers' tab "
    "in Preferences.");

// The message is pasted into the JSON without escaping, so it must not contain double quotes or
// backslashes.
QByteArray errorBody(const char* message)
{
    return QByteArrayLiteral(R"({"error":{"message":")") + message + QByteArrayLiteral(R"(","type":"invalid"}})");
}

std::string str(const QString& text)
{
    return text.toStdString();
}

// The clients get raw pointers to the members here, so a client must not be used after its fixture
// is gone. Members are destroyed in reverse order, which closes the HTTP client before the server
// it is connected to.
class LegacyChatClient : public ::testing::Test
{
protected:
    ScriptedServer server;
    HttpClient http;
    FakeRedactor redactor;

    /// A client of `target` (the fixture's server by default) over `via` (the fixture's client).
    std::shared_ptr<ChatGPTAPI> client(
        ChatGPTAPI::Options options = {}, const ScriptedServer* target = nullptr, HttpClient* via = nullptr)
    {
        // The default key carries spaces and a line end on purpose, so each test that uses it also
        // depends on trimming; the header check expects "Bearer sk-test". A key set by the test is
        // passed on untouched.
        if (options.apiKey.isEmpty()) {
            options.apiKey = QStringLiteral("  sk-test \n");
        }
        ChatGPTAPIServices services;
        services.http = via ? via : &http;
        services.redactor = &redactor;
        // A recognisable marker stands in for real tone examples, so a test can see where they
        // land in the system message.
        services.trainingExamples = [](const QString& tone) -> QString {
            return QStringLiteral("<tone ") + tone + u'>';
        };
        services.openAIServiceUrl = (target ? target : &server)->baseUrl();
        // No pause between pieces, so streaming tests don't spend time waiting.
        services.piecePause = std::chrono::milliseconds(0);
        return std::make_shared<ChatGPTAPI>(services, options);
    }

    // Blocks until the reply or the error is there; a failure comes back in the result's error for
    // the test to inspect.
    static Sent send(const std::shared_ptr<ChatGPTAPI>& api, const QString& text)
    {
        return QCoro::waitFor(attempt(api->sendMessage(text)));
    }

    /// The stream's pieces and how it ended; a failure before the request left is in `error` too.
    static Drained stream(
        const std::shared_ptr<ChatGPTAPI>& api, const QString& text, std::function<void()> afterFirst = {})
    {
        // A streamed send can fail at two points. Opening it may fail before there is a stream to
        // read, which gives an error and no pieces; later failures turn up while draining and
        // leave the earlier pieces in the result.
        async_test::Outcome<TextStream> opened = async_test::waitForOutcome(api->sendMessageStream(text));
        if (opened.failed()) {
            return Drained { {}, opened.appError() };
        }
        return QCoro::waitFor(drain(std::move(*opened.value), std::move(afterFirst)));
    }

    nlohmann::json requestBody(std::size_t index = 0) const
    {
        // An index past the recorded requests gives a null JSON value, so a request that was never
        // sent shows up as a failed comparison instead of an access out of range.
        const std::vector<RecordedRequest> requests = server.requestsTo("POST", chatPath);
        return index < requests.size() ? jsonOf(requests[index].body) : nlohmann::json();
    }

    // Reduces a body to the order of its turns, which is enough to see which exchanges a retry
    // left out.
    static QStringList roles(const nlohmann::json& body)
    {
        QStringList list;
        for (const auto& message : body["messages"]) {
            list << QString::fromStdString(message["role"].get<std::string>());
        }
        return list;
    }
};

TEST_F(LegacyChatClient, ModelsAreNormalisedAtConstructionAndInEveryBody)
{
    struct Case
    {
        const char* given;
        const char* kept;
    };
    // Three outcomes are possible: a known chat model stays, the dated gpt-4-1106-preview maps to
    // gpt-4-turbo-preview, and a foreign or empty name falls back to gpt-3.5-turbo.
    const Case cases[] = {
        { "gpt-4o", "gpt-4o" },
        { "gpt-3.5-turbo-16k", "gpt-3.5-turbo-16k" },
        { "gpt-4-1106-preview", "gpt-4-turbo-preview" },
        { "claude-3-opus", "gpt-3.5-turbo" },
        { "", "gpt-3.5-turbo" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.given);
        ChatGPTAPI::Options options;
        options.model = QString::fromUtf8(c.given);
        EXPECT_EQ(str(client(options)->model()), c.kept);
    }

    // The setter only maps; the body replaces what is not a chat model before it is sent.
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("ok"))));
    auto api = client();
    api->updateModel(QStringLiteral("gemini-pro"));
    EXPECT_EQ(str(api->model()), "gemini-pro");
    send(api, QStringLiteral("hi"));
    EXPECT_EQ(requestBody()["model"], "gpt-3.5-turbo");
    // Sending corrects the client's own model as well as the body, so gemini-pro is gone
    // afterwards.
    EXPECT_EQ(str(api->model()), "gpt-3.5-turbo");
}

TEST_F(LegacyChatClient, WholeReplyRequestCarriesExactlyTheLegacyBodyAndHeaders)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Hello there"))));
    ChatGPTAPI::Options options;
    options.model = QStringLiteral("gpt-4o");
    options.temperature = 0.25;
    auto api = client(options);

    const Sent sent = send(api, QStringLiteral("Hi"));

    ASSERT_FALSE(sent.error) << str(sent.error->message());
    EXPECT_EQ(str(sent.reply), "Hello there");
    const std::vector<RecordedRequest> requests = server.requestsTo("POST", chatPath);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer sk-test");
    EXPECT_EQ(requests[0].header("User-Agent"), "Corvane");
    EXPECT_EQ(requests[0].header("Content-Type"), "application/json");
    // Parsed values are compared, so key order and spacing don't matter, but a missing or
    // additional field fails the test.
    EXPECT_EQ(jsonOf(requests[0].body), nlohmann::json::parse(R"({"model":"gpt-4o","temperature":0.25,"messages":[
            {"role":"system","content":"You are a helpful assistant."},{"role":"user","content":"Hi"}],"stream":false})"));
    ASSERT_EQ(api->history().size(), 2u);
    EXPECT_EQ(str(api->history()[1].content), "Hello there");
}

TEST_F(LegacyChatClient, SystemMessageGetsTheMarkdownRequestAndToneForOneRequestOnly)
{
    struct Case
    {
        const char* name;
        const char* prompt;
        bool formatMD;
        const char* tone;
        const char* expected;
    };
    // The Markdown request needs a sentence end before it. "Be brief" gets a full stop, while "Be
    // brief.  " already has one behind its spaces, so nothing is added and its two spaces plus the
    // joining one make three.
    const Case cases[] = {
        { "markdown adds a full stop", "Be brief", true, "", "Be brief. Format using MarkDown syntax when required." },
        { "full stop with spaces kept", "Be brief.  ", true, "",
            "Be brief.   Format using MarkDown syntax when required." },
        { "default tone adds nothing", "Be brief", false, "default", "Be brief" },
        { "saved tone right after the prompt", "Be brief", false, "Pirate", "Be brief<tone Pirate>" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ChatGPTAPI::Options options;
        options.systemPrompt = QString::fromUtf8(c.prompt);
        options.formatMD = c.formatMD;
        auto api = client(options);
        api->updateTone(QString::fromUtf8(c.tone));
        const std::vector<wire::Message> messages = api->generateMessages(QStringLiteral("Q"));
        ASSERT_EQ(messages.size(), 2u);
        EXPECT_EQ(str(messages[0].content), c.expected);
        // The additions exist in the generated messages alone. If they were written back into the
        // stored prompt, they would pile up with each request.
        EXPECT_EQ(str(api->systemMessage().content), c.prompt);
    }
}

TEST_F(LegacyChatClient, StreamYieldsOnlyContentPiecesAndRecordsTheExchange)
{
    // The keep-alive comment and the delta that holds just a role carry no text, so neither may
    // appear as a piece or break "Hel" and "lo" apart in the recorded answer.
    server.on("POST", chatPath,
        ScriptedResponse::eventStream({ QByteArrayLiteral(": keep-alive\n\n"), sseChunk("Hel"),
            QByteArrayLiteral("data: {\"choices\":[{\"index\":0,\"delta\":{\"role\":\"assistant\"}}]}\n\n"),
            sseChunk("lo"), QByteArrayLiteral("data: [DONE]\n\n") }));
    auto api = client();

    const Drained result = stream(api, QStringLiteral("Say hello"));

    ASSERT_FALSE(result.error) << str(result.error->message());
    EXPECT_EQ(result.pieces, (QStringList { QStringLiteral("Hel"), QStringLiteral("lo") }));
    EXPECT_EQ(requestBody()["stream"], true);
    ASSERT_EQ(api->history().size(), 2u);
    EXPECT_EQ(str(api->history()[0].content), "Say hello");
    EXPECT_EQ(str(api->history()[1].content), "Hello");
}

TEST_F(LegacyChatClient, FailuresAreErrorsNeverAnswerText)
{
    // The two error texts differ because a whole send and a stream word the same failure
    // differently. A null wholeError skips the whole send for that case.
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        const char* wholeError;
        const char* streamError;
    };
    // The line breaks in this page show how a stream's error flattens the body into one line; the
    // whole send reports the status alone.
    ScriptedResponse html = ScriptedResponse::json("<html>\n<body>Bad gateway</body>\n</html>", 502);
    html.headers = { { "Content-Type", "text/html" } };
    const Case cases[] = {
        { "html failure page", html, "Bad Response: 502", "Bad Response: 502, <html><body>Bad gateway</body></html>" },
        { "service error body", ScriptedResponse::json(errorBody("Incorrect API key provided"), 401),
            "Bad Response: 401\nIncorrect API key provided", "Bad Response: 401, \nIncorrect API key provided" },
        { "empty reply", ScriptedResponse::json(R"({"choices":[]})"), "The AI service sent an empty reply.",
            "The AI service sent an empty reply." },
        { "error inside a successful stream",
            ScriptedResponse::json(QByteArrayLiteral("data: ") + errorBody("The server is overloaded") + "\n\n"),
            nullptr, "The server is overloaded" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScriptedServer local;
        // Closed before the server, which would otherwise wait for the kept-alive connection.
        HttpClient localHttp;
        // One scripted reply serves both the whole and the streamed request of the case.
        local.on("POST", chatPath, c.response);
        auto api = client({}, &local, &localHttp);
        if (c.wholeError) {
            const Sent sent = send(api, QStringLiteral("Hi"));
            ASSERT_TRUE(sent.error);
            EXPECT_EQ(str(sent.error->message()), c.wholeError);
        }
        const Drained streamed = stream(api, QStringLiteral("Hi"));
        ASSERT_TRUE(streamed.error);
        EXPECT_EQ(str(streamed.error->message()), c.streamError);
        EXPECT_TRUE(streamed.pieces.isEmpty());
        // Checked after both sends, so neither the question nor an error text was recorded as a
        // turn.
        EXPECT_TRUE(api->history().empty());
    }
}

TEST_F(LegacyChatClient, ACutStreamFailsAfterItsPiecesAndLeavesTheHistoryAlone)
{
    // The header promises 5000 bytes, but the connection is cut after one short chunk. That marks
    // the stream as incomplete, where a plain end could pass for a finished answer.
    ScriptedResponse cut = ScriptedResponse::eventStream({ sseChunk("partial") });
    cut.headers.emplace_back("Content-Length", "5000");
    cut.cutAfterChunks = true;
    server.on("POST", chatPath, cut);
    auto api = client();

    const Drained result = stream(api, QStringLiteral("Hi"));

    // What arrived before the cut still reaches the consumer, although it isn't recorded.
    EXPECT_EQ(result.pieces, QStringList { QStringLiteral("partial") });
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(api->history().empty());
}

TEST_F(LegacyChatClient, OverflowRetriesWithoutTheOldestExchangeAndKeepsTheConversation)
{
    // The server refuses each attempt, so the retry fails too and the final error can be checked.
    server.on("POST", chatPath, ScriptedResponse::json(errorBody(overflowMessage), 400));
    auto api = client();
    api->appendToHistoryList(QStringLiteral("earlier question"), QStringLiteral("earlier answer"));

    const Sent sent = send(api, QStringLiteral("Hi"));

    ASSERT_TRUE(sent.error);
    EXPECT_EQ(sent.error->message(), QStringLiteral("Bad Response: 400\n") + QString::fromUtf8(overflowMessage) + hint);
    ASSERT_EQ(server.requestsTo("POST", chatPath).size(), 2u);
    // The first body holds the system message, the earlier exchange and the new question. The
    // retry drops that exchange as a pair, leaving system and user; with nothing older left to
    // drop, the client gives up after two requests.
    EXPECT_EQ(roles(requestBody(0)), (QStringList { u"system"_qs, u"user"_qs, u"assistant"_qs, u"user"_qs }));
    EXPECT_EQ(roles(requestBody(1)), (QStringList { u"system"_qs, u"user"_qs }));
    // Dropping turns affects the retried body alone. The stored conversation keeps its two
    // messages, and the refused question isn't added.
    EXPECT_EQ(api->history().size(), 2u);

    const Drained streamed = stream(api, QStringLiteral("Hi"));
    ASSERT_TRUE(streamed.error);
    EXPECT_EQ(
        streamed.error->message(), QStringLiteral("Bad Response: 400, \n") + QString::fromUtf8(overflowMessage) + hint);
    // The stream makes the same two attempts, which brings the total to four.
    EXPECT_EQ(server.requestsTo("POST", chatPath).size(), 4u);
    EXPECT_EQ(api->history().size(), 2u);
}

TEST_F(LegacyChatClient, AnotherBadRequestIsNotTakenForAnOverflow)
{
    // The status is the same 400 as for an overflow, so the client has to tell them apart by the
    // message. Taking this one for an overflow would repeat a request that can't succeed and add a
    // misleading hint.
    server.on("POST", chatPath, ScriptedResponse::json(errorBody("temperature must be less than or equal to 2"), 400));
    auto api = client();
    api->appendToHistoryList(QStringLiteral("q"), QStringLiteral("a"));

    const Sent sent = send(api, QStringLiteral("Hi"));

    ASSERT_TRUE(sent.error);
    EXPECT_EQ(str(sent.error->message()), "Bad Response: 400\ntemperature must be less than or equal to 2");
    EXPECT_EQ(server.requestsTo("POST", chatPath).size(), 1u);
    EXPECT_EQ(api->history().size(), 2u);
}

TEST_F(LegacyChatClient, StopStreamEndsTheConsumerButTheWholeReplyIsRecorded)
{
    server.on("POST", chatPath,
        ScriptedResponse::eventStream(
            { sseChunk("one "), sseChunk("two "), sseChunk("three"), QByteArrayLiteral("data: [DONE]\n\n") }));
    auto api = client();

    // The stop comes after the first piece. The consumer's stream ends there without an error,
    // while the client goes on reading the response behind it.
    const Drained result = stream(api, QStringLiteral("Count"), [&] { api->stopStream(); });

    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.pieces, QStringList { QStringLiteral("one ") });
    // The recording happens after the consumer has finished, so the test runs the event loop until
    // both turns are there, for at most five seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->history().size() == 2; }, 5000));
    EXPECT_EQ(str(api->history()[1].content), "one two three");
}

TEST_F(LegacyChatClient, StopMessagingEndsTheReadingWithWhatArrived)
{
    ScriptedResponse slow = ScriptedResponse::eventStream({ sseChunk("first") });
    // The rest would come much later; the stop must not wait for it.
    slow.chunks.push_back({ sseChunk("second"), std::chrono::seconds(30) });
    server.on("POST", chatPath, slow);
    auto api = client();

    // Unlike stopping the stream alone, this also ends the reading, so what had arrived is the
    // whole answer that gets recorded.
    const Drained result = stream(api, QStringLiteral("Go"), [&] { api->stopMessaging(); });

    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.pieces, QStringList { QStringLiteral("first") });
    // The five-second limit is well below the thirty seconds before the second chunk, so a client
    // that waited for the rest would fail here.
    ASSERT_TRUE(QTest::qWaitFor([&] { return api->history().size() == 2; }, 5000));
    EXPECT_EQ(str(api->history()[1].content), "first");
}

TEST_F(LegacyChatClient, AStopWithNothingStreamingIsForgotten)
{
    server.on(
        "POST", chatPath, ScriptedResponse::eventStream({ sseChunk("fine"), QByteArrayLiteral("data: [DONE]\n\n") }));
    auto api = client();
    // Both stops come while nothing is running. If either left a flag behind, the next reply would
    // be cut short at its start.
    api->stopMessaging();
    api->stopStream();

    Drained result = stream(api, QStringLiteral("Hi"));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.pieces, QStringList { QStringLiteral("fine") });

    // Pressed after that reply ended: the next one is whole too.
    api->stopMessaging();
    result = stream(api, QStringLiteral("Again"));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.pieces, QStringList { QStringLiteral("fine") });
    // Two complete exchanges of two messages each.
    EXPECT_EQ(api->history().size(), 4u);
}

TEST_F(LegacyChatClient, RedactedConversationRestoresRealValuesForTheUserOnly)
{
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("Write to PERSON_1 today"))));
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 will answer"))));
    auto api = client();
    // The spaces around the id are trimmed, as the check near the end shows.
    api->setRedactionBrainId(QStringLiteral("  brain-1 "));

    const Sent first = send(api, QStringLiteral("Remind me to email Alice"));
    const Sent second = send(api, QStringLiteral("Anything else?"));

    ASSERT_FALSE(first.error);
    ASSERT_FALSE(second.error);
    EXPECT_EQ(str(first.reply), "Write to Alice today");
    // The second question names nobody, yet the answer still gets the conversation's real values.
    EXPECT_EQ(str(second.reply), "Alice will answer");
    // The name must be missing from both bodies, including the second, which repeats the first
    // question as history.
    for (const RecordedRequest& request : server.requestsTo("POST", chatPath)) {
        EXPECT_FALSE(request.body.contains("Alice")) << request.body.toStdString();
    }
    EXPECT_EQ(requestBody(1)["messages"][1]["content"], "Remind me to email PERSON_1");
    const std::string system = requestBody(1)["messages"][0]["content"].get<std::string>();
    // The instruction about placeholders is part of the system message of each request; a count of
    // one shows that it wasn't added again on top of an earlier copy.
    EXPECT_EQ(QString::fromStdString(system).count(u"typed placeholders"_qs), 1);
    // The history keeps the placeholder form while the caller received "Write to Alice today".
    // Sending the history again therefore can't reveal the name.
    EXPECT_EQ(str(api->history()[1].content), "Write to PERSON_1 today");
    EXPECT_EQ(str(api->currentRedactionBrainId()), "brain-1");
    ASSERT_TRUE(api->lastRedactionSummary());
    // The summary belongs to the latest message, and "Anything else?" had nothing to replace, so
    // it is present but empty.
    EXPECT_EQ(api->lastRedactionSummary()->items.size(), 0);
}

TEST_F(LegacyChatClient, RedactionOffSendsTheTextAsGiven)
{
    redactor.policy = RedactionPolicy { false, QStringLiteral("global-off") };
    server.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 stays"))));
    auto api = client();

    const Sent sent = send(api, QStringLiteral("Email Alice"));

    // With redaction off, a text that looks like a placeholder is ordinary text and isn't
    // replaced, and no summary is made.
    EXPECT_EQ(str(sent.reply), "PERSON_1 stays");
    EXPECT_EQ(requestBody()["messages"][1]["content"], "Email Alice");
    EXPECT_FALSE(api->lastRedactionSummary());
}

TEST_F(LegacyChatClient, AKeyWithALineBreakNeverLeaves)
{
    ChatGPTAPI::Options options;
    // Trimming can't remove a break in the middle. Put into the header as it is, the text after it
    // would become a header line of its own, so the send must fail before a request leaves.
    options.apiKey = QStringLiteral("sk-one\nX-Injected: yes");
    auto api = client(options);

    const Sent sent = send(api, QStringLiteral("Hi"));
    const Drained streamed = stream(api, QStringLiteral("Hi"));

    ASSERT_TRUE(sent.error);
    ASSERT_TRUE(streamed.error);
    // The error may be shown to the user, so it must not quote the key.
    EXPECT_FALSE(sent.error->message().contains(u"sk-one"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(LegacyChatClient, TheKeyDoesNotFollowARedirectToAnotherServer)
{
    ScriptedServer elsewhere;
    elsewhere.on("POST", chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("from elsewhere"))));
    // Status 307 asks the client to repeat the same POST, body included, at the new place.
    // Following it would hand the conversation to the other server, and the key with it if the
    // headers were kept.
    ScriptedResponse redirect = ScriptedResponse::json("", 307);
    redirect.headers = { { "Location", elsewhere.url(chatPath).toString().toUtf8() } };
    server.on("POST", chatPath, redirect);

    const Sent sent = send(client(), QStringLiteral("Hi"));

    EXPECT_TRUE(sent.error);
    EXPECT_TRUE(elsewhere.requests().empty());
}

TEST_F(LegacyChatClient, HistoryCheckKeepsTenMessagesAndFourContextPieces)
{
    auto api = client();
    // Six exchanges here and one below make fourteen messages. Keeping ten drops the oldest four,
    // q0 to a1, so the history then starts with q2.
    for (int i = 0; i < 6; ++i) {
        api->appendToHistoryList(QStringLiteral("q%1").arg(i), QStringLiteral("a%1").arg(i));
    }
    QString context;
    for (int n = 1; n <= 6; ++n) {
        // Both %1 markers are filled by the one call, giving "Context 1: piece 1 " and so on up to
        // six.
        context += QStringLiteral("Context %1: piece %1 ").arg(n);
    }
    api->appendToHistoryList(
        QStringLiteral("Use these.\n<Context>") + context + QStringLiteral("</Context>\nNow, what is it?"), u"a6"_qs);

    api->checkHistoryContext();

    ASSERT_EQ(api->history().size(), 10u);
    EXPECT_EQ(str(api->history()[0].content), "q2");
    // Index 8 is the question added last, with its answer at 9. Its text is rebuilt: a fixed
    // opening replaces "Use these.", the first four of the six pieces stay, each followed by a
    // blank line, and the question follows "Now," without a space.
    EXPECT_EQ(str(api->history()[8].content),
        "Use the following contexts to answer. \n<Context>Context 1: piece 1 \n\nContext 2: piece 2 \n\n"
        "Context 3: piece 3 \n\nContext 4: piece 4 \n\n</Context>\n\nNow,what is it?");
}

} // namespace
