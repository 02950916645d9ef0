#include "integrations/drive/DriveClient.h"

#include "foundation/StrictJson.h"
#include "integrations/IntegrationSource.h"

#include <QSet>
#include <QUrlQuery>

#include <algorithm>

namespace corvane {

namespace {
AppError invalidDriveId()
{
    return integrationError(IntegrationError::InvalidIdentifier, QStringLiteral("This is not a Drive file id."));
}

std::optional<DriveItem> itemFromJson(const Json& record)
{
    if (!record.is_object() || !record.contains("id") || !record["id"].is_string()) {
        return std::nullopt;
    }
    DriveItem item;
    item.id = fromStd(record["id"].get<std::string>());
    item.name = fromStd(record.value("name", std::string()));
    item.mimeType = fromStd(record.value("mimeType", std::string()));
    const QDateTime modified
        = QDateTime::fromString(fromStd(record.value("modifiedTime", std::string())), Qt::ISODateWithMs);
    if (modified.isValid()) {
        item.modifiedTime = modified;
    }
    return item;
}

// The same error a cancelled request ends with, so callers tell one cancellation from one kind.
AppError listingCancelled()
{
    return AppError(httpErrorDomain, int(HttpError::Cancelled), QStringLiteral("The Drive listing was cancelled."));
}

AppError listingCutShort()
{
    return integrationError(IntegrationError::Remote,
        QStringLiteral("Google Drive's listing of the folder did not come to an end; nothing of the folder was "
                       "changed."));
}

AppError driveAnswered(int status)
{
    if (status == 401 || status == 403) {
        return integrationError(
            IntegrationError::NotSignedIn, QStringLiteral("The Drive connection needs to sign in again."));
    }
    return integrationError(
        IntegrationError::Remote, QStringLiteral("Google Drive answered with status %1.").arg(status));
}
} // namespace

const QUrl DriveClient::defaultApiBase = QUrl(QStringLiteral("https://www.googleapis.com"));

DriveClient::DriveClient(
    std::shared_ptr<HttpClient> http, DriveOAuthConfig config, DriveCredentialStore store, QUrl apiBase)
    : m_http(std::move(http))
    , m_config(std::move(config))
    , m_store(std::move(store))
    , m_apiBase(std::move(apiBase))
{ }

bool DriveClient::isValidId(const QString& id)
{
    if (id.isEmpty() || id.size() > 200) {
        return false;
    }
    return std::all_of(id.cbegin(), id.cend(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
            || c == u'_';
    });
}

QCoro::Task<Result<HttpResponse>> DriveClient::authorized(HttpRequest request, CancelToken token)
{
    auto loading = m_store.load();
    std::optional<DriveCredentials> credentials = co_await std::move(loading);
    if (!credentials) {
        co_return integrationError(
            IntegrationError::NotSignedIn, QStringLiteral("The Drive connection is not signed in."));
    }
    bool refreshed = false;
    if (credentials->isExpired(QDateTime::currentDateTimeUtc())) {
        auto refreshing = DriveSignIn::refresh(m_http, m_config, m_store, *credentials);
        Result<DriveCredentials> fresh = co_await std::move(refreshing);
        if (!fresh) {
            co_return fresh.error();
        }
        credentials = *fresh;
        refreshed = true;
    }
    for (;;) {
        HttpRequest attempt = request;
        attempt.setHeader("Authorization", "Bearer " + credentials->accessToken.reveal().toUtf8());
        auto sending = m_http->send(std::move(attempt), token);
        Result<HttpResponse> reply = co_await std::move(sending);
        if (!reply || reply->status != 401 || refreshed) {
            co_return reply;
        }
        // The token was revoked or expired early: one refresh, one more try.
        auto refreshing = DriveSignIn::refresh(m_http, m_config, m_store, *credentials);
        Result<DriveCredentials> fresh = co_await std::move(refreshing);
        if (!fresh) {
            co_return fresh.error();
        }
        credentials = *fresh;
        refreshed = true;
    }
}

QCoro::Task<Result<QList<DriveItem>>> DriveClient::listChildren(QString folderId, CancelToken token)
{
    if (!isValidId(folderId)) {
        co_return invalidDriveId();
    }
    QList<DriveItem> items;
    QString pageToken;
    QSet<QString> pageTokens;
    for (int page = 0; page < maxListPages; ++page) {
        if (token.isCancelled()) {
            co_return listingCancelled();
        }
        QUrl url = m_apiBase;
        url.setPath(QStringLiteral("/drive/v3/files"));
        QUrlQuery query;
        // The id is checked above, so it cannot close the quotes of the query.
        query.addQueryItem(QStringLiteral("q"),
            QString::fromLatin1(
                QUrl::toPercentEncoding(u'\'' + folderId + QStringLiteral("' in parents and trashed = false"))));
        query.addQueryItem(QStringLiteral("fields"),
            QString::fromLatin1(
                QUrl::toPercentEncoding(QStringLiteral("nextPageToken,files(id,name,mimeType,modifiedTime)"))));
        query.addQueryItem(QStringLiteral("pageSize"), QStringLiteral("100"));
        if (!pageToken.isEmpty()) {
            query.addQueryItem(QStringLiteral("pageToken"), QString::fromLatin1(QUrl::toPercentEncoding(pageToken)));
        }
        url.setQuery(query);
        auto asking = authorized(HttpRequest::get(url), token);
        const Result<HttpResponse> reply = co_await std::move(asking);
        if (!reply) {
            co_return reply.error();
        }
        if (!reply->isSuccess()) {
            co_return driveAnswered(reply->status);
        }
        const Result<Json> json = parseJson(reply->body);
        if (!json || !json->is_object()) {
            co_return integrationError(IntegrationError::Remote, QStringLiteral("Drive's answer could not be read."));
        }
        for (const Json& record : json->value("files", Json::array())) {
            if (std::optional<DriveItem> item = itemFromJson(record)) {
                items.append(*item);
            }
        }
        const Json next = json->value("nextPageToken", Json());
        if (!next.is_string()) {
            co_return items;
        }
        pageToken = fromStd(next.get<std::string>());
        if (pageTokens.contains(pageToken)) {
            co_return listingCutShort();
        }
        pageTokens.insert(pageToken);
    }
    co_return listingCutShort();
}

QCoro::Task<Result<DriveItem>> DriveClient::file(QString fileId, CancelToken token)
{
    if (!isValidId(fileId)) {
        co_return invalidDriveId();
    }
    if (token.isCancelled()) {
        co_return listingCancelled();
    }
    QUrl url = m_apiBase;
    url.setPath(QStringLiteral("/drive/v3/files/") + fileId);
    url.setQuery(QStringLiteral("fields=id,name,mimeType,modifiedTime"));
    auto asking = authorized(HttpRequest::get(url), token);
    const Result<HttpResponse> reply = co_await std::move(asking);
    if (!reply) {
        co_return reply.error();
    }
    if (!reply->isSuccess()) {
        co_return driveAnswered(reply->status);
    }
    const Result<Json> json = parseJson(reply->body);
    const std::optional<DriveItem> item = json ? itemFromJson(*json) : std::nullopt;
    if (!item) {
        co_return integrationError(IntegrationError::Remote, QStringLiteral("Drive's answer could not be read."));
    }
    co_return *item;
}

QCoro::Task<Result<QByteArray>> DriveClient::exportFile(QString fileId, QString mimeType)
{
    if (!isValidId(fileId)) {
        co_return invalidDriveId();
    }
    QUrl url = m_apiBase;
    url.setPath(QStringLiteral("/drive/v3/files/") + fileId + QStringLiteral("/export"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("mimeType"), QString::fromLatin1(QUrl::toPercentEncoding(mimeType)));
    url.setQuery(query);
    HttpRequest request = HttpRequest::get(url);
    request.maxResponseBytes = maxFileBytes;
    auto asking = authorized(std::move(request));
    const Result<HttpResponse> reply = co_await std::move(asking);
    if (!reply) {
        co_return reply.error();
    }
    if (!reply->isSuccess()) {
        co_return driveAnswered(reply->status);
    }
    co_return reply->body;
}

QCoro::Task<Result<QByteArray>> DriveClient::download(QString fileId)
{
    if (!isValidId(fileId)) {
        co_return invalidDriveId();
    }
    QUrl url = m_apiBase;
    url.setPath(QStringLiteral("/drive/v3/files/") + fileId);
    url.setQuery(QStringLiteral("alt=media"));
    HttpRequest request = HttpRequest::get(url);
    request.maxResponseBytes = maxFileBytes;
    auto asking = authorized(std::move(request));
    const Result<HttpResponse> reply = co_await std::move(asking);
    if (!reply) {
        co_return reply.error();
    }
    if (!reply->isSuccess()) {
        co_return driveAnswered(reply->status);
    }
    co_return reply->body;
}

} // namespace corvane
