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

} // namespace corvane::test
