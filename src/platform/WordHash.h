#pragma once

#include <QStringView>

#include <cstring>

namespace corvane::gazetteer {

/// The hash every word list looks a word up by. A text's words are hashed once, when the text is split, and the
/// rules then ask dozens of lists about each of them without reading its letters again. The dictionaries' index is
/// hashed with it when the program is built, so both always agree.
inline quint64 hashWord(QStringView word)
{
    const char16_t* p = word.utf16();
    qsizetype n = word.size();
    quint64 h = 0x9E3779B97F4A7C15ull * quint64(n + 1);
    // Four letters at a time: most words are short, and a text's every word is hashed.
    for (; n >= 4; n -= 4, p += 4) {
        quint64 v;
        std::memcpy(&v, p, sizeof v);
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
        h ^= h >> 29;
    }
    if (n > 0) {
        quint64 v = p[0];
        if (n > 1) {
            v |= quint64(p[1]) << 16;
        }
        if (n > 2) {
            v |= quint64(p[2]) << 32;
        }
        h = (h ^ v) * 0xFF51AFD7ED558CCDull;
    }
    h ^= h >> 33;
    h *= 0xC4CEB9FE1A85EC53ull;
    h ^= h >> 33;
    return h;
}

} // namespace corvane::gazetteer
