/*
 * Checks which network addresses a fetch may contact: first the address classifier alone, then the
 * guard that looks a host name up before judging it, then whole fetches against a scripted server
 * on this computer whose redirects lead to forbidden places. The guard and redirect tests pass in
 * a stub resolver, so the verdicts on their made-up names do not depend on real DNS. Refusals are
 * told apart by error code, and the server's record of requests shows whether a refused hop was
 * ever sent.
 */
#include "foundation/OutsideAddresses.h"

#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

using namespace corvane;
using corvane::test::ScriptedResponse;
using corvane::test::ScriptedServer;

namespace {

// The location goes out exactly as given, so a caller may pass a bare path such as /final and
// leave the fetch to resolve it against the address it asked.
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
    // The public address comes first on purpose: a guard that looked only at the first answer
    // would let this name through.
    if (host == u"rebound.test") {
        return { QHostAddress(QStringLiteral("93.184.216.34")), QHostAddress(QStringLiteral("127.0.0.1")) };
    }
    if (host == u"metadata.test") {
        return { QHostAddress(QStringLiteral("169.254.169.254")) };
    }
    // An empty answer makes the guard report unresolvedHost, as for nowhere.test. The localhost
    // names would get the same empty answer, yet the table below expects them refused, so they
    // have to be judged by name and not by lookup.
    return {};
}

Result<void> check(const OutsideAddressGuard& guard, const QString& address)
{
    return async_test::awaitResult(guard.check(QUrl(address)));
}

} // namespace

TEST(OutsideAddressesTest, InternalAddressesAreToldFromPublicOnes)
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

TEST(OutsideAddressesTest, TheGuardRefusesLocalHostsAfterNameLookupUnlessTyped)
{
    // The typed name has blanks and capitals, yet must match nas.lan in the table. The stub knows
    // no such name, so a typed host has to pass without a successful lookup.
    const OutsideAddressGuard guard({ QStringLiteral(" NAS.lan ") }, testResolver);
    struct Case
    {
        const char* address;
        // Empty when the address must pass, otherwise the exact code the refusal must carry.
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
        // Fatal, because the checks below read an error that a passed address does not have.
        ASSERT_EQ(result.ok(), !c.refusal.has_value());
        if (c.refusal) {
            EXPECT_EQ(result.error().domain(), outsideAddressErrorDomain);
            EXPECT_EQ(result.error().code(), int(*c.refusal));
        }
    }
    // The same address was refused in the table, so the added name alone makes the difference, and
    // its capitals do not matter.
    EXPECT_TRUE(check(guard.allowing({ QStringLiteral("LocalHost") }), QStringLiteral("http://localhost:631/")).ok());
}

TEST(OutsideAddressesTest, EveryRedirectHopPassesTheGuardBeforeAnythingIsSentToIt)
{
    ScriptedServer server;
    server.on("GET", QStringLiteral("/to-metadata"), redirectTo(QStringLiteral("http://169.254.169.254/latest/")));
    // The target is this same server under another name and with its real port, so a hop that
    // slipped past the guard could be answered and would then show in the count for /final.
    server.on("GET", QStringLiteral("/to-localhost"),
        redirectTo(QStringLiteral("http://localhost:%1/final").arg(server.url(QString()).port())));
    server.on("GET", QStringLiteral("/to-final"), redirectTo(QStringLiteral("/final"), 307));
    server.on("GET", QStringLiteral("/final"), ScriptedResponse::json("{\"ok\": true}"));
    server.on("GET", QStringLiteral("/loop"), redirectTo(QStringLiteral("/loop")));
    HttpClient http;
    // The user typed the server's address; nothing else of this computer.
    const OutsideAddressGuard guard({ QStringLiteral("127.0.0.1") }, testResolver);
    // The final argument allows three redirects, which is what the loop case below runs into.
    auto fetch = [&](const char* path, CancelToken token = {}) {
        return async_test::awaitResult(fetchFromOutside(
            &http, HttpRequest::get(server.url(QString::fromLatin1(path))), guard, std::move(token), 3));
    };

    const Result<HttpResponse> followed = fetch("/to-final");
    ASSERT_TRUE(followed.ok()) << followed.error().describe().toStdString();
    EXPECT_EQ(followed->body, "{\"ok\": true}");
    // The response carries the address that finally answered, not the one first asked for.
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
    // The first request and three followed redirects make four; the redirect in the fourth answer
    // is one too many and is not requested.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/loop")).size(), 4u);
    // Only the one followed redirect reached the final page.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/final")).size(), 1u);

    // An address the user never typed is refused before the first byte.
    const Result<HttpResponse> untyped = async_test::awaitResult(
        fetchFromOutside(&http, HttpRequest::get(server.url(QStringLiteral("/final"))), OutsideAddressGuard()));
    ASSERT_FALSE(untyped.ok());
    // Still the one request from the followed redirect above, so this fetch sent nothing.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/final")).size(), 1u);
}

TEST(OutsideAddressesTest, AKeyIsNeverCarriedToAnotherServerByARedirect)
{
    ScriptedServer server;
    server.on("GET", QStringLiteral("/api"),
        redirectTo(QStringLiteral("http://localhost:%1/elsewhere").arg(server.url(QString()).port())));
    server.on("GET", QStringLiteral("/elsewhere"), ScriptedResponse::json("{}"));
    HttpClient http;
    HttpRequest request = HttpRequest::get(server.url(QStringLiteral("/api")));
    request.setHeader("Authorization", "Bearer sk-secret");
    // Both names are typed, so only the change of server stops the hop.
    const OutsideAddressGuard guard({ QStringLiteral("127.0.0.1"), QStringLiteral("localhost") });
    const Result<HttpResponse> result = async_test::awaitResult(fetchFromOutside(&http, request, guard));
    ASSERT_FALSE(result.ok());
    EXPECT_EQ(result.error().code(), int(OutsideAddressError::refused));
    // The hop is not made at all, not even with the key left out.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/elsewhere")).empty());
}
