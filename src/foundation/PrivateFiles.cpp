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
    // Made only when it is not there: a descriptor opened and closed on a file a database already
    // holds would let go of that database's locks on it (the system's locks belong to the process).
    const int descriptor = ::open(local.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (descriptor >= 0) {
        ::close(descriptor);
        return true;
    }
    if (errno != EEXIST) {
        return false;
    }
    struct stat status
    {
    };
    if (::lstat(local.constData(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    return (status.st_mode & 077) == 0 || ::chmod(local.constData(), status.st_mode & 0700) == 0;
}

} // namespace corvane
