#include "integrations/notion/NotionClient.h"

#include "integrations/IntegrationSource.h"

#include <QSet>
#include <QUrlQuery>

#include <set>

namespace corvane {

namespace {
const QByteArray notionVersion = "2022-06-28";

AppError invalidId()
{
    return integrationError(IntegrationError::InvalidIdentifier, QStringLiteral("This is not a Notion page id."));
}

// A list cut short would read as pages gone or a page parsed whole: it fails instead.
AppError listCutShort()
{
    return integrationError(
        IntegrationError::Remote, QStringLiteral("Notion's list did not come to an end; nothing of it was used."));
}

QString dashed(const QString& hex)
{
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20);
}

QString plainTitle(const Json& properties)
{
    if (!properties.is_object()) {
        return {};
    }
    for (const auto& [name, property] : properties.items()) {
        if (!property.is_object() || property.value("type", std::string()) != "title") {
            continue;
        }
        QString title;
        const Json pieces = property.value("title", Json::array());
        for (const Json& piece : pieces) {
            if (piece.is_object() && piece.contains("plain_text") && piece["plain_text"].is_string()) {
                title += fromStd(piece["plain_text"].get<std::string>());
            }
        }
        return title;
    }
    return {};
}
} // namespace

const QUrl NotionClient::defaultBaseUrl = QUrl(QStringLiteral("https://api.notion.com"));

NotionClient::NotionClient(std::shared_ptr<HttpClient> http, SecretString token, QUrl baseUrl)
    : m_http(std::move(http))
    , m_token(std::move(token))
    , m_baseUrl(std::move(baseUrl))
{ }

std::optional<QString> NotionClient::normalizedId(const QString& id)
{
    QString hex = id;
    hex.remove(u'-');
    if (hex.size() != 32) {
        return std::nullopt;
    }
    for (const QChar c : std::as_const(hex)) {
        const bool digit = c >= u'0' && c <= u'9';
        const bool letter = (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
        if (!digit && !letter) {
            return std::nullopt;
        }
    }
    return hex.toLower();
}

Result<NotionPage> notionPageFromJson(const Json& record)
{
    Result<QString> id = requiredString(record, QStringLiteral("id"));
    if (!id) {
        return id.error();
    }
    NotionPage page;
    page.id = *id;
    Result<std::optional<QString>> url = optionalString(record, QStringLiteral("url"));
    page.url = url ? url->value_or(QString()) : QString();
    Result<std::optional<QString>> edited = optionalString(record, QStringLiteral("last_edited_time"));
    if (edited && *edited) {
        const QDateTime when = QDateTime::fromString(**edited, Qt::ISODateWithMs);
        if (when.isValid()) {
            page.lastEditedTime = when;
        }
    }
    page.title = plainTitle(record.value("properties", Json::object()));
    return page;
}

QCoro::Task<Result<Json>> NotionClient::call(HttpRequest request)
{
    request.setHeader("Authorization", "Bearer " + m_token.reveal().toUtf8());
    request.setHeader("Notion-Version", notionVersion);
    auto sending = m_http->send(std::move(request));
    Result<HttpResponse> reply = co_await std::move(sending);
    if (!reply) {
        co_return reply.error();
    }
    Result<Json> body = parseJson(reply->body);
    if (!reply->isSuccess()) {
        // The service's own words say why (a wrong token, a page not shared with the integration).
        QString message = QStringLiteral("Notion answered with status %1.").arg(reply->status);
        if (body && body->is_object() && body->contains("message") && (*body)["message"].is_string()) {
            message = fromStd((*body)["message"].get<std::string>());
        }
        const IntegrationError code
            = (reply->status == 401 || reply->status == 403) ? IntegrationError::NotSignedIn : IntegrationError::Remote;
        co_return integrationError(code, message);
    }
    if (!body || !body->is_object()) {
        co_return integrationError(IntegrationError::Remote, QStringLiteral("Notion's answer could not be read."));
    }
    co_return std::move(*body);
}

QCoro::Task<Result<NotionPage>> NotionClient::retrievePage(QString pageId)
{
    const std::optional<QString> id = normalizedId(pageId);
    if (!id) {
        co_return invalidId();
    }
    QUrl url = m_baseUrl;
    url.setPath(QStringLiteral("/v1/pages/") + dashed(*id));
    auto calling = call(HttpRequest::get(url));
    Result<Json> record = co_await std::move(calling);
    if (!record) {
        co_return record.error();
    }
    co_return notionPageFromJson(*record);
}

QCoro::Task<Result<QList<Json>>> NotionClient::blockChildren(QString blockId)
{
    const std::optional<QString> id = normalizedId(blockId);
    if (!id) {
        co_return invalidId();
    }
    QList<Json> blocks;
    QString cursor;
    QSet<QString> cursors;
    for (int page = 0; page < maxListPages; ++page) {
        QUrl url = m_baseUrl;
        url.setPath(QStringLiteral("/v1/blocks/") + dashed(*id) + QStringLiteral("/children"));
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("page_size"), QStringLiteral("100"));
        if (!cursor.isEmpty()) {
            query.addQueryItem(QStringLiteral("start_cursor"), QString::fromLatin1(QUrl::toPercentEncoding(cursor)));
        }
        url.setQuery(query);
        auto calling = call(HttpRequest::get(url));
        Result<Json> reply = co_await std::move(calling);
        if (!reply) {
            co_return reply.error();
        }
        for (const Json& block : reply->value("results", Json::array())) {
            blocks.append(block);
        }
        const bool more = reply->value("has_more", false);
        const Json next = reply->value("next_cursor", Json());
        if (!more || !next.is_string()) {
            co_return blocks;
        }
        cursor = fromStd(next.get<std::string>());
        if (cursors.contains(cursor)) {
            co_return listCutShort();
        }
        cursors.insert(cursor);
    }
    co_return listCutShort();
}

QCoro::Task<Result<QList<NotionPage>>> NotionClient::searchPages()
{
    QList<NotionPage> pages;
    std::optional<std::string> cursor;
    std::set<std::string> cursors;
    for (int round = 0; round < maxListPages; ++round) {
        Json body = Json::object();
        body["filter"] = Json { { "property", "object" }, { "value", "page" } };
        body["page_size"] = 100;
        if (cursor) {
            body["start_cursor"] = *cursor;
        }
        QUrl url = m_baseUrl;
        url.setPath(QStringLiteral("/v1/search"));
        auto calling = call(HttpRequest::post(url, writeJson(body)));
        Result<Json> reply = co_await std::move(calling);
        if (!reply) {
            co_return reply.error();
        }
        for (const Json& record : reply->value("results", Json::array())) {
            if (!record.is_object() || record.value("object", std::string()) != "page") {
                continue;
            }
            if (Result<NotionPage> page = notionPageFromJson(record)) {
                pages.append(*page);
            }
        }
        const Json next = reply->value("next_cursor", Json());
        if (!reply->value("has_more", false) || !next.is_string()) {
            co_return pages;
        }
        cursor = next.get<std::string>();
        if (!cursors.insert(*cursor).second) {
            co_return listCutShort();
        }
    }
    co_return listCutShort();
}

} // namespace corvane
