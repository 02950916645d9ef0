/*
 * Runs website discovery and brain indexing end to end against a scripted local server, then reads
 * back the stored chunks, vectors and full-text index. The fixture serves a small linked site,
 * finds its pages through sitemaps and a crawl, and feeds graph rows for them to the indexing run.
 * The server's request log and the embedded texts it received show what was fetched or sent, so
 * several checks compare a count taken before a run with one taken after. Runs within one test
 * share the graph and the brain folder, which is how a second run can skip unchanged pages. The
 * last test needs no server and drives the HTML parser on local files alone.
 */
#include "IndexingTestSupport.h"

#include "BrainFileTestSupport.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileSync.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "brain/indexing/WebPageChecks.h"
#include "index/fulltext/BM25.h"
#include "index/vector/VectorStore.h"
#include "ingest/ParseScheduler.h"
#include "ingest/ParserDispatch.h"
#include "ingest/web/SiteCrawler.h"
#include "ingest/web/Sitemaps.h"
#include "platform/HeadlessPageFetcher.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QTemporaryDir>

#include <atomic>

namespace corvane::site_indexing_test {

using async_test::awaitResult;
using namespace indexing;
using namespace indexingtest;

/// A small site on the scripted server beside its embeddings route: a sitemap index that lists
/// itself, a URL set, and pages that link to each other in a cycle (home → a → b → home and a,
/// b → c, which no sitemap lists). Every page states when it last changed; page a's date and text
/// move on when `reviseA` is called.
class SiteIndexingTest : public ::testing::Test
{
protected:
    // The default member initialisers have run before this body, so `servePage` can already copy
    // `revisionOfA` although it is declared last. The hub receives the same `sessions` that
    // `openConsistentBrain` later asks for the brain's folder, so the checks look where the runs
    // wrote.
    SiteIndexingTest()
    {
        sessions = scriptedSessions(dir.path() + QStringLiteral("/brains"), server, http, model);
        ParserServices parserServices;
        parserServices.scheduler = std::make_shared<ParseScheduler>();
        parserServices.web.http = http;
        parserServices.web.pages = std::make_shared<DirectPageFetcher>();
        parserServices.web.maxBodyBytes = 256 * 1024;
        dispatch = std::make_shared<ParserDispatch>(parserServices);
        services.hub = std::make_shared<IndexingHub>(IndexingHubServices { sessions, nullptr, {} });
        services.parsers = std::make_shared<ParserCaller>(dispatch);
        connectWebParsers(services, dispatch);

        serveXml("/robots.txt", "User-agent: *\nSitemap: " + at("/sitemap.xml").toUtf8() + "\n");
        // The index names itself before it names /pages.xml. A reader that followed entries in
        // order without remembering what it had read would return here endlessly and never reach
        // the page addresses.
        serveXml("/sitemap.xml",
            "<?xml version='1.0'?><sitemapindex xmlns='http://www.sitemaps.org/schemas/sitemap/0.9'>"
            "<sitemap><loc>"
                + at("/sitemap.xml").toUtf8() + "</loc></sitemap><sitemap><loc>" + at("/pages.xml").toUtf8()
                + "</loc></sitemap></sitemapindex>");
        serveXml("/pages.xml",
            "<?xml version='1.0'?><urlset xmlns='http://www.sitemaps.org/schemas/sitemap/0.9'>"
            "<url><loc>"
                + at("/").toUtf8() + "</loc></url><url><loc>" + at("/a").toUtf8() + "</loc></url><url><loc>"
                + at("/b").toUtf8() + "</loc></url></urlset>");
        servePage("/", "Harbour guide", "The harbour opens at dawn and the ferries leave on the hour.", { "/a" });
        servePage("/a", "Tides", "High tide arrives twice a day; the tables list both times.", { "/b" });
        servePage("/b", "Moorings", "Visitors moor on the east pontoon and pay at the office.", { "/", "/a", "/c" });
        // Only /b links here and home links only to /a, so a crawl from home has to follow three
        // links, / to /a to /b to /c, to find this page.
        servePage("/c", "Chandlery", "Rope, fenders and charts are sold beside the slipway.", { "/b" });
    }

    QString at(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    // The body is taken by value and copied into the handler, because requests arrive long after
    // the caller's temporary string is gone.
    void serveXml(const char* path, QByteArray body)
    {
        server.respond("GET", QString::fromLatin1(path), [body](const test::RecordedRequest&) {
            test::ScriptedResponse response;
            response.headers = { { "Content-Type", "application/xml" } };
            response.body = body;
            return response;
        });
    }

    // Title and text go into the HTML unescaped, so they must not contain markup characters. Each
    // link's visible text is its own path, which lets a test spot navigation that leaked into a
    // chunk by searching for that path.
    void servePage(const char* path, QByteArray title, QByteArray text, QList<const char*> links)
    {
        QByteArray anchors;
        for (const char* link : links) {
            anchors += "<a href='" + QByteArray(link) + "'>" + QByteArray(link) + "</a> ";
        }
        // Wrapping the path in a QByteArray compares characters; comparing two plain `const char*`
        // values would compare addresses.
        const bool isA = QByteArray(path) == "/a";
        std::shared_ptr<std::atomic<int>> revision = revisionOfA;
        // The handler holds its own copies of the strings and of the shared counter, and reads the
        // counter on each request. A call to `reviseA` therefore takes effect on the next fetch
        // without registering the route again. The revision is loaded once per request, so one
        // response never pairs the new text with the old date.
        server.respond("GET", QString::fromLatin1(path), [=](const test::RecordedRequest&) {
            const bool revised = isA && revision->load() > 0;
            const QByteArray body
                = revised ? QByteArray("Neap tides are the smallest; spring tides the largest.") : text;
            test::ScriptedResponse response;
            response.headers = { { "Content-Type", "text/html; charset=utf-8" },
                { "Last-Modified", revised ? "Wed, 02 Oct 2024 09:00:00 GMT" : "Tue, 01 Oct 2024 09:00:00 GMT" } };
            response.body = "<html><head><title>" + title + "</title></head><body><nav>" + anchors + "</nav><main><h1>"
                + title + "</h1><p>" + body + "</p></main></body></html>";
            return response;
        });
    }

    void reviseA() { revisionOfA->store(1); }

    /// The pages the program finds for the site: its sitemaps, then a crawl from the home page.
    QStringList discoverSite()
    {
        WebServices web = dispatch->services().web;
        Result<QStringList> listed = awaitResult(Sitemaps(web).fetchSitemapURLs(server.baseUrl().toString()));
        EXPECT_TRUE(listed.ok()) << (listed.ok() ? std::string() : listed.error().describe().toStdString());
        SiteCrawler crawler(web);
        awaitResult(crawler.findUrlsRecurse(at("/"), 0, 5));
        // Sitemap pages come first, then whatever the crawl adds, each address kept at its first
        // appearance. Trailing slashes are cut before the comparison, so the home page listed as
        // the base address plus "/" becomes the bare base address and counts once. If the sitemaps
        // fail, the failure is recorded and the crawl's pages are still returned.
        QStringList pages;
        QSet<QString> seen;
        for (const QString& page : (listed.ok() ? *listed : QStringList()) + crawler.getMasterUrls()) {
            QString address = page;
            while (address.endsWith(u'/')) {
                address.chop(1);
            }
            if (!seen.contains(address)) {
                seen.insert(address);
                pages.append(address);
            }
        }
        return pages;
    }

    // Failures are recorded with EXPECT because ASSERT macros only work in functions returning
    // void; the caller then gets a default report. Every call names the same brain and uses the
    // same graph, so a later call continues from what an earlier one left.
    IndexingReport index(const QList<QUuid>& roots)
    {
        IndexingRequest request { QStringLiteral("brain-1"), QStringLiteral("Harbour"), model };
        Result<IndexingReport> report = awaitResult(indexBrain(services, request, graph, roots));
        EXPECT_TRUE(report.ok()) << (report.ok() ? std::string() : report.error().describe().toStdString());
        return report.ok() ? *report : IndexingReport();
    }

    // Opens the brain from disk and requires the three stores to agree: one vector and one
    // full-text document for every chunk. The folder name here must stay matched to the brain name
    // in `index`, and the model to the one the run used.
    std::shared_ptr<VectorStore> openConsistentBrain()
    {
        VectorStore::Options options;
        options.preference = model;
        auto store = VectorStore::open(sessions->brainFolder(QStringLiteral("harbour")), options);
        EXPECT_FALSE(store->needsReindex().has_value());
        BM25 fullText;
        EXPECT_TRUE(fullText.initialize(sessions->brainFolder(QStringLiteral("harbour"))).ok());
        EXPECT_EQ(store->vectorCount(), store->chunkCount());
        EXPECT_EQ(fullText.getDocumentCount(), store->chunkCount());
        return store;
    }

    // Sources are compared exactly, and a source without chunks gives an empty string, which the
    // failed-page test relies on. Chunks are joined by a newline, so a phrase split between two
    // chunks would not be found.
    static QString textOf(const VectorStore& store, const QString& source)
    {
        QStringList texts;
        for (const Document& chunk : store.documents()) {
            if (chunk.source() == source) {
                texts.append(chunk.text());
            }
        }
        return texts.join(u'\n');
    }

    // Declared first and so destroyed last: the folder is removed only after the members that may
    // still use files in it are gone.
    QTemporaryDir dir;
    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    ModelPreference model { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
    std::shared_ptr<IndexingSessions> sessions;
    std::shared_ptr<ParserDispatch> dispatch;
    IndexingRunServices services;
    std::shared_ptr<BrainFileGraph> graph = std::make_shared<BrainFileGraph>();
    // Shared with the page handlers, so the counter lives as long as any of them. It is atomic so
    // that a handler may read it from another thread while the test changes it.
    std::shared_ptr<std::atomic<int>> revisionOfA = std::make_shared<std::atomic<int>>(0);
};

TEST_F(SiteIndexingTest, ASiteAndAFolderIndexIntoOneBrainAndOnlyTheChangedPageIsReadAgain)
{
    const QStringList pages = discoverSite();
    EXPECT_EQ(QSet<QString>(pages.begin(), pages.end()),
        QSet<QString>({ server.baseUrl().toString(), at("/a"), at("/b"), at("/c") }))
        << "the sitemap's self-listing and the link cycle both end, and the crawl adds the page no sitemap lists";
    // This has to be checked before the first indexing run, which requests the pages itself and
    // would raise the count.
    EXPECT_LE(server.requestsTo("GET", QStringLiteral("/b")).size(), 1u) << "each page of the cycle is fetched once";

    const QString docs = dir.path() + QStringLiteral("/docs");
    writeFile(docs + QStringLiteral("/log.txt"), "Harbour master's log.\n\nCalm seas, three arrivals.\n");
    writeFile(docs + QStringLiteral("/notice.html"),
        "<html><head><title>Notice</title></head><body><header>Site menu</header>"
        "<p>The fuel berth is closed for repairs until Friday.</p></body></html>");
    auto entry = BrainFileHub::getAllLocalFiles(docs, {});
    ASSERT_TRUE(entry.ok() && entry->has_value());
    // The first dereference unwraps the result and the second the optional, both checked just
    // above. The folder enters as one root, so `roots` ends up with five entries: the folder and
    // four pages.
    QList<QUuid> roots { BrainFileHub::addLocalRows(*graph, **entry, {}) };
    QHash<QString, QUuid> pageRows;
    for (const QString& page : pages) {
        pageRows.insert(page, brainfiletest::leaf(*graph, page, brainfile::notIndexed, brainfile::typeWebURL));
        roots.append(pageRows.value(page));
    }

    // Discovery may already have requested /c, so its count is subtracted to leave only the
    // requests made by the indexing run.
    const size_t readsOfCBefore = server.requestsTo("GET", QStringLiteral("/c")).size();
    const IndexingReport first = index(roots);
    EXPECT_EQ(first.indexed, 6) << "four pages, the text file and the HTML file";
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/c")).size() - readsOfCBefore, 2u)
        << "a new page is read for its text, then asked its date once it is indexed";
    EXPECT_EQ(first.failed, 0);
    auto store = openConsistentBrain();
    EXPECT_TRUE(textOf(*store, at("/c")).contains(QStringLiteral("Rope, fenders and charts")));
    EXPECT_TRUE(textOf(*store, at("/a")).contains(QStringLiteral("High tide arrives twice a day")));
    // The path "/b" occurs on page /a only in its link, never in its title or paragraph, so
    // finding it would prove that navigation text was indexed.
    EXPECT_FALSE(textOf(*store, at("/a")).contains(QStringLiteral("/b"))) << "the navigation is furniture, not content";
    EXPECT_TRUE(textOf(*store, docs + QStringLiteral("/notice.html")).contains(QStringLiteral("fuel berth")));
    EXPECT_FALSE(textOf(*store, docs + QStringLiteral("/notice.html")).contains(QStringLiteral("Site menu")));
    for (const QString& page : pages) {
        SCOPED_TRACE(page.toStdString());
        EXPECT_EQ(graph->row(pageRows.value(page)).isLoaded, rawValue(FileLoadedType::Indexed));
        // The expected time is the Last-Modified header that every unrevised page sends, so the
        // row must carry the server's date rather than the time of the run.
        EXPECT_EQ(graph->row(pageRows.value(page)).timeStamp, QDateTime(QDate(2024, 10, 1), QTime(9, 0), Qt::UTC));
    }

    reviseA();
    // The server's list of embedded texts keeps growing across runs. Its present length is the
    // offset at which the second run's texts begin.
    const qsizetype embeddedBefore = embeddedTexts(server).size();
    const IndexingReport second = index(roots);
    EXPECT_EQ(second.indexed, 1) << "only the page whose date moved on";
    const QStringList sent = embeddedTexts(server).mid(embeddedBefore);
    ASSERT_FALSE(sent.isEmpty());
    // "Rope" occurs only on page /c, which did not change, so its appearance here would mean an
    // unchanged page was embedded again.
    for (const QString& text : sent) {
        EXPECT_FALSE(text.contains(QStringLiteral("Rope"))) << text.toStdString();
    }
    store = openConsistentBrain();
    EXPECT_TRUE(textOf(*store, at("/a")).contains(QStringLiteral("Neap tides")));
    EXPECT_FALSE(textOf(*store, at("/a")).contains(QStringLiteral("High tide arrives")))
        << "the page's old chunks were replaced";
}

TEST_F(SiteIndexingTest, APageThatCannotBeFetchedIsMarkedFailedAndNothingOfItIsIndexed)
{
    // The error response carries well-formed HTML with readable text, so a run that ignored the
    // status would index it as an ordinary page.
    server.respond("GET", QStringLiteral("/broken"), [](const test::RecordedRequest&) {
        test::ScriptedResponse response;
        response.status = 500;
        response.headers = { { "Content-Type", "text/html" } };
        response.body = "<html><body><p>Internal error page with plenty of words in it.</p></body></html>";
        return response;
    });
    const QUuid broken = brainfiletest::leaf(*graph, at("/broken"), brainfile::notIndexed, brainfile::typeWebURL);
    const QUuid good = brainfiletest::leaf(*graph, at("/c"), brainfile::notIndexed, brainfile::typeWebURL);
    // The broken page is listed first, so the good one also shows that a failure does not stop the
    // rest. `index` expects the run itself to succeed: a page failure is counted in the report,
    // not returned as an error.
    const IndexingReport report = index({ broken, good });
    EXPECT_EQ(report.indexed, 1);
    EXPECT_EQ(report.failed, 1);
    EXPECT_NE(graph->row(broken).isLoaded, rawValue(FileLoadedType::Indexed));
    EXPECT_EQ(graph->row(good).isLoaded, rawValue(FileLoadedType::Indexed));
    auto store = openConsistentBrain();
    EXPECT_TRUE(textOf(*store, at("/broken")).isEmpty());
    // Neither a fetch error message nor the server's error body may be sent for embedding, even if
    // it were dropped before reaching the store.
    for (const QString& text : embeddedTexts(server)) {
        EXPECT_FALSE(text.contains(QStringLiteral("Error fetching content")));
        EXPECT_FALSE(text.contains(QStringLiteral("Internal error page")));
    }
}

TEST(HtmlFileParserTest, HierarchyChunksComeFromEveryReadableFileInOrderAndTheRestAreLeftOut)
{
    QTemporaryDir dir;
    const QString guide = dir.filePath(QStringLiteral("guide.html"));
    const QString notes = dir.filePath(QStringLiteral("notes.html"));
    writeFile(guide,
        "<html><body><nav>Home | About</nav><article><h1>Sailing guide</h1>"
        "<p>Check the forecast, the tides and the boat before every trip out of the harbour.</p>"
        "<h2>Knots</h2><p>The bowline makes a fixed loop that will not slip or jam under load.</p>"
        "</article></body></html>");
    writeFile(notes,
        "<html><body><main><h1>Notes</h1><p>Fenders go out before the boat comes alongside the pontoon.</p>"
        "</main></body></html>");
    // The byte E9 opens a three-byte sequence in UTF-8, but a space follows it, so the file cannot
    // be decoded as UTF-8.
    writeFile(dir.filePath(QStringLiteral("latin1.html")), "<html><body><p>caf\xe9 au lait</p></body></html>");

    // Default services are enough here because every input is a local file.
    HtmlFileParser parser(std::make_shared<ParserDispatch>(ParserServices {}));
    // The unreadable files stand first and between the two good ones, so stopping at either would
    // lose chunks that the test expects.
    const DocumentList chunks = awaitResult(parser.processHTMLWithHierarchy(
        { dir.filePath(QStringLiteral("gone.html")), guide, dir.filePath(QStringLiteral("latin1.html")), notes }));
    ASSERT_FALSE(chunks.isEmpty());
    QStringList sources;
    QString guideText;
    for (const Document& chunk : chunks) {
        // Only a change of source adds an entry, so interleaved chunks would show up: guide,
        // notes, guide gives three entries and fails the comparison below. The empty check comes
        // first because `last()` needs a non-empty list.
        if (sources.isEmpty() || sources.last() != chunk.source()) {
            sources.append(chunk.source());
        }
        if (chunk.source() == guide) {
            guideText += chunk.text() + u'\n';
        }
    }
    EXPECT_EQ(sources, QStringList({ guide, notes })) << "each file's chunks together, files in the order given; "
                                                         "the missing and the non-UTF-8 file are left out";
    EXPECT_TRUE(guideText.contains(QStringLiteral("bowline")));
    EXPECT_FALSE(guideText.contains(QStringLiteral("About"))) << "the navigation is not main content";
}

} // namespace corvane::site_indexing_test
