/*
 * Checks how the Azure provider turns a pasted address, a deployment name and a version setting
 * into request URLs, and what it sends to them. The address tests compare strings and need no
 * server. The chat and listing tests point the provider at a scripted local server and then read
 * back what that server recorded. An unusable address or name gives an empty endpoint or no
 * request, and several tests assert that the server saw nothing more.
 */
#include "ai/cloud/AzureOpenAIProvider.h"

#include "CloudTestSupport.h"

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

// Builds on the shared cloud fixture, whose environment, options and server the tests use.
class AzureOpenAIProviderTest : public CloudFixture
{
protected:
    // The deployment goes in where other providers take a model name, so it ends up in the URL
    // path. The base is handed over exactly as given, which lets a test pass a bare resource name,
    // a trailing slash or nothing.
    std::shared_ptr<AzureOpenAIProvider> azure(
        const QString& base, const QString& deployment = QStringLiteral("prod-gpt"))
    {
        return std::make_shared<AzureOpenAIProvider>(
            environment, options(AIProviderEnum::openAIAzure, deployment, QStringLiteral("Be kind.")), base);
    }
};

TEST_F(AzureOpenAIProviderTest, WhatTheUserPastedBecomesTheResourceBase)
{
    struct Case
    {
        const char* pasted;
        const char* base;
    };
    const Case cases[] = {
        { "https://contoso.openai.azure.com/openai/deployments/gpt-4o/chat/completions?api-version=2024-02-01",
            "https://contoso.openai.azure.com" },
        { "  https://contoso.openai.azure.com/  ", "https://contoso.openai.azure.com" },
        { "https://gateway.example/team/openai/models/list", "https://gateway.example/team" },
        { "https://gateway.example/team/models", "https://gateway.example/team" },
        { "contoso", "contoso" },
        { " \n ", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pasted);
        EXPECT_EQ(AzureOpenAIProvider::sanitizeBase(QString::fromUtf8(c.pasted)), QString::fromUtf8(c.base));
    }
}

TEST_F(AzureOpenAIProviderTest, DeploymentAddressesKeepEveryNameInsideItsSegment)
{
    struct Case
    {
        const char* base;
        const char* deployment;
        const char* url; // empty: no address
    };
    // Reserved characters in a deployment are percent-encoded, so a/b?x#y becomes a%2Fb%3Fx%23y
    // and can't open a new path segment, query or fragment. Encoding doesn't help with "..",
    // because dots stay as they are and URL handling would climb a level, so that name gives no
    // address at all.
    const Case cases[] = {
        { "https://contoso.openai.azure.com", "prod-gpt",
            "https://contoso.openai.azure.com/openai/deployments/prod-gpt/chat/"
            "completions?api-version=2023-03-15-preview" },
        { "contoso", "prod-gpt",
            "https://contoso.openai.azure.com/openai/deployments/prod-gpt/chat/"
            "completions?api-version=2023-03-15-preview" },
        { "https://contoso.openai.azure.com", "a/b?x#y",
            "https://contoso.openai.azure.com/openai/deployments/a%2Fb%3Fx%23y/chat/"
            "completions?api-version=2023-03-15-preview" },
        { "https://contoso.openai.azure.com", "..", "" },
        // A "resource name" that is not a host label never turns into some other address.
        { "evil.example/x", "prod-gpt", "" },
        { "", "prod-gpt", "" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deployment);
        auto provider = azure(QString::fromUtf8(c.base), QString::fromUtf8(c.deployment));
        EXPECT_EQ(provider->getEndpoint(), QString::fromUtf8(c.url));
    }
}

TEST_F(AzureOpenAIProviderTest, TheAPIVersionIsASettingWithTheDefault)
{
    // The setting is changed before the provider is built. Its value contains & and = on purpose:
    // they must arrive as %26 and %3D, or the text would add a second query parameter x=1.
    changeEnvironment([](ProviderEnvironment& env) {
        env.settingText = [](const QString& key) {
            return key == AzureOpenAIProvider::apiVersionSettingKey ? QStringLiteral("2024-10-21&x=1") : QString();
        };
    });
    auto provider = azure(QStringLiteral("contoso"));
    EXPECT_EQ(provider->getEndpoint(),
        QStringLiteral("https://contoso.openai.azure.com/openai/deployments/prod-gpt/chat/"
                       "completions?api-version=2024-10-21%26x%3D1"));
}

TEST_F(AzureOpenAIProviderTest, ChatUsesTheDeploymentOfThePreferenceAndTheApiKeyHeader)
{
    const QString path = QStringLiteral("/openai/deployments/prod-gpt/chat/completions");
    server.on("POST", path, ScriptedResponse::eventStream({ sseChunk("Hi"), sseDone() }));
    // The extra slash at the end of the base must not double up with the slash that starts the
    // path, since the reply is scripted for the exact path.
    auto provider = azure(server.baseUrl().toString() + QStringLiteral("/"));
    Drained drained = awaitResult(drain(awaitResult(provider->sendMessageStream(QStringLiteral("Hello")))));
    ASSERT_FALSE(drained.error) << drained.error->describe().toStdString();
    const std::vector<RecordedRequest> sent = server.requestsTo("POST", path);
    ASSERT_EQ(sent.size(), 1u);
    // The key travels in api-key alone; an Authorization header must be absent, which reads here
    // as an empty value.
    EXPECT_EQ(sent[0].header("api-key"), "secret-key");
    EXPECT_EQ(sent[0].header("authorization"), "");
    expectGoldenRequest(sent[0], "azure-stream-request.json", { "content-type" });

    // Without an address nothing is sent, and the send says why.
    auto unaddressed = azure(QString());
    std::optional<AppError> refused = awaitResult(attemptStream(unaddressed->sendMessageStream(QStringLiteral("Hi"))));
    ASSERT_TRUE(refused);
    // The count is still the one request of the first half, so the refused send added none.
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(AzureOpenAIProviderTest, SetupNeedsAKeyAndAnAddressAndAsksNothing)
{
    auto provider = azure(QString());
    // The provider starts without an address, and the pasted one is reduced to its base before it
    // is kept: the trailing /openai/x is gone in the next check.
    EXPECT_TRUE(awaitResult(provider->setup(
        ProviderMeta { QStringLiteral("https://contoso.openai.azure.com/openai/x"), QStringLiteral("k") })));
    EXPECT_EQ(provider->baseEndpoint(), QStringLiteral("https://contoso.openai.azure.com"));
    // An address of spaces counts as missing, as does an empty key below, even when the other
    // value is usable.
    EXPECT_FALSE(awaitResult(provider->setup(ProviderMeta { QStringLiteral("   "), QStringLiteral("k") })));
    EXPECT_FALSE(awaitResult(provider->setup(ProviderMeta { QStringLiteral("contoso"), QString() })));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(AzureOpenAIProviderTest, DeploymentListingTriesBothAddressesAndSortsTheNames)
{
    // An absent response means that nothing is scripted for that address in this case.
    struct Case
    {
        const char* name;
        std::optional<ScriptedResponse> first; // "/openai/deployments"
        std::optional<ScriptedResponse> second; // "/deployments"
        std::vector<const char*> chat;
        std::vector<const char*> embedding;
    };
    // Five entries exercise the sorting. The name may come from id or from name. Of these, gpt-4o
    // counts as chat and text-embedding-3-small as embedding, while claude-proxy, team-chat and
    // the entry without a name end up in neither list.
    const QByteArray named
        = R"({"data":[{"id":"gpt-4o"},{"id":"text-embedding-3-small"},{"name":"claude-proxy"},{"id":"team-chat"},{"x":1}]})";
    // The last case fails in two ways: a 500 whose body isn't JSON, then a valid JSON array where
    // an object is expected. Both lists must then be empty.
    const std::vector<Case> cases = {
        { "first answers", ScriptedResponse::json(R"({"value":[{"name":"gpt-4o"},{"name":"o3-mini"}]})"), std::nullopt,
            { "gpt-4o", "o3-mini" }, {} },
        // An empty "value" moves on even when "data" is there.
        { "empty value list", ScriptedResponse::json(R"({"value":[],"data":[{"id":"gpt-4"}]})"),
            ScriptedResponse::json(named), { "gpt-4o" }, { "text-embedding-3-small" } },
        { "first refused", ScriptedResponse::json("{}", 404), ScriptedResponse::json(named), { "gpt-4o" },
            { "text-embedding-3-small" } },
        { "both fail", ScriptedResponse::json("nope", 500), ScriptedResponse::json("[1,2]"), {}, {} },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh server per case keeps the recorded requests apart, so the checks on their number
        // and on the first one concern this case alone.
        ScriptedServer local;
        if (c.first) {
            local.on("GET", QStringLiteral("/openai/deployments"), closing(*c.first));
        }
        if (c.second) {
            local.on("GET", QStringLiteral("/deployments"), closing(*c.second));
        }
        auto provider = azure(local.baseUrl().toString());
        EXPECT_EQ(awaitResult(provider->fetchDeployments()), strings(c.chat));
        EXPECT_EQ(provider->availableChatModels(), strings(c.chat));
        EXPECT_EQ(provider->getEmbeddingModels(), strings(c.embedding));
        const std::vector<RecordedRequest> asked = local.requests();
        ASSERT_FALSE(asked.empty());
        // Two addresses exist, so a third request would mean that one of them was asked again.
        EXPECT_LE(asked.size(), 2u);
        EXPECT_EQ(asked[0].query, QStringLiteral("api-version=2023-03-15-preview"));
        EXPECT_EQ(asked[0].header("api-key"), "secret-key");
    }
}

TEST_F(AzureOpenAIProviderTest, EmbeddingsRequestOfADeployment)
{
    auto provider = azure(QStringLiteral("contoso"));
    // The argument names the deployment in the URL; the provider's own prod-gpt doesn't appear in
    // it.
    std::optional<HttpRequest> request = provider->buildEmbeddingsURLRequest(QStringLiteral("text-embedding-3-small"));
    ASSERT_TRUE(request);
    EXPECT_EQ(request->method, "POST");
    EXPECT_EQ(request->url.toString(),
        QStringLiteral("https://contoso.openai.azure.com/openai/deployments/text-embedding-3-small/embeddings"
                       "?api-version=2023-03-15-preview"));
    EXPECT_FALSE(azure(QString())->buildEmbeddingsURLRequest(QStringLiteral("e")));
}

} // namespace
