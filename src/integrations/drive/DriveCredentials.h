#pragma once

#include "foundation/Result.h"
#include "foundation/SecretString.h"

#include <QCoro/QCoroTask>

#include <QDateTime>
#include <QPointer>

#include <optional>

namespace corvane {

class SecretStore;

/// The tokens of one Drive connection.
struct DriveCredentials
{
    SecretString accessToken;
    SecretString refreshToken;
    QDateTime expiresAt;
    QString tokenType = QStringLiteral("Bearer");

    /// Expired, or within a minute of it.
    bool isExpired(const QDateTime& now) const { return !expiresAt.isValid() || now.secsTo(expiresAt) < 60; }
};

/// One Drive connection's tokens in the secret store (one entry per connection, by its id). The
/// connection id is required: without one nothing is read or written.
class DriveCredentialStore
{
public:
    static const QString service;

    DriveCredentialStore(SecretStore* secrets, QString connectionId);
    const QString& connectionId() const { return m_connectionId; }

    /// The stored tokens; nothing when none are stored or what is stored cannot be read.
    QCoro::Task<std::optional<DriveCredentials>> load() const;
    /// Replaces the stored tokens; the old entry is only ever overwritten by a complete new one.
    QCoro::Task<Result<void>> save(DriveCredentials credentials) const;
    QCoro::Task<Result<void>> remove() const;

private:
    QString account() const;

    QPointer<SecretStore> m_secrets;
    QString m_connectionId;
};

} // namespace corvane
