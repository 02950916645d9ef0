// "Reveal in file manager" as the program asks the desktop: a file manager of the test's own on
// the session's private bus (a connection apart from the program's). The program's window thread
// is the only one that could answer this file manager, so a request that waited for the answer
// would wait out its whole time-out and then give up; one that does not wait is answered.
#include "DesktopSession.h"

#include "platform/FileManager.h"
#include "testing/AsyncTestSupport.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::file_manager_desktop_test {

const QString serviceName = u"org.freedesktop.FileManager1"_s;
const QString objectPath = u"/org/freedesktop/FileManager1"_s;

// The test's own bus connection outlives the server object: the bus's thread lets go of what was
// registered on it only once the connection is gone, and it must not meet an object half destroyed.
struct TestBus
{
    QDBusConnection connection
        = QDBusConnection::connectToBus(QDBusConnection::SessionBus, u"corvane-test-file-manager"_s);
    ~TestBus()
    {
        connection.unregisterService(serviceName);
        QDBusConnection::disconnectFromBus(u"corvane-test-file-manager"_s);
    }
};

class FileManagerServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
public:
    explicit FileManagerServer(const QDBusConnection& bus)
        : m_bus(bus)
    { }
    ~FileManagerServer() override { m_bus.unregisterObject(objectPath); }

    bool start()
    {
        return m_bus.isConnected() && m_bus.registerObject(objectPath, this, QDBusConnection::ExportAllSlots)
            && m_bus.registerService(serviceName);
    }

    QList<QStringList> shown;
    bool refuse = false;

public Q_SLOTS:
    void ShowItems(const QStringList& uris, const QString& startupId, const QDBusMessage& message)
    {
        Q_UNUSED(startupId);
        shown.append(uris);
        if (refuse) {
            m_bus.send(message.createErrorReply(u"org.freedesktop.DBus.Error.Failed"_s, u"No window"_s));
        }
    }

private:
    QDBusConnection m_bus;
};

TEST(FileManagerDesktopTest, TheFileIsShownWithoutWaitingAndARefusalOpensTheFolderInstead)
{
    TestBus bus;
    FileManagerServer manager(bus.connection);
    ASSERT_TRUE(manager.start());
    QObject context;
    int refusals = 0;
    const QString path = u"/tmp/corvane reveal/notes.md"_s;

    ASSERT_TRUE(revealInFileManager(path, &context, [&refusals] { ++refusals; }));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !manager.shown.isEmpty(); }));
    EXPECT_EQ(manager.shown.front(), QStringList { QUrl::fromLocalFile(path).toString() });

    manager.refuse = true;
    ASSERT_TRUE(revealInFileManager(path, &context, [&refusals] { ++refusals; }));
    ASSERT_TRUE(async_test::processEventsUntil([&] { return refusals == 1; }));
    EXPECT_EQ(manager.shown.size(), 2);
}

} // namespace corvane::file_manager_desktop_test

#include "FileManagerDesktopTest.moc"
