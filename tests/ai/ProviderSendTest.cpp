#include "ProgramRedaction.h"
#include "ProviderTestSupport.h"

#include "AiTestSupport.h"
#include "ai/provider/ConversationRedaction.h"
#include "ai/provider/PIIProviderRedactor.h"
#include "detector/GazetteerLanguageTagger.h"
#include "foundation/UserDefaults.h"
#include "platform/Cld2LanguageIdentifier.h"
#include "platform/LanguageIdDouble.h"
#include "platform/LanguageTaggerDouble.h"
#include "platform/PatternDataDetector.h"
#include "redaction/BrainDirectory.h"
#include "redaction/PIIDetector.h"
#include "redaction/ProgramText.h"
#include "testing/AnswersInTurn.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

using namespace corvane;
using namespace corvane::test;
using std::chrono::milliseconds;

namespace {

const QString completions = QStringLiteral("/v1/chat/completions");

class ProviderSend : public ::testing::Test, public ProviderFixtureBase
{
protected:
    std::vector<RecordedRequest> requests() const { return server.requestsTo("POST", completions); }
    nlohmann::json bodyOf(std::size_t index) const { return jsonOf(requests().at(index).body); }
};

TEST_F(ProviderSend, StreamYieldsPiecesInOrderAndRecordsOneExchange)
{
    server.on("POST", completions,
        ScriptedResponse::eventStream({ QByteArrayLiteral(": keep-alive\n\n"), sseChunk("Hel"), sseChunk("lo"),
            QByteArrayLiteral("data: {\"choices\":[],\"usage\":{\"total_tokens\":3}}\n\n"),
            QByteArrayLiteral("data: [DONE]\n\n") }));
    auto provider = this->provider();
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Say hi")))));

    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.pieces, (QStringList { QStringLiteral("Hel"), QStringLiteral("lo") }));
    const std::vector<wire::Message> history = provider->history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[1].content, QStringLiteral("Hello"));
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_EQ(requests()[0].header("Authorization"), QByteArrayLiteral("Bearer sk-test"));
    EXPECT_EQ(bodyOf(0)["stream"], true);
    EXPECT_EQ(eventCount(QStringLiteral("User.Chat.First")), 1);
}

TEST_F(ProviderSend, StreamFailuresEndAsErrorsAndLeaveTheHistory)
{
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        const char* message;
    };
    ScriptedResponse cut = ScriptedResponse::eventStream({ sseChunk("Partial") });
    cut.headers.emplace_back("Content-Length", "5000");
    cut.cutAfterChunks = true;
    const Case cases[] = {
        { "error event inside a 200 stream",
            ScriptedResponse::eventStream(
                { sseChunk("Hi"), QByteArrayLiteral("data: {\"error\":{\"message\":\"Overloaded\"}}\n\n") }),
            "Overloaded" },
        { "stream with no text", ScriptedResponse::eventStream({ QByteArrayLiteral("data: [DONE]\n\n") }),
            "The AI service sent an empty reply." },
        { "502 with an HTML body",
            ScriptedResponse { 502, { { "Content-Type", "text/html" } }, "<html>\n<body>Bad gateway</body>\n</html>",
                {}, false, milliseconds(0) },
            "Bad Response: 502, <html><body>Bad gateway</body></html>" },
        { "cut mid-way", cut, nullptr },
        { "ended without its end marker", ScriptedResponse::eventStream({ sseChunk("Half an answer") }),
            "The connection to the AI service was cut before the answer was complete." },
    };
    for (const Case& c : cases) {
        server.on("POST", completions, c.response);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = this->provider();
        provider->appendToHistoryList(QStringLiteral("earlier"), QStringLiteral("answer"));
        const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("q")))));
        ASSERT_TRUE(result.error);
        if (c.message) {
            EXPECT_EQ(result.error->message(), QString::fromUtf8(c.message));
        }
        EXPECT_EQ(provider->history().size(), 2u);
    }
}

TEST_F(ProviderSend, WholeReplyFailuresAreThrownWithTheirTexts)
{
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        const char* message;
    };
    const Case cases[] = {
        { "502 with an HTML body",
            ScriptedResponse {
                502, { { "Content-Type", "text/html" } }, "<html>oops</html>", {}, false, milliseconds(0) },
            "Bad Response: 502" },
        { "401 with an error body", ScriptedResponse::json(aiFixture("chat/error_message_only.json"), 401),
            "Bad Response: 401\nInvalid API key." },
        { "no choices", ScriptedResponse::json(aiFixture("chat/reply_no_choices.json")),
            "The AI service sent an empty reply." },
    };
    for (const Case& c : cases) {
        server.on("POST", completions, c.response);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = this->provider();
        const Sent sent = QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("q"))));
        ASSERT_TRUE(sent.error);
        EXPECT_EQ(sent.error->message(), QString::fromUtf8(c.message));
        EXPECT_TRUE(provider->history().empty());
    }
    EXPECT_EQ(eventCount(QStringLiteral("Chat.Error")), 3);
}

// A successful status whose body is no answer at all (a proxy's page, a notice in plain text, a
// server that labels megabytes of anything as JSON) is told as what it was, with its true size,
// by both sends; only JSON with nothing in it is an empty reply.
TEST_F(ProviderSend, AReplyThatIsNotJsonIsToldAsWhatItWas)
{
    const QByteArray junk = QByteArray("garbage ") + QByteArray(3 * 1024 * 1024, 'g');
    struct Case
    {
        const char* name;
        QByteArray contentType;
        QByteArray body;
        QString message;
    };
    const Case cases[] = {
        { "a proxy's page", "text/html; charset=utf-8", "<html>\n<body>Sign in to the network</body>\n</html>",
            QStringLiteral("The AI service's reply is text/html, not JSON: <html> <body>Sign in to the network</body> "
                           "</html>") },
        { "a notice in plain text", "text/plain", "Service moved to another address.",
            QStringLiteral("The AI service's reply is text/plain, not JSON: Service moved to another address.") },
        { "megabytes labelled as JSON", "application/json", junk,
            QStringLiteral("The AI service's reply is not JSON: garbage ") + QString(292, u'g')
                + QStringLiteral("… (%1 bytes in all)").arg(junk.size()) },
    };
    // Requests take the queued answers in order: each case once for each send.
    for (int send = 0; send < 2; ++send) {
        for (const Case& c : cases) {
            server.on("POST", completions,
                ScriptedResponse { 200, { { "Content-Type", c.contentType } }, c.body, {}, false, milliseconds(0) });
        }
    }
    for (const bool stream : { true, false }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(stream ? "streamed: " : "whole: ") + c.name);
            auto provider = this->provider();
            std::optional<AppError> error;
            if (stream) {
                error = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("q"))))).error;
            } else {
                error = QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("q")))).error;
            }
            ASSERT_TRUE(error);
            EXPECT_EQ(error->message().toStdString(), c.message.toStdString());
        }
    }
}

/// A refusal that asks to be tried again after `retryAfter`.
ScriptedResponse tooManyRequests(const QByteArray& retryAfter)
{
    ScriptedResponse busy = ScriptedResponse::json(R"({"error":{"message":"Rate limit reached"}})", 429);
    busy.headers.push_back({ "Retry-After", retryAfter });
    return busy;
}

const QByteArray datePast = "Wed, 21 Oct 2015 07:28:00 GMT";

TEST_F(ProviderSend, AServiceThatSaysWhenToComeBackIsWaitedForAndThenAnswers)
{
    for (const bool stream : { true, false }) {
        SCOPED_TRACE(stream ? "streamed" : "whole");
        const size_t before = requests().size();
        answerInTurn(server, "POST", completions,
            { tooManyRequests("1"), tooManyRequests(datePast),
                stream ? ScriptedResponse::eventStream({ sseChunk("Hello"), sseDone() })
                       : ScriptedResponse::json(wholeReply(QStringLiteral("Hello"))) });
        auto provider = this->provider();
        std::vector<RateLimitWait> told;
        provider->setRateLimitNotice([&told](const RateLimitWait& wait) { told.push_back(wait); });
        QString answer;
        if (stream) {
            const Drained result
                = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Say hi")))));
            ASSERT_FALSE(result.error) << result.error->message().toStdString();
            answer = result.pieces.join(QString());
        } else {
            const Sent sent = QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("Say hi"))));
            ASSERT_FALSE(sent.error) << sent.error->message().toStdString();
            answer = sent.reply;
        }
        EXPECT_EQ(answer, QStringLiteral("Hello"));
        EXPECT_EQ(requests().size() - before, 3u);
        ASSERT_EQ(told.size(), 2u);
        EXPECT_EQ(told[0].delay, std::chrono::seconds(1));
        EXPECT_EQ(told[1].wait, 2);
        EXPECT_EQ(provider->history().size(), 2u) << "one exchange, however many tries";
    }
}

TEST_F(ProviderSend, ARefusalPastItsWaitsEndsWithAClearErrorAndAStopEndsAWait)
{
    // Refused after each of the three waits: the fourth refusal is the answer.
    answerInTurn(server, "POST", completions,
        { tooManyRequests(datePast), tooManyRequests(datePast), tooManyRequests(datePast), tooManyRequests(datePast) });
    auto provider = this->provider();
    Drained refused = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("q")))));
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(refused.error->message().startsWith(QStringLiteral("Bad Response: 429, \nRate limit reached")))
        << refused.error->message().toStdString();
    EXPECT_TRUE(refused.error->message().endsWith(
        QStringLiteral("The service kept limiting requests through 3 waits. Try again in a few minutes.")));
    EXPECT_EQ(requests().size(), 4u);

    // A wait longer than the program takes is not taken.
    answerInTurn(server, "POST", completions, { tooManyRequests("7200") });
    refused = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("q")))));
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(refused.error->message().contains(QStringLiteral("asked to wait about 120 minutes")));
    EXPECT_EQ(requests().size(), 5u);

    // The user stops the answer while it waits: it ends at once, with nothing and no error.
    answerInTurn(server, "POST", completions, { tooManyRequests("30") });
    provider->setRateLimitNotice([held = std::weak_ptr(provider)](const RateLimitWait&) {
        if (auto waiting = held.lock()) {
            waiting->stopStream();
        }
    });
    const Drained stopped = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("q")))));
    EXPECT_FALSE(stopped.error);
    EXPECT_TRUE(stopped.pieces.isEmpty());
    EXPECT_EQ(requests().size(), 6u);
}

TEST_F(ProviderSend, AHugeRefusalReachesTheErrorAsAShortExcerpt)
{
    const QByteArray page = QByteArray("<html>") + QByteArray(2 * 1024 * 1024, 'g');
    server.on("POST", completions,
        ScriptedResponse { 502, { { "Content-Type", "text/html" } }, page, {}, false, milliseconds(0) });
    auto provider = this->provider();
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("q")))));
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(result.error->message().startsWith(QStringLiteral("Bad Response: 502, <html>ggg")));
    EXPECT_LE(result.error->message().size(), 400);
}

TEST_F(ProviderSend, OverflowRetryShortensOnlyTheRequest)
{
    server.on("POST", completions, ScriptedResponse::json(aiFixture("chat/error_openai.json"), 400));
    auto provider = this->provider(AIProviderEnum::corvane, QStringLiteral("claude-3"));
    for (int i = 0; i < 2; ++i) {
        provider->appendToHistoryList(QStringLiteral("question %1").arg(i), QStringLiteral("answer %1").arg(i));
    }
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("next")))));

    ASSERT_TRUE(result.error);
    EXPECT_TRUE(result.error->message().startsWith(QStringLiteral("Bad Response: 400, \nThis model's maximum")))
        << result.error->message().toStdString();
    EXPECT_TRUE(result.error->message().endsWith(QStringLiteral("Visit the 'AI Providers' tab in Preferences.")));
    ASSERT_EQ(requests().size(), 3u);
    EXPECT_EQ(bodyOf(0)["messages"].size(), 6u);
    EXPECT_EQ(bodyOf(1)["messages"].size(), 4u);
    EXPECT_EQ(bodyOf(1)["messages"][1]["role"], "user");
    EXPECT_EQ(bodyOf(2)["messages"].size(), 2u);
    EXPECT_EQ(provider->history().size(), 4u);
    EXPECT_EQ(eventCount(QStringLiteral("Chat.Error")), 1);
}

TEST_F(ProviderSend, OverflowRetryRecoversWhenTheShorterRequestFits)
{
    server.on("POST", completions, ScriptedResponse::json(aiFixture("chat/error_openai.json"), 400));
    server.on("POST", completions, ScriptedResponse::json(wholeReply(QStringLiteral("fits"))));
    auto provider = this->provider();
    provider->appendToHistoryList(QStringLiteral("old"), QStringLiteral("reply"));
    EXPECT_EQ(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("new")))).reply, QStringLiteral("fits"));
    EXPECT_EQ(requests().size(), 2u);
    EXPECT_EQ(provider->history().size(), 4u);
}

TEST_F(ProviderSend, AnUnrelated400NeverShortensTheConversation)
{
    server.on("POST", completions,
        ScriptedResponse::json(R"({"error":{"message":"temperature must be less than or equal to 2"}})", 400));
    auto provider = this->provider();
    provider->appendToHistoryList(QStringLiteral("old"), QStringLiteral("reply"));
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("new")))));
    ASSERT_TRUE(result.error);
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(provider->history().size(), 2u);
}

TEST_F(ProviderSend, StopEndsOnlyTheStreamItWasPressedFor)
{
    server.on("POST", completions,
        ScriptedResponse::eventStream({ sseChunk("one"), sseChunk("two"), sseDone() }, milliseconds(5)));
    auto provider = this->provider();
    // A stop while nothing streams is forgotten.
    provider->stopStream();
    Drained first = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("a")))));
    EXPECT_FALSE(first.error);
    EXPECT_EQ(first.pieces.join(QString()), QStringLiteral("onetwo"));

    // A copy made now does not inherit a stop either.
    provider->stopStream();
    auto copy = provider->copy();
    Drained fromCopy = QCoro::waitFor(drain(QCoro::waitFor(copy->sendMessageStream(QStringLiteral("b")))));
    EXPECT_FALSE(fromCopy.error);
    EXPECT_EQ(fromCopy.pieces.size(), 2);
}

// A helper's copy waits for the same answer the stop was pressed for: the stop ends the copy's stream too, which keeps
// what arrived, and a copy made before a stop was pressed streams again afterwards.
TEST_F(ProviderSend, AStopReachesTheStreamOfACopyMadeBefore)
{
    server.on("POST", completions,
        ScriptedResponse::eventStream(
            { sseChunk("first"), sseChunk("second"), sseChunk("third"), sseDone() }, milliseconds(30)));
    auto provider = this->provider();
    auto copy = provider->copy();
    TextStream stream = QCoro::waitFor(copy->sendMessageStream(QStringLiteral("q")));
    const Drained stopped = QCoro::waitFor(drain(std::move(stream), [provider] { provider->stopStream(); }));
    EXPECT_FALSE(stopped.error);
    EXPECT_EQ(stopped.pieces, QStringList { QStringLiteral("first") });
    EXPECT_TRUE(provider->history().empty());
    ASSERT_EQ(copy->history().size(), 2u);
    EXPECT_EQ(copy->history()[1].content, QStringLiteral("first"));

    const Drained again = QCoro::waitFor(drain(QCoro::waitFor(copy->sendMessageStream(QStringLiteral("r")))));
    ASSERT_FALSE(again.error) << again.error->message().toStdString();
    EXPECT_EQ(again.pieces.size(), 3);
}

TEST_F(ProviderSend, StopWhileReadingKeepsThePartialAnswer)
{
    server.on("POST", completions,
        ScriptedResponse::eventStream({ sseChunk("first"), sseChunk("second"), sseChunk("third") }, milliseconds(30)));
    auto provider = this->provider();
    TextStream stream = QCoro::waitFor(provider->sendMessageStream(QStringLiteral("q")));
    const Drained result = QCoro::waitFor(drain(std::move(stream), [provider] { provider->stopStream(); }));
    EXPECT_FALSE(result.error);
    EXPECT_EQ(result.pieces, QStringList { QStringLiteral("first") });
    ASSERT_EQ(provider->history().size(), 2u);
    EXPECT_EQ(provider->history()[1].content, QStringLiteral("first"));
}

TEST_F(ProviderSend, AgentStreamFailsWithoutRetryAndWithoutEvents)
{
    server.on("POST", completions, ScriptedResponse::json(aiFixture("chat/error_openai.json"), 400));
    auto provider = this->provider(AIProviderEnum::tovalo, QStringLiteral("gpt-4o-mini"));
    provider->appendToHistoryList(QStringLiteral("old"), QStringLiteral("reply"));
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendAgentStream(QStringLiteral("step")))));
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(result.error->message().contains(QStringLiteral("Visit the 'AI Providers' tab")));
    EXPECT_EQ(requests().size(), 1u);
    EXPECT_EQ(provider->history().size(), 2u);
    EXPECT_EQ(eventCount(QStringLiteral("Chat.Error")), 0);
}

// The workflow step joins the pieces of an agent stream into its answer: a stream that did not
// finish must say so, or a part would pass for the whole.
TEST_F(ProviderSend, AnAgentStreamThatDidNotFinishEndsStoppedOrFailed)
{
    struct Case
    {
        const char* name;
        std::vector<QByteArray> chunks;
        bool cut;
        bool stopAfterTwo;
        std::optional<AppError> error;
    };
    const std::vector<QByteArray> threePieces { sseChunk("one"), sseChunk("two"), sseChunk("three"), sseDone() };
    const Case cases[] = {
        { "finished", threePieces, false, false, std::nullopt },
        { "stopped after two pieces", threePieces, false, true, cancellationError() },
        { "cut by the server without the end marker", { sseChunk("one"), sseChunk("two") }, true, false,
            replyCutError() },
        { "closed by the server without the end marker", { sseChunk("one"), sseChunk("two") }, false, false,
            replyCutError() },
    };
    for (const Case& c : cases) {
        ScriptedResponse response = ScriptedResponse::eventStream(c.chunks, milliseconds(20));
        response.cutAfterChunks = c.cut;
        server.on("POST", completions, response);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto provider = this->provider();
        provider->appendToHistoryList(QStringLiteral("earlier"), QStringLiteral("answer"));
        TextStream stream = QCoro::waitFor(provider->sendAgentStream(QStringLiteral("step")));
        std::function<void()> stop;
        if (c.stopAfterTwo) {
            stop = [provider] {
                provider->stopStream();
            };
        }
        const Drained result = QCoro::waitFor(drain(std::move(stream), stop, 2));

        if (!c.error) {
            EXPECT_FALSE(result.error);
            EXPECT_EQ(result.pieces.join(QString()), QStringLiteral("onetwothree"));
            ASSERT_EQ(provider->history().size(), 4u);
            EXPECT_EQ(provider->history()[3].content, QStringLiteral("onetwothree"));
            continue;
        }
        ASSERT_TRUE(result.error);
        EXPECT_EQ(result.error->domain(), c.error->domain());
        EXPECT_EQ(result.error->code(), c.error->code());
        EXPECT_EQ(result.pieces, (QStringList { QStringLiteral("one"), QStringLiteral("two") }));
        const std::vector<wire::Message> history = provider->history();
        if (c.stopAfterTwo) {
            // A stopped answer keeps its part, in the history too.
            ASSERT_EQ(history.size(), 4u);
            EXPECT_EQ(history[3].content, QStringLiteral("onetwo"));
        } else {
            EXPECT_EQ(history.size(), 2u) << "a failed answer leaves the history as it was";
        }
    }
    EXPECT_EQ(eventCount(QStringLiteral("Chat.Error")), 0);
}

TEST_F(ProviderSend, AnAgentStreamFailsOnceTheServiceStaysQuietPastItsLimit)
{
    EXPECT_EQ(ProviderEnvironment(redactorHandle).agentStreamQuietLimit, std::chrono::seconds(60));
    changeEnvironment([](ProviderEnvironment& env) { env.agentStreamQuietLimit = milliseconds(200); });
    // The second piece would come long after the limit; the server's delay is cut short when it stops.
    ScriptedResponse quiet = ScriptedResponse::eventStream({ sseChunk("one") });
    quiet.chunks.push_back(ScriptedChunk { sseChunk("two"), std::chrono::seconds(30) });
    server.on("POST", completions, quiet);
    auto provider = this->provider();

    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendAgentStream(QStringLiteral("step")))));
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(isHttpError(*result.error, HttpError::Timeout)) << result.error->describe().toStdString();
    EXPECT_LE(result.pieces.size(), 1);
    EXPECT_TRUE(provider->history().empty());
    EXPECT_EQ(eventCount(QStringLiteral("Chat.Error")), 0);
}

TEST_F(ProviderSend, KeysWithLineBreaksAreRefusedBeforeAnythingIsSent)
{
    auto provider = this->provider();
    provider->setAPIKey(QStringLiteral("sk-abc\nX-Injected: 1"));
    EXPECT_TRUE(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("q")))).error);
    EXPECT_TRUE(QCoro::waitFor(attemptStream(provider->sendMessageStream(QStringLiteral("q")))));
    EXPECT_TRUE(requests().empty());
}

TEST_F(ProviderSend, ChatErrorEventCarriesNoAddressQuery)
{
    auto provider = this->provider();
    // Nothing listens there: the transport fails.
    provider->m_endpoint = QUrl(QStringLiteral("http://127.0.0.1:1/v1beta/models/x:generate?key=SECRET123"));
    EXPECT_TRUE(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("q")))).error);
    std::lock_guard lock(eventsMutex);
    ASSERT_EQ(events.size(), 1u);
    for (const auto& [name, value] : events[0].properties.toStdMap()) {
        EXPECT_FALSE(value.toString().contains(QStringLiteral("SECRET123"))) << name.toStdString();
    }
    ASSERT_TRUE(events[0].properties.contains(QStringLiteral("timestamp")));
    EXPECT_EQ(
        events[0].properties.find(QStringLiteral("timestamp"))->toString(), QStringLiteral("2025-01-01T09:00:00Z"));
}

// ---- redaction round trip through the scripted server ----

TEST_F(ProviderSend, RedactionCoversTheWholeConversationAndRestoresEveryTurn)
{
    server.on("POST", completions, ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 will call you."))));
    server.on("POST", completions, ScriptedResponse::json(wholeReply(QStringLiteral("Yes, PERSON_1 confirmed."))));
    auto provider = this->provider();
    provider->setRedactionContextId(QStringLiteral("thread-1"));

    EXPECT_EQ(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("Ask Alice to call me")))).reply,
        QStringLiteral("Alice will call you."));
    ASSERT_TRUE(provider->lastRedactionSummary());
    EXPECT_EQ(provider->lastRedactionSummary()->totalCount, 1);
    EXPECT_EQ(provider->history().at(1).content, QStringLiteral("Alice will call you."));

    // The second turn names nobody, yet the answer's placeholder is still the scope's.
    EXPECT_EQ(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("Did it happen?")))).reply,
        QStringLiteral("Yes, Alice confirmed."));

    ASSERT_EQ(requests().size(), 2u);
    for (const RecordedRequest& request : requests()) {
        EXPECT_FALSE(request.body.contains("Alice")) << request.body.constData();
    }
    EXPECT_TRUE(requests()[1].body.contains("PERSON_1 will call you.")) << requests()[1].body.constData();
    const std::string system = bodyOf(1)["messages"][0]["content"];
    EXPECT_EQ(QString::fromStdString(system).count(QStringLiteral("typed placeholders")), 1);
    // The only PERSON_1 the model reads stands for Alice: the notice names none of its own.
    EXPECT_FALSE(QString::fromStdString(system).contains(QStringLiteral("PERSON_1"))) << system;
}

TEST_F(ProviderSend, RebuiltHistoryIsRedactedBeforeItLeaves)
{
    server.on("POST", completions, ScriptedResponse::eventStream({ sseChunk("Noted, PERSON_2."), sseDone() }));
    auto provider = this->provider();
    provider->updateHistory({ Exchange { QStringLiteral("Bob and Alice met"), QStringLiteral("Good for Bob") } });
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Thanks")))));
    ASSERT_FALSE(result.error);
    const QByteArray body = requests().at(0).body;
    EXPECT_FALSE(body.contains("Alice"));
    EXPECT_FALSE(body.contains("Bob"));
    EXPECT_EQ(provider->deAnonymizeIfNeeded(result.pieces.join(QString()), QStringLiteral("test")),
        QStringLiteral("Noted, Bob."));
}

TEST_F(ProviderSend, SkipReasons)
{
    struct Case
    {
        const char* name;
        AIProviderEnum kind;
        bool skipFlag;
        RedactionPolicy policy;
        std::optional<QString> reason;
    };
    const Case cases[] = {
        { "skip flag", AIProviderEnum::openAI, true, { true, QStringLiteral("global-on") },
            QStringLiteral("skip-redaction-flag") },
        { "brain forced off", AIProviderEnum::openAI, false, { false, QStringLiteral("brain-forced-off") },
            QStringLiteral("brain-forced-off") },
        { "global off", AIProviderEnum::openAI, false, { false, QStringLiteral("global-off") },
            QStringLiteral("global-off") },
        { "local server", AIProviderEnum::offlineAI, false, { true, QStringLiteral("global-on") },
            QStringLiteral("offline-or-local-provider") },
        { "on-device", AIProviderEnum::corvaneOffline, false, { true, QStringLiteral("global-on") },
            QStringLiteral("offline-or-local-provider") },
        { "custom AI is redacted", AIProviderEnum::lmStudio, false, { true, QStringLiteral("global-on") },
            std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        redactor.policy = c.policy;
        auto provider = this->provider(c.kind);
        provider->setSkipRedaction(c.skipFlag);
        EXPECT_EQ(provider->redactionSkipReason(), c.reason);
        EXPECT_EQ(provider->redactOutboundTextIfNeeded(QStringLiteral("Alice"), QStringLiteral("t"))
                == QStringLiteral("Alice"),
            c.reason.has_value());
        EXPECT_EQ(provider->lastRedactionSummary().has_value(), !c.reason.has_value());
    }
    auto provider = this->provider();
    provider->setRedactionBrainId(QStringLiteral("   "));
    EXPECT_EQ(provider->currentRedactionBrainId(), QStringLiteral("default"));
}

// A conversation outlives the program's redactor when it resumes after a wait: from then on it
// neither lets text leave (as it would if it took the redactor for "off") nor puts anything back.
// One given no redactor at all is simply off.
TEST(ConversationRedactionAtQuit, OneWhoseRedactorWentStopsEveryUseButOneWithoutARedactorIsOff)
{
    auto redactor = std::make_shared<FakeRedactor>();
    ConversationRedaction conversation(redactor);
    const ConversationRedaction::Outbound sent
        = conversation.redactOutbound(QStringLiteral("Alice called"), QStringLiteral("t"), QStringLiteral("s"), false);
    EXPECT_EQ(sent.text, QStringLiteral("PERSON_1 called"));
    EXPECT_EQ(
        conversation.restore(QStringLiteral("PERSON_1 agreed"), QStringLiteral("t")), QStringLiteral("Alice agreed"));
    ConversationRedaction copy = conversation.forCopy();
    redactor.reset();

    const std::pair<const char*, std::function<void()>> uses[] = {
        { "restore",
            [&] {
                conversation.restore(QStringLiteral("PERSON_1 agreed"), QStringLiteral("t"));
            } },
        { "history",
            [&] {
                std::vector<wire::Message> messages { { QStringLiteral("system"), QStringLiteral("Be brief.") },
                    { QStringLiteral("user"), QStringLiteral("Bob called") } };
                conversation.redactMessages(messages);
            } },
        { "new text",
            [&] {
                conversation.redactOutbound(
                    QStringLiteral("Bob called"), QStringLiteral("t"), QStringLiteral("s"), false);
            } },
        { "tool text",
            [&] {
                conversation.redactForToolCalling(QStringLiteral("Bob"), false);
            } },
        { "skip reason",
            [&] {
                conversation.skipReason(false);
            } },
        { "a copy's new text",
            [&] {
                copy.redactForToolCalling(QStringLiteral("Bob"), false);
            } },
    };
    for (const auto& [name, use] : uses) {
        SCOPED_TRACE(name);
        try {
            use();
            ADD_FAILURE() << "used a redactor that went";
        } catch (const AppException& e) {
            EXPECT_EQ(e.error().message(), programQuittingError().message());
        }
    }
    EXPECT_TRUE(conversation.redactorGone());

    ConversationRedaction off;
    EXPECT_FALSE(off.redactorGone());
    EXPECT_EQ(off.skipReason(false), QStringLiteral("global-off"));
    EXPECT_EQ(off.redactOutbound(QStringLiteral("Alice"), QStringLiteral("t"), QStringLiteral("s"), false).text,
        QStringLiteral("Alice"));
    EXPECT_EQ(ConversationRedaction(std::weak_ptr<ProviderRedactor>()).skipReason(false), QStringLiteral("global-off"));
}

} // namespace

namespace {

// The real redaction core behind a provider: the server sees placeholders only, the user the names.
TEST_F(ProviderSend, ProgramRedactorKeepsNamesOffTheWireAndRestoresThem)
{
    ProgramRedaction program(dir.path(), 256);
    changeEnvironment([&program](ProviderEnvironment& env) { env.redactor = program.redactor; });

    server.on("POST", completions, ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 will call you."))));
    auto provider = this->provider();
    provider->setRedactionContextId(QStringLiteral("thread-1"));
    EXPECT_EQ(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("Ask Alice to call me")))).reply,
        QStringLiteral("Alice will call you."));
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_FALSE(requests()[0].body.contains("Alice")) << requests()[0].body.constData();
    EXPECT_TRUE(requests()[0].body.contains("PERSON_1")) << requests()[0].body.constData();
    ASSERT_TRUE(provider->lastRedactionSummary());
    EXPECT_EQ(provider->lastRedactionSummary()->totalCount, 1);
}

// Redaction switched off for the brain while its answer is under way: the answer still gets its
// real values back, or it would keep the placeholders in the chat for good.
TEST_F(ProviderSend, AnAnswerToARedactedRequestIsRestoredAfterRedactionIsTurnedOff)
{
    ProgramRedaction program(dir.path(), 256);
    const QUuid brain = QUuid::createUuid();
    program.brains->setBrains({ { brain, QStringLiteral("Private"), qint16(BrainSmartRedactionMode::useGlobal) } });
    changeEnvironment([&program](ProviderEnvironment& env) { env.redactor = program.redactor; });

    std::shared_ptr<BrainDirectorySnapshot> brains = program.brains;
    server.respond("POST", completions, [brains, brain](const RecordedRequest&) {
        brains->setBrains({ { brain, QStringLiteral("Private"), qint16(BrainSmartRedactionMode::disableForBrain) } });
        return ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 will call you.")));
    });
    auto provider = this->provider();
    provider->setRedactionBrainId(QStringLiteral("Private"));
    provider->setRedactionContextId(QStringLiteral("thread-1"));
    EXPECT_EQ(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("Ask Alice to call me")))).reply,
        QStringLiteral("Alice will call you."));
    ASSERT_EQ(requests().size(), 1u);
    EXPECT_FALSE(requests()[0].body.contains("Alice")) << requests()[0].body.constData();

    // With redaction off from the start nothing was replaced, and nothing is put back either.
    server.on("POST", completions, ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 is a placeholder."))));
    provider->setRedactionContextId(QStringLiteral("thread-2"));
    EXPECT_EQ(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("Ask Bob")))).reply,
        QStringLiteral("PERSON_1 is a placeholder."));
    EXPECT_TRUE(requests()[1].body.contains("Ask Bob")) << requests()[1].body.constData();
}

// Other conversations push this one out of the redactor's cache; the provider's history still
// carries PERSON_1 for Alice, so Bob must become PERSON_2.
TEST_F(ProviderSend, AConversationKeepsItsPlaceholdersWhileOtherScopesComeAndGo)
{
    ProgramRedaction program(dir.path(), 1);
    changeEnvironment([&program](ProviderEnvironment& env) { env.redactor = program.redactor; });

    server.on("POST", completions, ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 will call you."))));
    server.on("POST", completions, ScriptedResponse::json(wholeReply(QStringLiteral("PERSON_1 and PERSON_2 agree."))));
    auto provider = this->provider();
    EXPECT_EQ(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("Ask Alice to call me")))).reply,
        QStringLiteral("Alice will call you."));
    program.redactor->redact(QStringLiteral("Bob"), QStringLiteral("default"), QStringLiteral("another chat"));

    EXPECT_EQ(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("And Bob too")))).reply,
        QStringLiteral("Alice and Bob agree."));
    ASSERT_EQ(requests().size(), 2u);
    EXPECT_TRUE(requests()[1].body.contains("And PERSON_2 too")) << requests()[1].body.constData();
    EXPECT_TRUE(requests()[1].body.contains("Ask PERSON_1 to call me")) << requests()[1].body.constData();
}

/// The person placeholders a request body holds.
QSet<QString> personPlaceholdersOf(const QByteArray& body)
{
    static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
    QSet<QString> found;
    for (const QRegularExpressionMatch& m : placeholder.globalMatch(QString::fromUtf8(body))) {
        found.insert(m.captured());
    }
    return found;
}

// "Frank" in one turn, "Mr. Osei" in the next, then "Frank Osei": that request and the next carry the earlier turns and
// their answers again with the one placeholder the full name took, and the answers given before still come back with
// the names as written, a later answer with the name the user last called him by; in a fresh conversation a question
// with the forms apart beside a passage that names the person in full leaves as one placeholder too.
TEST_F(ProviderSend, FormsOfOnePersonMetApartLeaveAsOnePlaceholderOnceTheFullNameComes)
{
    using namespace Qt::StringLiterals;
    ProgramRedaction program(dir.path(),
        std::make_shared<PIIDetector>(std::make_shared<GazetteerLanguageTagger>(),
            std::make_shared<Cld2LanguageIdentifier>(), std::make_shared<PatternDataDetector>()));
    changeEnvironment([&program](ProviderEnvironment& env) { env.redactor = program.redactor; });
    for (const char* reply : { "PERSON_1 wrote it.", "Mr. PERSON_2 reviewed it.", "Yes, PERSON_2 did both.",
             "PERSON_2 will send it.", "Noted." }) {
        server.on("POST", completions, ScriptedResponse::json(wholeReply(QString::fromUtf8(reply))));
    }
    auto provider = this->provider();
    provider->setRedactionContextId(QStringLiteral("thread-1"));
    QStringList shown;
    for (const char* turn : { "Frank wrote the plan on Monday.", "Mr. Osei reviewed it on Tuesday.",
             "So Frank Osei both wrote and reviewed it?", "Then ask Frank to send it." }) {
        shown << QCoro::waitFor(attempt(provider->sendMessage(QString::fromUtf8(turn)))).reply;
    }
    EXPECT_EQ(shown.join(u" | "_s).toStdString(),
        "Frank wrote it. | Mr. Osei reviewed it. | Yes, Frank Osei did both. | Frank will send it.");
    ASSERT_EQ(requests().size(), 4u);
    EXPECT_EQ(personPlaceholdersOf(requests()[1].body), QSet<QString>({ u"PERSON_1"_s, u"PERSON_2"_s }));
    for (std::size_t i = 2; i < 4; ++i) {
        const QByteArray body = requests()[i].body;
        EXPECT_EQ(personPlaceholdersOf(body), QSet<QString>({ u"PERSON_2"_s })) << body.constData();
        EXPECT_TRUE(body.contains("PERSON_2 wrote the plan on Monday.")) << body.constData();
        EXPECT_TRUE(body.contains("PERSON_2 wrote it.")) << body.constData();
        for (const char* name : { "Frank", "Osei" }) {
            EXPECT_FALSE(body.contains(name)) << body.constData();
        }
    }
    // An answer given before the join, read again, and the first turn as it leaves now.
    EXPECT_EQ(provider->deAnonymizeIfNeeded(u"PERSON_1 wrote the plan on Monday."_s, u"test"_s),
        u"Frank wrote the plan on Monday."_s);
    EXPECT_EQ(provider->deAnonymizeIfNeeded(u"PERSON_2 wrote the plan on Monday."_s, u"test"_s),
        u"Frank wrote the plan on Monday."_s);

    auto fresh = this->provider();
    fresh->setRedactionContextId(QStringLiteral("thread-2"));
    const QString question = u"Did Frank send the plan to Mr. Osei?"_s + programText::ours(u"\n\nPassage:\n"_s)
        + u"Frank Osei wrote the plan."_s;
    QCoro::waitFor(attempt(fresh->sendMessage(question)));
    ASSERT_EQ(requests().size(), 5u);
    const QByteArray body = requests()[4].body;
    EXPECT_EQ(personPlaceholdersOf(body).size(), 1) << body.constData();
    EXPECT_FALSE(body.contains("Frank") || body.contains("Osei")) << body.constData();
    ASSERT_TRUE(fresh->lastRedactionSummary());
    EXPECT_EQ(fresh->lastRedactionSummary()->totalCount, 1);
}

/// The user's saved tones by title.
struct SavedTones : ToneRepository
{
    std::optional<QStringList> examplesForTone(const QString& title) const override
    {
        return title == u"In my voice" ? std::optional<QStringList>(QStringList { u"Alice signs every letter."_qs })
                                       : std::nullopt;
    }
};

// The tone joins the system message. A saved tone's samples are the user's writing and leave redacted;
// the program's own prompt ("Bob" standing for any word of it the detector could take for a name) and
// the tone's instruction leave as written, and a system message the user wrote is redacted as before.
TEST_F(ProviderSend, AToneInTheSystemMessageLeavesOnlyTheUsersWritingRedacted)
{
    ProgramRedaction program(dir.path(), 256);
    changeEnvironment([&program](ProviderEnvironment& env) {
        env.redactor = program.redactor;
        env.tones = std::make_shared<SavedTones>();
    });
    const QString instruction = u"Given the following sample text, please analyze and identify its distinctive "
                                u"stylistic elements in terms of tone, vocabulary, sentence structure, rhetorical "
                                u"devices, and pacing. Then use it rewrite the given input. Do not include any other "
                                u"messages or analytical information.\n# Sample Text Follows\n"_qs;
    const QString samples = QRegularExpression::escape(instruction)
        + u"Example 1 :(PERSON_\\d+) signs every letter\\.\n\n# Sample Text Ends\n"_qs;
    // The prompt first, the instruction about placeholders after it, then the tone.
    struct Case
    {
        const char* name;
        bool usersSystem;
        QString tone;
        QString prompt;
        QString toneSent;
    };
    const Case cases[] = {
        { "the program's prompt and a saved tone", false, u"In my voice"_qs, u"You are Bob, a writing assistant\\."_qs,
            samples },
        { "the user's prompt and a saved tone", true, u"In my voice"_qs,
            u"You are PERSON_\\d+, a writing assistant\\."_qs, samples },
        { "the program's prompt and a built-in tone", false, u"Casual"_qs, u"You are Bob, a writing assistant\\."_qs,
            u"I want you to respond in a Casual tone\\.\n"_qs },
    };
    // The answer names whom the question named, by the placeholder the question gave her.
    server.respond("POST", completions, [](const RecordedRequest& request) {
        const QRegularExpressionMatch asked
            = QRegularExpression(u"Write to (PERSON_\\d+)\\."_qs).match(QString::fromUtf8(request.body));
        return ScriptedResponse::json(wholeReply(asked.captured(1) + u" will sign it."_qs));
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::size_t before = requests().size();
        auto provider = this->provider(AIProviderEnum::openAI, u"gpt-4o"_qs, u"You are Bob, a writing assistant."_qs);
        provider->setSystemMessageIsUsers(c.usersSystem);
        provider->setRedactionContextId(QString::fromUtf8(c.name));
        provider->updateTone(c.tone);

        EXPECT_EQ(
            QCoro::waitFor(attempt(provider->sendMessage(u"Write to Alice."_qs))).reply, u"Alice will sign it."_qs);
        ASSERT_EQ(requests().size(), before + 1);
        EXPECT_FALSE(requests().back().body.contains("Alice")) << requests().back().body.constData();
        const nlohmann::json body = jsonOf(requests().back().body);
        const QString system = QString::fromStdString(body["messages"][0]["content"].get<std::string>());
        const QRegularExpressionMatch sent = QRegularExpression(
            u"^"_qs + c.prompt + u"\n\nYou are analyzing documents [^\n]+ placeholders\\."_qs + c.toneSent + u'$')
                                                 .match(system);
        EXPECT_TRUE(sent.hasMatch()) << system.toStdString();
        if (sent.lastCapturedIndex() == 1) {
            // One person, one placeholder: the samples' Alice is the question's.
            EXPECT_EQ(QString::fromStdString(body["messages"].back()["content"].get<std::string>()),
                u"Write to "_qs + sent.captured(1) + u'.');
        }
    }
}

} // namespace

// ---- where a key may go ----

TEST_F(ProviderSend, AKeyGoesOnlyToTheProvidersOwnAddress)
{
    server.on("POST", completions, ScriptedResponse::json(wholeReply(QStringLiteral("fine"))));
    server.on("POST", QStringLiteral("/proxy/v1/chat/completions"),
        ScriptedResponse::json(wholeReply(QStringLiteral("via proxy"))));

    // An address the user configured for the connection is the provider's own.
    auto custom = this->provider();
    custom->m_endpoint = server.url(QStringLiteral("/proxy/v1/chat/completions"));
    EXPECT_EQ(QCoro::waitFor(attempt(custom->sendMessage(QStringLiteral("q")))).reply, QStringLiteral("via proxy"));

    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<BaseAIProvider>()> make;
    };
    const Case cases[] = {
        { "an endpoint that no longer forms an address keeps the previous request",
            [this] {
                auto provider = this->provider();
                EXPECT_FALSE(QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("first")))).error);
                provider->m_endpoint = QUrl(QStringLiteral("api.example.com:notaport/v1"));
                return std::shared_ptr<BaseAIProvider>(provider);
            } },
        { "a copy whose endpoint does not form an address",
            [this] {
                auto provider = this->provider();
                provider->m_endpoint = QUrl(QStringLiteral("no address at all"));
                return provider->copy();
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::shared_ptr<BaseAIProvider> provider = c.make();
        const std::size_t sent = server.requests().size();

        const std::optional<AppError> whole = QCoro::waitFor(attempt(provider->sendMessage(QStringLiteral("q")))).error;
        const std::optional<AppError> streamed
            = QCoro::waitFor(attemptStream(provider->sendMessageStream(QStringLiteral("q"))));
        const std::optional<AppError> agent
            = QCoro::waitFor(attemptStream(provider->sendAgentStream(QStringLiteral("q"))));

        for (const std::optional<AppError>& error : { whole, streamed, agent }) {
            ASSERT_TRUE(error);
            EXPECT_TRUE(error->message().contains(QStringLiteral("not a valid web address")))
                << error->message().toStdString();
            EXPECT_FALSE(error->message().contains(QStringLiteral("sk-test")));
        }
        EXPECT_EQ(server.requests().size(), sent) << "nothing left";
    }
}

// ---- the OpenAI adapter's two dialects ----

TEST_F(ProviderSend, AStaleRequestIsRebuiltForTheDialectOfTheModelWithItsHeaders)
{
    const QString responsesPath = QStringLiteral("/v1/responses");
    struct Case
    {
        const char* name;
        bool responses;
        QString stalePath;
        QString expectedPath;
        ScriptedResponse reply;
        const char* bodyMember;
    };
    const Case cases[] = {
        { "Responses model with a chat-completions request", true, completions, responsesPath,
            ScriptedResponse::eventStream({ QByteArrayLiteral("event: response.created\n"),
                QByteArrayLiteral("data: {\"type\":\"response.created\",\"sequence_number\":0}\n\n"),
                QByteArrayLiteral("data: {\"type\":\"response.output_text.delta\",\"delta\":\"Hel\"}\n\n"),
                QByteArrayLiteral("data: {\"type\":\"response.output_text.delta\",\"delta\":\"lo\"}\n\n"),
                QByteArrayLiteral("data: {\"type\":\"response.completed\",\"response\":{}}\n\n") }),
            "input" },
        { "chat-completions model with a Responses request", false, responsesPath, completions,
            ScriptedResponse::eventStream({ sseChunk("Hel"), sseChunk("lo"), QByteArrayLiteral("data: [DONE]\n\n") }),
            "messages" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server.on("POST", c.expectedPath, c.reply);
        const std::size_t sentBefore = server.requests().size();
        auto provider = this->provider(AIProviderEnum::openAI, QStringLiteral("gpt-5-mini"));
        provider->responses = c.responses;
        provider->responsesEndpoint = server.url(responsesPath);
        provider->nextEndpointOnce = server.url(c.stalePath);
        provider->appendToHistoryList(QStringLiteral("Is Alice in?"), QStringLiteral("Alice is in."));

        const Drained result
            = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Call Bob")))));

        EXPECT_FALSE(result.error);
        EXPECT_EQ(result.pieces.join(QString()), QStringLiteral("Hello"));
        const std::vector<RecordedRequest> all = server.requests();
        ASSERT_EQ(all.size(), sentBefore + 1);
        const RecordedRequest& request = all.back();
        EXPECT_EQ(request.path, c.expectedPath);
        EXPECT_EQ(request.header("Authorization"), QByteArrayLiteral("Bearer sk-test"));
        const nlohmann::json body = jsonOf(request.body);
        EXPECT_TRUE(body.contains(c.bodyMember));
        EXPECT_FALSE(body.contains("temperature")) << "reasoning models take none in either dialect";
        // The whole conversation is redacted, whichever dialect carries it.
        EXPECT_FALSE(request.body.contains("Alice"));
        EXPECT_FALSE(request.body.contains("Bob"));
        EXPECT_EQ(provider->history().back().content, QStringLiteral("Hello"));
    }
}

TEST_F(ProviderSend, ResponsesStreamLines)
{
    struct Case
    {
        const char* line;
        std::optional<QString> piece;
        std::optional<QString> error;
        bool ended = false;
    };
    const Case cases[] = {
        { R"(data: {"type":"response.output_text.delta","delta":"Hel"})", QStringLiteral("Hel"), std::nullopt },
        { R"(data:    {"type":"response.output_text.delta","delta":"lo"}  )", QStringLiteral("lo"), std::nullopt },
        { "data: [DONE]", std::nullopt, std::nullopt, true },
        { "data:   [DONE]  ", std::nullopt, std::nullopt, true },
        { R"(data: {"type":"response.completed","response":{}})", std::nullopt, std::nullopt, true },
        { "event: response.output_text.delta", std::nullopt, std::nullopt },
        { R"(data: {"type":"response.created"})", std::nullopt, std::nullopt },
        { R"(data: {"type":"response.output_text.delta"})", std::nullopt, std::nullopt },
        // A garbled event lost a part of the answer; an event of a shape the reader does not know
        // is the service's own and is skipped.
        { "data: not json", std::nullopt, unreadablePieceError().message() },
        { R"(data: {"neither":"type nor error"})", std::nullopt, std::nullopt },
        { R"(data: {"error":{"message":"Rate limit reached"}})", std::nullopt, QStringLiteral("Rate limit reached") },
        { R"(data: {"type":"error","code":"server_error","message":"Overloaded"})", std::nullopt,
            QStringLiteral("Overloaded") },
        { R"(data: {"type":"response.failed","response":{"error":{"message":"Server error"}}})", std::nullopt,
            QStringLiteral("Server error") },
    };
    auto provider = this->provider(AIProviderEnum::openAI, QStringLiteral("o3-mini"));
    provider->responses = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const IncomingContent content = provider->getIncomingContent(QByteArray(c.line));
        EXPECT_EQ(content.piece, c.piece);
        EXPECT_EQ(content.error ? std::optional<QString>(content.error->message()) : std::nullopt, c.error);
        EXPECT_EQ(content.ended, c.ended);
    }
    // Another adapter never reads the Responses dialect, whatever it says of its model.
    auto other = this->provider(AIProviderEnum::groq, QStringLiteral("o3-mini"));
    other->responses = true;
    EXPECT_FALSE(
        other->getIncomingContent(QByteArrayLiteral(R"(data: {"type":"response.output_text.delta","delta":"x"})"))
            .piece);
}

// ---- replaying stored lines ----

TEST_F(ProviderSend, ReplayedLinesMergeIntoTheLastAnswer)
{
    const auto line = [](const char* content) {
        return wire::Message(QStringLiteral("assistant"), QString::fromUtf8(sseChunk(content)).trimmed());
    };
    auto provider = this->provider();
    provider->appendToHistoryList(QStringLiteral("q"), QStringLiteral("Start."));

    const Drained replayed = QCoro::waitFor(drain(provider->createStreamFromMessages(
        { line(" more"), wire::Message(QStringLiteral("assistant"), QStringLiteral(": comment")), line(" text") })));
    EXPECT_FALSE(replayed.error);
    EXPECT_EQ(replayed.pieces, (QStringList { QStringLiteral(" more"), QStringLiteral(" text") }));
    ASSERT_EQ(provider->history().size(), 2u);
    EXPECT_EQ(provider->history()[1].content, QStringLiteral("Start.\n more text"));

    // A stored error line ends the replay as a failure and records nothing.
    const Drained failed = QCoro::waitFor(drain(provider->createStreamFromMessages({ line("x"),
        wire::Message(QStringLiteral("assistant"), QStringLiteral(R"(data: {"error":{"message":"Overloaded"}})")) })));
    ASSERT_TRUE(failed.error);
    EXPECT_EQ(failed.error->message(), QStringLiteral("Overloaded"));
    EXPECT_EQ(provider->history()[1].content, QStringLiteral("Start.\n more text"));

    // A stop keeps what was replayed so far.
    const Drained stopped
        = QCoro::waitFor(drain(provider->createStreamFromMessages({ line("A"), line("B"), line("C") }),
            [provider] { provider->stopStream(); }));
    EXPECT_FALSE(stopped.error);
    EXPECT_EQ(stopped.pieces, QStringList { QStringLiteral("A") });
    EXPECT_EQ(provider->history()[1].content, QStringLiteral("Start.\n more text\nA"));
}

namespace {

TEST(ThisComputer, OnlyTheOnDeviceRuntimeAndAnOllamaStyleServerAtALoopbackAddressKeepTextAsWritten)
{
    struct Case
    {
        AIProviderEnum kind;
        const char* root;
        bool stays;
    };
    // The root the user chose is judged by the rule the HTTP client's key check uses: a localhost
    // name or a loopback address is this computer; any other name or address, even this machine's
    // own network address, is another.
    const Case cases[] = {
        { AIProviderEnum::corvaneOffline, nullptr, true },
        { AIProviderEnum::offlineAI, nullptr, true },
        { AIProviderEnum::offlineAI, "http://localhost:11434", true },
        { AIProviderEnum::offlineAI, "http://127.0.0.1:11434", true },
        { AIProviderEnum::offlineAI, "http://[::1]:11434", true },
        { AIProviderEnum::offlineAI, "http://192.168.1.20:11434", false },
        { AIProviderEnum::offlineAI, "http://0.0.0.0:11434", false },
        { AIProviderEnum::offlineAI, "http://ollama.lan:11434", false },
        { AIProviderEnum::offlineAI, "https://ollama.example.com", false },
        // The user's own OpenAI-compatible server and the cloud services are never this computer.
        { AIProviderEnum::lmStudio, nullptr, false },
        { AIProviderEnum::lmStudio, "http://127.0.0.1:1234", false },
        { AIProviderEnum::openAI, nullptr, false },
    };
    for (const Case& c : cases) {
        const std::optional<QUrl> root = c.root ? std::optional<QUrl>(QUrl(QString::fromLatin1(c.root))) : std::nullopt;
        EXPECT_EQ(staysOnThisComputer(c.kind, root), c.stays)
            << aiProvider::rawValue(c.kind).toStdString() << " at " << (c.root ? c.root : "its own address");
    }
}

} // namespace
