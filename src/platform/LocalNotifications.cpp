#include "platform/LocalNotifications.h"

#include "foundation/DebugLog.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QPointer>
#include <QTimer>
#include <QVariantMap>

#include <QCoro/QCoroSignal>

namespace corvane {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::post(LocalNotification notification)
{
    removePending(notification.requestId);
    m_payloads.insert(notification.requestId, notification.userInfo);
    deliver(notification);
}

void LocalNotifications::schedule(LocalNotification notification, std::chrono::milliseconds delay)
{
    removePending(notification.requestId);
    // Bound to this object: nothing is delivered once the program has let the service go.
    auto* timer = new QTimer(this);
    timer->setSingleShot(true);
    timer->setInterval(delay);
    const QString requestId = notification.requestId;
    connect(timer, &QTimer::timeout, this, [this, timer, notification = std::move(notification)] {
        const QString id = notification.requestId;
        if (m_pending.value(id) != timer) {
            return;
        }
        m_pending.remove(id);
        timer->deleteLater();
        post(notification);
    });
    m_pending.insert(requestId, timer);
    timer->start();
}

void LocalNotifications::removePending(const QString& requestId)
{
    if (QTimer* timer = m_pending.take(requestId)) {
        timer->stop();
        timer->deleteLater();
    }
}

QStringList LocalNotifications::pendingRequests() const
{
    return m_pending.keys();
}

QVariantMap LocalNotifications::payloadOf(const QString& requestId) const
{
    return m_payloads.value(requestId);
}

QCoro::Task<bool> LocalNotifications::requestAuthorization()
{
    m_authorization = NotificationAuthorization::authorized;
    co_return true;
}

void LocalNotifications::registerCategory(NotificationCategory category)
{
    m_categories.insert(category.id, std::move(category));
}

QList<NotificationAction> LocalNotifications::actionsFor(const QString& categoryId) const
{
    const auto found = m_categories.constFind(categoryId);
    return found == m_categories.constEnd() ? QList<NotificationAction>() : found->actions;
}

QCoro::Task<bool> RecordingNotifications::requestAuthorization()
{
    setAuthorization(m_grants ? NotificationAuthorization::authorized : NotificationAuthorization::denied);
    co_return m_grants;
}

void RecordingNotifications::deliver(const LocalNotification& notification)
{
    for (LocalNotification& shown : m_shown) {
        if (shown.requestId == notification.requestId) {
            shown = notification;
            return;
        }
    }
    m_shown.append(notification);
}

QList<NotificationAction> RecordingNotifications::buttonsOf(const QString& requestId) const
{
    for (const LocalNotification& shown : m_shown) {
        if (shown.requestId == requestId) {
            return actionsFor(shown.categoryId);
        }
    }
    return {};
}

void RecordingNotifications::click(const QString& requestId, const QString& actionId)
{
    Q_EMIT responded(requestId, actionId);
}

FreedesktopNotifications::FreedesktopNotifications(QString appName, QObject* parent)
    : LocalNotifications(parent)
    , m_appName(std::move(appName))
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        return;
    }
    m_connected = bus.connect(
        service, path, service, QStringLiteral("ActionInvoked"), this, SLOT(onActionInvoked(uint, QString)));
    bus.connect(service, path, service, QStringLiteral("NotificationClosed"), this, SLOT(onClosed(uint, uint)));
}

FreedesktopNotifications::~FreedesktopNotifications() = default;

QCoro::Task<bool> FreedesktopNotifications::requestAuthorization()
{
    // The desktop has no permission of its own to ask for: notifications are shown when a
    // notification server answers on the session bus.
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        setAuthorization(NotificationAuthorization::denied);
        co_return false;
    }
    QPointer<FreedesktopNotifications> self(this);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("GetServerInformation"));
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
    auto finished = qCoro(watcher, &QDBusPendingCallWatcher::finished);
    co_await std::move(finished);
    if (!self) {
        co_return false;
    }
    const bool answered = !watcher->isError();
    if (!answered) {
        print("Notifications unavailable: ", watcher->error().name());
    }
    watcher->deleteLater();
    setAuthorization(answered ? NotificationAuthorization::authorized : NotificationAuthorization::denied);
    co_return answered;
}

void FreedesktopNotifications::deliver(const LocalNotification& notification)
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        print(QStringLiteral("Notifications unavailable: no session bus"));
        return;
    }
    QStringList actions { defaultAction, notification.title };
    for (const NotificationAction& action : actionsFor(notification.categoryId)) {
        actions << action.id << action.title;
    }
    QVariantMap hints;
    if (notification.sound) {
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    }
    const uint replaces = m_serverIds.value(notification.requestId, 0);
    QDBusMessage call = QDBusMessage::createMethodCall(service, path, service, QStringLiteral("Notify"));
    call << m_appName << replaces << QString() << notification.title << notification.body << actions << hints
         << int(-1);
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call), this);
    const QString requestId = notification.requestId;
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, requestId](QDBusPendingCallWatcher* w) {
        const QDBusPendingReply<uint> reply = *w;
        w->deleteLater();
        if (reply.isError()) {
            print("Notification not shown: ", reply.error().name());
            return;
        }
        m_serverIds.insert(requestId, reply.value());
    });
}

void FreedesktopNotifications::onActionInvoked(uint id, const QString& actionKey)
{
    const QString requestId = m_serverIds.key(id);
    if (!requestId.isEmpty()) {
        Q_EMIT responded(requestId, actionKey);
    }
}

void FreedesktopNotifications::onClosed(uint id, uint)
{
    const QString requestId = m_serverIds.key(id);
    if (!requestId.isEmpty()) {
        m_serverIds.remove(requestId);
    }
}

} // namespace corvane

#include "moc_LocalNotifications.cpp"
