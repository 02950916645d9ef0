#include "ai/cloud/TovaloAIProvider.h"
#include "ai/cloud/VoyageAIProvider.h"

#include "CloudServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

class VoyageProviderTest : public ::testing::Test, public CloudServiceFixture
{
protected:
    std::shared_ptr<VoyageAIProvider> make()
    {
        return std::make_shared<VoyageAIProvider>(
            environment, options(AIProviderEnum::VoyageAI, QStringLiteral("voyage-3")), root());
    }
    bool check(const std::shared_ptr<VoyageAIProvider>& provider, const char* key)
    {
        return awaitResult(provider->setup(ProviderMeta { QString(), QString::fromUtf8(key) }));
    }
};

TEST_F(VoyageProviderTest, TheKeyCheckAsksVoyageItselfAndOnlyAnAcceptedKeyPasses)
{
    catalogue->setProviders(
        { catalogueProvider("VoyageAI", { { "voyage-3-large", 32000, 0, false }, { "voyage-3", 32000, 0, false } }) });
    auto provider = make();
    server.on("POST", QStringLiteral("/v1/embeddings"),
        ScriptedResponse::json(R"({"detail":"Provided API key is invalid."})", 401));
    server.on("POST", QStringLiteral("/v1/embeddings"),
        ScriptedResponse::json(
            R"({"object":"list","data":[{"object":"embedding","embedding":[0.1],"index":0}],"model":"voyage-3-large"})"));
    EXPECT_FALSE(check(provider, "pa-wrong"));
    EXPECT_TRUE(provider->getEmbeddingModels().isEmpty());

    EXPECT_TRUE(check(provider, " pa-right "));
    EXPECT_EQ(provider->getEmbeddingModels(), names({ "voyage-3-large", "voyage-3" }));
    EXPECT_TRUE(provider->availableChatModels().isEmpty());
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("voyage-3")), 4096);

    const auto requests = server.requestsTo("POST", QStringLiteral("/v1/embeddings"));
    ASSERT_EQ(requests.size(), 2u);
    expectGoldenRequest(requests[1], "voyage-key-check.json", { "Content-Type", "Authorization", "User-Agent" });
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer pa-right");

    // A key that cannot be sent is refused before any request; the list stays.
    EXPECT_FALSE(check(provider, ""));
    EXPECT_FALSE(check(provider, "pa\nright"));
    EXPECT_EQ(server.requests().size(), 2u);
    EXPECT_EQ(provider->getEmbeddingModels().size(), 2);
}

TEST_F(VoyageProviderTest, AChatThroughVoyageFailsWithoutSendingAnything)
{
    auto provider = make();
    EXPECT_EQ(provider->getModelPreference().provider, QStringLiteral("VoyageAI"));
    const Sent sent = awaitResult(attempt(provider->sendMessage(QStringLiteral("hello"))));
    ASSERT_TRUE(sent.error);
    EXPECT_EQ(sent.error->message(), VoyageAIProvider::noChatError().message());
    const std::optional<AppError> streamed
        = awaitResult(attemptStream(provider->sendMessageStream(QStringLiteral("hello"))));
    ASSERT_TRUE(streamed);
    EXPECT_TRUE(server.requests().empty());
}

class TovaloProviderTest : public ::testing::Test, public CloudServiceFixture
{
protected:
    std::shared_ptr<TovaloAIProvider> make(const QString& model, bool storeEdition)
    {
        changeEnvironment([&](ProviderEnvironment& env) { env.tovaloEdition = storeEdition; });
        return std::make_shared<TovaloAIProvider>(environment, options(AIProviderEnum::tovalo, model), root());
    }
    nlohmann::json sentBody(const std::shared_ptr<TovaloAIProvider>& provider)
    {
        server.on("POST", TovaloAIProvider::chatPath, ScriptedResponse::json(wholeReply(QStringLiteral("ok"))));
        const Sent sent = awaitResult(attempt(provider->sendMessage(QStringLiteral("hello"))));
        EXPECT_FALSE(sent.error);
        return jsonOf(server.requestsTo("POST", TovaloAIProvider::chatPath).back().body);
    }
};

TEST_F(TovaloProviderTest, TheProxyGetsTheChatWithoutACredential)
{
    auto provider = make(TovaloAIProvider::defaultModel, true);
    sentBody(provider);
    const auto requests = server.requestsTo("POST", TovaloAIProvider::chatPath);
    ASSERT_EQ(requests.size(), 1u);
    expectGoldenRequest(requests[0], "tovalo-chat.json", { "Content-Type", "Authorization", "User-Agent" });
}

TEST_F(TovaloProviderTest, TheStoreEditionSendsTheProxysModelIdsAsTheyAre)
{
    struct Case
    {
        const char* model;
        bool storeEdition;
        const char* sent;
        bool temperature;
    };
    const Case cases[] = {
        { "openai/gpt-4.1-mini", true, "openai/gpt-4.1-mini", true },
        { "openai/gpt-4o-mini", true, "openai/gpt-4o-mini", true },
        { "anthropic/claude-sonnet-4", true, "anthropic/claude-sonnet-4", true },
        // A bare id keeps the edition's mapping.
        { "gpt-4-turbo", true, "gpt-4o", true },
        { "gpt-4-1106-preview", false, "gpt-4-turbo-preview", true },
        // Reasoning models of the proxy take no temperature.
        { "openai/o3-mini", true, "openai/o3-mini", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.model);
        auto provider = make(QString::fromUtf8(c.model), c.storeEdition);
        const nlohmann::json body = sentBody(provider);
        EXPECT_EQ(body["model"], c.sent);
        EXPECT_EQ(provider->model(), QString::fromUtf8(c.sent));
        EXPECT_EQ(body.contains("temperature"), c.temperature);
    }
}

TEST_F(TovaloProviderTest, ListsComeFromTheCatalogueAndIdsMigrateToTheProxysForm)
{
    auto provider = make(TovaloAIProvider::defaultModel, true);
    EXPECT_TRUE(awaitResult(provider->setup(ProviderMeta {})));
    EXPECT_TRUE(provider->availableModels().isEmpty());
    catalogue->setProviders({ catalogueProvider(
        "Tovalo", { { "openai/gpt-4.1-mini" }, { "openai/text-embedding-3-small", 0, 0, false } }) });
    EXPECT_TRUE(awaitResult(provider->setup(ProviderMeta {})));
    EXPECT_EQ(provider->availableChatModels(), names({ "openai/gpt-4.1-mini" }));
    EXPECT_EQ(provider->availableModels().size(), 2);
    EXPECT_EQ(provider->copy()->availableModels().size(), 2);
    for (const char* model : { "openai/gpt-4.1-mini", "unknown", "" }) {
        EXPECT_EQ(provider->getMaxtokenFor(QString::fromUtf8(model)), 128000);
    }
    EXPECT_EQ(TovaloAIProvider::migrateModelPreference(QStringLiteral("gpt-4.1-mini")),
        QStringLiteral("openai/gpt-4.1-mini"));
    EXPECT_EQ(
        TovaloAIProvider::migrateModelPreference(QStringLiteral("mistral/large")), QStringLiteral("mistral/large"));
    EXPECT_TRUE(server.requests().empty());
}

} // namespace
