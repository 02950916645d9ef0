/*
 * Runs LinuxSecretStore against the session's real Secret Service keyring and checks each outcome
 * from both sides. The tests act through the store, while the free helpers speak D-Bus to the same
 * keyring to lock, unlock, delete or recreate the login collection, count entries and write as a
 * second program would. That collection is shared by all the tests, so the fixture clears the test
 * entry before and after each one, and a test that locks or deletes the collection has to put it
 * back.
 */
#include "platform/LinuxSecretStore.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QSignalSpy>

#include "testing/AsyncTestSupport.h"

// The secret as the Secret Service passes it: session, parameters, value, content type.
struct ServiceSecret
{
    // The streaming operators send the four fields in this order as one D-Bus structure, signature
    // (oayays), so their order and types are the wire format and both operators must change with
    // them.
    QDBusObjectPath session;
    QByteArray parameters;
    QByteArray value;
    QString contentType;
};
// Lets a QVariant hold the struct. Sending it over D-Bus also needs qDBusRegisterMetaType, which
// the helpers that pass a secret call first; calling it again does no harm.
Q_DECLARE_METATYPE(ServiceSecret)

QDBusArgument& operator<<(QDBusArgument& argument, const ServiceSecret& secret)
{
    argument.beginStructure();
    argument << secret.session << secret.parameters << secret.value << secret.contentType;
    argument.endStructure();
    return argument;
}

const QDBusArgument& operator>>(const QDBusArgument& argument, ServiceSecret& secret)
{
    argument.beginStructure();
    argument >> secret.session >> secret.parameters >> secret.value >> secret.contentType;
    argument.endStructure();
    return argument;
}

namespace corvane {
namespace {

const QString kService = QStringLiteral("Corvane desktop tests");
const QString kAccount = QStringLiteral("openAIKey");
// The helpers that lock, unlock, delete and write address the collection by this fixed path, so a
// recreated collection has to come back under it.
const QString kLogin = QStringLiteral("/org/freedesktop/secrets/collection/login");

// The keyring of the session, spoken to directly: what the store is tested against.
QDBusMessage callKeyring(
    const QString& path, const QString& interface, const QString& method, const QVariantList& arguments)
{
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.secrets"), path, interface, method);
    call.setArguments(arguments);
    // Blocks until the reply is in, without running the event loop. A failed call comes back as a
    // message of type ErrorMessage, which is why callers that depend on success check the type.
    return QDBusConnection::sessionBus().call(call);
}

bool loginLocked()
{
    const QDBusMessage reply = callKeyring(kLogin, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"), { QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Locked") });
    // Properties.Get wraps its result in a variant, hence the two steps of unwrapping. An error
    // reply holds no such variant and so reads as false, the same as unlocked.
    return reply.arguments().value(0).value<QDBusVariant>().variant().toBool();
}

void lockLogin()
{
    // The reply to Lock is not looked at; the Locked property is read back instead, which shows
    // the state the tests depend on.
    callKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
        QStringLiteral("Lock"), { QVariant::fromValue(QList<QDBusObjectPath> { QDBusObjectPath(kLogin) }) });
    ASSERT_TRUE(loginLocked());
}

// Unlocks with the session's password, as the user would in the keyring's prompt (this session's
// keyring has no prompter: every prompt it opens ends as cancelled).
void unlockLogin()
{
    qDBusRegisterMetaType<ServiceSecret>();
    // OpenSession answers with the algorithm's output first and the session path second, so the
    // path is argument 1 below. With "plain" the secret's bytes travel as they are and its
    // parameters stay empty.
    const QDBusMessage session
        = callKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("OpenSession"), { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
    ASSERT_EQ(session.type(), QDBusMessage::ReplyMessage) << session.errorMessage().toStdString();
    const ServiceSecret password { session.arguments().value(1).value<QDBusObjectPath>(), {},
        qgetenv("CORVANE_DESKTOP_KEYRING_PASSWORD"), QStringLiteral("text/plain") };
    // This interface belongs to GNOME Keyring, not to the Secret Service standard. It takes the
    // password in the call itself, so no prompt is involved.
    const QDBusMessage unlocked = callKeyring(QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
        QStringLiteral("UnlockWithMasterPassword"),
        { QVariant::fromValue(QDBusObjectPath(kLogin)), QVariant::fromValue(password) });
    ASSERT_EQ(unlocked.type(), QDBusMessage::ReplyMessage) << unlocked.errorMessage().toStdString();
    ASSERT_FALSE(loginLocked());
}

void deleteLogin()
{
    const QDBusMessage reply
        = callKeyring(kLogin, QStringLiteral("org.freedesktop.Secret.Collection"), QStringLiteral("Delete"), {});
    ASSERT_EQ(reply.type(), QDBusMessage::ReplyMessage) << reply.errorMessage().toStdString();
    // Delete returns the path of a prompt, and "/" stands for none: the collection is already gone
    // and nothing waits for the user.
    ASSERT_EQ(reply.arguments().value(0).value<QDBusObjectPath>().path(), QStringLiteral("/"));
}

// Makes the login collection again, with the session's password, as the default one.
void recreateLogin()
{
    qDBusRegisterMetaType<ServiceSecret>();
    const QDBusMessage session
        = callKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("OpenSession"), { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
    const ServiceSecret password { session.arguments().value(1).value<QDBusObjectPath>(), {},
        qgetenv("CORVANE_DESKTOP_KEYRING_PASSWORD"), QStringLiteral("text/plain") };
    const QDBusMessage created = callKeyring(QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.gnome.keyring.InternalUnsupportedGuiltRiddenInterface"),
        QStringLiteral("CreateWithMasterPassword"),
        { QVariant::fromValue(
              QVariantMap { { QStringLiteral("org.freedesktop.Secret.Collection.Label"), QStringLiteral("login") } }),
            QVariant::fromValue(password) });
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
    const QString path = created.arguments().value(0).value<QDBusObjectPath>().path();
    ASSERT_EQ(path, kLogin);
    // Deleting the collection took the "default" alias with it, so the alias is pointed at the new
    // one for clients that ask for the default collection.
    const QDBusMessage alias
        = callKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("SetAlias"), { QStringLiteral("default"), QVariant::fromValue(QDBusObjectPath(path)) });
    ASSERT_EQ(alias.type(), QDBusMessage::ReplyMessage) << alias.errorMessage().toStdString();
}

// The keyring's entries for (service, account), by the attributes the store gives them.
int entriesFor(const QString& service, const QString& account)
{
    const QDBusMessage reply = callKeyring(QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"),
        { QVariant::fromValue(
            QMap<QString, QString> { { QStringLiteral("server"), service }, { QStringLiteral("user"), account } }) });
    // SearchItems returns two lists, the unlocked matches and the locked ones. Adding them makes
    // the count independent of the lock state: one locked entry gives 0 + 1 = 1.
    return int(qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(0)).size()
        + qdbus_cast<QList<QDBusObjectPath>>(reply.arguments().value(1)).size());
}

// Another program stores the entry (service, account) again, as secret-tool or a password manager
// does: an item with the same attributes made in its place, straight through the keyring.
void replaceSecretElsewhere(const QString& service, const QString& account, const QByteArray& value)
{
    qDBusRegisterMetaType<ServiceSecret>();
    const QDBusMessage found = callKeyring(QStringLiteral("/org/freedesktop/secrets"),
        QStringLiteral("org.freedesktop.Secret.Service"), QStringLiteral("SearchItems"),
        { QVariant::fromValue(
            QMap<QString, QString> { { QStringLiteral("server"), service }, { QStringLiteral("user"), account } }) });
    // Only the unlocked matches are taken, so the collection must be unlocked and hold exactly one
    // entry for the pair.
    const QList<QDBusObjectPath> items = qdbus_cast<QList<QDBusObjectPath>>(found.arguments().value(0));
    ASSERT_EQ(items.size(), 1);
    const QDBusMessage attributes = callKeyring(items.first().path(), QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"), { QStringLiteral("org.freedesktop.Secret.Item"), QStringLiteral("Attributes") });
    // All attributes of the found item are copied, not just server and user, because the keyring
    // decides by the attributes whether a new item replaces an old one.
    const QMap<QString, QString> same
        = qdbus_cast<QMap<QString, QString>>(attributes.arguments().value(0).value<QDBusVariant>().variant());
    ASSERT_EQ(same.value(QStringLiteral("server")), service);
    const QDBusMessage session
        = callKeyring(QStringLiteral("/org/freedesktop/secrets"), QStringLiteral("org.freedesktop.Secret.Service"),
            QStringLiteral("OpenSession"), { QStringLiteral("plain"), QVariant::fromValue(QDBusVariant(QString())) });
    const ServiceSecret secret { session.arguments().value(1).value<QDBusObjectPath>(), {}, value,
        QStringLiteral("text/plain") };
    const QVariantMap properties { { QStringLiteral("org.freedesktop.Secret.Item.Label"), QStringLiteral("edited") },
        { QStringLiteral("org.freedesktop.Secret.Item.Attributes"), QVariant::fromValue(same) } };
    // The final true asks the keyring to replace an item with equal attributes. With false a
    // second item would appear beside the first, and entriesFor would give 2.
    const QDBusMessage created = callKeyring(kLogin, QStringLiteral("org.freedesktop.Secret.Collection"),
        QStringLiteral("CreateItem"), { QVariant::fromValue(properties), QVariant::fromValue(secret), true });
    ASSERT_EQ(created.type(), QDBusMessage::ReplyMessage) << created.errorMessage().toStdString();
}

// Gives each test an unlocked login collection with no entry for (kService, kAccount), and
// restores that state afterwards even when a test stopped halfway.
class KeyringStoreTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_FALSE(loginLocked());
        LinuxSecretStore store;
        // The entry is normally absent here, so this also requires that removing a missing key
        // counts as success.
        ASSERT_TRUE(async_test::awaitResult(store.remove(kService, kAccount)).ok());
    }
    void TearDown() override
    {
        // A test that ended early may have left the collection locked, and a locked keyring
        // refuses the removal below.
        if (loginLocked()) {
            unlockLogin();
        }
        LinuxSecretStore store;
        // Nothing may be stored yet; only a clean keyring matters here.
        (void)async_test::awaitResult(store.remove(kService, kAccount));
    }
};

TEST_F(KeyringStoreTest, KeysOutliveTheStoreThatWroteThem)
{
    {
        LinuxSecretStore store;
        // Before its first operation the store has not yet learned whether the keyring works, so
        // it reports Unknown; the successful writes below turn that into Keyring.
        EXPECT_EQ(store.persistence(), SecretPersistence::Unknown);
        ASSERT_TRUE(
            async_test::awaitResult(store.set(kService, kAccount, SecretString(QStringLiteral("sk-first")))).ok());
        ASSERT_TRUE(
            async_test::awaitResult(store.set(kService, kAccount, SecretString(QStringLiteral("sk-second")))).ok());
        EXPECT_EQ(store.persistence(), SecretPersistence::Keyring);
    }
    // Two writes for one account must leave one entry: the second replaces the first. The count
    // comes from the keyring itself, not from the store.
    EXPECT_EQ(entriesFor(kService, kAccount), 1);

    // A new instance has nothing in memory from the first, so the value it returns must come from
    // the keyring.
    LinuxSecretStore nextLaunch;
    const auto stored = async_test::awaitResult(nextLaunch.get(kService, kAccount));
    ASSERT_TRUE(stored.ok()) << stored.error().describe().toStdString();
    ASSERT_TRUE(stored->has_value());
    EXPECT_EQ((*stored)->reveal(), QStringLiteral("sk-second"));
    EXPECT_EQ(nextLaunch.persistence(), SecretPersistence::Keyring);

    ASSERT_TRUE(async_test::awaitResult(nextLaunch.remove(kService, kAccount)).ok());
    EXPECT_EQ(entriesFor(kService, kAccount), 0);
    // A missing key is a successful read with an empty optional, which keeps it apart from a read
    // that failed.
    const auto removed = async_test::awaitResult(nextLaunch.get(kService, kAccount));
    ASSERT_TRUE(removed.ok());
    EXPECT_FALSE(removed->has_value());
}

// The keyring is locked and its unlock prompt ends cancelled: every operation fails as "locked",
// changes nothing, and the store never claims the keyring keeps its keys.
TEST_F(KeyringStoreTest, ALockedKeyringIsLockedNotEmpty)
{
    {
        LinuxSecretStore writer;
        ASSERT_TRUE(
            async_test::awaitResult(writer.set(kService, kAccount, SecretString(QStringLiteral("sk-kept")))).ok());
    }
    lockLogin();

    LinuxSecretStore store;
    // Attached before the first operation, so a change of persistence during any of the failing
    // calls would be counted.
    QSignalSpy persistence(&store, &SecretStore::persistenceChanged);
    const auto read = async_test::awaitResult(store.get(kService, kAccount));
    ASSERT_FALSE(read.ok()) << "a locked key read as " << (read->has_value() ? "a value" : "absent");
    EXPECT_EQ(read.error().domain(), secretStoreErrorDomain);
    EXPECT_EQ(read.error().code(), int(SecretStoreError::Locked));

    const auto written
        = async_test::awaitResult(store.set(kService, kAccount, SecretString(QStringLiteral("sk-lost"))));
    ASSERT_FALSE(written.ok());
    EXPECT_EQ(written.error().code(), int(SecretStoreError::Locked));
    const auto removed = async_test::awaitResult(store.remove(kService, kAccount));
    ASSERT_FALSE(removed.ok()) << "a removal that removed nothing reported success";
    EXPECT_EQ(removed.error().code(), int(SecretStoreError::Locked));
    // An account with no entry yet takes the path of creating one rather than updating, and that
    // must be refused as well.
    const auto another = async_test::awaitResult(
        store.set(kService, QStringLiteral("newKey"), SecretString(QStringLiteral("sk-new"))));
    ASSERT_FALSE(another.ok());
    EXPECT_EQ(another.error().code(), int(SecretStoreError::Locked));

    EXPECT_EQ(store.persistence(), SecretPersistence::Unknown);
    EXPECT_FALSE(store.isPersistent());
    EXPECT_EQ(persistence.count(), 0);

    unlockLogin();
    // The same instance has to recover once the keyring is open. Reading "sk-kept" shows that
    // neither the refused write nor the refused removal took effect, and the count for newKey
    // shows that the refused write was not carried out later.
    const auto afterUnlock = async_test::awaitResult(store.get(kService, kAccount));
    ASSERT_TRUE(afterUnlock.ok()) << afterUnlock.error().describe().toStdString();
    ASSERT_TRUE(afterUnlock->has_value());
    EXPECT_EQ((*afterUnlock)->reveal(), QStringLiteral("sk-kept"));
    EXPECT_EQ(entriesFor(kService, QStringLiteral("newKey")), 0);
    EXPECT_EQ(store.persistence(), SecretPersistence::Keyring);
}

// A keyring with no collection to write to asks the user to make one; cancelled, the write fails.
TEST_F(KeyringStoreTest, ACancelledPromptIsAFailure)
{
    deleteLogin();
    LinuxSecretStore store;
    const auto written = async_test::awaitResult(store.set(kService, kAccount, SecretString(QStringLiteral("sk-new"))));
    const SecretPersistence afterWrite = store.persistence();
    // The outcome is kept in locals and the collection rebuilt before the first check, because a
    // failing ASSERT leaves the test at once and later tests would find no login collection.
    recreateLogin();
    ASSERT_FALSE(written.ok()) << "a write whose prompt was cancelled reported success";
    EXPECT_EQ(written.error().domain(), secretStoreErrorDomain);
    EXPECT_EQ(afterWrite, SecretPersistence::Unknown);
    EXPECT_EQ(entriesFor(kService, kAccount), 0);
}

// A key another program changes while the store is open is announced, so what cached the old
// one reads it again.
TEST_F(KeyringStoreTest, AnEntryChangedByAnotherProgramIsAnnounced)
{
    LinuxSecretStore store;
    ASSERT_TRUE(async_test::awaitResult(store.set(kService, kAccount, SecretString(QStringLiteral("sk-ours")))).ok());
    // The keyring's word on our own write is in before its answer to this call.
    ASSERT_FALSE(loginLocked());
    // Delivers the signals about our own write that are already queued, so the spy created next
    // sees only what follows. The blocking call above made sure they had arrived.
    QCoreApplication::processEvents();
    QSignalSpy changes(&store, &SecretStore::entryChanged);
    changes.clear();

    replaceSecretElsewhere(kService, kAccount, "sk-theirs");
    // The helper's blocking calls do not run the event loop, so the keyring's signal reaches the
    // store only while events are processed here.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !changes.isEmpty(); }))
        << "the keyring's change was never heard";
    const auto read = async_test::awaitResult(store.get(kService, kAccount));
    ASSERT_TRUE(read.ok()) << read.error().describe().toStdString();
    ASSERT_TRUE(read->has_value());
    EXPECT_EQ((*read)->reveal(), QStringLiteral("sk-theirs"));
    // Still one entry: the other program's item took the place of ours, so the read above could
    // not have picked between two.
    EXPECT_EQ(entriesFor(kService, kAccount), 1);
}

} // namespace
} // namespace corvane
