#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantMap>

#include <QCoro/QCoroTask>

#include <chrono>

class QTimer;

namespace corvane {

struct NotificationAction
{
    QString id;
    QString title;
    bool operator==(const NotificationAction&) const = default;
};

/// The buttons a kind of notification carries.
struct NotificationCategory
{
    QString id;
    QList<NotificationAction> actions;
    bool operator==(const NotificationCategory&) const = default;
};

struct LocalNotification
{
    /// A later post with the same id replaces this one.
    QString requestId;
    QString title;
    QString body;
    /// Its buttons come from the category of this id, when one is registered.
    QString categoryId;
    bool sound = true;
    /// Handed back with the user's response (`payloadOf`); never shown.
    QVariantMap userInfo;
    bool operator==(const LocalNotification&) const = default;
};

/// Whether the desktop shows the program's notifications.
enum class NotificationAuthorization
{
    /// Not asked yet in this run.
    notDetermined,
    denied,
    authorized,
};

/// Notifications the program posts itself, at once or later while it runs, and the user's clicks
/// on them. GUI thread only.
class LocalNotifications : public QObject
{
    Q_OBJECT
public:
    /// The action id of a click on the notification itself rather than on a button.
    static inline const QString defaultAction = QStringLiteral("default");

    using QObject::QObject;
    ~LocalNotifications() override;

    /// Adds a category, or replaces the one of the same id; the others stay registered.
    void registerCategory(NotificationCategory category);
    const QHash<QString, NotificationCategory>& categories() const { return m_categories; }

    /// Shows the notification now, in place of a shown or pending one of the same request id.
    void post(LocalNotification notification);
    /// Shows the notification after `delay` if the program still runs then; a post or another
    /// schedule of the same request id replaces it.
    void schedule(LocalNotification notification, std::chrono::milliseconds delay);
    /// Drops the pending notification of this id; a shown one stays.
    void removePending(const QString& requestId);
    QStringList pendingRequests() const;
    /// The payload the notification of this id was last posted with; empty for an unknown id.
    QVariantMap payloadOf(const QString& requestId) const;

    NotificationAuthorization authorization() const { return m_authorization; }
    /// Asks whether notifications are shown; true when they are. The answer is kept in
    /// `authorization`. The base answers yes.
    virtual QCoro::Task<bool> requestAuthorization();

Q_SIGNALS:
    /// The user clicked a notification (`defaultAction`) or one of its buttons.
    void responded(const QString& requestId, const QString& actionId);

protected:
    /// Shows one notification; the base has kept its payload and dropped a pending twin.
    virtual void deliver(const LocalNotification& notification) = 0;
    QList<NotificationAction> actionsFor(const QString& categoryId) const;
    void setAuthorization(NotificationAuthorization authorization) { m_authorization = authorization; }

private:
    QHash<QString, NotificationCategory> m_categories;
    QHash<QString, QVariantMap> m_payloads;
    QHash<QString, QTimer*> m_pending;
    NotificationAuthorization m_authorization = NotificationAuthorization::notDetermined;
};

/// Test double: keeps what is shown, one per request id, and lets a test click.
class RecordingNotifications : public LocalNotifications
{
    Q_OBJECT
public:
    using LocalNotifications::LocalNotifications;

    /// Shown notifications in the order first posted; a replaced one keeps its place.
    const QList<LocalNotification>& shown() const { return m_shown; }
    /// The buttons the shown notification of that id carries.
    QList<NotificationAction> buttonsOf(const QString& requestId) const;
    void click(const QString& requestId, const QString& actionId = defaultAction);
    /// What `requestAuthorization` answers (and keeps); yes unless set.
    void setGrants(bool grants) { m_grants = grants; }

    QCoro::Task<bool> requestAuthorization() override;

protected:
    void deliver(const LocalNotification& notification) override;

private:
    QList<LocalNotification> m_shown;
    bool m_grants = true;
};

/// The desktop's notification service (org.freedesktop.Notifications on the session bus). It is
/// authorized when the service answers; without a session bus or the service, posts are dropped
/// with a debug-log line.
class FreedesktopNotifications : public LocalNotifications
{
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QString appName, QObject* parent = nullptr);
    ~FreedesktopNotifications() override;

    QCoro::Task<bool> requestAuthorization() override;

protected:
    void deliver(const LocalNotification& notification) override;

private Q_SLOTS:
    void onActionInvoked(uint id, const QString& actionKey);
    void onClosed(uint id, uint reason);

private:
    QString m_appName;
    /// Request id to the server's id, so that a repost replaces the shown notification.
    QHash<QString, uint> m_serverIds;
    bool m_connected = false;
};

} // namespace corvane
