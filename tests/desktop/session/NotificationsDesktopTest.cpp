// The desktop's notification service as the program speaks to it: a notification server of the
// test's own on the session's private bus (a connection apart from the program's), the program's
// notifications authorised when it answers, posted, replaced, scheduled, and answered by clicks.
#include "DesktopSession.h"

#include "platform/LocalNotifications.h"
#include "testing/AsyncTestSupport.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::notifications_desktop_test {

// Plays a notification daemon against the program's own client inside one process. Each test
// starts a server, has the client authorise itself against it, then posts or schedules and checks
// what the server recorded in its list of received calls. Clicks and closings travel the other
// way, as D-Bus signals the server sends. Server and client share the test's thread, so nothing
// arrives until a wait turns the event loop. Ids tie the directions together: the server hands one
// out, the client gives it back to replace, and signals name it.
const QString serviceName = u"org.freedesktop.Notifications"_s;
const QString objectPath = u"/org/freedesktop/Notifications"_s;

// One Notify call as it came over the bus, less the icon and the timeout, which no test looks at.
struct ReceivedNotify
{
    QString appName;
    uint replacesId = 0;
    QString summary;
    QString body;
    QStringList actions;
    QVariantMap hints;
};

// What a desktop's notification daemon answers, recording what it was asked to show.
class NotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    // The connection has a name of its own, so the service name is not owned by the shared session
    // connection. A later server in the same process gets this same connection back by that name.
    NotificationServer()
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"corvane-test-notification-server"_s))
    { }
    // The named connection outlives the object, so without this the service name would stay owned
    // and the test that begins with no server would fail if run later.
    ~NotificationServer() override { stop(); }

    bool start()
    {
        // The object goes on the bus before the name, so a caller that sees the name can already
        // reach the slots.
        return m_bus.isConnected() && m_bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(serviceName);
    }
    void stop()
    {
        m_bus.unregisterService(serviceName);
        m_bus.unregisterObject(objectPath);
    }

    void click(uint id, const QString& action)
    {
        // The second argument is the signal's interface, which here is the same string as the
        // service name.
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, u"ActionInvoked"_s);
        signal << id << action;
        m_bus.send(signal);
    }
    void closed(uint id)
    {
        QDBusMessage signal = QDBusMessage::createSignal(objectPath, serviceName, u"NotificationClosed"_s);
        // The cast keeps the argument unsigned on the wire; a plain int would give the signal
        // another signature.
        signal << id << uint(2);
        m_bus.send(signal);
    }

    QList<ReceivedNotify> received;
    int informationRequests = 0;

public Q_SLOTS:
    // The return value goes out first and the reference parameters follow it, so the reply carries
    // four strings: name, vendor, version, specification version.
    QString GetServerInformation(QString& vendor, QString& version, QString& specVersion)
    {
        ++informationRequests;
        vendor = u"Corvane tests"_s;
        version = u"1"_s;
        specVersion = u"1.2"_s;
        return u"test-notification-server"_s;
    }
    QStringList GetCapabilities() { return { u"actions"_s, u"body"_s }; }
    uint Notify(const QString& appName, uint replacesId, const QString&, const QString& summary, const QString& body,
        const QStringList& actions, const QVariantMap& hints, int)
    {
        received.append({ appName, replacesId, summary, body, actions, hints });
        // A replacement keeps its id and a new notification takes the next one: from 40 the first
        // is 41, the id the tests click and close.
        return replacesId != 0 ? replacesId : ++m_lastId;
    }
    void CloseNotification(uint) { }

private:
    QDBusConnection m_bus;
    uint m_lastId = 40;
};

bool authorize(LocalNotifications& notifications)
{
    return async_test::awaitResult(notifications.requestAuthorization());
}

LocalNotification reminder(const QString& requestId)
{
    LocalNotification notification;
    notification.requestId = requestId;
    notification.title = u"Chat with your brain"_s;
    notification.body = u"It is ready."_s;
    // Buttons appear only if a category of this same id was registered with the client before the
    // post.
    notification.categoryId = u"zarideruz-engagement-reminder"_s;
    notification.userInfo = { { u"type"_s, u"zarideruz-engagement-reminder"_s }, { u"brainId"_s, u"B-1"_s } };
    return notification;
}

TEST(DesktopNotifications, AuthorisedOnlyWhenANotificationServerAnswers)
{
    ASSERT_TRUE(QDBusConnection::sessionBus().isConnected()) << "the suite runs on its own session bus";
    ASSERT_FALSE(QDBusConnection::sessionBus().interface()->isServiceRegistered(serviceName).value())
        << "the session starts with no notification server";
    FreedesktopNotifications notifications(u"Corvane"_s);
    EXPECT_EQ(notifications.authorization(), NotificationAuthorization::notDetermined);
    EXPECT_FALSE(authorize(notifications));
    EXPECT_EQ(notifications.authorization(), NotificationAuthorization::denied);

    NotificationServer server;
    ASSERT_TRUE(server.start());
    // The same object asks again after a refusal, so an earlier denial must not stick.
    EXPECT_TRUE(authorize(notifications));
    EXPECT_EQ(notifications.authorization(), NotificationAuthorization::authorized);
    // The first request found nobody, so only the second is counted.
    EXPECT_EQ(server.informationRequests, 1);
}

TEST(DesktopNotifications, PostsWithButtonsReplacesByRequestIdAndHandsBackThePayloadOfAClick)
{
    NotificationServer server;
    ASSERT_TRUE(server.start());
    FreedesktopNotifications notifications(u"Corvane"_s);
    notifications.registerCategory(
        { u"zarideruz-engagement-reminder"_s, { { u"zarideruz-chat-now"_s, u"Chat Now"_s } } });
    ASSERT_TRUE(authorize(notifications));

    notifications.post(reminder(u"zarideruz-engagement-reminder-B-1"_s));
    ASSERT_TRUE(desktop::waitUntil([&] { return server.received.size() == 1; }));
    // This points into the server's list; read it only before the next Notify, whose append may
    // move the entries.
    const ReceivedNotify& first = server.received.first();
    EXPECT_EQ(first.appName, u"Corvane");
    EXPECT_EQ(first.replacesId, 0u);
    EXPECT_EQ(first.summary, u"Chat with your brain");
    EXPECT_EQ(first.body, u"It is ready.");
    // The list is flat, identifier then label: the default action labelled with the title, then
    // the category's button.
    EXPECT_EQ(first.actions,
        (QStringList { u"default"_s, u"Chat with your brain"_s, u"zarideruz-chat-now"_s, u"Chat Now"_s }));
    EXPECT_FALSE(first.hints.contains(u"brainId"_s)) << "the payload stays in the program";

    // The server's id comes back with the reply; a click names it and the action.
    QSignalSpy responded(&notifications, &LocalNotifications::responded);
    // The reply with the server's id travels back before a click can name it.
    QTest::qWait(200);
    server.click(41, u"zarideruz-chat-now"_s);
    ASSERT_TRUE(desktop::waitUntil([&] { return responded.count() == 1; }));
    EXPECT_EQ(responded.first().at(0).toString(), u"zarideruz-engagement-reminder-B-1");
    EXPECT_EQ(responded.first().at(1).toString(), u"zarideruz-chat-now");
    EXPECT_EQ(notifications.payloadOf(u"zarideruz-engagement-reminder-B-1"_s).value(u"brainId"_s), u"B-1"_s);

    // A second post of the same request replaces the shown one; once closed, a post is new.
    notifications.post(reminder(u"zarideruz-engagement-reminder-B-1"_s));
    ASSERT_TRUE(desktop::waitUntil([&] { return server.received.size() == 2; }));
    EXPECT_EQ(server.received[1].replacesId, 41u);
    server.closed(41);
    // The closing leaves nothing to poll for, so a fixed wait lets it arrive; posted sooner, the
    // third call could still carry 41.
    QTest::qWait(200);
    notifications.post(reminder(u"zarideruz-engagement-reminder-B-1"_s));
    ASSERT_TRUE(desktop::waitUntil([&] { return server.received.size() == 3; }));
    EXPECT_EQ(server.received[2].replacesId, 0u);
    // A click on a notification the program did not post is nobody's.
    server.click(999, u"default"_s);
    QTest::qWait(50);
    EXPECT_EQ(responded.count(), 1);
}

TEST(DesktopNotifications, AScheduledNotificationIsShownWhenDueUnlessRemovedOrReplaced)
{
    NotificationServer server;
    ASSERT_TRUE(server.start());
    FreedesktopNotifications notifications(u"Corvane"_s);
    ASSERT_TRUE(authorize(notifications));

    notifications.schedule(reminder(u"zarideruz-scheduled-A"_s), std::chrono::milliseconds(300));
    notifications.schedule(reminder(u"zarideruz-scheduled-B"_s), std::chrono::milliseconds(300));
    notifications.schedule(reminder(u"zarideruz-scheduled-C"_s), std::chrono::milliseconds(300));
    EXPECT_EQ(notifications.pendingRequests().size(), 3);
    notifications.removePending(u"zarideruz-scheduled-B"_s);
    // A post of a pending request shows it now and drops the later delivery.
    notifications.post(reminder(u"zarideruz-scheduled-C"_s));
    ASSERT_TRUE(desktop::waitUntil([&] { return server.received.size() == 1; }));
    EXPECT_EQ(notifications.pendingRequests(), QStringList { u"zarideruz-scheduled-A"_s });
    // A's 300 ms run from its schedule call, so the time C took to arrive and these 100 ms must
    // together stay below that.
    QTest::qWait(100);
    EXPECT_EQ(server.received.size(), 1) << "nothing before it is due";

    ASSERT_TRUE(desktop::waitUntil([&] { return server.received.size() == 2; }));
    // Longer than the whole 300 ms delay, so a leftover timer for B or C would have fired by now.
    QTest::qWait(400);
    EXPECT_EQ(server.received.size(), 2) << "the removed and the replaced ones never come";
    EXPECT_TRUE(notifications.pendingRequests().isEmpty());
    // Delivery takes the request off the pending list but keeps its payload, which a later click
    // needs.
    EXPECT_EQ(notifications.payloadOf(u"zarideruz-scheduled-A"_s).value(u"type"_s), u"zarideruz-engagement-reminder"_s);
}

} // namespace corvane::notifications_desktop_test

#include "NotificationsDesktopTest.moc"
