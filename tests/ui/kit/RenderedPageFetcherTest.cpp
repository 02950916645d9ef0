// Pages loaded with their scripts run, from a local server the test types the host of.
#include "ui/kit/RenderedPageFetcher.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QSslConfiguration>
#include <QTcpServer>

namespace corvane::ui::rendered_page_fetcher_test {

using async_test::awaitResult;
using namespace std::chrono_literals;

test::ScriptedResponse page(const char* html)
{
    return test::ScriptedResponse { 200, { { "Content-Type", "text/html; charset=utf-8" } }, QByteArray(html) };
}

class RenderedPageFetcherTest : public ::testing::Test
{
protected:
    Result<QString> fetch(const QString& path, RenderedPageFetcher::Timing timing = {})
    {
        RenderedPageFetcher fetcher(timing);
        const QString address = server.url(path).toString();
        return awaitResult(fetcher.fetchContent(address, OutsideAddressGuard({ server.url({}).host() })));
    }

    test::ScriptedServer server;
};

TEST_F(RenderedPageFetcherTest, TheTextAPageScriptWritesIsInTheMarkup)
{
    server.on("GET", QStringLiteral("/orion"),
        // The script writes once the document is parsed, before the page counts as loaded: a timer
        // would race the settling second on a loaded machine.
        // The second paragraph is drawn in an animation frame, which a hidden page never gets.
        page("<html><head><title>Orion</title></head><body><p id=\"note\">Loading</p><p id=\"crew\"></p><script>"
             "document.addEventListener('DOMContentLoaded', function () { document.getElementById('note')"
             ".textContent = 'The Orion launch is on March ' + (1 + 2) + '.'; });"
             "requestAnimationFrame(function () { document.getElementById('crew').textContent = 'Crew of '"
             " + (2 + 2) + '.'; });</script></body></html>"));
    QElapsedTimer clock;
    clock.start();
    const Result<QString> html = fetch(QStringLiteral("/orion"));
    ASSERT_TRUE(html) << html.error().describe().toStdString();
    EXPECT_TRUE(html->contains(QStringLiteral("The Orion launch is on March 3."))) << html->toStdString();
    EXPECT_FALSE(html->contains(QStringLiteral(">Loading<")));
    EXPECT_TRUE(html->contains(QStringLiteral("Crew of 4."))) << html->toStdString();
    EXPECT_GE(clock.elapsed(), 1000) << "the markup was read until it had stayed the same for a second";
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/orion")).size(), 1u);
}

// The page shows an empty document of its own until the server answers: a server slower than the settling
// second must not have that empty document read as the page.
TEST_F(RenderedPageFetcherTest, ASlowServersPageIsReadOnceItHasLoaded)
{
    test::ScriptedResponse slow = page("<html><body><p>The Orion launch is on March 3.</p></body></html>");
    slow.delay = 2500ms;
    server.on("GET", QStringLiteral("/slow"), slow);
    const Result<QString> html = fetch(QStringLiteral("/slow"), { 8000ms, 100ms, 200ms });
    ASSERT_TRUE(html) << html.error().describe().toStdString();
    EXPECT_TRUE(html->contains(QStringLiteral("The Orion launch is on March 3."))) << html->toStdString();
}

TEST_F(RenderedPageFetcherTest, APageThatNeverSettlesRunsOutOfTime)
{
    server.on("GET", QStringLiteral("/clock"),
        page("<html><body><p id=\"t\"></p><script>setInterval(function () {"
             "document.getElementById('t').textContent = Date.now(); }, 100);</script></body></html>"));
    const Result<QString> html = fetch(QStringLiteral("/clock"), { 2500ms, 200ms, 500ms });
    ASSERT_FALSE(html);
    EXPECT_EQ(html.error().domain(), pageFetchErrorDomain);
    EXPECT_EQ(html.error().code(), int(PageFetchError::timeout));
}

// A script that never yields leaves the page unable to answer any question about its state; the
// time limit still ends the fetch.
TEST_F(RenderedPageFetcherTest, APageWhoseScriptNeverYieldsRunsOutOfTime)
{
    server.on(
        "GET", QStringLiteral("/busy"), page("<html><body><p>Busy</p><script>while (true) { }</script></body></html>"));
    const Result<QString> html = fetch(QStringLiteral("/busy"), { 2000ms, 200ms, 500ms });
    ASSERT_FALSE(html);
    EXPECT_EQ(html.error().code(), int(PageFetchError::timeout)) << html.error().describe().toStdString();
}

// Nothing listens at the address: the load fails, and the engine's own error page ("This site can't
// be reached") is never handed on as the page's text.
TEST_F(RenderedPageFetcherTest, APageThatCannotBeReachedFailsRatherThanGivingTheEnginesErrorPage)
{
    QTcpServer closed;
    ASSERT_TRUE(closed.listen(QHostAddress::LocalHost));
    const quint16 port = closed.serverPort();
    closed.close();
    RenderedPageFetcher fetcher;
    const QString address = QStringLiteral("http://127.0.0.1:%1/orion").arg(port);
    const Result<QString> html
        = awaitResult(fetcher.fetchContent(address, OutsideAddressGuard({ QStringLiteral("127.0.0.1") })));
    ASSERT_FALSE(html) << html->left(300).toStdString();
    EXPECT_EQ(html.error().domain(), pageFetchErrorDomain);
    EXPECT_EQ(html.error().code(), int(PageFetchError::failed)) << html.error().describe().toStdString();
}

TEST_F(RenderedPageFetcherTest, AddressesOutsideTheRulesAreRefusedBeforeAnythingLoads)
{
    RenderedPageFetcher fetcher;
    struct Case
    {
        QString address;
        PageFetchError error;
    };
    for (const Case& c : {
             Case { QString(), PageFetchError::invalidURL },
             Case { QStringLiteral("file:///etc/passwd"), PageFetchError::invalidURL },
             // This computer, and its host was not typed.
             Case { server.url(QStringLiteral("/orion")).toString(), PageFetchError::refused },
         }) {
        const Result<QString> html = awaitResult(fetcher.fetchContent(c.address, OutsideAddressGuard()));
        ASSERT_FALSE(html) << c.address.toStdString();
        EXPECT_EQ(html.error().code(), int(c.error)) << c.address.toStdString();
    }
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/orion")).empty());
}

TEST_F(RenderedPageFetcherTest, APageScriptReachesNoLocalAddressTheUserDidNotType)
{
    server.on("GET", QStringLiteral("/secret"), page("<p>secret</p>"));
    // The page's own host is typed as "127.0.0.1"; "localhost" is another name nobody typed.
    const QString elsewhere = QStringLiteral("http://localhost:%1/secret").arg(server.url({}).port());
    const QByteArray script = "<html><body><p>Plain</p><script>fetch('" + elsewhere.toUtf8()
        + "').catch(function () {}); var i = new Image(); i.src = '" + elsewhere.toUtf8()
        + "?image';</script></body></html>";
    server.on("GET", QStringLiteral("/reaching"), page(script.constData()));
    const Result<QString> html = fetch(QStringLiteral("/reaching"));
    ASSERT_TRUE(html) << html.error().describe().toStdString();
    EXPECT_TRUE(html->contains(QStringLiteral("Plain")));
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/secret")).empty());

    // Once the user has typed that name too, the same page reaches it.
    RenderedPageFetcher fetcher;
    const Result<QString> typed = awaitResult(fetcher.fetchContent(server.url(QStringLiteral("/reaching")).toString(),
        OutsideAddressGuard({ server.url({}).host(), QStringLiteral("localhost") })));
    ASSERT_TRUE(typed) << typed.error().describe().toStdString();
    EXPECT_FALSE(server.requestsTo("GET", QStringLiteral("/secret")).empty());
}

// Over https the loader trusts what the program's own client trusts, the system's store, and no
// more: a certificate under an authority that store lacks is a failed load, not a page.
TEST_F(RenderedPageFetcherTest, AnHttpsPageLoadsOnlyUnderAnAuthorityTheSystemTrusts)
{
    test::ScriptedServer secure(test::ScriptedServer::Tls { QStringLiteral(CORVANE_TEST_DATA_DIR "/tls/server.pem"),
        QStringLiteral(CORVANE_TEST_DATA_DIR "/tls/server-key.pem") });
    secure.on(
        "GET", QStringLiteral("/orion"), page("<html><body><p>The Orion launch is on March 3.</p></body></html>"));
    const QString address = secure.url(QStringLiteral("/orion")).toString();
    const OutsideAddressGuard guard({ secure.url({}).host() });

    {
        RenderedPageFetcher fetcher;
        const Result<QString> html = awaitResult(fetcher.fetchContent(address, guard));
        ASSERT_FALSE(html) << html->left(300).toStdString();
        EXPECT_EQ(html.error().code(), int(PageFetchError::failed)) << html.error().describe().toStdString();
    }

    const QSslConfiguration before = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = before;
    trusting.addCaCertificates(QStringLiteral(CORVANE_TEST_DATA_DIR "/tls/ca.pem"));
    QSslConfiguration::setDefaultConfiguration(trusting);
    RenderedPageFetcher fetcher;
    const Result<QString> html = awaitResult(fetcher.fetchContent(address, guard));
    QSslConfiguration::setDefaultConfiguration(before);
    ASSERT_TRUE(html) << html.error().describe().toStdString();
    EXPECT_TRUE(html->contains(QStringLiteral("The Orion launch is on March 3."))) << html->toStdString();
}

} // namespace corvane::ui::rendered_page_fetcher_test
