#pragma once

#include <QString>

#include <QCoro/QCoroTask>

namespace corvane {

/// Makes sure the keyring entries an operation touches are unlocked before the operation runs,
/// asking the user to unlock them where they are not. A locked keyring is not an empty one: a read
/// that went ahead on a locked keyring would answer "no such key", and a removal would remove
/// nothing and still succeed.
class KeyringLocks
{
public:
    virtual ~KeyringLocks();

    struct Answer
    {
        enum Kind
        {
            /// Nothing the operation needs is locked (or there is nothing at all).
            Unlocked,
            /// Still locked: the user cancelled the unlock prompt, or no prompt could be shown.
            Locked,
            /// The keyring failed to answer; `message` says how.
            Failed,
        } kind
            = Unlocked;
        QString message;
    };

    /// For reads and removals: the entry of (service, account), wherever it is kept. For writes:
    /// also the collection new entries go to.
    virtual QCoro::Task<Answer> unlockFor(QString service, QString account, bool writing) = 0;
};

/// The Secret Service on the session bus (gnome-keyring, KeePassXC, ...): locked items and the
/// default collection are unlocked through the service's own prompt. Entries are found by the
/// attributes QtKeychain gives them ("server" = service, "user" = account).
class SecretServiceLocks final : public KeyringLocks
{
public:
    QCoro::Task<Answer> unlockFor(QString service, QString account, bool writing) override;
};

} // namespace corvane
