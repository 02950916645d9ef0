#include "platform/LinuxSecretStore.h"

#include "foundation/DebugLog.h"
#include "platform/KeyringLocks.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusReply>

#include <qt6keychain/keychain.h>

#include <memory>

namespace corvane {

namespace detail {
struct KeychainJobDeleter
{
    void operator()(QKeychain::Job* job) const { job->deleteLater(); }
};
} // namespace detail

namespace {

LinuxSecretStore::KeychainAnswer::Kind classifyKeychainError(QKeychain::Error error)
{
    using Kind = LinuxSecretStore::KeychainAnswer::Kind;
    switch (error) {
    case QKeychain::NoError:
        return Kind::Ok;
    case QKeychain::EntryNotFound:
        return Kind::NotFound;
    case QKeychain::NoBackendAvailable:
    case QKeychain::NotImplemented:
        return Kind::Unreachable;
    case QKeychain::AccessDenied:
    case QKeychain::AccessDeniedByUser:
        return Kind::Denied;
    case QKeychain::CouldNotDeleteEntry:
    case QKeychain::OtherError:
        break;
    }
    return Kind::Failed;
}

AppError keychainFailure(const LinuxSecretStore::KeychainAnswer& answer)
{
    if (answer.kind == LinuxSecretStore::KeychainAnswer::Denied) {
        return AppError(secretStoreErrorDomain, int(SecretStoreError::AccessDenied),
            QStringLiteral("Access to the keyring was denied."));
    }
    return AppError(secretStoreErrorDomain, int(SecretStoreError::Failed),
        QStringLiteral("The keyring failed: %1").arg(answer.message));
}

// QtKeychain reports a missing keyring as a generic failure when it has no usable backend library,
// so the session bus is asked directly whether any keyring service is there or can be started.
bool keyringServiceReachable()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected() || !bus.interface()) {
        return false;
    }
    const QStringList keyrings { QStringLiteral("org.freedesktop.secrets"), QStringLiteral("org.kde.kwalletd6"),
        QStringLiteral("org.kde.kwalletd5") };
    QStringList names = bus.interface()->registeredServiceNames().value();
    const QDBusReply<QStringList> activatable = bus.interface()->call(QStringLiteral("ListActivatableNames"));
    if (activatable.isValid()) {
        names += activatable.value();
    }
    return std::any_of(
        keyrings.begin(), keyrings.end(), [&names](const QString& name) { return names.contains(name); });
}

template<typename JobType> JobType* makeKeychainJob(const QString& service, const QString& account)
{
    auto* job = new JobType(service);
    job->setAutoDelete(false);
    job->setKey(account);
    // The library's fallback writes the secret to a settings file in the clear.
    job->setInsecureFallback(false);
    return job;
}

} // namespace

LinuxSecretStore::LinuxSecretStore(KeyringProbe probe, std::shared_ptr<KeyringLocks> locks, QObject* parent)
    : SecretStore(parent)
    , m_probe(probe ? std::move(probe) : KeyringProbe(&keyringServiceReachable))
    , m_locks(locks ? std::move(locks) : std::make_shared<SecretServiceLocks>())
{ }

LinuxSecretStore::~LinuxSecretStore() = default;

QCoro::Task<LinuxSecretStore::KeychainAnswer> LinuxSecretStore::runKeychainJob(QKeychain::Job* rawJob)
{
    // Not parented to the store: a store destroyed mid-wait must not destroy the job before it
    // reports, or this coroutine would never resume.
    std::unique_ptr<QKeychain::Job, detail::KeychainJobDeleter> job(rawJob);
    bool finished = false;
    QObject::connect(job.get(), &QKeychain::Job::finished, job.get(), [&finished] { finished = true; });
    job->start();
    if (!finished) {
        co_await qCoro(job.get(), &QKeychain::Job::finished);
    }
    KeychainAnswer answer;
    answer.kind = classifyKeychainError(job->error());
    answer.message = job->errorString();
    if (auto* read = qobject_cast<QKeychain::ReadPasswordJob*>(job.get()); read && answer.kind == KeychainAnswer::Ok) {
        answer.text = read->textData();
    }
    co_return answer;
}

QCoro::Task<std::optional<AppError>> LinuxSecretStore::unlockFor(QString service, QString account, bool writing)
{
    // Shared, so that the answer can be awaited even if the store goes while the user decides.
    const std::shared_ptr<KeyringLocks> locks = m_locks;
    auto unlocking = locks->unlockFor(std::move(service), std::move(account), writing);
    const KeyringLocks::Answer answer = co_await std::move(unlocking);
    switch (answer.kind) {
    case KeyringLocks::Answer::Unlocked:
        co_return std::nullopt;
    case KeyringLocks::Answer::Locked:
        co_return AppError(secretStoreErrorDomain, int(SecretStoreError::Locked),
            QStringLiteral("The keyring is locked. Unlock it to use the saved keys."));
    case KeyringLocks::Answer::Failed:
        break;
    }
    co_return AppError(secretStoreErrorDomain, int(SecretStoreError::Failed),
        QStringLiteral("The keyring failed: %1").arg(answer.message));
}

void LinuxSecretStore::noteKeyringAnswered()
{
    if (m_persistence == SecretPersistence::Unknown) {
        m_persistence = SecretPersistence::Keyring;
        watchKeyring();
        Q_EMIT persistenceChanged(m_persistence);
    }
}

void LinuxSecretStore::watchKeyring()
{
    // Another program (a password manager, secret-tool) may change an entry while this one runs:
    // the keyring says so on its collections, for any item, without saying whose it is.
    QDBusConnection bus = QDBusConnection::sessionBus();
    for (const QString& name :
        { QStringLiteral("ItemCreated"), QStringLiteral("ItemChanged"), QStringLiteral("ItemDeleted") }) {
        if (!bus.connect(QStringLiteral("org.freedesktop.secrets"), QString(),
                QStringLiteral("org.freedesktop.Secret.Collection"), name, this, SLOT(keyringItemChanged()))) {
            print(QStringLiteral("The keyring's changes cannot be followed: ") + name);
        }
    }
}

void LinuxSecretStore::keyringItemChanged()
{
    Q_EMIT entryChanged(QString(), QString());
}

void LinuxSecretStore::switchToSessionOnly()
{
    if (m_persistence == SecretPersistence::SessionOnly) {
        return;
    }
    print("No keyring answered; secrets are kept for this session only");
    m_persistence = SecretPersistence::SessionOnly;
    Q_EMIT persistenceChanged(m_persistence);
}

bool LinuxSecretStore::keyringUsable()
{
    if (m_persistence == SecretPersistence::Unknown && !m_probe()) {
        switchToSessionOnly();
    }
    return m_persistence != SecretPersistence::SessionOnly;
}

QCoro::Task<Result<std::optional<SecretString>>> LinuxSecretStore::get(QString service, QString account)
{
    if (auto invalid = detail::invalidSecretName(service, account)) {
        co_return *invalid;
    }
    if (keyringUsable()) {
        QPointer<LinuxSecretStore> self(this);
        auto unlocking = unlockFor(service, account, false);
        const std::optional<AppError> stillLocked = co_await std::move(unlocking);
        if (!self) {
            co_return detail::secretStoreClosed();
        }
        if (stillLocked) {
            co_return *stillLocked;
        }
        auto running = runKeychainJob(makeKeychainJob<QKeychain::ReadPasswordJob>(service, account));
        const KeychainAnswer answer = co_await std::move(running);
        if (!self) {
            co_return detail::secretStoreClosed();
        }
        switch (answer.kind) {
        case KeychainAnswer::Ok: {
            self->noteKeyringAnswered();
            SecretString value(answer.text);
            self->handOut(value);
            co_return std::optional<SecretString>(std::move(value));
        }
        case KeychainAnswer::NotFound:
            self->noteKeyringAnswered();
            co_return std::optional<SecretString>();
        case KeychainAnswer::Unreachable:
            self->switchToSessionOnly();
            break;
        case KeychainAnswer::Denied:
        case KeychainAnswer::Failed:
            co_return keychainFailure(answer);
        }
    }
    const auto it = m_session.constFind(detail::secretEntryKey(service, account));
    co_return it == m_session.constEnd() ? std::optional<SecretString>() : std::optional<SecretString>(*it);
}

QCoro::Task<Result<void>> LinuxSecretStore::set(QString service, QString account, SecretString value)
{
    // Known from the moment it is given: a sender may use it before the keyring has answered.
    handOut(value);
    return change(std::move(service), std::move(account), std::move(value));
}

QCoro::Task<Result<void>> LinuxSecretStore::remove(QString service, QString account)
{
    return change(std::move(service), std::move(account), std::nullopt);
}

QCoro::Task<Result<void>> LinuxSecretStore::change(QString service, QString account, std::optional<SecretString> value)
{
    if (auto invalid = detail::invalidSecretName(service, account)) {
        co_return *invalid;
    }
    if (keyringUsable()) {
        QPointer<LinuxSecretStore> self(this);
        auto unlocking = unlockFor(service, account, value.has_value());
        const std::optional<AppError> stillLocked = co_await std::move(unlocking);
        if (!self) {
            co_return detail::secretStoreClosed();
        }
        if (stillLocked) {
            co_return *stillLocked;
        }
        QKeychain::Job* job = nullptr;
        if (value) {
            auto* write = makeKeychainJob<QKeychain::WritePasswordJob>(service, account);
            write->setTextData(value->reveal());
            job = write;
        } else {
            job = makeKeychainJob<QKeychain::DeletePasswordJob>(service, account);
        }
        auto running = runKeychainJob(job);
        const KeychainAnswer answer = co_await std::move(running);
        if (!self) {
            co_return detail::secretStoreClosed();
        }
        switch (answer.kind) {
        case KeychainAnswer::Ok:
        case KeychainAnswer::NotFound:
            self->noteKeyringAnswered();
            Q_EMIT self->entryChanged(service, account);
            co_return Result<void>();
        case KeychainAnswer::Unreachable:
            self->switchToSessionOnly();
            break;
        case KeychainAnswer::Denied:
        case KeychainAnswer::Failed:
            co_return keychainFailure(answer);
        }
    }
    const QString key = detail::secretEntryKey(service, account);
    if (value) {
        m_session.insert(key, std::move(*value));
    } else {
        m_session.remove(key);
    }
    Q_EMIT entryChanged(service, account);
    co_return Result<void>();
}

} // namespace corvane

#include "moc_LinuxSecretStore.cpp"
