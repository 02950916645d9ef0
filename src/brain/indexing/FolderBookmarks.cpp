#include "brain/indexing/FolderBookmarks.h"

#include "foundation/DebugLog.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

namespace corvane::BookMarkHub {

namespace {
const QByteArray bookmarkMagic = QByteArrayLiteral("corvane-bookmark-1");

QByteArray identityOf(const QString& path)
{
    struct stat info
    {
    };
    if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
        return {};
    }
    return QByteArray::number(quint64(info.st_dev)) + ':' + QByteArray::number(quint64(info.st_ino));
}
} // namespace

std::optional<QByteArray> createBookMark(const QString& path)
{
    if (path.isEmpty()) {
        print("An error occurred while saving the bookmark 1: empty path");
        return std::nullopt;
    }
    const QString absolute = QFileInfo(path).absoluteFilePath();
    return bookmarkMagic + '\n' + absolute.toUtf8() + '\n' + identityOf(absolute);
}

std::optional<QString> getBookMark(const QByteArray& data)
{
    const QList<QByteArray> parts = data.split('\n');
    if (parts.size() != 3 || parts[0] != bookmarkMagic || parts[1].isEmpty()) {
        print("An error occurred while resolving the bookmark: not a bookmark");
        return std::nullopt;
    }
    const QString path = QString::fromUtf8(parts[1]);
    const QFileInfo info(path);
    if (!info.exists() || !info.isReadable()) {
        print("Could not access the bookmarked URL.");
        return std::nullopt;
    }
    if (identityOf(path) != parts[2]) {
        print("The bookmark is stale; the path is used as it is now");
    }
    return path;
}

} // namespace corvane::BookMarkHub
