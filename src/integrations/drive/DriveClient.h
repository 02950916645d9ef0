#pragma once

#include "integrations/drive/DriveSignIn.h"

#include <QDateTime>
#include <QList>

#include <optional>

namespace corvane {

/// A file or folder of a Drive.
struct DriveItem
{
    QString id;
    QString name;
    QString mimeType;
    std::optional<QDateTime> modifiedTime;
    bool isFolder() const { return mimeType == u"application/vnd.google-apps.folder"; }
};

/// The Drive API (v3) for one connection, over the program's HTTP client. Every request carries
/// the connection's access token, refreshed first when it has expired and once more when Drive
/// answers 401. Ids are checked before any request. Lists are read to their end, page after page;
/// one that does not end (a page token met twice, or more than `maxListPages` replies) fails
/// rather than passing for the whole folder, since a short listing would read as files deleted.
/// GUI thread.
class DriveClient
{
public:
    static constexpr int maxListPages = 10000;
    /// Exports and downloads larger than this are refused.
    static constexpr qint64 maxFileBytes = 200LL * 1024 * 1024;
    static const QUrl defaultApiBase;

    DriveClient(std::shared_ptr<HttpClient> http, DriveOAuthConfig config, DriveCredentialStore store,
        QUrl apiBase = defaultApiBase);

    /// Drive ids are letters, digits, "-" and "_".
    static bool isValidId(const QString& id);

    /// `token` stops a listing between its pages and aborts the request in flight.
    QCoro::Task<Result<QList<DriveItem>>> listChildren(QString folderId, CancelToken token = {});
    QCoro::Task<Result<DriveItem>> file(QString fileId, CancelToken token = {});
    /// A Google Docs, Sheets or Slides file exported as `mimeType`.
    QCoro::Task<Result<QByteArray>> exportFile(QString fileId, QString mimeType);
    QCoro::Task<Result<QByteArray>> download(QString fileId);

private:
    QCoro::Task<Result<HttpResponse>> authorized(HttpRequest request, CancelToken token = {});

    std::shared_ptr<HttpClient> m_http;
    DriveOAuthConfig m_config;
    DriveCredentialStore m_store;
    QUrl m_apiBase;
};

} // namespace corvane
