/*
 * Adds rows to a store file in two steps, with a tail file carrying them from one to the other.
 * Staging writes a header, a copy of the store's bytes just before the join and the caller's
 * payload, then reserves disk room in the store. Applying reads that header back, compares the
 * copied bytes with the store and copies the payload to the recorded offset. The tail is removed
 * last, so while it exists the second step can be run again from the start.
 */
#include "index/document/ChunkFileTail.h"

#include "foundation/AtomicFile.h"
#include "index/vector/FileBytes.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr std::array<char, 8> magic = { 'C', 'V', 'T', 'A', 'I', 'L', '0', '1' };
/// The magic, the offset the rows go to and the guard's length.
constexpr qint64 headerLength = qint64(magic.size()) + 8 + 8;
// Bounds the memory a copy takes: a payload of 10 MiB goes over in slices of 4, 4 and 2 MiB.
constexpr qint64 copySlice = qint64(4) << 20;

AppError fileError(FileError code, const QString& what, int error)
{
    return AppError(fileErrorDomain, int(code), what + qt_error_string(error));
}

// Shared by both steps: staging returns it when the store's size is not the expected one, applying
// when the store is too short or its guard bytes differ.
AppError notTheStagedFile()
{
    return AppError(fileErrorDomain, int(FileError::Unreadable),
        QStringLiteral("The chunk store no longer ends where its last save left it; the brain needs to be "
                       "indexed again."));
}

/// Closes the descriptor when it goes out of scope.
class Descriptor
{
public:
    explicit Descriptor(int descriptor)
        : m_descriptor(descriptor)
    { }
    // A failed open is held as a negative number, which must not reach close.
    ~Descriptor()
    {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    // A copy would close the same number twice, and by then it could belong to another file.
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

Descriptor openFile(const QString& path, int flags)
{
    return Descriptor(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC));
}

// Gives -1 when the size cannot be read; callers need no separate check, since -1 fails each of
// their size comparisons.
qint64 sizeOf(int descriptor)
{
    struct stat info
    {
    };
    return ::fstat(descriptor, &info) == 0 ? qint64(info.st_size) : -1;
}

// Writes the lowest byte first whatever the machine's byte order: 258 becomes 2, 1 and six zeros.
void putNumber(char* into, qint64 value)
{
    const quint64 bits = quint64(value);
    for (int i = 0; i < 8; ++i) {
        into[i] = char((bits >> (8 * i)) & 0xFF);
    }
}

qint64 numberAt(const char* from)
{
    quint64 bits = 0;
    for (int i = 0; i < 8; ++i) {
        // Without the cast to unsigned char, a byte from 0x80 up could be sign-extended and set
        // all the higher bits.
        bits |= quint64(static_cast<unsigned char>(from[i])) << (8 * i);
    }
    return qint64(bits);
}

} // namespace

// The tail is written before the room is reserved, because the payload's length is known only once
// it has been written. The reservation keeps the store's reported size, so the store still
// measures `at` + 1 and can be staged again.
Result<void> ChunkFileTail::stage(const QString& tailPath, const QString& storePath, qint64 at,
    const std::function<Result<void>(QIODevice&)>& payload)
{
    const Descriptor store = openFile(storePath, O_RDWR);
    if (!store.isOpen()) {
        return fileError(FileError::Unreadable, QStringLiteral("The chunk store could not be opened: "), errno);
    }
    // With `at` 1000 the store must measure exactly 1001 bytes. An `at` of 0 is refused too, so
    // there is always at least one byte to guard.
    if (at < 1 || sizeOf(store.get()) != at + 1) {
        return notTheStagedFile();
    }
    // A store with fewer than 64 bytes before the join is guarded whole: `at` 10 gives a guard of
    // 10 bytes read from offset 0.
    const qint64 guarded = std::min(at, guardLength);
    QByteArray header(headerLength, '\0');
    std::memcpy(header.data(), magic.data(), magic.size());
    putNumber(header.data() + magic.size(), at);
    putNumber(header.data() + magic.size() + 8, guarded);
    QByteArray guard(guarded, '\0');
    if (!fileBytes::readAt(store.get(), guard.data(), size_t(guarded), off_t(at - guarded))) {
        return fileError(FileError::Unreadable, QStringLiteral("The chunk store could not be read: "), errno);
    }
    qint64 length = 0;
    Result<void> written = writeFileAtomically(tailPath, [&](QIODevice& device) -> Result<void> {
        errno = 0;
        if (device.write(header) != header.size() || device.write(guard) != guard.size()) {
            return AppError(fileErrorDomain, int(FileError::WriteFailed), writeFailureReason(device));
        }
        const qint64 before = device.pos();
        if (Result<void> put = payload(device); !put) {
            return put;
        }
        // Counts the payload alone, without header and guard, as only these bytes will take room
        // in the store.
        length = device.pos() - before;
        return {};
    });
    if (!written) {
        return written;
    }
    // Without the room the rows would go in only once the save is decided, and a disk that is
    // full then leaves a decided save its files cannot show.
    if (length > 0 && ::fallocate(store.get(), FALLOC_FL_KEEP_SIZE, off_t(at), off_t(length)) != 0
        && errno != EOPNOTSUPP && errno != ENOSYS) {
        // Kept before the removal, which may itself change errno. The tail goes because a failed
        // stage must not leave one that could be applied.
        const int error = errno;
        QFile::remove(tailPath);
        return fileError(FileError::WriteFailed, QString(), error);
    }
    return {};
}

Result<void> ChunkFileTail::apply(const QString& tailPath, const QString& storePath)
{
    const Descriptor tail = openFile(tailPath, O_RDONLY);
    if (!tail.isOpen()) {
        return fileError(
            FileError::Unreadable, QStringLiteral("A saved chunk store's new rows could not be read: "), errno);
    }
    const qint64 tailSize = sizeOf(tail.get());
    char header[headerLength];
    if (tailSize < headerLength || !fileBytes::readAt(tail.get(), header, size_t(headerLength), off_t(0))
        || std::memcmp(header, magic.data(), magic.size()) != 0) {
        return AppError(fileErrorDomain, int(FileError::Unreadable),
            QStringLiteral("A saved chunk store's new rows are not in the form a save writes them."));
    }
    const qint64 at = numberAt(header + magic.size());
    const qint64 guarded = numberAt(header + magic.size() + 8);
    // These limits come before any use of the numbers: `guarded` sizes reads into the 64-byte
    // arrays below, and `at` - `guarded` must not fall before the start of the store.
    if (at < 1 || guarded < 0 || guarded > std::min(at, guardLength) || tailSize < headerLength + guarded) {
        return AppError(fileErrorDomain, int(FileError::Unreadable),
            QStringLiteral("A saved chunk store's new rows are not in the form a save writes them."));
    }
    const Descriptor store = openFile(storePath, O_RDWR);
    if (!store.isOpen()) {
        return fileError(FileError::Unreadable, QStringLiteral("The chunk store could not be opened: "), errno);
    }
    // The store may be longer than `at` + 1 here, since an earlier attempt may have written part
    // of the rows. Only a store shorter than `at` is refused, and the guard bytes lie before the
    // rows, so a repeat still finds them unchanged.
    char expected[guardLength];
    char found[guardLength];
    if (!fileBytes::readAt(tail.get(), expected, size_t(guarded), off_t(headerLength)) || sizeOf(store.get()) < at
        || !fileBytes::readAt(store.get(), found, size_t(guarded), off_t(at - guarded))
        || std::memcmp(expected, found, size_t(guarded)) != 0) {
        return notTheStagedFile();
    }
    const qint64 length = tailSize - headerLength - guarded;
    QByteArray buffer(qsizetype(std::min(length, copySlice)), '\0');
    for (qint64 done = 0; done < length;) {
        const qint64 take = std::min(length - done, copySlice);
        if (!fileBytes::readAt(tail.get(), buffer.data(), size_t(take), off_t(headerLength + guarded + done))) {
            return fileError(
                FileError::Unreadable, QStringLiteral("A saved chunk store's new rows could not be read: "), errno);
        }
        if (!fileBytes::writeAt(store.get(), buffer.constData(), size_t(take), off_t(at + done))) {
            return fileError(FileError::WriteFailed, QString(), errno);
        }
        done += take;
    }
    // The rows must be on disk before the tail goes; otherwise a power cut could lose both copies.
    if (::fsync(store.get()) != 0) {
        return fileError(FileError::WriteFailed, QString(), errno);
    }
    // A tail that is already gone counts as removed; only one that still exists is an error.
    if (!QFile::remove(tailPath) && QFile::exists(tailPath)) {
        return AppError(fileErrorDomain, int(FileError::WriteFailed),
            QStringLiteral("A saved chunk store's new rows could not be put away once written."));
    }
    return {};
}

} // namespace corvane
