/*
 * Decides whether a file or web page has to be indexed again. For files, isFileChangedSync() tries
 * the cheap modification time first and hashes the contents only when that does not settle it;
 * hashLimitsFor() picks block size and timeout from the path's storage. Web pages are compared by
 * date alone. Doubt counts as changed: a missing file, a failed hash or an absent date gives true.
 */
#include "brain/indexing/ChangeDetection.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#include <linux/magic.h>
#include <sys/vfs.h>

#include <algorithm>

namespace corvane::indexing {

namespace {
AppError md5Error(Md5Error code, const QString& message)
{
    return AppError(md5ErrorDomain, int(code), message);
}

/// Whether the folder is on a disk of this machine, by the kind of file system the kernel says it is.
bool isOnLocalDisk(const QString& folder)
{
    struct statfs facts
    {
    };
    // A failed call, such as for a folder that does not exist, only means "not known to be local";
    // the caller then asks QStorageInfo.
    if (statfs(QFile::encodeName(folder).constData(), &facts) != 0) {
        return false;
    }
    switch (facts.f_type) {
    case EXT4_SUPER_MAGIC:
    case BTRFS_SUPER_MAGIC:
    case XFS_SUPER_MAGIC:
    case TMPFS_MAGIC:
    case OVERLAYFS_SUPER_MAGIC:
    case F2FS_SUPER_MAGIC:
    case RAMFS_MAGIC:
        return true;
    default:
        return false;
    }
}

bool isNetworkFileSystem(const QString& path)
{
    // Every file hashed asks this. The mount table the storage lookup reads costs a quarter of a
    // folder's indexing, where the kernel names the usual local disks in one call.
    const QString folder = QFileInfo(path).absolutePath();
    if (isOnLocalDisk(folder)) {
        return false;
    }
    const QStorageInfo storage(folder);
    if (!storage.isValid()) {
        return false;
    }
    static const QList<QByteArray> remote { "nfs", "nfs4", "cifs", "smb3", "smbfs", "sshfs", "fuse.sshfs", "afpfs",
        "9p", "fuse.rclone", "davfs", "fuse.davfs2" };
    return remote.contains(storage.fileSystemType());
}
} // namespace

bool isSlowFileSystem(const QString& path)
{
    // Lower-cased once, so each literal compared below must be lower case.
    const QString lower = path.toLower();
    if (lower.contains(u"/library/mobile documents/") || lower.contains(u"/icloud/") || lower.contains(u".icloud")) {
        return true;
    }
    if (isNetworkFileSystem(path)) {
        return true;
    }
    // These prefixes count even where the kernel reported a local disk: an ext4 drive mounted
    // under /mnt/ still gets the slow limits.
    return lower.startsWith(u"/volumes/") || lower.startsWith(u"//") || lower.startsWith(u"smb://")
        || lower.startsWith(u"afp://") || lower.startsWith(u"/media/") || lower.startsWith(u"/mnt/");
}

HashLimits hashLimitsFor(const QString& path)
{
    HashLimits limits;
    if (isSlowFileSystem(path)) {
        limits.blockSize = 262'144;
        limits.timeout = std::chrono::milliseconds(60'000);
    }
    return limits;
}

Result<QByteArray> computeMD5Sync(const QString& path, const HashLimits& limits)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return md5Error(Md5Error::FileNotFound, QStringLiteral("File not found: ") + path);
    }
    QCryptographicHash hash(QCryptographicHash::Md5);
    QElapsedTimer clock;
    clock.start();
    // A small file's block is small: a block of a megabyte for each of thousands of notes is
    // mapped and unmapped each time.
    const qint64 blockSize = std::min(limits.blockSize, std::max<qint64>(file.size() + 1, 65'536));
    // With the default limits a 10-byte file gets a block of 65,536 bytes, a 200,000-byte file
    // 200,001 and a 5 MB file 1,048,576. The floor of 1 matters when limits.blockSize is zero or
    // less: a zero-length read would look like the end of the file.
    QByteArray block(qsizetype(std::max<qint64>(1, blockSize)), Qt::Uninitialized);
    qint64 total = 0;
    while (true) {
        const qint64 read = file.read(block.data(), block.size());
        if (read < 0) {
            return md5Error(Md5Error::ReadError,
                QStringLiteral("File read error: ") + path + QStringLiteral(". Error: ") + file.errorString());
        }
        if (read == 0) {
            break;
        }
        total += read;
        // Counted from the bytes actually read, so a file that grows meanwhile is still stopped;
        // exactly maxBytes passes, one byte more fails.
        if (total > limits.maxBytes) {
            return md5Error(Md5Error::TooLarge, QStringLiteral("File too large for MD5 calculation: ") + path);
        }
        hash.addData(QByteArrayView(block.constData(), read));
        // Checked between blocks so that the work itself stops, not only the wait for it.
        if (clock.elapsed() > limits.timeout.count()) {
            // The limit is tested after each block, the last included, so a file whose final block
            // ends late gives this error although all of it was read.
            return md5Error(Md5Error::TimedOut,
                QStringLiteral("MD5 calculation timed out for file: ") + path
                    + QStringLiteral(". File may be on slow storage or very large."));
        }
    }
    return hash.result();
}

QCoro::Task<Result<QByteArray>> md5FileAsync(QString path)
{
    print("Calculating MD5 for a file");
    // The limits are worked out inside the offloaded call because finding them queries the file
    // system, which can block.
    auto hashing = offload([path] { return computeMD5Sync(path, hashLimitsFor(path)); });
    co_return co_await std::move(hashing);
}

bool isFileChangedSync(
    const std::optional<QByteArray>& storedMd5, const std::optional<QDateTime>& lastUpdate, const QString& path)
{
    const QFileInfo info(path);
    if (!info.exists()) {
        print("Error checking file: it cannot be read");
        return true;
    }
    const QDateTime modified = info.lastModified();
    // Equal times count as unchanged: stored 10:00:00 and modified 10:00:00 skips hashing,
    // modified 10:00:01 does not.
    if (lastUpdate && modified.isValid() && *lastUpdate >= modified) {
        print("No changes in file as per metadata");
        return false;
    }
    Result<QByteArray> digest = computeMD5Sync(path, hashLimitsFor(path));
    if (!digest) {
        print(
            QStringLiteral("Error checking file, hashing failed with code ") + QString::number(digest.error().code()));
        return true;
    }
    // Without a stored digest there is nothing to compare with, so the file counts as changed.
    return !storedMd5 || *storedMd5 != *digest;
}

bool isPageDateChanged(const std::optional<QDateTime>& stored, const std::optional<QDateTime>& page)
{
    if (!stored || !page || !stored->isValid() || !page->isValid()) {
        return true;
    }
    // Both are converted to local time before the day is taken: 23:50 and 00:10 the next day
    // differ, 00:10 and 23:50 of one day do not.
    return stored->toLocalTime().date() != page->toLocalTime().date();
}

} // namespace corvane::indexing
