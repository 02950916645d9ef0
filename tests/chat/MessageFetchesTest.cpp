/*
 * Checks how files and web pages are turned into prompt text. The file tests hand textFromFiles a
 * parse callable and wait for the joined text, once with a parser that blocks past the time limit
 * and once with a token cancelled beforehand. The page tests run fetchWebContent against a
 * scripted local server, where the list of typed hosts decides whether that server may be
 * contacted.
 */
#include "chat/MessageFetches.h"

#include "chat/MessageAttachments.h"
#include "foundation/Graphemes.h"
#include "foundation/HttpClient.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

namespace corvane {
namespace message_fetches_test {

using async_test::awaitResult;
using async_test::processEventsUntil;

/// A parser that never returns for one file until the test lets it go.
class StuckParser
{
public:
    // Paths ending in .stuck block the calling thread on the condition variable until release();
    // other paths answer at once with their last path section.
    ParseOutcome parse(const QString& path)
    {
        if (!path.endsWith(QStringLiteral(".stuck"))) {
            return ParseOutcome::fromText(QStringLiteral("text of ") + path.section(u'/', -1));
        }
        std::unique_lock lock(m_mutex);
        // The predicate covers spurious wakeups and a release() that came before the wait began.
        m_changed.wait(lock, [this] { return m_released; });
        m_returned = true;
        return ParseOutcome::fromText(QStringLiteral("late text"));
    }
    void release()
    {
        std::lock_guard lock(m_mutex);
        m_released = true;
        m_changed.notify_all();
    }
    // Turns true just before the blocked parse() hands back its outcome, which lets a test wait
    // for that thread to wake.
    bool returned()
    {
        std::lock_guard lock(m_mutex);
        return m_returned;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_released = false;
    bool m_returned = false;
};

TEST(MessageFetches, AFileWhoseParseNeverEndsIsLeftOutAndTheOthersAreRead)
{
    // Shared ownership: the lambda holds its own copy of the pointer, so the mutex stays alive for
    // as long as the blocked call still uses it.
    auto parser = std::make_shared<StuckParser>();
    const QStringList paths { QStringLiteral("/home/ana/Reports/q1.txt"), QStringLiteral("/home/ana/movie.stuck"),
        QStringLiteral("file:///home/ana/Reports/q2.txt") };
    const QString text = awaitResult(textFromFiles([parser](const QString& path) { return parser->parse(path); }, paths,
        CancelToken(), std::chrono::milliseconds(200)));
    // The prompt names each file, never the folders it sits in.
    EXPECT_EQ(text, QStringLiteral("File: q1.txt\n\ntext of q1.txt\n\nFile: q2.txt\n\ntext of q2.txt\n\n"));
    // Must follow the result above. Released earlier, the stuck parse could finish within the 200
    // ms and its late text could join the prompt.
    parser->release();
    ASSERT_TRUE(processEventsUntil([&] { return parser->returned(); }));
}

TEST(MessageFetches, ACancelledMessageParsesNoFurtherFile)
{
    std::atomic<int> parsed = 0;
    CancelToken cancel;
    // Cancelled before the fetch starts, so the expected number of parse calls is exactly zero.
    cancel.cancel();
    const QString text = awaitResult(textFromFiles(
        [&parsed](const QString&) {
            ++parsed;
            return ParseOutcome::fromText(QStringLiteral("x"));
        },
        { QStringLiteral("/tmp/a.txt") }, cancel));
    EXPECT_TRUE(text.isEmpty());
    EXPECT_EQ(parsed.load(), 0);
}

class PageFetchTest : public ::testing::Test
{
protected:
    WebServices web(QStringList typedHosts = {})
    {
        WebServices services;
        services.http = std::make_shared<HttpClient>();
        services.typedHosts = std::move(typedHosts);
        return services;
    }
    static test::ScriptedResponse html(const QByteArray& body)
    {
        test::ScriptedResponse response;
        response.headers = { { "Content-Type", "text/html; charset=utf-8" } };
        response.body = body;
        return response;
    }

    test::ScriptedServer server;
};

TEST_F(PageFetchTest, LinksToThisComputerOrOtherSchemesAreNeverFetched)
{
    // The page would be served if asked for, so an empty result comes from the refusal and not
    // from a missing route.
    server.on("GET", QStringLiteral("/admin"), html("<html><body><p>router secrets</p></body></html>"));
    const QStringList urls { server.url(QStringLiteral("/admin")).toString(),
        QStringLiteral("http://localhost:%1/admin").arg(server.baseUrl().port()), QStringLiteral("file:///etc/hosts"),
        QStringLiteral("ftp://127.0.0.1/x") };
    const QString text = awaitResult(fetchWebContent(web(), urls, CancelToken()));
    EXPECT_TRUE(text.isEmpty()) << text.toStdString();
    // Empty text alone could also mean a fetched page that was thrown away; the request log shows
    // that nothing was sent.
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/admin")).empty());
}

TEST_F(PageFetchTest, APageComesWithItsHeaderAndAtMostFiveThousandCharacters)
{
    // Each "é" is written as e and a combining accent: two code units, one character.
    QString long12k;
    // Gives 12000 characters in 24000 UTF-16 units, so a limit counted in units would keep only
    // half as many characters as one counted in graphemes.
    for (int i = 0; i < 12000; ++i) {
        long12k += QStringLiteral("e\u0301");
    }
    server.on("GET", QStringLiteral("/long"), html("<html><body><p>" + long12k.toUtf8() + "</p></body></html>"));
    server.on("GET", QStringLiteral("/short"), html("<html><body><p>Hello</p></body></html>"));
    // A page without text adds no block, not even a header: below, the long page's header directly
    // follows the short page's block.
    server.on("GET", QStringLiteral("/empty"), html("<html><body></body></html>"));
    const QString longUrl = server.url(QStringLiteral("/long")).toString();
    const QString shortUrl = server.url(QStringLiteral("/short")).toString();
    // The host is one the user set up in the settings (a local server of their own).
    const QString text = awaitResult(fetchWebContent(web({ QStringLiteral("127.0.0.1") }),
        { shortUrl, server.url(QStringLiteral("/empty")).toString(), longUrl }, CancelToken()));

    const QString shortBlock = QStringLiteral("Content from 127.0.0.1 (") + shortUrl + QStringLiteral("):\nHello\n\n");
    // Stops the test on a mismatch, because the offsets below are computed from the length of this
    // block.
    ASSERT_TRUE(text.startsWith(shortBlock)) << text.left(200).toStdString();
    const QString longHeader = QStringLiteral("Content from 127.0.0.1 (") + longUrl + QStringLiteral("):\n");
    ASSERT_EQ(text.mid(shortBlock.size(), longHeader.size()), longHeader);
    // Drops the two newlines that close the block, leaving just the page excerpt to be counted.
    const QString excerpt = text.mid(shortBlock.size() + longHeader.size()).chopped(2);
    EXPECT_EQ(graphemeCount(excerpt), chat::pageExcerptGraphemes);
    // Never cut between a letter and its accent.
    EXPECT_TRUE(excerpt.endsWith(QChar(0x301)) || excerpt.endsWith(QChar(0xE9))) << excerpt.right(4).toStdString();
    EXPECT_TRUE(text.endsWith(QStringLiteral("\n\n")));
}

} // namespace message_fetches_test
} // namespace corvane
