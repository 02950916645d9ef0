#pragma once

#include "foundation/CancelToken.h"
#include "foundation/HttpClient.h"
#include "foundation/Result.h"

#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

namespace corvane {

inline const QString pinnedDownloadErrorDomain = QStringLiteral("PinnedDownload");

/// Codes of `AppError`s in `pinnedDownloadErrorDomain`.
enum class PinnedDownloadError : int
{
    /// The whole file arrived but its SHA-256 is not the published one.
    ChecksumMismatch = 1,
    /// The file's checksum could not be computed (it could not be read back).
    Unreadable = 2,
    /// The finished file could not be put in its place.
    NotPlaced = 3,
};

/// A file as its publisher published it: a fixed address, its exact size and its SHA-256.
struct PinnedSource
{
    QUrl url;
    qint64 size = 0;
    /// Lower-case hex.
    QString sha256;
};

/// Fetches `source` into `destination`. A transfer that was cut continues from the bytes already
/// on disk (see `HttpClient::resumeDownload`); the whole file is checked against the size and then
/// the SHA-256 before it takes its place, so nothing reads a file that is not the published one. A
/// file of another size or checksum is deleted, and the failure says so. Safe to call from the GUI
/// thread: the checksum is computed on a worker.
QCoro::Task<Result<void>> fetchPinnedFile(HttpClient* http, PinnedSource source, QString destination,
    DownloadProgress progress = DownloadProgress(), CancelToken token = CancelToken());

/// Where the bytes of an unfinished fetch of `destination` wait for the next try.
QString pinnedPartialPath(const QString& destination);

/// The fetch failed because what arrived is not the published file (its size or its checksum).
bool isPinnedFileMismatch(const AppError& error);

/// A file found to be the published one is not hashed again at every launch: a hidden record
/// beside it (".<name>.checked") keeps the size, modification time and SHA-256 it had when its
/// hash matched. The record vouches for the file only while all three are still the file's and
/// the published ones; a file rewritten in place, even to the same size, is hashed again.
bool isCheckedPinnedFile(const QString& path, const PinnedSource& published);
/// Keeps the record that the file at `path`, as it is now, hashed to `sha256`.
void recordCheckedPinnedFile(const QString& path, const QString& sha256);
/// Hashes the file on a worker and, when it is the published file, keeps the record; false for
/// another file, one that cannot be read, or one that changed while it was hashed.
QCoro::Task<bool> checkPinnedFile(QString path, PinnedSource published);
/// Where the record of `path` is kept (to remove it with its file).
QString checkedRecordPath(const QString& path);

} // namespace corvane
