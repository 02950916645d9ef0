#pragma once

#include "platform/SecretStore.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QStringList>

namespace corvane {

/// Test double of the keychain: entries in memory, completing on the next turn of the event loop
/// (as the real keyring does, so callers cannot rely on an answer arriving synchronously), with
/// failures that a test scripts in advance.
class InMemorySecretStore : public SecretStore
{
    Q_OBJECT
public:
    explicit InMemorySecretStore(SecretPersistence persistence = SecretPersistence::Keyring, QObject* parent = nullptr);

    QCoro::Task<Result<std::optional<SecretString>>> get(QString service, QString account) override;
    QCoro::Task<Result<void>> set(QString service, QString account, SecretString value) override;
    QCoro::Task<Result<void>> remove(QString service, QString account) override;
    SecretPersistence persistence() const override { return m_persistence; }

    /// Changes the answer of `persistence()` and announces it.
    void setPersistence(SecretPersistence persistence);
    /// The next operation (of any kind) fails with `error` and changes nothing; calls queue up.
    void failNext(AppError error);
    /// Every operation fails with `error` until called again with no value (a locked keyring).
    void setFailure(std::optional<AppError> error);

    /// What the store holds for the entry, read without going through an operation.
    std::optional<SecretString> storedValue(const QString& service, const QString& account) const;
    int entryCount() const { return int(m_entries.size()); }
    /// Operations on `account` wait, from now until `answer`, as a keychain slow to unlock does.
    void holdAnswersFor(const QString& account) { m_held.insert(account); }
    void answer() { m_held.clear(); }
    /// Operations started so far, failed ones included.
    int operationCount() const { return m_operations; }
    /// The accounts of the operations started and not answered yet, oldest first.
    QStringList pendingAccounts() const { return m_pending; }

private:
    std::optional<AppError> takeFailure(const QString& service, const QString& account);
    /// Waits one turn of the event loop and gives the failure the operation ends with, if any.
    QCoro::Task<std::optional<AppError>> settle(QString service, QString account);
    /// Stores `value`, or removes the entry when there is none.
    QCoro::Task<Result<void>> change(QString service, QString account, std::optional<SecretString> value);

    QHash<QString, SecretString> m_entries;
    QList<AppError> m_nextFailures;
    QStringList m_pending;
    QSet<QString> m_held;
    std::optional<AppError> m_failure;
    SecretPersistence m_persistence;
    int m_operations = 0;
};

} // namespace corvane
