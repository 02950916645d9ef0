#pragma once

#include "ai/settings/LegacyKeyMigration.h"

#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

/// The string values that follow the user between computers, behind one pair of operations.
/// API keys are credentials: they go to the secret store and never to the synced store, and a
/// read falls back to a clear copy an earlier version left (until the launch moves it). Other
/// values (the user's unique key) live in the synced store. Values are never logged.
class SyncedKeyValues
{
public:
    explicit SyncedKeyValues(ApiKeyStores stores);

    static bool isCredential(const QString& key);

    /// Fails when the secret store refused the key; the previous value then stays.
    QCoro::Task<Result<void>> setKeyValue(QString key, QString value) const;
    /// The stored text; empty when there is none or the store could not be read.
    QCoro::Task<QString> getKeyValue(QString key) const;

private:
    ApiKeyStores m_stores;
};

} // namespace corvane
