/*
 * Turns a message's attached files and linked pages into prompt text. Both coroutines take their
 * items one after another, which keeps the blocks in order, and hand parsing and markup conversion
 * to workers. An item that fails costs only its own block, and after a cancel the blocks gathered
 * so far are still returned.
 */
#include "chat/MessageFetches.h"

#include "chat/MessageAttachments.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/Timeout.h"
#include "text/HtmlToMarkdown.h"

#include <QUrl>

namespace corvane {

// The arguments are taken by value because the coroutine uses them after it has suspended, when
// the caller's own may be gone.
QCoro::Task<QString> textFromFiles(std::function<ParseOutcome(const QString& path)> parse, QStringList paths,
    CancelToken cancel, std::chrono::milliseconds parseLimit)
{
    QString text;
    for (const QString& path : paths) {
        if (cancel.isCancelled()) {
            break;
        }
        // The task gets its own copies of the parser and this path, since it may still be running
        // after the limit has passed and this loop has moved on.
        const QString local = path.startsWith(QStringLiteral("file:")) ? QUrl(path).toLocalFile() : path;
        // A parser that never returns holds its worker, not the message.
        auto parsing = offload([parse, local] { return parse(local); });
        // The token here is a fresh one: a cancel does not cut short the wait for a running parse,
        // it is noticed before the next file.
        auto bounded = withTimeout(std::move(parsing), parseLimit, CancelToken());
        try {
            const ParseOutcome outcome = co_await std::move(bounded);
            if (outcome.parsed()) {
                text += chat::fileBlock(local, outcome.text);
            }
        } catch (const AppException&) {
            print(QStringLiteral("An attached file took too long to read; the message goes without it"));
        }
    }
    co_return text;
}

QCoro::Task<QString> fetchWebContent(WebServices web, QStringList urls, CancelToken cancel)
{
    QString blocks;
    for (const QString& url : urls) {
        if (cancel.isCancelled()) {
            break;
        }
        PageFetching fetching(web);
        auto reading = fetching.fetchDataFromNew(url, std::chrono::seconds(15));
        Result<QString> page = co_await std::move(reading);
        // A cancel may arrive during the fetch, which can take up to 15 seconds; the page is then
        // dropped before any conversion starts.
        if (cancel.isCancelled()) {
            break;
        }
        if (!page) {
            print(QStringLiteral("Web page fetch failed"), page.error().describe());
            continue;
        }
        // A page can be megabytes of markup: it is read on a worker, never on the GUI thread.
        auto converting = offload([html = *page] { return htmlToReadableText(html).trimmed(); });
        const QString readable = co_await std::move(converting);
        if (readable.isEmpty()) {
            continue;
        }
        const QString block = chat::pageBlock(url, readable);
        print(QStringLiteral("🌐 Fetched a page for the message"), block.size());
        blocks += block;
    }
    co_return blocks;
}

} // namespace corvane
