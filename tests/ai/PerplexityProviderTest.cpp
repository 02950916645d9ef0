/*
 * Checks the Perplexity adapter at two levels: single reply lines passed straight to
 * getIncomingContent, and complete sends through the scripted local server. Even a streamed send
 * gets one whole JSON reply here, which the same line reader turns into a single piece of text,
 * with any thinking removed, or into an error. Model lists and token limits come from the
 * catalogue, so setup succeeds or fails without any request.
 */
#include "ai/cloud/PerplexityAIProvider.h"

#include "CloudServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

class PerplexityProviderTest : public ::testing::Test, public CloudServiceFixture
{
protected:
    std::shared_ptr<PerplexityAIProvider> make(const QString& model = QStringLiteral("sonar"))
    {
        return std::make_shared<PerplexityAIProvider>(environment, options(AIProviderEnum::perplexity, model), root());
    }

    /// A reply document; `delta` absent when null.
    static QByteArray reply(const char* message, const char* delta = nullptr, const char* finish = "stop")
    {
        // The message is present in every reply, and delta and finish_reason are optional. That
        // lets a case offer both texts at once and show which one the reader picks.
        nlohmann::json choice { { "index", 0 }, { "message", { { "role", "assistant" }, { "content", message } } } };
        // Tests the pointer, not the text: an empty string still produces a delta member with
        // empty content, which is a different case from no delta at all.
        if (delta) {
            choice["delta"] = { { "role", "assistant" }, { "content", delta } };
        }
        if (finish) {
            choice["finish_reason"] = finish;
        }
        return QByteArray::fromStdString(
            nlohmann::json { { "id", "p1" }, { "model", "sonar" }, { "created", 1700000000 },
                { "object", "chat.completion" }, { "choices", nlohmann::json::array({ choice }) } }
                .dump());
    }
};

TEST_F(PerplexityProviderTest, AReplyLineGivesItsTextWithoutTheThinking)
{
    struct Case
    {
        const char* name;
        QByteArray line;
        std::optional<QString> piece;
        bool ended;
    };
    // Thinking is cut up to and including the first closing tag, and only then is the rest
    // trimmed: "a</think> b </think> c" leaves "b </think> c", while " spaced" without a tag keeps
    // its blank. The first and fourth rows both lack a finish reason, but only the first, with its
    // text in a delta, leaves the answer open.
    const Case cases[] = {
        { "delta wins over message", "data: " + reply("whole", "delta", nullptr), QStringLiteral("delta"), false },
        { "empty delta gives the message", "data: " + reply("whole", ""), QStringLiteral("whole"), true },
        { "no delta gives the message", "data: " + reply("whole"), QStringLiteral("whole"), true },
        { "a whole reply without prefix", reply("whole", nullptr, nullptr), QStringLiteral("whole"), true },
        { "thinking is cut and the answer trimmed", reply("<think>plan</think>\n\n  The answer  \n"),
            QStringLiteral("The answer"), true },
        { "only the first closing tag counts", reply("a</think> b </think> c"), QStringLiteral("b </think> c"), true },
        { "text without thinking is left as it is", reply(" spaced\n"), QStringLiteral(" spaced\n"), true },
        { "closing marker", "data: [DONE]", std::nullopt, true },
        { "empty line", "", std::nullopt, false },
        { "no choices", R"({"id":"p1","model":"sonar","created":1,"object":"chat.completion","choices":[]})",
            std::nullopt, true },
    };
    // One adapter reads all the lines. The empty line comes right after the closing marker and
    // must still report ended as false, so no state is carried from line to line.
    auto provider = make();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const IncomingContent content = provider->getIncomingContent(c.line);
        EXPECT_FALSE(content.error);
        EXPECT_EQ(content.piece, c.piece);
        EXPECT_EQ(content.ended, c.ended);
    }
}

TEST_F(PerplexityProviderTest, AnErrorLineEndsTheAnswerAsAFailure)
{
    auto provider = make();
    // The error member is found whether it is an object or a plain string, and whatever the case
    // of its name.
    for (const QByteArray& line :
        { QByteArrayLiteral(R"(data: {"error":{"message":"Invalid model 'x'","type":"invalid_model"}})"),
            QByteArrayLiteral(R"({"ERROR":"quota exceeded"})") }) {
        SCOPED_TRACE(line.toStdString());
        const IncomingContent content = provider->getIncomingContent(line);
        EXPECT_FALSE(content.piece);
        ASSERT_TRUE(content.error);
    }
    // When the error is an object, its message member alone becomes the error text.
    EXPECT_EQ(provider->getIncomingContent(R"(data: {"error":{"message":"Invalid model 'x'"}})").error->message(),
        QStringLiteral("Invalid model 'x'"));

    // No error status is given here, so the failure has to be recognised from the body. No piece
    // is handed out, and the question does not stay in the history either.
    server.on("POST", QStringLiteral("/chat/completions"),
        ScriptedResponse::json(R"({"error":{"message":"Rate limited","code":429}})"));
    const Drained result
        = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Who won?")))));
    ASSERT_TRUE(result.error);
    EXPECT_TRUE(result.pieces.isEmpty());
    EXPECT_TRUE(provider->history().empty());
}

TEST_F(PerplexityProviderTest, AStreamedSendAsksForAWholeReplyWithTheSearchOptions)
{
    // The text after the closing tag is a line break and "Paris.", so one trimmed piece is
    // expected, and the history holds that same text without the thinking.
    server.on("POST", QStringLiteral("/chat/completions"),
        ScriptedResponse::json(reply("<think>search first</think>\nParis.")));
    auto provider = make(QStringLiteral("sonar-reasoning"));
    const Drained result
        = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Capital of France?")))));
    ASSERT_FALSE(result.error) << result.error->describe().toStdString();
    EXPECT_EQ(result.pieces, names({ "Paris." }));
    EXPECT_EQ(provider->history().back().content, QStringLiteral("Paris."));
    const auto requests = server.requestsTo("POST", QStringLiteral("/chat/completions"));
    ASSERT_EQ(requests.size(), 1u);
    expectGoldenRequest(
        requests[0], "perplexity-chat.json", { "accept", "content-type", "Authorization", "User-Agent" });
    // The penalties are integers on the wire, the others keep their fraction.
    EXPECT_TRUE(
        requests[0].body.contains("\"frequency_penalty\":1,") || requests[0].body.contains("\"frequency_penalty\":1}"));
    EXPECT_TRUE(requests[0].body.contains("\"top_p\":0.9"));
}

TEST_F(PerplexityProviderTest, ModelListsAndLimitsComeFromTheCatalogue)
{
    auto provider = make();
    // With an empty catalogue setup answers false, the list stays empty and the token limit falls
    // back to 4096.
    EXPECT_FALSE(awaitResult(provider->setup(ProviderMeta { QString(), QStringLiteral("pplx-key") })));
    EXPECT_TRUE(provider->availableModels().isEmpty());
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("sonar")), 4096);

    // The same adapter is used before and after this line, so the catalogue has to be read when
    // asked, not just at construction. The false on r1-embed keeps it out of the chat list but not
    // out of the full list.
    catalogue->setProviders({ catalogueProvider(
        "Perplexity", { { "sonar", 128000, 8000 }, { "sonar-pro", 200000, 8000 }, { "r1-embed", 0, 0, false } }) });
    EXPECT_TRUE(awaitResult(provider->setup(ProviderMeta { QString(), QStringLiteral("pplx-key") })));
    EXPECT_EQ(provider->availableModels(), names({ "sonar", "sonar-pro", "r1-embed" }));
    EXPECT_EQ(provider->availableChatModels(), names({ "sonar", "sonar-pro" }));
    // The result is the second number of the entry, 8000, not the 128000 before it; the OpenAI
    // adapter returns the first one from the method of this name.
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("sonar")), 8000);
    // The key is not checked with the service.
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
