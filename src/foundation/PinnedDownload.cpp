#include "foundation/PinnedDownload.h"

#include "foundation/PrivateFiles.h"
#include "foundation/Tasks.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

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
    makePrivateFolder(QFileInfo(destination).absolutePath());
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

QString checkedRecordPath(const QString& path)
{
    const QFileInfo file(path);
    return QDir(file.absolutePath()).filePath(u'.' + file.fileName() + QStringLiteral(".checked"));
}

namespace {

/// The file's size and modification time as the record keeps them.
QJsonObject fileFacts(const QFileInfo& file)
{
    return QJsonObject { { QStringLiteral("size"), double(file.size()) },
        { QStringLiteral("modified"), double(file.lastModified().toMSecsSinceEpoch()) } };
}

} // namespace

bool isCheckedPinnedFile(const QString& path, const PinnedSource& published)
{
    const QFileInfo file(path);
    if (!file.isFile() || file.size() != published.size) {
        return false;
    }
    QFile record(checkedRecordPath(path));
    if (!record.open(QIODevice::ReadOnly)) {
        return false;
    }
    const QJsonObject kept = QJsonDocument::fromJson(record.read(4096)).object();
    const QJsonObject now = fileFacts(file);
    return kept.value(QLatin1String("size")) == now.value(QLatin1String("size"))
        && kept.value(QLatin1String("modified")) == now.value(QLatin1String("modified"))
        && kept.value(QLatin1String("sha256")).toString().compare(published.sha256, Qt::CaseInsensitive) == 0;
}

void recordCheckedPinnedFile(const QString& path, const QString& sha256)
{
    QJsonObject record = fileFacts(QFileInfo(path));
    record.insert(QStringLiteral("sha256"), sha256.toLower());
    QFile out(checkedRecordPath(path));
    // Without its record the file is only hashed again at the next launch: nothing is lost.
    if (out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        out.write(QJsonDocument(record).toJson(QJsonDocument::Compact));
    }
}

QCoro::Task<bool> checkPinnedFile(QString path, PinnedSource published)
{
    const QFileInfo before(path);
    if (!before.isFile() || before.size() != published.size) {
        co_return false;
    }
    const QJsonObject facts = fileFacts(before);
    auto hashing = offload([path]() -> std::optional<QString> {
        QFile file(path);
        QCryptographicHash hash(QCryptographicHash::Sha256);
        if (!file.open(QIODevice::ReadOnly) || !hash.addData(&file)) {
            return std::nullopt;
        }
        return QString::fromLatin1(hash.result().toHex());
    });
    const std::optional<QString> sha256 = co_await std::move(hashing);
    if (!sha256 || sha256->compare(published.sha256, Qt::CaseInsensitive) != 0 || fileFacts(QFileInfo(path)) != facts) {
        co_return false;
    }
    recordCheckedPinnedFile(path, *sha256);
    co_return true;
}

} // namespace corvane
