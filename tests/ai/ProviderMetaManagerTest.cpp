#include "ai/provider/ProviderMetaManager.h"
#include "foundation/SyncedKeyValueStore.h"
#include "platform/InMemorySecretStore.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class ProviderConnections : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SyncedKeyValueStore keyValues { dir.filePath(QStringLiteral("kv.json")) };
    InMemorySecretStore secrets;
    ProviderMetaManager manager { QStringLiteral("ProviderMetaManager"), &secrets, &keyValues };

    static QCoro::Task<int> savedCount(ProviderMetaManager* manager)
    {
        std::map<QString, ProviderMeta> all = co_await manager->getAllSelections();
        co_return int(all.size());
    }
    static QCoro::Task<QString> keyOf(ProviderMetaManager* manager, QString provider)
    {
        std::optional<ProviderMeta> meta = co_await manager->getSelection(provider);
        co_return meta ? meta->apiKey : QStringLiteral("<none>");
    }
};

TEST_F(ProviderConnections, SavingTwiceListsOnceAndKeepsTheLatest)
{
    EXPECT_TRUE(QCoro::waitFor(
        manager.saveSelection(ProviderMeta { QString(), QStringLiteral("k1") }, QStringLiteral("Claude"))));
    EXPECT_TRUE(QCoro::waitFor(
        manager.saveSelection(ProviderMeta { QString(), QStringLiteral("k2") }, QStringLiteral("OpenAI"))));
    EXPECT_TRUE(QCoro::waitFor(
        manager.saveSelection(ProviderMeta { QString(), QStringLiteral("k3") }, QStringLiteral("OpenAI"))));
    EXPECT_EQ(manager.getListOfFunctions(),
        (QStringList { QStringLiteral("ProviderMetaManager_Claude"), QStringLiteral("ProviderMetaManager_OpenAI") }));
    EXPECT_EQ(QCoro::waitFor(keyOf(&manager, QStringLiteral("OpenAI"))), QStringLiteral("k3"));
    EXPECT_EQ(QCoro::waitFor(savedCount(&manager)), 2);
    EXPECT_EQ(QCoro::waitFor(keyOf(&manager, QStringLiteral("Gemini"))), QStringLiteral("<none>"));
    // Secrets never land in the synced store.
    EXPECT_FALSE(keyValues.contains(QStringLiteral("ProviderMetaManager_OpenAI")));
}

TEST_F(ProviderConnections, LegacyRecordIsMovedOutOfTheSyncedStore)
{
    keyValues.setValue(QStringLiteral("ProviderMetaManager_Claude"), QByteArray(R"({"chatURL":"","apiKey":"legacy"})"));
    keyValues.setValue(QStringLiteral("ProviderMetaManager_AllProviders"),
        QStringList { QStringLiteral("ProviderMetaManager_Claude") });
    EXPECT_EQ(QCoro::waitFor(keyOf(&manager, QStringLiteral("Claude"))), QStringLiteral("legacy"));
    EXPECT_FALSE(keyValues.contains(QStringLiteral("ProviderMetaManager_Claude")));
    ASSERT_TRUE(secrets.storedValue(ProviderMetaManager::secretService, QStringLiteral("ProviderMetaManager_Claude")));
    EXPECT_EQ(QCoro::waitFor(savedCount(&manager)), 1);
}

TEST_F(ProviderConnections, UnreadableRecordsAndListsAreSkipped)
{
    keyValues.setValue(QStringLiteral("ProviderMetaManager_Claude"), QByteArray(R"({"chatURL":"x"})"));
    EXPECT_EQ(QCoro::waitFor(keyOf(&manager, QStringLiteral("Claude"))), QStringLiteral("<none>"));
    keyValues.setValue(QStringLiteral("ProviderMetaManager_AllProviders"), QVariantList { QStringLiteral("a"), 3 });
    EXPECT_TRUE(manager.getListOfFunctions().isEmpty());
}

TEST_F(ProviderConnections, ARefusedSaveIsReported)
{
    secrets.failNext(AppError(secretStoreErrorDomain, int(SecretStoreError::AccessDenied), QStringLiteral("denied")));
    EXPECT_FALSE(QCoro::waitFor(
        manager.saveSelection(ProviderMeta { QString(), QStringLiteral("k") }, QStringLiteral("OpenAI"))));
    EXPECT_TRUE(manager.getListOfFunctions().isEmpty());
}

} // namespace
