/*
 * Runs the HTTP client against a scripted local server: a test registers canned replies, sends a
 * request and compares the outcome, at times also what the server recorded. The wait helper runs
 * the event loop until a coroutine is done, and openAndRead does the same for a stream, gathering
 * its lines and the error that ended it. Failures come back as an AppError holding an HttpError
 * code, but while lines are being read they arrive as a thrown AppException. Where a silent server
 * is needed, a reply is held for ten seconds and a limit, a cancel or the client's destruction
 * must end the request long before.
 */
#include "foundation/HttpClient.h"
#include "foundation/LineReader.h"
#include "foundation/TaskThread.h"

#include "testing/ScriptedServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QCoro/QCoroTask>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>

using namespace corvane;
using namespace std::chrono_literals;
using corvane::test::ScriptedChunk;
using corvane::test::ScriptedResponse;
using corvane::test::ScriptedServer;
using ::testing::ElementsAre;

namespace http_test {

// QCoro::waitFor needs a default-constructible value, which a Result is not.
template<typename T> QCoro::Task<std::optional<T>> awaitIntoOptional(QCoro::Task<T> task)
{
    // The optional is empty by default, which gives waitFor the value to start from; the finished
    // Result is moved into it.
    co_return co_await std::move(task);
}

// Blocks the caller but keeps the event loop turning, so the timers that tests set beforehand
// still fire. The dereference holds because a task that ends normally has filled the optional.
template<typename T> T wait(QCoro::Task<T> task)
{
    return *QCoro::waitFor(awaitIntoOptional(std::move(task)));
}

struct StreamOutcome
{
    // In order of arrival and without line endings; the blank lines between events are kept as
    // empty entries.
    std::vector<QByteArray> lines;
    // Stays empty when the stream ended normally, and a cancel while reading counts as a normal
    // end.
    std::optional<AppError> error;
};

// Reads a stream to its end; cancels `token` once `cancelAfter` lines have arrived (0: never).
QCoro::Task<StreamOutcome> readStream(HttpStream stream, CancelToken token, int cancelAfter)
{
    StreamOutcome outcome;
    // The loop over the lines has no Result to return, so a failure is thrown. Catching it here
    // keeps the lines that came before it in the outcome.
    try {
        QCORO_FOREACH(const QByteArray& line, stream.lines())
        {
            outcome.lines.push_back(line);
            // The line is stored before the count is compared, so with cancelAfter at 1 the
            // outcome still holds that first line.
            if (cancelAfter > 0 && int(outcome.lines.size()) == cancelAfter) {
                token.cancel();
            }
        }
    } catch (const AppException& e) {
        outcome.error = e.error();
    }
    co_return outcome;
}

StreamOutcome openAndRead(
    HttpClient& client, HttpRequest request, CancelToken token = CancelToken(), int cancelAfter = 0)
{
    // The same token goes to the request and to the reader, which lets the reader cancel the very
    // request it is reading from.
    Result<HttpStream> stream = wait(client.openStream(std::move(request), token));
    if (!stream) {
        // An ASSERT macro returns without a value and would not compile here, so the failure is
        // recorded by hand. The outcome returned next has no error set; only the recorded failure
        // tells that the stream did not open.
        ADD_FAILURE() << "the stream did not open: " << stream.error().describe().toStdString();
        return {};
    }
    // StreamOutcome can be default-constructed, so it needs no detour through an optional.
    return QCoro::waitFor(readStream(std::move(stream).value(), token, cancelAfter));
}

// A code means an HttpError only within httpErrorDomain, so the domain is checked along with it.
HttpError codeOf(const AppError& error)
{
    EXPECT_EQ(error.domain(), httpErrorDomain);
    return HttpError(error.code());
}

// An unreadable file gives the text <missing>, which a comparison can tell from an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace http_test

using namespace http_test;

class HttpClientTest : public ::testing::Test
{
protected:
    // Declared before the client because members are built in this order: the base address must
    // exist when the client takes it. Destruction runs the other way, so the client goes first.
    ScriptedServer server;
    HttpClient client { server.baseUrl() };
};

TEST_F(HttpClientTest, returnsStatusHeadersAndBodyAndTheServerRecordsTheRequest)
{
    ScriptedResponse reply = ScriptedResponse::json(R"({"id":"chat-1"})", 201);
    reply.headers.emplace_back("X-Request-Id", "abc");
    server.on("POST", QStringLiteral("/v1/chat/completions"), reply);

    // The address is relative and has no leading slash, so this also goes through resolving
    // against the base.
    HttpRequest request = HttpRequest::post(QUrl(QStringLiteral("v1/chat/completions")), R"({"model":"m"})");
    request.setHeader("Authorization", "Bearer key-1");
    Result<HttpResponse> response = wait(client.send(request));

    // The text after << is evaluated only if the assertion fails, so error() is not asked of a
    // successful result.
    ASSERT_TRUE(response) << response.error().describe().toStdString();
    EXPECT_EQ(response->status, 201);
    EXPECT_TRUE(response->isSuccess());
    EXPECT_EQ(response->body, R"({"id":"chat-1"})");
    // Sent as X-Request-Id and looked up in small letters: names of headers match whatever their
    // case.
    EXPECT_EQ(response->header("x-request-id"), "abc");
    EXPECT_EQ(response->header("content-type"), "application/json");

    const auto received = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, R"({"model":"m"})");
    EXPECT_EQ(received[0].header("authorization"), "Bearer key-1");
    // The test set no content type itself; a post comes with the JSON one.
    EXPECT_EQ(received[0].header("Content-Type"), "application/json");
}

// Reads the current thread after the co_await, so the pair names the thread on which the coroutine
// went on once the reply was there. The client is only pointed to and must outlive the task.
QCoro::Task<std::pair<Result<HttpResponse>, QThread*>> sendAndNoteWhere(HttpClient* client, HttpRequest request)
{
    auto sending = client->send(std::move(request));
    Result<HttpResponse> response = co_await std::move(sending);
    co_return std::pair<Result<HttpResponse>, QThread*>(std::move(response), QThread::currentThread());
}

TEST_F(HttpClientTest, aRequestMadeOnAnotherThreadIsAnsweredThereWithTheClientsBaseAddress)
{
    server.on("POST", QStringLiteral("/v1/embeddings"), ScriptedResponse::json(R"({"data":[]})"));
    TaskThread thread(QStringLiteral("Test requests"));
    QObject* context = thread.context();
    // Copying the pointer into the lambda lets the other thread use the fixture's own client, base
    // address included.
    HttpClient* shared = &client;
    // Two rounds on the same thread, so a client able to serve a foreign thread just once would
    // fail the second.
    for (int round = 0; round < 2; ++round) {
        auto asking = runOnThreadOf(context, [shared] {
            return sendAndNoteWhere(shared, HttpRequest::post(QUrl(QStringLiteral("v1/embeddings")), R"({"n":1})"));
        });
        auto [response, resumedOn] = wait(std::move(asking));
        ASSERT_TRUE(response) << response.error().describe().toStdString();
        EXPECT_EQ(response->body, R"({"data":[]})");
        EXPECT_EQ(resumedOn, context->thread()) << "the reply resumes the thread that asked";
    }
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size(), 2u);
    // The client's own thread still has its own manager.
    Result<HttpResponse> here = wait(client.send(HttpRequest::post(QUrl(QStringLiteral("v1/embeddings")), "{}")));
    ASSERT_TRUE(here);
    EXPECT_EQ(here->status, 200);
}

TEST_F(HttpClientTest, errorStatusIsAReplyUnlessAskedToFail)
{
    // Qt maps these statuses to different families of its error codes; each must come back as the
    // server's answer, never as a broken connection.
    for (int status : { 400, 401, 404, 413, 429, 500, 503 }) {
        SCOPED_TRACE(status);
        const QString path = QStringLiteral("/status/") + QString::number(status);
        server.on("GET", path, ScriptedResponse::json(R"({"error":"nope"})", status));

        // With the default settings an error status is a successful Result, and the server's body
        // can be read from it.
        Result<HttpResponse> plain = wait(client.send(HttpRequest::get(QUrl(path))));
        ASSERT_TRUE(plain) << plain.error().describe().toStdString();
        EXPECT_EQ(plain->status, status);
        EXPECT_EQ(plain->body, R"({"error":"nope"})");

        HttpRequest strict = HttpRequest::get(QUrl(path));
        // The same reply now becomes an error, and its message has to name the status so that a
        // 401 can be told from a 503.
        strict.failOnHttpError = true;
        Result<HttpResponse> failed = wait(client.send(strict));
        ASSERT_FALSE(failed);
        EXPECT_EQ(codeOf(failed.error()), HttpError::HttpStatus);
        EXPECT_THAT(failed.error().message().toStdString(), ::testing::HasSubstr(std::to_string(status)));
    }
}

TEST_F(HttpClientTest, wholeRequestTimeOutEndsASilentServer)
{
    ScriptedResponse slow = ScriptedResponse::json("{}");
    slow.delay = 10s; // cut short when the server stops
    server.on("GET", QStringLiteral("/slow"), slow);

    HttpRequest request = HttpRequest::get(QUrl(QStringLiteral("/slow")));
    // A hundredth of the server's delay, so the limit fires long before any reply could.
    request.timeout = 100ms;
    Result<HttpResponse> response = wait(client.send(request));
    ASSERT_FALSE(response);
    EXPECT_EQ(codeOf(response.error()), HttpError::Timeout);
}

TEST_F(HttpClientTest, inactivityTimeOutEndsAStreamThatGoesQuiet)
{
    ScriptedResponse stalled = ScriptedResponse::eventStream({ "data: 1\n\n" });
    // The second event is held back ten seconds, which is the silence the client must notice after
    // it has already received data.
    stalled.chunks.push_back({ "data: 2\n\n", 10s });
    server.on("POST", QStringLiteral("/stream"), stalled);

    HttpRequest request = HttpRequest::post(QUrl(QStringLiteral("/stream")), "{}");
    // Zero switches the limit on the whole request off, leaving the limit on silence as the only
    // one that can end this stream.
    request.timeout = 0ms;
    request.inactivityTimeout = 150ms;
    const StreamOutcome outcome = openAndRead(client, request);
    // One event is two lines here: its data and the blank line that closes it. Both arrive before
    // the error.
    EXPECT_THAT(outcome.lines, ElementsAre("data: 1", ""));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(codeOf(*outcome.error), HttpError::Timeout);
}

TEST_F(HttpClientTest, bodyLargerThanTheCapIsRefused)
{
    // Announced with a length, and streamed without one: both must stop at the cap.
    server.on("GET", QStringLiteral("/big"), ScriptedResponse::json(QByteArray(5000, 'x')));
    std::vector<QByteArray> pieces(10, QByteArray(1000, 'y'));
    // Ten pieces of 1000 bytes cross the cap of 4000 with the fifth, while the reply is still
    // coming in.
    server.on("GET", QStringLiteral("/big-stream"), ScriptedResponse::eventStream(pieces));

    for (const QString& path : { QStringLiteral("/big"), QStringLiteral("/big-stream") }) {
        SCOPED_TRACE(path.toStdString());
        HttpRequest request = HttpRequest::get(QUrl(path));
        request.maxResponseBytes = 4000;
        Result<HttpResponse> response = wait(client.send(request));
        // The status and size are read only if the assertion fails, which is when there is a
        // response to read them from.
        ASSERT_FALSE(response) << response->status << " " << response->body.size();
        EXPECT_EQ(codeOf(response.error()), HttpError::TooLarge);
    }

    HttpRequest withinCap = HttpRequest::get(QUrl(QStringLiteral("/big")));
    // A body of exactly 5000 bytes passes a cap of 5000: the cap is the largest size allowed, not
    // the first one refused.
    withinCap.maxResponseBytes = 5000;
    EXPECT_TRUE(wait(client.send(withinCap)));
}

TEST_F(HttpClientTest, streamLineLongerThanTheLineCapEndsTheStream)
{
    // The 300 bytes come without a line break of their own and exceed the cap of 100. The line
    // completed before them is still delivered, and the error follows it.
    server.on("GET", QStringLiteral("/s"), ScriptedResponse::eventStream({ "short\n", QByteArray(300, 'z'), "\n" }));
    HttpRequest request = HttpRequest::get(QUrl(QStringLiteral("/s")));
    request.maxLineBytes = 100;
    const StreamOutcome outcome = openAndRead(client, request);
    EXPECT_THAT(outcome.lines, ElementsAre("short"));
    ASSERT_TRUE(outcome.error);
    EXPECT_EQ(codeOf(*outcome.error), HttpError::TooLarge);
}

TEST_F(HttpClientTest, outsideAddressesMustBeHttpOrHttps)
{
    struct Case
    {
        // Null stands for the scripted server's page, whose address is known only once the server
        // runs.
        const char* url;
        bool fromOutside;
        // Empty where the request has to succeed.
        std::optional<HttpError> error;
    };
    server.on("GET", QStringLiteral("/page"), ScriptedResponse::json("{}"));
    const QString page = server.url(QStringLiteral("/page")).toString();
    const Case cases[] = {
        { "file:///etc/passwd", true, HttpError::DisallowedScheme },
        { "ftp://127.0.0.1/x", true, HttpError::DisallowedScheme },
        { "data:text/plain,hello", true, HttpError::DisallowedScheme },
        { "FILE:///etc/hostname", true, HttpError::DisallowedScheme }, { "http://", true, HttpError::InvalidUrl },
        { "", true, HttpError::InvalidUrl }, { nullptr, true, std::nullopt }, // the server's own http address
        { "data:text/plain,hello", false, std::nullopt }, // the program's own addresses are not limited
    };
    for (const Case& c : cases) {
        const QString url = c.url ? QString::fromUtf8(c.url) : page;
        SCOPED_TRACE(url.toStdString());
        HttpClient bare; // no base: "" must not become the server's root
        HttpRequest request = HttpRequest::get(QUrl(url));
        request.urlFromOutside = c.fromOutside;
        Result<HttpResponse> response = wait(bare.send(request));
        if (c.error) {
            ASSERT_FALSE(response);
            EXPECT_EQ(codeOf(response.error()), *c.error);
        } else {
            EXPECT_TRUE(response) << response.error().describe().toStdString();
        }
    }
}

TEST_F(HttpClientTest, redirectToAnotherSchemeIsRefusedForOutsideAddresses)
{
    ScriptedResponse toFile;
    toFile.status = 302;
    // The first address is plain http and passes, so the scheme has to be checked again for the
    // place a redirect leads to.
    toFile.headers.emplace_back("Location", "file:///etc/passwd");
    server.on("GET", QStringLiteral("/to-file"), toFile);
    ScriptedResponse toPage;
    toPage.status = 302;
    // A Location without scheme or host stays on the same server, so this redirect is allowed even
    // with the flag set.
    toPage.headers.emplace_back("Location", "/page");
    server.on("GET", QStringLiteral("/to-page"), toPage);
    server.on("GET", QStringLiteral("/page"), ScriptedResponse::json(R"({"ok":true})"));

    HttpRequest refused = HttpRequest::get(QUrl(QStringLiteral("/to-file")));
    refused.urlFromOutside = true;
    Result<HttpResponse> refusedResponse = wait(client.send(refused));
    ASSERT_FALSE(refusedResponse);
    EXPECT_EQ(codeOf(refusedResponse.error()), HttpError::DisallowedScheme)
        << refusedResponse.error().describe().toStdString();

    HttpRequest followed = HttpRequest::get(QUrl(QStringLiteral("/to-page")));
    followed.urlFromOutside = true;
    Result<HttpResponse> followedResponse = wait(client.send(followed));
    ASSERT_TRUE(followedResponse) << followedResponse.error().describe().toStdString();
    EXPECT_EQ(followedResponse->status, 200);
    EXPECT_EQ(followedResponse->body, R"({"ok":true})");
    // The response carries the address it finally came from, not the one that was asked for.
    EXPECT_EQ(followedResponse->url.path(), QStringLiteral("/page"));
}

TEST_F(HttpClientTest, aRequestCarryingAKeyFollowsNoRedirectToAnotherServer)
{
    // A second server on the same machine has a port of its own, and a different port is enough to
    // make it another origin.
    ScriptedServer elsewhere;
    elsewhere.on("GET", QStringLiteral("/collect"), ScriptedResponse::json(R"({"ok":true})"));
    ScriptedResponse away;
    away.status = 302;
    // The Location has to be absolute here, since a relative one would lead back to the first
    // server.
    away.headers.emplace_back("Location", elsewhere.baseUrl().resolved(QUrl(QStringLiteral("/collect"))).toEncoded());
    server.on("GET", QStringLiteral("/v1/chat"), away);
    ScriptedResponse near;
    near.status = 302;
    near.headers.emplace_back("Location", "/v2/chat");
    server.on("GET", QStringLiteral("/v1/near"), near);
    server.on("GET", QStringLiteral("/v2/chat"), ScriptedResponse::json(R"({"ok":true})"));

    struct Case
    {
        const char* header;
        // False only for X-Trace, the control case: it shows that the redirect does work when no
        // key is carried, so a zero count in the other cases comes from the header.
        bool credential;
    };
    for (const Case& c : { Case { "Authorization", true }, Case { "x-api-key", true }, Case { "api-key", true },
             Case { "x-goog-api-key", true }, Case { "X-Trace", false } }) {
        SCOPED_TRACE(c.header);
        // The other server keeps its record from one case to the next, so only the requests added
        // since this point are counted.
        const size_t before = elsewhere.requestsTo("GET", QStringLiteral("/collect")).size();
        HttpRequest request = HttpRequest::get(QUrl(QStringLiteral("/v1/chat")));
        request.setHeader(c.header, "sk-value");
        Result<HttpResponse> response = wait(client.send(request));
        const size_t arrived = elsewhere.requestsTo("GET", QStringLiteral("/collect")).size() - before;
        if (c.credential) {
            EXPECT_EQ(arrived, 0u);
            // Either an error or the unfollowed 302 will do; what has to hold is that nothing
            // arrived at the other server.
            EXPECT_TRUE(!response || !response->isSuccess());
        } else {
            EXPECT_EQ(arrived, 1u);
        }

        // Within the same server the redirect is still followed.
        HttpRequest sameOrigin = HttpRequest::get(QUrl(QStringLiteral("/v1/near")));
        sameOrigin.setHeader(c.header, "sk-value");
        Result<HttpResponse> followed = wait(client.send(sameOrigin));
        ASSERT_TRUE(followed) << followed.error().describe().toStdString();
        EXPECT_EQ(followed->status, 200);
    }
}

TEST(HttpClientResolveTest, relativeAddressesResolveAgainstTheBaseAsAFolder)
{
    struct Case
    {
        const char* base;
        const char* url;
        const char* expected;
    };
    // A base ending in /v1 is treated as a folder with or without its slash; plain URL resolving
    // would replace v1 and give /chat/completions. A leading slash starts at the host's root, a
    // complete address ignores the base, and a relative one without a base gives an empty address.
    const Case cases[] = {
        { "https://api.example.com/v1", "chat/completions", "https://api.example.com/v1/chat/completions" },
        { "https://api.example.com/v1/", "chat/completions", "https://api.example.com/v1/chat/completions" },
        { "https://api.example.com/v1", "/models", "https://api.example.com/models" },
        { "https://api.example.com", "models?limit=2", "https://api.example.com/models?limit=2" },
        { "https://api.example.com/v1", "http://other.example.com/x", "http://other.example.com/x" },
        { "", "chat", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.base) + " + " + c.url);
        HttpClient client { QUrl(QString::fromUtf8(c.base)) };
        EXPECT_EQ(client.resolve(QUrl(QString::fromUtf8(c.url))).toString(), QString::fromUtf8(c.expected));
    }
}

TEST_F(HttpClientTest, streamedLinesSurviveChunksCutAnywhere)
{
    // Chunk borders fall inside "data:", inside the JSON, between "\r" and "\n", and the stream
    // ends without a final newline.
    const QByteArray wire = "data: {\"choices\":[{\"delta\":{\"content\":\"Hel\"}}]}\r\n\r\n"
                            "data: {\"choices\":[{\"delta\":{\"content\":\"lo\"}}]}\r\n\r\n"
                            "data: [DONE]";
    std::vector<QByteArray> chunks;
    // Pieces of seven bytes, the last one being whatever is left, since mid() stops at the end of
    // the data.
    for (qsizetype at = 0; at < wire.size(); at += 7) {
        chunks.push_back(wire.mid(at, 7));
    }
    server.on("POST", QStringLiteral("/v1/chat/completions"), ScriptedResponse::eventStream(chunks, 2ms));

    const StreamOutcome outcome
        = openAndRead(client, HttpRequest::post(QUrl(QStringLiteral("v1/chat/completions")), "{}"));
    ASSERT_FALSE(outcome.error) << outcome.error->describe().toStdString();
    EXPECT_THAT(outcome.lines,
        ElementsAre(R"(data: {"choices":[{"delta":{"content":"Hel"}}]})", "",
            R"(data: {"choices":[{"delta":{"content":"lo"}}]})", "", "data: [DONE]"));

    // The lines then go through the assembler, which hands out an event when a blank line closes
    // it. The last event has no blank line after it and so comes out of finish() only.
    SseEventAssembler assembler;
    std::vector<QByteArray> data;
    for (const QByteArray& line : outcome.lines) {
        if (auto event = assembler.addLine(line)) {
            data.push_back(event->data);
        }
    }
    if (auto event = assembler.finish()) {
        EXPECT_TRUE(event->isDone());
    } else {
        ADD_FAILURE() << "the final event was lost";
    }
    // The two JSON events; the closing [DONE] came from finish() and was not added here.
    EXPECT_EQ(data.size(), 2u);
}

TEST_F(HttpClientTest, streamCutMidwayEndsWithAnErrorAfterTheCompleteLines)
{
    ScriptedResponse cut = ScriptedResponse::eventStream({ "{\"n\":1}\n{\"n\":2}\n", "{\"n\":" });
    // Announces 100 bytes, though the chunks hold 21 in total (8 + 8 + 5), so the client can tell
    // a cut reply from a complete one.
    cut.headers.emplace_back("Content-Length", "100");
    cut.cutAfterChunks = true;
    server.on("POST", QStringLiteral("/api/chat"), cut);

    const StreamOutcome outcome = openAndRead(client, HttpRequest::post(QUrl(QStringLiteral("/api/chat")), "{}"));
    // The half line {"n": is not handed out, unlike the unterminated last line of a stream that
    // ended properly.
    EXPECT_THAT(outcome.lines, ElementsAre(R"({"n":1})", R"({"n":2})"));
    ASSERT_TRUE(outcome.error) << "a cut stream must not look like a finished one";
    EXPECT_EQ(codeOf(*outcome.error), HttpError::Network);
}

TEST_F(HttpClientTest, cancelMidStreamEndsNormallyWithWhatArrived)
{
    ScriptedResponse stream = ScriptedResponse::eventStream({ "data: 1\n\n" });
    stream.chunks.push_back({ "data: 2\n\n", 10s });
    server.on("POST", QStringLiteral("/stream"), stream);

    CancelToken token;
    QElapsedTimer clock;
    clock.start();
    // The last argument cancels after one line, at a time when the server still holds back its
    // second event.
    const StreamOutcome outcome
        = openAndRead(client, HttpRequest::post(QUrl(QStringLiteral("/stream")), "{}"), token, 1);
    // The blank line after "data: 1" was sent in the same chunk, yet it is not delivered, because
    // the token was cancelled while the first line was being handled.
    EXPECT_THAT(outcome.lines, ElementsAre("data: 1"));
    EXPECT_FALSE(outcome.error);
    // The reply was aborted rather than read to its end ten seconds later.
    EXPECT_LT(clock.elapsed(), 9000);
}

TEST_F(HttpClientTest, cancelBeforeTheReplyFailsAsCancelled)
{
    ScriptedResponse slow = ScriptedResponse::json("{}");
    slow.delay = 10s;
    server.on("GET", QStringLiteral("/slow"), slow);

    for (bool streaming : { false, true }) {
        SCOPED_TRACE(streaming ? "stream" : "send");
        CancelToken token;
        // Goes off while wait runs the event loop, 50 ms into a reply that takes ten seconds. The
        // lambda cancels its own copy of the token, and the request notices because the copies
        // share one state.
        QTimer::singleShot(50ms, qApp, [token] { token.cancel(); });
        const HttpRequest request = HttpRequest::get(QUrl(QStringLiteral("/slow")));
        const AppError error
            = streaming ? wait(client.openStream(request, token)).error() : wait(client.send(request, token)).error();
        EXPECT_EQ(codeOf(error), HttpError::Cancelled);
    }

    // Cancelled before there is a request at all: send has to report that at once and not wait for
    // the slow reply.
    CancelToken already;
    already.cancel();
    Result<HttpResponse> response = wait(client.send(HttpRequest::get(QUrl(QStringLiteral("/slow"))), already));
    ASSERT_FALSE(response);
    EXPECT_EQ(codeOf(response.error()), HttpError::Cancelled);
}

TEST_F(HttpClientTest, refusedConnectionIsANetworkError)
{
    // A port bound and never listened on refuses every connection, and no other server of a test running
    // beside this one can take it meanwhile, as one could take a port a closed server gave back.
    const int held = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(held, 0);
    // Zeroed, so the port is 0 and bind lets the system pick a free one; getsockname then writes
    // the chosen port back into this struct.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof(address);
    ASSERT_EQ(::bind(held, reinterpret_cast<const sockaddr*>(&address), sizeof(address)), 0);
    ASSERT_EQ(::getsockname(held, reinterpret_cast<sockaddr*>(&address), &length), 0);
    // Keeps the port taken until the test is over; once closed, the number could go to a listener
    // of some other program.
    const auto closeHeld = qScopeGuard([held] { ::close(held); });
    QUrl closed(QStringLiteral("http://127.0.0.1/x"));
    // The socket struct stores the port in network byte order, while QUrl expects an ordinary
    // number.
    closed.setPort(ntohs(address.sin_port));
    Result<HttpResponse> response = wait(client.send(HttpRequest::get(closed)));
    ASSERT_FALSE(response);
    EXPECT_EQ(codeOf(response.error()), HttpError::Network);
    // Qt's own wording would quote the address; ours never does.
    EXPECT_FALSE(response.error().message().contains(closed.host()));
}

TEST(HttpNetworkMessage, namesTheCauseOfEachKindOfBrokenExchange)
{
    // An offline computer's connection ends in Qt's catch-all code; the user reads why, not a number.
    const struct
    {
        QNetworkReply::NetworkError error;
        const char* words;
    } cases[] = {
        { QNetworkReply::UnknownNetworkError, "this computer may be offline" },
        { QNetworkReply::ConnectionRefusedError, "refused the connection" },
        { QNetworkReply::HostNotFoundError, "address could not be found" },
        { QNetworkReply::UnknownProxyError, "proxy server could not be used" },
        { QNetworkReply::BackgroundRequestNotAllowedError, "(network error 9)" },
    };
    // The first four codes have a wording of their own. The last has none and falls back to a text
    // that ends in its number, 9.
    for (const auto& each : cases) {
        const QString message = detail::httpNetworkMessage(int(each.error));
        EXPECT_TRUE(message.contains(QLatin1String(each.words))) << message.toStdString();
    }
}

TEST_F(HttpClientTest, destroyingTheClientEndsItsRequests)
{
    ScriptedResponse slow = ScriptedResponse::json("{}");
    slow.delay = 10s;
    server.on("GET", QStringLiteral("/slow"), slow);

    // Held by a pointer and not taken from the fixture, so that the client can be destroyed while
    // its request is running.
    auto doomed = std::make_unique<HttpClient>(server.baseUrl());
    QCoro::Task<Result<HttpResponse>> pending = doomed->send(HttpRequest::get(QUrl(QStringLiteral("/slow"))));
    // A QCoro task starts as soon as it is called, so the request is already under way when the
    // timer destroys the client. The waiting send must then return an error instead of hanging.
    QTimer::singleShot(50ms, qApp, [&doomed] { doomed.reset(); });
    Result<HttpResponse> response = wait(std::move(pending));
    ASSERT_FALSE(response);
    EXPECT_EQ(codeOf(response.error()), HttpError::Network);
}

/// Destroys the client just before the send waiting on it resumes after its reply has fully
/// arrived. Every resume comes through the application object, and every event passes here.
class ClientGoneOnceReplied : public QObject
{
public:
    explicit ClientGoneOnceReplied(std::unique_ptr<HttpClient>& client)
        : m_client(client)
    {
        qApp->installEventFilter(this);
    }
    ~ClientGoneOnceReplied() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The client does not hand out its reply object, so the reply is recognised by the first
        // event that reaches an object of that class.
        if (auto* reply = qobject_cast<QNetworkReply*>(watched); reply && !m_reply) {
            m_reply = reply;
        }
        // A MetaCall sent to the application once the reply has finished is taken for the resume
        // of the waiting send. The filter runs before the event is delivered, so the client is
        // gone by the time the send goes on. Checking m_client first limits this to one time.
        if (m_client && m_reply && m_reply->isFinished() && watched == qApp && event->type() == QEvent::MetaCall) {
            m_client.reset();
        }
        // False lets the event through; swallowing it would leave the send waiting for good.
        return false;
    }

private:
    // Refers to the test's own pointer, so the test can see that the client is gone. That pointer
    // must outlive this object.
    std::unique_ptr<HttpClient>& m_client;
    // Becomes null by itself when the reply is destroyed, so the filter does not touch a deleted
    // object on later events.
    QPointer<QNetworkReply> m_reply;
};

// The reply's bytes go with the client; the send fails as the program quitting, never as an
// answer with no status and no body.
TEST_F(HttpClientTest, aClientGoneAfterItsReplyArrivedButBeforeItWasReadFailsAsQuitting)
{
    server.on("GET", QStringLiteral("/whole"), ScriptedResponse::json(R"({"answer": "here"})"));
    auto doomed = std::make_unique<HttpClient>(server.baseUrl());
    // Declared after the pointer it refers to and therefore destroyed before it.
    ClientGoneOnceReplied going(doomed);
    Result<HttpResponse> response = wait(doomed->send(HttpRequest::get(QUrl(QStringLiteral("/whole")))));
    // Confirms that the filter struck in time; without this, the checks below could pass for
    // another reason.
    EXPECT_FALSE(doomed) << "the client went before the send read its reply";
    ASSERT_FALSE(response);
    EXPECT_EQ(codeOf(response.error()), HttpError::Network);
    EXPECT_EQ(response.error().message(), programQuittingError().message());
}

class HttpDownloadTest : public HttpClientTest
{
protected:
    QTemporaryDir folder;
    QString target() const { return folder.filePath(QStringLiteral("models/model.bin")); }
    // The name under which the download must write until it is complete. It lies in the target's
    // own folder, so the final step is a rename within one file system.
    QString part() const { return target() + QStringLiteral(".part"); }

    // Creates the models folder and an earlier file in it, so a test can tell a replaced target
    // from one left alone. Returns void because ASSERT_TRUE requires it.
    void putExistingFile()
    {
        QDir().mkpath(QFileInfo(target()).absolutePath());
        QFile file(target());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old model");
    }
};

TEST_F(HttpDownloadTest, writesThePartFileAndRenamesItOnSuccess)
{
    QByteArray model;
    // 65536 bytes that repeat every 251. That length does not divide the usual power-of-two block
    // sizes, so a block lost, doubled or put in the wrong place changes the content.
    for (int i = 0; i < 64 * 1024; ++i) {
        model.append(char(i % 251));
    }
    server.on("GET", QStringLiteral("/model.bin"), ScriptedResponse::json(model));
    putExistingFile();

    std::vector<std::pair<qint64, qint64>> progress;
    bool partSeenWhileRunning = false;
    auto onProgress = [&](qint64 received, qint64 total) {
        progress.emplace_back(received, total);
        // Remembers a single sighting, as the part file is gone by the time the download returns.
        partSeenWhileRunning = partSeenWhileRunning || QFile::exists(part());
    };
    HttpRequest request = HttpRequest::get(QUrl(QStringLiteral("/model.bin")));
    request.inactivityTimeout = 5s;
    Result<HttpResponse> response = wait(client.download(request, target(), onProgress));

    ASSERT_TRUE(response) << response.error().describe().toStdString();
    EXPECT_EQ(response->status, 200);
    // The bytes went to the file, and the response does not carry a second copy of them.
    EXPECT_TRUE(response->body.isEmpty());
    EXPECT_EQ(readFile(target()), model);
    EXPECT_FALSE(QFile::exists(part()));
    EXPECT_TRUE(partSeenWhileRunning);
    ASSERT_FALSE(progress.empty());
    // The last report has to be the complete one, with received and total both at 65536.
    EXPECT_EQ(progress.back(), std::make_pair(qint64(model.size()), qint64(model.size())));
    for (size_t i = 1; i < progress.size(); ++i) {
        // Strictly greater: a report that repeats the previous count would fail as well.
        EXPECT_GT(progress[i].first, progress[i - 1].first);
    }
}

TEST_F(HttpDownloadTest, failureRemovesThePartFileAndKeepsTheOldFile)
{
    ScriptedResponse cut = ScriptedResponse::eventStream({ QByteArray(4000, 'a') });
    // Announces 4500 bytes and breaks off after 4000. Both are below the cap of 5000 set in the
    // loop, so this case fails for the break and not for its size.
    cut.headers.emplace_back("Content-Length", "4500");
    cut.cutAfterChunks = true;
    server.on("GET", QStringLiteral("/cut"), cut);
    server.on("GET", QStringLiteral("/missing"), ScriptedResponse::json(R"({"error":"gone"})", 404));
    server.on("GET", QStringLiteral("/huge"), ScriptedResponse::json(QByteArray(8000, 'h')));
    ScriptedResponse stalled = ScriptedResponse::eventStream({ QByteArray(100, 's') });
    stalled.chunks.push_back({ "more", 10s });
    server.on("GET", QStringLiteral("/stalled"), stalled);

    // Only the stalled answer waits on a short silence: on a busy machine the others may pause
    // that long too, and must still fail for their own reason.
    struct Case
    {
        const char* path;
        HttpError error;
        std::chrono::milliseconds silence;
    };
    const Case cases[] = {
        { "/cut", HttpError::Network, 30s },
        { "/missing", HttpError::HttpStatus, 30s },
        { "/huge", HttpError::TooLarge, 30s },
        { "/stalled", HttpError::Timeout, 150ms },
    };
    putExistingFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        HttpRequest request = HttpRequest::get(QUrl(QString::fromUtf8(c.path)));
        // Lies between the 4500 bytes announced by /cut and the 8000 of /huge, so only the latter
        // is too large.
        request.maxResponseBytes = 5000;
        request.inactivityTimeout = c.silence;
        Result<HttpResponse> response = wait(client.download(request, target()));
        ASSERT_FALSE(response);
        EXPECT_EQ(codeOf(response.error()), c.error);
        EXPECT_FALSE(QFile::exists(part()));
        // The old file was put there once, before the loop, so it has to survive all four failures
        // in a row.
        EXPECT_EQ(readFile(target()), "old model");
    }
}

TEST_F(HttpDownloadTest, cancelMidwayRemovesThePartFile)
{
    ScriptedResponse slow = ScriptedResponse::eventStream({ QByteArray(1000, 'a') });
    // The second half is ten seconds away, so the cancel comes with the download half done and the
    // part file already begun.
    slow.chunks.push_back({ QByteArray(1000, 'b'), 10s });
    server.on("GET", QStringLiteral("/slow.bin"), slow);
    putExistingFile();

    CancelToken token;
    // Cancels from inside the progress callback, that is, while the client is still busy with the
    // bytes it reports. The client has to cope with that and still clean up the part file.
    auto cancelOnFirstBytes = [token](qint64, qint64) {
        token.cancel();
    };
    Result<HttpResponse> response = wait(
        client.download(HttpRequest::get(QUrl(QStringLiteral("/slow.bin"))), target(), cancelOnFirstBytes, token));
    ASSERT_FALSE(response);
    EXPECT_EQ(codeOf(response.error()), HttpError::Cancelled);
    EXPECT_FALSE(QFile::exists(part()));
    EXPECT_EQ(readFile(target()), "old model");
}
