#include "foundation/AtomicFile.h"

#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <cerrno>
#include <limits>

namespace corvane {

namespace atomic_file_detail {

Failure writeError(const QString& path, const QString& reason)
{
    // The file name may be the user's own (a brain, a note): the message keeps only the reason.
    Q_UNUSED(path);
    return Failure(fileErrorDomain, static_cast<int>(FileError::WriteFailed),
        QStringLiteral("could not save the file: %1").arg(reason));
}

} // namespace atomic_file_detail

QString writeFailureReason(const QIODevice& device)
{
    // A buffered file may fail only when its buffer is written out, and then tells no more than
    // "Unknown error"; the system call's own error is still the one that stopped it (a full disk,
    // a full quota, or the process's limit on a file's size).
    const int code = errno;
    if (code == ENOSPC || code == EDQUOT || code == EFBIG) {
        return qt_error_string(code);
    }
    return device.errorString();
}

Result<void> writeFileAtomically(const QString& path, const std::function<Result<void>(QIODevice&)>& writer,
    std::optional<QFileDevice::Permissions> permissions)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        return atomic_file_detail::writeError(path, QStringLiteral("a folder is in the way"));
    }
    if (!makePrivateFolder(info.absolutePath())) {
        return atomic_file_detail::writeError(path, QStringLiteral("cannot create its folder"));
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return atomic_file_detail::writeError(path, file.errorString());
    }
    // Set before the content arrives, so private bytes are never readable by others, not even in
    // the temporary file.
    if (permissions && !file.setPermissions(*permissions)) {
        file.cancelWriting();
        return atomic_file_detail::writeError(path, QStringLiteral("cannot set its permissions"));
    }
    Result<void> written = writer(file);
    if (!written) {
        file.cancelWriting();
        return written;
    }
    errno = 0;
    if (!file.commit()) {
        return atomic_file_detail::writeError(path, writeFailureReason(file));
    }
    return {};
}

Result<void> writeFileAtomically(
    const QString& path, const QByteArray& data, std::optional<QFileDevice::Permissions> permissions)
{
    return writeFileAtomically(
        path,
        [&data](QIODevice& device) -> Result<void> {
            errno = 0;
            if (device.write(data) != data.size()) {
                return atomic_file_detail::writeError(QString(), writeFailureReason(device));
            }
            return {};
        },
        permissions);
}

Result<QByteArray> readFile(const QString& path, qint64 maxSize)
{
    maxSize = std::clamp<qint64>(maxSize, 0, std::numeric_limits<qsizetype>::max() - 1);
    const QFileInfo info(path);
    if (!info.exists()) {
        return Failure(
            fileErrorDomain, static_cast<int>(FileError::NotFound), QStringLiteral("the file does not exist"));
    }
    if (info.isDir()) {
        return Failure(
            fileErrorDomain, static_cast<int>(FileError::Unreadable), QStringLiteral("a folder, not a file"));
    }
    auto tooLarge = [maxSize] {
        return Failure(fileErrorDomain, static_cast<int>(FileError::TooLarge),
            QStringLiteral("the file is larger than %1 bytes").arg(maxSize));
    };
    if (info.size() > maxSize) {
        return tooLarge();
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return Failure(fileErrorDomain, static_cast<int>(FileError::Unreadable),
            QStringLiteral("cannot open the file: %1").arg(file.errorString()));
    }
    // The size may have grown since it was checked, and some files (under /proc) report none:
    // read one byte past the cap to notice.
    // Read in pieces so a generous cap never allocates more than the file holds.
    constexpr qint64 pieceSize = 1 << 20;
    QByteArray data;
    data.reserve(static_cast<qsizetype>(std::min(info.size(), maxSize)));
    while (data.size() <= maxSize) {
        const QByteArray piece = file.read(std::min(pieceSize, maxSize + 1 - data.size()));
        if (file.error() != QFileDevice::NoError) {
            return Failure(fileErrorDomain, static_cast<int>(FileError::Unreadable),
                QStringLiteral("cannot read the file: %1").arg(file.errorString()));
        }
        if (piece.isEmpty()) {
            break;
        }
        data += piece;
    }
    if (data.size() > maxSize) {
        return tooLarge();
    }
    return data;
}

} // namespace corvane
