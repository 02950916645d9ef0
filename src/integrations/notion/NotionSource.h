#pragma once

#include "foundation/AsyncSemaphore.h"
#include "integrations/IntegrationSource.h"
#include "integrations/notion/NotionClient.h"

#include <memory>

namespace corvane {

/// The page id a Notion brain file's path ends with (the address's last dash-separated piece,
/// without query or fragment); what it gives is checked before any request.
QString notionPageIdOf(const QString& path);

/// The pages of a Notion workspace as brain files: each item's path is the page's address, whose
/// last dash-separated piece is the page id. At most as many pages are read at once as `gate`
/// has permits, across every Notion source that shares it.
class NotionSource final : public IntegrationSource
{
public:
    NotionSource(std::shared_ptr<HttpClient> http, SecretString token, std::shared_ptr<AsyncSemaphore> gate,
        QUrl baseUrl = NotionClient::defaultBaseUrl);

    QString typeName() const override { return QStringLiteral("NotionAPI"); }
    QCoro::Task<bool> authenticate() override;
    /// Each distinct page once; an item whose path holds no page id fails without a request.
    QCoro::Task<ParsedTexts> fetchItems(QList<IntegrationUploadInfo> items) override;

    /// The text of one page: its blocks in order, each table's rows at the table's place.
    QCoro::Task<ParseOutcome> pageText(QString pageId);
    /// Whether the page was edited after `lastUpdate`; an error when it could not be asked.
    QCoro::Task<Result<bool>> pageChangedSince(QString pageId, QDateTime lastUpdate);

private:
    std::shared_ptr<HttpClient> m_http;
    SecretString m_token;
    std::shared_ptr<AsyncSemaphore> m_gate;
    QUrl m_baseUrl;
};

} // namespace corvane
