/*
 * Checks how a saved provider connection is looked up again, and how text from settings is turned
 * into part of a URL. The fixture writes records through ProviderMetaManager and reads them back
 * through the aiProvider functions, both over the same in-memory secrets and temporary key-value
 * file. The ProviderUrl tests need no fixture: they encode one path segment, append it to a base
 * address and compare the fully encoded result.
 */
#include "ai/provider/ProviderConnections.h"
#include "ai/provider/ProviderMetaManager.h"
#include "ai/wire/ProviderUrl.h"
#include "foundation/SyncedKeyValueStore.h"
#include "platform/InMemorySecretStore.h"
#include "testing/AsyncTestSupport.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace corvane;

namespace {

class ProviderConnectionLookup : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    SyncedKeyValueStore keyValues { dir.filePath(QStringLiteral("kv.json")) };
    InMemorySecretStore secrets;
    // Holds the addresses of the two members above, so it must be declared after them and must not
    // outlive the fixture.
    ProviderConnectionStores stores { &secrets, &keyValues };

    // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs on.
    void save(const QString& provider, ProviderMeta meta)
    {
        // A new manager for each save keeps its state out of the lookups, which share just the
        // stores with it.
        ProviderMetaManager manager(ProviderMetaManager::defaultKey, &secrets, &keyValues);
        ASSERT_TRUE(QCoro::waitFor(manager.saveSelection(std::move(meta), provider)));
    }
    Result<QString> keyOf(AIProviderEnum provider)
    {
        return async_test::awaitResult(aiProvider::getAPIKey(provider, stores));
    }
};

// An absent connection is an ordinary state: the key lookup succeeds with an empty string, so a
// caller can tell it from a store that could not be read.
TEST_F(ProviderConnectionLookup, NothingSavedGivesEmptyTextsNotFailures)
{
    const Result<QString> key = keyOf(AIProviderEnum::claude);
    ASSERT_TRUE(key.ok());
    EXPECT_EQ(*key, QString());
    EXPECT_EQ(QCoro::waitFor(aiProvider::getAPIurl(AIProviderEnum::claude, stores)), QString());
    EXPECT_FALSE(async_test::awaitResult(aiProvider::getProviderMeta(AIProviderEnum::claude, stores)));
}

TEST_F(ProviderConnectionLookup, ReadsTheRecordOfTheRawValueAfreshOnEveryCall)
{
    // "deepseek" is stored under its raw value, not its title "DeepSeek".
    save(QStringLiteral("deepseek"), ProviderMeta { QStringLiteral("https://api.deepseek.com"), QStringLiteral("k1") });
    EXPECT_EQ(*keyOf(AIProviderEnum::deepseek), QStringLiteral("k1"));
    EXPECT_EQ(QCoro::waitFor(aiProvider::getAPIurl(AIProviderEnum::deepseek, stores)),
        QStringLiteral("https://api.deepseek.com"));

    // This save uses another manager and replaces the record, so a lookup that had kept the first
    // answer would still return "k1" below.
    save(QStringLiteral("deepseek"), ProviderMeta { QString(), QStringLiteral("k2") });
    EXPECT_EQ(*keyOf(AIProviderEnum::deepseek), QStringLiteral("k2"));
    const std::optional<ProviderMeta> stored
        = async_test::awaitResult(aiProvider::getAPIMetaStored(AIProviderEnum::deepseek, stores));
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->apiKey, QStringLiteral("k2"));
    // Nothing was saved for this service, so a hit would mean that the record of another one was
    // returned.
    EXPECT_FALSE(async_test::awaitResult(aiProvider::getProviderMeta(AIProviderEnum::grok, stores)));
}

TEST_F(ProviderConnectionLookup, LegacyClearTextRecordIsFoundAndMoved)
{
    // Written straight into the key-value store, past the manager, to imitate the older form. A
    // single key lookup must both return "old" and take the clear-text entry away.
    keyValues.setValue(QStringLiteral("ProviderMetaManager_Gemini"), QByteArray(R"({"chatURL":"","apiKey":"old"})"));
    EXPECT_EQ(*keyOf(AIProviderEnum::gemini), QStringLiteral("old"));
    EXPECT_FALSE(keyValues.contains(QStringLiteral("ProviderMetaManager_Gemini")));
}

// Trimming comes before the line break check. "sk-abc\n" loses its break and is accepted, while
// "sk-abc\nX-Other: 1" still has one inside and is refused: in an HTTP header such a key could
// begin a second header line.
TEST_F(ProviderConnectionLookup, KeysAreTrimmedAndALineBreakIsRefusedWithoutShowingTheKey)
{
    struct Case
    {
        const char* name;
        const char* saved;
        std::optional<const char*> expected;
    };
    const Case cases[] = {
        { "surrounding blanks", "  sk-abc \t", "sk-abc" },
        { "trailing line break", "sk-abc\n", "sk-abc" },
        { "inner line feed", "sk-abc\nX-Other: 1", std::nullopt },
        { "inner carriage return", "sk-abc\rdef", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save(QStringLiteral("Claude"), ProviderMeta { QString(), QString::fromUtf8(c.saved) });
        const Result<QString> key = keyOf(AIProviderEnum::claude);
        if (c.expected) {
            ASSERT_TRUE(key.ok());
            EXPECT_EQ(*key, QString::fromUtf8(*c.expected));
        } else {
            ASSERT_FALSE(key.ok());
            // The message must name the service, so the user knows which key to correct, yet hold
            // no part of the key itself.
            EXPECT_TRUE(key.error().message().contains(u"Claude"));
            EXPECT_FALSE(key.error().message().contains(u"sk-abc"));
        }
    }
}

// The reserved characters in these rows are escaped so that a name cannot add path levels, a query
// or a fragment. "50%" becomes "50%25", since a bare percent sign would read as the start of an
// escape, and "é" becomes its two UTF-8 bytes, "%C3%A9".
TEST(ProviderUrl, SettingsValuesStayInsideTheirOwnPathSegment)
{
    struct Case
    {
        const char* name;
        const char* segment;
        const char* expected;
    };
    const Case cases[] = {
        { "plain id", "gpt-4o_mini.v2~x", "https://h.example/openai/deployments/gpt-4o_mini.v2~x/chat" },
        { "slash", "a/../../admin", "https://h.example/openai/deployments/a%2F..%2F..%2Fadmin/chat" },
        { "query and fragment", "x?key=1#f", "https://h.example/openai/deployments/x%3Fkey%3D1%23f/chat" },
        { "dots inside a name", "a..b", "https://h.example/openai/deployments/a..b/chat" },
        { "blank and unicode", "my dep é", "https://h.example/openai/deployments/my%20dep%20%C3%A9/chat" },
        { "percent", "50%", "https://h.example/openai/deployments/50%25/chat" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Result<QString> segment = providerUrl::encodedPathSegment(QString::fromUtf8(c.segment));
        ASSERT_TRUE(segment.ok());
        const QString path = QStringLiteral("openai/deployments/") + *segment + QStringLiteral("/chat");
        const QUrl url = providerUrl::appendingEncodedPath(QUrl(QStringLiteral("https://h.example/")), path);
        // FullyEncoded keeps escapes such as "%2F" visible and shows a second encoding, which
        // would turn them into "%252F".
        EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(), std::string(c.expected));
        EXPECT_EQ(url.host(), QStringLiteral("h.example"));
        EXPECT_FALSE(url.hasQuery());
    }
}

// Percent-encoding cannot help with these names. "." and ".." are steps within a path, and an
// empty name would leave two slashes in a row, so they are errors instead.
TEST(ProviderUrl, NamesThatAreNoSegmentOfTheirOwnAreRefused)
{
    for (const char* name : { "", ".", ".." }) {
        SCOPED_TRACE(name);
        const Result<QString> segment = providerUrl::encodedPathSegment(QString::fromUtf8(name));
        ASSERT_FALSE(segment.ok());
        EXPECT_TRUE(segment.error().message().contains(u"provider settings"));
    }
}

TEST(ProviderUrl, BasePathAndQueryAreKept)
{
    const QUrl base(QStringLiteral("https://h.example/v1beta?alt=sse"));
    // Only the model name is encoded; the ":stream" suffix is added afterwards and keeps its
    // colon. The new path goes after "/v1beta" and before "?alt=sse", not at the end of the whole
    // text.
    const QUrl url = providerUrl::appendingEncodedPath(base,
        QStringLiteral("models/") + *providerUrl::encodedPathSegment(QStringLiteral("gemini/pro")) + u":stream"_qs);
    EXPECT_EQ(url.toString(QUrl::FullyEncoded).toStdString(),
        std::string("https://h.example/v1beta/models/gemini%2Fpro:stream?alt=sse"));
}

} // namespace
