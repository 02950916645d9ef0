/*
 * Checks a test server that answers from a script, by sending it requests through an HttpClient.
 * Each test makes its own server and gives the client its base URL, which is why the requests name
 * only a path. Replies are queued with on or loaded from a file of exchanges, and the server's
 * record shows what arrived. The client's calls are coroutines, so the helpers at the top block
 * until a task is done and hand back its result.
 */
#include "foundation/HttpClient.h"

#include "testing/ScriptedServer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QCoro/QCoroTask>
#include <QTemporaryDir>

using namespace corvane;
using corvane::test::ScriptedResponse;
using corvane::test::ScriptedServer;
using ::testing::ElementsAre;

namespace scripted_server_test {

// Gives waitFor a result type that can be default constructed even when T cannot. The task is
// taken by value so that the coroutine owns it while suspended.
template<typename T> QCoro::Task<std::optional<T>> awaitOptionally(QCoro::Task<T> task)
{
    co_return co_await std::move(task);
}

template<typename T> T waitForResult(QCoro::Task<T> task)
{
    // The optional is filled whenever the task returns, so it needs no check here. A failed
    // request is still inside T, which is why the tests check the Result themselves.
    return *QCoro::waitFor(awaitOptionally(std::move(task)));
}

// The stream is a value parameter, so it lives in the coroutine's frame and outlasts each wait for
// the next line. A reference could dangle there.
QCoro::Task<std::vector<QByteArray>> linesOf(HttpStream stream)
{
    std::vector<QByteArray> lines;
    QCORO_FOREACH(const QByteArray& line, stream.lines())
    {
        lines.push_back(line);
    }
    co_return lines;
}

QString dataFile(const char* name)
{
    // The data folder is a macro joined to "/http/" during compilation, so it must expand to a
    // string literal.
    return QStringLiteral(CORVANE_TEST_DATA_DIR "/http/") + QString::fromUtf8(name);
}

} // namespace scripted_server_test

using namespace scripted_server_test;

TEST(ScriptedServerTest, repliesInScriptOrderAndRepeatsTheLast)
{
    ScriptedServer server;
    HttpClient client(server.baseUrl());
    server.on("GET", QStringLiteral("/retry"), ScriptedResponse::json(R"({"error":"busy"})", 429));
    server.on("GET", QStringLiteral("/retry"), ScriptedResponse::json(R"({"ok":1})"));

    std::vector<int> statuses;
    // Three requests meet two queued replies: the first takes the 429, the second the 200, and the
    // third gets the 200 again.
    for (int i = 0; i < 3; ++i) {
        statuses.push_back(waitForResult(client.send(HttpRequest::get(QUrl(QStringLiteral("/retry")))))->status);
    }
    EXPECT_THAT(statuses, ElementsAre(429, 200, 200));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/retry")).size(), 3u);
}

TEST(ScriptedServerTest, unscriptedRequestGets404AndIsStillRecorded)
{
    ScriptedServer server;
    HttpClient client(server.baseUrl());
    // The path is scripted for GET only, so the POST below finds no reply: method and path must
    // both match. The query is recorded apart from the path and left out of the 404 text.
    server.on("GET", QStringLiteral("/known"), ScriptedResponse::json("{}"));

    Result<HttpResponse> response
        = waitForResult(client.send(HttpRequest::post(QUrl(QStringLiteral("/known?x=1")), "body")));
    ASSERT_TRUE(response);
    EXPECT_EQ(response->status, 404);
    EXPECT_EQ(response->body, "no script for POST /known");

    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].method, "POST");
    EXPECT_EQ(received[0].path, QStringLiteral("/known"));
    EXPECT_EQ(received[0].query, QStringLiteral("x=1"));
    EXPECT_EQ(received[0].body, "body");
}

TEST(ScriptedServerTest, answersWithoutRecordingWhileRecordingIsOff)
{
    ScriptedServer server;
    HttpClient client(server.baseUrl());
    server.on("POST", QStringLiteral("/v1/embeddings"), ScriptedResponse::json(R"({"ok":1})"));
    auto post = [&client](const QByteArray& body) {
        return waitForResult(client.send(HttpRequest::post(QUrl(QStringLiteral("/v1/embeddings")), body)));
    };

    server.setRecording(false);
    Result<HttpResponse> unrecorded = post("first");
    ASSERT_TRUE(unrecorded);
    EXPECT_EQ(unrecorded->status, 200);
    EXPECT_EQ(unrecorded->body, R"({"ok":1})");
    EXPECT_TRUE(server.requests().empty());

    server.setRecording(true);
    // Only this request may show up in the record; turning recording on does not bring back the
    // one answered before.
    ASSERT_TRUE(post("second"));
    const auto received = server.requests();
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].body, "second");
}

TEST(ScriptedServerTest, replaysExchangesLoadedFromAFile)
{
    ScriptedServer server;
    HttpClient client(server.baseUrl());
    QString error;
    ASSERT_TRUE(server.loadExchanges(dataFile("chat_stream.json"), &error)) << error.toStdString();

    Result<HttpStream> stream
        = waitForResult(client.openStream(HttpRequest::post(QUrl(QStringLiteral("/v1/chat/completions")), "{}")));
    ASSERT_TRUE(stream);
    EXPECT_EQ(stream->header("content-type"), "text/event-stream");
    // Moving the stream out leaves nothing to ask afterwards, so the header is checked first. The
    // lines come raw, with their "data: " prefix, not assembled into events.
    const std::vector<QByteArray> lines = QCoro::waitFor(linesOf(std::move(stream).value()));
    ASSERT_EQ(lines.size(), 8u);
    EXPECT_THAT(lines[2].toStdString(), ::testing::HasSubstr(R"("content":"Hello")"));
    EXPECT_THAT(lines[4].toStdString(), ::testing::HasSubstr(R"("finish_reason":"stop")"));
    EXPECT_EQ(lines[6], "data: [DONE]");

    // An error reply opened as a stream: its body is read whole to explain the status.
    Result<HttpStream> refused = waitForResult(client.openStream(HttpRequest::get(QUrl(QStringLiteral("/v1/models")))));
    // A 401 still counts as an opened stream; only its status tells that the request was refused.
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status(), 401);
    Result<QByteArray> explanation = waitForResult(refused->readAll());
    ASSERT_TRUE(explanation);
    EXPECT_EQ(*explanation,
        R"({"error":{"code":"invalid_api_key","message":"Incorrect API key provided.","type":"invalid_request_error"}})");
}

TEST(ScriptedServerTest, malformedExchangeFileChangesNothing)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("bad.json"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The first exchange is fine, the second has no path: neither may be queued.
    file.write(R"({"exchanges":[{"request":{"path":"/a"},"response":{}},{"request":{},"response":{}}]})");
    // Closing writes out what QFile has buffered, so loadExchanges finds the whole text.
    file.close();

    ScriptedServer server;
    QString error;
    EXPECT_FALSE(server.loadExchanges(path, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(server.loadExchanges(folder.filePath(QStringLiteral("missing.json")), &error));

    HttpClient client(server.baseUrl());
    // 404 is the answer to an unscripted path, so the valid first exchange left no reply for "/a"
    // behind.
    EXPECT_EQ(waitForResult(client.send(HttpRequest::get(QUrl(QStringLiteral("/a")))))->status, 404);
}
