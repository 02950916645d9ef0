/*
 * Runs web search against a scripted HTTP server on this computer, which plays both the search
 * engine and the pages its results lead to. A test queues answers by path, runs a search or fetch
 * to its end, and checks what came back and what the server was asked. The requests matter as much
 * as the results, since several rules are about what must not be sent, such as a name in a query.
 * The last tests need no server and check the context layout, the search intent and the stored
 * settings directly.
 */
#include "ai/engine/WebSearch.h"
#include "../ProgramRedaction.h"
#include "../ProviderTestSupport.h"
#include "ai/engine/WebContext.h"
#include "ai/provider/ConversationRedaction.h"
#include "foundation/HttpClient.h"
#include "foundation/UserDefaults.h"
#include "index/segments/TokenEstimate.h"
#include "platform/LanguageIdDouble.h"
#include "platform/PatternDataDetector.h"

#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"
#include "testing/ScriptedServer.h"

#include <QFile>
#include <QScopeGuard>
#include <QSemaphore>
#include <QThreadPool>
#include <QUuid>

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace ai_engine_web_search_test {

// Fills the saved results page with the address of the running server. If the file can't be opened
// the result is an empty string, so a test that expects hits fails at its count rather than here.
QString recordedResultsPage(const ScriptedServer& server)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/websearch/results.html"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QString page = QString::fromUtf8(file.readAll());
    const QString host = server.baseUrl().authority();
    page.replace(QStringLiteral("{{HOST}}"), host);
    // The page addresses sit inside a query parameter of the engine's redirect links, so they are
    // percent-encoded whole: a colon becomes %3A and a slash %2F. Left bare, an & in an address
    // would end the parameter early.
    const auto encoded = [&](const char* path) {
        return QString::fromLatin1(server.url(QString::fromLatin1(path)).toString().toUtf8().toPercentEncoding());
    };
    page.replace(QStringLiteral("{{PAGE_ONE}}"), encoded("/pages/one"));
    page.replace(QStringLiteral("{{PAGE_TWO}}"), encoded("/pages/two"));
    page.replace(QStringLiteral("{{PAGE_THREE}}"), encoded("/pages/three"));
    page.replace(QStringLiteral("{{PAGE_FOUR}}"), encoded("/pages/four"));
    return page;
}

ScriptedResponse html(QByteArray body, int status = 200)
{
    ScriptedResponse response;
    response.status = status;
    response.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    response.body = std::move(body);
    return response;
}

// The menu and the footer are there to be left out: tests compare a page's text with the paragraph
// alone, so navigation that leaked into the text would show. The paragraph goes in unescaped.
QByteArray pageWithParagraph(const QString& paragraph)
{
    return QByteArrayLiteral("<html><body><nav>menu</nav><p>") + paragraph.toUtf8()
        + QByteArrayLiteral("</p><footer>foot</footer></body></html>");
}

// processURLs yields no value, so this wraps it in a task that does, for awaitResult to return.
// The parser is held by plain pointer and must outlive the task.
QCoro::Task<bool> processAll(SearchEngineParser* parser, QStringList urls)
{
    auto running = parser->processURLs(urls);
    co_await std::move(running);
    co_return true;
}

} // namespace ai_engine_web_search_test

using namespace ai_engine_web_search_test;

class WebSearchTest : public ::testing::Test
{
protected:
    // With trustServer false the server's host is not added to the typed hosts, and its pages are
    // then refused because they lie on this computer. The limit of 1500 ms is well above the 250
    // ms that a page is delayed at most in the tests that use it unchanged.
    WebSearchSettings settings(bool trustServer = true) const
    {
        WebSearchSettings s;
        s.resultsPage = server.url(QStringLiteral("/html"));
        s.pageTimeout = std::chrono::milliseconds(1500);
        if (trustServer) {
            s.userTypedHosts = { server.baseUrl().host() };
        }
        return s;
    }

    ScriptedServer server;
    HttpClient http;
    FakeRedactor redactor;
    // The searches hold the client and the redactor weakly, as the program's; the fixture owns them.
    std::shared_ptr<HttpClient> httpHandle { &http, [](HttpClient*) {
                                            } };
    std::shared_ptr<ProviderRedactor> redactorHandle { &redactor, [](ProviderRedactor*) {
                                                      } };
};

TEST_F(WebSearchTest, TheRecordedResultsPageGivesItsHitsWithoutAdsOrHeadlessContainers)
{
    server.on("GET", QStringLiteral("/html"), html(recordedResultsPage(server).toUtf8()));
    SearchEngineParser parser(http, settings());
    const Result<QList<SearchHit>> hits = awaitResult(parser.searchDuckDuckGo(QStringLiteral("tomato watering?")));
    ASSERT_TRUE(hits);
    ASSERT_EQ(hits->size(), 4);
    EXPECT_EQ(hits->at(0).title, u"How to water tomatoes");
    EXPECT_EQ(hits->at(0).desc, u"Water tomatoes deeply twice a week.");
    // The raw link of the engine, not the page it leads to.
    EXPECT_TRUE(hits->at(0).url.startsWith(u"//" + server.baseUrl().authority() + u"/l/?uddg="));
    // The raw link has no scheme, so target() needs the results page as its base. What it gives is
    // the page address decoded from the uddg parameter, not the engine's redirect.
    EXPECT_EQ(hits->at(0).target(settings().resultsPage), server.url(QStringLiteral("/pages/one")));
    EXPECT_EQ(hits->at(1).title, u"Tomato care");
    EXPECT_TRUE(hits->at(1).desc.isEmpty());

    const auto requests = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].query, u"q=tomato%20watering%3F");
    EXPECT_TRUE(requests[0].header("User-Agent").startsWith("Mozilla/5.0"));
    EXPECT_EQ(requests[0].header("Accept-Language"), "en-US,en;q=0.9");
}

// Letters and digits stay bare, be they é, kanji or katakana, while the rest is escaped, even the
// hyphen, full stop and tilde that a URL allows unescaped.
TEST_F(WebSearchTest, QueriesKeepLettersOfEveryScriptAndEscapeTheRest)
{
    EXPECT_EQ(SearchEngineParser::encodeQuery(QStringLiteral("café au lait, 2-3~ ok.")),
        QStringLiteral("café%20au%20lait%2C%202%2D3%7E%20ok%2E"));
    EXPECT_EQ(SearchEngineParser::encodeQuery(QStringLiteral("東京 タワー")), QStringLiteral("東京%20タワー"));
    // The emoji is two UTF-16 units but one character, so it has to be encoded as a whole into its
    // four UTF-8 bytes. Escaping each half alone could not give F0 9F 98 80.
    EXPECT_EQ(SearchEngineParser::encodeQuery(QStringLiteral("a😀b")), QStringLiteral("a%F0%9F%98%80b"));
}

// The three answers queued for one path are served in the order they were added, one per search,
// so the searches below must keep the same order.
TEST_F(WebSearchTest, AnUnreadableOrRefusingResultsPageIsAFailure)
{
    server.on("GET", QStringLiteral("/html"), html(QByteArrayLiteral("\xff\xfe not utf-8")));
    // This page arrives with status 200, so the refusal shows only in its wording. Taken for an
    // ordinary page, it would look like a search without hits.
    server.on("GET", QStringLiteral("/html"),
        html(QByteArrayLiteral("<html><body>Unfortunately, bots use DuckDuckGo too.</body></html>")));
    server.on("GET", QStringLiteral("/html"), html(QByteArrayLiteral("<html><body>No results.</body></html>")));
    SearchEngineParser parser(http, settings());
    const Result<QList<SearchHit>> binary = awaitResult(parser.searchDuckDuckGo(QStringLiteral("q")));
    ASSERT_FALSE(binary);
    EXPECT_EQ(binary.error().code(), int(WebFetchError::unreadableResults));
    const Result<QList<SearchHit>> bot = awaitResult(parser.searchDuckDuckGo(QStringLiteral("q")));
    ASSERT_FALSE(bot);
    EXPECT_EQ(bot.error().code(), int(WebFetchError::botCheck));
    // A readable page without results is a success with an empty list, so a caller can tell
    // nothing found from a search that failed.
    const Result<QList<SearchHit>> none = awaitResult(parser.searchDuckDuckGo(QStringLiteral("q")));
    ASSERT_TRUE(none);
    EXPECT_TRUE(none->isEmpty());
}

// fetchWebPage reports a refusal as an empty string, which alone would not show whether a request
// went out. The server's empty request list proves that its address was turned down before it was
// contacted.
TEST_F(WebSearchTest, PagesOnThisComputerAreReadOnlyWhenTheUserTypedTheirHost)
{
    server.on("GET", QStringLiteral("/pages/one"), html(pageWithParagraph(QStringLiteral("Local page"))));
    SearchEngineParser untrusted(http, settings(false));
    EXPECT_TRUE(awaitResult(untrusted.fetchWebPage(server.url(QStringLiteral("/pages/one")).toString())).isEmpty());
    EXPECT_TRUE(awaitResult(untrusted.fetchWebPage(QStringLiteral("http://localhost:1/x"))).isEmpty());
    EXPECT_TRUE(server.requests().empty());

    SearchEngineParser typed(http, settings(true));
    EXPECT_TRUE(
        awaitResult(typed.fetchWebPage(server.url(QStringLiteral("/pages/one")).toString())).contains(u"Local page"));
}

// The server's host is the one typed host here. A redirect that stays on it is followed, while one
// to a file, a private address or localhost ends as an empty page.
TEST_F(WebSearchTest, EveryRedirectIsCheckedLikeTheFirstAddress)
{
    const auto redirect = [](const QByteArray& location) {
        ScriptedResponse response;
        response.status = 302;
        response.headers = { { "Location", location } };
        return response;
    };
    server.on("GET", QStringLiteral("/hop"), redirect(server.url(QStringLiteral("/pages/one")).toString().toUtf8()));
    server.on("GET", QStringLiteral("/to-file"), redirect("file:///etc/passwd"));
    server.on("GET", QStringLiteral("/to-private"), redirect("http://10.1.2.3/admin"));
    server.on("GET", QStringLiteral("/to-loopback-name"), redirect("http://localhost/admin"));
    server.on("GET", QStringLiteral("/loop"), redirect("/loop"));
    server.on("GET", QStringLiteral("/pages/one"), html(pageWithParagraph(QStringLiteral("Arrived"))));
    SearchEngineParser parser(http, settings());
    EXPECT_TRUE(awaitResult(parser.fetchWebPage(server.url(QStringLiteral("/hop")).toString())).contains(u"Arrived"));
    for (const char* path : { "/to-file", "/to-private", "/to-loopback-name", "/loop" }) {
        SCOPED_TRACE(path);
        EXPECT_TRUE(awaitResult(parser.fetchWebPage(server.url(QString::fromLatin1(path)).toString())).isEmpty());
    }
    // One first request and five followed redirects make six. After that the fetch gives up with
    // an empty page instead of going round for ever.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/loop")).size(), 6u);
}

// One parser with tight limits, 1024 bytes and 300 ms, meets each kind of answer on a path of its
// own. Apart from the PDF, a successful fetch gives the body with its tags; turning it into text
// is left to processURLs.
TEST_F(WebSearchTest, PageBodiesByKindSizeAndTime)
{
    ScriptedResponse image = html(QByteArrayLiteral("GIF89a"));
    image.headers = { { "Content-Type", "image/gif" } };
    ScriptedResponse binary = html(QByteArrayLiteral("\x01\x02"));
    binary.headers = { { "Content-Type", "application/octet-stream" } };
    ScriptedResponse pdf = html(QByteArrayLiteral("%PDF-1.4 fake"));
    pdf.headers = { { "Content-Type", "application/pdf" } };
    // The byte E9 is é in Latin-1 but an incomplete sequence in UTF-8, so this body contradicts
    // the charset in its header. The fetch still has to give café.
    ScriptedResponse latin1 = html(QByteArrayLiteral("<p>caf\xe9</p>"));
    // Four times the limit set below. Such a page is refused whole, not cut to its first 1024
    // bytes.
    ScriptedResponse huge = html(QByteArray(4096, 'x'));
    ScriptedResponse slow = html(pageWithParagraph(QStringLiteral("late")));
    slow.delay = std::chrono::milliseconds(3000);
    ScriptedResponse streamed = html(QByteArray());
    streamed.chunks = { { QByteArrayLiteral("<p>first half, ") },
        { QByteArrayLiteral("second half</p>"), std::chrono::milliseconds(20) } };
    server.on("GET", QStringLiteral("/image"), image);
    server.on("GET", QStringLiteral("/binary"), binary);
    server.on("GET", QStringLiteral("/doc.pdf"), pdf);
    server.on("GET", QStringLiteral("/latin1"), latin1);
    server.on("GET", QStringLiteral("/huge"), huge);
    server.on("GET", QStringLiteral("/slow"), slow);
    server.on("GET", QStringLiteral("/streamed"), streamed);
    server.on("GET", QStringLiteral("/missing"), html(QByteArrayLiteral("<p>Not found</p>"), 404));

    WebSearchSettings s = settings();
    s.maxPageBytes = 1024;
    s.pageTimeout = std::chrono::milliseconds(300);
    QList<QByteArray> pdfBodies;
    // The PDF reader is passed in, so no real PDF is needed. The outer lambda is a plain function:
    // it records the body at once and returns the task of an inner coroutine without captures. If
    // the capturing lambda were itself a coroutine, its closure would have to live until the task
    // ends.
    SearchEngineParser parser(http, s, [&pdfBodies](QByteArray body) -> QCoro::Task<QString> {
        pdfBodies << body;
        return []() -> QCoro::Task<QString> {
            co_return QStringLiteral("PDF text");
        }();
    });
    const auto fetch = [&](const char* path) {
        return awaitResult(parser.fetchWebPage(server.url(QString::fromLatin1(path)).toString()));
    };
    EXPECT_TRUE(fetch("/image").isEmpty());
    EXPECT_TRUE(fetch("/binary").isEmpty());
    EXPECT_EQ(fetch("/doc.pdf"), u"PDF text");
    EXPECT_EQ(pdfBodies, QList<QByteArray> { QByteArrayLiteral("%PDF-1.4 fake") });
    EXPECT_EQ(fetch("/latin1"), QStringLiteral("<p>café</p>"));
    EXPECT_TRUE(fetch("/huge").isEmpty());
    EXPECT_TRUE(fetch("/slow").isEmpty());
    EXPECT_EQ(fetch("/streamed"), u"<p>first half, second half</p>");
    // The 404 carries readable HTML, yet that text must not pass for the page's content.
    EXPECT_TRUE(fetch("/missing").isEmpty());
    EXPECT_TRUE(awaitResult(parser.fetchWebPage(QStringLiteral("not a url"))).isEmpty());
}

// Pages are fetched side by side. The first address answers after 250 ms and the third at once, so
// Fast page is stored before Slow page although it was listed later. The bad address and the image
// leave no entry and do not stop the others.
TEST_F(WebSearchTest, ABatchKeepsReadablePagesInTheOrderTheyFinished)
{
    ScriptedResponse slower = html(pageWithParagraph(QStringLiteral("Slow page")));
    slower.delay = std::chrono::milliseconds(250);
    server.on("GET", QStringLiteral("/pages/one"), slower);
    server.on("GET", QStringLiteral("/pages/two"), html(pageWithParagraph(QStringLiteral("Fast page"))));
    ScriptedResponse image = html(QByteArrayLiteral("x"));
    image.headers = { { "Content-Type", "image/png" } };
    server.on("GET", QStringLiteral("/pages/three"), image);
    SearchEngineParser parser(http, settings());
    const QStringList urls { server.url(QStringLiteral("/pages/one")).toString(), QStringLiteral("::bad"),
        server.url(QStringLiteral("/pages/two")).toString(), server.url(QStringLiteral("/pages/three")).toString() };
    awaitResult(processAll(&parser, urls));
    ASSERT_EQ(parser.sourceData().size(), 2u);
    EXPECT_EQ(parser.sourceData()[0].content, u"Fast page");
    EXPECT_EQ(parser.sourceData()[0].source, server.url(QStringLiteral("/pages/two")).toString());
    EXPECT_EQ(parser.sourceData()[1].content, u"Slow page");

    SearchEngineParser empty(http, settings());
    awaitResult(processAll(&empty, { QStringLiteral("nope") }));
    EXPECT_TRUE(empty.sourceData().empty());
}

namespace ai_engine_web_search_test {

// Sets the flag when the batch is through, so a test can poll it while running the event loop
// itself. Both pointers must stay valid until the task has finished.
QCoro::Task<void> processAndFlag(SearchEngineParser* parser, QStringList urls, bool* done)
{
    auto running = parser->processURLs(urls);
    co_await std::move(running);
    *done = true;
}

} // namespace ai_engine_web_search_test

using namespace ai_engine_web_search_test;

// Holds the workers so that the step from page to text can't start, then shows that the GUI thread
// has not done it instead. The log recorder must exist before the batch starts, or the line that
// announces the page could be missed.
TEST_F(WebSearchTest, PagesAreReadIntoTextOnAWorkerWhileTheGuiThreadGoesOn)
{
    server.on("GET", QStringLiteral("/pages/one"), html(pageWithParagraph(QStringLiteral("Read on a worker"))));
    SearchEngineParser parser(http, settings());
    // The fetch's log line tells when the page has arrived.
    setTraceAllowed(QStringLiteral("on"));
    // Runs on each way out of the test, including a failed ASSERT, which returns at once. Tracing
    // would otherwise stay on for later tests.
    const auto traceOff = qScopeGuard([] { setTraceAllowed(QString()); });
    DebugLogRecorder log;
    bool done = false;
    {
        async_test::HeldPool held;
        auto running = processAndFlag(&parser, { server.url(QStringLiteral("/pages/one")).toString() }, &done);
        // The page has arrived: its text is read next, which waits for a worker.
        ASSERT_TRUE(async_test::processEventsUntil([&] {
            const auto lines = log.lines();
            return std::any_of(lines.cbegin(), lines.cend(),
                [](const DebugLogRecorder::Line& line) { return line.text.startsWith(u"GOT Data bytes"); });
        }));
        // A few more rounds of events give a reading on the GUI thread the chance to finish and
        // set the flag, which would expose it.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
        EXPECT_FALSE(done) << "the page was read on the GUI thread";
        held.release();
        ASSERT_TRUE(async_test::processEventsUntil([&] { return done; }));
        QCoro::waitFor(std::move(running));
    }
    ASSERT_EQ(parser.sourceData().size(), 1u);
    EXPECT_EQ(parser.sourceData()[0].content, u"Read on a worker");
}

// Of four hits the first three are fetched, and the third page drops out as too short, so two
// contexts remain. Together they hold 320 characters, about 80 tokens, so nothing has to be cut.
TEST_F(WebSearchTest, AChatQuestionGetsNumberedContextsFromTheFirstThreeHits)
{
    server.on("GET", QStringLiteral("/html"), html(recordedResultsPage(server).toUtf8()));
    const QString one = QString(120, u'a');
    const QString two = QString(200, u'b');
    server.on("GET", QStringLiteral("/pages/one"), html(pageWithParagraph(one)));
    ScriptedResponse later = html(pageWithParagraph(two));
    // Contexts are numbered in the order the pages finish. The delay makes page two arrive after
    // page one and so fixes the expected text.
    later.delay = std::chrono::milliseconds(150);
    server.on("GET", QStringLiteral("/pages/two"), later);
    server.on("GET", QStringLiteral("/pages/three"), html(pageWithParagraph(QStringLiteral("too short"))));
    server.on("GET", QStringLiteral("/pages/four"), html(pageWithParagraph(QString(300, u'd'))));
    LanguageIdDouble english(QStringLiteral("en"));
    WebSearchForChat web(httpHandle, redactorHandle, settings(), &english);

    const QString context = awaitResult(web.getWebSearch(QStringLiteral("How often to water?"), 100000));
    EXPECT_EQ(context,
        QStringLiteral("Context 1: ") + one + QStringLiteral("\n\nSource: ")
            + server.url(QStringLiteral("/pages/one")).toString() + QStringLiteral("\n\nContext 2: ") + two
            + QStringLiteral("\n\nSource: ") + server.url(QStringLiteral("/pages/two")).toString()
            + QStringLiteral("\n\n"));
    // Its 300 characters would have made a usable context, so the missing request shows that the
    // limit of three hits applies before any page is fetched.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/pages/four")).empty());
}

// The search engine is none of the user's providers: it gets the question's placeholders.
TEST_F(WebSearchTest, AChatQuestionReachesTheSearchEngineRedacted)
{
    redactor.names = { QStringLiteral("Alice Moreau") };
    server.on("GET", QStringLiteral("/html"), html(QByteArrayLiteral("<html><body></body></html>")));
    LanguageIdDouble english(QStringLiteral("en"));
    WebSearchForChat web(httpHandle, redactorHandle, settings(), &english);

    EXPECT_TRUE(awaitResult(web.getWebSearch(QStringLiteral("Where does Alice Moreau work now?"), 1000)).isEmpty());

    const auto searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 1u);
    const QString sent = QUrl::fromPercentEncoding(searches.front().query.toUtf8());
    EXPECT_TRUE(sent.contains(QStringLiteral("PERSON_1"))) << sent.toStdString();
    EXPECT_FALSE(sent.contains(QStringLiteral("Alice")) || sent.contains(QStringLiteral("Moreau")))
        << sent.toStdString();
}

// A search without a redactor is refused. The failed result alone would not prove that the name
// stayed here, so the request count must still be 1 afterwards.
TEST_F(WebSearchTest, AWorkflowSearchSendsPlaceholdersAndNeedsTheRedaction)
{
    redactor.names = { QStringLiteral("Alice Moreau") };
    server.on("GET", QStringLiteral("/html"), html(recordedResultsPage(server).toUtf8()));
    const std::shared_ptr<HttpClient> client = httpHandle;
    const std::shared_ptr<ProviderRedactor> redaction = redactorHandle;

    const Result<QStringList> links
        = awaitResult(searchLinksRedacted(client, redaction, settings(), QStringLiteral("Alice Moreau new job")));
    ASSERT_TRUE(links.ok()) << links.error().message().toStdString();
    EXPECT_FALSE(links->isEmpty());
    const auto searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 1u);
    const QString sent = QUrl::fromPercentEncoding(searches.front().query.toUtf8());
    EXPECT_TRUE(sent.contains(QStringLiteral("PERSON_1"))) << sent.toStdString();
    EXPECT_FALSE(sent.contains(QStringLiteral("Alice")) || sent.contains(QStringLiteral("Moreau")))
        << sent.toStdString();

    EXPECT_FALSE(awaitResult(searchLinksRedacted(client, nullptr, settings(), QStringLiteral("Alice"))).ok());
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/html")).size(), 1u) << "nothing sent without the redaction";
}

// A workflow step that carries a brain's text searches under that brain's setting: redaction off
// in general, on for the brain, the engine sees the placeholders only when the brain is named.
TEST_F(WebSearchTest, AWorkflowSearchLeavesUnderTheSettingOfTheBrainItNames)
{
    redactor.names = { QStringLiteral("Alice Moreau") };
    redactor.policy = { false, QStringLiteral("global-off") };
    const QString clients = QUuid::createUuid().toString(QUuid::WithoutBraces);
    redactor.brainPolicies[clients] = { true, QStringLiteral("on") };
    server.on("GET", QStringLiteral("/html"), html(recordedResultsPage(server).toUtf8()));
    const std::shared_ptr<HttpClient> client = httpHandle;
    const std::shared_ptr<ProviderRedactor> redaction = redactorHandle;

    // The empty scope goes first, so searches[0] ran under the general setting and searches[1]
    // under the brain's.
    for (const QString& scope : { QString(), clients }) {
        ASSERT_TRUE(awaitResult(searchLinksRedacted(client, redaction, settings(),
                                    QStringLiteral("Alice Moreau new job"), QString(), scope))
                        .ok());
    }
    const auto searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 2u);
    // fromPercentEncoding leaves a plus sign as it is, so spaces written that way are put back by
    // hand before the words are compared.
    const QString general = QUrl::fromPercentEncoding(searches[0].query.toUtf8()).replace(u'+', u' ');
    const QString underBrain = QUrl::fromPercentEncoding(searches[1].query.toUtf8()).replace(u'+', u' ');
    EXPECT_TRUE(general.contains(QStringLiteral("Alice Moreau"))) << general.toStdString();
    EXPECT_TRUE(underBrain.contains(QStringLiteral("PERSON_1"))) << underBrain.toStdString();
    EXPECT_FALSE(underBrain.contains(QStringLiteral("Alice"))) << underBrain.toStdString();
}

// The search both families of web tools use: the agent's with its conversation's redaction, a
// workflow's with one of its own.
TEST_F(WebSearchTest, TheToolsSearchLeadsToThePagesAndGivesTheNamesBack)
{
    redactor.names = { QStringLiteral("Alice Moreau") };
    const QByteArray page = server.url(QStringLiteral("/pages/one")).toString().toUtf8();
    // Built like the engine's own links: the address encoded in uddg, then a further parameter
    // behind an HTML-escaped ampersand. The parser has to undo that escape and must not take rut=x
    // for part of the page address.
    const QByteArray redirect = "/l/?uddg=" + page.toPercentEncoding() + "&amp;rut=x";
    const auto hit = [](const QByteArray& link, const QByteArray& title, const QByteArray& snippet) -> QByteArray {
        return "<div class=\"result results_links\"><h2><a class=\"result__a\" href=\"" + link + "\">" + title
            + "</a></h2><a class=\"result__snippet\" href=\"" + link + "\">" + snippet + "</a></div>";
    };
    // The engine was asked with placeholders, so its results speak of PERSON_1. The second link
    // has an unclosed bracket in its host and is no valid address, so one hit of the two is left.
    server.on("GET", QStringLiteral("/html"),
        html("<html><body>" + hit(redirect, "PERSON_1 joins Hooli", "PERSON_1 was named director.")
            + hit("https://[broken", "Nowhere", "A link that leads nowhere") + "</body></html>"));
    auto redaction = std::make_shared<ConversationRedaction>(redactorHandle);

    const Result<QList<SearchHit>> hits = awaitResult(searchWebRedacted(
        &http, settings(), redaction, QStringLiteral("Alice Moreau new job"), QStringLiteral("news.example")));
    ASSERT_TRUE(hits.ok()) << hits.error().message().toStdString();
    ASSERT_EQ(hits->size(), 1);
    // Unlike searchDuckDuckGo, this search gives the page's own address, already taken out of the
    // redirect link.
    EXPECT_EQ(hits->at(0).url, QString::fromUtf8(page));
    EXPECT_EQ(hits->at(0).title, QStringLiteral("Alice Moreau joins Hooli"));
    EXPECT_EQ(hits->at(0).desc, QStringLiteral("Alice Moreau was named director."));

    const auto searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 1u);
    const QString sent = QUrl::fromPercentEncoding(searches.front().query.toUtf8()).replace(u'+', u' ');
    EXPECT_TRUE(sent.contains(QStringLiteral("PERSON_1"))) << sent.toStdString();
    EXPECT_FALSE(sent.contains(QStringLiteral("Alice")) || sent.contains(QStringLiteral("Moreau")))
        << sent.toStdString();
    // The site restriction is the tool's, not the user's words: it goes as given.
    EXPECT_TRUE(sent.contains(QStringLiteral(" site:news.example"))) << sent.toStdString();

    EXPECT_FALSE(awaitResult(searchWebRedacted(&http, settings(), nullptr, QStringLiteral("Alice"))).ok());
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/html")).size(), 1u) << "nothing sent without the redaction";
}

// With the program's own redaction, which takes a site for a link: a workflow's video search and its
// site restriction reach the engine as written, the user's words with their placeholders.
TEST_F(WebSearchTest, AWorkflowsSiteRestrictionReachesTheEngineAsWritten)
{
    // Declared before the redaction that uses it, so the directory is removed only after the
    // redaction is gone.
    QTemporaryDir maps;
    ProgramRedaction program(maps.path(), 16, std::make_shared<PatternDataDetector>());
    server.on("GET", QStringLiteral("/html"), html(recordedResultsPage(server).toUtf8()));
    const std::shared_ptr<HttpClient> client = httpHandle;
    const std::shared_ptr<ProviderRedactor> redaction = program.redactor;

    const Result<QStringList> links = awaitResult(searchLinksRedacted(
        client, redaction, settings(), QStringLiteral("talks by Alice"), QStringLiteral("www.youtube.com/watch")));
    ASSERT_TRUE(links.ok()) << links.error().message().toStdString();
    const auto searches = server.requestsTo("GET", QStringLiteral("/html"));
    ASSERT_EQ(searches.size(), 1u);
    const QString sent = QUrl::fromPercentEncoding(searches.front().query.toUtf8()).replace(u'+', u' ');
    EXPECT_TRUE(sent.contains(QStringLiteral("talks by PERSON_1 site:www.youtube.com/watch"))) << sent.toStdString();
    EXPECT_FALSE(sent.contains(QStringLiteral("Alice"))) << sent.toStdString();
}

// The parser tells failures apart, but getWebSearch returns plain text: the 503 and the page that
// can't be decoded both end as an empty context.
TEST_F(WebSearchTest, AFailedSearchGivesAnEmptyContext)
{
    server.on("GET", QStringLiteral("/html"), html(QByteArrayLiteral("busy"), 503));
    server.on("GET", QStringLiteral("/html"), html(QByteArrayLiteral("\xff")));
    LanguageIdDouble english(QStringLiteral("en"));
    WebSearchForChat web(httpHandle, redactorHandle, settings(), &english);
    EXPECT_TRUE(awaitResult(web.getWebSearch(QStringLiteral("q"), 1000)).isEmpty());
    EXPECT_TRUE(awaitResult(web.getWebSearch(QStringLiteral("q"), 1000)).isEmpty());
}

// ---- the layout of web contexts ----

TEST(WebContextLayoutTest, TheRunningTotalKeepsEveryEstimate)
{
    LanguageIdDouble english(QStringLiteral("en"));
    // 800, 900 and 100 tokens at four characters per token.
    const std::vector<WebPageRecord> pages { { QStringLiteral("s1"), QString(3200, u'a') },
        { QStringLiteral("s2"), QString(3600, u'b') }, { QStringLiteral("s3"), QString(400, u'c') } };
    // A direct question allows 1500 tokens, even when a larger limit is passed. Page one brings
    // the total to 800. Page two would make it 1700 and is left out, but its 900 stay counted, so
    // page three is left out too, although 800 + 100 would fit.
    const QString context = layoutWebContext(pages, QStringLiteral("QA"), 999999, &english);
    EXPECT_EQ(context, QStringLiteral("Context 1: ") + pages[0].content + QStringLiteral("\n\nSource: s1\n\n"));
    EXPECT_EQ(layoutWebContext(pages, QStringLiteral("Research"), 10000, &english).count(u"Context "), 3);
    EXPECT_TRUE(layoutWebContext(pages, QStringLiteral("Navigational"), 10000, &english).isEmpty());
}

// The limit lies between 100 and 101 characters: the first page is dropped and the third kept. The
// second is long enough but has no source to cite. Numbers go to kept pages alone, so the third
// page becomes Context 1.
TEST(WebContextLayoutTest, ShortOrIncompletePagesArePassedOver)
{
    LanguageIdDouble english(QStringLiteral("en"));
    const std::vector<WebPageRecord> pages { { QStringLiteral("s1"), QString(100, u'a') },
        { QString(), QString(500, u'b') }, { QStringLiteral("s3"), QString(101, u'c') } };
    EXPECT_EQ(layoutWebContext(pages, QStringLiteral("Research"), 1000, &english),
        QStringLiteral("Context 1: ") + pages[2].content + QStringLiteral("\n\nSource: s3\n\n"));
}

TEST(WebContextLayoutTest, APageTooLongAloneIsCutToItsLeadingSentences)
{
    LanguageIdDouble english(QStringLiteral("en"));
    // 200 sentences of 40 characters (10 tokens each, 2050 with the spaces between them).
    QString text;
    for (int i = 0; i < 200; ++i) {
        // Padding the number to three digits keeps each sentence at 40 characters, on which the
        // token counts rest.
        text += QStringLiteral("Sentence %1 is here and it is fine now. ").arg(i, 3, 10, QLatin1Char('0'));
    }
    const std::vector<WebPageRecord> pages { { QStringLiteral("https://big.example"), text } };
    const QString context = layoutWebContext(pages, QStringLiteral("QA"), 0, &english);
    ASSERT_TRUE(context.startsWith(u"Context 1: Sentence 000 is here"));
    ASSERT_TRUE(context.endsWith(u"\n\nSource: https://big.example\n\n"));
    // The 11 characters skipped are the heading "Context 1: ". Taking 11 from the position of the
    // source line gives the length of the text between them.
    const QString cut = context.mid(11, context.indexOf(u"\n\nSource") - 11);
    // 150 sentences of 10 tokens reach the 1500 of a direct question exactly; the next would pass it.
    EXPECT_EQ(cut.count(u"Sentence "), 150);
    EXPECT_TRUE(cut.endsWith(u"Sentence 149 is here and it is fine now."));
}

// A question mark anywhere makes a direct question. The wording does not count, so a "why" without
// the mark is research, and so is an empty text.
TEST(WebContextLayoutTest, SearchIntentFollowsTheQuestionMark)
{
    EXPECT_EQ(findSearchIntent(QStringLiteral("why is the sky blue")), u"Research");
    EXPECT_EQ(findSearchIntent(QStringLiteral("sky? blue")), u"QA");
    EXPECT_EQ(findSearchIntent(QString()), u"Research");
}

// A plain http address is not taken, and the default engine stays in force. Typed hosts are
// trimmed and lower-cased on reading, so " NAS.local " can match the host of a QUrl, which is in
// lower case.
TEST(WebSearchSettingsTest, TheResultsPageAndTypedHostsAreSettings)
{
    const std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    EXPECT_EQ(WebSearchSettings::fromSettings(defaults.get()).resultsPage.host(), u"html.duckduckgo.com");
    defaults->setValue(WebSearchSettings::resultsPageKey, QStringLiteral("http://plain.example/html"));
    EXPECT_EQ(WebSearchSettings::fromSettings(defaults.get()).resultsPage.host(), u"html.duckduckgo.com");
    defaults->setValue(WebSearchSettings::resultsPageKey, QStringLiteral("https://search.example/html"));
    defaults->setValue(WebSearchSettings::typedHostsKey, QStringList { QStringLiteral(" NAS.local ") });
    const WebSearchSettings settings = WebSearchSettings::fromSettings(defaults.get());
    EXPECT_EQ(settings.resultsPage, QUrl(QStringLiteral("https://search.example/html")));
    EXPECT_EQ(settings.userTypedHosts, QStringList { QStringLiteral("nas.local") });
}
