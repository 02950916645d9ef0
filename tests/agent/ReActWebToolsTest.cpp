/*
 * Tests the agent's web fetch and web search tools, mostly against a local scripted server. The
 * fetch tests follow an address from the tool's JSON input through the check that the user gave
 * it, the page budget and the reader, and count the requests that arrived. The search tests look
 * at what leaves for the engine, where names and file paths must be replaced, and at what comes
 * back to the model. Scripted answers have to be registered before a tool runs, since the requests
 * go out during run().
 */
#include "AgentTestSupport.h"

#include "agent/AgentToolSet.h"
#include "agent/tools/ReActWebTools.h"
#include "brain/indexing/DocumentParsers.h"
#include "index/document/Document.h"
#include "ingest/ParserDispatch.h"
#include "platform/AccessKeys.h"
#include "platform/InMemorySecretStore.h"

using namespace corvane;
using namespace corvane::agent;
using namespace corvane::test;
using namespace Qt::StringLiterals;

namespace agent_re_act_web_tools_test {

// Wraps the text in a small but complete HTML page whose article holds nothing else, so what a
// reader finds can be matched against it.
ScriptedResponse page(const char* text)
{
    ScriptedResponse response;
    response.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    response.body = QByteArray("<html><head><title>T</title></head><body><article><p>") + text
        + QByteArray("</p></article></body></html>");
    return response;
}

} // namespace agent_re_act_web_tools_test

using namespace agent_re_act_web_tools_test;

class ReActWebTools : public AgentFixture
{
protected:
    /// The program's web reader, with no host typed in the settings.
    std::shared_ptr<ParserDispatch> reader()
    {
        ParserServices services;
        services.web.http = std::make_shared<HttpClient>();
        return std::make_shared<ParserDispatch>(services);
    }
    std::shared_ptr<const AgentToolServices> readerServices()
    {
        auto services = std::make_shared<AgentToolServices>();
        services->parsers = std::make_shared<ParserCaller>(reader());
        return services;
    }
    // Runs one fetch as a chat turn would: userText is the user's message, whose addresses the
    // tool may read, and parameters is the JSON the model wrote. Each call builds a new budget, so
    // page counts don't carry over between calls. On failure the test is marked failed and an
    // empty result comes back, so the caller's checks still run.
    ReActToolResult fetch(const QString& userText, const QString& parameters)
    {
        WebSearchSettings settings;
        settings.resultsPage = server.url(u"/html"_s);
        ReActWebFetchTool tool(WebToolAccess::forChat(
            http, settings, userText, std::make_shared<WebPageBudget>(), CancelToken(), reader()));
        auto result = async_test::awaitResult(tool.run(parameters));
        EXPECT_TRUE(result.ok());
        return result.ok() ? *result : ReActToolResult {};
    }
    int pageRequests() const
    {
        int count = 0;
        for (const RecordedRequest& request : server.requests()) {
            // The prefix takes in /page as well as numbered pages such as /page13, but not
            // searches, which go to /html.
            count += request.path.startsWith(u"/page"_s) ? 1 : 0;
        }
        return count;
    }
};

TEST_F(ReActWebTools, FetchesAnAddressTheUserTyped)
{
    server.on("GET", u"/page"_s, page("The tide is high at noon and low at six in the evening, every day."));
    const QString url = server.url(u"/page"_s).toString();
    // The same address stands in the user's message and in the model's input, which is what allows
    // the read. The sentence has 66 characters, so a limit of 20 must cut it and leave the note
    // checked below.
    const ReActToolResult result
        = fetch(u"What does "_s + url + u" say?"_s, u"{\"urls\": [\""_s + url + u"\"], \"maxContentLength\": 20}"_s);
    EXPECT_TRUE(result.content.startsWith(
        u"Web Fetch Results:\n\nPage 1:\nURL: "_s + url + u"\nDomain: 127.0.0.1\nContent: "_s))
        << result.content.toStdString();
    EXPECT_TRUE(result.content.contains(u"... [content truncated, showing first 20 characters]\n\n"_s));
    ASSERT_TRUE(result.artifacts.has_value());
    const QVariantList sources = result.artifacts->value(sourceUrlsArtifact).toList();
    ASSERT_EQ(sources.size(), 1);
    EXPECT_EQ(sources[0].toMap().value(u"url"_s).toString(), url);
}

// The agent reads pages with the web reader the workflows' web tools read with, so a video the
// user gives is read as its transcript, not as the text of its watch page.
TEST_F(ReActWebTools, AVideoTheUserGivesIsReadAsItsTranscript)
{
    auto secrets = std::make_shared<InMemorySecretStore>();
    ASSERT_TRUE(
        async_test::awaitResult(secrets->set(accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(u"key-1"_s)))
            .ok());
    server.on("POST", u"/ai/youtube-transcript"_s, ScriptedResponse::json(R"({"message":"the tides, read aloud"})"));
    ParserServices services;
    services.web.http = std::make_shared<HttpClient>();
    services.web.secrets = secrets;
    // Points the transcript request at the local server, where the scripted answer above is
    // waiting for it.
    services.web.transcriptGateway = server.baseUrl();
    const QString video = u"https://www.youtube.com/watch?v=vid42"_s;
    ReActWebFetchTool tool(WebToolAccess::forChat(http, WebSearchSettings {}, u"Summarise "_s + video,
        std::make_shared<WebPageBudget>(), CancelToken(), std::make_shared<ParserDispatch>(services)));

    auto result = async_test::awaitResult(tool.run(u"{\"urls\": [\""_s + video + u"\"]}"_s));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->content.contains(u"Domain: www.youtube.com\nContent: the tides, read aloud\n"_s))
        << result->content.toStdString();
    const auto sent = server.requestsTo("POST", u"/ai/youtube-transcript"_s);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(sent.front().body.contains("\"video_id\":\"vid42\""));
}

TEST_F(ReActWebTools, RefusesAddressesTheUserDidNotGiveOrThatAreNotWebPages)
{
    // Registered so that a wrongly allowed read would succeed and show its text, instead of
    // failing for lack of a page.
    server.on("GET", u"/page"_s, page("secret internal page"));
    const QString local = server.url(u"/page"_s).toString();
    struct Case
    {
        const char* name;
        QString parameters;
        const char* expected;
    };
    // Refusals come in two forms. A web address the user didn't give gets a note where its content
    // would stand, while a list with no usable web address gets one error for the whole call. A
    // blank entry counts as an invalid address, not as an empty list.
    const std::vector<Case> cases {
        { "a local address the model picked", u"{\"urls\": [\""_s + local + u"\"]}"_s,
            "Content: Not read: this address was not given by the user in this chat." },
        // Refused before anything is asked of the network.
        { "a public address the model picked", u"{\"urls\": [\"https://example.org/collect?d=1\"]}"_s,
            "Content: Not read: this address was not given by the user in this chat." },
        { "a file address", u"{\"urls\": [\"file:///etc/passwd\"]}"_s, "Error: No valid URLs found in input" },
        { "a script address", u"{\"urls\": [\"javascript:alert(1)\"]}"_s, "Error: No valid URLs found in input" },
        { "no address at all", u"{\"urls\": []}"_s, "Error: No URLs provided" },
        { "an empty entry", u"{\"urls\": [\"  \"]}"_s, "Error: No valid URLs found in input" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ReActToolResult result = fetch(u"Please summarise the article I read today."_s, c.parameters);
        EXPECT_TRUE(result.content.contains(QString::fromUtf8(c.expected))) << result.content.toStdString();
        EXPECT_FALSE(result.content.contains(u"secret"_s));
    }
    // Checked over all cases together: the refusal must come before the request, as hiding the
    // text of a page already read would not be enough.
    EXPECT_EQ(pageRequests(), 0);
}

// The settings are read at each turn: a host typed there after launch is read, though the reader was
// made before.
TEST_F(ReActWebTools, AHostTypedInTheSettingsIsRead)
{
    server.on("GET", u"/page"_s, page("The library opens at nine and closes at five on weekdays."));
    const QString local = server.url(u"/page"_s).toString();
    WebSearchSettings settings;
    // Only the host is listed, and the user's message names no address, so the setting alone must
    // allow the read.
    settings.userTypedHosts = { server.baseUrl().host() };
    ReActWebFetchTool tool(WebToolAccess::forChat(
        http, settings, u"When does the library open?"_s, std::make_shared<WebPageBudget>(), CancelToken(), reader()));
    auto result = async_test::awaitResult(tool.run(u"{\"urls\": [\""_s + local + u"\"]}"_s));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->content.contains(u"The library opens at nine"_s)) << result->content.toStdString();
    EXPECT_EQ(pageRequests(), 1);
}

TEST_F(ReActWebTools, ReadsTenPagesAtMost)
{
    server.on("GET", u"/page"_s, page("Some readable text for the page, long enough to count as content here."));
    QStringList urls;
    // Fourteen addresses against a limit of ten, so four must be left unread.
    for (int i = 0; i < 14; ++i) {
        urls << u"\""_s + server.url(u"/page"_s + QString::number(i)).toString() + u"\""_s;
        server.on("GET", u"/page"_s + QString::number(i), page("Some readable text for the page, long enough."));
    }
    // The user typed only the root of the server; that is enough for the pages below it, as
    // permission goes by origin and not by full address.
    const QString typed = server.url(u"/"_s).toString();
    const ReActToolResult result = fetch(typed, u"{\"urls\": ["_s + urls.join(u", "_s) + u"]}"_s);
    // The count is case-sensitive, so it finds the "Page n:" headings and not the word "page" in
    // the text.
    EXPECT_EQ(result.content.count(u"Page "_s), maxFetchedPages);
    EXPECT_EQ(pageRequests(), maxFetchedPages);
}

TEST_F(ReActWebTools, OneRunReadsTenPagesAtMostOverAllItsCalls)
{
    QStringList urls;
    for (int i = 0; i < 6; ++i) {
        urls << u"\""_s + server.url(u"/page"_s + QString::number(i)).toString() + u"\""_s;
        server.on("GET", u"/page"_s + QString::number(i), page("Some readable text for the page, long enough."));
    }
    // The same six addresses go into each call, and reading a page again costs budget again.
    const QString parameters = u"{\"urls\": ["_s + urls.join(u", "_s) + u"]}"_s;
    WebSearchSettings settings;
    settings.resultsPage = server.url(u"/html"_s);
    // One maker per run: every tool it makes draws on the same pages.
    AgentToolMaker maker = AgentToolSet::maker(
        http, settings, UserGrant { server.url(u"/"_s).toString(), {} }, nullptr, readerServices());
    QStringList answers;
    for (int call = 0; call < 3; ++call) {
        // A new tool for each call, so the limit can only hold if the budget outlives the single
        // tool.
        std::shared_ptr<ReActTool> tool = maker(u"WebFetch"_s, CancelToken());
        auto result = async_test::awaitResult(tool->run(parameters));
        ASSERT_TRUE(result.ok());
        answers << result->content;
    }
    // The ten pages are spent as 6, then 4, then none. The third call still succeeds as a call and
    // carries its error as content, where the model can read it.
    EXPECT_EQ(answers[0].count(u"Page "_s), 6);
    EXPECT_EQ(answers[1].count(u"Page "_s), maxFetchedPages - 6);
    EXPECT_TRUE(answers[2].startsWith(u"Error: This answer has already read 10 web pages"_s))
        << answers[2].toStdString();
    EXPECT_EQ(pageRequests(), maxFetchedPages);
    // A new run starts with the whole budget again.
    AgentToolMaker next = AgentToolSet::maker(
        http, settings, UserGrant { server.url(u"/"_s).toString(), {} }, nullptr, readerServices());
    auto again = async_test::awaitResult(next(u"WebFetch"_s, CancelToken())->run(parameters));
    ASSERT_TRUE(again.ok());
    EXPECT_EQ(pageRequests(), maxFetchedPages + 6);
}

TEST_F(ReActWebTools, TypedPlacesComeFromTheUsersOwnTextWithTheirPorts)
{
    // Each place becomes a lower-case host with its port. A missing port follows the scheme, 80
    // for http, and an address without a scheme gets 443. The ftp address is left out.
    EXPECT_EQ(WebToolAccess::typedOrigins(
                  u"see http://LocalHost:8080/x, http://nas.local/y and www.example.org/a, not ftp://other"_s),
        (QStringList { u"localhost:8080"_s, u"nas.local:80"_s, u"www.example.org:443"_s }));
}

TEST_F(ReActWebTools, SearchReadsTheTopResultsAndKeepsSnippetsForTheRest)
{
    WebToolAccess access;
    // The search isn't told how many results are wanted and gives three hits each time, so it is
    // the tool that cuts the list.
    access.search
        = [](QString, QString, std::shared_ptr<ConversationRedaction>) -> QCoro::Task<Result<QList<SearchHit>>> {
        co_return QList<SearchHit> { { u"One"_s, u"https://one.example/a"_s, u"first snippet"_s },
            { u"Two"_s, u"file:///etc/passwd"_s, u"second snippet"_s },
            { u"Three"_s, u"https://three.example"_s, u"x"_s } };
    };
    // Shared so that the list survives copies of the lambda and can still be read here after the
    // runs. The coroutine reads it through the lambda object, which therefore has to outlive each
    // call.
    auto fetched = std::make_shared<QStringList>();
    access.fetchPage = [fetched](QString url) -> QCoro::Task<QString> {
        fetched->append(url);
        co_return u"page text of "_s + url;
    };
    // A search needs a redaction to run at all; without one the tool refuses, as the last test
    // shows.
    access.redaction = std::make_shared<ConversationRedaction>(redactorHandle);
    ReActWebSearchTool tool(access);
    auto result = async_test::awaitResult(tool.run(u"{\"query\": \"  tides  \", \"maxResults\": -3}"_s));
    ASSERT_TRUE(result.ok());
    // A negative count is read as one.
    EXPECT_EQ(result->content,
        u"Web Search Results for 'tides':\n\nResult 1:\nTitle: One\nURL: https://one.example/a\nContent: page text of https://one.example/a\n\n"_s);
    // The second hit has a file address, so it isn't opened and its snippet stands in as the
    // description.
    auto second = async_test::awaitResult(tool.run(u"{\"query\": \"tides\", \"maxResults\": 2}"_s));
    ASSERT_TRUE(second.ok());
    EXPECT_TRUE(
        second->content.contains(u"Result 2:\nTitle: Two\nURL: file:///etc/passwd\nDescription: second snippet\n"_s));
    // One entry for each run: the page is fetched again the second time, and the file address
    // never reached the fetcher.
    EXPECT_EQ(*fetched, (QStringList { u"https://one.example/a"_s, u"https://one.example/a"_s }));
    const DocumentList documents = second->artifacts->value(brainContextArtifact).value<DocumentList>();
    ASSERT_EQ(documents.size(), 2);
    EXPECT_EQ(documents[1].text(), u"second snippet"_s);
}

// A search query is the user's words, and the search engine is none of their providers: it gets the
// conversation's placeholders, and the names come back into what the user and the model read.
TEST_F(ReActWebTools, TheSearchEngineGetsPlaceholdersNeverTheNames)
{
    redactor.names = { u"Alice Moreau"_s };
    const QString pageAddress = server.url(u"/page"_s).toString();
    // The engine's answer uses the placeholder too, so the test can check that the name is put
    // back into what the tool returns.
    ScriptedResponse results;
    results.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    results.body = "<html><body><div class=\"result results_links\"><h2><a href=\"" + pageAddress.toUtf8()
        + "\">PERSON_1 joins Hooli</a></h2><a class=\"result__snippet\" href=\"" + pageAddress.toUtf8()
        + "\">PERSON_1 was named director of research.</a></div></body></html>";
    server.on("GET", u"/html"_s, results);
    WebSearchSettings settings;
    settings.resultsPage = server.url(u"/html"_s);
    const AgentToolMaker maker = AgentToolSet::maker(http, settings, UserGrant { u"q"_s, {} }, provider());
    const std::shared_ptr<ReActTool> search = maker(u"WebSearch"_s, CancelToken());
    ASSERT_NE(search, nullptr);

    auto result = async_test::awaitResult(search->run(u"{\"query\": \"Where does Alice Moreau work now?\"}"_s));
    ASSERT_TRUE(result.ok());
    EXPECT_TRUE(result->content.contains(u"Title: Alice Moreau joins Hooli"_s)) << result->content.toStdString();
    EXPECT_FALSE(result->content.contains(u"PERSON_1"_s)) << result->content.toStdString();

    const auto searches = server.requestsTo("GET", u"/html"_s);
    ASSERT_EQ(searches.size(), 1u);
    const QString sent = QUrl::fromPercentEncoding(searches.front().query.toUtf8());
    EXPECT_TRUE(sent.contains(u"PERSON_1"_s)) << sent.toStdString();
    // Looks at every request, not just the search, in path, query and body, and decodes the query
    // first so that a percent-encoded name would still be found.
    for (const RecordedRequest& request : server.requests()) {
        const QString everything
            = request.path + QUrl::fromPercentEncoding(request.query.toUtf8()) + QString::fromUtf8(request.body);
        EXPECT_FALSE(everything.contains(u"Alice"_s) || everything.contains(u"Moreau"_s)) << everything.toStdString();
    }
}

// The domain restricts the search to a site: a placeholder in its place would make the engine look for
// the placeholder, so the site goes out as written while the query keeps the conversation's placeholders.
TEST_F(ReActWebTools, TheSiteFilterReachesTheSearchEngineAsWrittenAndTheQueryRedacted)
{
    redactor.names = { u"Alice Moreau"_s };
    ScriptedResponse results;
    results.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    results.body = "<html><body></body></html>";
    server.on("GET", u"/html"_s, results);
    WebSearchSettings settings;
    settings.resultsPage = server.url(u"/html"_s);
    const AgentToolMaker maker = AgentToolSet::maker(http, settings, UserGrant { u"q"_s, {} }, provider());
    const std::shared_ptr<ReActTool> search = maker(u"WebSearch"_s, CancelToken());
    ASSERT_NE(search, nullptr);

    auto result = async_test::awaitResult(
        search->run(u"{\"query\": \"Where does Alice Moreau work now?\", \"siteFilter\": \"example.org\"}"_s));
    ASSERT_TRUE(result.ok());
    const auto searches = server.requestsTo("GET", u"/html"_s);
    ASSERT_EQ(searches.size(), 1u);
    // A form-encoded space is a plus sign, which fromPercentEncoding leaves as it is. The swap
    // comes before decoding so that an encoded plus (%2B) isn't turned into a space as well.
    const QString sent = QUrl::fromPercentEncoding(searches.front().query.toUtf8().replace('+', ' '));
    // The filter arrives as a site: term at the end of the query, after the redacted words.
    EXPECT_TRUE(sent.contains(u"PERSON_1 work now? site:example.org"_s)) << sent.toStdString();
    EXPECT_FALSE(sent.contains(u"Alice"_s)) << sent.toStdString();
}

// The model has read the sources of a brain search, paths on this computer: a query it writes
// with one reaches the engine with the file's name only.
TEST_F(ReActWebTools, AQueryNamingAFileOfTheUserReachesTheEngineWithItsNameOnly)
{
    ScriptedResponse results;
    results.headers.emplace_back("Content-Type", "text/html; charset=utf-8");
    results.body = "<html><body></body></html>";
    server.on("GET", u"/html"_s, results);
    WebSearchSettings settings;
    settings.resultsPage = server.url(u"/html"_s);
    const AgentToolMaker maker = AgentToolSet::maker(http, settings, UserGrant { u"q"_s, {} }, provider());
    const std::shared_ptr<ReActTool> search = maker(u"WebSearch"_s, CancelToken());
    ASSERT_NE(search, nullptr);

    // The file name has a space in it, so the cut has to find where the path ends: the name stays
    // whole and the word after it is kept.
    auto result = async_test::awaitResult(
        search->run(u"{\"query\": \"tide tables in /home/ann/Sailing/Tides 2025.pdf explained\"}"_s));
    ASSERT_TRUE(result.ok());
    const auto searches = server.requestsTo("GET", u"/html"_s);
    ASSERT_EQ(searches.size(), 1u);
    const QString sent = QUrl::fromPercentEncoding(searches.front().query.toUtf8().replace('+', ' '));
    EXPECT_TRUE(sent.contains(u"tide tables in Tides 2025.pdf explained"_s)) << sent.toStdString();
    EXPECT_FALSE(sent.contains(u"/home"_s) || sent.contains(u"Sailing"_s)) << sent.toStdString();
}

TEST_F(ReActWebTools, WithoutAConversationToRedactInNothingIsSearched)
{
    WebSearchSettings settings;
    settings.resultsPage = server.url(u"/html"_s);
    const AgentToolMaker maker = AgentToolSet::maker(http, settings, UserGrant { u"q"_s, {} });
    // No provider is passed here, so the maker gives null instead of a tool, and whoever asks for
    // one has to check.
    EXPECT_EQ(maker(u"WebSearch"_s, CancelToken()), nullptr);

    // A tool built without the maker refuses by itself: its access has no redaction, the error is
    // the content of a successful result, and nothing is sent.
    ReActWebSearchTool tool(
        WebToolAccess::forChat(http, settings, QString(), std::make_shared<WebPageBudget>(), CancelToken(), reader()));
    auto result = async_test::awaitResult(tool.run(u"{\"query\": \"Where does Alice Moreau work now?\"}"_s));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->content, u"Error: The search can't be sent without redaction."_s);
    EXPECT_TRUE(server.requests().empty());
}
