#include "text/KeyScrambling.h"

#include <QByteArray>

namespace corvane {

QString encryptKeyXOR(const QString& text, const QString& saltKey)
{
    QByteArray bytes = text.toUtf8();
    const QByteArray salt = saltKey.toUtf8();
    if (!salt.isEmpty()) {
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(bytes[i] ^ salt[i % salt.size()]);
        }
    }
    return QString::fromLatin1(bytes.toBase64());
}

} // namespace corvane
