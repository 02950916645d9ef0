#include "index/vector/BrainFolderLock.h"

#include "foundation/AtomicFile.h"

#include <QFile>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>
#include <utility>

namespace corvane {

namespace {

/// Enough for a program's name and its process number.
constexpr qsizetype holderLength = 200;

AppError lockError(int error)
{
    return AppError(fileErrorDomain, int(FileError::WriteFailed),
        QStringLiteral("The brain's files could not be locked: ") + qt_error_string(error));
}

} // namespace

Result<std::optional<BrainFolderLock>> BrainFolderLock::take(
    const QString& folder, Purpose purpose, Mode mode, bool wait)
{
    const QByteArray path = QFile::encodeName(folder + u'/' + fileName);
    const int descriptor = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return lockError(errno);
    }
    // Locks of the file description, not of the process: a lock of the process would be shared by
    // every thread and dropped when any of them closed the file.
    struct flock range
    {
    };
    range.l_type = mode == Mode::Shared ? F_RDLCK : F_WRLCK;
    range.l_whence = SEEK_SET;
    range.l_start = off_t(purpose);
    range.l_len = 1;
    int done = -1;
    do {
        done = ::fcntl(descriptor, wait ? F_OFD_SETLKW : F_OFD_SETLK, &range);
    } while (done != 0 && errno == EINTR);
    if (done != 0) {
        const int error = errno;
        ::close(descriptor);
        if (!wait && (error == EAGAIN || error == EACCES)) {
            return std::optional<BrainFolderLock> {};
        }
        return lockError(error);
    }
    return std::optional<BrainFolderLock>(BrainFolderLock(descriptor));
}

Result<BrainFolderLock> BrainFolderLock::acquire(const QString& folder, Purpose purpose, Mode mode)
{
    Result<std::optional<BrainFolderLock>> taken = take(folder, purpose, mode, true);
    if (!taken) {
        return taken.error();
    }
    return std::move(**taken);
}

Result<std::optional<BrainFolderLock>> BrainFolderLock::tryAcquire(const QString& folder, Purpose purpose, Mode mode)
{
    return take(folder, purpose, mode, false);
}

void BrainFolderLock::describeHolder(const QString& holder)
{
    if (m_descriptor < 0) {
        return;
    }
    // The locks hold byte ranges whatever the file holds, so the words can be rewritten freely.
    const QByteArray words = holder.left(holderLength).toUtf8();
    if (::ftruncate(m_descriptor, 0) == 0) {
        static_cast<void>(::pwrite(m_descriptor, words.constData(), size_t(words.size()), 0));
    }
}

QString BrainFolderLock::holderOf(const QString& folder)
{
    QFile file(folder + u'/' + fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return QString::fromUtf8(file.read(holderLength * 4)).trimmed();
}

BrainFolderLock::BrainFolderLock(BrainFolderLock&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
{ }

BrainFolderLock& BrainFolderLock::operator=(BrainFolderLock&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = std::exchange(other.m_descriptor, -1);
    }
    return *this;
}

BrainFolderLock::~BrainFolderLock()
{
    // Closing the only description of the lock lets it go.
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

} // namespace corvane
