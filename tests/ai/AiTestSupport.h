#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <nlohmann/json.hpp>

namespace corvane::test {

/// A recorded wire body from tests/data/ai/, without its trailing line break.
inline QByteArray aiFixture(const char* relativePath)
{
    QFile file(QStringLiteral(CORVANE_TEST_DATA_DIR "/ai/") + QString::fromUtf8(relativePath));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll().trimmed();
}

inline nlohmann::json jsonOf(const QByteArray& bytes)
{
    return nlohmann::json::parse(bytes.constBegin(), bytes.constEnd());
}

} // namespace corvane::test
