#include "store/IntegrationTokens.h"

#include "foundation/DebugLog.h"
#include "platform/SecretStore.h"
#include "store/ObjectStore.h"

#include <QPointer>

namespace corvane {

namespace {
// The legacy column seen on its own, so the normal record never carries a token in memory.
struct ExternalIntegrationLegacyToken
{
    static constexpr const char* entityName = "ExternalIntegration";
    QUuid objectId;
    std::optional<QString> api;
    std::optional<QString> apiSecretRef;

    template<typename Self, typename V> static void fields(Self& r, V&& v)
    {
        v("api", r.api);
        v("apiSecretRef", r.apiSecretRef);
    }
};
} // namespace

QString integrationTokenAccount(const QString& integrationObjectId)
{
    return QStringLiteral("ExternalIntegration.api.") + integrationObjectId;
}

QString driveCredentialAccount(const QString& connectionId)
{
    return QStringLiteral("credentials-") + connectionId;
}

QCoro::Task<void> removeIntegrationSecrets(QPointer<SecretStore> secrets, QUuid integration)
{
    const QString id = integration.toString(QUuid::WithoutBraces);
    const std::pair<QString, QString> owned[] = { { integrationTokenService, integrationTokenAccount(id) },
        { driveCredentialService, driveCredentialAccount(id) } };
    for (const auto& [service, account] : owned) {
        if (!secrets) {
            co_return;
        }
        auto removing = secrets->remove(service, account);
        if (Result<void> removed = co_await std::move(removing); !removed) {
            print(QStringLiteral("Could not remove a secret of a deleted integration: ") + removed.error().describe());
        }
    }
}

QCoro::Task<Result<int>> moveIntegrationTokensToSecretStore(ObjectStore& mainStore, SecretStore& secrets)
{
    QPointer<ObjectStore> store(&mainStore);
    QPointer<SecretStore> keychain(&secrets);
    FetchRequest legacy;
    legacy.predicate = Predicate::hasText(QStringLiteral("api"));
    auto rows = store->viewContext().fetch<ExternalIntegrationLegacyToken>(legacy);
    if (!rows) {
        co_return rows.error();
    }
    int moved = 0;
    for (ExternalIntegrationLegacyToken row : *rows) {
        const QString account = integrationTokenAccount(row.objectId.toString(QUuid::WithoutBraces));
        auto storing = keychain->set(integrationTokenService, account, SecretString(*row.api));
        auto stored = co_await std::move(storing);
        if (!store || !keychain) {
            co_return moved;
        }
        if (!stored) {
            print(QStringLiteral("Could not move an integration token: ") + stored.error().describe());
            continue;
        }
        row.api.reset();
        row.apiSecretRef = account;
        store->viewContext().update(row);
        if (auto saved = store->viewContext().save(); !saved) {
            store->viewContext().rollback();
            co_return saved.error();
        }
        ++moved;
    }
    co_return moved;
}

IntegrationCredentials::IntegrationCredentials(SecretStore* secrets)
    : m_secrets(secrets)
{ }

QCoro::Task<SecretString> IntegrationCredentials::token(QUuid integration)
{
    if (!m_secrets) {
        co_return SecretString();
    }
    auto reading
        = m_secrets->get(integrationTokenService, integrationTokenAccount(integration.toString(QUuid::WithoutBraces)));
    Result<std::optional<SecretString>> stored = co_await std::move(reading);
    if (!stored) {
        print(QStringLiteral("Could not read an integration token: ") + stored.error().describe());
        co_return SecretString();
    }
    co_return stored->value_or(SecretString());
}

} // namespace corvane
