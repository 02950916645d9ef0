/*
 * Supplies what concrete stores share: the set of handed-out values, created with the store, and
 * stateless helpers that build their errors and hash keys.
 */
#include "platform/SecretStore.h"

namespace corvane {

// The set exists before a derived constructor runs, so handOut() can dereference the pointer
// unchecked.
SecretStore::SecretStore(QObject* parent)
    : QObject(parent)
    , m_handedOut(std::make_shared<SecretValues>())
{ }

SecretStore::~SecretStore() = default;

namespace detail {
std::optional<AppError> invalidSecretName(const QString& service, const QString& account)
{
    // One empty name is enough to refuse: ("mail", "") gives InvalidName, but a single space
    // passes because nothing is trimmed.
    if (service.isEmpty() || account.isEmpty()) {
        return AppError(secretStoreErrorDomain, int(SecretStoreError::InvalidName),
            QStringLiteral("A secret needs both a service and an account name."));
    }
    return std::nullopt;
}

AppError secretStoreClosed()
{
    return AppError(
        secretStoreErrorDomain, int(SecretStoreError::Failed), QStringLiteral("The secret store was closed."));
}

QString secretEntryKey(const QString& service, const QString& account)
{
    // NUL cannot appear in either name, so ("a\u0001", "b") and ("a", "\u0001b") stay apart.
    return service + QChar(0) + account;
}
} // namespace detail

} // namespace corvane

#include "moc_SecretStore.cpp"
