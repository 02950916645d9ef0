#pragma once

#include "foundation/Result.h"
#include "foundation/SecretString.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

class SecretStore;

/// The user's access key for the maker's service is a setting, but a credential: it lives in the
/// secret store under this service and account name, never in the settings file. Until the user
/// sets one it is empty.
inline const QString accessKeyCorvaneAIService = QStringLiteral("Corvane");
inline const QString accessKeyCorvaneAI = QStringLiteral("accessKeyCorvaneAI");

/// The stored access key, or the empty key when none is stored; a keyring failure is a failure.
QCoro::Task<Result<SecretString>> readAccessKeyCorvaneAI(SecretStore& secrets);

} // namespace corvane
