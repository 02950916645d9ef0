#pragma once

#include "foundation/Result.h"
#include "vocabulary/AIProviderEnum.h"

#include "foundation/SyncedKeyValueStore.h"
#include "platform/SecretStore.h"

#include <QPointer>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace corvane {

struct ApiKeyStores;
struct ProviderMeta;

/// Where saved provider connections live: the records in the secret store, their list (and the
/// clear-text records of earlier versions) in the synced store. Both belong to the GUI thread.
/// Guarded: the long-lived holders (the provider factory, the checks) may resume after a keychain
/// wait when the program that owned the stores is gone, and must then find nothing.
struct ProviderConnectionStores
{
    QPointer<SecretStore> secrets;
    QPointer<SyncedKeyValueStore> keyValues;
};

namespace aiProvider {

/// The provider's saved connection, or nothing when none is saved. Every call reads the stores
/// afresh through a new manager: a key the user has just changed is the one used.
QCoro::Task<std::optional<ProviderMeta>> getProviderMeta(AIProviderEnum provider, ProviderConnectionStores stores);
/// The same as `getProviderMeta`, under the name the key panes use.
QCoro::Task<std::optional<ProviderMeta>> getAPIMetaStored(AIProviderEnum provider, ProviderConnectionStores stores);
/// The saved key, empty when no connection is saved; see `checkedAPIKey`.
QCoro::Task<Result<QString>> getAPIKey(AIProviderEnum provider, ProviderConnectionStores stores);
/// The saved endpoint as the user entered it, empty when no connection is saved.
QCoro::Task<QString> getAPIurl(AIProviderEnum provider, ProviderConnectionStores stores);

/// A key as it may be sent: white space around it removed. A key holding a line break is refused
/// with an error naming the provider (never the key), because it would split the header it is
/// sent in.
Result<QString> checkedAPIKey(AIProviderEnum provider, const QString& key);

} // namespace aiProvider

namespace aiEngineKeys {
/// The key saved for the row under its settings name (the secret store's entry, else a clear copy
/// of an earlier version not moved yet), trimmed; empty when none is saved.
QCoro::Task<Result<QString>> getAPIKey(AiEngineKeys row, ApiKeyStores stores);
} // namespace aiEngineKeys

} // namespace corvane
