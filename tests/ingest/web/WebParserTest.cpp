/*
 * Drives WebParser, and ParserDispatch above it, to pin down which road an address takes and what
 * counts as a failure. The scripted page fetcher plays the renderer and the scripted server plays
 * the direct fetch and the transcript gateway. The fixture builds the shared secrets, alerts and
 * pages, and services() bundles them for a parser. Each test scripts its replies before it parses,
 * then inspects the outcome and, in several cases, the requests that were recorded.
 */
#include "ingest/web/WebParser.h"
#include "foundation/HttpClient.h"
#include "ingest/ParserDispatch.h"
#include "platform/AccessKeys.h"
#include "platform/AlertService.h"
#include "platform/HeadlessPageFetcher.h"
#include "platform/InMemorySecretStore.h"

#include "WebTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

using async_test::awaitResult;
using test::ScriptedResponse;
using test::ScriptedServer;

// Declares plain text/html, without the charset parameter that htmlResponse would add by default.
ScriptedResponse page(QByteArray body, int status = 200)
{
    return test::htmlResponse(std::move(body), status, "text/html");
}

const QString transcriptPath = QStringLiteral("/ai/youtube-transcript");

class WebParserTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        secrets = std::make_shared<InMemorySecretStore>();
        // The key has to be stored before a transcript is requested, because key-1 is expected in
        // the gateway's x-api-key header. A fatal failure in SetUp also keeps the test body from
        // running.
        ASSERT_TRUE(awaitResult(
            secrets->set(accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(QStringLiteral("key-1"))))
                        .ok());
        alerts = std::make_unique<ScriptedAlertService>();
        pages = std::make_shared<ScriptedPageFetcher>();
    }

    // Each call makes a new HttpClient but hands out the fixture's own page fetcher and secret
    // store. The alert service goes out as a raw pointer: the fixture keeps ownership and has to
    // outlive the parser that uses it.
    WebServices services()
    {
        WebServices web;
        web.http = std::make_shared<HttpClient>();
        web.pages = pages;
        web.secrets = secrets;
        web.alerts = alerts.get();
        web.transcriptGateway = server.baseUrl();
        // The scripted server stands for sites the user added to a brain.
        web.typedHosts = { QStringLiteral("127.0.0.1") };
        return web;
    }
    // The same string is used to script the page fetcher and to parse, so the two sides agree on
    // the address.
    QString at(const char* path) const { return server.url(QString::fromLatin1(path)).toString(); }

    ScriptedServer server;
    std::shared_ptr<InMemorySecretStore> secrets;
    std::unique_ptr<ScriptedAlertService> alerts;
    std::shared_ptr<ScriptedPageFetcher> pages;
};

TEST_F(WebParserTest, APageIsRenderedAndReducedToMarkdown)
{
    pages->setPage(at("/article"), QStringLiteral("<title>Story</title><nav>Menu</nav><p>The text.</p>"));
    WebParser parser(services());
    const ParseOutcome outcome = awaitResult(parser.parseAddress(at("/article")));
    ASSERT_TRUE(outcome.parsed());
    // The title becomes a first-level heading, and the text of the nav element is left out.
    EXPECT_EQ(outcome.text, QStringLiteral("# Story\n\nThe text."));
    // Rendering gave text: no direct fetch.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(WebParserTest, AnEmptyOrFailedRenderFallsBackToADirectFetch)
{
    // Two different triggers for the same fallback: /blank renders without an error but holds only
    // blanks, while /slow times out.
    pages->setPage(at("/blank"), QStringLiteral("<body>   </body>"));
    pages->setFailure(at("/slow"), PageFetchError::timeout);
    server.on("GET", QStringLiteral("/blank"), page("<p>Direct text</p>"));
    server.on("GET", QStringLiteral("/slow"), page("<p>Slow text</p>"));
    WebParser parser(services());
    const QList<ParsedFile> parsed = awaitResult(parser.parseAddresses({ at("/blank"), at("/slow") }));
    ASSERT_EQ(parsed.size(), 2);
    // Outcomes stand in the order of the addresses passed in, so the index tells which page is
    // meant.
    EXPECT_EQ(parsed[0].outcome.text, QStringLiteral("Direct text"));
    EXPECT_EQ(parsed[1].outcome.text, QStringLiteral("Slow text"));
}

// "Error fetching content" was once stored as the page's text and indexed.
TEST_F(WebParserTest, FailuresAreFailuresNeverText)
{
    // Three ways to end without text: a failed render followed by status 500, an empty render
    // followed by an empty body, and a download answered with 404. The 500 reply has a readable
    // body on purpose, since the words of an error page must not pass for content.
    pages->setFailure(at("/down"), PageFetchError::failed);
    server.on("GET", QStringLiteral("/down"), page("<p>Server error page</p>", 500));
    pages->setPage(at("/empty"), QString());
    server.on("GET", QStringLiteral("/empty"), page("<body></body>"));
    server.on("GET", QStringLiteral("/file.PDF"), page("nope", 404));
    WebParser parser(services());
    const QList<ParsedFile> parsed = awaitResult(parser.parseAddresses({ at("/down"), at("/empty"), at("/file.PDF") }));
    ASSERT_EQ(parsed.size(), 3);
    for (const ParsedFile& file : parsed) {
        SCOPED_TRACE(file.path.toStdString());
        EXPECT_FALSE(file.outcome.parsed());
        EXPECT_TRUE(file.outcome.text.isEmpty());
    }
    // The message travels in the reason, while the text stays empty.
    EXPECT_EQ(parsed[0].outcome.reason, errorFetchingContent);
    EXPECT_EQ(parsed[1].outcome.reason, errorFetchingContent);
    // The upper-case ".PDF" took the download road, which never renders.
    EXPECT_FALSE(pages->requested().contains(at("/file.PDF")));
}

TEST_F(WebParserTest, VideoTranscripts)
{
    struct Case
    {
        const char* name;
        int status;
        QByteArray reply;
        bool parsed;
        const char* text;
        bool alert;
    };
    // The envelope carries a second JSON document as a string under "body", so it takes two
    // decodings to reach "message"; the plain reply has it at the top. A message sent with status
    // 500 is an error and not a transcript. Of these cases, only the valid reply with an empty
    // message raises a banner.
    const Case cases[] = {
        { "envelope", 200, R"({"body":"{\"message\":\"inner words\"}"})", true, "inner words", false },
        { "plain", 200, R"({"message":"plain words"})", true, "plain words", false },
        { "error status with a message", 500, R"({"message":"quota exceeded"})", false, "", false },
        { "not JSON", 200, "<html>", false, "", false },
        { "empty transcript", 200, R"({"message":""})", false, "", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The alert service lives as long as the fixture, so a banner left from one case would be
        // counted in the next.
        alerts->clearRecords();
        // A gateway of its own for each case keeps the recorded requests apart and gives the path
        // a single scripted reply.
        ScriptedServer gateway;
        gateway.on("POST", transcriptPath, ScriptedResponse::json(c.reply, c.status));
        WebServices web = services();
        web.transcriptGateway = gateway.baseUrl();
        WebParser parser(web);
        const ParseOutcome outcome
            = awaitResult(parser.parseAddress(QStringLiteral("https://www.youtube.com/watch?v=vid42")));
        EXPECT_EQ(outcome.parsed(), c.parsed);
        EXPECT_EQ(outcome.text, QString::fromUtf8(c.text));
        EXPECT_EQ(alerts->banners().size(), c.alert ? 1 : 0);
        const auto sent = gateway.requestsTo("POST", transcriptPath);
        // Has to be fatal, because back() on an empty list is undefined.
        ASSERT_FALSE(sent.empty());
        EXPECT_EQ(sent.back().header("x-api-key"), "key-1");
        EXPECT_TRUE(sent.back().body.contains("\"video_id\":\"vid42\""));
    }
    // Not even the failed transcripts fall back to rendering the video's page.
    EXPECT_TRUE(pages->requested().isEmpty());
}

TEST_F(WebParserTest, TheDispatchReadsWebAddressesBesideFiles)
{
    QTemporaryDir folder;
    const QString htmlFile = folder.filePath(QStringLiteral("saved.HTML"));
    QFile file(htmlFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<html><head><title>Saved</title></head><body><p>Saved &amp; sound</p></body></html>");
    // Closing flushes the buffered bytes; the parser opens the file by its path and could
    // otherwise find it incomplete.
    file.close();
    pages->setPage(at("/live"), QStringLiteral("<p>Live page</p>"));

    ParserServices parserServices;
    parserServices.web = services();
    ParserDispatch dispatch(parserServices);
    EXPECT_EQ(formatOf(at("/live")), FileFormat::WebAddress);
    // The scheme decides before the extension does, so a remote .pdf is still a web address.
    EXPECT_EQ(formatOf(QStringLiteral("https://site.test/paper.pdf")), FileFormat::WebAddress);
    EXPECT_EQ(formatOf(htmlFile), FileFormat::Html);
    const QList<ParsedFile> parsed
        = awaitResult(dispatch.parseFiles({ htmlFile, at("/live"), at("/missing") }, ParseMode::Background));
    ASSERT_EQ(parsed.size(), 3);
    EXPECT_EQ(parsed[0].path, htmlFile);
    EXPECT_EQ(parsed[0].outcome.text, QStringLiteral("# Saved\n\nSaved & sound"));
    EXPECT_EQ(parsed[1].path, at("/live"));
    EXPECT_EQ(parsed[1].outcome.text, QStringLiteral("Live page"));
    // Nothing is scripted for /missing, and its failure stays in its own place without disturbing
    // the two results before it.
    EXPECT_EQ(parsed[2].outcome.reason, errorFetchingContent);
}

} // namespace
} // namespace corvane
