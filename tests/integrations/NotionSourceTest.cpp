/*
 * Checks the Notion client, its source and the block-to-text functions, using a ScriptedServer for
 * the replies. The helpers at the top build ids, page replies and block lists, and NotionFixture
 * ties the HttpClient, token and gate to the server. A fetched item goes from its page address to
 * an id, then to a page request and a request for the page's block list, which may continue over
 * several replies and, for a table, descend into its rows. Tests script the routes before
 * fetching, then compare the texts by path or look at the requests the server recorded.
 */
#include "integrations/notion/NotionSource.h"
#include "integrations/IntegrationSources.h"
#include "integrations/notion/NotionBlocks.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QUrlQuery>

#include <atomic>
#include <thread>

namespace corvane {
namespace {

using test::RecordedRequest;
using test::ScriptedResponse;
using test::ScriptedServer;

QString hexId(int n)
{
    // Pads to 32 digits in base 16: hexId(0xabc) is 29 zeros followed by "abc".
    return QStringLiteral("%1").arg(n, 32, 16, QLatin1Char('0'));
}

QString dashedId(const QString& hex)
{
    // Cuts 32 digits into groups of 8-4-4-4-12, so hexId(1) becomes
    // 00000000-0000-0000-0000-000000000001. The last group takes whatever remains.
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20);
}

QByteArray pageJson(const QString& hex, const QString& title)
{
    // The edit time is the same for every page built here, and the change test compares against
    // exactly this instant.
    Json page = { { "object", "page" }, { "id", toStd(dashedId(hex)) },
        { "url", "https://www.notion.so/" + toStd(hex) }, { "last_edited_time", "2026-03-01T10:00:00.000Z" },
        { "properties",
            { { "Name", { { "type", "title" }, { "title", { { { "plain_text", toStd(title) } } } } } } } } };
    return writeJson(page);
}

Json paragraph(const std::string& text)
{
    return { { "object", "block" }, { "type", "paragraph" },
        { "paragraph", { { "rich_text", { { { "plain_text", text } } } } } } };
}

QByteArray childrenJson(const QList<Json>& blocks, std::optional<std::string> next = std::nullopt)
{
    Json list = { { "object", "list" }, { "results", Json::array() } };
    for (const Json& block : blocks) {
        list["results"].push_back(block);
    }
    // has_more and next_cursor are set together: with "c2" the list goes on, with nullopt they
    // read false and null and the list ends.
    list["has_more"] = next.has_value();
    list["next_cursor"] = next ? Json(*next) : Json();
    return writeJson(list);
}

QString pagePath(const QString& hex)
{
    return QStringLiteral("https://www.notion.so/My-Page-") + hex;
}

IntegrationUploadInfo item(const QString& path)
{
    IntegrationUploadInfo info;
    info.filePath = path;
    info.integrationType = indexing::IntegrationType::Notion;
    return info;
}

struct NotionFixture : ::testing::Test
{
    ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    // source() passes this gate on, so a test can swap in a smaller one, but only before it calls
    // source().
    std::shared_ptr<AsyncSemaphore> gate = std::make_shared<AsyncSemaphore>(10);

    NotionSource source(const QString& token = QStringLiteral("secret-token"))
    {
        return NotionSource(http, SecretString(token), gate, server.baseUrl());
    }
    void scriptPage(const QString& hex, QList<Json> blocks)
    {
        // The routes use the dashed id although the item paths carry the bare digits; a page's
        // blocks are listed under the page's own id.
        server.on("GET", QStringLiteral("/v1/pages/") + dashedId(hex),
            ScriptedResponse::json(pageJson(hex, QStringLiteral("Page"))));
        server.on("GET", QStringLiteral("/v1/blocks/") + dashedId(hex) + QStringLiteral("/children"),
            ScriptedResponse::json(childrenJson(blocks)));
    }
};

TEST(NotionBlocks, EachBlockKindAddsItsPiece)
{
    struct Case
    {
        const char* name;
        Json block;
        QString piece;
    };
    // Three text runs: the last has no plain_text and must add nothing, leaving "Hi there".
    const Json rich
        = { { "rich_text", { { { "plain_text", "Hi" } }, { { "plain_text", " there" } }, Json::object() } } };
    // Each piece except the table's opens with the line break that separates it from the block
    // before. Missing values fall back: no language gives "unknown", no checked flag gives "not
    // checked", and an empty rich_text leaves two spaces between the dashes. A toggle or an
    // unknown kind yields the line break alone, while a table yields nothing because tableText()
    // renders its rows.
    const std::vector<Case> cases = {
        { "paragraph", { { "type", "paragraph" }, { "paragraph", rich } }, QStringLiteral("\nHi there") },
        { "heading_2", { { "type", "heading_2" }, { "heading_2", rich } }, QStringLiteral("\n## Hi there") },
        { "numbered", { { "type", "numbered_list_item" }, { "numbered_list_item", rich } },
            QStringLiteral("\n 1. Hi there") },
        { "todo without checked", { { "type", "to_do" }, { "to_do", rich } },
            QStringLiteral("\nTODO list - Hi there - not checked") },
        { "todo checked", { { "type", "to_do" }, { "to_do", { { "rich_text", Json::array() }, { "checked", true } } } },
            QStringLiteral("\nTODO list -  - checked") },
        { "code without language", { { "type", "code" }, { "code", rich } },
            QStringLiteral("\n ```unknown\nHi there\n``` ") },
        { "quote", { { "type", "quote" }, { "quote", rich } }, QStringLiteral("\n> Hi there") },
        { "link to database",
            { { "type", "link_to_page" }, { "link_to_page", { { "type", "database_id" }, { "database_id", "d1" } } } },
            QStringLiteral("\nLink to Database: d1") },
        { "synced original", { { "type", "synced_block" }, { "synced_block", { { "synced_from", nullptr } } } },
            QStringLiteral("\nSynced Block (Original)") },
        { "toggle", { { "type", "toggle" }, { "toggle", rich } }, QStringLiteral("\n") },
        { "unknown kind", { { "type", "hologram" } }, QStringLiteral("\n") },
        { "table", { { "type", "table" }, { "table", Json::object() } }, QString() },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(notionblocks::blockPiece(c.block), c.piece);
    }
}

TEST(NotionBlocks, TableRowsKeepEmptyCellsBetweenBars)
{
    const auto cell = [](const char* text) {
        return Json { { { "plain_text", text } } };
    };
    const Json row
        = { { "type", "table_row" }, { "table_row", { { "cells", { cell("a"), Json::array(), cell("c") } } } } };
    const Json other = { { "type", "paragraph" }, { "paragraph", Json::object() } };
    // An empty cell keeps its place, so "a", nothing, "c" gives two spaces between the bars. The
    // paragraph between the rows is skipped, and each row ends with a line break.
    EXPECT_EQ(notionblocks::tableText({ row, other, row }), QStringLiteral("a |  | c\na |  | c\n"));
}

TEST(NotionIds, OnlyThirtyTwoHexDigitsAreIds)
{
    const QString hex = hexId(0xabc);
    EXPECT_EQ(NotionClient::normalizedId(dashedId(hex).toUpper()), hex);
    // Length alone does not decide: the entries with the quote, the "g" and the "../" all have 32
    // characters and fail on a character, while hex plus "0" fails at 33.
    const QStringList bad { QString(), QStringLiteral("abc"), QString(hex.left(31) + u'\''), QString(hex + u'0'),
        QString(hex.left(31) + u'g'), QString(QStringLiteral("../") + hex.left(29)) };
    for (const QString& id : bad) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_FALSE(NotionClient::normalizedId(id));
    }
    // The query and the fragment must not get in the way of the id at the end of the path.
    EXPECT_EQ(notionPageIdOf(pagePath(hex) + QStringLiteral("?v=1#x")), hex);
    EXPECT_EQ(notionPageIdOf(QStringLiteral("https://www.notion.so/") + hex), hex);
}

TEST_F(NotionFixture, PageTextHoldsEveryBlockWithTablesInPlaceAndSendsTheTokenOnlyInTheHeader)
{
    const QString hex = hexId(1);
    const QString table = hexId(2);
    server.on("GET", QStringLiteral("/v1/pages/") + dashedId(hex),
        ScriptedResponse::json(pageJson(hex, QStringLiteral("Page"))));
    // The table block has an id because its rows come from a list of their own, scripted next.
    server.on("GET", QStringLiteral("/v1/blocks/") + dashedId(hex) + QStringLiteral("/children"),
        ScriptedResponse::json(childrenJson({ paragraph("first"),
            Json { { "id", toStd(dashedId(table)) }, { "type", "table" }, { "table", Json::object() } },
            paragraph("last") })));
    const Json cellA = { { { "plain_text", "A" } } };
    server.on("GET", QStringLiteral("/v1/blocks/") + dashedId(table) + QStringLiteral("/children"),
        ScriptedResponse::json(
            childrenJson({ Json { { "type", "table_row" }, { "table_row", { { "cells", { cellA, cellA } } } } } })));

    NotionSource notion = source();
    const ParsedTexts texts = async_test::awaitResult(notion.fetchItems({ item(pagePath(hex)) }));

    ASSERT_TRUE(texts.value(pagePath(hex)).parsed());
    // The text is made of "\nfirst", then a line break and the row text "A | A\n", then "\nlast";
    // the row's own break and the paragraph's leave the blank line.
    EXPECT_EQ(texts.value(pagePath(hex)).text, QStringLiteral("\nfirst\nA | A\n\nlast"));
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_EQ(request.header("authorization"), QByteArray("Bearer secret-token"));
        EXPECT_EQ(request.header("notion-version"), QByteArray("2022-06-28"));
        EXPECT_FALSE(request.query.contains(QStringLiteral("secret")));
    }
}

TEST_F(NotionFixture, EveryPageOfABlockListIsRead)
{
    const QString hex = hexId(3);
    const QString children = QStringLiteral("/v1/blocks/") + dashedId(hex) + QStringLiteral("/children");
    server.on("GET", QStringLiteral("/v1/pages/") + dashedId(hex),
        ScriptedResponse::json(pageJson(hex, QStringLiteral("Long"))));
    server.respond("GET", children, [](const RecordedRequest& request) {
        // The first request has no cursor and gets "c2", which the client has to hand back to
        // reach the second half.
        if (request.query.contains(QStringLiteral("start_cursor=c2"))) {
            return ScriptedResponse::json(childrenJson({ paragraph("second half") }));
        }
        return ScriptedResponse::json(childrenJson({ paragraph("first half") }, "c2"));
    });

    NotionSource notion = source();
    const ParsedTexts texts = async_test::awaitResult(notion.fetchItems({ item(pagePath(hex)) }));

    EXPECT_EQ(texts.value(pagePath(hex)).text, QStringLiteral("\nfirst half\nsecond half"));
    EXPECT_EQ(server.requestsTo("GET", children).size(), 2u);
}

// A page is its every block, however many replies they take; a list that never ends fails the
// page rather than passing a part of it for the whole, and so does the search.
TEST_F(NotionFixture, ListsPastFiftyRepliesAreReadWholeAndOnesThatNeverEndFail)
{
    const QString longPage = hexId(40);
    const QString loopPage = hexId(41);
    for (const QString& hex : { longPage, loopPage }) {
        server.on("GET", QStringLiteral("/v1/pages/") + dashedId(hex),
            ScriptedResponse::json(pageJson(hex, QStringLiteral("P"))));
    }
    server.respond("GET", QStringLiteral("/v1/blocks/") + dashedId(longPage) + QStringLiteral("/children"),
        [](const RecordedRequest& request) {
            // With no start_cursor the value is empty and toInt() gives 0, so the first request is
            // reply 0 and the cursors "1" to "59" number the rest.
            const int reply = QUrlQuery(request.query).queryItemValue(QStringLiteral("start_cursor")).toInt();
            QList<Json> blocks;
            for (int i = reply * 100; i < reply * 100 + 100; ++i) {
                blocks.append(paragraph("b" + std::to_string(i)));
            }
            // Replies 0 to 58 name a successor and reply 59 ends the list: 60 replies of 100
            // blocks make 6000, the last being b5999.
            return ScriptedResponse::json(childrenJson(
                blocks, reply < 59 ? std::optional<std::string>(std::to_string(reply + 1)) : std::nullopt));
        });
    // Each reply names the cursor "same", so following it leads back here without end.
    server.on("GET", QStringLiteral("/v1/blocks/") + dashedId(loopPage) + QStringLiteral("/children"),
        ScriptedResponse::json(childrenJson({ paragraph("again") }, "same")));

    NotionSource notion = source();
    const ParsedTexts texts
        = async_test::awaitResult(notion.fetchItems({ item(pagePath(longPage)), item(pagePath(loopPage)) }));
    // Each block begins with a line break, so the empty part ahead of b0 is dropped to make the
    // count exact.
    const QStringList lines = texts.value(pagePath(longPage)).text.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 6000);
    EXPECT_EQ(lines.last(), QStringLiteral("b5999"));
    EXPECT_FALSE(texts.value(pagePath(loopPage)).parsed());

    int rounds = 0;
    server.respond("POST", QStringLiteral("/v1/search"), [&rounds](const RecordedRequest&) {
        // Counts requests from 0, so the one with round 60 is the sixty-first and the last; the id
        // 1000 + round keeps the pages distinct.
        const int round = rounds++;
        Json reply = { { "object", "list" }, { "results", Json::array() } };
        reply["results"].push_back(parseJson(pageJson(hexId(1000 + round), QStringLiteral("S"))).value());
        // 61 replies, past the fifty a list once stopped at.
        reply["has_more"] = round < 60;
        reply["next_cursor"] = round < 60 ? Json(std::to_string(round + 1)) : Json();
        return ScriptedResponse::json(writeJson(reply));
    });
    NotionClient client(http, SecretString(QStringLiteral("t")), server.baseUrl());
    const Result<QList<NotionPage>> all = async_test::awaitResult(client.searchPages());
    ASSERT_TRUE(all);
    EXPECT_EQ(all->size(), 61);
    rounds = 0;
    server.respond("POST", QStringLiteral("/v1/search"), [](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"object":"list","results":[],"has_more":true,"next_cursor":"same"})");
    });
    // The list has no pages in it, but since it does not end the result is a failure, not an empty
    // list.
    EXPECT_FALSE(async_test::awaitResult(client.searchPages()).ok());
}

TEST_F(NotionFixture, FailuresStayPerItemAndABadIdSendsNoRequest)
{
    const QString good = hexId(4);
    const QString missing = hexId(5);
    const QString empty = hexId(6);
    scriptPage(good, { paragraph("kept") });
    server.on("GET", QStringLiteral("/v1/pages/") + dashedId(missing),
        ScriptedResponse::json(
            R"({"object":"error","status":404,"code":"object_not_found","message":"Not shared"})", 404));
    scriptPage(empty, {});
    // 31 digits and a quote: the right length but no id, so it must fail before a request is made.
    const QString quoted = QStringLiteral("https://www.notion.so/Page-") + good.left(31) + u'\'';

    NotionSource notion = source();
    const ParsedTexts texts = async_test::awaitResult(notion.fetchItems(
        { item(pagePath(good)), item(pagePath(missing)), item(pagePath(empty)), item(quoted), item(pagePath(good)) }));

    EXPECT_EQ(texts.size(), 4);
    EXPECT_EQ(texts.value(pagePath(good)).text, QStringLiteral("\nkept"));
    EXPECT_FALSE(texts.value(pagePath(missing)).parsed());
    // The reason is the message field of the server's error body.
    EXPECT_EQ(texts.value(pagePath(missing)).reason, QStringLiteral("Not shared"));
    EXPECT_FALSE(texts.value(pagePath(empty)).parsed());
    EXPECT_FALSE(texts.value(quoted).parsed());
    for (const RecordedRequest& request : server.requests()) {
        EXPECT_FALSE(request.path.contains(u'\'')) << request.path.toStdString();
    }
    // The page listed twice was read once.
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/v1/pages/") + dashedId(good)).size(), 1u);
}

TEST_F(NotionFixture, PagesWaitForTheSharedGateWithoutBlockingTheThread)
{
    // Replaced before source() is called, since the source is handed the gate when it is built.
    gate = std::make_shared<AsyncSemaphore>(3);
    std::atomic<int> inFlight { 0 };
    std::atomic<int> most { 0 };
    QList<IntegrationUploadInfo> items;
    for (int n = 0; n < 25; ++n) {
        const QString hex = hexId(100 + n);
        items.append(item(pagePath(hex)));
        server.respond(
            "GET", QStringLiteral("/v1/pages/") + dashedId(hex), [&inFlight, &most, hex](const RecordedRequest&) {
                const int now = ++inFlight;
                int seen = most.load();
                // Raises the maximum without a lock: when another handler gets in first,
                // compare_exchange_weak loads its value into seen, and the loop tries again only
                // if now is still higher.
                while (now > seen && !most.compare_exchange_weak(seen, now)) { }
                // Long enough for the other pages' requests to arrive meanwhile if the gate let them.
                std::this_thread::sleep_for(std::chrono::milliseconds(15));
                --inFlight;
                return ScriptedResponse::json(pageJson(hex, QStringLiteral("P")));
            });
        server.on("GET", QStringLiteral("/v1/blocks/") + dashedId(hex) + QStringLiteral("/children"),
            ScriptedResponse::json(childrenJson({ paragraph("text of " + toStd(hex)) })));
    }

    NotionSource notion = source();
    const ParsedTexts texts = async_test::awaitResult(notion.fetchItems(items));

    EXPECT_EQ(texts.size(), 25);
    for (const IntegrationUploadInfo& info : std::as_const(items)) {
        EXPECT_TRUE(texts.value(info.filePath).parsed());
    }
    EXPECT_LE(most.load(), 3);
    // At least 2 shows that pages overlap; exactly 3 would depend on timing.
    EXPECT_GE(most.load(), 2);
    // Every slot has been given back once the fetch is done.
    EXPECT_EQ(gate->available(), 3);
    // Services built by default bring a gate with 10 slots.
    EXPECT_EQ(IntegrationSourceServices {}.notionGate->available(), 10);
}

TEST_F(NotionFixture, TheSearchListsPagesOverEveryReplyAndLeavesDatabasesOut)
{
    server.respond("POST", QStringLiteral("/v1/search"), [](const RecordedRequest& request) {
        const Result<Json> body = parseJson(request.body);
        Json reply = { { "object", "list" }, { "results", Json::array() } };
        // The first request carries no start_cursor and takes the other branch, which hands out
        // "next".
        if (body && body->contains("start_cursor")) {
            reply["results"].push_back(parseJson(pageJson(hexId(8), QStringLiteral("Second"))).value());
            reply["has_more"] = false;
            reply["next_cursor"] = nullptr;
        } else {
            reply["results"].push_back(parseJson(pageJson(hexId(7), QStringLiteral("First"))).value());
            // Must not appear in the result, which is why three results give two pages.
            reply["results"].push_back(Json { { "object", "database" }, { "id", "db" } });
            reply["has_more"] = true;
            reply["next_cursor"] = "next";
        }
        return ScriptedResponse::json(writeJson(reply));
    });

    NotionClient client(http, SecretString(QStringLiteral("t")), server.baseUrl());
    const Result<QList<NotionPage>> pages = async_test::awaitResult(client.searchPages());

    ASSERT_TRUE(pages);
    ASSERT_EQ(pages->size(), 2);
    EXPECT_EQ(pages->at(0).title, QStringLiteral("First"));
    EXPECT_EQ(pages->at(1).title, QStringLiteral("Second"));
    const Result<Json> first = parseJson(server.requestsTo("POST", QStringLiteral("/v1/search")).front().body);
    ASSERT_TRUE(first);
    // Besides leaving the database out of its list, the client asks the server for pages only.
    EXPECT_EQ((*first)["filter"]["value"], "page");
}

TEST_F(NotionFixture, AChangeIsAnEditStrictlyAfterTheLastUpdate)
{
    const QString hex = hexId(9);
    scriptPage(hex, {});
    NotionSource notion = source();
    const QDateTime edited = QDateTime::fromString(QStringLiteral("2026-03-01T10:00:00.000Z"), Qt::ISODateWithMs);
    // Equal times are no change: the comparison is strict, and a last update one second earlier is
    // enough to turn it true.
    EXPECT_FALSE(async_test::awaitResult(notion.pageChangedSince(hex, edited)).value());
    EXPECT_TRUE(async_test::awaitResult(notion.pageChangedSince(hex, edited.addSecs(-1))).value());
    // Tests the Result itself, not its value: a bad id makes the call fail instead of answering
    // "unchanged".
    EXPECT_FALSE(async_test::awaitResult(notion.pageChangedSince(QStringLiteral("x'"), edited)));
}

} // namespace
} // namespace corvane
