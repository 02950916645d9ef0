#pragma once

#include "foundation/Result.h"
#include "vocabulary/AIProviderEnum.h"

#include <QByteArray>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <map>
#include <optional>

namespace corvane {

class SecretStore;
class SyncedKeyValueStore;

/// A saved provider connection: the endpoint as the user entered it and the API key.
struct ProviderMeta
{
    QString chatURL;
    QString apiKey;

    QByteArray toJson() const;
    /// Both members are required strings; anything else gives nothing.
    static std::optional<ProviderMeta> fromJson(const QByteArray& json);
    bool operator==(const ProviderMeta&) const = default;
};

/// Saves one connection per provider in the secret store (account "<key>_<provider>") and lists
/// the saved ones in the synced key-value store ("<key>_AllProviders", names only, no secrets).
///
/// Connections that earlier versions kept in clear in the synced store are read once, moved into
/// the secret store and removed from the synced store. Saves are read-modify-writes of the list:
/// callers run one at a time. Runs on the thread of the stores (the GUI thread). A call still
/// waiting on the keychain when the program takes its stores down ends with nothing (or false)
/// and touches neither store.
class ProviderMetaManager
{
public:
    ProviderMetaManager(QString key, SecretStore* secrets, SyncedKeyValueStore* keyValues);

    /// False when the secret store refused the connection (nothing was listed then).
    QCoro::Task<bool> saveSelection(ProviderMeta meta, QString provider);
    QCoro::Task<std::optional<ProviderMeta>> getSelection(QString provider);
    /// Record name ("ProviderMetaManager_OpenAI") to connection; unreadable records are left out.
    QCoro::Task<std::map<QString, ProviderMeta>> getAllSelections();
    QStringList getListOfFunctions() const;

    /// The connection saved for a provider of the vocabulary (under its raw value), or nothing.
    QCoro::Task<std::optional<ProviderMeta>> getProviderMeta(AIProviderEnum type);

    static inline const QString secretService = QStringLiteral("Corvane");
    /// The prefix every manager of the program is made with.
    static inline const QString defaultKey = QStringLiteral("ProviderMetaManager");

private:
    QCoro::Task<std::optional<ProviderMeta>> readRecord(QString name);

    QString m_key;
    // Guarded: a read started at launch may still be waiting on the keychain when the program goes.
    QPointer<SecretStore> m_secrets;
    QPointer<SyncedKeyValueStore> m_keyValues;
};

} // namespace corvane
