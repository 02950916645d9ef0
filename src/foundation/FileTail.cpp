/*
 * Puts a save's new bytes into an existing file in two steps that share nothing but the tail file
 * on disk. That file holds a fixed header, the head, the guard and then the payload; stage writes
 * this layout and apply reads it back by the same offsets, so the two must change together. stage
 * does whatever may fail for want of room or permission early, and leaves the target's contents
 * and size alone. apply checks the tail and the target before its first write, then writes payload
 * and head, syncs, and only then drops the tail.
 */
#include "foundation/FileTail.h"

#include "foundation/AtomicFile.h"
#include "foundation/FileBytes.h"

#include <QFile>
#include <QIODevice>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace corvane {

namespace {

constexpr std::array<char, 8> tailMagic = { 'C', 'V', 'T', 'A', 'I', 'L', '0', '2' };
/// The magic, then where the new bytes go, the head's length and the guard's length.
constexpr qint64 tailHeaderLength = qint64(tailMagic.size()) + 3 * 8;
// 4 MiB, the most payload apply moves in one read and write, so memory use does not grow with the
// tail.
constexpr qint64 copySlice = qint64(4) << 20;

AppError fileError(FileError code, const QString& what, int error)
{
    return AppError(fileErrorDomain, int(code), what + qt_error_string(error));
}

AppError notTheStagedFile()
{
    return AppError(fileErrorDomain, int(FileError::Unreadable),
        QStringLiteral("A file of the brain no longer ends where its last save left it; the brain needs to be "
                       "indexed again."));
}

AppError notATail()
{
    return AppError(fileErrorDomain, int(FileError::Unreadable),
        QStringLiteral("A brain file's new bytes are not in the form a save writes them."));
}

/// Closes the descriptor when it goes out of scope.
class TailDescriptor
{
public:
    // O_CLOEXEC keeps the descriptor from being inherited by programs this process starts.
    TailDescriptor(const QString& path, int flags)
        : m_descriptor(::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC))
    { }
    ~TailDescriptor()
    {
        if (m_descriptor >= 0) {
            ::close(m_descriptor);
        }
    }
    // A copy would close the same descriptor twice, the second time perhaps hitting a file opened
    // since under that number.
    TailDescriptor(const TailDescriptor&) = delete;
    TailDescriptor& operator=(const TailDescriptor&) = delete;

    int get() const { return m_descriptor; }
    bool isOpen() const { return m_descriptor >= 0; }

private:
    int m_descriptor;
};

// The -1 of a failed fstat needs no separate check: callers compare it with sizes and offsets
// already known not to be negative, so it reads as a mismatch.
qint64 sizeOf(int descriptor)
{
    struct stat info
    {
    };
    return ::fstat(descriptor, &info) == 0 ? qint64(info.st_size) : -1;
}

// Lowest byte first whatever the machine's own order: 300 (0x012C) is stored as 2C 01 and six zero
// bytes.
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
        // Without the cast through unsigned char, a byte of 0x80 or more could widen as a negative
        // number and set all the higher bits.
        bits |= quint64(static_cast<unsigned char>(from[i])) << (8 * i);
    }
    return qint64(bits);
}

bool readAt(int descriptor, char* into, qint64 length, qint64 offset)
{
    return fileBytes::readAt(descriptor, into, size_t(length), off_t(offset));
}

} // namespace

Result<void> FileTail::stage(const QString& tailPath, const QString& path, const Placement& placement,
    const std::function<Result<void>(QIODevice&)>& payload)
{
    const TailDescriptor file(path, O_RDWR);
    if (!file.isOpen()) {
        return fileError(FileError::Unreadable, QStringLiteral("A file of the brain could not be opened: "), errno);
    }
    const qint64 at = placement.at;
    const qint64 headLength = placement.head.size();
    // The new bytes may not start inside the head, nor past the end, which would leave a gap. The
    // size must be exactly the one the caller planned with.
    if (at < headLength || at > placement.size || sizeOf(file.get()) != placement.size) {
        return notTheStagedFile();
    }
    // The guard is what the file holds right before the new bytes and stays as it is: not the head.
    const qint64 guarded = std::min(at - headLength, guardLength);
    QByteArray header(tailHeaderLength, '\0');
    std::memcpy(header.data(), tailMagic.data(), tailMagic.size());
    // The three numbers sit at offsets 8, 16 and 24, which makes the header 32 bytes long.
    putNumber(header.data() + tailMagic.size(), at);
    putNumber(header.data() + tailMagic.size() + 8, headLength);
    putNumber(header.data() + tailMagic.size() + 16, guarded);
    // With the new bytes going to 1000 and a 32-byte head, the guard is the 64 bytes from 936;
    // going to 40, it is only the 8 bytes from 32. Leaving the head out lets the guard still match
    // after apply has rewritten the head.
    QByteArray guard(guarded, '\0');
    if (!readAt(file.get(), guard.data(), guarded, at - guarded)) {
        return fileError(FileError::Unreadable, QStringLiteral("A file of the brain could not be read: "), errno);
    }
    qint64 length = 0;
    Result<void> written = writeFileAtomically(tailPath, [&](QIODevice& device) -> Result<void> {
        errno = 0;
        if (device.write(header) != header.size() || device.write(placement.head) != headLength
            || device.write(guard) != guard.size()) {
            return AppError(fileErrorDomain, int(FileError::WriteFailed), writeFailureReason(device));
        }
        // Measured after header, head and guard, so that length counts the payload alone.
        const qint64 before = device.pos();
        if (Result<void> put = payload(device); !put) {
            return put;
        }
        length = device.pos() - before;
        return {};
    });
    if (!written) {
        return written;
    }
    // Without the room the bytes would go in only once the save is decided, and a disk that is
    // full then leaves a decided save its files cannot show.
    if (length > 0 && ::fallocate(file.get(), FALLOC_FL_KEEP_SIZE, off_t(at), off_t(length)) != 0 && errno != EOPNOTSUPP
        && errno != ENOSYS) {
        // Kept before the removal, which may change errno. The reservation leaves the file's size
        // as it was, and a file system that cannot reserve room is no reason to fail the save.
        const int error = errno;
        QFile::remove(tailPath);
        return fileError(FileError::WriteFailed, QString(), error);
    }
    // A limit set on this process for a file's size would only be met as the bytes go in, once the
    // save is decided; a whole rewrite meets it while staging, and so does this.
    struct rlimit limit
    {
    };
    // The file's final size is what counts: a size of 1000 with 100 bytes going to 960 gives 1060.
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY
        && quint64(std::max(placement.size, at + length)) > quint64(limit.rlim_cur)) {
        QFile::remove(tailPath);
        return fileError(FileError::WriteFailed, QString(), EFBIG);
    }
    return {};
}

Result<void> FileTail::apply(const QString& tailPath, const QString& path)
{
    const TailDescriptor tail(tailPath, O_RDONLY);
    if (!tail.isOpen()) {
        return fileError(FileError::Unreadable, QStringLiteral("A brain file's new bytes could not be read: "), errno);
    }
    const qint64 tailSize = sizeOf(tail.get());
    char header[tailHeaderLength];
    if (tailSize < tailHeaderLength || !readAt(tail.get(), header, tailHeaderLength, 0)
        || std::memcmp(header, tailMagic.data(), tailMagic.size()) != 0) {
        return notATail();
    }
    const qint64 at = numberAt(header + tailMagic.size());
    const qint64 headLength = numberAt(header + tailMagic.size() + 8);
    const qint64 guarded = numberAt(header + tailMagic.size() + 16);
    // These numbers come from disk and are checked before use. The guard's limit matters most, as
    // that many bytes are read into two arrays of guardLength below.
    if (headLength < 0 || at < headLength || guarded < 0 || guarded > std::min(at - headLength, guardLength)
        || tailSize < tailHeaderLength + headLength + guarded) {
        return notATail();
    }
    const TailDescriptor file(path, O_RDWR);
    if (!file.isOpen()) {
        return fileError(FileError::Unreadable, QStringLiteral("A file of the brain could not be opened: "), errno);
    }
    const qint64 guardAt = tailHeaderLength + headLength;
    char expected[guardLength];
    char found[guardLength];
    // Only a file shorter than the start of the new bytes is refused, not one of another size: an
    // earlier apply that was cut may already have made it longer. An empty guard matches, leaving
    // the size as the only test.
    if (!readAt(tail.get(), expected, guarded, guardAt) || sizeOf(file.get()) < at
        || !readAt(file.get(), found, guarded, at - guarded) || std::memcmp(expected, found, size_t(guarded)) != 0) {
        return notTheStagedFile();
    }
    const qint64 payloadAt = guardAt + guarded;
    // No payload length is stored; whatever follows the guard is payload. A 5112-byte tail with a
    // 16-byte head and a 64-byte guard carries 5000 bytes.
    const qint64 length = tailSize - payloadAt;
    // Also used for the head later, so it is at least that long: 100 new bytes with a 512-byte
    // head take 512.
    QByteArray buffer(qsizetype(std::clamp(length, headLength, copySlice)), '\0');
    for (qint64 done = 0; done < length;) {
        const qint64 take = std::min(length - done, copySlice);
        if (!readAt(tail.get(), buffer.data(), take, payloadAt + done)) {
            return fileError(
                FileError::Unreadable, QStringLiteral("A brain file's new bytes could not be read: "), errno);
        }
        // Written at a computed position, never appended, so a repeat lands on the same bytes.
        if (!fileBytes::writeAt(file.get(), buffer.constData(), size_t(take), off_t(at + done))) {
            return fileError(FileError::WriteFailed, QString(), errno);
        }
        done += take;
    }
    // The head counts the new bytes, so it goes in after them.
    if (headLength > 0
        && (!readAt(tail.get(), buffer.data(), headLength, tailHeaderLength)
            || !fileBytes::writeAt(file.get(), buffer.constData(), size_t(headLength), 0))) {
        return fileError(FileError::WriteFailed, QString(), errno);
    }
    // The sync must come before the removal: once the tail is gone, nothing is left to repeat the
    // write from.
    if (::fsync(file.get()) != 0) {
        return fileError(FileError::WriteFailed, QString(), errno);
    }
    // A tail that is already gone counts as removed.
    if (!QFile::remove(tailPath) && QFile::exists(tailPath)) {
        return AppError(fileErrorDomain, int(FileError::WriteFailed),
            QStringLiteral("A brain file's new bytes could not be put away once written."));
    }
    return {};
}

} // namespace corvane
