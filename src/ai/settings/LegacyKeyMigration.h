#pragma once

#include "foundation/Result.h"

#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <memory>

namespace corvane {

class SecretStore;
class SyncedKeyValueStore;
class UserDefaults;

/// Where API keys have been kept: the secret store now; the user defaults and the synced store, in
/// clear, in earlier versions. Held shared so that work started at launch may outlive its caller.
/// `defaults` and `synced` may be null (nothing is read from a missing store).
struct ApiKeyStores
{
    std::shared_ptr<SecretStore> secrets;
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<SyncedKeyValueStore> synced;
};

/// What one run did, by settings name; values never appear here.
struct LegacyKeyMigrationReport
{
    /// Now in the secret store and gone from the plain stores.
    QStringList moved;
    /// Clear copies removed without moving them: empty, or the secret store already held a key.
    QStringList dropped;
    /// Left where they were; the debug log says why.
    QStringList leftInPlace;
};

/// Moves the API keys that earlier versions kept in clear into the secret store, one entry per
/// settings name (account "openAIKey", …, service `secretService`), and removes the clear copies.
///
/// A copy is removed only once the secret store holds the key across sessions: when the secret
/// store fails, keeps secrets for this session only, or the value is not text or holds a line
/// break, everything stays as it was and the debug log gets the reason (never the value). A run
/// over stores that hold no clear keys changes nothing, so it runs at every launch. Runs on the
/// thread of the stores (the GUI thread).
class LegacyKeyMigration
{
public:
    /// Every settings name an API key has been stored under: the key settings of the provider
    /// vocabulary and of the classic key pane.
    static QStringList keyNames();

    static QCoro::Task<LegacyKeyMigrationReport> run(ApiKeyStores stores);

    /// The key saved under a settings name: the secret store's entry, else a clear copy that could
    /// not be moved yet; trimmed, empty when there is none. A key holding a line break is refused.
    static QCoro::Task<Result<QString>> readKey(ApiKeyStores stores, QString name);

    static inline const QString secretService = QStringLiteral("Corvane");
};

} // namespace corvane
