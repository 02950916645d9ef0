#pragma once

#include "foundation/Result.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

class ObjectStore;
class SecretStore;

/// Where an integration's token lives in the secret store: the record keeps only this account
/// name (under the service `integrationTokenService`).
inline const QString integrationTokenService = QStringLiteral("Corvane Integrations");
QString integrationTokenAccount(const QString& integrationObjectId);

/// Moves tokens that earlier versions kept in `ExternalIntegration.api` into the secret store, then
/// clears the column and keeps the reference. A token whose secret could not be stored stays where
/// it was, to be moved at the next launch; returns how many were moved. GUI thread.
QCoro::Task<Result<int>> moveIntegrationTokensToSecretStore(ObjectStore& mainStore, SecretStore& secrets);

} // namespace corvane
