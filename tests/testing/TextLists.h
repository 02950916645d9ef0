#pragma once

#include <QStringList>

#include <initializer_list>

namespace corvane::test {

/// An expected list of texts written as plain literals (the build forbids implicit conversion
/// from C strings).
inline QStringList texts(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* item : items) {
        out << QString::fromUtf8(item);
    }
    return out;
}

/// `count` characters as the user sees them; every tenth is a family emoji, several code points
/// that count once.
inline QString graphemeSample(int count)
{
    QString text;
    for (int i = 0; i < count; ++i) {
        text += i % 10 == 0 ? QStringLiteral("👨‍👩‍👧") : QStringLiteral("a");
    }
    return text;
}

} // namespace corvane::test
