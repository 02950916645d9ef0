#pragma once

#include <QChar>
#include <QtGlobal>

#include <bit>
#include <cstring>

namespace corvane {

/// Where the run of ASCII letters that starts at `from` ends (with `alsoDigitsAndUnderscore`, of ASCII letters,
/// digits and "_"), at most at `size`. The scanners of long texts pass over every word of a text so; four units
/// are told at once, each 16-bit lane's class read from the top bits of two sums.
template<bool alsoDigitsAndUnderscore = false>
inline qsizetype asciiWordEnd(const QChar* units, qsizetype from, qsizetype size)
{
    const char16_t* p = reinterpret_cast<const char16_t*>(units);
    constexpr quint64 lanes = 0x0001000100010001ull;
    // Whether the bit 7 of each lane says so, for lanes below 0x80: `x` lies in `low`..`high`.
    const auto within = [](quint64 x, char16_t low, char16_t high) {
        return (x + (0x80 - low) * lanes) & ~(x + (0x80 - high - 1) * lanes) & (0x80 * lanes);
    };
    qsizetype k = from;
    for (; k + 4 <= size; k += 4) {
        quint64 v;
        std::memcpy(&v, p + k, sizeof v);
        // A letter in either case lies in "a".."z" once its 0x20 bit is set.
        quint64 word = within(v | (0x20 * lanes), u'a', u'z');
        if constexpr (alsoDigitsAndUnderscore) {
            const quint64 notUnderscore = (v ^ (u'_' * lanes)) + 0x7F * lanes;
            word |= within(v, u'0', u'9') | (~notUnderscore & (0x80 * lanes));
        }
        // The run ends at the lowest lane that holds no word unit: its place is read off the bits rather than
        // the group's units read again one by one, as most words end within a group. A unit beyond ASCII ends
        // the run too; the sums carry out of its lane into those above it only, which lie past the end.
        const quint64 ends = (~word & (0x80 * lanes)) | (v & (0xFF80 * lanes));
        if (ends != 0) {
            return k + std::countr_zero(ends) / 16;
        }
    }
    const auto isWordUnit = [](char16_t u) {
        return ((u | 0x20) >= u'a' && (u | 0x20) <= u'z')
            || (alsoDigitsAndUnderscore && ((u >= u'0' && u <= u'9') || u == u'_'));
    };
    while (k < size && p[k] < 0x80 && isWordUnit(p[k])) {
        ++k;
    }
    return k;
}

/// Where the first unit from `from` on that lies in `low`..`high` (ASCII) or beyond ASCII is, at most at `size`. The
/// scans for written numbers pass over a text's letters and blanks so, four units at a time as `asciiWordEnd` tells
/// them; what a unit beyond ASCII is, is left to the caller.
template<char16_t low, char16_t high>
inline qsizetype nextInRangeOrWide(const QChar* units, qsizetype from, qsizetype size)
{
    static_assert(low <= high && high < 0x80);
    const char16_t* p = reinterpret_cast<const char16_t*>(units);
    constexpr quint64 lanes = 0x0001000100010001ull;
    qsizetype k = from;
    for (; k + 4 <= size; k += 4) {
        quint64 v;
        std::memcpy(&v, p + k, sizeof v);
        // Bit 7 of a lane below 0x80 says it lies in the range; a lane beyond ASCII has bits above it, and the
        // carries out of its lane reach only the lanes past it.
        const quint64 found
            = ((v + (0x80 - low) * lanes) & ~(v + (0x80 - high - 1) * lanes) & (0x80 * lanes)) | (v & (0xFF80 * lanes));
        if (found != 0) {
            return k + std::countr_zero(found) / 16;
        }
    }
    while (k < size && p[k] < 0x80 && !(p[k] >= low && p[k] <= high)) {
        ++k;
    }
    return k;
}

} // namespace corvane
