// The address rules of the program in one place: which host is this computer, where a key may
// travel, which addresses are internal, and the guard that every fetch from outside text passes.
#include "foundation/NetworkAddress.h"
#include "foundation/HttpClient.h"
#include "foundation/SecretString.h"
#include "foundation/SecretValues.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

namespace corvane::network_address_test {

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
    // Each of these header names must be enough for the client to see the request as keyed, as the
    // test sets nothing else on it.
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
        // The refusal must not quote the key, or it would end up wherever the error text is shown
        // or written.
        EXPECT_FALSE(refused.error().message().contains(QString::fromLatin1(c.value)));

        // The same header and value now go to the local server, so only the destination can
        // explain the different outcome.
        HttpRequest near = HttpRequest::post(server.url(QStringLiteral("/v1/chat")), "{}");
        near.setHeader(c.header, c.value);
        Result<HttpResponse> sent = awaitResult(http.send(near));
        ASSERT_TRUE(sent) << sent.error().describe().toStdString();
    }
    // Each row reaches the server once, through its local send. The sends are awaited one after
    // another, so arrival order follows the table and index 1 is the api-key row.
    const std::vector<RecordedRequest> arrived = server.requestsTo("POST", QStringLiteral("/v1/chat"));
    ASSERT_EQ(arrived.size(), std::size(keyed));
    EXPECT_EQ(arrived[1].header("api-key"), QByteArray("azure-secret"));
}

// A value the secret store handed out keeps to https or this computer wherever a sender puts it,
// though the sender set no mark and named no header after it: in the query, in a header of another
// name, in the body, or as the key of a connection record kept whole as one secret.
TEST(NetworkAddress, AValueOfTheSecretStoreLeavesInClearOnlyForThisComputerWhoeverSendsIt)
{
    const SecretString key(QStringLiteral("sk-unmarked-7f3a9c2e"));
    // A connection record is remembered as one string, though the key inside it can travel alone.
    // The last case below sends only that inner key, so matching the whole record would not be
    // enough to catch it.
    const SecretString record(QStringLiteral(R"({"chatURL":"http://192.0.2.10/v1","apiKey":"lan-key-5d8e1b4f"})"));
    auto handedOut = std::make_shared<SecretValues>();
    handedOut->remember(key.reveal());
    handedOut->remember(record.reveal());
    ScriptedServer server;
    server.on("POST", QStringLiteral("/v1/chat"), ScriptedResponse::json(R"({"ok":true})"));
    // The client shares the set of remembered values with the test, which asks the same set
    // directly at the end. Both secrets are remembered before the first send, as the client can
    // only recognise values it has been told about.
    HttpClient http(QUrl(), handedOut);
    struct Case
    {
        const char* name;
        // Takes the address by value, so a case can build the same request for the far host and
        // for the local server, and the query case can change its own copy.
        std::function<HttpRequest(QUrl)> build;
    };
    const Case cases[] = {
        { "in the query",
            [&](QUrl url) {
                url.setQuery(QStringLiteral("k=") + key.reveal());
                return HttpRequest::post(url, "{}");
            } },
        { "in a header of another name",
            [&](QUrl url) {
                HttpRequest request = HttpRequest::post(url, "{}");
                request.setHeader("X-Client", key.reveal().toUtf8());
                return request;
            } },
        { "in the body",
            [&](QUrl url) {
                return HttpRequest::post(url, R"({"input":"hi","user":")" + key.reveal().toUtf8() + R"("})");
            } },
        { "a record's key in the body",
            [&](QUrl url) {
                return HttpRequest::post(url, R"({"k":"lan-key-5d8e1b4f"})");
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HttpRequest far = c.build(QUrl(QStringLiteral("http://192.0.2.10/v1/chat")));
        // Shows that the request has no mark before it is sent, so the refusal below has to come
        // from comparing its content with the remembered values.
        ASSERT_FALSE(far.carriesSecret);
        Result<HttpResponse> refused = awaitResult(http.send(far));
        ASSERT_FALSE(refused);
        EXPECT_TRUE(isHttpError(refused.error(), HttpError::KeyInClear)) << refused.error().describe().toStdString();
        Result<HttpResponse> sent = awaitResult(http.send(c.build(server.url(QStringLiteral("/v1/chat")))));
        EXPECT_TRUE(sent) << sent.error().describe().toStdString();
    }
    // Counts the four local sends. The one with a query is among them, so the server matches
    // requests by path without the query.
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1/chat")).size(), std::size(cases));
    // What is no secret goes on as before: the record's address, and text that only shares a piece
    // with a key.
    EXPECT_FALSE(
        detail::carriesSecret(HttpRequest::post(QUrl(QStringLiteral("http://192.0.2.10/v1")), "{}"), handedOut.get()));
    // The body holds only the first 11 characters of a remembered key, and such a prefix must not
    // count as the secret.
    EXPECT_FALSE(detail::carriesSecret(
        HttpRequest::post(QUrl(QStringLiteral("http://192.0.2.10/v1/chat")), R"({"input":"sk-unmarked"})"),
        handedOut.get()));
}

// The location is sent as given. An absolute address names the next host itself, while a bare path
// such as /final leaves it to the client to resolve it against the address just fetched.
ScriptedResponse redirectTo(const QString& location, int status = 302)
{
    ScriptedResponse response;
    response.status = status;
    response.headers = { { "Location", location.toUtf8() } };
    return response;
}

/// Names of this test resolve only here: one public, one that points at this computer.
QList<QHostAddress> testResolver(const QString& host)
{
    if (host == u"public.test") {
        return { QHostAddress(QStringLiteral("93.184.216.34")) };
    }
    if (host == u"rebound.test") {
        // The public address comes first, so a guard that looked only at the first answer would
        // let this host through. One internal address among the answers has to be enough for a
        // refusal.
        return { QHostAddress(QStringLiteral("93.184.216.34")), QHostAddress(QStringLiteral("127.0.0.1")) };
    }
    if (host == u"metadata.test") {
        return { QHostAddress(QStringLiteral("169.254.169.254")) };
    }
    // An empty list stands for a failed lookup; the guard reports it as unresolvedHost rather than
    // refused.
    return {};
}

// Waits for the asynchronous check to finish, so that the tests can treat the guard as a plain
// function.
Result<void> check(const OutsideAddressGuard& guard, const QString& address)
{
    return awaitResult(guard.check(QUrl(address)));
}

TEST(NetworkAddress, InternalAddressesAreToldFromPublicOnes)
{
    struct Case
    {
        const char* address;
        bool internal;
    };
    const std::vector<Case> cases {
        { "127.0.0.1", true },
        { "127.8.9.10", true },
        { "0.0.0.0", true },
        { "10.1.2.3", true },
        { "172.16.0.1", true },
        { "172.31.255.255", true },
        { "192.168.1.1", true },
        { "169.254.169.254", true },
        { "100.64.0.1", true },
        { "224.0.0.1", true },
        { "255.255.255.255", true },
        { "::1", true },
        { "::", true },
        { "fe80::1", true },
        { "fd00::1", true },
        { "::ffff:127.0.0.1", true },
        { "::ffff:169.254.169.254", true },
        { "64:ff9b::a9fe:a9fe", true },
        { "2002:c0a8:0101::1", true },
        { "8.8.8.8", false },
        { "172.32.0.1", false },
        { "100.128.0.1", false },
        { "93.184.216.34", false },
        { "2606:4700::1111", false },
        { "::ffff:8.8.8.8", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        EXPECT_EQ(isInternalAddress(QHostAddress(QString::fromLatin1(c.address))), c.internal);
    }
}

TEST(NetworkAddress, TheGuardRefusesLocalHostsAfterNameLookupUnlessTyped)
{
    // The typed host has blanks around it and capitals in it, yet must match nas.lan in the table.
    // The resolver knows no such name, so a typed host has to pass without a successful lookup.
    const OutsideAddressGuard guard({ QStringLiteral(" NAS.lan ") }, testResolver);
    struct Case
    {
        const char* address;
        // Empty when the address must pass, otherwise the code the refusal must carry.
        std::optional<OutsideAddressError> refusal;
    };
    const std::vector<Case> cases {
        { "https://public.test/page", std::nullopt },
        { "http://nas.lan:8080/", std::nullopt },
        { "http://rebound.test/", OutsideAddressError::refused },
        { "http://metadata.test/latest/meta-data/", OutsideAddressError::refused },
        { "http://169.254.169.254/latest/meta-data/", OutsideAddressError::refused },
        { "http://[::ffff:7f00:1]/", OutsideAddressError::refused },
        { "http://localhost:631/", OutsideAddressError::refused },
        { "http://printer.localhost/", OutsideAddressError::refused },
        { "http://0.0.0.0:8080/", OutsideAddressError::refused },
        { "file:///etc/passwd", OutsideAddressError::refused },
        { "ftp://public.test/", OutsideAddressError::refused },
        { "https://nowhere.test/", OutsideAddressError::unresolvedHost },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.address);
        const Result<void> result = check(guard, QString::fromLatin1(c.address));
        // Stops the test on a mismatch, because the lines below read the error, which exists only
        // when the check failed.
        ASSERT_EQ(result.ok(), !c.refusal.has_value());
        if (c.refusal) {
            EXPECT_EQ(result.error().domain(), outsideAddressErrorDomain);
            EXPECT_EQ(result.error().code(), int(*c.refusal));
        }
    }
    // The guard is const, so allowing hands back another guard with the extra host instead of
    // changing this one. The same address was refused in the table above.
    EXPECT_TRUE(check(guard.allowing({ QStringLiteral("LocalHost") }), QStringLiteral("http://localhost:631/")).ok());
}

TEST(NetworkAddress, EveryRedirectHopPassesTheGuardBeforeAnythingIsSentToIt)
{
    ScriptedServer server;
    server.on("GET", QStringLiteral("/to-metadata"), redirectTo(QStringLiteral("http://169.254.169.254/latest/")));
    // Points back at this very server under its other name. If the hop were followed it would
    // reach /final, so the count of requests there would give it away.
    server.on("GET", QStringLiteral("/to-localhost"),
        redirectTo(QStringLiteral("http://localhost:%1/final").arg(server.url(QString()).port())));
    server.on("GET", QStringLiteral("/to-final"), redirectTo(QStringLiteral("/final"), 307));
    server.on("GET", QStringLiteral("/final"), ScriptedResponse::json("{\"ok\": true}"));
    server.on("GET", QStringLiteral("/loop"), redirectTo(QStringLiteral("/loop")));
    HttpClient http;
    // The user typed the server's address; nothing else of this computer.
    const OutsideAddressGuard guard({ QStringLiteral("127.0.0.1") }, testResolver);
    // The last argument is the number of redirects that may be followed; the loop case below
    // depends on it being 3.
    auto fetch = [&](const char* path, CancelToken token = {}) {
        return awaitResult(fetchFromOutside(
            &http, HttpRequest::get(server.url(QString::fromLatin1(path))), guard, std::move(token), 3));
    };

    const Result<HttpResponse> followed = fetch("/to-final");
    ASSERT_TRUE(followed.ok()) << followed.error().describe().toStdString();
    EXPECT_EQ(followed->body, "{\"ok\": true}");
    // The response carries the address of the last hop, not the one first asked for.
    EXPECT_EQ(followed->url.path(), QStringLiteral("/final"));

    for (const char* path : { "/to-metadata", "/to-localhost" }) {
        SCOPED_TRACE(path);
        const Result<HttpResponse> refused = fetch(path);
        ASSERT_FALSE(refused.ok());
        EXPECT_EQ(refused.error().domain(), outsideAddressErrorDomain);
        EXPECT_EQ(refused.error().code(), int(OutsideAddressError::refused));
    }
    const Result<HttpResponse> looping = fetch("/loop");
    ASSERT_FALSE(looping.ok());
    EXPECT_EQ(looping.error().code(), int(OutsideAddressError::tooManyRedirects));
    // One first request plus three followed redirects make 4; the redirect in the fourth answer is
    // over the limit and is not followed.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/loop")).size(), 4u);
    // Only the one followed redirect reached the final page.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/final")).size(), 1u);

    // An address the user never typed is refused before the first byte.
    const Result<HttpResponse> untyped = awaitResult(
        fetchFromOutside(&http, HttpRequest::get(server.url(QStringLiteral("/final"))), OutsideAddressGuard()));
    ASSERT_FALSE(untyped.ok());
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/final")).size(), 1u);
}

TEST(NetworkAddress, AKeyIsNeverCarriedToAnotherServerByARedirect)
{
    ScriptedServer server;
    // Both names lead to the same listening server and port, so the hop changes nothing but the
    // host name. That alone must count as another server for a request with a key.
    server.on("GET", QStringLiteral("/api"),
        redirectTo(QStringLiteral("http://localhost:%1/elsewhere").arg(server.url(QString()).port())));
    server.on("GET", QStringLiteral("/elsewhere"), ScriptedResponse::json("{}"));
    HttpClient http;
    HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/api")));
    request.setHeader("Authorization", "Bearer sk-secret");
    // Both names are typed, so only the change of server stops the hop.
    const OutsideAddressGuard guard({ QStringLiteral("127.0.0.1"), QStringLiteral("localhost") });
    const Result<HttpResponse> result = awaitResult(fetchFromOutside(&http, request, guard));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), int(OutsideAddressError::refused));
    // No request at all may arrive here: the hop is stopped as a whole, not repeated without the
    // key header.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/elsewhere")).empty());
}

} // namespace corvane::network_address_test
