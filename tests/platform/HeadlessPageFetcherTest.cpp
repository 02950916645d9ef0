/*
 * Loads pages with the direct page fetcher from a scripted local server and checks both the
 * content returned and the requests the server saw. Every load is given an address guard. The
 * server sits on a local address, which the guard refuses unless it was typed, so most tests pass
 * a guard that names that host. Failures are compared by error code within the fetcher's own error
 * domain.
 */
#include "platform/HeadlessPageFetcher.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

namespace corvane {
namespace {

using async_test::awaitResult;
using test::ScriptedResponse;
using test::ScriptedServer;

ScriptedResponse answer(QByteArray contentType, QByteArray body, int status = 200)
{
    ScriptedResponse response;
    response.status = status;
    response.headers = { { "Content-Type", std::move(contentType) } };
    response.body = std::move(body);
    return response;
}

// Checks the domain along with the code, since codes of different domains can share a number. A
// load that unexpectedly succeeds is reported here and yields 0, without touching an error that
// isn't there.
int errorCode(const Result<QString>& result)
{
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.ok() ? QString() : result.error().domain(), pageFetchErrorDomain);
    return result.ok() ? 0 : result.error().code();
}

/// The scripted server's host, as if the user had typed it.
OutsideAddressGuard typedServer()
{
    return OutsideAddressGuard({ QStringLiteral("127.0.0.1") });
}

TEST(DirectPageFetcherTest, LoadsAPageWithABrowsersHeadersAndCharset)
{
    ScriptedServer server;
    // The byte E9 is "é" in ISO-8859-1 but is not valid UTF-8 in this place, so the page reads
    // correctly only if the charset in the header is honoured.
    server.on("GET", QStringLiteral("/page"), answer("text/html; charset=ISO-8859-1", "<p>caf\xe9</p>"));
    DirectPageFetcher fetcher;
    Result<QString> html
        = awaitResult(fetcher.fetchContent(server.url(QStringLiteral("/page")).toString(), typedServer()));
    ASSERT_TRUE(html.ok());
    EXPECT_EQ(*html, QStringLiteral("<p>café</p>"));
    const auto requests = server.requestsTo("GET", QStringLiteral("/page"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("sec-ch-ua-platform"), "\"macOS\"");
    EXPECT_TRUE(requests[0].header("User-Agent").contains("Chrome/132.0.0.0"));
    EXPECT_EQ(requests[0].header("upgrade-insecure-requests"), "1");
}

TEST(DirectPageFetcherTest, NothingOfOneLoadReachesTheNext)
{
    ScriptedServer server;
    ScriptedResponse withCookie = answer("text/html", "<p>x</p>");
    // Path=/ makes the cookie apply to the second load of the same address, so its absence there
    // shows that the fetcher kept nothing, not that the cookie didn't match.
    withCookie.headers.push_back({ "Set-Cookie", "session=abc; Path=/" });
    server.on("GET", QStringLiteral("/page"), withCookie);
    DirectPageFetcher fetcher;
    const QString address = server.url(QStringLiteral("/page")).toString();
    ASSERT_TRUE(awaitResult(fetcher.fetchContent(address, typedServer())).ok());
    ASSERT_TRUE(awaitResult(fetcher.fetchContent(address, typedServer())).ok());
    const auto requests = server.requestsTo("GET", QStringLiteral("/page"));
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_TRUE(requests[1].header("Cookie").isEmpty());
}

// Both loads begin before either is awaited, and the first is held back 200 ms. The second
// therefore finishes while the first is still open, which would expose state shared between loads,
// such as a single buffer or reply.
TEST(DirectPageFetcherTest, LoadsInFlightTogetherEachGetTheirOwnPage)
{
    ScriptedServer server;
    ScriptedResponse slow = answer("text/html", "<p>first</p>");
    slow.delay = std::chrono::milliseconds(200);
    server.on("GET", QStringLiteral("/first"), slow);
    server.on("GET", QStringLiteral("/second"), answer("text/html", "<p>second</p>"));
    DirectPageFetcher fetcher;
    auto first = fetcher.fetchContent(server.url(QStringLiteral("/first")).toString(), typedServer());
    auto second = fetcher.fetchContent(server.url(QStringLiteral("/second")).toString(), typedServer());
    const Result<QString> secondPage = awaitResult(std::move(second));
    const Result<QString> firstPage = awaitResult(std::move(first));
    ASSERT_TRUE(firstPage.ok() && secondPage.ok());
    EXPECT_EQ(*firstPage, QStringLiteral("<p>first</p>"));
    EXPECT_EQ(*secondPage, QStringLiteral("<p>second</p>"));
}

TEST(DirectPageFetcherTest, RefusesWhatAPageLoadNeverFollows)
{
    ScriptedServer server;
    server.on("GET", QStringLiteral("/archive"), answer("application/zip", "PK"));
    ScriptedResponse toFile;
    toFile.status = 302;
    toFile.headers = { { "Location", "file:///etc/passwd" } };
    server.on("GET", QStringLiteral("/to-file"), toFile);
    server.on("GET", QStringLiteral("/huge"), answer("text/html", QByteArray(4096, 'x')));
    ScriptedResponse slow = answer("text/html", "<p>late</p>");
    slow.delay = std::chrono::milliseconds(2000);
    server.on("GET", QStringLiteral("/slow"), slow);
    server.on("GET", QStringLiteral("/missing"), answer("text/html", "gone", 404));

    // The limits are small so that the cases stay quick: the 4096-byte page exceeds the 1024
    // allowed, and the answer delayed by 2000 ms exceeds the 300 ms allowed.
    DirectPageFetcher fetcher(DirectPageFetcher::Limits { std::chrono::milliseconds(300), 1024 });
    auto load = [&](const char* path) {
        return awaitResult(fetcher.fetchContent(server.url(QString::fromLatin1(path)).toString(), typedServer()));
    };
    // Three different reasons share the code "refused": a content type that is no page, a redirect
    // away from the web to a local file, and a body over the limit. A slow answer and an HTTP
    // error status have codes of their own.
    EXPECT_EQ(errorCode(load("/archive")), int(PageFetchError::refused));
    EXPECT_EQ(errorCode(load("/to-file")), int(PageFetchError::refused));
    EXPECT_EQ(errorCode(load("/huge")), int(PageFetchError::refused));
    EXPECT_EQ(errorCode(load("/slow")), int(PageFetchError::timeout));
    EXPECT_EQ(errorCode(load("/missing")), int(PageFetchError::failed));
    // These are rejected for the address itself, including an empty one, and so get a different
    // code from a redirect that leads to a file address.
    for (const char* address : { "", "file:///etc/passwd", "javascript:alert(1)", "about:blank" }) {
        SCOPED_TRACE(address);
        EXPECT_EQ(errorCode(awaitResult(fetcher.fetchContent(QString::fromLatin1(address), typedServer()))),
            int(PageFetchError::invalidURL));
    }
}

TEST(DirectPageFetcherTest, LocalPagesAndRedirectsToThemAreRefusedUnlessTyped)
{
    ScriptedServer server;
    server.on("GET", QStringLiteral("/page"), answer("text/html", "<p>intranet</p>"));
    ScriptedResponse toMetadata;
    toMetadata.status = 302;
    toMetadata.headers = { { "Location", "http://169.254.169.254/latest/meta-data/" } };
    server.on("GET", QStringLiteral("/to-metadata"), toMetadata);
    DirectPageFetcher fetcher;
    EXPECT_EQ(errorCode(awaitResult(
                  fetcher.fetchContent(server.url(QStringLiteral("/page")).toString(), OutsideAddressGuard()))),
        int(PageFetchError::refused));
    // The refusal comes before any connection: the server has seen no request at all.
    EXPECT_TRUE(server.requests().empty());
    // Having typed one host gives no leave for another. The first request is allowed, and the
    // link-local address it redirects to is checked afresh and refused.
    EXPECT_EQ(errorCode(awaitResult(
                  fetcher.fetchContent(server.url(QStringLiteral("/to-metadata")).toString(), typedServer()))),
        int(PageFetchError::refused));
    // The one request is the load of the redirect itself.
    EXPECT_EQ(server.requests().size(), 1u);
}

} // namespace
} // namespace corvane
