#pragma once

#include <QFile>
#include <QString>

#include <sys/stat.h>

#include <cstdio>
#include <optional>

namespace corvane {

/// What tells one version of a file from another: a writer that renames a new copy into place
/// changes the inode, one that rewrites in place the size, the modification time or, should it set
/// that time back, the change time, which no writer can set.
struct FileVersion
{
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const FileVersion&) const = default;

    /// Nothing when the file cannot be looked at, a missing one included.
    static std::optional<FileVersion> of(const QString& path)
    {
        struct stat info
        {
        };
        if (::stat(QFile::encodeName(path).constData(), &info) != 0) {
            return std::nullopt;
        }
        return of(info);
    }

    /// The version of the file `file` has open, whatever its name now holds.
    static std::optional<FileVersion> of(std::FILE* file)
    {
        struct stat info
        {
        };
        if (::fstat(::fileno(file), &info) != 0) {
            return std::nullopt;
        }
        return of(info);
    }

private:
    static FileVersion of(const struct stat& info)
    {
        return FileVersion { info.st_dev, info.st_ino, info.st_size,
            qint64(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec,
            qint64(info.st_ctim.tv_sec) * 1000000000 + info.st_ctim.tv_nsec };
    }
};

} // namespace corvane
