#include "integrations/notion/NotionSource.h"

#include "brain/indexing/FileTypeRules.h"
#include "integrations/notion/NotionBlocks.h"

#include <vector>

namespace corvane {

QString notionPageIdOf(const QString& path)
{
    // "https://www.notion.so/Title-<id>?v=…" and "https://www.notion.so/<id>" alike.
    QString id = indexing::extractIdentifier(path).value_or(QString());
    id = id.section(u'/', -1);
    return id.section(u'?', 0, 0).section(u'#', 0, 0);
}

NotionSource::NotionSource(
    std::shared_ptr<HttpClient> http, SecretString token, std::shared_ptr<AsyncSemaphore> gate, QUrl baseUrl)
    : m_http(std::move(http))
    , m_token(std::move(token))
    , m_gate(std::move(gate))
    , m_baseUrl(std::move(baseUrl))
{ }

QCoro::Task<bool> NotionSource::authenticate()
{
    co_return !m_token.isEmpty();
}

QCoro::Task<ParseOutcome> NotionSource::pageText(QString pageId)
{
    if (!NotionClient::normalizedId(pageId)) {
        co_return ParseOutcome::failed(QStringLiteral("This is not a Notion page id."));
    }
    auto waiting = AsyncSemaphore::permit(m_gate);
    AsyncSemaphore::Permit permit = co_await std::move(waiting);
    NotionClient client(m_http, m_token, m_baseUrl);
    auto retrieving = client.retrievePage(pageId);
    Result<NotionPage> page = co_await std::move(retrieving);
    if (!page) {
        co_return ParseOutcome::failed(page.error().message());
    }
    auto listing = client.blockChildren(page->id);
    Result<QList<Json>> blocks = co_await std::move(listing);
    if (!blocks) {
        co_return ParseOutcome::failed(blocks.error().message());
    }
    QString text;
    for (const Json& block : std::as_const(*blocks)) {
        if (!notionblocks::isTable(block)) {
            text += notionblocks::blockPiece(block);
            continue;
        }
        auto rowsReading = client.blockChildren(fromStd(block.value("id", std::string())));
        Result<QList<Json>> rows = co_await std::move(rowsReading);
        if (rows) {
            text += u'\n' + notionblocks::tableText(*rows);
        }
    }
    co_return ParseOutcome::fromText(text);
}

QCoro::Task<ParsedTexts> NotionSource::fetchItems(QList<IntegrationUploadInfo> items)
{
    QStringList paths;
    for (const IntegrationUploadInfo& item : std::as_const(items)) {
        if (!paths.contains(item.filePath)) {
            paths.append(item.filePath);
        }
    }
    // Every page starts at once and waits for its permit; the gate keeps the number in flight down.
    std::vector<QCoro::Task<ParseOutcome>> reading;
    reading.reserve(paths.size());
    for (const QString& path : std::as_const(paths)) {
        reading.push_back(pageText(notionPageIdOf(path)));
    }
    ParsedTexts texts;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        ParseOutcome outcome = co_await std::move(reading[size_t(i)]);
        texts.insert(paths[i], std::move(outcome));
    }
    co_return texts;
}

QCoro::Task<Result<bool>> NotionSource::pageChangedSince(QString pageId, QDateTime lastUpdate)
{
    NotionClient client(m_http, m_token, m_baseUrl);
    auto retrieving = client.retrievePage(pageId);
    Result<NotionPage> page = co_await std::move(retrieving);
    if (!page) {
        co_return page.error();
    }
    co_return page->lastEditedTime.has_value() && *page->lastEditedTime > lastUpdate;
}

} // namespace corvane
