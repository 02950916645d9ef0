#include "ai/settings/SyncedKeyValues.h"

#include "foundation/DebugLog.h"
#include "foundation/SecretString.h"
#include "foundation/SyncedKeyValueStore.h"
#include "platform/SecretStore.h"

namespace corvane {

SyncedKeyValues::SyncedKeyValues(ApiKeyStores stores)
    : m_stores(std::move(stores))
{ }

bool SyncedKeyValues::isCredential(const QString& key)
{
    return LegacyKeyMigration::keyNames().contains(key);
}

QCoro::Task<Result<void>> SyncedKeyValues::setKeyValue(QString key, QString value) const
{
    print("Set", key);
    if (isCredential(key)) {
        if (!m_stores.secrets) {
            co_return AppError(QStringLiteral("settings"), 1, QStringLiteral("No secret store to keep the key in."));
        }
        auto writing = m_stores.secrets->set(LegacyKeyMigration::secretService, key, SecretString(value));
        Result<void> written = co_await std::move(writing);
        co_return written;
    }
    if (!m_stores.synced) {
        co_return AppError(QStringLiteral("settings"), 2, QStringLiteral("The synced store is not available."));
    }
    m_stores.synced->setValue(key, value);
    co_return Result<void>();
}

QCoro::Task<QString> SyncedKeyValues::getKeyValue(QString key) const
{
    if (isCredential(key)) {
        auto reading = LegacyKeyMigration::readKey(m_stores, key);
        Result<QString> read = co_await std::move(reading);
        co_return read ? *read : QString();
    }
    co_return m_stores.synced ? m_stores.synced->stringValue(key) : QString();
}

} // namespace corvane
