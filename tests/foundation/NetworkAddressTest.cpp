#include "foundation/NetworkAddress.h"
#include "foundation/HttpClient.h"

#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

TEST(NetworkAddress, OnlyThisComputerIsLoopback)
{
    struct Case
    {
        const char* host;
        bool loopback;
    };
    const Case cases[] = {
        { "localhost", true },
        { "LocalHost", true },
        { "api.localhost", true },
        { "127.0.0.1", true },
        { "127.8.9.10", true },
        { "::1", true },
        { "[::1]", true },
        { "::ffff:127.0.0.1", true },
        // The unspecified addresses reach whatever answers on the network, not this computer.
        { "0.0.0.0", false },
        { "::", false },
        { "[::]", false },
        { "10.0.0.5", false },
        { "192.168.1.2", false },
        { "169.254.169.254", false },
        { "localhost.example.com", false },
        { "128.0.0.1", false },
        { "", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isLoopbackHost(QString::fromLatin1(c.host)), c.loopback) << c.host;
    }
}

TEST(NetworkAddress, KeysTravelInClearOnlyToThisComputer)
{
    struct Case
    {
        const char* url;
        bool allowed;
    };
    const Case cases[] = {
        { "https://api.example.com/v1", true },
        { "https://10.0.0.5/v1", true },
        { "http://127.0.0.1:8080/v1", true },
        { "http://localhost:1234/v1", true },
        { "http://[::1]:1234/v1", true },
        { "http://api.example.com/v1", false },
        { "http://my-azure.openai.azure.com/openai", false },
        { "http://0.0.0.0:11434/api", false },
        { "http://[::]:11434/api", false },
        { "http://192.168.1.20:1234/v1", false },
        { "ftp://127.0.0.1/key", false },
        { "not a url", false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(keyMayTravelTo(QUrl(QString::fromLatin1(c.url))), c.allowed) << c.url;
    }
}

// The HTTP client holds the rule for every keyed send of the program: a request with a key header
// never leaves over plain http to another computer, while one without a key, or to this computer,
// does.
TEST(NetworkAddress, TheHttpClientRefusesAKeyInClearBeforeAnythingLeaves)
{
    ScriptedServer server;
    server.on("POST", QStringLiteral("/v1/chat"), ScriptedResponse::json(R"({"ok":true})"));
    HttpClient http;
    struct Case
    {
        const char* header;
        QByteArray value;
    };
    const Case keyed[] = {
        { "Authorization", "Bearer sk-secret" },
        { "api-key", "azure-secret" },
        { "x-api-key", "claude-secret" },
        { "x-goog-api-key", "gemini-secret" },
        { "corvane-auth", "image-service-secret" },
    };
    for (const Case& c : keyed) {
        SCOPED_TRACE(c.header);
        // 192.0.2.0/24 is reserved for documentation: nothing may ever be sent there.
        HttpRequest far = HttpRequest::post(QUrl(QStringLiteral("http://192.0.2.10/v1/chat")), "{}");
        far.setHeader(c.header, c.value);
        Result<HttpResponse> refused = awaitResult(http.send(far));
        ASSERT_FALSE(refused);
        EXPECT_TRUE(isHttpError(refused.error(), HttpError::KeyInClear)) << refused.error().describe().toStdString();
        EXPECT_FALSE(refused.error().message().contains(QString::fromLatin1(c.value)));

        HttpRequest near = HttpRequest::post(server.url(QStringLiteral("/v1/chat")), "{}");
        near.setHeader(c.header, c.value);
        Result<HttpResponse> sent = awaitResult(http.send(near));
        ASSERT_TRUE(sent) << sent.error().describe().toStdString();
    }
    const std::vector<RecordedRequest> arrived = server.requestsTo("POST", QStringLiteral("/v1/chat"));
    ASSERT_EQ(arrived.size(), std::size(keyed));
    EXPECT_EQ(arrived[1].header("api-key"), QByteArray("azure-secret"));
}
