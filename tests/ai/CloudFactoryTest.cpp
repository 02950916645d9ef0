#include "ai/cloud/CloudDefaults.h"
#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/factory/AIProviderFactory.h"
#include "platform/AccessKeys.h"
#include "platform/InMemorySecretStore.h"

#include "CloudTestSupport.h"

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

class CloudFactoryTest : public CloudFixture
{
protected:
    void save(AIProviderEnum kind, ProviderMeta meta)
    {
        ProviderMetaManager manager(ProviderMetaManager::defaultKey, &secrets, store.get());
        ASSERT_TRUE(awaitResult(manager.saveSelection(std::move(meta), aiProvider::rawValue(kind))));
    }

    InMemorySecretStore secrets;
};

TEST_F(CloudFactoryTest, EachCloudAdapterIsMadeFromItsSavedConnectionAndReachesItsService)
{
    struct Case
    {
        AIProviderEnum kind;
        const char* model;
        const char* path;
        const char* keyHeader;
        const char* keyValue;
        QByteArray reply;
    };
    const QByteArray chat = wholeReply(QStringLiteral("fine"));
    const std::vector<Case> cases = {
        { AIProviderEnum::claude, "claude-3-5-haiku", "/v1/messages", "x-api-key", "claude-key",
            R"({"content":[{"type":"text","text":"fine"}]})" },
        { AIProviderEnum::gemini, "gemini-2.0-flash", "/v1beta/models/gemini-2.0-flash:generateContent",
            "x-goog-api-key", "gemini-key",
            R"({"candidates":[{"content":{"parts":[{"text":"fine"}],"role":"model"}}]})" },
        { AIProviderEnum::deepseek, "deepseek-chat", "/chat/completions", "authorization", "Bearer deepseek-key",
            chat },
        { AIProviderEnum::corvane, "gpt-4.1-mini", "/ai/chat-new-26", "x-api-key", "maker-access", chat },
        { AIProviderEnum::openAIAzure, "prod-gpt", "/openai/deployments/prod-gpt/chat/completions", "api-key",
            "azure-key", chat },
    };
    save(AIProviderEnum::claude, ProviderMeta { QString(), QStringLiteral("claude-key") });
    save(AIProviderEnum::gemini, ProviderMeta { QString(), QStringLiteral("gemini-key\n") });
    save(AIProviderEnum::deepseek, ProviderMeta { QString(), QStringLiteral("deepseek-key") });
    // The resource address is the one saved with the Azure connection.
    save(AIProviderEnum::openAIAzure, ProviderMeta { server.baseUrl().toString(), QStringLiteral("azure-key") });
    ASSERT_TRUE(awaitResult(
        secrets.set(accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(QStringLiteral("maker-access")))));
    std::map<AIProviderEnum, QUrl> endpoints;
    for (AIProviderEnum kind :
        { AIProviderEnum::claude, AIProviderEnum::gemini, AIProviderEnum::deepseek, AIProviderEnum::corvane }) {
        endpoints[kind] = server.url(QStringLiteral("/anything"));
    }
    const AIProviderFactory factory(ProviderFactoryServices { environment, { &secrets, store.get() }, endpoints });

    for (const Case& c : cases) {
        SCOPED_TRACE(aiProvider::rawValue(c.kind).toStdString());
        server.on("POST", QString::fromUtf8(c.path), ScriptedResponse::json(c.reply));
        const ModelPreference preference { aiProvider::rawValue(c.kind), QString::fromUtf8(c.model) };
        Result<std::shared_ptr<BaseAIProvider>> made = awaitResult(factory.createAIProvider(preference));
        ASSERT_TRUE(made) << made.error().describe().toStdString();
        EXPECT_EQ((*made)->kind(), c.kind);
        EXPECT_EQ((*made)->getModelPreference(), preference);
        EXPECT_EQ(awaitResult(attempt((*made)->sendMessage(QStringLiteral("Hi")))).reply, QStringLiteral("fine"));
        const std::vector<RecordedRequest> sent = server.requestsTo("POST", QString::fromUtf8(c.path));
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].header(c.keyHeader), QByteArray(c.keyValue));
    }
}

TEST(CloudDefaultsTest, EachCloudAdapterStartsFromItsRow)
{
    struct Case
    {
        AIProviderEnum kind;
        const char* model; // nullptr: not a cloud adapter
        bool precise;
    };
    const Case cases[] = {
        { AIProviderEnum::openAI, "gpt-3.5-turbo", false },
        { AIProviderEnum::tovalo, "openai/gpt-4.1-mini", false },
        { AIProviderEnum::groq, "llama3-8b-8192", false },
        { AIProviderEnum::openRouter, "llama3-8b-8192", false },
        { AIProviderEnum::togetherAi, "llama3-8b-8192", false },
        { AIProviderEnum::VoyageAI, "llama3-8b-8192", false },
        { AIProviderEnum::grok, "llama3-8b-8192", false },
        { AIProviderEnum::perplexity, "mistral-7b-instruct", true },
        { AIProviderEnum::claude, "claude-3-opus-20240229", true },
        { AIProviderEnum::gemini, "gemini-2.0-flash", true },
        { AIProviderEnum::corvane, "gpt-4.1-mini", false },
        { AIProviderEnum::deepseek, "llama3-8b-8192", false },
        { AIProviderEnum::openAIAzure, "gpt-3.5-turbo", false },
        { AIProviderEnum::lmStudio, nullptr, false },
        { AIProviderEnum::offlineAI, nullptr, false },
        { AIProviderEnum::corvaneOffline, nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(aiProvider::rawValue(c.kind).toStdString());
        const std::optional<BaseAIProvider::Options> options = cloudDefaults::options(c.kind);
        ASSERT_EQ(options.has_value(), c.model != nullptr);
        if (!options) {
            continue;
        }
        EXPECT_EQ(options->model, QString::fromUtf8(c.model));
        EXPECT_EQ(options->systemPrompt,
            c.precise ? QStringLiteral("You are a helpful assistant, answer precisely.")
                      : QStringLiteral("You are a helpful assistant."));
        EXPECT_DOUBLE_EQ(options->temperature, 0.5);
        EXPECT_FALSE(options->hideFirst);
        EXPECT_FALSE(options->formatMD);
        EXPECT_TRUE(options->apiKey.isEmpty());
        EXPECT_FALSE(options->modelPreference);
    }
}

} // namespace
