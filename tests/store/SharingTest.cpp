/*
 * Runs iCloudShare end to end between users who share one simulated cloud but keep their own
 * stores, settings and folders on disk. The owner's side packs a brain folder into a cloud record
 * and yields a URL; the receiver's side accepts that URL, unpacks the archive and later picks up
 * changes. Most steps build a new share object, so whatever carries over between steps has to live
 * in the user's services or in the cloud. The remaining tests vary one stage of that path: bad
 * archives, name clashes, model checks, expired tokens, failed calls and a missing account. Folder
 * sizes are tested separately, without users.
 */
#include "StoreTestSupport.h"

#include "foundation/UserDefaults.h"
#include "platform/AlertService.h"
#include "platform/CloudDatabaseDouble.h"
#include "store/BrainRecords.h"
#include "store/iCloudShare.h"

#include <QFile>

#include <zip.h>

using namespace corvane;
using namespace corvane::storetest;

namespace store_sharing_test {

// Creates missing parent folders first, so callers can name paths in folders that do not exist
// yet. The file is closed on return, so its content can be read straight away. A failed assertion
// leaves only this helper; the calling test records the failure and goes on.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened and an empty file both read as an empty array, so compare the
// result with content that is not empty.
QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

/// A brain folder with the three index files and a file that must never travel.
void makeBrainFolder(const QString& folder, const QByteArray& json = "{\"chunks\": []}")
{
    // Four letters and 60 zero bytes make a 64-byte file. The refusal test further down sends ZZZZ
    // in place of these letters.
    writeBytes(folder + QStringLiteral("/index.faiss"), QByteArray("IxFI") + QByteArray(60, '\0'));
    writeBytes(folder + QStringLiteral("/index.json"), json);
    writeBytes(folder + QStringLiteral("/private-notes.txt"), "not for sharing");
    // The writes above have already created the folder. This has to be a real database, because a
    // received docs.sqlite that is not one is refused.
    auto db
        = sqlite::Database::open(folder + QStringLiteral("/docs.sqlite"), sqlite::OpenOptions { false, true, false });
    ASSERT_TRUE(db);
    ASSERT_TRUE(db->exec(QStringLiteral("CREATE TABLE docs (id INTEGER PRIMARY KEY, text TEXT)")));
}

/// Writes a ZIP with the given entries (name -> bytes), stored.
void makeZip(const QString& path, const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    int error = 0;
    // Truncating matters when a path is used again: the refusal test writes each of its archives
    // to the same hostile.zip, and entries of the previous case must not remain.
    zip_t* zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The final 0 tells libzip not to free the buffer, and libzip does not copy it either. The
        // bytes are read only when the archive is closed, so they must stay alive until then;
        // iterating by reference keeps them in the caller's list, whereas a copy made per
        // iteration would be gone by that time.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(zip, name.constData(), source, ZIP_FL_ENC_UTF_8), 0);
    }
    // Closing is what writes the archive to disk, so a source that cannot be read or a path that
    // cannot be written shows up here.
    ASSERT_EQ(zip_close(zip), 0);
}

/// One user of the shared cloud: their own store, settings, brains folder and view of the cloud.
struct User
{
    User(std::shared_ptr<CloudDatabaseDouble::World> world, const QString& root, const QString& id,
        std::optional<QString> givenName)
        : folder(root + u'/' + id)
        , store(mainStoreDefinition(), mainStoreProfile(), folder + QStringLiteral("/store"))
        , defaults(UserDefaults::createTemporary())
        , cloud(std::move(world), id, std::move(givenName), folder + QStringLiteral("/downloads"))
    { }

    // The result holds plain pointers to members and lambdas that capture this user, so the user
    // must outlive every share built from it.
    ShareServices services()
    {
        ShareServices s;
        s.cloud = &cloud;
        s.mainStore = &store;
        s.defaults = defaults.get();
        s.brainsDirectory = brains();
        // Reads the map when called, not when the services are built, so a test may change the
        // providers at any time before the check runs.
        s.embeddingProviders = [this] {
            return providers;
        };
        // Keeps the title only; tests tell errors apart by title, and the message text is dropped.
        s.showError = [this](const QString& title, const QString&) {
            errors.append(title);
        };
        s.openBrain = [this](const QString& name) {
            opened.append(name);
        };
        s.buildBrains = [this] {
            ++rebuilt;
        };
        s.genericSystemMessage = QStringLiteral("You are an intelligent personal assistant bot.");
        s.alerts = &alerts;
        return s;
    }
    QString brains() const { return folder + QStringLiteral("/brains"); }
    // A failed fetch looks like an empty store, so it is expectations of a count above zero that
    // would reveal it.
    QList<BrainItemNew> brainRecords() { return store.viewContext().fetch<BrainItemNew>().valueOr({}); }

    // Must stay declared before the store and the cloud: members are initialised in declaration
    // order, and both take their paths from this one.
    QString folder;
    ObjectStore store;
    std::unique_ptr<UserDefaults> defaults;
    CloudDatabaseDouble cloud;
    ScriptedAlertService alerts;
    QMap<QString, QStringList> providers;
    QStringList errors;
    QStringList opened;
    int rebuilt = 0;
};

// Gives each test a fresh cloud with two users in it. Only Alice starts with a brain folder, so
// whatever appears under Bob's brains folder was received or was put there by the test itself.
class SharingTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        alice = std::make_unique<User>(world, dir.path(), QStringLiteral("alice"), QStringLiteral("Alice"));
        bob = std::make_unique<User>(world, dir.path(), QStringLiteral("bob"), QStringLiteral("Bob"));
        // The folder name is the one the brain named Notes resolves to; a share under a name
        // without such a folder yields no URL.
        makeBrainFolder(alice->brains() + QStringLiteral("/notes_faiss_index_corvane"));
    }

    // Each call returns a new share over the same services. An empty id stands for the id fixed
    // for this test, so repeated calls address the same cloud record; passing another id gives a
    // second brain under the same name.
    std::unique_ptr<iCloudShare> aliceShare(const QString& name = QStringLiteral("Notes"), QString id = {})
    {
        return std::make_unique<iCloudShare>(alice->services(), name, QStringLiteral("text-embedding-3-small"),
            QStringLiteral("4096"), QStringLiteral("OpenAI"), id.isEmpty() ? notesId : id);
    }
    // The receiving side has no brain of its own to describe, so all texts stay empty; name, model
    // and provider come from the received record.
    std::unique_ptr<iCloudShare> receiver(User& user)
    {
        return std::make_unique<iCloudShare>(user.services(), QString(), QString(), QString(), QString());
    }
    // Takes the safe name, not the display name: notesshared gives the folder
    // notesshared_faiss_index_corvane.
    QString bobFolder(const QString& safe) const { return bob->brains() + u'/' + brainIndexFolderName(safe); }

    // Declared first and therefore destroyed last, after the users whose stores and downloads lie
    // inside it.
    QTemporaryDir dir;
    std::shared_ptr<CloudDatabaseDouble::World> world = CloudDatabaseDouble::newWorld();
    std::unique_ptr<User> alice;
    std::unique_ptr<User> bob;
    // Serves as the record name in the cloud, and is new for each test.
    QString notesId = QUuid::createUuid().toString(QUuid::WithoutBraces);
};

} // namespace store_sharing_test

using namespace store_sharing_test;

// Follows one brain through its whole life: shared, accepted, updated in place and no longer
// shared. The order matters, since each stage checks against the URL, record or copy left by the
// one before.
TEST_F(SharingTest, ShareReceiveUpdateAndStopRoundTrip)
{
    auto share = aliceShare();
    const auto url = awaitValue(share->generateShareURL(false));
    ASSERT_TRUE(url.has_value());

    // The empty owner name means the user's own zone. Seen from a receiver, the same zone carries
    // the owner's name, as in the model test below.
    const CloudRecordId recordId { notesId, CloudZoneId { iCloudShare::zoneName, QString() } };
    const auto record = alice->cloud.storedRecord(recordId);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->recordType, QStringLiteral("ShareFile"));
    EXPECT_EQ(record->fields.value(QStringLiteral("brainName")), QStringLiteral("Notes"));
    EXPECT_EQ(record->fields.value(QStringLiteral("autoSync")), 1);
    EXPECT_EQ(record->fields.value(QStringLiteral("brainModel")), QStringLiteral("text-embedding-3-small"));
    EXPECT_EQ(record->fields.value(QStringLiteral("providerName")), QStringLiteral("OpenAI"));
    EXPECT_EQ(record->fields.value(QStringLiteral("contextToken")), QStringLiteral("4096"));
    EXPECT_FALSE(alice->cloud.storedAsset(recordId, QStringLiteral("file")).isEmpty());
    EXPECT_TRUE(awaitValue(share->getParticipants())->isEmpty()) << "the owner is never listed";

    // Bob accepts the invitation.
    auto bobSide = receiver(*bob);
    const auto received = awaitValue(bobSide->setupiCloudReceiver(*url));
    ASSERT_TRUE(received.has_value());
    // The suffix keeps a received brain apart from a local one. The safe name is in lower case and
    // loses the hyphen, so Notes-shared becomes notesshared.
    EXPECT_EQ(received->name, QStringLiteral("Notes-shared"));
    EXPECT_EQ(received->safeName, QStringLiteral("notesshared"));
    EXPECT_TRUE(received->sharedByOther);
    // Owner and record name together identify the source, so two owners may use the same record
    // name without their brains being mixed up.
    EXPECT_EQ(received->sharedID, QStringLiteral("alice/") + notesId);
    EXPECT_TRUE(received->brainId.has_value());
    EXPECT_EQ(received->previousModel, received->model);
    EXPECT_EQ(received->contextToken, 4096);
    EXPECT_EQ(bob->opened, texts({ "Notes-shared" }));
    EXPECT_EQ(bob->rebuilt, 1);
    QStringList files = QDir(bobFolder(QStringLiteral("notesshared"))).entryList(QDir::Files, QDir::Name);
    EXPECT_EQ(files, texts({ "docs.sqlite", "index.faiss", "index.json" })) << "only the index files travel";

    auto participants = awaitValue(aliceShare()->getParticipants());
    ASSERT_TRUE(participants && participants->size() == 1);
    EXPECT_EQ(participants->first().givenName, QStringLiteral("Bob"));

    // Alice re-indexes; asking without re-packing does not touch the archive, re-packing does.
    const QString archive = alice->brains() + QStringLiteral("/notes_faiss_index_corvane.zip");
    // With the archive gone, packing becomes visible: had the next call packed the folder again,
    // the file would be back.
    QFile::remove(archive);
    EXPECT_EQ(awaitValue(aliceShare()->generateShareURL(false)), url);
    EXPECT_FALSE(QFile::exists(archive));
    writeBytes(alice->brains() + QStringLiteral("/notes_faiss_index_corvane/index.json"), "{\"chunks\": [1]}");
    EXPECT_EQ(awaitValue(aliceShare()->generateShareURL(true)), url);
    // The archive is held under the record's assets, not its fields, so the fields must equal the
    // snapshot taken after the first share.
    EXPECT_EQ(alice->cloud.storedRecord(recordId)->fields, record->fields) << "only the archive changes";

    // The wrapper returns a bool because awaitValue has to store a value. The lambda takes the
    // share as a parameter instead of capturing it, so the pointer lives in the coroutine's own
    // frame.
    awaitValue([](iCloudShare* s) -> QCoro::Task<bool> {
        co_await s->receiveZoneChanges();
        co_return true;
    }(receiver(*bob).get()));
    EXPECT_EQ(readBytes(bobFolder(QStringLiteral("notesshared")) + QStringLiteral("/index.json")), "{\"chunks\": [1]}");
    // The update has to find the existing brain: a second record, or a name such as Notes-shared
    // 2, would mean it was taken for a new one.
    ASSERT_EQ(bob->brainRecords().size(), 1);
    EXPECT_EQ(bob->brainRecords().first().name, QStringLiteral("Notes-shared"));

    // Alice stops sharing: Bob keeps his copy.
    EXPECT_TRUE(awaitValue(aliceShare()->stopSharing()));
    EXPECT_TRUE(awaitValue(aliceShare()->getParticipants())->isEmpty());
    // Bob's side fetches nothing after the stop, so this checks his copy as the stop itself leaves
    // it.
    EXPECT_EQ(bob->brainRecords().size(), 1);
}

namespace store_sharing_test {
// Does not own the share. Callers may pass a pointer into a temporary only because awaitValue
// finishes the task within the same full expression, before the temporary is destroyed.
QCoro::Task<bool> receiveAll(iCloudShare* share)
{
    co_await share->receiveZoneChanges();
    co_return true;
}
} // namespace store_sharing_test

using namespace store_sharing_test;

// Bob first receives a good copy, then each bad archive arrives as an ordinary update to the same
// record. Every case must leave his index, his record count and his folders as they were.
TEST_F(SharingTest, HostileArchivesAreRefusedAndLeaveTheReceivedBrainIntact)
{
    const auto url = awaitValue(aliceShare()->generateShareURL(false));
    ASSERT_TRUE(url);
    ASSERT_TRUE(awaitValue(receiver(*bob)->setupiCloudReceiver(*url)));
    const QString folder = bobFolder(QStringLiteral("notesshared"));
    const QByteArray before = readBytes(folder + QStringLiteral("/index.json"));

    struct Case
    {
        const char* name;
        QList<std::pair<QByteArray, QByteArray>> entries;
    };
    const std::vector<Case> cases = {
        { "parent escape", { { "index.json", "{}" }, { "../escaped.txt", "x" } } },
        { "absolute path", { { "/tmp/escaped.txt", "x" }, { "index.json", "{}" } } },
        { "nested escape", { { "a/../../escaped.txt", "x" }, { "index.json", "{}" } } },
        { "index that is not JSON", { { "index.json", "{not json" } } },
        { "vector index of another kind", { { "index.faiss", "ZZZZ" } } },
        { "chunk store that is not a database", { { "docs.sqlite", "garbage" } } },
        { "nothing usable", { { "readme.txt", "hello" } } },
    };
    const CloudRecordId recordId { notesId, CloudZoneId { iCloudShare::zoneName, QString() } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString zipPath = dir.filePath(QStringLiteral("hostile.zip"));
        makeZip(zipPath, c.entries);
        // Starts from the stored record, so its id and fields still match the brain Bob has. Only
        // the archive is swapped, which bypasses the packing on Alice's side.
        CloudRecord record = *alice->cloud.storedRecord(recordId);
        record.assets.insert(QStringLiteral("file"), zipPath);
        ASSERT_TRUE(awaitValue(alice->cloud.saveRecord(CloudScope::Private, record)));
        awaitValue(receiveAll(receiver(*bob).get()));
        // The good index holds an empty chunk list, while several archives carry a valid index of
        // just {}. A partly applied archive would therefore show here, even when only its other
        // entry is bad.
        EXPECT_EQ(readBytes(folder + QStringLiteral("/index.json")), before);
        // An entry one level above its target lands here if the unpacking folder lies directly in
        // the brains folder; the next check covers a folder one level higher.
        EXPECT_FALSE(QFile::exists(bob->brains() + QStringLiteral("/escaped.txt")));
        EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("bob/escaped.txt"))));
        EXPECT_EQ(bob->brainRecords().size(), 1);
    }
    // No half-unpacked folders are left behind.
    EXPECT_EQ(QDir(bob->brains()).entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot),
        texts({ "notesshared_faiss_index_corvane" }));
}

TEST_F(SharingTest, ArchiveLimitsAreEnforcedOnTheBytesActuallyRead)
{
    const QString zipPath = dir.filePath(QStringLiteral("big.zip"));
    // 4096 spaces and two braces make 4098 bytes, above the limit of 1024 set below. Leading
    // spaces are legal in JSON, so size is the only reason to refuse this entry.
    makeZip(zipPath, { { "index.json", QByteArray(4096, ' ') + "{}" } });
    QTemporaryDir target;
    brainarchive::Limits limits;
    limits.maxEntryBytes = 1024;
    auto result = brainarchive::unpack(zipPath, target.path(), limits);
    ASSERT_FALSE(result);
    EXPECT_EQ(result.error().code(), brainarchive::TooLarge);
}

// The clash is in the safe name: Notes Shared and Notes-shared are different names, yet both
// become notesshared. The newcomer gets a number in both its name and its folder, and the local
// folder keeps its content.
TEST_F(SharingTest, AReceivedBrainNeverTakesTheNameOrFolderOfALocalBrain)
{
    BrainItemNew local;
    local.name = QStringLiteral("Notes Shared");
    local.safeName = QStringLiteral("notesshared");
    bob->store.viewContext().insert(local);
    ASSERT_TRUE(bob->store.save());
    // This content differs from what Alice shares, so an overwritten local folder would be
    // noticed.
    makeBrainFolder(bobFolder(QStringLiteral("notesshared")), "{\"mine\": true}");

    const auto url = awaitValue(aliceShare()->generateShareURL(false));
    const auto received = awaitValue(receiver(*bob)->setupiCloudReceiver(*url));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->name, QStringLiteral("Notes-shared 2"));
    EXPECT_EQ(received->safeName, QStringLiteral("notesshared2"));
    EXPECT_EQ(readBytes(bobFolder(QStringLiteral("notesshared")) + QStringLiteral("/index.json")), "{\"mine\": true}");
    EXPECT_TRUE(QFile::exists(bobFolder(QStringLiteral("notesshared2")) + QStringLiteral("/index.json")));

    // A second owner sharing a brain of the same name gets a brain of its own.
    User carol(world, dir.path(), QStringLiteral("carol"), std::nullopt);
    makeBrainFolder(carol.brains() + QStringLiteral("/notes_faiss_index_corvane"));
    // Uses the same record id as Alice on purpose, so only the owner tells the two sources apart.
    // Provider and context size are empty, which a full-text brain may have.
    iCloudShare carolShare(
        carol.services(), QStringLiteral("Notes"), iCloudShare::bm25Model, QString(), QString(), notesId);
    const auto carolUrl = awaitValue(carolShare.generateShareURL(false));
    ASSERT_TRUE(carolUrl);
    const auto second = awaitValue(receiver(*bob)->setupiCloudReceiver(*carolUrl));
    ASSERT_TRUE(second);
    EXPECT_NE(second->objectId, received->objectId);
    // The local brain, the one from Alice and the one from Carol.
    EXPECT_EQ(bob->brainRecords().size(), 3);

    auto participants = awaitValue(carolShare.getParticipants());
    ASSERT_TRUE(participants && participants->size() == 1);
    EXPECT_EQ(participants->first().givenName, QStringLiteral("Bob"));
}

// A record is tied to the brain's id, not its name, so equal names with different ids must give
// different URLs.
TEST_F(SharingTest, TwoBrainsOfTheSameNameKeepTheirOwnRecords)
{
    const auto first = awaitValue(aliceShare(QStringLiteral("Notes"))->generateShareURL(false));
    const auto second
        = awaitValue(aliceShare(QStringLiteral("Notes"), QUuid::createUuid().toString(QUuid::WithoutBraces))
                         ->generateShareURL(false));
    ASSERT_TRUE(first && second);
    EXPECT_NE(*first, *second);
}

// Feeds records straight into createOrUpdateBrain, without a cloud round trip, to check which
// model and provider pairs are accepted and how the context size text is read.
TEST_F(SharingTest, ReceivedModelsAreCheckedAndContextSizesParsed)
{
    // Bob knows one provider with one model. A model missing from a known provider's list is
    // refused, while a provider absent from this map cannot be checked and passes.
    bob->providers = { { QStringLiteral("OpenAI"), texts({ "text-embedding-3-large" }) } };
    struct Case
    {
        const char* name;
        QString model;
        QString provider;
        QVariant contextToken;
        std::optional<qint32> expectedContext; // nothing: no brain
        QString expectedError;
    };
    // The context size must be a number as a whole: 12abc and a 12 with a leading space both fall
    // back to 2867, as does a missing field, whereas -5 is taken as it is. The two error titles
    // differ in spelling, cannot and can not, and are compared exactly.
    const std::vector<Case> cases = {
        { "model unknown to its provider", QStringLiteral("text-embedding-3-small"), QStringLiteral("OpenAI"),
            QStringLiteral("4096"), std::nullopt, QStringLiteral("Brain cannot be loaded") },
        { "neither model nor provider", QString(), QString(), QStringLiteral("4096"), std::nullopt,
            QStringLiteral("Brain can not be loaded") },
        { "full-text brains skip the check", iCloudShare::bm25Model, QStringLiteral("OpenAI"), QStringLiteral("-5"), -5,
            QString() },
        { "unknown provider passes", QStringLiteral("m"), QStringLiteral("Other"), QVariant(), 2867, QString() },
        { "garbage context size", QStringLiteral("text-embedding-3-large"), QStringLiteral("OpenAI"),
            QStringLiteral("12abc"), 2867, QString() },
        { "blank context size", QStringLiteral("text-embedding-3-large"), QStringLiteral("OpenAI"),
            QStringLiteral(" 12"), 2867, QString() },
    };
    const QString zipPath = dir.filePath(QStringLiteral("ok.zip"));
    // The same acceptable archive serves each case, so a refusal can only come from the record's
    // fields.
    makeZip(zipPath, { { "index.json", "{}" } });
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        bob->errors.clear();
        CloudRecord record;
        // A new record name and brain name per case, r1 with B1, r2 with B2 and so on, make each
        // one a new brain and not an update of the last.
        record.id = CloudRecordId { QStringLiteral("r%1").arg(++n),
            CloudZoneId { iCloudShare::zoneName, QStringLiteral("alice") } };
        record.fields = { { QStringLiteral("brainName"), QStringLiteral("B%1").arg(n) },
            { QStringLiteral("brainModel"), c.model }, { QStringLiteral("providerName"), c.provider } };
        // An invalid variant stands for a record without the field, which is different from a
        // field with unreadable text.
        if (c.contextToken.isValid()) {
            record.fields.insert(QStringLiteral("contextToken"), c.contextToken);
        }
        const auto brain = awaitValue(receiver(*bob)->createOrUpdateBrain(record, zipPath));
        EXPECT_EQ(brain.has_value(), c.expectedContext.has_value());
        if (brain && c.expectedContext) {
            EXPECT_EQ(brain->contextToken, *c.expectedContext);
        }
        EXPECT_EQ(bob->errors, c.expectedError.isEmpty() ? QStringList() : QStringList { c.expectedError });
    }
}

// An expired token must not end the fetch with nothing received: one call has to discard it, start
// over and still deliver the new archive.
TEST_F(SharingTest, ExpiredChangeTokensAreDroppedAndTheFetchStartsOver)
{
    const auto url = awaitValue(aliceShare()->generateShareURL(false));
    ASSERT_TRUE(awaitValue(receiver(*bob)->setupiCloudReceiver(*url)));
    awaitValue(receiveAll(receiver(*bob).get()));
    // Two tokens are kept, one under the general key and one for Alice's zone with her name as
    // suffix. Both must exist here, or expiring them would test nothing.
    ASSERT_TRUE(bob->defaults->contains(iCloudShare::tokenKey));
    ASSERT_TRUE(bob->defaults->contains(QStringLiteral("tokenCache-ShareData-alice")));

    writeBytes(alice->brains() + QStringLiteral("/notes_faiss_index_corvane/index.json"), "{\"v\": 2}");
    ASSERT_TRUE(awaitValue(aliceShare()->generateShareURL(true)));
    bob->cloud.expireTokens();
    awaitValue(receiveAll(receiver(*bob).get()));
    EXPECT_EQ(readBytes(bobFolder(QStringLiteral("notesshared")) + QStringLiteral("/index.json")), "{\"v\": 2}");
}

// Success is remembered across share objects, and failure is not, so a later call tries again.
TEST_F(SharingTest, ZoneAndSubscriptionAreSavedOnceAndRetriedAfterAFailure)
{
    alice->cloud.failNext(
        QStringLiteral("saveZone"), AppError(cloudErrorDomain, CloudNetworkUnavailable, QStringLiteral("offline")));
    EXPECT_FALSE(awaitValue(aliceShare()->createZoneIfNeeded()));
    EXPECT_TRUE(awaitValue(aliceShare()->createZoneIfNeeded()));
    EXPECT_TRUE(awaitValue(aliceShare()->createZoneIfNeeded()));
    // Three requests, two calls: the first failed, the second succeeded and the third needed no
    // call.
    EXPECT_EQ(alice->cloud.calls(QStringLiteral("saveZone")), 2);

    EXPECT_TRUE(awaitValue(aliceShare()->setupSubscription()));
    EXPECT_TRUE(awaitValue(aliceShare()->setupSubscription()));
    EXPECT_EQ(alice->cloud.calls(QStringLiteral("saveSubscription")), 1);

    auto share = aliceShare();
    share->setServerChangeToken("42", QStringLiteral("tokenCache-ShareData"));
    EXPECT_EQ(share->serverChangeToken(QStringLiteral("tokenCache-ShareData")), "42");
    // An empty token removes the key instead of storing an empty value.
    share->setServerChangeToken({}, QStringLiteral("tokenCache-ShareData"));
    EXPECT_FALSE(alice->defaults->contains(QStringLiteral("tokenCache-ShareData")));
}

// Signed out, each operation must still finish and report failure in its own way: no URL, an
// unknown participant list, or false.
TEST_F(SharingTest, WithoutAnAccountNothingIsSentAndEveryTaskEnds)
{
    alice->cloud.setSignedIn(false);
    EXPECT_EQ(awaitValue(aliceShare()->generateShareURL(true)), std::nullopt);
    EXPECT_EQ(alice->cloud.calls(QStringLiteral("fetchRecord")), 0);
    EXPECT_EQ(awaitValue(aliceShare()->getParticipants()), std::nullopt) << "unknown, not \"nobody\"";
    EXPECT_FALSE(awaitValue(aliceShare()->stopSharing())) << "a failed stop is reported";
    EXPECT_FALSE(awaitValue(aliceShare()->createZoneIfNeeded()));

    // Stands in where there is no cloud at all; it too answers with an error, so callers waiting
    // on it do not hang.
    UnavailableCloudDatabase none;
    EXPECT_FALSE(none.hasAccount());
    auto answer = awaitValue(none.currentUserRecordName());
    ASSERT_FALSE(answer);
    EXPECT_EQ(answer.error().code(), CloudNotAuthenticated);
}

// The folder is looked for before anything is saved, so a failed share leaves no record behind
// under the id it would have used.
TEST_F(SharingTest, MissingBrainFolderCreatesNoRecord)
{
    auto share = aliceShare(QStringLiteral("Nowhere"));
    EXPECT_EQ(awaitValue(share->generateShareURL(false)), std::nullopt);
    EXPECT_FALSE(
        alice->cloud.storedRecord(CloudRecordId { notesId, CloudZoneId { iCloudShare::zoneName, QString() } }));
}

// Needs no users or cloud, so it stands outside the fixture. Sizes are in KiB of disk space, which
// depends on the file system's block size, hence a range and not an exact figure.
TEST(ShareSizesTest, DirectorySizeCountsDirectFilesOnly)
{
    QTemporaryDir dir;
    writeBytes(dir.filePath(QStringLiteral("a.bin")), QByteArray(10000, 'a'));
    writeBytes(dir.filePath(QStringLiteral("sub/b.bin")), QByteArray(100000, 'b'));
    const auto size = iCloudShare::directorySize(dir.path());
    ASSERT_TRUE(size);
    EXPECT_GE(*size, 8); // allocated blocks of a 10,000-byte file, in KiB
    // 10,000 bytes are about 10 KiB, or 12 KiB in 4 KiB blocks. The 100,000 bytes in the subfolder
    // would add about 98 KiB and break this bound.
    EXPECT_LT(*size, 40) << "the subfolder's file does not count";
    // A path that is a file has no directory size and gives nothing, while a missing folder counts
    // as 0.
    EXPECT_EQ(iCloudShare::directorySize(dir.filePath(QStringLiteral("a.bin"))), std::nullopt);
    EXPECT_EQ(iCloudShare::directorySize(dir.filePath(QStringLiteral("missing"))), 0);
}
