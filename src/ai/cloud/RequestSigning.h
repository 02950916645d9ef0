#pragma once

#include <QByteArray>
#include <QString>

namespace corvane::requestSigning {

/// What a signature covers: the user's unique key, the time in milliseconds since 1970 (UTC) and
/// the body's SHA-256 in lower-case hex, joined by ":".
QByteArray signedMessage(const QString& uniqueKey, qint64 timestampMs, const QByteArray& body);

/// HMAC-SHA256 of `signedMessage(...)` under `key`, as standard Base64 with padding (44 characters).
QByteArray signature(const QString& uniqueKey, qint64 timestampMs, const QByteArray& body, const QByteArray& key);

} // namespace corvane::requestSigning
