#include "platform/KeyringLocks.h"

#include "foundation/DebugLog.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusServiceWatcher>
#include <QDBusVariant>
#include <QMap>

#include <QCoro/QCoroSignal>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {

KeyringLocks::~KeyringLocks() = default;

namespace secret_service {

const QString secretsService = QStringLiteral("org.freedesktop.secrets");
const QString secretsPath = QStringLiteral("/org/freedesktop/secrets");
const QString serviceInterface = QStringLiteral("org.freedesktop.Secret.Service");
const QString promptInterface = QStringLiteral("org.freedesktop.Secret.Prompt");
const QString noObject = QStringLiteral("/");

// The user may take a while to type the keyring's password; a prompt that outlives this is abandoned.
constexpr std::chrono::minutes promptPatience { 10 };

QCoro::Task<QDBusMessage> callService(QDBusMessage message)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    auto watcher = std::make_unique<QDBusPendingCallWatcher>(bus.asyncCall(message));
    if (!watcher->isFinished()) {
        co_await qCoro(watcher.get(), &QDBusPendingCallWatcher::finished);
    }
    co_return watcher->reply();
}

QDBusMessage serviceCall(const QString& path, const QString& interface, const QString& method)
{
    return QDBusMessage::createMethodCall(secretsService, path, interface, method);
}

QList<QDBusObjectPath> pathsOf(const QVariant& argument)
{
    return qdbus_cast<QList<QDBusObjectPath>>(argument);
}

KeyringLocks::Answer failure(const QDBusMessage& reply)
{
    // A keyring that is not a Secret Service (KWallet) locks in its own way, through QtKeychain.
    if (reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.ServiceUnknown")
        || reply.errorName() == QLatin1String("org.freedesktop.DBus.Error.Disconnected")) {
        return {};
    }
    return { KeyringLocks::Answer::Failed, reply.errorMessage() };
}

// Waits for a prompt's answer, or for the keyring to leave the bus. The answer is kept, since it
// may come before anyone waits for it (while the call that shows the prompt is answered).
class PromptWaiter : public QObject
{
    Q_OBJECT
public:
    explicit PromptWaiter(const QString& prompt)
        : m_watcher(secretsService, QDBusConnection::sessionBus(), QDBusServiceWatcher::WatchForUnregistration)
    {
        connected = QDBusConnection::sessionBus().connect(secretsService, prompt, promptInterface,
            QStringLiteral("Completed"), this, SLOT(onCompleted(bool, QDBusVariant)));
        connect(&m_watcher, &QDBusServiceWatcher::serviceUnregistered, this, [this] { answer(true); });
    }

    bool connected = false;
    std::optional<bool> dismissed;

Q_SIGNALS:
    void finished(bool dismissed);

private Q_SLOTS:
    void onCompleted(bool wasDismissed, const QDBusVariant&) { answer(wasDismissed); }

private:
    void answer(bool wasDismissed)
    {
        if (!dismissed) {
            dismissed = wasDismissed;
            Q_EMIT finished(wasDismissed);
        }
    }

    QDBusServiceWatcher m_watcher;
};

QCoro::Task<KeyringLocks::Answer> unlock(QList<QDBusObjectPath> locked)
{
    QDBusMessage call = serviceCall(secretsPath, serviceInterface, QStringLiteral("Unlock"));
    call << QVariant::fromValue(locked);
    auto replyCall = callService(call);
    const QDBusMessage reply = co_await std::move(replyCall);
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().size() != 2) {
        co_return failure(reply);
    }
    const QString prompt = reply.arguments().at(1).value<QDBusObjectPath>().path();
    if (prompt.isEmpty() || prompt == noObject) {
        co_return KeyringLocks::Answer {};
    }
    auto waiter = std::make_unique<PromptWaiter>(prompt);
    if (!waiter->connected) {
        co_return KeyringLocks::Answer { KeyringLocks::Answer::Failed,
            QStringLiteral("The keyring prompt could not be followed.") };
    }
    QDBusMessage show = serviceCall(prompt, promptInterface, QStringLiteral("Prompt"));
    show << QString(); // no parent window: the prompt stands on its own
    auto shownCall = callService(show);
    const QDBusMessage shownReply = co_await std::move(shownCall);
    if (shownReply.type() != QDBusMessage::ReplyMessage) {
        co_return failure(shownReply);
    }
    if (!waiter->dismissed) {
        auto answered = qCoro(waiter.get(), &PromptWaiter::finished, promptPatience);
        co_await std::move(answered);
    }
    if (waiter->dismissed.value_or(true)) {
        print("The keyring stayed locked: its unlock prompt was cancelled");
        co_return KeyringLocks::Answer { KeyringLocks::Answer::Locked, {} };
    }
    co_return KeyringLocks::Answer {};
}

} // namespace secret_service

QCoro::Task<KeyringLocks::Answer> SecretServiceLocks::unlockFor(QString service, QString account, bool writing)
{
    // The attributes of a search go out as a{ss}, which QtDBus marshals only once told how.
    static const QMetaType attributesType = qDBusRegisterMetaType<QMap<QString, QString>>();
    Q_UNUSED(attributesType);
    QList<QDBusObjectPath> locked;
    if (writing) {
        QDBusMessage alias = secret_service::serviceCall(
            secret_service::secretsPath, secret_service::serviceInterface, QStringLiteral("ReadAlias"));
        alias << QStringLiteral("default");
        auto aliasReplyCall = secret_service::callService(alias);
        const QDBusMessage aliasReply = co_await std::move(aliasReplyCall);
        if (aliasReply.type() != QDBusMessage::ReplyMessage || aliasReply.arguments().isEmpty()) {
            co_return secret_service::failure(aliasReply);
        }
        const QString collection = aliasReply.arguments().constFirst().value<QDBusObjectPath>().path();
        // Without a default collection the keyring makes one when the entry is written.
        if (collection != secret_service::noObject && !collection.isEmpty()) {
            QDBusMessage property = secret_service::serviceCall(
                collection, QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"));
            property << QStringLiteral("org.freedesktop.Secret.Collection") << QStringLiteral("Locked");
            auto propertyReplyCall = secret_service::callService(property);
            const QDBusMessage propertyReply = co_await std::move(propertyReplyCall);
            if (propertyReply.type() != QDBusMessage::ReplyMessage || propertyReply.arguments().isEmpty()) {
                co_return secret_service::failure(propertyReply);
            }
            if (propertyReply.arguments().constFirst().value<QDBusVariant>().variant().toBool()) {
                locked.append(QDBusObjectPath(collection));
            }
        }
    }
    QDBusMessage search = secret_service::serviceCall(
        secret_service::secretsPath, secret_service::serviceInterface, QStringLiteral("SearchItems"));
    search << QVariant::fromValue(
        QMap<QString, QString> { { QStringLiteral("server"), service }, { QStringLiteral("user"), account } });
    auto foundCall = secret_service::callService(search);
    const QDBusMessage found = co_await std::move(foundCall);
    if (found.type() != QDBusMessage::ReplyMessage || found.arguments().size() != 2) {
        co_return secret_service::failure(found);
    }
    locked += secret_service::pathsOf(found.arguments().at(1));
    if (locked.isEmpty()) {
        co_return Answer {};
    }
    auto unlocking = secret_service::unlock(locked);
    co_return co_await std::move(unlocking);
}

} // namespace corvane

#include "KeyringLocks.moc"
