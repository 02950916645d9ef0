/*
 * Joins a key, a time and the hash of a body into one message and signs it, so the signature
 * depends on all three.
 */
#include "ai/cloud/RequestSigning.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

namespace corvane::requestSigning {

QByteArray signedMessage(const QString& uniqueKey, qint64 timestampMs, const QByteArray& body)
{
    // An empty body still adds its 64 hex digits.
    return uniqueKey.toUtf8() + ':' + QByteArray::number(timestampMs) + ':'
        + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex();
}

QByteArray signature(const QString& uniqueKey, qint64 timestampMs, const QByteArray& body, const QByteArray& key)
{
    return QMessageAuthenticationCode::hash(
        signedMessage(uniqueKey, timestampMs, body), key, QCryptographicHash::Sha256)
        .toBase64();
}

} // namespace corvane::requestSigning
