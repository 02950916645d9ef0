#include "platform/InMemorySecretStore.h"

#include <QCoro/QCoroTimer>

#include <chrono>

namespace corvane {

InMemorySecretStore::InMemorySecretStore(SecretPersistence persistence, QObject* parent)
    : SecretStore(parent)
    , m_persistence(persistence)
{ }

void InMemorySecretStore::setPersistence(SecretPersistence persistence)
{
    if (m_persistence == persistence) {
        return;
    }
    m_persistence = persistence;
    Q_EMIT persistenceChanged(persistence);
}

void InMemorySecretStore::failNext(AppError error)
{
    m_nextFailures.append(std::move(error));
}

void InMemorySecretStore::setFailure(std::optional<AppError> error)
{
    m_failure = std::move(error);
}

std::optional<SecretString> InMemorySecretStore::storedValue(const QString& service, const QString& account) const
{
    const auto it = m_entries.constFind(detail::secretEntryKey(service, account));
    if (it == m_entries.constEnd()) {
        return std::nullopt;
    }
    return *it;
}

std::optional<AppError> InMemorySecretStore::takeFailure(const QString& service, const QString& account)
{
    ++m_operations;
    if (auto invalid = detail::invalidSecretName(service, account)) {
        return invalid;
    }
    if (!m_nextFailures.isEmpty()) {
        return m_nextFailures.takeFirst();
    }
    return m_failure;
}

QCoro::Task<std::optional<AppError>> InMemorySecretStore::settle(QString service, QString account)
{
    QPointer<InMemorySecretStore> self(this);
    auto failure = takeFailure(service, account);
    m_pending.append(account);
    auto turn = QCoro::sleepFor(std::chrono::milliseconds(0));
    co_await std::move(turn);
    while (self && self->m_held.contains(account)) {
        auto later = QCoro::sleepFor(std::chrono::milliseconds(5));
        co_await std::move(later);
    }
    if (self) {
        self->m_pending.removeOne(account);
    }
    if (failure) {
        co_return failure;
    }
    if (!self) {
        co_return detail::secretStoreClosed();
    }
    co_return std::nullopt;
}

QCoro::Task<Result<std::optional<SecretString>>> InMemorySecretStore::get(QString service, QString account)
{
    QPointer<InMemorySecretStore> self(this);
    auto settling = settle(service, account);
    std::optional<AppError> failure = co_await std::move(settling);
    if (failure) {
        co_return *failure;
    }
    co_return self->storedValue(service, account);
}

QCoro::Task<Result<void>> InMemorySecretStore::set(QString service, QString account, SecretString value)
{
    handOut(value);
    return change(std::move(service), std::move(account), std::move(value));
}

QCoro::Task<Result<void>> InMemorySecretStore::remove(QString service, QString account)
{
    return change(std::move(service), std::move(account), std::nullopt);
}

QCoro::Task<Result<void>> InMemorySecretStore::change(
    QString service, QString account, std::optional<SecretString> value)
{
    QPointer<InMemorySecretStore> self(this);
    auto settling = settle(service, account);
    std::optional<AppError> failure = co_await std::move(settling);
    if (failure) {
        co_return *failure;
    }
    const QString key = detail::secretEntryKey(service, account);
    if (value) {
        self->m_entries.insert(key, std::move(*value));
    } else {
        self->m_entries.remove(key);
    }
    Q_EMIT self->entryChanged(service, account);
    co_return Result<void>();
}

} // namespace corvane

#include "moc_InMemorySecretStore.cpp"
