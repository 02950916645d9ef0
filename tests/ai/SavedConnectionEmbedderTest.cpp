/*
 * Checks that embedding requests follow the saved connections: the address and key of the service
 * a model preference names, a new key once it is saved, and a refusal when the key cannot go in a
 * header. The fixture's save() writes through its own ProviderMetaManager into the same stores the
 * embedder is given, so the stores are the only link between them. A scripted server answers the
 * embedding paths and records each request, and the tests judge by those records. The address rule
 * is also tested alone, without a server.
 */
#include "ai/factory/SavedConnectionEmbedder.h"

#include "ai/provider/ProviderMetaManager.h"
#include "foundation/HttpClient.h"
#include "foundation/SyncedKeyValueStore.h"
#include "platform/InMemorySecretStore.h"
#include "platform/SecretStore.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "vocabulary/AIProviderEnum.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

using namespace corvane;
using async_test::awaitResult;
using async_test::waitForOutcome;

namespace {

// A reply with a single entry, used for both paths. The tests look at how many entries came back,
// not at the numbers.
const QByteArray oneVector
    = R"({"object":"list","data":[{"object":"embedding","index":0,"embedding":[0.25,0.5]}],"model":"m","usage":{"prompt_tokens":1,"total_tokens":1}})";

class SavedConnectionEmbedderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Real client and synced store, with secrets kept in memory. The synced file lies in a
        // temporary folder, so no user's settings are touched.
        services.http = std::make_shared<HttpClient>();
        services.secrets = std::make_shared<InMemorySecretStore>();
        services.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
        // Both services point at one server and thus share /v1/embeddings; the /custom path
        // answers for a connection whose saved address has a prefix.
        services.base.openAIBase = server.baseUrl();
        services.base.voyageBase = server.baseUrl();
        server.on("POST", QStringLiteral("/v1/embeddings"), test::ScriptedResponse::json(oneVector));
        server.on("POST", QStringLiteral("/custom/v1/embeddings"), test::ScriptedResponse::json(oneVector));
    }

    // Returns void because ASSERT_TRUE needs that, and a failure ends only this helper, not the
    // test calling it. It waits for the save to finish, so a call made afterwards finds the new
    // values in the stores.
    void save(AIProviderEnum kind, QString chatURL, QString key)
    {
        ProviderMetaManager connections(ProviderMetaManager::defaultKey, services.secrets.get(), services.synced.get());
        ASSERT_TRUE(awaitResult(connections.saveSelection(
            ProviderMeta { std::move(chatURL), std::move(key) }, aiProvider::rawValue(kind))));
    }

    // Members are destroyed in reverse order, so the services go first, while the server and the
    // folder still exist.
    QTemporaryDir folder;
    test::ScriptedServer server;
    SavedConnectionEmbedder::Services services;
};

TEST_F(SavedConnectionEmbedderTest, AQuestionGoesToTheServiceTheBrainsModelNamesWithThatServicesKey)
{
    save(AIProviderEnum::openAI, QString(), QStringLiteral("sk-openai"));
    // The saved address is that of the chat endpoint. Its prefix must survive:
    // /custom/v1/chat/completions leads to a request at /custom/v1/embeddings.
    save(AIProviderEnum::lmStudio, server.url(QStringLiteral("/custom/v1/chat/completions")).toString(),
        QStringLiteral("local-key"));
    SavedConnectionEmbedder embedder(services);

    const ModelPreference custom { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("nomic-embed") };
    auto asked = embedder.embedQuery(QStringLiteral("what is in my notes"), custom, 2);
    const Result<EmbeddingResponse> vector = awaitResult(std::move(asked));
    ASSERT_TRUE(vector) << vector.error().message().toStdString();
    ASSERT_EQ(vector->data.size(), 1);

    const auto toCustom = server.requestsTo("POST", QStringLiteral("/custom/v1/embeddings"));
    ASSERT_EQ(toCustom.size(), 1u);
    EXPECT_EQ(toCustom[0].header("Authorization"), "Bearer local-key");
    // The model name has to come from the preference, as the saved connection holds only an
    // address and a key.
    EXPECT_TRUE(toCustom[0].body.contains("nomic-embed"));
    // Nothing of the question reached the other service.
    EXPECT_TRUE(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).empty());

    const ModelPreference openAI { aiProvider::rawValue(AIProviderEnum::openAI),
        QStringLiteral("text-embedding-3-small") };
    auto batch = embedder.embedBatch({ QStringLiteral("a chunk") }, openAI, 2);
    ASSERT_TRUE(awaitResult(std::move(batch)));
    const auto toOpenAI = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
    ASSERT_EQ(toOpenAI.size(), 1u);
    EXPECT_EQ(toOpenAI[0].header("Authorization"), "Bearer sk-openai");
}

TEST_F(SavedConnectionEmbedderTest, AKeyChangedInPreferencesIsUsedByTheNextCall)
{
    // Created before any key is saved, so a key read once at construction could not pass.
    SavedConnectionEmbedder embedder(services);
    const ModelPreference openAI { aiProvider::rawValue(AIProviderEnum::openAI),
        QStringLiteral("text-embedding-3-small") };
    save(AIProviderEnum::openAI, QString(), QStringLiteral("sk-first"));
    ASSERT_TRUE(awaitResult(embedder.embedQuery(QStringLiteral("q"), openAI, 2)));
    save(AIProviderEnum::openAI, QString(), QStringLiteral("sk-second"));
    ASSERT_TRUE(awaitResult(embedder.embedQuery(QStringLiteral("q"), openAI, 2)));

    // Each call was awaited before the next, so the recorded order is the order of the calls.
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer sk-first");
    EXPECT_EQ(sent[1].header("Authorization"), "Bearer sk-second");
}

TEST_F(SavedConnectionEmbedderTest, TheConnectionIsReadOnceForManyBatchesAndAgainOnlyAfterAChange)
{
    // Valid only because SetUp stores this very type; the counter and the failure switch used
    // below are reached through it.
    auto* secrets = static_cast<InMemorySecretStore*>(services.secrets.get());
    save(AIProviderEnum::openAI, QString(), QStringLiteral("sk-first"));
    SavedConnectionEmbedder embedder(services);
    const ModelPreference openAI { aiProvider::rawValue(AIProviderEnum::openAI),
        QStringLiteral("text-embedding-3-small") };
    // Hands back success as a bool so that one call can be asserted and another, expected to meet
    // a locked store, ignored.
    const auto batch = [&] {
        auto embedding = embedder.embedBatch({ QStringLiteral("a chunk") }, openAI, 2);
        return bool(awaitResult(std::move(embedding)));
    };
    // Gives the store operations since its previous call and moves the mark forward. The mark is
    // first set here, after the save above, so that save is not counted; mutable lets the lambda
    // update its own copy.
    auto reads = [&, last = secrets->operationCount()]() mutable {
        const int since = secrets->operationCount() - last;
        last = secrets->operationCount();
        return since;
    };
    for (int i = 0; i < 5; ++i) {
        ASSERT_TRUE(batch());
    }
    EXPECT_EQ(reads(), 1);

    save(AIProviderEnum::openAI, QString(), QStringLiteral("sk-second"));
    (void)reads();
    // The count was reset after the save, so the 1 below belongs to these two batches: the first
    // reads again and the second reuses what it read.
    ASSERT_TRUE(batch());
    ASSERT_TRUE(batch());
    EXPECT_EQ(reads(), 1);

    // Any entry changing may be the one read, so the next batch reads again; a read the keyring
    // refused is not kept, so the batch after it, once the keyring answers, reads again too.
    ASSERT_TRUE(awaitResult(
        secrets->set(QStringLiteral("Other"), QStringLiteral("account"), SecretString(QStringLiteral("x")))));
    secrets->setFailure(AppError(secretStoreErrorDomain, int(SecretStoreError::Locked), QStringLiteral("locked")));
    (void)batch();
    secrets->setFailure(std::nullopt);
    (void)reads();
    // Resetting the count after the locked batch leaves out its attempt. The single operation
    // expected below is then the first of these two batches reading successfully.
    ASSERT_TRUE(batch());
    ASSERT_TRUE(batch());
    EXPECT_EQ(reads(), 1);

    QList<QByteArray> keys;
    for (const test::RecordedRequest& request : server.requestsTo("POST", QStringLiteral("/v1/embeddings"))) {
        keys.append(request.header("Authorization"));
    }
    // Five, two and two batches must have sent requests, which makes nine. The locked batch may or
    // may not have sent one, hence a minimum, and the final pair is taken from the end of the
    // list.
    ASSERT_GE(keys.size(), 9);
    EXPECT_EQ(keys.mid(0, 5), QList<QByteArray>(5, "Bearer sk-first"));
    EXPECT_EQ(keys.mid(5, 2), QList<QByteArray>(2, "Bearer sk-second"));
    EXPECT_EQ(keys.mid(keys.size() - 2), QList<QByteArray>(2, "Bearer sk-second"));
}

TEST_F(SavedConnectionEmbedderTest, AKeyThatWouldSplitItsHeaderIsRefusedBeforeAnythingIsSent)
{
    // Written into a header as it stands, this value would end the Authorization line and begin a
    // second header, X-Injected. Saving it succeeds; the refusal is expected from the embedding
    // call.
    save(AIProviderEnum::VoyageAI, QString(), QStringLiteral("pa-key\r\nX-Injected: 1"));
    SavedConnectionEmbedder embedder(services);
    const ModelPreference voyage { aiProvider::rawValue(AIProviderEnum::VoyageAI), QStringLiteral("voyage-3") };
    const Result<EmbeddingResponse> vector = awaitResult(embedder.embedQuery(QStringLiteral("q"), voyage, 2));
    ASSERT_FALSE(vector);
    EXPECT_TRUE(vector.error().message().contains(QStringLiteral("line break")));
    // Looks at all recorded requests, not just one path, so a request to another address would
    // fail the test too.
    EXPECT_TRUE(server.requests().empty());
}

// Uses no fixture because serverRoot is static. The suite name must differ from the fixture's, as
// GoogleTest does not allow TEST and TEST_F in one suite.
TEST(SavedConnectionEmbedder, TheServerRootOfASavedChatAddress)
{
    // Only the known ending is cut: /v1/chat/completions goes entirely, while
    // /api/chat/completions keeps /api. A lone /v1/ and surrounding spaces go too, and an empty
    // address stays empty.
    const std::pair<QString, QString> cases[] = {
        { QStringLiteral("http://127.0.0.1:1234/v1/chat/completions"), QStringLiteral("http://127.0.0.1:1234") },
        { QStringLiteral("http://host:8080/api/chat/completions"), QStringLiteral("http://host:8080/api") },
        { QStringLiteral("http://host:8080/v1/"), QStringLiteral("http://host:8080") },
        { QStringLiteral(" http://host:8080 "), QStringLiteral("http://host:8080") },
        { QString(), QString() },
    };
    for (const auto& [saved, root] : cases) {
        EXPECT_EQ(SavedConnectionEmbedder::serverRoot(saved), root) << saved.toStdString();
    }
}

} // namespace
