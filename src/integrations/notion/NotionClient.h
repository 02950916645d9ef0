#pragma once

#include "foundation/HttpClient.h"
#include "foundation/Result.h"
#include "foundation/SecretString.h"
#include "foundation/StrictJson.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QList>
#include <QUrl>

#include <memory>
#include <optional>

namespace corvane {

/// A page of a Notion workspace as the connection sheet lists it.
struct NotionPage
{
    /// The page id as Notion writes it (with dashes).
    QString id;
    QString title;
    /// The page's web address, stored as the brain file's path.
    QString url;
    std::optional<QDateTime> lastEditedTime;
};

/// The Notion public API over the program's HTTP client: the token travels only in the request
/// header. Every list is read to its end, page after page; one that does not end (a cursor met
/// twice, or more than `maxListPages` replies) fails rather than passing for the whole. Ids are
/// checked before any request, so text from outside never shapes a request's address. GUI thread.
class NotionClient
{
public:
    static constexpr int maxListPages = 10000;
    static const QUrl defaultBaseUrl;

    NotionClient(std::shared_ptr<HttpClient> http, SecretString token, QUrl baseUrl = defaultBaseUrl);

    /// The 32 hexadecimal digits of a Notion id (dashes and case as given are dropped); nothing when
    /// `id` is not one.
    static std::optional<QString> normalizedId(const QString& id);

    QCoro::Task<Result<NotionPage>> retrievePage(QString pageId);
    /// Every child block of a block or page, in document order.
    QCoro::Task<Result<QList<Json>>> blockChildren(QString blockId);
    /// Every page the token can see (databases are left out), in the order Notion gives.
    QCoro::Task<Result<QList<NotionPage>>> searchPages();

private:
    QCoro::Task<Result<Json>> call(HttpRequest request);

    std::shared_ptr<HttpClient> m_http;
    SecretString m_token;
    QUrl m_baseUrl;
};

/// The page record's fields the program reads.
Result<NotionPage> notionPageFromJson(const Json& record);

} // namespace corvane
