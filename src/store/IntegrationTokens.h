#pragma once

#include "foundation/Result.h"

#include <QString>

#include "foundation/SecretString.h"
#include "platform/SecretStore.h"

#include <QCoro/QCoroTask>

#include <QPointer>
#include <QUuid>

namespace corvane {

class ObjectStore;

/// Where an integration's token lives in the secret store: the record keeps only this account
/// name (under the service `integrationTokenService`).
inline const QString integrationTokenService = QStringLiteral("Corvane Integrations");
QString integrationTokenAccount(const QString& integrationObjectId);

/// Where a Drive connection's sign-in (its access and refresh tokens) lives in the secret store.
inline const QString driveCredentialService = QStringLiteral("com.corvane.google-drive");
QString driveCredentialAccount(const QString& connectionId);

/// Removes every secret an integration record owns (its token, its Drive sign-in): they go with
/// the record. Failures are logged; a secret that is not there is no failure. GUI thread.
QCoro::Task<void> removeIntegrationSecrets(QPointer<SecretStore> secrets, QUuid integration);

/// Moves tokens that earlier versions kept in `ExternalIntegration.api` into the secret store, then
/// clears the column and keeps the reference. A token whose secret could not be stored stays where
/// it was, to be moved at the next launch; returns how many were moved. GUI thread.
QCoro::Task<Result<int>> moveIntegrationTokensToSecretStore(ObjectStore& mainStore, SecretStore& secrets);

/// The one way to an integration's token: the indexing run's change tests and its parsing both
/// ask here, so a token is read from one place and never kept in a record. GUI thread.
class IntegrationCredentials
{
public:
    explicit IntegrationCredentials(SecretStore* secrets);
    virtual ~IntegrationCredentials() = default;

    /// The token stored for the integration record (by its key); an empty secret when none is
    /// stored or the secret store cannot be read, which the caller treats as "not signed in".
    virtual QCoro::Task<SecretString> token(QUuid integration);

private:
    QPointer<SecretStore> m_secrets;
};

} // namespace corvane
