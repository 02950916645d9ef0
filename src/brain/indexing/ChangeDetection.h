#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

namespace corvane::indexing {

/// The error domain of file hashing.
inline const QString md5ErrorDomain = QStringLiteral("Corvane.MD5");
enum class Md5Error : int
{
    FileNotFound = 1,
    TimedOut = 3,
    ReadError = 5,
    TooLarge = 6,
};

/// Files larger than this are not hashed (and so always count as changed).
inline constexpr qint64 maxHashedBytes = 10'737'418'240LL;

/// Cloud-synced folders, network shares and mounted volumes: read in smaller blocks with twice the
/// time allowance.
bool isSlowFileSystem(const QString& path);

struct HashLimits
{
    qint64 blockSize = 1'048'576;
    std::chrono::milliseconds timeout { 30'000 };
    qint64 maxBytes = maxHashedBytes;
};
/// The limits for the volume the path is on.
HashLimits hashLimitsFor(const QString& path);

/// The 16-byte MD5 of the file's contents, read block by block (E-books included: their contents,
/// not their names, tell whether they changed). Stops with `TimedOut` once `limits.timeout` has
/// passed and with `TooLarge` past `limits.maxBytes`. Blocks; any thread but the GUI thread.
Result<QByteArray> computeMD5Sync(const QString& path, const HashLimits& limits);

/// `computeMD5Sync` off the calling thread with the limits of the path's volume.
QCoro::Task<Result<QByteArray>> md5FileAsync(QString path);

/// Whether a local file changed since it was indexed: unchanged without reading a byte when its
/// stored update time is not earlier than its modification time; otherwise its digest decides. A
/// file that cannot be examined or hashed counts as changed. Blocks; any thread but the GUI thread.
bool isFileChangedSync(
    const std::optional<QByteArray>& storedMd5, const std::optional<QDateTime>& lastUpdate, const QString& path);

/// Whether a web page changed by its modification date: only the calendar day counts; no stored
/// date, or no date from the page, counts as changed.
bool isPageDateChanged(const std::optional<QDateTime>& stored, const std::optional<QDateTime>& page);

} // namespace corvane::indexing
