#include "ai/provider/ProviderHealth.h"
#include "ai/factory/AIProviderFactory.h"
#include "foundation/UserDefaults.h"
#include "platform/InMemorySecretStore.h"

#include "ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <atomic>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;
using namespace std::chrono_literals;

namespace {

const QString refusedRoot = QStringLiteral("http://127.0.0.1:1");

/// The checks against a scripted server standing in for every public API, with saved connections
/// in an in-memory keyring, temporary defaults and a clock that only the test moves.
class ProviderHealthTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    void SetUp() override
    {
        health = std::make_unique<ProviderHealth>(
            http, *defaults, *clock, ProviderConnectionStores { &secrets, store.get() }, false);
        ProviderHealthEndpoints endpoints;
        endpoints.openAI = endpoints.voyage = endpoints.anthropic = endpoints.gemini = server.baseUrl();
        health->setEndpoints(endpoints);
        health->setTimeouts({ 2s, 2s, 2s });
    }

    void save(AIProviderEnum kind, ProviderMeta meta)
    {
        ProviderMetaManager manager(ProviderMetaManager::defaultKey, &secrets, store.get());
        ASSERT_TRUE(awaitResult(manager.saveSelection(std::move(meta), aiProvider::rawValue(kind))));
    }

    std::optional<QString> embedding(AIProviderEnum provider, bool force = false)
    {
        return awaitResult(health->checkEmbedding(provider, std::nullopt, force));
    }
    std::optional<QString> chat(AIProviderEnum provider, bool force = false)
    {
        return awaitResult(health->checkChat(provider, force));
    }
    size_t requestsTo(const QByteArray& method, const QString& path) const
    {
        return server.requestsTo(method, path).size();
    }

    ScriptedServer server;
    InMemorySecretStore secrets;
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::unique_ptr<ProviderHealth> health;
};

TEST_F(ProviderHealthTest, EmbeddingVerdictFollowsTheServicesStatus)
{
    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-live") });
    save(AIProviderEnum::VoyageAI, ProviderMeta { {}, QStringLiteral("pa-live") });
    const struct
    {
        int status;
        std::optional<QString> openAI;
    } cases[] = {
        { 200, std::nullopt },
        { 401, QStringLiteral("OpenAI embedding test failed: Invalid or expired API key") },
        { 418, QStringLiteral("OpenAI call failed, 418") },
        { 507, QStringLiteral("OpenAI embedding test failed: Server error (507)") },
        { 503, QStringLiteral("OpenAI embedding test failed: Service temporarily unavailable") },
    };
    auto status = std::make_shared<std::atomic<int>>(200);
    server.respond("POST", QStringLiteral("/v1/embeddings"),
        [status](const RecordedRequest&) { return ScriptedResponse::json("{}", status->load()); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.status);
        status->store(c.status);
        EXPECT_EQ(embedding(AIProviderEnum::openAI, true), c.openAI);
        EXPECT_EQ(health->freshVerdict(ProviderHealth::Side::embedding, AIProviderEnum::openAI), c.status);
    }
    const RecordedRequest sent = server.requestsTo("POST", QStringLiteral("/v1/embeddings")).front();
    EXPECT_EQ(sent.header("Authorization"), "Bearer sk-live");
    EXPECT_EQ(sent.body, R"({"input":"Hello world","model":"text-embedding-3-small"})");

    // A live failure names the service by its title, a remembered one by its raw value.
    EXPECT_EQ(embedding(AIProviderEnum::VoyageAI, true),
        QStringLiteral("Voyage AI embedding test failed: Service temporarily unavailable"));
    EXPECT_EQ(server.requests().back().body, R"({"input":"Hello world","model":"voyage-2"})");
    EXPECT_EQ(embedding(AIProviderEnum::VoyageAI),
        QStringLiteral("VoyageAI embedding test failed: Service temporarily unavailable"));
}

TEST_F(ProviderHealthTest, AHangOrARefusedConnectionIsAFailureNeverUsable)
{
    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-live") });
    save(AIProviderEnum::claude, ProviderMeta { {}, QStringLiteral("sk-ant") });
    health->setTimeouts({ 300ms, 300ms, 300ms });
    ScriptedResponse hang = ScriptedResponse::json("{}");
    hang.delay = 5s;
    server.on("POST", QStringLiteral("/v1/embeddings"), hang);
    const QString timedOut = QStringLiteral("OpenAI embedding test timed out. Check your internet connection.");
    EXPECT_EQ(embedding(AIProviderEnum::openAI), timedOut);
    // The time-out is remembered as the failure it is, not as a missing verdict.
    EXPECT_EQ(embedding(AIProviderEnum::openAI), timedOut);
    EXPECT_EQ(requestsTo("POST", QStringLiteral("/v1/embeddings")), 1u);

    ProviderHealthEndpoints refused;
    refused.openAI = refused.anthropic = QUrl(refusedRoot);
    health->setEndpoints(refused);
    EXPECT_EQ(embedding(AIProviderEnum::openAI, true),
        QStringLiteral("OpenAI embedding test failed: Network error occurred"));
    EXPECT_EQ(chat(AIProviderEnum::claude), QStringLiteral("Claude API test failed: Network error occurred"));
    EXPECT_EQ(chat(AIProviderEnum::claude), QStringLiteral("Claude API test failed: Network error occurred"));

    // A stored code below 1 from an earlier version reads as its failure too.
    defaults->setValue(QStringLiteral("chatStatusCode_Gemini"), 0);
    defaults->setValue(QStringLiteral("chatLastCheck_Gemini"), clock->now());
    save(AIProviderEnum::gemini, ProviderMeta { {}, QStringLiteral("AIza") });
    EXPECT_EQ(chat(AIProviderEnum::gemini), QStringLiteral("Gemini API test failed: Unable to connect to server"));
}

TEST_F(ProviderHealthTest, ARequestTheClientRefusesAtOnceStillGivesItsVerdict)
{
    // A key never travels in clear to another computer: the client fails this request before it
    // leaves, so the check's request has ended before the check starts waiting for it.
    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-live") });
    save(AIProviderEnum::claude, ProviderMeta { {}, QStringLiteral("sk-ant") });
    ProviderHealthEndpoints inClear;
    inClear.openAI = inClear.anthropic = QUrl(QStringLiteral("http://api.provider.example"));
    health->setEndpoints(inClear);
    const int sentBefore = health->liveRequestCount();
    EXPECT_EQ(embedding(AIProviderEnum::openAI, true),
        QStringLiteral("OpenAI embedding test failed: Network error occurred"));
    EXPECT_EQ(chat(AIProviderEnum::claude, true), QStringLiteral("Claude API test failed: Network error occurred"));
    // Each check started its own request and the next one asks again rather than finding a stale flight.
    EXPECT_EQ(embedding(AIProviderEnum::openAI, true),
        QStringLiteral("OpenAI embedding test failed: Network error occurred"));
    EXPECT_EQ(health->liveRequestCount(), sentBefore + 3);
    EXPECT_EQ(health->freshVerdict(ProviderHealth::Side::embedding, AIProviderEnum::openAI), -3);
}

TEST_F(ProviderHealthTest, AVerdictIsKeptSixHoursAndConcurrentChecksShareOneRequest)
{
    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-live") });
    ScriptedResponse slow = ScriptedResponse::json(R"({"data":[]})");
    slow.delay = 150ms;
    server.on("GET", QStringLiteral("/v1/models"), slow);
    {
        auto first = health->checkChat(AIProviderEnum::openAI);
        auto second = health->checkChat(AIProviderEnum::openAI);
        auto third = health->checkChat(AIProviderEnum::openAI);
        EXPECT_EQ(awaitResult(std::move(first)), std::nullopt);
        EXPECT_EQ(awaitResult(std::move(second)), std::nullopt);
        EXPECT_EQ(awaitResult(std::move(third)), std::nullopt);
    }
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/v1/models")), 1u);
    EXPECT_EQ(chat(AIProviderEnum::openAI), std::nullopt);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/v1/models")), 1u);
    EXPECT_EQ(chat(AIProviderEnum::openAI, true), std::nullopt);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/v1/models")), 2u);
    clock->advance(6h - 1s);
    EXPECT_EQ(chat(AIProviderEnum::openAI), std::nullopt);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/v1/models")), 2u);
    clock->advance(1s);
    EXPECT_EQ(chat(AIProviderEnum::openAI), std::nullopt);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/v1/models")), 3u);

    // A remembered refusal is reported without asking.
    save(AIProviderEnum::claude, ProviderMeta { {}, QStringLiteral("sk-ant") });
    defaults->setValue(QStringLiteral("chatStatusCode_Claude"), 401);
    defaults->setValue(QStringLiteral("chatLastCheck_Claude"), clock->now().addSecs(-3600));
    EXPECT_EQ(chat(AIProviderEnum::claude), QStringLiteral("Claude API key is invalid or expired"));
    EXPECT_EQ(server.requests().size(), 3u);
}

TEST_F(ProviderHealthTest, ChatChecksSpeakEachServicesDialectAndLogNoKey)
{
    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-openai") });
    save(AIProviderEnum::claude, ProviderMeta { {}, QStringLiteral("sk-ant-secret") });
    save(AIProviderEnum::gemini, ProviderMeta { {}, QStringLiteral("AIza-secret") });
    save(AIProviderEnum::groq, ProviderMeta { {}, QStringLiteral("gsk") });
    save(AIProviderEnum::lmStudio, ProviderMeta { {}, QStringLiteral("key") });
    server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json("{}", 401));
    server.on("GET", QStringLiteral("/v1beta/models"), ScriptedResponse::json("{}", 400));
    DebugLogRecorder log;

    EXPECT_EQ(chat(AIProviderEnum::openAI), QStringLiteral("OpenAI API key is invalid or expired"));
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer sk-openai");
    EXPECT_EQ(chat(AIProviderEnum::claude), QStringLiteral("Claude API key is invalid or expired"));
    EXPECT_EQ(server.requests().back().header("x-api-key"), "sk-ant-secret");
    EXPECT_EQ(server.requests().back().header("anthropic-version"), "2023-06-01");
    EXPECT_EQ(chat(AIProviderEnum::gemini), QStringLiteral("Gemini API test failed: Invalid request"));
    EXPECT_EQ(server.requests().back().header("x-goog-api-key"), "AIza-secret");
    EXPECT_EQ(server.requests().back().query, QString());
    EXPECT_EQ(server.requests().size(), 3u);

    const struct
    {
        AIProviderEnum provider;
        std::optional<QString> verdict;
    } offline[] = {
        { AIProviderEnum::groq, std::nullopt },
        { AIProviderEnum::grok, QStringLiteral("Grok API key not found") },
        { AIProviderEnum::openAIAzure, QStringLiteral("Azure OpenAI API key not found") },
        { AIProviderEnum::lmStudio, QStringLiteral("Custom AI server URL not configured") },
        { AIProviderEnum::corvaneOffline, std::nullopt },
        { AIProviderEnum::offlineAI, std::nullopt },
        { AIProviderEnum::tovalo, QStringLiteral("Tovalo AI is only available in Tovalo version") },
    };
    for (const auto& c : offline) {
        SCOPED_TRACE(aiProvider::rawValue(c.provider).toStdString());
        EXPECT_EQ(chat(c.provider), c.verdict);
    }
    EXPECT_EQ(server.requests().size(), 3u);
    EXPECT_EQ(ProviderHealth::formatChatErrorMessage(QStringLiteral("Claude"), 418),
        QStringLiteral("Claude API key validation failed (418)"));
    EXPECT_EQ(ProviderHealth::formatChatErrorMessage(QStringLiteral("OpenAI"), 507),
        QStringLiteral("OpenAI API test failed: Server error (507)"));

    const std::string written = log.text();
    for (const char* secret : { "sk-openai", "sk-ant-secret", "AIza-secret" }) {
        EXPECT_EQ(written.find(secret), std::string::npos) << secret;
    }
}

TEST_F(ProviderHealthTest, LocalServersAreAskedAgainAfterAFailureThatNeverReachedThem)
{
    const QString root = server.baseUrl().toString();
    defaults->setValue(QStringLiteral("ollamaKey"), root);
    server.on("GET", QStringLiteral("/api/tags"), ScriptedResponse::json(R"({"models":[]})"));
    defaults->setValue(QStringLiteral("embeddingStatusCode_Offline AI"), -1);
    defaults->setValue(QStringLiteral("embeddingLastCheck_Offline AI"), clock->now());
    EXPECT_EQ(embedding(AIProviderEnum::offlineAI), std::nullopt);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/tags")), 1u);
    clock->advance(1h);
    EXPECT_EQ(embedding(AIProviderEnum::offlineAI), std::nullopt);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/tags")), 1u);
    defaults->setValue(QStringLiteral("embeddingStatusCode_Offline AI"), 500);
    EXPECT_EQ(embedding(AIProviderEnum::offlineAI), QStringLiteral("Ollama server is not active (cached result)"));
    defaults->setValue(QStringLiteral("ollamaKey"), QStringLiteral("not an address"));
    EXPECT_EQ(embedding(AIProviderEnum::offlineAI), QStringLiteral("Invalid Ollama server URL"));

    // The user's own server gets the key when it listens on this computer, and nothing is sent
    // to one elsewhere over plain http.
    server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json(R"({"data":[]})"));
    save(AIProviderEnum::lmStudio, ProviderMeta { root, QStringLiteral("local-key") });
    EXPECT_EQ(embedding(AIProviderEnum::lmStudio), std::nullopt);
    EXPECT_EQ(
        server.requestsTo("GET", QStringLiteral("/v1/models")).back().header("Authorization"), "Bearer local-key");
    save(AIProviderEnum::lmStudio, ProviderMeta { QStringLiteral("http://gpu-box.example:1234"), QStringLiteral("k") });
    EXPECT_EQ(embedding(AIProviderEnum::lmStudio, true),
        QStringLiteral("LM Studio server URL must use https to receive your API key"));
    save(AIProviderEnum::lmStudio, ProviderMeta { {}, QStringLiteral("k") });
    EXPECT_EQ(embedding(AIProviderEnum::lmStudio), QStringLiteral("LM Studio server URL not configured"));
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ProviderHealthTest, AzureIsAskedWithARequestOfItsOwnOverHttpsOnly)
{
    EXPECT_EQ(embedding(AIProviderEnum::openAIAzure), QStringLiteral("Azure OpenAI is not configured"));
    save(AIProviderEnum::openAIAzure, ProviderMeta { {}, QStringLiteral("az-key") });
    EXPECT_EQ(embedding(AIProviderEnum::openAIAzure), QStringLiteral("Azure OpenAI Resource URL not configured"));
    save(AIProviderEnum::openAIAzure, ProviderMeta { QStringLiteral("http://my-proxy.example/openai"), {} });
    EXPECT_EQ(embedding(AIProviderEnum::openAIAzure), QStringLiteral("Azure OpenAI API key not found"));
    save(AIProviderEnum::openAIAzure,
        ProviderMeta { QStringLiteral("http://my-proxy.example/openai"), QStringLiteral("az-key") });
    EXPECT_EQ(embedding(AIProviderEnum::openAIAzure),
        QStringLiteral("Azure OpenAI Resource URL must be an https address or a resource name"));
    EXPECT_FALSE(health->freshVerdict(ProviderHealth::Side::embedding, AIProviderEnum::openAIAzure));

    // This computer stands in for the resource.
    save(AIProviderEnum::openAIAzure, ProviderMeta { server.baseUrl().toString(), QStringLiteral("az-key") });
    server.on("GET", QStringLiteral("/openai/deployments"), ScriptedResponse::json(R"({"data":[]})"));
    server.on("GET", QStringLiteral("/openai/deployments"), ScriptedResponse::json(R"({"data":[{"id":"emb"}]})"));
    EXPECT_EQ(embedding(AIProviderEnum::openAIAzure),
        QStringLiteral("Azure OpenAI embedding test failed: Endpoint not found. Check your configuration."));
    EXPECT_EQ(embedding(AIProviderEnum::openAIAzure, true), std::nullopt);
    const RecordedRequest sent = server.requests().back();
    EXPECT_EQ(sent.header("api-key"), "az-key");
    EXPECT_EQ(sent.query, QStringLiteral("api-version=2023-03-15-preview"));
}

TEST_F(ProviderHealthTest, SavingAConnectionForgetsBothVerdicts)
{
    for (const char* side : { "embedding", "chat" }) {
        defaults->setValue(QString::fromUtf8(side) + QStringLiteral("StatusCode_OpenAI"), 401);
        defaults->setValue(QString::fromUtf8(side) + QStringLiteral("LastCheck_OpenAI"), clock->now());
    }
    defaults->setValue(QStringLiteral("chatStatusCode_Claude"), 401);
    defaults->setValue(QStringLiteral("chatLastCheck_Claude"), clock->now());
    AIProviderFactory factory(ProviderFactoryServices { environment, { &secrets, store.get() }, {}, defaults.get() });
    ASSERT_TRUE(awaitResult(factory.saveValues(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-new") })));
    for (const char* key : { "embeddingStatusCode_OpenAI", "embeddingLastCheck_OpenAI", "chatStatusCode_OpenAI",
             "chatLastCheck_OpenAI" }) {
        EXPECT_FALSE(defaults->contains(QString::fromUtf8(key))) << key;
    }
    EXPECT_EQ(health->freshVerdict(ProviderHealth::Side::chat, AIProviderEnum::claude), 401);
}

// The Ollama server the user saved in its sheet is the one asked: a server at another address is
// active, not "not active" because nothing listens on this computer's default port.
TEST_F(ProviderHealthTest, TheOllamaCheckAsksTheServerTheUserSaved)
{
    server.on("GET", QStringLiteral("/api/tags"), ScriptedResponse::json(R"({"models":[]})"));
    save(AIProviderEnum::offlineAI, ProviderMeta { server.baseUrl().toString(), {} });
    defaults->setValue(QStringLiteral("ollamaKey"), QStringLiteral("not an address"));
    EXPECT_EQ(embedding(AIProviderEnum::offlineAI, true), std::nullopt);
    EXPECT_EQ(requestsTo("GET", QStringLiteral("/api/tags")), 1u);
    save(AIProviderEnum::offlineAI, ProviderMeta { QStringLiteral("http://exa mple"), {} });
    EXPECT_EQ(embedding(AIProviderEnum::offlineAI, true), QStringLiteral("Invalid Ollama server URL"));
}

// The user's own server is saved as typed: with the API's version, a trailing slash or neither, as
// the chat and the embeddings accept it. Each form asks the server's one model list and finds it
// usable; asked as "/v1/v1/models", a working server answered 404 and the brain's banner said it was
// not reachable.
TEST_F(ProviderHealthTest, TheUsersOwnServerIsAskedForItsModelsHoweverItsAddressWasTyped)
{
    server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json(R"({"data":[{"id":"embed"}]})"));
    const QString root = server.baseUrl().toString();
    std::size_t asked = 0;
    for (const QString& typed :
        QStringList { root + QStringLiteral("/v1"), root + QStringLiteral("/v1/"), root + QStringLiteral("/"), root }) {
        SCOPED_TRACE(typed.toStdString());
        save(AIProviderEnum::lmStudio, ProviderMeta { typed, QString() });
        EXPECT_EQ(embedding(AIProviderEnum::lmStudio, true), std::nullopt);
        EXPECT_EQ(requestsTo("GET", QStringLiteral("/v1/models")), ++asked);
    }
    EXPECT_EQ(server.requests().size(), asked) << "no other address was asked";
}

TEST_F(ProviderHealthTest, BrainViewEntryChecksRunTogetherAndListOnlyFailures)
{
    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk") });
    save(AIProviderEnum::VoyageAI, ProviderMeta { {}, QStringLiteral("pa") });
    save(AIProviderEnum::lmStudio, ProviderMeta { server.baseUrl().toString(), {} });
    defaults->setValue(QStringLiteral("ollamaKey"), server.baseUrl().toString());
    ScriptedResponse slow = ScriptedResponse::json(R"({"data":[]})");
    slow.delay = 200ms;
    for (const QString& path : { QStringLiteral("/v1/embeddings"), QStringLiteral("/api/tags") }) {
        server.on(path == QStringLiteral("/api/tags") ? "GET" : "POST", path, slow);
    }
    server.on("GET", QStringLiteral("/v1/models"), slow);
    const std::map<AIProviderEnum, QString> texts = awaitResult(health->checkOnBrainViewEntry());
    EXPECT_EQ(texts,
        (std::map<AIProviderEnum, QString> {
            { AIProviderEnum::tovalo, QStringLiteral("Tovalo AI is only available in Tovalo version") } }));
    EXPECT_EQ(server.requests().size(), 4u);
}

// The launch pass asks the cloud services that have a key and no recent verdict, once each, and
// leaves the services without a key unasked.
TEST_F(ProviderHealthTest, TheLaunchPassAsksOnlyKeyedServicesWithoutARecentVerdict)
{
    server.on("POST", QStringLiteral("/v1/embeddings"), ScriptedResponse::json("{}", 401));
    EXPECT_FALSE(async_test::waitForOutcome(health->checkEmbeddingProvidersAtLaunch()).failed());
    EXPECT_TRUE(server.requests().empty()) << "no key, nothing sent";
    EXPECT_FALSE(health->freshVerdict(ProviderHealth::Side::embedding, AIProviderEnum::openAI));

    save(AIProviderEnum::openAI, ProviderMeta { {}, QStringLiteral("sk-launch") });
    EXPECT_FALSE(async_test::waitForOutcome(health->checkEmbeddingProvidersAtLaunch()).failed());
    ASSERT_EQ(requestsTo("POST", QStringLiteral("/v1/embeddings")), 1u);
    EXPECT_EQ(server.requests().back().header("Authorization"), "Bearer sk-launch");
    EXPECT_EQ(health->freshVerdict(ProviderHealth::Side::embedding, AIProviderEnum::openAI), 401);
    EXPECT_FALSE(health->freshVerdict(ProviderHealth::Side::embedding, AIProviderEnum::VoyageAI));
    // The brain screen then reads the launch's verdict without asking again.
    EXPECT_EQ(
        embedding(AIProviderEnum::openAI), QStringLiteral("OpenAI embedding test failed: Invalid or expired API key"));
    EXPECT_FALSE(async_test::waitForOutcome(health->checkEmbeddingProvidersAtLaunch()).failed());
    EXPECT_EQ(requestsTo("POST", QStringLiteral("/v1/embeddings")), 1u) << "a verdict of the last six hours stands";

    clock->advance(std::chrono::seconds(ProviderHealth::recheckIntervalSeconds + 1));
    save(AIProviderEnum::VoyageAI, ProviderMeta { {}, QStringLiteral("pa-launch") });
    EXPECT_FALSE(async_test::waitForOutcome(health->checkEmbeddingProvidersAtLaunch()).failed());
    EXPECT_EQ(requestsTo("POST", QStringLiteral("/v1/embeddings")), 3u);
}

} // namespace
