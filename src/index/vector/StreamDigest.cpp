/*
 * Computes xxHash64 with seed 0 over bytes that arrive in pieces. Input is cut into 32-byte
 * stripes that update four running lanes, and an unfinished stripe waits in the pending buffer for
 * the next call. The hex step folds lanes, total length and waiting bytes into a local value, so
 * it leaves the state alone and adding can go on.
 */
#include "index/vector/StreamDigest.h"

#include <algorithm>
#include <cstring>

namespace corvane {

namespace {

constexpr std::uint64_t prime1 = 0x9E3779B185EBCA87ULL;
constexpr std::uint64_t prime2 = 0xC2B2AE3D27D4EB4FULL;
constexpr std::uint64_t prime3 = 0x165667B19E3779F9ULL;
constexpr std::uint64_t prime4 = 0x85EBCA77C2B2AE63ULL;
constexpr std::uint64_t prime5 = 0x27D4EB2F165667C5ULL;

constexpr std::uint64_t rotl(std::uint64_t value, int bits)
{
    return (value << bits) | (value >> (64 - bits));
}

std::uint64_t load64(const unsigned char* p)
{
    // Copied rather than cast, because `p` may have any alignment.
    std::uint64_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

std::uint32_t load32(const unsigned char* p)
{
    std::uint32_t value;
    std::memcpy(&value, p, sizeof value);
    return value;
}

constexpr std::uint64_t round(std::uint64_t acc, std::uint64_t input)
{
    return rotl(acc + input * prime2, 31) * prime1;
}

constexpr std::uint64_t mergeRound(std::uint64_t acc, std::uint64_t value)
{
    return (acc ^ round(0, value)) * prime1 + prime4;
}

} // namespace

void StreamDigest::consumeStripe(const unsigned char* stripe)
{
    // The lanes are seeded only at the first full stripe, so `m_started` also tells `hex` whether
    // 32 bytes ever came.
    if (!m_started) {
        m_lanes = { prime1 + prime2, prime2, 0, 0 - prime1 };
        m_started = true;
    }
    for (std::size_t lane = 0; lane < m_lanes.size(); ++lane) {
        m_lanes[lane] = round(m_lanes[lane], load64(stripe + 8 * lane));
    }
}

void StreamDigest::add(const void* data, std::size_t length)
{
    const auto* p = static_cast<const unsigned char*>(data);
    m_total += length;
    // With 20 bytes waiting and 50 given, 12 complete the stripe, 32 are consumed in place and 6
    // wait.
    if (m_pendingSize > 0) {
        const std::size_t taken = std::min(length, m_pending.size() - m_pendingSize);
        std::memcpy(m_pending.data() + m_pendingSize, p, taken);
        m_pendingSize += taken;
        p += taken;
        length -= taken;
        // Still short of a stripe: going on would reset `m_pendingSize` to 0 and lose the bytes
        // gathered.
        if (m_pendingSize < m_pending.size()) {
            return;
        }
        consumeStripe(m_pending.data());
        m_pendingSize = 0;
    }
    for (; length >= m_pending.size(); p += m_pending.size(), length -= m_pending.size()) {
        consumeStripe(p);
    }
    std::memcpy(m_pending.data(), p, length);
    m_pendingSize = length;
}

QString StreamDigest::hex() const
{
    std::uint64_t hash = prime5;
    if (m_started) {
        const auto& [v1, v2, v3, v4] = m_lanes;
        hash = rotl(v1, 1) + rotl(v2, 7) + rotl(v3, 12) + rotl(v4, 18);
        for (std::uint64_t lane : m_lanes) {
            hash = mergeRound(hash, lane);
        }
    }
    hash += m_total;
    const unsigned char* p = m_pending.data();
    const unsigned char* const end = p + m_pendingSize;
    // The waiting bytes go in by eights, then a four, then singly: 23 bytes make two eights, one
    // four and three singles.
    for (; p + 8 <= end; p += 8) {
        hash = rotl(hash ^ round(0, load64(p)), 27) * prime1 + prime4;
    }
    if (p + 4 <= end) {
        hash = rotl(hash ^ (std::uint64_t(load32(p)) * prime1), 23) * prime2 + prime3;
        p += 4;
    }
    for (; p < end; ++p) {
        hash = rotl(hash ^ (std::uint64_t(*p) * prime5), 11) * prime1;
    }
    hash ^= hash >> 33;
    hash *= prime2;
    hash ^= hash >> 29;
    hash *= prime3;
    hash ^= hash >> 32;
    return QStringLiteral("%1").arg(hash, 16, 16, QLatin1Char('0'));
}

} // namespace corvane
