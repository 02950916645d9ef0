#pragma once

#include "foundation/Result.h"

#include <QByteArray>
#include <QFileDevice>
#include <QString>

#include <functional>
#include <optional>

class QIODevice;

namespace corvane {

/// Error codes of the "file" domain.
enum class FileError
{
    NotFound = 1,
    TooLarge,
    Unreadable, ///< exists but cannot be read (a folder, no permission, I/O error)
    WriteFailed,
};

inline const QString fileErrorDomain = QStringLiteral("file");

/// Permissions for files only the user may read: settings with private values, secrets caches.
inline constexpr QFileDevice::Permissions privateFilePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;

/// Replaces the file at `path` with `data` so that readers see the old content or the new, never
/// a part: the bytes go to a temporary file beside it, which is renamed over `path` only once
/// complete. Missing parent folders are created. `permissions` apply to the new file before any
/// byte is written; without them an existing file's permissions are kept. On failure the old
/// file is untouched and no temporary file stays behind.
Result<void> writeFileAtomically(
    const QString& path, const QByteArray& data, std::optional<QFileDevice::Permissions> permissions = std::nullopt);

/// As above for content produced in pieces (a large index): `writer` writes to the device and
/// returns an error to abandon the write, which leaves the old file as it was.
Result<void> writeFileAtomically(const QString& path, const std::function<Result<void>(QIODevice&)>& writer,
    std::optional<QFileDevice::Permissions> permissions = std::nullopt);

/// Why a write to `device` just failed, in words the user can act on: a full disk is named as
/// such even where the device itself only knows that the write failed. Call it at once, before
/// another file call.
QString writeFailureReason(const QIODevice& device);

/// Reads a whole file of at most `maxSize` bytes. Errors tell a missing file (`NotFound`) from
/// one over the cap (`TooLarge`, without reading it) and one that cannot be read (`Unreadable`).
Result<QByteArray> readFile(const QString& path, qint64 maxSize);

} // namespace corvane
