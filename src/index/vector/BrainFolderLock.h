#pragma once

#include "foundation/Result.h"

#include <QString>

#include <optional>

namespace corvane {

/// A lock on one brain folder that holds between processes as well as between threads: a lock on
/// one byte of "index.lock" in the folder, taken on a file description of its own, so that two
/// holders in one process exclude each other as two processes do, and the system lets it go when
/// its holder ends in any way, a kill included.
class BrainFolderLock
{
public:
    static inline const QString fileName = QStringLiteral("index.lock");

    enum class Purpose
    {
        /// Held alone by a save from its first write to its last: only its holder completes or
        /// undoes the copies a save leaves beside the brain's files.
        Saving,
        /// Shared by readers of the brain's files, held alone while a save puts its files in place.
        Files,
        /// Held alone by the one run that adds to or removes from the brain, from its opening to
        /// its last save: two runs on one brain would each save over what the other added.
        Writing,
    };
    enum class Mode
    {
        Shared,
        Exclusive,
    };

    /// Waits until the lock is free for `mode`. Fails only when the lock file cannot be made or
    /// locked (a read-only folder); the folder must exist.
    static Result<BrainFolderLock> acquire(const QString& folder, Purpose purpose, Mode mode);
    /// The lock when it is free now; nothing while another holder, here or in another process,
    /// keeps it from `mode`.
    static Result<std::optional<BrainFolderLock>> tryAcquire(const QString& folder, Purpose purpose, Mode mode);

    /// Leaves in the lock file who holds it (a program's name and process), for a refused holder to
    /// say whom it waits for. Only a holder of `Writing` describes itself.
    void describeHolder(const QString& holder);
    /// What the holder of `Writing` left in the folder's lock file; empty when nothing is known.
    static QString holderOf(const QString& folder);

    BrainFolderLock(BrainFolderLock&& other) noexcept;
    BrainFolderLock& operator=(BrainFolderLock&& other) noexcept;
    BrainFolderLock(const BrainFolderLock&) = delete;
    BrainFolderLock& operator=(const BrainFolderLock&) = delete;
    ~BrainFolderLock();

private:
    explicit BrainFolderLock(int descriptor)
        : m_descriptor(descriptor)
    { }
    static Result<std::optional<BrainFolderLock>> take(const QString& folder, Purpose purpose, Mode mode, bool wait);

    int m_descriptor = -1;
};

} // namespace corvane
