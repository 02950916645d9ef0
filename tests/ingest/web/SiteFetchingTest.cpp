/*
 * Runs the page fetcher, the crawler and the sitemap reader against a scripted HTTP server on this
 * computer. A test first registers the answers for its paths, then waits for the asynchronous
 * result, and often ends by looking at the requests the server recorded. That record is what
 * proves that something was not fetched, or was fetched only once. The fixture supplies the server
 * and matching service settings, and GoogleTest builds a new fixture for each test, so routes and
 * counts never carry over.
 */
#include "foundation/HttpClient.h"
#include "ingest/web/PageFetching.h"
#include "ingest/web/SiteCrawler.h"
#include "ingest/web/Sitemaps.h"

#include "WebTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QFileInfo>

namespace corvane {
namespace {

using async_test::awaitResult;
using test::ScriptedResponse;
using test::ScriptedServer;

// The body is taken by value and moved on, so a temporary passed in is not copied again.
ScriptedResponse html(QByteArray body, int status = 200)
{
    return test::htmlResponse(std::move(body), status);
}

// Differs from html() only in the content type, the one a site normally sends for its sitemaps.
ScriptedResponse xml(QByteArray body, int status = 200)
{
    return test::htmlResponse(std::move(body), status, "application/xml");
}

// Only builds the answer; whether the target may be followed is left to the code under test. The
// target can therefore be a host that the fetcher has to refuse.
ScriptedResponse redirect(const QString& to)
{
    ScriptedResponse response;
    response.status = 302;
    response.headers = { { "Location", to.toUtf8() }, { "Content-Type", "text/html" } };
    return response;
}

class SiteFetchingTest : public ::testing::Test
{
protected:
    // Returns a fresh copy with its own client on each call, so a test can change a setting
    // without affecting others. The limit is 64 * 1024 = 65,536 bytes, and the tests for large
    // pages send 200 * 1024 = 204,800 bytes plus a link at most.
    WebServices services()
    {
        WebServices web;
        web.http = std::make_shared<HttpClient>();
        // Raising this above 200 KiB would let the oversized pages through and break the tests
        // that rely on their refusal.
        web.maxBodyBytes = 64 * 1024;
        // The scripted server stands for the site the user typed.
        web.typedHosts = { QStringLiteral("127.0.0.1") };
        return web;
    }
    // Gives the absolute address of a path on the scripted server, in the form in which results
    // are compared.
    QString at(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }
    // Writes an absolute link and appends the path as it stands, so variants such as "/a/" and
    // "/a#top" reach the crawler unchanged. The path must begin with a slash.
    QByteArray link(const char* path) const
    {
        return "<a href='" + server.baseUrl().toString().toUtf8() + path + "'>x</a>";
    }

    // Filled through on() before the first fetch. Paths without a route are recorded as well, so
    // requestsTo() also works for addresses a test never set up.
    ScriptedServer server;
};

TEST_F(SiteFetchingTest, AnErrorPageIsTextToOneFetchAndAFailureToTheOther)
{
    server.on("GET", QStringLiteral("/missing"), html("<p>Not here</p>", 404));
    PageFetching fetching(services());
    // The older call hands over the body whatever the status is, so a caller cannot tell an error
    // page from a real one. The newer call turns the same 404 into an error whose code is the
    // status.
    Result<QString> asText = awaitResult(fetching.fetchDataFrom(at("/missing")));
    ASSERT_TRUE(asText.ok());
    EXPECT_EQ(*asText, QStringLiteral("<p>Not here</p>"));
    Result<QString> asContent = awaitResult(fetching.fetchDataFromNew(at("/missing"), std::chrono::seconds(10)));
    ASSERT_FALSE(asContent.ok());
    EXPECT_EQ(asContent.error().domain(), httpStatusErrorDomain);
    EXPECT_EQ(asContent.error().code(), 404);
    // The error page has no usable date either, and the answer is an empty optional instead of an
    // error.
    EXPECT_EQ(awaitResult(fetching.extractModifiedDate(at("/missing"), std::chrono::seconds(30))), std::nullopt);
    const auto requests = server.requestsTo("GET", QStringLiteral("/missing"));
    ASSERT_FALSE(requests.empty());
    // Three calls have asked for /missing by now, and front() is the request made by
    // fetchDataFrom. The browser-like headers are therefore checked for that call only.
    EXPECT_TRUE(requests.front().header("User-Agent").contains("Chrome/74.0.3729.169"));
    EXPECT_EQ(requests.front().header("Sec-Fetch-Mode"), "navigate");
}

TEST_F(SiteFetchingTest, AddressesThatAreNoWebPagesAreRefusedBeforeAnyRequest)
{
    PageFetching fetching(services());
    // The ftp address uses the host that counts as typed by the user, so it must be the scheme
    // that gets it refused. The last one cannot be read as a web address at all.
    for (const char* address : { "file:///etc/passwd", "ftp://127.0.0.1/", "not an address" }) {
        SCOPED_TRACE(address);
        Result<QString> text
            = awaitResult(fetching.fetchDataFromNew(QString::fromLatin1(address), std::chrono::seconds(1)));
        ASSERT_FALSE(text.ok());
        EXPECT_EQ(text.error().domain(), fetchDataErrorDomain);
        EXPECT_EQ(text.error().message(), QStringLiteral("Invalid URL"));
    }
}

TEST_F(SiteFetchingTest, OversizedBodiesAreRefused)
{
    server.on("GET", QStringLiteral("/huge"), html(QByteArray(200 * 1024, 'a')));
    PageFetching fetching(services());
    // A body over the limit makes the whole fetch fail; the caller does not get the first 64 KiB
    // as if they were the page.
    EXPECT_FALSE(awaitResult(fetching.fetchDataFrom(at("/huge"))).ok());
    EXPECT_FALSE(awaitResult(fetching.fetchDataFromNew(at("/huge"), std::chrono::seconds(10))).ok());
}

TEST_F(SiteFetchingTest, DownloadedFilesAreReadByTheDocumentParsers)
{
    ScriptedResponse jpeg;
    jpeg.headers = { { "Content-Type", "image/jpeg" } };
    jpeg.body = "JPEGBYTES";
    server.on("GET", QStringLiteral("/photo"), jpeg);
    ScriptedResponse pdf;
    pdf.headers = { { "Content-Type", "application/pdf" } };
    pdf.body = "%PDF-";
    server.on("GET", QStringLiteral("/paper"), pdf);
    WebServices web = services();
    // The lists are held by shared pointers because the lambda captures by value and is copied
    // along with the services. All copies then write to the lists that the test reads at the end.
    auto seen = std::make_shared<QStringList>();
    auto othersMayRead = std::make_shared<QList<bool>>();
    web.parseDownloadedFile = [seen, othersMayRead](const QString& path) {
        seen->append(path);
        // The download sits in the shared temporary folder: no one but this user may read it.
        const QFileDevice::Permissions allowed = QFileInfo(path).permissions();
        // Appending to a list of bool turns the remaining permission bits into true when at least
        // one of them is set. An entry of false therefore means that neither group nor others can
        // read or write the file.
        othersMayRead->append(allowed
            & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther));
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        // The content has to be read inside the callback, because the file is deleted once the
        // parser has returned.
        const QByteArray bytes = file.readAll();
        return bytes == "JPEGBYTES" ? ParseOutcome::fromText(QStringLiteral("text in the picture"))
                                    : ParseOutcome::failed(QStringLiteral("x"));
    };
    PageFetching fetching(web);
    Result<QString> picture = awaitResult(fetching.fetchDataFromNew(at("/photo"), std::chrono::seconds(10)));
    ASSERT_TRUE(picture.ok());
    EXPECT_EQ(*picture, QStringLiteral("text in the picture"));
    // The callback reports failure for this content, which must reach the caller as an error from
    // the parser, not as an HTTP error or as empty text.
    Result<QString> paper = awaitResult(fetching.fetchDataFromNew(at("/paper"), std::chrono::seconds(10)));
    ASSERT_FALSE(paper.ok());
    EXPECT_EQ(paper.error().domain(), parserErrorDomain);
    // An ASSERT, because the at() calls below need both entries to exist.
    ASSERT_EQ(seen->size(), 2);
    // The addresses have no extension, so the suffix must come from the content type. Pictures are
    // stored as .png even when the server says JPEG.
    EXPECT_TRUE(seen->at(0).endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(seen->at(1).endsWith(QStringLiteral(".pdf")));
    EXPECT_EQ(*othersMayRead, (QList<bool> { false, false }));
    // The downloaded copies do not outlive the read, whether it succeeded or not.
    EXPECT_FALSE(QFile::exists(seen->at(0)));
    EXPECT_FALSE(QFile::exists(seen->at(1)));
}

TEST_F(SiteFetchingTest, ChangeDateFromTheHeaderElseFromThePage)
{
    ScriptedResponse dated = html("<p>x</p>");
    dated.headers.push_back({ "Last-Modified", "Tue, 05 Mar 2024 12:00:00 GMT" });
    server.on("GET", QStringLiteral("/dated"), dated);
    // The header cannot be read as a date, so the page's own tag has to be used. Its 14:00 at
    // +02:00 is 12:00 UTC, the same moment as the header of /dated, and QDateTime compares
    // moments, not the written time.
    ScriptedResponse badHeader = html("<meta property='article:modified_time' content='2024-03-05T14:00:00+02:00'>");
    badHeader.headers.push_back({ "Last-Modified", "sometime" });
    server.on("GET", QStringLiteral("/meta"), badHeader);
    server.on("GET", QStringLiteral("/undated"), html("<p>x</p>"));
    PageFetching fetching(services());
    const QDateTime noon(QDate(2024, 3, 5), QTime(12, 0), Qt::UTC);
    EXPECT_EQ(awaitResult(fetching.extractModifiedDate(at("/dated"), std::chrono::seconds(5))), noon);
    EXPECT_EQ(awaitResult(fetching.extractModifiedDate(at("/meta"), std::chrono::seconds(5))), noon);
    // With neither a header nor a tag the date is absent; the time of the fetch is not put in its
    // place.
    EXPECT_EQ(awaitResult(fetching.extractModifiedDate(at("/undated"), std::chrono::seconds(5))), std::nullopt);
}

TEST_F(SiteFetchingTest, PageMetaTakesTheHostFromTheAddress)
{
    server.on("GET", QStringLiteral("/page"),
        html("<title>Page</title><meta name='description' content='About it'><meta property='og:image' "
             "content='/pic'>"));
    ScriptedResponse picture;
    picture.headers = { { "Content-Type", "image/png" } };
    picture.body = "PNG";
    server.on("GET", QStringLiteral("/pic"), picture);
    PageFetching fetching(services());
    // The page names its picture as "/pic", which has to be resolved against the page's address
    // before it can be fetched. The bytes end up in image, while baseURL is the bare host without
    // scheme or port.
    const WebPageMeta meta = awaitResult(fetching.getURLMeta(at("/page")));
    EXPECT_EQ(meta.title, QStringLiteral("Page"));
    EXPECT_EQ(meta.description, QStringLiteral("About it"));
    EXPECT_EQ(meta.image, QByteArray("PNG"));
    EXPECT_EQ(meta.baseURL, QStringLiteral("127.0.0.1"));

    // A preview image is fetched only from the web.
    server.on("GET", QStringLiteral("/local-image"), html("<meta property='og:image' content='file:///etc/hostname'>"));
    const WebPageMeta local = awaitResult(fetching.getURLMeta(at("/local-image")));
    // The address is still reported as the page gave it; only the download is skipped. An empty
    // image therefore does not mean that the page named none.
    EXPECT_EQ(local.imageAddress, QStringLiteral("file:///etc/hostname"));
    EXPECT_TRUE(local.image.isEmpty());

    // getURLMeta has no error result, so an address that cannot be used shows only as empty
    // fields.
    const WebPageMeta unreachable = awaitResult(fetching.getURLMeta(QStringLiteral("not an address")));
    EXPECT_TRUE(unreachable.title.isEmpty());
    EXPECT_TRUE(unreachable.baseURL.isEmpty());
}

TEST_F(SiteFetchingTest, NothingAPageOrARedirectNamesIsFetchedFromThisComputer)
{
    // "localhost" is this computer under a name the user did not type.
    const QString elsewhere = QStringLiteral("http://localhost:%1").arg(server.url(QString()).port());
    server.on("GET", QStringLiteral("/page"),
        html(QStringLiteral("<meta property='og:image' content='%1/pic'>").arg(elsewhere).toUtf8()));
    ScriptedResponse hop;
    hop.status = 302;
    hop.headers = { { "Location", (elsewhere + QStringLiteral("/secret")).toUtf8() } };
    server.on("GET", QStringLiteral("/hop"), hop);
    PageFetching fetching(services());
    const WebPageMeta meta = awaitResult(fetching.getURLMeta(at("/page")));
    EXPECT_TRUE(meta.image.isEmpty());
    // The first request goes to the allowed host and is answered; the refusal comes when the
    // redirect names the new one. Checking only the address passed in would miss this.
    Result<QString> redirected = awaitResult(fetching.fetchDataFrom(at("/hop")));
    ASSERT_FALSE(redirected.ok());
    EXPECT_EQ(redirected.error().domain(), outsideAddressErrorDomain);
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/pic")).empty());
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/secret")).empty());

    // Without the user's word, the site itself is not read either.
    WebServices untyped = services();
    untyped.typedHosts.clear();
    EXPECT_FALSE(awaitResult(PageFetching(untyped).fetchDataFrom(at("/page"))).ok());
    // The single request is the one made for the metadata above. The fetch without typed hosts
    // must fail before it sends anything.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/page")).size(), 1u);
}

TEST_F(SiteFetchingTest, CrawlStaysOnTheSiteVisitsEachPageOnceAndEnds)
{
    // "/" and "/a" link to each other (a loop); "/b" redirects to another host; "/big" is larger
    // than any body the crawl reads.
    server.on("GET", QStringLiteral("/"),
        html(link("/a") + link("/a/") + link("/a#top") + link("/b") + "<a href='https://elsewhere.test/'>e</a>"
            + link("/big") + link("/doc.pdf")));
    server.on("GET", QStringLiteral("/a"), html(link("/") + link("/c")));
    server.on(
        "GET", QStringLiteral("/b"), redirect(QStringLiteral("http://localhost:%1/x").arg(server.baseUrl().port())));
    server.on("GET", QStringLiteral("/x"), html(link("/from-elsewhere")));
    server.on("GET", QStringLiteral("/big"), html(QByteArray(200 * 1024, ' ') + link("/hidden")));
    server.on("GET", QStringLiteral("/c"), html(link("/d")));

    SiteCrawler crawler(services());
    // The start page is level 0 and the crawl goes down to level 1. Both "/a" and "/big" are
    // fetched on that level, and "/c", found on "/a", is only listed.
    const QStringList pages = awaitResult(crawler.findUrlsRecurse(at("/"), 0, 1));
    // The variants "/a/" and "/a#top" count as "/a". "/big" is listed although its body is
    // refused, so its link to /hidden stays unknown, while "/b" is left out because it leads off
    // the site. The order matters too: the links of the start page come before "/c", which lies
    // one level deeper.
    EXPECT_EQ(pages, QStringList({ at("/"), at("/a"), at("/big"), at("/c") }));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/")).size(), 1u);
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/a")).size(), 1u);
    // The last level's links are listed, not fetched.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/c")).empty());
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/from-elsewhere")).empty());

    // A second crawl on the same crawler regards those pages as seen.
    EXPECT_EQ(awaitResult(crawler.findUrlsRecurse(at("/a"), 0, 0)), QStringList({ at("/a") }));
}

TEST_F(SiteFetchingTest, CrawlLimits)
{
    QByteArray many;
    for (int i = 0; i < 20; ++i) {
        // constData() points into a temporary array. That array lives until the end of the
        // statement, when link() has already copied the path into its result.
        many += link(QStringLiteral("/p%1").arg(i).toLatin1().constData());
    }
    server.on("GET", QStringLiteral("/"), html(many));
    SiteCrawler crawler(services());
    crawler.maxUrlCount = 5;
    EXPECT_EQ(awaitResult(crawler.findUrlsRecurse(at("/"), 0, 3)).size(), 5);
    // The limit belongs to the crawler and not to a single call. Once its five addresses are used
    // up, not even the start address comes back.
    EXPECT_TRUE(awaitResult(crawler.findUrlsRecurse(at("/"), 0, 3)).isEmpty());

    SiteCrawler shallow(services());
    // Starting at level 2 with a maximum of 1 is already too deep, so nothing is listed.
    EXPECT_TRUE(awaitResult(shallow.findUrlsRecurse(at("/"), 2, 1)).isEmpty());
    SiteCrawler unreachable(services());
    // The start address is listed even when it cannot be fetched, so one entry is no proof that
    // the page exists.
    EXPECT_EQ(awaitResult(unreachable.findUrlsRecurse(at("/gone"), 0, 0)), QStringList({ at("/gone") }));
}

// Puts line breaks and spaces around each address, as formatted sitemaps do, so the parser has to
// trim them. Addresses go in without XML escaping and must not contain & or <.
QByteArray urlSet(const QStringList& addresses)
{
    QByteArray body = "<?xml version='1.0'?><urlset xmlns='http://www.sitemaps.org/schemas/sitemap/0.9'>";
    for (const QString& address : addresses) {
        body += "<url><loc>\n  " + address.toUtf8() + "\n</loc></url>";
    }
    return body + "</urlset>";
}

// Lists sitemaps instead of pages, this time with neither padding nor a namespace, so the parser
// cannot depend on either. Here too, addresses are not escaped.
QByteArray sitemapIndex(const QStringList& sitemaps)
{
    QByteArray body = "<?xml version='1.0'?><sitemapindex>";
    for (const QString& address : sitemaps) {
        body += "<sitemap><loc>" + address.toUtf8() + "</loc></sitemap>";
    }
    return body + "</sitemapindex>";
}

TEST(SitemapDocumentTest, ReadsLocationsOfBothKinds)
{
    // An empty loc stays in the list as an empty string, so users of the result must expect one.
    // An element with a prefix, such as x:loc, is not taken for a loc.
    const SitemapDocument set
        = SitemapDocument::parse("<urlset><url><loc> a </loc></url><url><loc></loc></url><x:loc>no</x:loc></urlset>");
    EXPECT_FALSE(set.isSitemapIndex);
    EXPECT_EQ(set.urls, QStringList({ QStringLiteral("a"), QString() }));
    // The closing tag is missing, yet the finished entry counts. The next check goes further: "b"
    // is dropped because its loc element was cut off, while the complete "a" before it is kept.
    const SitemapDocument index = SitemapDocument::parse("<sitemapindex><sitemap><loc>s1</loc></sitemap>");
    EXPECT_TRUE(index.isSitemapIndex);
    EXPECT_EQ(index.sitemapIndexURLs, QStringList({ QStringLiteral("s1") }));
    EXPECT_EQ(SitemapDocument::parse("<urlset><url><loc>a</loc></url><url><loc>b</lo").urls,
        QStringList({ QStringLiteral("a") }));
}

TEST(SitemapDocumentTest, RobotsLinesAndAddressShapes)
{
    // The keyword matches in any letter case and after leading spaces. The host is lowercased but
    // the path keeps its capitals, because servers may treat paths as case-sensitive. Relative
    // entries resolve against the site, while empty ones, comments, other hosts and other schemes
    // are dropped.
    EXPECT_EQ(
        Sitemaps::extractSitemapsFromRobotsTxt(
            QStringLiteral("User-agent: *\r\nSITEMAP: https://Site.test/Maps/Index.xml\nSitemap:\n  sitemap: /rel.xml\n"
                           "Sitemap: https://other.test/map.xml\nSitemap: file:///etc/passwd\n# Sitemap: no\n"),
            QStringLiteral("https://site.test")),
        QStringList(
            { QStringLiteral("https://site.test/Maps/Index.xml"), QStringLiteral("https://site.test/rel.xml") }));
    // Spaces and the final slash go, and https is added only when no scheme is given, so a typed
    // http address stays http.
    EXPECT_EQ(
        Sitemaps::normalizeDomainURL(QStringLiteral(" site.test/blog/ ")), QStringLiteral("https://site.test/blog"));
    EXPECT_EQ(Sitemaps::normalizeDomainURL(QStringLiteral("http://site.test")), QStringLiteral("http://site.test"));
    // Both tests ignore letter case: "sitemap" in the address or an .xml ending removes it. An
    // empty string matches neither and stays.
    EXPECT_EQ(Sitemaps::filterOutSitemapURLs({ QStringLiteral("https://s.test/a"),
                  QStringLiteral("https://s.test/SiteMap-2"), QStringLiteral("https://s.test/feed.XML"), QString() }),
        QStringList({ QStringLiteral("https://s.test/a"), QString() }));
}

TEST_F(SiteFetchingTest, SitemapIndexesEndOnCyclesAndShareOneBudget)
{
    // The two sitemaps offer 250 + 100 = 350 pages on this site, more than the 300 expected below.
    // A limit applied to each sitemap separately would let all of them through.
    QStringList first;
    QStringList second;
    for (int i = 0; i < 250; ++i) {
        first.append(at("/one/") + QString::number(i));
    }
    for (int i = 0; i < 100; ++i) {
        second.append(at("/two/") + QString::number(i));
    }
    first.append(QStringLiteral("https://elsewhere.test/page"));
    server.on("GET", QStringLiteral("/robots.txt"), html("Sitemap: /Index.xml\n"));
    // The index lists itself and an index that lists the first one back.
    server.on("GET", QStringLiteral("/Index.xml"),
        xml(sitemapIndex(
            { at("/Index.xml"), at("/loop.xml"), at("/first.xml"), at("/second.xml"), at("/third.xml") })));
    server.on("GET", QStringLiteral("/loop.xml"), xml(sitemapIndex({ at("/Index.xml"), at("/loop.xml") })));
    server.on("GET", QStringLiteral("/first.xml"), xml(urlSet(first)));
    server.on("GET", QStringLiteral("/second.xml"), xml(urlSet(second)));
    server.on("GET", QStringLiteral("/third.xml"), xml(urlSet({ at("/three") })));

    Sitemaps sitemaps(services());
    Result<QStringList> pages = awaitResult(sitemaps.fetchSitemapURLs(server.baseUrl().toString()));
    ASSERT_TRUE(pages.ok());
    // The first sitemap gives 250 pages and the second is cut after 50. The foreign address
    // between them takes up no room, which is why index 250 is already /two/0.
    ASSERT_EQ(pages->size(), 300);
    EXPECT_EQ(pages->at(249), at("/one/249"));
    EXPECT_EQ(pages->at(250), at("/two/0"));
    EXPECT_FALSE(pages->contains(QStringLiteral("https://elsewhere.test/page")));
    // With the budget spent, the remaining sitemap is not even requested. The single request for
    // /loop.xml shows that the cycle is broken by remembering what was read.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/third.xml")).empty());
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/loop.xml")).size(), 1u);
}

TEST_F(SiteFetchingTest, ATypedSitemapIsReadDirectlyAndAMissingOneLeadsToDiscovery)
{
    server.on("GET", QStringLiteral("/pages.xml"), xml(urlSet({ at("/a"), at("/sitemap-b"), at("/b") })));
    Sitemaps sitemaps(services());
    Result<QStringList> direct = awaitResult(sitemaps.fetchSitemapURLs(at("/pages.xml")));
    ASSERT_TRUE(direct.ok());
    // The entry /sitemap-b is missing because addresses that look like sitemaps are filtered from
    // the page list.
    EXPECT_EQ(*direct, QStringList({ at("/a"), at("/b") }));

    // Served with 404, a sitemap-looking answer is no sitemap; discovery finds the common location.
    server.on("GET", QStringLiteral("/gone.xml"), xml(urlSet({ at("/never") }), 404));
    server.on("GET", QStringLiteral("/sitemap_index.xml"), xml(urlSet({ at("/c") })));
    // The lookup starts from the complete address /gone.xml and fails, although the site root has
    // a sitemap by now. Given the site address instead, the same object finds it, and the final
    // slash does no harm.
    Result<QStringList> discovered = awaitResult(sitemaps.fetchSitemapURLs(at("/gone.xml")));
    ASSERT_FALSE(discovered.ok());
    EXPECT_EQ(discovered.error().code(), int(UrlErrorCode::cannotFindHost));
    Result<QStringList> fromSite = awaitResult(sitemaps.fetchSitemapURLs(server.baseUrl().toString() + u'/'));
    ASSERT_TRUE(fromSite.ok());
    EXPECT_EQ(*fromSite, QStringList({ at("/c") }));
}

TEST_F(SiteFetchingTest, NoSitemapAnywhereIsAnError)
{
    Sitemaps sitemaps(services());
    Result<QStringList> pages = awaitResult(sitemaps.fetchSitemapURLs(server.baseUrl().toString()));
    ASSERT_FALSE(pages.ok());
    EXPECT_EQ(pages.error().domain(), urlErrorDomain);
    EXPECT_EQ(pages.error().code(), int(UrlErrorCode::cannotFindHost));
    // No route is registered, so each guess fails. The two counts show that both robots.txt and a
    // common file name were tried, each once, before the error was returned.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/robots.txt")).size(), 1u);
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/sitemap-pages.xml")).size(), 1u);
}

} // namespace
} // namespace corvane
