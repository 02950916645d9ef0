#pragma once

#include "foundation/Result.h"
#include "foundation/SecretString.h"
#include "foundation/SecretValues.h"

#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

namespace corvane {

/// Error codes of the "secrets" domain.
enum class SecretStoreError
{
    /// Service or account name empty: the entry could not be addressed.
    InvalidName = 1,
    /// The keyring refused access (the user declined the unlock prompt, or policy forbids it).
    AccessDenied = 2,
    /// Anything else the keyring reported; the message says what.
    Failed = 3,
    /// The keyring is locked and stayed locked (its unlock prompt was cancelled or could not be
    /// shown); the entry may well exist.
    Locked = 4,
};

inline const QString secretStoreErrorDomain = QStringLiteral("secrets");

/// Where secrets end up.
enum class SecretPersistence
{
    /// No operation has reached the keyring yet, so it is not known whether one answers.
    Unknown,
    /// The desktop keyring holds them across sessions.
    Keyring,
    /// No keyring answered: secrets live in this process's memory and are gone at exit.
    SessionOnly,
};

/// The user's credentials (API keys, tokens), addressed by service and account.
///
/// All operations run on the thread the store lives on (the GUI thread) and complete asynchronously.
/// A failed operation changes nothing. Secrets are never written anywhere but the keyring or memory,
/// and never appear in a log or an error message.
class SecretStore : public QObject
{
    Q_OBJECT
public:
    explicit SecretStore(QObject* parent = nullptr);
    ~SecretStore() override;

    /// The stored secret, no value when the entry does not exist, or the keyring's failure.
    virtual QCoro::Task<Result<std::optional<SecretString>>> get(QString service, QString account) = 0;
    /// Stores or replaces the secret of the entry.
    virtual QCoro::Task<Result<void>> set(QString service, QString account, SecretString value) = 0;
    /// Deletes the entry; deleting an entry that does not exist succeeds.
    virtual QCoro::Task<Result<void>> remove(QString service, QString account) = 0;

    /// What has been learnt so far about where secrets go; views say "kept for this session only"
    /// while it is `SessionOnly`.
    virtual SecretPersistence persistence() const = 0;
    /// True only once the keyring is known to hold secrets across sessions.
    bool isPersistent() const { return persistence() == SecretPersistence::Keyring; }

    /// Every value this store has handed out or been given, for the HTTP clients that must keep
    /// them off plain connections to other computers. Shared, so a client may outlive the store.
    std::shared_ptr<const SecretValues> handedOut() const { return m_handedOut; }

protected:
    /// Called by each store with a value it read or was given.
    void handOut(const SecretString& value) { m_handedOut->remember(value.reveal()); }

Q_SIGNALS:
    void persistenceChanged(corvane::SecretPersistence persistence);
    /// An entry was stored, replaced or deleted through this store: what was read of it before may
    /// be stale. Empty service and account: the keyring says another program changed some entry,
    /// which one is not known.
    void entryChanged(const QString& service, const QString& account);

private:
    std::shared_ptr<SecretValues> m_handedOut;
};

namespace detail {
/// The error for an operation given an empty service or account, or none when both are set.
std::optional<AppError> invalidSecretName(const QString& service, const QString& account);
/// The answer of an operation whose store was destroyed while it waited.
AppError secretStoreClosed();
/// One key per (service, account) pair, for stores that keep entries in a hash.
QString secretEntryKey(const QString& service, const QString& account);
} // namespace detail

} // namespace corvane
