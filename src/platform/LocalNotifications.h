#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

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
    bool operator==(const LocalNotification&) const = default;
};

/// Notifications the program posts itself, delivered at once, and the user's clicks on them.
/// GUI thread only.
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

    virtual void post(LocalNotification notification) = 0;

Q_SIGNALS:
    /// The user clicked a notification (`defaultAction`) or one of its buttons.
    void responded(const QString& requestId, const QString& actionId);

protected:
    QList<NotificationAction> actionsFor(const QString& categoryId) const;

private:
    QHash<QString, NotificationCategory> m_categories;
};

/// Test double: keeps what is shown, one per request id, and lets a test click.
class RecordingNotifications : public LocalNotifications
{
    Q_OBJECT
public:
    using LocalNotifications::LocalNotifications;
    void post(LocalNotification notification) override;

    /// Shown notifications in the order first posted; a replaced one keeps its place.
    const QList<LocalNotification>& shown() const { return m_shown; }
    /// The buttons the shown notification of that id carries.
    QList<NotificationAction> buttonsOf(const QString& requestId) const;
    void click(const QString& requestId, const QString& actionId = defaultAction);

private:
    QList<LocalNotification> m_shown;
};

/// The desktop's notification service (org.freedesktop.Notifications on the session bus). Without
/// a session bus or the service, posts are dropped with a debug-log line.
class FreedesktopNotifications : public LocalNotifications
{
    Q_OBJECT
public:
    explicit FreedesktopNotifications(QString appName, QObject* parent = nullptr);
    ~FreedesktopNotifications() override;
    void post(LocalNotification notification) override;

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
