#include "ingest/OpenedInFolder.h"

#include <QCoreApplication>
#include <QFile>

#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <limits.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace corvane {

namespace {

AppError refusal(const QString& words)
{
    return AppError(QStringLiteral("file"), 4, words);
}

/// The real path of a folder, every link in it resolved; empty when it cannot be resolved.
QString realFolder(const QString& folder)
{
    const std::unique_ptr<char, decltype(&std::free)> resolved(
        ::realpath(QFile::encodeName(folder).constData(), nullptr), &std::free);
    return resolved ? QFile::decodeName(resolved.get()) : QString();
}

} // namespace

OpenedInFolder::OpenedInFolder(int descriptor)
    : m_descriptor(descriptor)
    , m_readPath(QStringLiteral("/proc/%1/fd/%2").arg(QCoreApplication::applicationPid()).arg(descriptor))
{ }

Result<OpenedInFolder> OpenedInFolder::open(const QString& path, const QString& folder)
{
    // Without blocking, so a pipe put in the file's place cannot hold the reader at the open.
    const int descriptor = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (descriptor < 0) {
        return refusal(errno == ENOENT ? QStringLiteral("The file does not exist.")
                                       : QStringLiteral("The file could not be opened."));
    }
    OpenedInFolder opened(descriptor);
    struct stat status
    {
    };
    if (::fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return refusal(QStringLiteral("It is no longer a plain file, so it was not read."));
    }
    // The path of what was opened, read off the open file itself: a link swapped in after this
    // open changes nothing the readers see.
    char target[PATH_MAX + 1] = {};
    const QByteArray self = QStringLiteral("/proc/self/fd/%1").arg(descriptor).toLocal8Bit();
    const ssize_t length = ::readlink(self.constData(), target, PATH_MAX);
    const QString root = realFolder(folder);
    const QString real = length > 0 ? QFile::decodeName(QByteArray(target, qsizetype(length))) : QString();
    if (root.isEmpty() || real.isEmpty()
        || !(real == root || real.startsWith(root.endsWith(u'/') ? root : root + u'/'))) {
        return refusal(QStringLiteral(
            "It became a link to a file outside the folder after the folder was listed, so it was not read."));
    }
    return opened;
}

OpenedInFolder::OpenedInFolder(OpenedInFolder&& other) noexcept
    : m_descriptor(std::exchange(other.m_descriptor, -1))
    , m_readPath(std::move(other.m_readPath))
{ }

OpenedInFolder& OpenedInFolder::operator=(OpenedInFolder&& other) noexcept
{
    if (this != &other) {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
        m_descriptor = std::exchange(other.m_descriptor, -1);
        m_readPath = std::move(other.m_readPath);
    }
    return *this;
}

OpenedInFolder::~OpenedInFolder()
{
    if (m_descriptor >= 0) {
        ::close(m_descriptor);
    }
}

} // namespace corvane
