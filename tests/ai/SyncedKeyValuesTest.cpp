#include "ai/settings/SyncedKeyValues.h"

#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane {
namespace synced_key_values_test {

class SyncedValues : public ::testing::Test
{
protected:
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QTemporaryDir folder;
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    SyncedKeyValues values { { secrets, defaults, synced } };
};

TEST_F(SyncedValues, CredentialsGoToTheSecretStoreOnly)
{
    ASSERT_TRUE(async_test::awaitResult(values.setKeyValue(QStringLiteral("openAIKey"), QStringLiteral("sk-1"))).ok());
    EXPECT_FALSE(synced->contains(QStringLiteral("openAIKey")));
    EXPECT_EQ(async_test::awaitResult(values.getKeyValue(QStringLiteral("openAIKey"))), QStringLiteral("sk-1"));
    const auto stored
        = async_test::awaitResult(secrets->get(LegacyKeyMigration::secretService, QStringLiteral("openAIKey")));
    ASSERT_TRUE(stored.ok() && stored->has_value());
    EXPECT_EQ((*stored)->reveal(), QStringLiteral("sk-1"));
}

TEST_F(SyncedValues, UniqueKeyLivesInTheSyncedStore)
{
    EXPECT_EQ(async_test::awaitResult(values.getKeyValue(QStringLiteral("userUniqueKey"))), QString())
        << "a fresh account has none, which makes the launch create one";
    ASSERT_TRUE(
        async_test::awaitResult(values.setKeyValue(QStringLiteral("userUniqueKey"), QStringLiteral("COR-ABC"))).ok());
    EXPECT_EQ(synced->stringValue(QStringLiteral("userUniqueKey")), QStringLiteral("COR-ABC"));
    EXPECT_EQ(async_test::awaitResult(values.getKeyValue(QStringLiteral("userUniqueKey"))), QStringLiteral("COR-ABC"));
}

TEST_F(SyncedValues, ClearCopyLeftByAnEarlierVersionIsStillRead)
{
    defaults->setValue(QStringLiteral("claudeAIKey"), QStringLiteral("old-key"));
    EXPECT_EQ(async_test::awaitResult(values.getKeyValue(QStringLiteral("claudeAIKey"))), QStringLiteral("old-key"));
}

} // namespace synced_key_values_test
} // namespace corvane
