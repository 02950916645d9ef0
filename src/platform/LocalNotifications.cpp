#include "platform/LocalNotifications.h"

#include "foundation/DebugLog.h"

#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QVariantMap>

namespace corvane {

namespace {
const QString service = QStringLiteral("org.freedesktop.Notifications");
const QString path = QStringLiteral("/org/freedesktop/Notifications");
} // namespace

LocalNotifications::~LocalNotifications() = default;

void LocalNotifications::registerCategory(NotificationCategory category)
{
    m_categories.insert(category.id, std::move(category));
}

QList<NotificationAction> LocalNotifications::actionsFor(const QString& categoryId) const
{
    const auto found = m_categories.constFind(categoryId);
    return found == m_categories.constEnd() ? QList<NotificationAction>() : found->actions;
}

void RecordingNotifications::post(LocalNotification notification)
{
    for (LocalNotification& shown : m_shown) {
        if (shown.requestId == notification.requestId) {
            shown = std::move(notification);
            return;
        }
    }
    m_shown.append(std::move(notification));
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

void FreedesktopNotifications::post(LocalNotification notification)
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
