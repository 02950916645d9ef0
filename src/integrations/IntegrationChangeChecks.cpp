/*
 * Tells whether an item was edited after its last indexing by asking its service for the current
 * metadata and comparing times. Web page questions pass to the wrapped checker, while the Notion
 * and Drive checks each build a client from the shared sources for that one question. Missing
 * sources or credentials end those two checks before any request.
 */
#include "integrations/IntegrationChangeChecks.h"

#include "integrations/IntegrationSources.h"
#include "integrations/drive/DriveSource.h"
#include "integrations/notion/NotionSource.h"

namespace corvane {

// `m_pages` is never null, since a plain `SourceChangeChecks` fills in for a missing checker.
// `m_sources` may stay null, so each check that uses it tests it first.
IntegrationChangeChecks::IntegrationChangeChecks(
    std::shared_ptr<SourceChangeChecks> pages, std::shared_ptr<IntegrationSources> sources)
    : m_pages(pages ? std::move(pages) : std::make_shared<SourceChangeChecks>())
    , m_sources(std::move(sources))
{ }

QCoro::Task<std::optional<QDateTime>> IntegrationChangeChecks::pageModifiedDate(QString url)
{
    std::shared_ptr<SourceChangeChecks> pages = m_pages;
    auto asking = pages->pageModifiedDate(std::move(url));
    co_return co_await std::move(asking);
}

QCoro::Task<std::optional<bool>> IntegrationChangeChecks::notionPageChanged(
    SecretString token, QString pageId, QDateTime lastUpdate)
{
    if (!m_sources || token.isEmpty()) {
        co_return std::nullopt;
    }
    // The client lives in the coroutine's frame and so outlasts the request awaited below.
    NotionClient client = m_sources->notionClient(std::move(token));
    auto asking = client.retrievePage(notionPageIdOf(pageId));
    const Result<NotionPage> page = co_await std::move(asking);
    if (!page) {
        co_return std::nullopt;
    }
    // A page that tells no edit time counts as changed, as a web page without a date does.
    co_return !page->lastEditedTime || *page->lastEditedTime > lastUpdate;
}

QCoro::Task<bool> IntegrationChangeChecks::driveFileChanged(QString connectionId, QString path, QDateTime lastUpdate)
{
    const std::optional<QString> id = driveFileIdOf(path);
    if (!m_sources || !id || connectionId.isEmpty()) {
        co_return false;
    }
    DriveClient client = m_sources->driveClient(connectionId);
    auto asking = client.file(*id);
    const Result<DriveItem> item = co_await std::move(asking);
    if (!item) {
        co_return false;
    }
    if (!item->isFolder()) {
        // The comparison is strict: modified at 10:00 and indexed at 10:00 means unchanged. A
        // missing time also means unchanged here, the reverse of the Notion rule.
        co_return item->modifiedTime&& * item->modifiedTime > lastUpdate;
    }
    auto listing = client.listChildren(*id);
    const Result<QList<DriveItem>> children = co_await std::move(listing);
    if (!children) {
        co_return false;
    }
    // An empty listing gives false, and children without a time are passed over.
    co_return std::any_of(children->cbegin(), children->cend(),
        [&lastUpdate](const DriveItem& child) { return child.modifiedTime && *child.modifiedTime > lastUpdate; });
}

} // namespace corvane
