/*
 * Tests secret stores at three levels. A parameterised contract runs against both the in-memory
 * and the Linux store, further tests cover how the Linux store behaves without a keyring or with a
 * locked one, and the last ones cover the scripted failures and timing of the in-memory store.
 * Operations are asynchronous and are awaited through a shared helper. A keyring probe and a lock
 * object are passed in, so most Linux cases are steered without a real keyring.
 */
#include "platform/InMemorySecretStore.h"
#include "platform/KeyringLocks.h"
#include "platform/LinuxSecretStore.h"

#include <gtest/gtest.h>

#include <QDirIterator>
#include <QScopeGuard>
#include <QSignalSpy>

#include "testing/AsyncTestSupport.h"

namespace corvane {
namespace {

const QString kService = QStringLiteral("com.corvane.test");
const QString kAccount = QStringLiteral("openai");
// Makes the Linux store take its memory-only path, whatever keyring the machine offers.
const LinuxSecretStore::KeyringProbe noKeyring = [] {
    return false;
};

// The contract every implementation keeps, whatever backs it.
class SecretStoreContract : public testing::TestWithParam<std::function<std::unique_ptr<SecretStore>()>>
{
protected:
    // The parameter is a factory, not a store, so each test starts with an empty one and can build
    // a second for comparison.
    std::unique_ptr<SecretStore> store = GetParam()();
};

TEST_P(SecretStoreContract, SetGetReplaceRemove)
{
    // Two layers are checked throughout: the outer result says whether the store could answer, the
    // inner optional whether the entry exists. A missing entry is a successful answer with nothing
    // in it.
    auto missing = async_test::awaitResult(store->get(kService, kAccount));
    ASSERT_TRUE(missing.ok()) << missing.error().describe().toStdString();
    EXPECT_FALSE(missing->has_value());

    ASSERT_TRUE(async_test::awaitResult(store->set(kService, kAccount, SecretString(QStringLiteral("first")))).ok());
    // Setting an existing entry replaces its value. It neither fails nor keeps the first one.
    ASSERT_TRUE(async_test::awaitResult(store->set(kService, kAccount, SecretString(QStringLiteral("second")))).ok());
    auto stored = async_test::awaitResult(store->get(kService, kAccount));
    ASSERT_TRUE(stored.ok());
    ASSERT_TRUE(stored->has_value());
    EXPECT_EQ((*stored)->reveal(), QStringLiteral("second"));

    ASSERT_TRUE(async_test::awaitResult(store->remove(kService, kAccount)).ok());
    auto removed = async_test::awaitResult(store->get(kService, kAccount));
    ASSERT_TRUE(removed.ok());
    EXPECT_FALSE(removed->has_value());
    EXPECT_TRUE(async_test::awaitResult(store->remove(kService, kAccount)).ok()) << "removing a missing entry succeeds";
}

// The clients a store serves know what it was given, and only they: another store's values stay
// apart, so one test (or program) never learns what another kept.
TEST_P(SecretStoreContract, HandsOutWhatItWasGivenToItsOwnClientsOnly)
{
    // The value sits inside a larger JSON text, so the lookup has to find it as a part and not by
    // comparing the whole body.
    const QByteArray body = R"({"key":"sk-given-5d8e1b4f"})";
    EXPECT_FALSE(store->handedOut()->occurIn(body));
    ASSERT_TRUE(
        async_test::awaitResult(store->set(kService, kAccount, SecretString(QStringLiteral("sk-given-5d8e1b4f"))))
            .ok());
    EXPECT_TRUE(store->handedOut()->occurIn(body));
    // Built by the same factory while the first store still lives, so a record kept in static
    // state would show up here.
    const std::unique_ptr<SecretStore> other = GetParam()();
    EXPECT_FALSE(other->handedOut()->occurIn(body));
}

// The three entries overlap on purpose: two share the service "a" and two share the account "b". A
// store keyed by service alone would answer "ac" for a/b, and one keyed by account alone would
// answer "bb".
TEST_P(SecretStoreContract, EntriesAreKeptApartByServiceAndAccount)
{
    ASSERT_TRUE(async_test::awaitResult(
        store->set(QStringLiteral("a"), QStringLiteral("b"), SecretString(QStringLiteral("ab"))))
                    .ok());
    ASSERT_TRUE(async_test::awaitResult(
        store->set(QStringLiteral("a"), QStringLiteral("c"), SecretString(QStringLiteral("ac"))))
                    .ok());
    ASSERT_TRUE(async_test::awaitResult(
        store->set(QStringLiteral("b"), QStringLiteral("b"), SecretString(QStringLiteral("bb"))))
                    .ok());
    EXPECT_EQ((*async_test::awaitResult(store->get(QStringLiteral("a"), QStringLiteral("b"))))->reveal(),
        QStringLiteral("ab"));
    EXPECT_EQ((*async_test::awaitResult(store->get(QStringLiteral("a"), QStringLiteral("c"))))->reveal(),
        QStringLiteral("ac"));
    EXPECT_EQ((*async_test::awaitResult(store->get(QStringLiteral("b"), QStringLiteral("b"))))->reveal(),
        QStringLiteral("bb"));
}

TEST_P(SecretStoreContract, EmptyNamesAreRefused)
{
    // Names are checked on writing as well as on reading, and an empty service or an empty account
    // is enough to be refused.
    const auto noService = async_test::awaitResult(store->set(QString(), kAccount, SecretString(QStringLiteral("x"))));
    ASSERT_FALSE(noService.ok());
    EXPECT_EQ(noService.error().code(), int(SecretStoreError::InvalidName));
    const auto noAccount = async_test::awaitResult(store->get(kService, QString()));
    ASSERT_FALSE(noAccount.ok());
    EXPECT_EQ(noAccount.error().domain(), secretStoreErrorDomain);
}

// The factories run when a test's fixture is built, not during registration. The name generator
// relies on the order of the list: index 0 is the in-memory store, so adding or moving a factory
// means changing it as well.
INSTANTIATE_TEST_SUITE_P(Implementations, SecretStoreContract,
    testing::Values([] { return std::unique_ptr<SecretStore>(new InMemorySecretStore); },
        [] { return std::unique_ptr<SecretStore>(new LinuxSecretStore(noKeyring)); }),
    [](const auto& info) { return info.index == 0 ? std::string("InMemory") : std::string("Linux"); });

// True when some file under `root` holds `needle` as UTF-8 or UTF-16.
bool anyFileContains(const QString& root, const QString& needle)
{
    // Hidden is needed to reach dot files and dot folders, where programs usually keep their
    // settings and data under HOME.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    const QByteArray utf8 = needle.toUtf8();
    // The size counts 16-bit units, hence twice as many bytes. The bytes are in the machine's own
    // order, as a raw dump of a QString would be.
    const QByteArray utf16(reinterpret_cast<const char*>(needle.utf16()), needle.size() * 2);
    while (it.hasNext()) {
        QFile file(it.next());
        // A file that can't be opened is passed over and counts as not containing the text.
        if (file.open(QIODevice::ReadOnly)) {
            const QByteArray content = file.readAll();
            if (content.contains(utf8) || content.contains(utf16)) {
                return true;
            }
        }
    }
    return false;
}

TEST(LinuxSecretStore, WithoutKeyringKeepsSecretsInMemoryOnlyAndSaysSo)
{
    const QString secret = QStringLiteral("sk-session-only-7f3a9c");
    LinuxSecretStore store(noKeyring);
    QSignalSpy changes(&store, &SecretStore::persistenceChanged);
    // The store doesn't know where secrets go until an operation has made it look for a keyring.
    EXPECT_EQ(store.persistence(), SecretPersistence::Unknown);

    ASSERT_TRUE(async_test::awaitResult(store.set(kService, kAccount, SecretString(secret))).ok());
    EXPECT_EQ(store.persistence(), SecretPersistence::SessionOnly);
    EXPECT_FALSE(store.isPersistent());
    // The change from unknown to session-only is announced once, with the new state as the
    // signal's argument.
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes.at(0).at(0).value<SecretPersistence>(), SecretPersistence::SessionOnly);

    const auto stored = async_test::awaitResult(store.get(kService, kAccount));
    ASSERT_TRUE(stored.ok());
    ASSERT_TRUE(stored->has_value());
    EXPECT_EQ((*stored)->reveal(), secret);

    EXPECT_FALSE(anyFileContains(QDir::homePath(), secret)) << "a secret reached a file under HOME";

    // A second store stands in for a restart of the program: it shares nothing with the first
    // except the probe.
    LinuxSecretStore nextSession(noKeyring);
    const auto afterRestart = async_test::awaitResult(nextSession.get(kService, kAccount));
    ASSERT_TRUE(afterRestart.ok());
    EXPECT_FALSE(afterRestart->has_value()) << "session-only secrets must not outlive their store";
}

TEST(LinuxSecretStore, WithoutASessionBusFindsNoKeyring)
{
    // Whatever bus the machine has, this store has none (and so never touches its keyring).
    const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    qunsetenv("DBUS_SESSION_BUS_ADDRESS");
    // The guard restores the variable on every way out, including a failed ASSERT. It is declared
    // after the saved value it refers to and before the store, so the store is destroyed while the
    // variable is still unset. An unset variable reads as empty and is then left unset.
    const auto restore = qScopeGuard([&bus] {
        if (!bus.isEmpty()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
        }
    });
    LinuxSecretStore store;
    const auto answer = async_test::awaitResult(store.get(kService, kAccount));
    ASSERT_TRUE(answer.ok()) << answer.error().describe().toStdString();
    EXPECT_FALSE(answer->has_value());
    EXPECT_EQ(store.persistence(), SecretPersistence::SessionOnly);
}

// What stands between the store and the keyring's answer when the entry is locked.
class ScriptedLocks final : public KeyringLocks
{
public:
    explicit ScriptedLocks(Answer answer)
        : answer(std::move(answer))
    { }
    // The service and account are ignored. Only the kind of access is logged, and the same answer
    // is given every time without waiting.
    QCoro::Task<Answer> unlockFor(QString, QString, bool writing) override
    {
        asked.append(writing);
        co_return answer;
    }
    Answer answer;
    QList<bool> asked;
};

// Pairs an answer from the lock layer with the error that each store operation must turn it into.
struct LockCase
{
    const char* name;
    KeyringLocks::Answer answer;
    SecretStoreError error;
};

class LinuxSecretStoreLocks : public testing::TestWithParam<LockCase>
{
};

// A keyring that stays locked, or fails while unlocking, fails every operation; nothing is read as
// absent, and the store learns nothing about where secrets go.
TEST_P(LinuxSecretStoreLocks, AnEntryThatStaysLockedFailsEveryOperation)
{
    // Shared with the store so that the test can read the log afterwards.
    auto locks = std::make_shared<ScriptedLocks>(GetParam().answer);
    // The probe reports a keyring, so the store asks the locks instead of falling back to memory.
    LinuxSecretStore store([] { return true; }, locks);
    QSignalSpy changes(&store, &SecretStore::persistenceChanged);

    const auto read = async_test::awaitResult(store.get(kService, kAccount));
    const auto written = async_test::awaitResult(store.set(kService, kAccount, SecretString(QStringLiteral("v"))));
    const auto removed = async_test::awaitResult(store.remove(kService, kAccount));
    for (const AppError& error : { read.error(), written.error(), removed.error() }) {
        EXPECT_EQ(error.domain(), secretStoreErrorDomain);
        EXPECT_EQ(error.code(), int(GetParam().error));
    }
    EXPECT_FALSE(read.ok());
    EXPECT_FALSE(written.ok());
    EXPECT_FALSE(removed.ok());
    // One question for each operation, in order: read, write, remove. Only the write asks with the
    // writing flag set.
    EXPECT_EQ(locks->asked, (QList<bool> { false, true, false }));
    // A locked keyring must not be mistaken for a missing one: falling back to session-only here
    // would announce a change and hide the failure.
    EXPECT_EQ(store.persistence(), SecretPersistence::Unknown);
    EXPECT_EQ(changes.count(), 0);
}

// The case names become part of the test names, so they must be unique and made of letters, digits
// or underscores.
INSTANTIATE_TEST_SUITE_P(Answers, LinuxSecretStoreLocks,
    testing::Values(LockCase { "PromptCancelled", { KeyringLocks::Answer::Locked, {} }, SecretStoreError::Locked },
        LockCase { "KeyringFailed", { KeyringLocks::Answer::Failed, QStringLiteral("No such object") },
            SecretStoreError::Failed }),
    [](const testing::TestParamInfo<LockCase>& info) { return std::string(info.param.name); });

TEST(InMemorySecretStore, DestroyedWhileWaitingAnswersClosed)
{
    auto store = std::make_unique<InMemorySecretStore>();
    auto pending = store->get(kService, kAccount);
    // The store goes away while the request is still open. The request must finish with an error
    // of the store's domain instead of waiting for ever or touching the destroyed store.
    store.reset();
    const auto answer = async_test::awaitResult(std::move(pending));
    ASSERT_FALSE(answer.ok());
    EXPECT_EQ(answer.error().domain(), secretStoreErrorDomain);
}

TEST(InMemorySecretStore, ScriptedFailuresChangeNothing)
{
    InMemorySecretStore store;
    ASSERT_TRUE(async_test::awaitResult(store.set(kService, kAccount, SecretString(QStringLiteral("kept")))).ok());

    const AppError denied(secretStoreErrorDomain, int(SecretStoreError::AccessDenied), QStringLiteral("denied"));
    // Applies to one operation only, unlike setFailure below, which lasts until it is cleared with
    // nullopt.
    store.failNext(denied);
    const auto failedSet = async_test::awaitResult(store.set(kService, kAccount, SecretString(QStringLiteral("lost"))));
    ASSERT_FALSE(failedSet.ok());
    EXPECT_EQ(failedSet.error(), denied);
    // The failed write left the earlier value in place.
    EXPECT_EQ(store.storedValue(kService, kAccount)->reveal(), QStringLiteral("kept"));

    store.setFailure(denied);
    EXPECT_FALSE(async_test::awaitResult(store.remove(kService, kAccount)).ok());
    EXPECT_FALSE(async_test::awaitResult(store.get(kService, kAccount)).ok());
    EXPECT_EQ(store.entryCount(), 1);
    store.setFailure(std::nullopt);
    EXPECT_TRUE(async_test::awaitResult(store.remove(kService, kAccount)).ok());
    EXPECT_EQ(store.entryCount(), 0);
    // Failed operations count as well: two sets, the failed remove and get, and the last remove.
    // Looking at storedValue or entryCount does not count.
    EXPECT_EQ(store.operationCount(), 5);
}

TEST(InMemorySecretStore, AnswersOnlyAfterReturningToTheEventLoop)
{
    InMemorySecretStore store;
    auto pending = store.set(kService, kAccount, SecretString(QStringLiteral("v")));
    // The answer is never ready at once, even though the data is in memory, so callers that
    // wrongly assume an immediate result are caught in tests.
    EXPECT_FALSE(pending.isReady());
    EXPECT_TRUE(async_test::awaitResult(std::move(pending)).ok());
}

} // namespace
} // namespace corvane
