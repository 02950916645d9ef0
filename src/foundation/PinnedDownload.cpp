#include "foundation/PinnedDownload.h"

#include "foundation/Tasks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

namespace corvane {

namespace {

QString pinnedStagingPath(const QString& destination)
{
    const QFileInfo target(destination);
    return QDir(target.absolutePath()).filePath(u'.' + target.fileName() + QStringLiteral(".download"));
}

AppError pinnedFailure(PinnedDownloadError code, QString message)
{
    return AppError(pinnedDownloadErrorDomain, int(code), std::move(message));
}

/// Checks the staged file and renames it over `destination`; a mismatch deletes it. Runs on a
/// worker: a model file may be gigabytes.
Result<void> verifyAndPlace(const QString& staged, const QString& destination, const QString& sha256)
{
    QFile file(staged);
    if (!file.open(QIODevice::ReadOnly)) {
        QFile::remove(staged);
        return pinnedFailure(
            PinnedDownloadError::Unreadable, QStringLiteral("The downloaded file could not be read back to check it."));
    }
    QCryptographicHash hash(QCryptographicHash::Sha256);
    if (!hash.addData(&file)) {
        QFile::remove(staged);
        return pinnedFailure(
            PinnedDownloadError::Unreadable, QStringLiteral("The downloaded file could not be read back to check it."));
    }
    file.close();
    if (QString::fromLatin1(hash.result().toHex()).compare(sha256, Qt::CaseInsensitive) != 0) {
        QFile::remove(staged);
        return pinnedFailure(PinnedDownloadError::ChecksumMismatch,
            QStringLiteral("The downloaded file does not match its published checksum, so it was deleted."));
    }
    std::error_code renameError;
    std::filesystem::rename(
        QFile::encodeName(staged).toStdString(), QFile::encodeName(destination).toStdString(), renameError);
    if (renameError) {
        QFile::remove(staged);
        return pinnedFailure(
            PinnedDownloadError::NotPlaced, QStringLiteral("The downloaded file could not be moved into place."));
    }
    return {};
}

} // namespace

QString pinnedPartialPath(const QString& destination)
{
    return pinnedStagingPath(destination) + QStringLiteral(".part");
}

bool isPinnedFileMismatch(const AppError& error)
{
    return isHttpError(error, HttpError::WrongSize)
        || (error.domain() == pinnedDownloadErrorDomain && error.code() == int(PinnedDownloadError::ChecksumMismatch));
}

QCoro::Task<Result<void>> fetchPinnedFile(
    HttpClient* http, PinnedSource source, QString destination, DownloadProgress progress, CancelToken token)
{
    const QString staged = pinnedStagingPath(destination);
    QDir().mkpath(QFileInfo(destination).absolutePath());
    HttpRequest request = HttpRequest::get(source.url);
    request.timeout = std::chrono::hours(6);
    request.inactivityTimeout = std::chrono::seconds(60);
    request.maxResponseBytes = 0;
    request.urlFromOutside = true;
    auto fetching = http->resumeDownload(request, staged, source.size, std::move(progress), token);
    Result<HttpResponse> fetched = co_await std::move(fetching);
    if (!fetched) {
        co_return fetched.error();
    }
    auto placing = offload(
        [staged, destination, sha256 = source.sha256] { return verifyAndPlace(staged, destination, sha256); });
    co_return co_await std::move(placing);
}

} // namespace corvane
