#pragma once

#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>

namespace corvane::fileBytes {

/// Repeats `step(fd, at, bytes, offset)` (pread or pwrite) until all of `bytes` moved; false with
/// errno set otherwise (EIO when the file ended first).
template<typename Byte, typename Step> bool whole(int fd, Byte* at, std::size_t bytes, off_t offset, Step step)
{
    while (bytes > 0) {
        const ssize_t moved = step(fd, at, bytes, offset);
        if (moved < 0 && errno == EINTR) {
            continue;
        }
        if (moved <= 0) {
            if (moved == 0) {
                errno = EIO;
            }
            return false;
        }
        at += moved;
        bytes -= std::size_t(moved);
        offset += moved;
    }
    return true;
}

/// Reads exactly `bytes` at `offset`; false on a short file or an error.
inline bool readAt(int fd, void* into, std::size_t bytes, off_t offset)
{
    return whole(fd, static_cast<char*>(into), bytes, offset, ::pread);
}

/// Writes all of `bytes` at `offset`; false with errno set when they could not all be written.
inline bool writeAt(int fd, const void* from, std::size_t bytes, off_t offset)
{
    return whole(fd, static_cast<const char*>(from), bytes, offset, ::pwrite);
}

} // namespace corvane::fileBytes
