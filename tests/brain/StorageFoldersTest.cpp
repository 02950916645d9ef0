/*
 * Checks where brains are kept on disk, how a typed name leads to a stored brain, and which brains
 * a scheduled sync hands over. Each test starts with the main store open and adds its own brains,
 * saved at once, so lookups and syncs work on stored rows. A lookup has three outcomes that the
 * tests keep apart: a brain, no brain, and an error for an ambiguous name. The sync tests schedule
 * with a zero delay and then run the event loop until an effect shows.
 */
#include "brain/StorageFolders.h"

#include "foundation/UserDefaults.h"
#include "store/BrainRecords.h"
#include "store/StoreContext.h"
#include "store/StoreTestSupport.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QStandardPaths>
#include <QTimer>

namespace corvane {
namespace {

using namespace std::chrono_literals;

class StorageFoldersTest : public storetest::MainStoreFixture
{
protected:
    void SetUp() override
    {
        MainStoreFixture::SetUp();
        openMain();
    }
    // Goes through store on each call, so it must not be used once a test has reset the store.
    StoreContext& ctx() { return store->viewContext(); }

    // Without a safeName the folder name is reduced from the name, so two similar names would get
    // the same one. Pass safeName to store a folder name that differs from that reduction.
    void addBrain(const QString& name, bool autoSync, std::optional<QString> safeName = std::nullopt)
    {
        BrainItemNew brain;
        brain.objectId = QUuid::createUuid();
        brain.name = name;
        brain.safeName = safeName.value_or(removeSpecialCharsFromString(name));
        brain.autoSync = autoSync;
        ctx().insert(brain);
        ASSERT_TRUE(ctx().save());
    }
};

TEST_F(StorageFoldersTest, DocumentsFolderIsLocalUnlessCloudIsChosenAndThere)
{
    auto settings = UserDefaults::createTemporary();
    const QString local = getDocumentsDirectory(*settings, std::nullopt);
    EXPECT_TRUE(local.endsWith(u"/Corvane"));
    EXPECT_TRUE(QDir(local).exists());

    settings->setValue(QStringLiteral("brainStorage"), true);
    EXPECT_EQ(getDocumentsDirectory(*settings, std::nullopt), local) << "cloud chosen but signed out";
    EXPECT_EQ(getDocumentsDirectory(*settings, QStringLiteral("/cloud/brains")), QStringLiteral("/cloud/brains"));
    settings->setValue(QStringLiteral("brainStorage"), false);
    EXPECT_EQ(getDocumentsDirectory(*settings, QStringLiteral("/cloud/brains")), local);

    EXPECT_TRUE(QDir(getStorageDirectory()).exists());
}

TEST_F(StorageFoldersTest, LookupBySafeName)
{
    addBrain(QStringLiteral("My Brain"), false);
    auto found = getBrainObject(QStringLiteral("my-BRAIN!"), ctx());
    ASSERT_TRUE(found.ok());
    ASSERT_TRUE(found->has_value());
    EXPECT_EQ((*found)->name, QStringLiteral("My Brain"));

    // A name that matches nothing is a success holding no value, not an error, so callers have to
    // check both levels.
    auto missing = getBrainObject(QStringLiteral("other"), ctx());
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->has_value());

    // A name of symbols alone reduces to nothing, so two quite different symbol names still match
    // each other.
    addBrain(QStringLiteral("#?!"), false);
    auto symbols = getBrainObject(QStringLiteral("%%%"), ctx());
    ASSERT_TRUE(symbols.ok());
    ASSERT_TRUE(symbols->has_value());
    EXPECT_EQ((*symbols)->safeName, QString());
}

TEST_F(StorageFoldersTest, BrainsNamedAlikeAreFoundByNameOrStoredFolderElseReportedNotGuessed)
{
    // The second brain's folder name went through the collision rule: it reduces like the first's.
    addBrain(QStringLiteral("Work Notes"), false);
    addBrain(QStringLiteral("work-notes"), false, QStringLiteral("worknotes_1a2b3c4d"));
    struct Case
    {
        QString asked;
        std::optional<QString> found; // nothing: ambiguous
    };
    // WORKNOTES differs from the first brain's folder name only in capitals and is found by it.
    // "Work  Notes!" is neither a stored name nor a folder name, and both brains' names reduce the
    // same way as it does, so the answer is an error rather than either brain.
    const Case cases[] = {
        { QStringLiteral("Work Notes"), QStringLiteral("Work Notes") },
        { QStringLiteral("work-notes"), QStringLiteral("work-notes") },
        { QStringLiteral("worknotes_1a2b3c4d"), QStringLiteral("work-notes") },
        { QStringLiteral("WORKNOTES"), QStringLiteral("Work Notes") },
        { QStringLiteral("Work  Notes!"), std::nullopt },
    };
    for (const Case& c : cases) {
        auto found = getBrainObject(c.asked, ctx());
        if (!c.found) {
            ASSERT_FALSE(found.ok()) << c.asked.toStdString();
            EXPECT_EQ(found.error().code(), static_cast<int>(BrainLookupError::AmbiguousName));
            continue;
        }
        ASSERT_TRUE(found.ok() && found->has_value()) << c.asked.toStdString();
        EXPECT_EQ((*found)->name, *c.found) << c.asked.toStdString();
    }
}

TEST_F(StorageFoldersTest, ScheduledSyncWalksTheStoredBrains)
{
    addBrain(QStringLiteral("Auto"), true);
    addBrain(QStringLiteral("Manual"), false);
    // Differs from the first brain only in capitals and has auto-sync off, so it would show up in
    // the result if names were compared loosely.
    addBrain(QStringLiteral("auto"), false);

    QObject owner;
    QStringList synced;
    syncBrainFiles(
        QString(), *store, [&](const BrainItemNew& brain) { synced.append(brain.name.value_or(QString())); }, &owner,
        0ms);
    ASSERT_TRUE(storetest::processUntil([&] { return !synced.isEmpty(); }));
    EXPECT_EQ(synced, QStringList { QStringLiteral("Auto") });

    // A name picks exactly that brain, auto-sync or not, with the same capitals.
    EXPECT_EQ(brainsToSync(QStringLiteral("Manual"), *ctx().fetch<BrainItemNew>()).size(), 1);
    EXPECT_EQ(brainsToSync(QStringLiteral("manual"), *ctx().fetch<BrainItemNew>()).size(), 0);
}

TEST_F(StorageFoldersTest, ScheduledSyncWhoseStoreWentFirstDoesNothing)
{
    addBrain(QStringLiteral("Auto"), true);
    QObject owner;
    int synced = 0;
    syncBrainFiles(
        QString(), *store, [&](const BrainItemNew&) { ++synced; }, &owner, 0ms);
    // The store goes while the sync is still waiting for the event loop, so the callback's turn
    // comes with no store left to read.
    store.reset();
    // A second timer queued after the first: once it ran, the first has had its turn.
    bool later = false;
    QTimer::singleShot(0ms, &owner, [&] { later = true; });
    ASSERT_TRUE(storetest::processUntil([&] { return later; }));
    EXPECT_EQ(synced, 0);
}

} // namespace
} // namespace corvane
