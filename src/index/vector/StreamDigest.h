#pragma once

#include <QString>

#include <array>
#include <cstddef>
#include <cstdint>

namespace corvane {

/// The xxHash64 digest (seed 0) of bytes given in pieces of any size: the same digest as of the
/// pieces joined, so a store kept in blocks is digested without a contiguous copy of it.
class StreamDigest
{
public:
    void add(const void* data, std::size_t length);
    /// The digest of every byte added so far, as 16 lower-case hex digits; more may be added after.
    QString hex() const;

private:
    void consumeStripe(const unsigned char* stripe);

    std::uint64_t m_total = 0;
    std::array<std::uint64_t, 4> m_lanes {};
    std::array<unsigned char, 32> m_pending {};
    std::size_t m_pendingSize = 0;
    bool m_started = false;
};

} // namespace corvane
