#include "ai/settings/LegacyKeyMigration.h"
#include "ai/provider/ProviderConnections.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class LegacyKeys : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::shared_ptr<InMemorySecretStore> secrets = std::make_shared<InMemorySecretStore>();
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::shared_ptr<SyncedKeyValueStore> synced
        = std::make_shared<SyncedKeyValueStore>(dir.filePath(QStringLiteral("kv.json")));

    ApiKeyStores stores() const { return ApiKeyStores { secrets, defaults, synced }; }
    LegacyKeyMigrationReport migrate() { return async_test::awaitResult(LegacyKeyMigration::run(stores())); }
    std::optional<QString> secretOf(const QString& name) const
    {
        std::optional<SecretString> value = secrets->storedValue(LegacyKeyMigration::secretService, name);
        return value ? std::optional<QString>(value->reveal()) : std::nullopt;
    }
    bool inClear(const QString& name) const { return defaults->contains(name) || synced->contains(name); }
};

TEST_F(LegacyKeys, EveryKeySettingIsMovedOutOfEitherPlainStore)
{
    struct Case
    {
        const char* name;
        const char* inDefaults;
        const char* inSynced;
        const char* expected;
    };
    const Case cases[] = {
        { "openAIKey", "sk-openai", nullptr, "sk-openai" },
        { "claudeAIKey", nullptr, "sk-ant-claude", "sk-ant-claude" },
        { "geminiAIKey", " AIza-gemini \n", nullptr, "AIza-gemini" },
        { "groqAIKey", "gsk-local", "gsk-other-mac", "gsk-local" },
        { "lmStudioKey", nullptr, "lm", "lm" },
        { "deepSeekAIKey", "ds", nullptr, "ds" },
        { "PerplexityAIKey", nullptr, "pplx", "pplx" },
        { "togetherAI", "tg", nullptr, "tg" },
        { "Voyage", "vo", nullptr, "vo" },
        { "localAIKey", "ollama", nullptr, "ollama" },
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        if (c.inDefaults) {
            defaults->setValue(name, QString::fromUtf8(c.inDefaults));
        }
        if (c.inSynced) {
            synced->setValue(name, QString::fromUtf8(c.inSynced));
        }
    }
    defaults->setValue(QStringLiteral("fontSizeKey"), 16);

    const LegacyKeyMigrationReport report = migrate();

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromUtf8(c.name);
        EXPECT_EQ(secretOf(name), QString::fromUtf8(c.expected));
        EXPECT_FALSE(inClear(name));
        EXPECT_TRUE(report.moved.contains(name));
    }
    EXPECT_EQ(report.moved.size(), int(std::size(cases)));
    EXPECT_TRUE(report.leftInPlace.isEmpty());
    // Settings that are not keys are not touched.
    EXPECT_EQ(defaults->intValue(QStringLiteral("fontSizeKey")), 16);
}

TEST_F(LegacyKeys, ALineBreakKeepsTheKeyInPlaceAndLogsWhyButNotTheValue)
{
    synced->setValue(QStringLiteral("claudeAIKey"), QStringLiteral("sk-ant-first\nsk-ant-second"));
    defaults->setValue(QStringLiteral("openAIKey"), QStringLiteral("sk-fine"));

    setTraceAllowed(QStringLiteral("on"));
    test::DebugLogRecorder log;
    const LegacyKeyMigrationReport report = migrate();
    const std::string logged = log.text();
    setTraceAllowed(QString());

    EXPECT_EQ(report.leftInPlace, QStringList { QStringLiteral("claudeAIKey") });
    EXPECT_EQ(synced->stringValue(QStringLiteral("claudeAIKey")), QStringLiteral("sk-ant-first\nsk-ant-second"));
    EXPECT_FALSE(secretOf(QStringLiteral("claudeAIKey")));
    EXPECT_NE(logged.find("claudeAIKey"), std::string::npos) << logged;
    EXPECT_NE(logged.find("line break"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("sk-ant"), std::string::npos) << logged;
    EXPECT_EQ(logged.find("sk-fine"), std::string::npos) << logged;
    EXPECT_EQ(secretOf(QStringLiteral("openAIKey")), QStringLiteral("sk-fine"));

    // Reading it refuses the key rather than sending half of it.
    const Result<QString> read
        = async_test::awaitResult(LegacyKeyMigration::readKey(stores(), QStringLiteral("claudeAIKey")));
    EXPECT_FALSE(read.ok());
}

TEST_F(LegacyKeys, ASecondRunChangesNothing)
{
    defaults->setValue(QStringLiteral("openAIKey"), QStringLiteral("sk-1"));
    synced->setValue(QStringLiteral("groqAIKey"), QStringLiteral("bad\rkey"));
    migrate();
    const int operations = secrets->operationCount();

    const LegacyKeyMigrationReport second = migrate();

    EXPECT_TRUE(second.moved.isEmpty());
    EXPECT_TRUE(second.dropped.isEmpty());
    EXPECT_EQ(second.leftInPlace, QStringList { QStringLiteral("groqAIKey") });
    EXPECT_EQ(secretOf(QStringLiteral("openAIKey")), QStringLiteral("sk-1"));
    EXPECT_TRUE(synced->contains(QStringLiteral("groqAIKey")));
    // Only the refused key was looked at again; nothing was written.
    EXPECT_EQ(secrets->entryCount(), 1);
    EXPECT_LE(secrets->operationCount() - operations, 1);
}

TEST_F(LegacyKeys, TheSecretStoresKeyWinsOverAStaleClearCopy)
{
    ASSERT_TRUE(QCoro::waitFor(
        secrets->set(LegacyKeyMigration::secretService, QStringLiteral("openAIKey"), SecretString(u"sk-new"_qs)))
                    .ok());
    defaults->setValue(QStringLiteral("openAIKey"), QStringLiteral("sk-old"));

    const LegacyKeyMigrationReport report = migrate();

    EXPECT_EQ(report.dropped, QStringList { QStringLiteral("openAIKey") });
    EXPECT_EQ(secretOf(QStringLiteral("openAIKey")), QStringLiteral("sk-new"));
    EXPECT_FALSE(inClear(QStringLiteral("openAIKey")));
}

/// Answers look-ups but refuses every write, as a keyring that is read-only for us.
class RefusingSecretStore : public InMemorySecretStore
{
public:
    QCoro::Task<Result<void>> set(QString, QString, SecretString) override
    {
        co_return Failure(secretStoreErrorDomain, int(SecretStoreError::Failed), QStringLiteral("write refused"));
    }
};

TEST_F(LegacyKeys, NothingIsRemovedUnlessTheSecretStoreKeepsIt)
{
    struct Case
    {
        const char* name;
        std::function<std::shared_ptr<InMemorySecretStore>()> make;
    };
    const Case cases[] = {
        { "session-only keyring",
            [] {
                return std::make_shared<InMemorySecretStore>(SecretPersistence::SessionOnly);
            } },
        { "refused write",
            [] {
                return std::make_shared<RefusingSecretStore>();
            } },
        { "locked keyring",
            [] {
                auto store = std::make_shared<InMemorySecretStore>();
                store->setFailure(AppError(secretStoreErrorDomain, int(SecretStoreError::AccessDenied), u"denied"_qs));
                return store;
            } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        secrets = c.make();
        defaults->setValue(QStringLiteral("openAIKey"), QStringLiteral("sk-keep"));

        const LegacyKeyMigrationReport report = migrate();

        EXPECT_EQ(report.leftInPlace, QStringList { QStringLiteral("openAIKey") });
        EXPECT_TRUE(report.moved.isEmpty());
        EXPECT_EQ(defaults->stringValue(QStringLiteral("openAIKey")), QStringLiteral("sk-keep"));
        // Until it can be moved, the clear copy is still the user's key.
        secrets->setFailure(std::nullopt);
        const Result<QString> read
            = async_test::awaitResult(LegacyKeyMigration::readKey(stores(), QStringLiteral("openAIKey")));
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(*read, QStringLiteral("sk-keep"));
    }
}

TEST_F(LegacyKeys, KeyPaneRowsReadTheSecretStoreFirstThenAClearCopy)
{
    ASSERT_TRUE(QCoro::waitFor(secrets->set(LegacyKeyMigration::secretService, QStringLiteral("claudeAIKey"),
                                   SecretString(u" sk-ant-kept "_qs)))
                    .ok());
    synced->setValue(QStringLiteral("claudeAIKey"), QStringLiteral("sk-ant-stale"));
    synced->setValue(QStringLiteral("groqAIKey"), QStringLiteral("gsk-not-moved-yet"));
    auto keyOf = [&](AiEngineKeys row) {
        return async_test::awaitResult(aiEngineKeys::getAPIKey(row, stores()));
    };

    EXPECT_EQ(*keyOf(AiEngineKeys::claude), QStringLiteral("sk-ant-kept"));
    EXPECT_EQ(*keyOf(AiEngineKeys::groq), QStringLiteral("gsk-not-moved-yet"));
    EXPECT_EQ(*keyOf(AiEngineKeys::gemini), QString());
}

TEST_F(LegacyKeys, AValueThatIsNotTextStaysWhereItIs)
{
    synced->setValue(QStringLiteral("geminiAIKey"), 42);
    const LegacyKeyMigrationReport report = migrate();
    EXPECT_EQ(report.leftInPlace, QStringList { QStringLiteral("geminiAIKey") });
    EXPECT_EQ(synced->intValue(QStringLiteral("geminiAIKey")), 42);
    EXPECT_EQ(secrets->entryCount(), 0);
}

} // namespace
