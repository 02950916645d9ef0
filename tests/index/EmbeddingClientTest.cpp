/*
 * Checks the embedding records and the OpenAIAPI client, most of it against a local HTTP server
 * that gives scripted answers and keeps the requests it receives. The record tests hand JSON text
 * straight to the readers and compare verdicts and values. The client tests share a fixture whose
 * services all live on that one server, so paths, bodies and authorization headers tell the
 * services apart. Where a request is expected, the answer is scripted before the client is called,
 * and the result and the recorded requests are then read back. The last two tests drive the client
 * through ClientEmbedder, the final one under a VectorStore with a shared pacer.
 */
#include "index/embeddings/EmbeddingRecords.h"
#include "index/embeddings/OpenAIAPI.h"
#include "index/vector/ClientEmbedder.h"
#include "index/vector/VectorStore.h"
#include "testing/AnswersInTurn.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <QUrlQuery>

namespace corvane::embedding_client_test {

using async_test::awaitResult;
using test::ScriptedResponse;
using test::ScriptedServer;

// The parse result is dereferenced without a check, so the text has to be valid JSON. Bodies that
// may fail to parse go through parseJson directly, as the fast reader test does.
Json parsed(const char* text)
{
    return *parseJson(QByteArray(text));
}

TEST(EmbeddingRecords, DecodingIsStrictAboutRequiredKeysAndKinds)
{
    struct Case
    {
        const char* name;
        const char* body;
        bool decodes;
    };
    // The verdict depends on the JSON kind as well as the value: an index written 1.0 is a whole
    // number but a floating-point one, and is refused. In the first case the vector [0.5,1] mixes
    // both number kinds and still decodes.
    const Case cases[] = {
        { "usage without prompt_tokens",
            R"({"object":"list","data":[{"object":"embedding","index":0,"embedding":[0.5,1]}],"model":"m","usage":{"total_tokens":3}})",
            true },
        { "no usage", R"({"object":"list","data":[],"model":"m"})", false },
        { "no model", R"({"object":"list","data":[],"usage":{"total_tokens":1}})", false },
        { "embedding as base64 text",
            R"({"object":"list","data":[{"object":"embedding","index":0,"embedding":"AAAA"}],"model":"m","usage":{"total_tokens":1}})",
            false },
        { "non-integral index",
            R"({"object":"list","data":[{"object":"embedding","index":1.0,"embedding":[]}],"model":"m","usage":{"total_tokens":1}})",
            false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(EmbeddingResponse::fromJson(parsed(c.body)).ok(), c.decodes);
    }
    // Relies on the first case being the one without prompt_tokens, and on that case decoding. A
    // new case belongs after it.
    EXPECT_FALSE(EmbeddingResponse::fromJson(parsed(cases[0].body))->usage.prompt_tokens.has_value());

    // A null code is accepted in an error object, while a numeric one makes the whole object
    // undecodable.
    EXPECT_TRUE(EmbeddingErrorResponse::fromJson(parsed(R"({"error":{"message":"m","code":null}})")).ok());
    EXPECT_FALSE(EmbeddingErrorResponse::fromJson(parsed(R"({"error":{"message":"m","code":429}})")).ok());
    // An empty outer list is a valid contextual answer, but an entry that holds nothing except its
    // own data list is not.
    EXPECT_TRUE(ContextualizedEmbeddingResponse::fromJson(parsed(R"({"data":[],"usage":{"total_tokens":0}})")).ok());
    EXPECT_FALSE(
        ContextualizedEmbeddingResponse::fromJson(parsed(R"({"data":[{"data":[]}],"usage":{"total_tokens":0}})")).ok());
}

// Both readers get the same bytes and have to agree twice: on whether the body decodes and, when
// it does, on every field. A rule loosened or tightened in one reader has to change in the other
// too.
TEST(EmbeddingRecords, TheFastReaderAcceptsExactlyWhatTheStrictReaderAccepts)
{
    struct Case
    {
        const char* name;
        const char* body;
        bool decodes;
    };
    // The batch body is three raw literals joined by the compiler. Its numbers need exact parsing:
    // 1e-300 and 0.30000000000000004 expose a reader that rounds differently, while -0 may be read
    // as 0 or as -0.0, since the two compare equal. The repeated model key yields different
    // records if one reader keeps "first" and the other "second". 18446744073709551615 is 2^64 -
    // 1, beyond the signed 64-bit maximum of 9223372036854775807.
    const Case cases[] = {
        { "a batch",
            R"({"object":"list","data":[{"object":"embedding","index":0,"embedding":[0.1,-2.5e-3,3]},)"
            R"({"object":"embedding","index":1,"embedding":[1e-300,0.30000000000000004,-0]}],)"
            R"("model":"m","usage":{"prompt_tokens":7,"total_tokens":9},"extra":{"ignored":[1,2]}})",
            true },
        { "a null prompt count",
            R"({"object":"list","data":[],"model":"m","usage":{"prompt_tokens":null,"total_tokens":1}})", true },
        { "a key given twice keeps the last",
            R"({"object":"list","model":"first","data":[],"model":"second","usage":{"total_tokens":1}})", true },
        { "no usage", R"({"object":"list","data":[],"model":"m"})", false },
        { "non-integral index",
            R"({"object":"list","data":[{"object":"embedding","index":1.0,"embedding":[]}],"model":"m","usage":{"total_tokens":1}})",
            false },
        { "an integer past the signed range",
            R"({"object":"list","data":[],"model":"m","usage":{"total_tokens":18446744073709551615}})", false },
        { "embedding as base64 text",
            R"({"object":"list","data":[{"object":"embedding","index":0,"embedding":"AAAA"}],"model":"m","usage":{"total_tokens":1}})",
            false },
        { "a number as the model", R"({"object":"list","data":[],"model":3,"usage":{"total_tokens":1}})", false },
        { "an error body", R"({"error":{"message":"slow down","type":"rate_limit"}})", false },
        { "text after the value", R"({"object":"list","data":[],"model":"m","usage":{"total_tokens":1}} x)", false },
        { "not JSON", "<html>busy</html>", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray body(c.body);
        const Result<Json> json = parseJson(body);
        // A body that isn't JSON at all becomes a failed strict result here, so the "not JSON" and
        // trailing text cases count as refusals and no failed parse is dereferenced.
        const Result<EmbeddingResponse> strict
            = json ? EmbeddingResponse::fromJson(*json) : Result<EmbeddingResponse>(json.error());
        // The fast reader returns an optional and gives no reason for a refusal, so the two can be
        // compared by verdict and value but not by error.
        const std::optional<EmbeddingResponse> fast = EmbeddingResponse::fromFastJson(body);
        EXPECT_EQ(strict.ok(), c.decodes);
        EXPECT_EQ(fast.has_value(), c.decodes);
        // Both have to hold a value before they are dereferenced. If just one does, the checks
        // above have already reported the mismatch.
        if (fast && strict) {
            EXPECT_EQ(*fast, *strict);
        }
    }
    // The numbers are read as they were sent, integers too.
    const std::optional<EmbeddingResponse> batch = EmbeddingResponse::fromFastJson(QByteArray(cases[0].body));
    ASSERT_TRUE(batch.has_value());
    // Exact comparison of doubles is right here, because the literal and the sent text stand for
    // the same nearest double. The integer 3 has to arrive as 3.0. Like the line that decodes it,
    // this depends on the batch being the first case.
    EXPECT_EQ(batch->data.at(0).embedding, (QList<double> { 0.1, -2.5e-3, 3.0 }));
    EXPECT_EQ(batch->usage.prompt_tokens, 7);
}

TEST(EmbeddingRecords, BestMessagePrefersTheFirstItemMessage)
{
    struct Case
    {
        const char* name;
        const char* body;
        std::optional<QString> best;
    };
    // The first item that has a message decides, not the first item. With
    // [{},{"message":"second"}] the empty object is passed over and "second" wins. With
    // [{"message":""},{"message":"x"}] the empty text is the first message found, so the search
    // stops there and the result falls back to "top" rather than going on to "x". With neither
    // kind of message the result is nullopt, not an empty string.
    const Case cases[] = {
        { "only message", R"({"message":"top"})", QStringLiteral("top") },
        { "second item has the message", R"({"message":"top","errors":[{},{"message":"second"}]})",
            QStringLiteral("second") },
        { "first item message empty", R"({"message":"top","errors":[{"message":""},{"message":"x"}]})",
            QStringLiteral("top") },
        { "empty errors list", R"({"message":"top","errors":[]})", QStringLiteral("top") },
        { "nothing", R"({})", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each body has to decode for the arrow to be valid, so this also shows that a gateway
        // error with no keys at all is accepted.
        EXPECT_EQ(GatewayEmbeddingErrorResponse::fromJson(parsed(c.body))->bestMessage(), c.best);
    }
}

TEST(EmbeddingRecords, EncodingLeavesOutAnAbsentPromptCount)
{
    const EmbeddingResponse response { QStringLiteral("list"), { { QStringLiteral("embedding"), 0, { 1.5 } } },
        QStringLiteral("m"), { std::nullopt, 4 } };
    const Json json = response.toJson();
    // The missing key is checked by itself because the round trip below can't show it: a null
    // prompt_tokens also decodes, and would give an equal record.
    EXPECT_FALSE(json["usage"].contains("prompt_tokens"));
    EXPECT_EQ(EmbeddingResponse::fromJson(json).value(), response);
}

/// An OpenAI-dialect answer with one vector [i, i] per text.
QByteArray openAIAnswer(int count)
{
    // Starts as an explicit array so that a count of zero would be written as [] and not as null.
    Json data = Json::array();
    for (int i = 0; i < count; ++i) {
        data.push_back(Json { { "object", "embedding" }, { "index", i }, { "embedding", Json::array({ i, i }) } });
    }
    // total_tokens is set to the number of texts, and the vectors are two numbers long whatever
    // dimension a test asks for. A test that stores them needs a dimension of 2.
    return writeJson(
        Json { { "object", "list" }, { "data", data }, { "model", "m" }, { "usage", { { "total_tokens", count } } } });
}

// A contextual answer with a single group. The chunk indexes start at 0 in each answer, wherever
// the range stood in the whole batch, so the client has to shift them itself. The token count is a
// separate argument so that a test can give each range a different one and check the sum.
QByteArray contextualAnswer(int chunks, int tokens)
{
    Json data = Json::array();
    for (int i = 0; i < chunks; ++i) {
        data.push_back(Json { { "embedding", Json::array({ 0.25 }) }, { "index", i } });
    }
    return writeJson(Json { { "data", Json::array({ Json { { "data", data }, { "index", 0 } } }) },
        { "usage", { { "total_tokens", tokens } } } });
}

// GoogleTest builds a new fixture for each test, so scripted answers and recorded requests never
// pass from one test to the next. Within a test they do add up, and loops over cases have to allow
// for that.
class EmbeddingClientTest : public ::testing::Test
{
protected:
    // Three bases are the bare server address, so OpenAI, Tovalo and Voyage requests all land on
    // /v1/embeddings and only the body and key tell them apart. The custom and offline roots carry
    // a path prefix, which makes them visible in the request path.
    EmbeddingEndpoints endpoints()
    {
        EmbeddingEndpoints e;
        e.corvaneBase = server.baseUrl();
        e.openAIBase = server.baseUrl();
        e.voyageBase = server.baseUrl();
        e.customRoot = server.baseUrl().toString() + QStringLiteral("/custom");
        e.offlineRoot = server.baseUrl().toString() + QStringLiteral("/offline");
        // Each provider gets a different key text, so an authorization header shows whose key was
        // sent. Any other provider gets an empty secret.
        e.providerKey = [](AIProviderEnum provider) {
            switch (provider) {
            case AIProviderEnum::openAI:
                return SecretString(QStringLiteral("sk-openai"));
            case AIProviderEnum::lmStudio:
                return SecretString(QStringLiteral("sk-custom"));
            case AIProviderEnum::VoyageAI:
                return SecretString(QStringLiteral("sk-voyage"));
            default:
                return SecretString();
            }
        };
        // Kept apart from the provider keys: the gateway route sends this one in x-api-key.
        e.accountKey = [] {
            return SecretString(QStringLiteral("account-key"));
        };
        return e;
    }

    // The endpoints are taken by value, so a test can adjust its own copy, for example the rate
    // limit notice or the edition flag, before it builds the client.
    OpenAIAPI client(const QString& provider, const QString& model, EmbeddingEndpoints e)
    {
        return OpenAIAPI(http, ModelPreference { provider, model }, std::move(e));
    }

    // Blocks until the asynchronous batch has finished. It asks for 256 dimensions while the
    // scripted vectors hold two numbers, so tests on the standard route also rely on the client
    // not comparing the two.
    Result<EmbeddingResponse> batch(OpenAIAPI& api, const QString& provider, const QString& model, QStringList texts)
    {
        return awaitResult(api.getEmbeddingsBatch(texts, ModelPreference { provider, model }, 256));
    }

    // Declared before the HTTP client because members are destroyed in reverse order: the client
    // goes first, while the server it talks to still exists.
    ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
};

TEST_F(EmbeddingClientTest, BodiesOfTheStandardRoutes)
{
    struct Case
    {
        const char* name;
        QString provider;
        QString model;
        QString sentModel;
        bool dimensions;
        QByteArray authorization;
    };
    // sentModel is what has to appear in the request, which can differ from the model asked for.
    // On the Tovalo route a bare id gains the openai/ prefix, while an id that already has a
    // slash, such as x/y, goes out unchanged. That route also uses the OpenAI key.
    const Case cases[] = {
        { "OpenAI", QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"),
            QStringLiteral("text-embedding-3-small"), true, "Bearer sk-openai" },
        { "Ada has no dimensions", QStringLiteral("OpenAI"), QStringLiteral("text-embedding-ada-002"),
            QStringLiteral("text-embedding-ada-002"), false, "Bearer sk-openai" },
        { "Voyage has no dimensions", QStringLiteral("VoyageAI"), QStringLiteral("voyage-3"),
            QStringLiteral("voyage-3"), false, "Bearer sk-voyage" },
        { "Tovalo prefix", QStringLiteral("Tovalo"), QStringLiteral("text-embedding-3-small"),
            QStringLiteral("openai/text-embedding-3-small"), true, "Bearer sk-openai" },
        { "Tovalo id with a slash kept", QStringLiteral("Tovalo"), QStringLiteral("x/y"), QStringLiteral("x/y"), true,
            "Bearer sk-openai" },
    };
    // One scripted answer serves all five cases, because the server goes on giving the last answer
    // queued for a path. It holds seven vectors to match the seven texts of each batch.
    server.on("POST", QStringLiteral("/v1/embeddings"), ScriptedResponse::json(openAIAnswer(7)));
    QStringList texts;
    for (int i = 0; i < 7; ++i) {
        texts.append(QStringLiteral("text %1").arg(i));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAIAPI api = client(c.provider, c.model, endpoints());
        Result<EmbeddingResponse> result = batch(api, c.provider, c.model, texts);
        ASSERT_TRUE(result.ok()) << result.error().describe().toStdString();
        EXPECT_EQ(result->data.size(), 7);
        // The server still holds the requests of earlier cases, so the last one is the one this
        // case sent. All seven texts have to be in that single request.
        const auto requests = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
        const Json body = *parseJson(requests.back().body);
        EXPECT_EQ(body["input"].size(), 7u);
        EXPECT_EQ(fromStd(body["model"].get<std::string>()), c.sentModel);
        EXPECT_EQ(body.contains("dimensions"), c.dimensions);
        EXPECT_EQ(requests.back().header("authorization"), c.authorization);
    }
}

TEST_F(EmbeddingClientTest, ErrorTextPrecedence)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        int code;
        QString text;
    };
    // The text is chosen in this order: the provider's error.message, the gateway's item message,
    // its top-level message, the plain body, and last a sentence naming the status. A refusal
    // keeps its HTTP status as the code. A 200 that doesn't hold an embedding answer is reported
    // as 400, and when its body is plain text it gets the prefix "Embedding error: ", which the
    // 503 body does not.
    const Case cases[] = {
        { "provider error object", 401, R"({"error":{"message":"bad key","type":"auth"}})", 401,
            QStringLiteral("bad key") },
        { "gateway item", 401, R"({"message":"top","errors":[{"message":"item"}]})", 401, QStringLiteral("item") },
        { "gateway empty errors", 401, R"({"message":"top","errors":[]})", 401, QStringLiteral("top") },
        { "empty body", 401, "", 401, QStringLiteral("Embedding API error (status 401)") },
        { "plain text body", 503, "down", 503, QStringLiteral("down") },
        { "200 with plain text", 200, "not json", 400, QStringLiteral("Embedding error: not json") },
        { "200 with an error object", 200, R"({"error":{"message":"quota"}})", 400, QStringLiteral("quota") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpResponse response;
        response.status = c.status;
        response.body = c.body;
        Result<EmbeddingResponse> result = OpenAIAPI::handleStandardResponse(response, true);
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().domain(), embeddingApiErrorDomain);
        EXPECT_EQ(result.error().code(), c.code);
        EXPECT_EQ(result.error().message(), c.text);
    }
    // An empty body under status 200 has its own wording, unlike the empty 401 above, where the
    // status is the only thing left to report.
    HttpResponse empty200;
    empty200.status = 200;
    EXPECT_EQ(OpenAIAPI::handleStandardResponse(empty200, false).error().message(), QStringLiteral("No data received"));
}

TEST_F(EmbeddingClientTest, AHugeReplyReachesTheErrorAsAShortExcerpt)
{
    // Megabytes that no reader understands, on each road an embedding error is made from: the
    // error (which the banner, the log and each failed file's row carry) quotes only its head.
    const QByteArray huge = QByteArray("<html>overloaded ") + QByteArray(8 * 1024 * 1024, 'z');
    // Unlike the HTML body, this one is valid JSON and decodes, so the long text arrives as a
    // decoded message and has to be shortened on that path as well.
    const QByteArray hugeMessage
        = QByteArray(R"({"error":{"message":")") + QByteArray(8 * 1024 * 1024, 'm') + QByteArray(R"("}})");
    // The size said is the reply's own, not that of an excerpt cut a second time.
    const QString hugeSize = QStringLiteral("… (%1 bytes in all)").arg(huge.size());
    // Counted in characters of the message alone, 8388608 here, without the JSON around it. The
    // plain body is counted in bytes and whole: 17 for "<html>overloaded " plus 8388608, so
    // 8388625.
    const QString messageSize = QStringLiteral("… (%1 characters in all)").arg(8 * 1024 * 1024);
    struct Case
    {
        const char* name;
        int status;
        QByteArray body;
        const char* start;
        QString end;
    };
    const Case cases[] = {
        { "an undecodable answer", 200, huge, "Embedding error: <html>overloaded zzz", hugeSize },
        { "a refusal in plain text", 503, huge, "<html>overloaded zzz", hugeSize },
        { "a refusal whose message is huge", 400, hugeMessage, "mmm", messageSize },
    };
    // Requests take the queued answers in order, one case each.
    for (const Case& c : cases) {
        server.on("POST", QStringLiteral("/v1/embeddings"), ScriptedResponse::json(c.body, c.status));
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenAIAPI api = client(QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"), endpoints());
        Result<EmbeddingResponse> result
            = batch(api, QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"), { QStringLiteral("a") });
        ASSERT_FALSE(result.ok());
        const QString message = result.error().message();
        EXPECT_TRUE(message.startsWith(QString::fromUtf8(c.start))) << message.left(80).toStdString();
        // The bound leaves room for the excerpt, the prefix and the closing size note. The checks
        // on both ends together show that the head is kept and the size note comes last.
        EXPECT_LE(message.size(), 400) << "the error must not carry the reply whole";
        EXPECT_TRUE(message.endsWith(c.end)) << message.right(60).toStdString();
    }
}

/// A refusal that asks to be tried again after `retryAfter`.
ScriptedResponse tooManyRequests(const QByteArray& retryAfter)
{
    // The body is a provider error that decodes, null code included, so an error that ends the
    // retries can open with "Rate limit reached".
    ScriptedResponse busy
        = ScriptedResponse::json(R"({"error":{"message":"Rate limit reached","type":"requests","code":null}})", 429);
    // The value goes out as given, so a test can send either form HTTP allows: a number of seconds
    // or a date.
    busy.headers.push_back({ "Retry-After", retryAfter });
    return busy;
}

TEST_F(EmbeddingClientTest, AServiceThatSaysWhenToComeBackIsWaitedForAndEachWaitIsTold)
{
    // Two refusals and then an answer, one for each form of Retry-After. The client has to send
    // the same batch three times to reach the vector.
    test::answerInTurn(server, "POST", QStringLiteral("/v1/embeddings"),
        { tooManyRequests("1"), tooManyRequests("Wed, 21 Oct 2015 07:28:00 GMT"),
            ScriptedResponse::json(openAIAnswer(1)) });
    // The notice holds a reference to this vector, and the client gets a copy of the endpoints
    // with that notice inside. Declared before the client, the vector outlives it.
    std::vector<RateLimitWait> told;
    EmbeddingEndpoints e = endpoints();
    e.rateLimit.notice = [&told](const RateLimitWait& wait) {
        told.push_back(wait);
    };
    OpenAIAPI api = client(QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"), e);
    Result<EmbeddingResponse> result
        = batch(api, QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"), { QStringLiteral("a") });
    ASSERT_TRUE(result.ok()) << result.error().describe().toStdString();
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size(), 3u);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0].delay, std::chrono::seconds(1));
    // Waits are numbered from 1, and a wait of zero length is still told and counted, as the
    // second entry shows.
    EXPECT_EQ(told[0].wait, 1);
    EXPECT_EQ(told[1].delay, std::chrono::milliseconds(0)) << "a date gone by asks for no wait";
    EXPECT_EQ(told[1].wait, 2);
}

TEST_F(EmbeddingClientTest, ARefusalThatOutlastsTheWaitsOrAsksTooMuchEndsWithAClearError)
{
    // A date gone by asks for no delay, so the case that uses up all the waits doesn't slow the
    // test down.
    const QByteArray past = "Wed, 21 Oct 2015 07:28:00 GMT";
    struct Case
    {
        const char* name;
        std::vector<QByteArray> retryAfter;
        size_t requests;
        const char* advice;
    };
    // Four refusals match the first request plus one after each of the three waits. An hour is too
    // long to wait for at all: 3600 seconds end the batch after one request, and the error gives
    // the time as 60 minutes.
    const Case cases[] = {
        { "refused after every wait", { past, past, past, past }, 4, "kept limiting requests through 3 waits" },
        { "asks for an hour", { "3600" }, 1, "asked to wait about 60 minutes" },
    };
    // A running total, because the server keeps the requests of both cases: 4 after the first and
    // 4 + 1 = 5 after the second.
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptedResponse> refusals;
        for (const QByteArray& value : c.retryAfter) {
            refusals.push_back(tooManyRequests(value));
        }
        test::answerInTurn(server, "POST", QStringLiteral("/v1/embeddings"), std::move(refusals));
        OpenAIAPI api = client(QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"), endpoints());
        Result<EmbeddingResponse> result
            = batch(api, QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small"), { QStringLiteral("a") });
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().code(), 429);
        // The service's own words come first and the advice follows, so neither hides the other.
        EXPECT_TRUE(result.error().message().startsWith(QStringLiteral("Rate limit reached")));
        EXPECT_TRUE(result.error().message().contains(QString::fromUtf8(c.advice)))
            << result.error().message().toStdString();
        sent += c.requests;
        EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size(), sent);
    }
}

TEST_F(EmbeddingClientTest, LocalServersGetTheirOwnKeysOnlyAndLongTimeouts)
{
    server.on("POST", QStringLiteral("/custom/v1/embeddings"), ScriptedResponse::json(openAIAnswer(1)));
    server.on("POST", QStringLiteral("/offline/v1/embeddings"), ScriptedResponse::json(openAIAnswer(1)));

    // The custom server has to get the key stored for it and not the OpenAI one, which the
    // different key texts make visible.
    OpenAIAPI custom = client(QStringLiteral("Custom AI"), QStringLiteral("nomic"), endpoints());
    ASSERT_TRUE(batch(custom, QStringLiteral("Custom AI"), QStringLiteral("nomic"), { QStringLiteral("a") }).ok());
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/custom/v1/embeddings")).back().header("authorization"),
        "Bearer sk-custom");
    EXPECT_EQ(custom.timeouts().request, std::chrono::seconds(300));

    OpenAIAPI offline = client(QStringLiteral("Offline AI"), QStringLiteral("nomic"), endpoints());
    ASSERT_TRUE(batch(offline, QStringLiteral("Offline AI"), QStringLiteral("nomic"), { QStringLiteral("a") }).ok());
    // The offline server gets no authorization header at all, not one with an empty key.
    EXPECT_TRUE(
        server.requestsTo("POST", QStringLiteral("/offline/v1/embeddings")).back().header("authorization").isEmpty());
    EXPECT_EQ(offline.timeouts().resource, std::chrono::seconds(600));

    // Only the host changes, and no request is sent. The same provider then falls from 300 to 120
    // seconds, so the long timeout depends on where the server is and not just on the provider's
    // name.
    EmbeddingEndpoints remote = endpoints();
    remote.customRoot = QStringLiteral("https://models.example.org");
    EXPECT_EQ(client(QStringLiteral("Custom AI"), QStringLiteral("nomic"), remote).timeouts().request,
        std::chrono::seconds(120));
    // The OpenAI route keeps the shorter resource timeout of 180 seconds, against 600 for the
    // offline server, even though its base is the local test server here.
    EXPECT_EQ(client(QStringLiteral("OpenAI"), QStringLiteral("m"), endpoints()).timeouts().resource,
        std::chrono::seconds(180));
}

TEST_F(EmbeddingClientTest, GatewayRequestCarriesTheAccountKeyAndARandomRoute)
{
    server.on("POST", QStringLiteral("/ai/embeddings"), ScriptedResponse::json(openAIAnswer(1)));
    OpenAIAPI api = client(QStringLiteral("Corvane"), QStringLiteral("text-embedding-3-small"), endpoints());
    // Uses the single-text call, so the gateway route is covered for queries as well.
    ASSERT_TRUE(
        awaitResult(api.getEmbeddings(QStringLiteral("q"),
                        ModelPreference { QStringLiteral("Corvane"), QStringLiteral("text-embedding-3-small") }, 256))
            .ok());
    const auto request = server.requestsTo("POST", QStringLiteral("/ai/embeddings")).back();
    EXPECT_EQ(request.header("x-api-key"), "account-key");
    // The value is picked at random, so the test can only check that it is one of the two allowed,
    // never which one.
    const QString r = QUrlQuery(request.query).queryItemValue(QStringLiteral("r"));
    EXPECT_TRUE(r == u"1" || r == u"2") << r.toStdString();
}

// Every OpenAI-style service may tell its limit, a user's own server as much as OpenAI; the feed
// also hears that this one runs on this computer.
TEST_F(EmbeddingClientTest, RateLimitHeadersOfEveryOpenAIStyleServiceAreFedOncePerClient)
{
    const struct
    {
        const char* provider;
        const char* path;
    } cases[] = {
        { "OpenAI", "/v1/embeddings" },
        { "Custom AI", "/custom/v1/embeddings" },
        { "Offline AI", "/offline/v1/embeddings" },
        { "VoyageAI", "/v1/embeddings" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.provider);
        ScriptedResponse answer = ScriptedResponse::json(openAIAnswer(1));
        answer.headers.push_back({ "x-ratelimit-limit-requests", "3000" });
        server.on("POST", QString::fromUtf8(c.path), answer);
        // Created anew for each case, as is the client, so one entry per case means one feed per
        // client.
        QStringList fed;
        EmbeddingEndpoints e = endpoints();
        // Packs the provider, the limit and the local flag into one string, for example "OpenAI
        // 3000 here", so that a single comparison covers all three and the number of calls.
        e.rateLimitFeed = [&fed](const ModelPreference& preference, QMap<QString, QString> headers, bool local) {
            fed.append(preference.provider + u' ' + headers.value(QStringLiteral("x-ratelimit-limit-requests"))
                + (local ? QStringLiteral(" here") : QStringLiteral(" away")));
        };
        const QString provider = QString::fromUtf8(c.provider);
        OpenAIAPI api = client(provider, QStringLiteral("m"), e);
        ASSERT_TRUE(batch(api, provider, QStringLiteral("m"), { QStringLiteral("a") }).ok());
        // The second answer carries the same header, but the list has to stay at one entry. Both
        // batches have to succeed for that to mean anything.
        ASSERT_TRUE(batch(api, provider, QStringLiteral("m"), { QStringLiteral("b") }).ok());
        EXPECT_EQ(fed, QStringList { provider + QStringLiteral(" 3000 here") });
    }
}

TEST_F(EmbeddingClientTest, RetiredAdaInTheTovaloEditionFailsWithoutARequest)
{
    // The refusal depends on the edition flag, which endpoints() leaves untouched. It is made
    // before anything is sent, so the 410 comes from the client and not from the server, where no
    // answer is scripted.
    EmbeddingEndpoints e = endpoints();
    e.tovaloEdition = true;
    OpenAIAPI api = client(QStringLiteral("Tovalo"), QStringLiteral("openai/text-embedding-ada-002"), e);
    Result<EmbeddingResponse> result = batch(
        api, QStringLiteral("Tovalo"), QStringLiteral("openai/text-embedding-ada-002"), { QStringLiteral("a") });
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().domain(), QStringLiteral("Embedding"));
    EXPECT_EQ(result.error().code(), 410);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(EmbeddingClientTest, ContextualBatchWalksRangesOfFiftyAndPlacesVectorsByIndex)
{
    // The answers are queued in the order the ranges have to be sent: 120 texts make 50, 50 and
    // 20. If the ranges went out in another order, the number of vectors would no longer match the
    // texts.
    server.on("POST", QStringLiteral("/ai/embeddings-context-3"), ScriptedResponse::json(contextualAnswer(50, 10)));
    server.on("POST", QStringLiteral("/ai/embeddings-context-3"), ScriptedResponse::json(contextualAnswer(50, 20)));
    server.on("POST", QStringLiteral("/ai/embeddings-context-3"), ScriptedResponse::json(contextualAnswer(20, 5)));
    QStringList texts;
    for (int i = 0; i < 120; ++i) {
        texts.append(QStringLiteral("t%1").arg(i));
    }
    OpenAIAPI api = client(QStringLiteral("Corvane"), QStringLiteral("advanced-context-3"), endpoints());
    Result<EmbeddingResponse> result
        = batch(api, QStringLiteral("Corvane"), QStringLiteral("advanced-context-3"), texts);
    ASSERT_TRUE(result.ok()) << result.error().describe().toStdString();
    ASSERT_EQ(result->data.size(), 120);
    for (int i = 0; i < 120; ++i) {
        // Each answer numbers its chunks from 0, so the client has to add the start of the range:
        // index 0 of the second answer becomes 50, and index 19 of the third becomes 100 + 19 =
        // 119.
        EXPECT_EQ(result->data[i].index, i);
    }
    // The sum over the three ranges, 10 + 20 + 5.
    EXPECT_EQ(result->usage.total_tokens, 35);
    // The contextual answers carry no model, so this name is put in by the client, and it differs
    // from the one the caller asked for.
    EXPECT_EQ(result->model, QStringLiteral("voyage-context-3"));
    const auto requests = server.requestsTo("POST", QStringLiteral("/ai/embeddings-context-3"));
    ASSERT_EQ(requests.size(), 3u);
    QList<size_t> sizes;
    for (const auto& request : requests) {
        const Json body = *parseJson(request.body);
        // The texts of a range travel as one inner list, so the range size is the length of
        // inputs[0] and not of inputs.
        sizes.append(body["inputs"][0].size());
        EXPECT_EQ(body["input_type"], "document");
        // This route takes no query, unlike the gateway's plain embeddings route, which carries a
        // route value.
        EXPECT_TRUE(request.query.isEmpty());
    }
    EXPECT_EQ(sizes, (QList<size_t> { 50, 50, 20 }));
}

TEST_F(EmbeddingClientTest, ContextualRangeThatKeepsFailingShrinksThenFailsTheWholeBatch)
{
    // A single scripted refusal answers every attempt, since the last answer repeats. The body
    // isn't JSON, so its plain text ends up in the error.
    server.on("POST", QStringLiteral("/ai/embeddings-context-3"), ScriptedResponse::json("too long", 400));
    QStringList texts(60, QStringLiteral("t"));
    OpenAIAPI api = client(QStringLiteral("Corvane"), QStringLiteral("advanced-context-3"), endpoints());
    Result<EmbeddingResponse> result
        = batch(api, QStringLiteral("Corvane"), QStringLiteral("advanced-context-3"), texts);
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), 400);
    EXPECT_EQ(result.error().message(), QStringLiteral("Embedding V API error after 3 retries: too long"));
    QList<size_t> sizes;
    for (const auto& request : server.requestsTo("POST", QStringLiteral("/ai/embeddings-context-3"))) {
        sizes.append((*parseJson(request.body))["inputs"][0].size());
    }
    // One first attempt and three retries, each with fewer texts than the one before. The last 10
    // of the 60 texts are never reached as a range of their own: once the first range gives up,
    // the whole batch fails without a partial result.
    EXPECT_EQ(sizes, (QList<size_t> { 50, 42, 35, 29 }));

    // No texts is a success with no vectors, not an error, and it sends nothing: the request count
    // stays at the 4 of the failed batch.
    OpenAIAPI empty = client(QStringLiteral("Corvane"), QStringLiteral("advanced-context-3"), endpoints());
    Result<EmbeddingResponse> none = batch(empty, QStringLiteral("Corvane"), QStringLiteral("advanced-context-3"), {});
    ASSERT_TRUE(none.ok());
    EXPECT_TRUE(none->data.isEmpty());
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/ai/embeddings-context-3")).size(), 4u);
}

TEST_F(EmbeddingClientTest, OnDeviceRouteWithoutAnEngineSaysSo)
{
    // The endpoints of the fixture name no on-device engine, so the failure carries the route's
    // own domain and code rather than those of an HTTP reply.
    OpenAIAPI api = client(QStringLiteral("Corvane Offline"), QStringLiteral("bge"), endpoints());
    Result<EmbeddingResponse> result
        = batch(api, QStringLiteral("Corvane Offline"), QStringLiteral("bge"), { QStringLiteral("a") });
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().domain(), QStringLiteral("CorvaneOffline"));
    EXPECT_EQ(result.error().code(), -2);
}

TEST_F(EmbeddingClientTest, TheStoreAndRetrievalSeamsUseTheClient)
{
    server.on("POST", QStringLiteral("/v1/embeddings"), ScriptedResponse::json(openAIAnswer(2)));
    const ModelPreference preference { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
    ClientEmbedder embedder(std::make_shared<OpenAIAPI>(http, preference, endpoints()));
    Result<EmbeddingResponse> batch
        = awaitResult(embedder.embedBatch({ QStringLiteral("a"), QStringLiteral("b") }, preference, 8));
    ASSERT_TRUE(batch.ok());
    EXPECT_EQ(batch->data.size(), 2);
    // The same two-vector answer is given again for the query, so this also relies on a query
    // accepting more vectors than the one text it sent.
    ASSERT_TRUE(awaitResult(embedder.embedQuery(QStringLiteral("q"), preference, 8)).ok());
    const Json body = *parseJson(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).back().body);
    // A single query is still sent as a list, with one entry, and the dimension given to the
    // embedder reaches the request unchanged.
    EXPECT_EQ(body["input"].size(), 1u);
    EXPECT_EQ(body["dimensions"], 8);
}

TEST_F(EmbeddingClientTest, ARateLimitedBatchIsRetriedAndTheAnswerSetsTheModelsLimit)
{
    // Unlike tooManyRequests, this refusal has no Retry-After, so the reply doesn't say how long
    // to wait before the retry.
    server.on("POST", QStringLiteral("/v1/embeddings"),
        ScriptedResponse::json(R"({"error":{"message":"Rate limit reached","type":"requests","code":null}})", 429));
    ScriptedResponse answer = ScriptedResponse::json(openAIAnswer(2));
    // Written in mixed case on purpose of the check: HTTP header names ignore case, and the limit
    // has to be found all the same.
    answer.headers.push_back({ "X-RateLimit-Limit-Requests", "3000" });
    server.on("POST", QStringLiteral("/v1/embeddings"), answer);

    const ModelPreference preference { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };
    // One pacer is shared by the feed and the store, so a limit learned from an answer applies to
    // the batches the store sends next. The feed keeps its own shared pointer and so keeps the
    // pacer alive as long as the client.
    auto pacer = std::make_shared<EmbeddingRateLimiterManager>(
        EmbeddingRateLimiterManager::Options { std::make_shared<ManualPacingScheduler>() });
    EmbeddingEndpoints e = endpoints();
    e.rateLimitFeed = [pacer](const ModelPreference& fed, QMap<QString, QString> headers, bool local) {
        pacer->updateRateLimitFromHeaders(fed, headers, local);
    };
    auto embedder = std::make_shared<ClientEmbedder>(std::make_shared<OpenAIAPI>(http, preference, e));
    // Declared before the store, so the directory is removed only after the store has been
    // destroyed.
    QTemporaryDir dir;
    VectorStore::Options options;
    options.preference = preference;
    // Matches the two numbers in each vector that openAIAnswer writes.
    options.existingDimension = 2;
    options.pacer = pacer;
    auto store = VectorStore::open(dir.filePath(QStringLiteral("b")), options);
    Document a;
    a.id = QStringLiteral("a");
    a.content.page_content = QStringLiteral("alpha");
    a.content.metadata.source = QStringLiteral("/s");
    // Copied before the id and text are changed, so both documents keep the source "/s", the same
    // path their group is filed under below.
    Document b = a;
    b.id = QStringLiteral("b");
    b.content.page_content = QStringLiteral("beta");

    Result<AddOutcome> added = awaitResult(store->addDocumentsBatch({ { QStringLiteral("/s"), { a, b } } }, embedder));
    ASSERT_TRUE(added.ok()) << added.error().describe().toStdString();
    EXPECT_EQ(added->added, 2);
    // One refused request and one retry. The count also shows that both documents travelled in a
    // single batch, because separate requests would have made more.
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size(), 2u);
    EXPECT_EQ(store->vectorCount(), 2);
    // The limit comes from the header of the accepted answer, having passed from the client
    // through the feed to the pacer.
    EXPECT_EQ(pacer->limitFor(preference), std::optional<int>(3000));
    EXPECT_EQ(pacer->freeGateSlots(), 4) << "the refused request and its retry both gave their place back";
}

} // namespace corvane::embedding_client_test
