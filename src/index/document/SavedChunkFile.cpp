#include "index/document/SavedChunkFile.h"

#include "foundation/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

Result<std::shared_ptr<const SavedChunkFile>> SavedChunkFile::open(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    // Not handed to the parsers' helper processes the run starts.
    const int descriptor = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return AppError(fileErrorDomain, int(FileError::Unreadable),
            QStringLiteral("The saved chunk store could not be opened again: ") + qt_error_string(errno));
    }
    return std::shared_ptr<const SavedChunkFile>(new SavedChunkFile(descriptor));
}

SavedChunkFile::~SavedChunkFile()
{
    ::close(m_descriptor);
}

Result<void> SavedChunkFile::appendTo(QByteArray& out, qint64 offset, qint64 length) const
{
    const qsizetype start = out.size();
    out.resize(start + qsizetype(length));
    qint64 done = 0;
    while (done < length) {
        const ssize_t got
            = ::pread(m_descriptor, out.data() + start + done, size_t(length - done), off_t(offset + done));
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            const QString reason = got < 0 ? qt_error_string(errno) : QStringLiteral("the file is shorter than saved");
            out.resize(start);
            return AppError(fileErrorDomain, int(FileError::Unreadable),
                QStringLiteral("A saved chunk could not be read back: ") + reason);
        }
        done += got;
    }
    return {};
}

bool SavedChunkFile::isFileAt(const QString& path, qint64 size) const
{
    struct stat held
    {
    };
    struct stat named
    {
    };
    return ::fstat(m_descriptor, &held) == 0 && ::stat(QFile::encodeName(path).constData(), &named) == 0
        && held.st_dev == named.st_dev && held.st_ino == named.st_ino && qint64(named.st_size) == size;
}

} // namespace corvane
