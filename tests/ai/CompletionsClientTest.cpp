/*
 * Runs a completions client against a scripted local server and compares the recorded requests and
 * the returned results with fixed expectations. A test scripts replies for the paths it expects,
 * builds a client through the fixture, awaits a call and then looks at what the server recorded.
 * The script has to come first, because the reply is needed while the call is being awaited.
 * Server and secret store are shared by the clients of one test, so later requests are counted or
 * indexed after the earlier ones. Some checks call the header and body builders directly and send
 * nothing.
 */
#include "ai/completions/CompletionsClient.h"

#include "foundation/Timeout.h"
#include "platform/AccessKeys.h"
#include "platform/InMemorySecretStore.h"

#include "ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"

#include <QBuffer>

#include <mutex>

#include <gtest/gtest.h>

namespace corvane::completions_client_test {

using namespace completionApi;

namespace {

using async_test::awaitResult;
using test::RecordedRequest;
using test::ScriptedResponse;

// The leading blank in " Done." matters: the reply test expects it back, so a reader that trims
// the choice text would fail there.
const QByteArray completionJson
    = R"({"id":"cmpl-1","created":1,"model":"gpt-3.5-turbo-instruct","choices":[{"text":" Done.","index":0,"finish_reason":"stop"}]})";

// Supplies clients wired to the scripted server, the redactor and a secret store of its own.
// GoogleTest builds a new fixture object for each test, so a key stored in secrets by one test is
// not there in the next.
class CompletionsClientTest : public ::testing::Test, public test::ProviderFixtureBase
{
protected:
    // Both destinations live on one server and differ only in their path prefix, so the path of a
    // recorded request tells which one the client chose.
    CompletionsEndpoints endpoints() const
    {
        return { server.url(QStringLiteral("/openai")), server.url(QStringLiteral("/backend")) };
    }

    // With no arguments this gives a plain key session that sends "sk-client", the text the log
    // test later searches for. A temporary client used inside awaitResult(...) lives until the
    // whole expression ends, so it outlasts the call it started.
    CompletionsClient client(QString provider = QStringLiteral("OpenAI"),
        std::optional<QString> organization = std::nullopt, bool tovaloEdition = false,
        QString key = QStringLiteral("sk-client"))
    {
        return CompletionsClient(httpHandle, redactorHandle, secrets,
            CompletionsClientSetup {
                std::move(key), std::move(organization), std::move(provider), tovaloEdition, endpoints() });
    }

    static LegacyCompletionRequest prompt(QString text)
    {
        LegacyCompletionRequest request;
        request.engine = EngineId(QStringLiteral("gpt-3.5-turbo-instruct"));
        request.prompt = std::move(text);
        request.sampling = Sampling::temperature(0.5);
        return request;
    }

    // Holds no access key until a test stores one. The backend test without a stored key depends
    // on that, so do not fill it here.
    InMemorySecretStore secrets;
};

TEST_F(CompletionsClientTest, TheProviderChosenAtConstructionDecidesHeadersAndDestination)
{
    // Stored before the loop because the "maker backend" row expects this value in x-api-key. The
    // rows with a key session must not send it.
    ASSERT_TRUE(awaitResult(
        secrets.set(accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(QStringLiteral("maker-key")))));
    // Both paths get a valid reply, so a client that picks the wrong one still receives an answer
    // and is caught by the request count on c.path.
    server.on("POST", QStringLiteral("/openai/v1/completions"), ScriptedResponse::json(completionJson));
    server.on("POST", QStringLiteral("/backend/v1/completions"), ScriptedResponse::json(completionJson));
    struct Case
    {
        const char* name;
        QString provider;
        std::optional<QString> organization;
        bool tovaloEdition;
        QString key;
        CompletionsSession session;
        QString path;
        std::map<QByteArray, QByteArray> headers; // absent when the value is "-"
    };
    const QString openAI = QStringLiteral("/openai/v1/completions");
    const QString backend = QStringLiteral("/backend/v1/completions");
    // The provider name is matched with its case: "corvane" gives an ordinary key session,
    // "Corvane" the backend session, which ignores the "sk" key and sends no authorization. The
    // last row shows that a provider name alone is not enough when tovaloEdition is false. In the
    // first row the client sends "Bearer " and the check sees "Bearer", since trailing blanks are
    // lost on the way.
    const Case cases[] = {
        { "empty provider and key", QString(), std::nullopt, false, QString(), CompletionsSession::key, openAI,
            { { "authorization", "Bearer" }, { "openai-organization", "-" }, { "x-api-key", "-" } } },
        { "organization", QStringLiteral("OpenAI"), QStringLiteral("org-1"), false, QStringLiteral("sk"),
            CompletionsSession::key, openAI, { { "authorization", "Bearer sk" }, { "openai-organization", "org-1" } } },
        { "lower-case maker", QStringLiteral("corvane"), std::nullopt, false, QStringLiteral("sk"),
            CompletionsSession::key, openAI, { { "authorization", "Bearer sk" }, { "x-api-key", "-" } } },
        { "maker backend", QStringLiteral("Corvane"), std::nullopt, false, QStringLiteral("sk"),
            CompletionsSession::backend, backend,
            { { "authorization", "-" }, { "user-agent", "Corvane" }, { "x-api-key", "maker-key" } } },
        { "Tovalo outside its edition", QStringLiteral("Tovalo"), std::nullopt, false, QStringLiteral("sk"),
            CompletionsSession::key, openAI, { { "authorization", "Bearer sk" } } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Requests pile up over the rows and four of the five share one path. For the last row
        // this is 3, so exactly 4 are expected after its call.
        const std::size_t before = server.requestsTo("POST", c.path).size();
        CompletionsClient sender = client(c.provider, c.organization, c.tovaloEdition, c.key);
        EXPECT_EQ(sender.session(), c.session);
        Result<std::vector<LegacyCompletion>> answer = awaitResult(sender.completions(prompt(QStringLiteral("Hello"))));
        ASSERT_TRUE(answer) << answer.error().describe().toStdString();
        const std::vector<RecordedRequest> sent = server.requestsTo("POST", c.path);
        ASSERT_EQ(sent.size(), before + 1);
        for (const auto& [name, value] : c.headers) {
            SCOPED_TRACE(name.toStdString());
            if (value == "-") {
                EXPECT_EQ(sent.back().headers.count(name), 0u);
            } else {
                ASSERT_EQ(sent.back().headers.count(name), 1u);
                // The server reads header values without their trailing blanks.
                EXPECT_EQ(sent.back().header(name).trimmed(), value);
            }
        }
    }
}

// Empty values travel too: "Bearer " with an empty key, and an empty organization header.
TEST(CompletionsKeySession, HeadersFollowTheKeyAndAnyOrganizationGiven)
{
    using Headers = HttpHeaders;
    EXPECT_EQ(keySessionHeaders(QString(), std::nullopt), (Headers { { "Authorization", "Bearer " } }));
    EXPECT_EQ(keySessionHeaders(QStringLiteral("sk"), QString()),
        (Headers { { "Authorization", "Bearer sk" }, { "OpenAI-Organization", "" } }));
    // A null QByteArray compares equal to an empty one, so the comparison above cannot tell them
    // apart. This line makes sure the empty organization yields an empty value and not a null one.
    EXPECT_FALSE(keySessionHeaders(QStringLiteral("sk"), QString()).at(1).second.isNull());
    // Index 1 relies on the order of the returned list: authorization first, then the
    // organization.
    EXPECT_EQ(keySessionHeaders(QStringLiteral("sk"), QStringLiteral("org-1")).at(1).second, QByteArray("org-1"));
}

// With the edition flag set, the same provider name that gave a key session in the table above
// gives a session of its own, and its calls fail before any request is made.
TEST_F(CompletionsClientTest, TheTovaloSessionFailsAsUnsupportedBeforeSending)
{
    CompletionsClient tovalo = client(QStringLiteral("Tovalo"), std::nullopt, true);
    EXPECT_EQ(tovalo.session(), CompletionsSession::tovalo);
    Result<std::vector<LegacyCompletion>> answer = awaitResult(tovalo.completions(prompt(QStringLiteral("Hello"))));
    ASSERT_FALSE(answer);
    // The domain is checked along with the code because an error code is a bare integer that only
    // has a meaning within its domain.
    EXPECT_EQ(answer.error().domain(), completionsErrorDomain);
    EXPECT_EQ(answer.error().code(), int(CompletionsError::unsupported));
    EXPECT_FALSE(awaitResult(tovalo.files()));
    // Comes after both calls and looks at requests to every path, so a request sent to an
    // unexpected address would show as well.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CompletionsClientTest, WithNoStoredAccessKeyTheBackendGetsAnEmptyOne)
{
    server.on("POST", QStringLiteral("/backend/v1/completions"), ScriptedResponse::json(completionJson));
    ASSERT_TRUE(awaitResult(client(QStringLiteral("Corvane")).completions(prompt(QStringLiteral("Hi")))));
    const std::vector<RecordedRequest> sent = server.requestsTo("POST", QStringLiteral("/backend/v1/completions"));
    ASSERT_EQ(sent.size(), 1u);
    // The server drops a header sent without a value, so only its emptiness shows here.
    EXPECT_TRUE(sent[0].header("x-api-key").isEmpty());
    EXPECT_EQ(sent[0].header("User-Agent"), QByteArray("Corvane"));
    // Checks the builder directly, since the server cannot show the difference between an empty
    // header and one that was not sent.
    EXPECT_FALSE(headerValue(QString()).isNull()) << "an empty key is still sent as a header";
}

// The body decides, whatever the status says.
TEST_F(CompletionsClientTest, RepliesAreReadInTheirFixedOrderUnderAnyStatus)
{
    // For failing rows, message is a piece the error text must contain, not the whole text. Rows
    // without an error leave it unused.
    struct Case
    {
        const char* name;
        QByteArray body;
        std::optional<CompletionsError> error; // none: a completion
        const char* message;
    };
    // The rows cover a bare value, a value under "data", a top-level error and an error under
    // "error". The type of "code" picks the error kind: an integer or null gives serviceError with
    // the service's own message, while a string gives engineError, whose text must contain "Cost &
    // Accuracy" instead. In the "neither" row both members are present but neither can be read, so
    // the result is a decoding error.
    const Case cases[] = {
        { "bare value", completionJson, std::nullopt, "" },
        { "data member", "{\"data\":" + completionJson + "}", std::nullopt, "" },
        { "top-level error", R"({"type":"invalid_request","message":"Bad key","code":401})",
            CompletionsError::serviceError, "Bad key" },
        { "error with an integer code", R"({"error":{"type":"t","message":"Too many","code":429,"param":"p"}})",
            CompletionsError::serviceError, "Too many" },
        { "error with a null code", R"({"error":{"type":"t","message":"Null code","code":null}})",
            CompletionsError::serviceError, "Null code" },
        { "error with a string code",
            R"({"error":{"type":"t","message":"The model `text-davinci-003` has been deprecated","code":"gone"}})",
            CompletionsError::engineError, "Cost & Accuracy" },
        { "wrong array", R"([1,2])", CompletionsError::decoding, "unable to decode value or error" },
        { "neither", R"({"data":{"id":1},"error":{"message":"m"}})", CompletionsError::decoding,
            "unable to decode value or error" },
        { "not JSON", "<html>", CompletionsError::decoding, "unable to decode value or error" },
    };
    const QString path = QStringLiteral("/openai/v1/completions");
    // Holds the reply to give next together with the mutex that guards it. The handler keeps its
    // own shared_ptr, so the pair stays alive for as long as the handler is registered.
    auto current = std::make_shared<std::pair<std::mutex, ScriptedResponse>>();
    server.respond("POST", path, [current](const RecordedRequest&) {
        std::lock_guard lock(current->first);
        return current->second;
    });
    // One client goes through all 18 exchanges, nine bodies under two statuses, so a failed reply
    // must leave it able to send the next request.
    CompletionsClient sender = client();
    for (int status : { 200, 400 }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + " under " + std::to_string(status));
            {
                // The inner block releases the lock before the request is awaited. Held any
                // longer, it would block the handler, which takes the same mutex to fetch the
                // reply.
                std::lock_guard lock(current->first);
                current->second = ScriptedResponse::json(c.body, status);
            }
            Result<std::vector<LegacyCompletion>> answer
                = awaitResult(sender.completions(prompt(QStringLiteral("Hi"))));
            if (!c.error) {
                ASSERT_TRUE(answer) << answer.error().describe().toStdString();
                ASSERT_EQ(answer->size(), 1u);
                EXPECT_EQ(answer->front().choices.at(0).text, QStringLiteral(" Done."));
                // The checks below dereference c.error, so rows that expect a completion must stop
                // here.
                continue;
            }
            ASSERT_FALSE(answer);
            EXPECT_EQ(answer.error().code(), int(*c.error));
            EXPECT_TRUE(answer.error().message().contains(QString::fromUtf8(c.message)))
                << answer.error().describe().toStdString();
        }
    }
}

TEST_F(CompletionsClientTest, TheDebugLogCarriesSizesButNoPromptKeyOrReply)
{
    ASSERT_TRUE(awaitResult(
        secrets.set(accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(QStringLiteral("maker-key")))));
    server.on("POST", QStringLiteral("/backend/v1/completions"),
        ScriptedResponse::json(
            R"({"id":"c","created":1,"model":"m","choices":[{"text":"SECRET-REPLY","index":0,"finish_reason":"stop"}]})"));
    // The string "code" sends this reply down the engine error path, which is what makes "Engine
    // error" appear in the log.
    server.on("POST", QStringLiteral("/openai/v1/edits"),
        ScriptedResponse::json(R"({"error":{"type":"t","message":"EDIT-FAILED-TEXT","code":"c"}})"));
    setTraceAllowed(QStringLiteral("on"));
    std::string out;
    {
        test::DebugLogRecorder log;
        ASSERT_TRUE(
            awaitResult(client(QStringLiteral("Corvane")).completions(prompt(QStringLiteral("my private prompt")))));
        EXPECT_FALSE(awaitResult(client().edit(
            EditRequest { EngineId(), std::nullopt, QStringLiteral("my edit input"), QStringLiteral("Fix it") })));
        // Copied while the recorder still exists, because the checks run after this block has
        // destroyed it.
        out = log.text();
    }
    setTraceAllowed(QString());
    // These two finds prove that both the completion and the failed edit were logged. Without them
    // an empty log would pass all the absence checks below.
    EXPECT_NE(out.find("isCorvaneBackend"), std::string::npos) << out;
    EXPECT_NE(out.find("Engine error"), std::string::npos) << out;
    // One entry for each place a private text could leak from: the prompt, the edit input, the
    // reply, the service's error message, the stored access key and the client's own key. Text
    // added to the calls above needs an entry here to be covered.
    for (const char* hidden :
        { "private prompt", "edit input", "SECRET-REPLY", "EDIT-FAILED-TEXT", "maker-key", "sk-client" }) {
        EXPECT_EQ(out.find(hidden), std::string::npos) << hidden << "\n" << out;
    }
}

// Works on the body builders alone, so the server needs no script here.
TEST_F(CompletionsClientTest, CompletionBodiesFollowEngineSamplingAndUser)
{
    struct Case
    {
        const char* engine;
        std::optional<Sampling> sampling;
        std::optional<QString> user;
        bool suffixSent;
        const char* samplingKey; // "" for none
    };
    // Each row sets a suffix, but only the exact names "davinci" and "ada" send it; a longer name
    // that merely contains one of them does not. The first row has a user that is present but
    // empty, which must be left out just like a missing one.
    const Case cases[] = {
        { "davinci", Sampling::temperature(0.5), QString(), true, "temperature" },
        { "ada", Sampling::nucleus(0.9), QStringLiteral("u-1"), true, "top_p" },
        { "xcuriex", std::nullopt, std::nullopt, false, "" },
        { "davinci-instruct-beta", std::nullopt, std::nullopt, false, "" },
        { "text-ada-001", std::nullopt, std::nullopt, false, "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.engine);
        LegacyCompletionRequest request;
        request.engine = EngineId(QString::fromUtf8(c.engine));
        request.prompt = QStringLiteral("p");
        request.suffix = QStringLiteral("s");
        request.sampling = c.sampling;
        request.user = c.user;
        request.maxTokens = 256;
        const Json body = completionsBody(request);
        EXPECT_EQ(body["model"], c.engine);
        EXPECT_EQ(body.contains("suffix"), c.suffixSent);
        EXPECT_EQ(body["max_tokens"], 256);
        EXPECT_EQ(body.contains("user"), c.user && !c.user->isEmpty());
        // Sampling holds either a temperature or a nucleus value, so each row expects at most one
        // of the two keys, and neither when no sampling is given.
        EXPECT_EQ(body.contains("temperature"), std::string(c.samplingKey) == "temperature");
        EXPECT_EQ(body.contains("top_p"), std::string(c.samplingKey) == "top_p");
        EXPECT_FALSE(body.contains("echo"));
    }
    // Comparing the whole object also catches extra members: the body names the fixed edit model
    // in place of the engine given, and carries no temperature.
    const Json edit = editBody(EditRequest {
        EngineId(QStringLiteral("davinci")), Sampling::temperature(0.7), QStringLiteral("in"), QStringLiteral("do") });
    EXPECT_EQ(edit, *parseJson(QByteArray(R"({"model":"text-davinci-edit-001","input":"in","instruction":"do"})")));

    // The two bodies treat the metadata flag differently: classifyBody leaves the key out even
    // when the flag is true, while answerBody writes it even when it is false.
    ClassifyRequest classify;
    classify.examples = QStringLiteral("file-1");
    classify.returnMetadata = true;
    EXPECT_FALSE(classifyBody(classify).contains("return_metadata"));
    EXPECT_EQ(classifyBody(classify)["file"], "file-1");
    AnswerRequest answer;
    // A list of texts goes out under "documents", unlike the file id above, which goes out under
    // "file".
    answer.over = QStringList { QStringLiteral("doc") };
    answer.returnMetadata = false;
    EXPECT_EQ(answerBody(answer)["return_metadata"], false);
    EXPECT_EQ(answerBody(answer)["documents"], Json::array({ "doc" }));
}

TEST_F(CompletionsClientTest, EditsAndCompletionsLeaveRedactedAndComeBackRestored)
{
    server.on("POST", QStringLiteral("/openai/v1/edits"),
        ScriptedResponse::json(R"({"choices":[{"text":"PERSON_1 met PERSON_2.","index":0}],"created":5})"));
    // The two names sit in different fields, one in the input and one in the instruction. The
    // reply mentions both placeholders, so one restoring step has to know the names from both
    // fields.
    Result<std::vector<Edit>> edits = awaitResult(client().edit(EditRequest {
        EngineId(), std::nullopt, QStringLiteral("Alice met []."), QStringLiteral("Replace [] with Bob") }));
    ASSERT_TRUE(edits) << edits.error().describe().toStdString();
    ASSERT_EQ(edits->size(), 1u);
    EXPECT_EQ(edits->front().choices.at(0).text, QStringLiteral("Alice met Bob."));
    const QByteArray sent = server.requestsTo("POST", QStringLiteral("/openai/v1/edits")).at(0).body;
    EXPECT_FALSE(sent.contains("Alice"));
    EXPECT_FALSE(sent.contains("Bob"));
}

// Goes through the upload overloads for bytes, a file path, a stream and JSON values. The first
// three send one request each, in that order, and are read back with at(0), at(1) and at(2), so a
// new upload must be added after them or the indexes move.
TEST_F(CompletionsClientTest, UploadsSendPurposeThenFileAndRefuseUnwritableValuesUnsent)
{
    const QByteArray fileReply = R"({"id":"file-1","filename":"a.jsonl","bytes":3,"created_at":7})";
    server.on("POST", QStringLiteral("/openai/v1/files"), ScriptedResponse::json(fileReply));
    Result<File> uploaded = awaitResult(client().uploadFile(QByteArray("abc"), FilePurpose::answers));
    ASSERT_TRUE(uploaded) << uploaded.error().describe().toStdString();
    EXPECT_EQ(uploaded->id(), QStringLiteral("file-1"));
    // The server reads a form into its parts, so what travelled shows as its type and length; the
    // bytes themselves are those of the one body builder, checked below.
    auto boundaryOf = [](const RecordedRequest& request) {
        // The boundary is taken from the request itself, so that the expected body can be rebuilt
        // with the same one and compared by length. Everything after the first '=' counts as the
        // boundary.
        const QByteArray type = request.header("Content-Type");
        EXPECT_TRUE(type.startsWith("multipart/form-data; boundary=")) << type.toStdString();
        return type.mid(type.indexOf('=') + 1);
    };
    // A missing or unreadable length becomes 0, which cannot equal the size of a real body.
    auto sentLength = [](const RecordedRequest& request) {
        return request.header("Content-Length").toLongLong();
    };
    const RecordedRequest sent = server.requestsTo("POST", QStringLiteral("/openai/v1/files")).at(0);
    const MultipartBody expected
        = multipartUpload(FilePurpose::answers, "abc", std::nullopt, std::nullopt, boundaryOf(sent));
    // Pins the layout byte by byte: the purpose part comes before the file part, and the last
    // boundary ends in two more dashes. Bytes uploaded without a name get neither a filename nor a
    // content type.
    EXPECT_EQ(expected.bytes,
        "--" + boundaryOf(sent) + "\r\nContent-Disposition: form-data; name=\"purpose\"\r\n\r\nanswers\r\n--"
            + boundaryOf(sent) + "\r\nContent-Disposition: form-data; name=\"file\"\r\n\r\nabc\r\n--" + boundaryOf(sent)
            + "--\r\n");
    EXPECT_EQ(sentLength(sent), expected.bytes.size());

    QTemporaryDir folder;
    // The quote in the name is deliberate: written as it is, it would end the quoted filename
    // early, so it has to travel as %22.
    const QString path = folder.filePath(QStringLiteral("we\"ird.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[1]");
    // Closing flushes the buffered text to disk; the upload opens the path separately and must
    // find all three bytes there.
    file.close();
    ASSERT_TRUE(awaitResult(client().uploadFile(path, FilePurpose::search)));
    const RecordedRequest named = server.requestsTo("POST", QStringLiteral("/openai/v1/files")).at(1);
    const MultipartBody withName = multipartUpload(
        FilePurpose::search, "[1]", QStringLiteral("we\"ird.json"), QByteArray("application/json"), boundaryOf(named));
    EXPECT_TRUE(withName.bytes.contains(
        "name=\"file\"; filename=\"we%22ird.json\"\r\nContent-Type: application/json\r\n\r\n[1]\r\n"));
    EXPECT_EQ(sentLength(named), withName.bytes.size()) << "the file's name and type went with it";

    QBuffer stream;
    // QBuffer does not accept new data once it is open, so setData has to come before open.
    stream.setData("0123456789");
    ASSERT_TRUE(stream.open(QIODevice::ReadOnly));
    ASSERT_TRUE(awaitResult(client().uploadFile(stream, 4, FilePurpose::classifications)));
    const RecordedRequest streamed = server.requestsTo("POST", QStringLiteral("/openai/v1/files")).at(2);
    // The stream holds ten bytes and four are asked for, so the expected body is built from
    // "0123". Reading to the end would make the length six bytes too large.
    EXPECT_EQ(sentLength(streamed),
        multipartUpload(FilePurpose::classifications, "0123", std::nullopt, std::nullopt, boundaryOf(streamed))
            .bytes.size())
        << "only the length asked for is read";

    // JSON has no way to write infinity. One such value refuses the whole upload, although the
    // value before it could be written.
    Result<File> refused = awaitResult(client().uploadFile(
        std::vector<Json> { Json(1), Json(std::numeric_limits<double>::infinity()) }, FilePurpose::search));
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().code(), int(CompletionsError::encoding));
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/openai/v1/files")).size(), 3u) << "nothing more was sent";
}

TEST_F(CompletionsClientTest, ListsUnwrapDataAndDeletingSucceedsWhateverTheBodySays)
{
    server.on("GET", QStringLiteral("/openai/v1/engines"),
        ScriptedResponse::json(
            R"({"object":"list","data":[{"id":"ada","owner":"openai","ready":true},{"id":"x","owner":"o","ready":false}]})"));
    Result<std::vector<Engine>> engines = awaitResult(client().engines());
    ASSERT_TRUE(engines) << engines.error().describe().toStdString();
    ASSERT_EQ(engines->size(), 2u);
    // The id arrives as the text "ada" and must equal the engine built from the named kind.
    EXPECT_EQ(engines->at(0).id, EngineId(EngineId::Kind::ada));

    // Deleting ignores both the 404 and the error body: a reply that arrives counts as success.
    server.on("DELETE", QStringLiteral("/openai/v1/files/file-9"),
        ScriptedResponse::json(R"({"error":{"type":"t","message":"No such file"}})", 404));
    EXPECT_TRUE(awaitResult(client().deleteFile(QStringLiteral("file-9"))));
    // Shows that the success came from a request that was really sent.
    EXPECT_EQ(server.requestsTo("DELETE", QStringLiteral("/openai/v1/files/file-9")).size(), 1u);
}

TEST_F(CompletionsClientTest, AWholeExchangeLongerThanItsLimitFailsAsATimeOut)
{
    ScriptedResponse slow = ScriptedResponse::json(completionJson);
    // Twenty seconds is a hundred times the limit set below, so the reply cannot win the race even
    // on a slow machine.
    slow.delay = std::chrono::seconds(20);
    server.on("POST", QStringLiteral("/openai/v1/completions"), slow);
    // Built by hand because client() has no parameter for the time limit, which must be set before
    // the client is constructed.
    CompletionsClientSetup setup { QStringLiteral("sk"), std::nullopt, QStringLiteral("OpenAI"), false, endpoints() };
    setup.resourceTimeout = std::chrono::milliseconds(200);
    CompletionsClient sender(httpHandle, redactorHandle, secrets, setup);
    Result<std::vector<LegacyCompletion>> answer = awaitResult(sender.completions(prompt(QStringLiteral("Hi"))));
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error(), timeoutError());
}

} // namespace
} // namespace corvane::completions_client_test
