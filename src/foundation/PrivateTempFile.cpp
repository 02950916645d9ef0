#include "foundation/PrivateTempFile.h"

#include <QDir>

namespace corvane {

Result<std::shared_ptr<QTemporaryFile>> privateTempFile(
    const QByteArray& bytes, const QString& kind, const QString& suffix)
{
    auto file = std::make_shared<QTemporaryFile>(
        QDir(QDir::tempPath()).filePath(QStringLiteral("corvane-") + kind + QStringLiteral("-XXXXXX") + suffix));
    if (!file->open()) {
        return Failure(QStringLiteral("file"), 1, QStringLiteral("A temporary file could not be made."));
    }
    // QTemporaryFile makes its file owner-only already; said again so a change of its default
    // cannot widen it.
    file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file->write(bytes) != bytes.size() || !file->flush()) {
        return Failure(QStringLiteral("file"), 2, QStringLiteral("A temporary file could not be written."));
    }
    return file;
}

} // namespace corvane
