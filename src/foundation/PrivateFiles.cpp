#include "foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

bool makePrivateFolder(const QString& folder)
{
    if (folder.isEmpty()) {
        return false;
    }
    QString existing = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    QStringList missing;
    while (!QFileInfo(existing).exists()) {
        const QString parent = QFileInfo(existing).path();
        if (parent == existing) {
            break;
        }
        missing.prepend(QFileInfo(existing).fileName());
        existing = parent;
    }
    for (const QString& name : std::as_const(missing)) {
        existing += (existing.endsWith(u'/') ? QString() : QStringLiteral("/")) + name;
        // Made with no access for others from the start: a folder opened up only afterwards would
        // let another user step in first.
        if (::mkdir(QFile::encodeName(existing).constData(), 0700) != 0 && errno != EEXIST) {
            return false;
        }
    }
    return QFileInfo(folder).isDir();
}

bool keepFilePrivate(const QString& path)
{
    const QByteArray local = QFile::encodeName(path);
    const int descriptor = ::open(local.constData(), O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0600);
    if (descriptor < 0) {
        return false;
    }
    struct stat status
    {
    };
    bool owned = ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode);
    if (owned && (status.st_mode & 077) != 0) {
        owned = ::fchmod(descriptor, status.st_mode & 0700) == 0;
    }
    ::close(descriptor);
    return owned;
}

} // namespace corvane
