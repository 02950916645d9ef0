#include "ai/cloud/OpenAICompatibleProvider.h"

#include "CloudServiceTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

class CompatibleProvidersTest : public ::testing::Test, public CloudServiceFixture
{
protected:
    std::shared_ptr<OpenAICompatibleProvider> make(
        AIProviderEnum kind, const QString& key = QStringLiteral("  sk-test \n"))
    {
        return std::make_shared<OpenAICompatibleProvider>(
            environment, options(kind, QStringLiteral("llama-3.1-8b"), key), *CompatibleService::of(kind), root());
    }

    bool check(const std::shared_ptr<OpenAICompatibleProvider>& provider, const char* key = "sk-check")
    {
        return awaitResult(provider->setup(ProviderMeta { QString(), QString::fromUtf8(key) }));
    }

    static constexpr AIProviderEnum members[] { AIProviderEnum::grok, AIProviderEnum::groq, AIProviderEnum::togetherAi,
        AIProviderEnum::openRouter };
};

TEST_F(CompatibleProvidersTest, EachServiceIsReachedAtItsOwnPaths)
{
    struct Case
    {
        AIProviderEnum kind;
        const char* chat;
        const char* models;
        const char* golden;
    };
    const Case cases[] = {
        { AIProviderEnum::grok, "/v1/chat/completions", "/v1/models", "grok-chat.json" },
        { AIProviderEnum::groq, "/openai/v1/chat/completions", "/openai/v1/models", "groq-chat.json" },
        { AIProviderEnum::togetherAi, "/v1/chat/completions", "/v1/models", "together-chat.json" },
        { AIProviderEnum::openRouter, "/api/v1/chat/completions", "/api/v1/models", "openrouter-chat.json" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.golden);
        const QString folder = QStringLiteral("/") + aiProvider::rawValue(c.kind).remove(u' ');
        const QString chat = folder + QString::fromUtf8(c.chat);
        const QString models = folder + QString::fromUtf8(c.models);
        server.on("POST", chat, ScriptedResponse::eventStream({ sseChunk("Hi"), sseDone() }));
        server.on("GET", models,
            ScriptedResponse::json(
                c.kind == AIProviderEnum::togetherAi ? QByteArrayLiteral("[]") : QByteArrayLiteral(R"({"data":[]})")));
        auto provider = std::make_shared<OpenAICompatibleProvider>(environment,
            options(c.kind, QStringLiteral("llama-3.1-8b")), *CompatibleService::of(c.kind), server.url(folder));
        EXPECT_EQ(provider->getEndpoint(), server.url(chat).toString());
        EXPECT_EQ(provider->getModelPreference().provider, aiProvider::rawValue(c.kind));

        const Drained result
            = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Hello")))));
        ASSERT_FALSE(result.error) << result.error->describe().toStdString();
        EXPECT_EQ(result.pieces.join(QString()), QStringLiteral("Hi"));
        const auto chats = server.requestsTo("POST", chat);
        ASSERT_EQ(chats.size(), 1u);
        // The stored key had blanks and a line break around it; the request carries it trimmed.
        EXPECT_EQ(chats[0].header("Authorization"), "Bearer sk-test");
        expectGoldenRequest(chats[0], c.golden, { "Content-Type", "Authorization", "User-Agent" });

        EXPECT_TRUE(awaitResult(provider->setup(ProviderMeta { QString(), QStringLiteral(" sk-check ") })));
        const auto lists = server.requestsTo("GET", models);
        ASSERT_EQ(lists.size(), 1u);
        EXPECT_EQ(lists[0].header("Authorization"), "Bearer sk-check");
    }
}

TEST_F(CompatibleProvidersTest, TheKeyCheckTakesOnlyAListOfTheServicesShape)
{
    const QByteArray objectList = R"({"object":"list","data":[
        {"id":"llama-a","object":"model","context_window":8192,"context_length":4000},
        {"id":"mixtral","object":"model","context_window":"32768","context_length":32768.5},
        {"id":"whisper","object":"audio"},
        {"id":"no-object"},
        {"id":"llama-a","object":"model"},
        {"object":"model"}]})";
    const QByteArray arrayList = R"([{"id":"llama-a","context_length":4000},{"id":"mixtral"},{"name":"no id"}])";
    struct Case
    {
        AIProviderEnum kind;
        QByteArray body;
        int status;
        bool valid;
        std::vector<const char*> models;
        int llamaTokens;
    };
    const Case cases[] = {
        { AIProviderEnum::grok, objectList, 200, true, { "llama-a", "mixtral" }, 8192 },
        { AIProviderEnum::groq, objectList, 200, true, { "llama-a", "mixtral" }, 8192 },
        { AIProviderEnum::openRouter, objectList, 200, true, { "llama-a", "mixtral", "whisper", "no-object" }, 4000 },
        { AIProviderEnum::togetherAi, arrayList, 200, true, { "llama-a", "mixtral" }, 4000 },
        { AIProviderEnum::togetherAi, objectList, 200, false, {}, 4096 },
        { AIProviderEnum::grok, arrayList, 200, false, {}, 4096 },
        { AIProviderEnum::groq, R"({"error":{"message":"Invalid API Key"}})", 401, false, {}, 4096 },
        { AIProviderEnum::openRouter, "not json", 200, false, {}, 4096 },
        { AIProviderEnum::grok, "", 500, false, {}, 4096 },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(aiProvider::rawValue(c.kind).toStdString() + " " + c.body.left(20).toStdString());
        auto provider = std::make_shared<OpenAICompatibleProvider>(environment, options(c.kind, QStringLiteral("m")),
            *CompatibleService::of(c.kind), server.url(QStringLiteral("/case") + QString::number(index++)));
        server.on("GET", provider->modelListUrl().path(), ScriptedResponse::json(c.body, c.status));
        EXPECT_EQ(check(provider), c.valid);
        EXPECT_EQ(provider->availableModels(), names(c.models));
        // Every listed model is offered for chat.
        EXPECT_EQ(provider->availableChatModels(), names(c.models));
        EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("llama-a")), c.llamaTokens);
        // A context length given as text or with a fraction counts for nothing.
        EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("mixtral")), 4096);
    }
}

TEST_F(CompatibleProvidersTest, ANewListKeepsEarlierContextLengthsExceptAtTogether)
{
    for (AIProviderEnum kind : members) {
        SCOPED_TRACE(aiProvider::rawValue(kind).toStdString());
        auto provider = std::make_shared<OpenAICompatibleProvider>(environment, options(kind, QStringLiteral("m")),
            *CompatibleService::of(kind), server.url(QStringLiteral("/") + aiProvider::rawValue(kind).remove(u' ')));
        const bool array = kind == AIProviderEnum::togetherAi;
        const char* field = provider->service().contextField;
        const std::string entry = std::string(R"({"id":"old","object":"model",")") + field + R"(":1000})";
        const std::string first = array ? "[" + entry + "]" : R"({"data":[)" + entry + "]}";
        const std::string second = array ? "[]" : R"({"data":[]})";
        server.on("GET", provider->modelListUrl().path(), ScriptedResponse::json(QByteArray::fromStdString(first)));
        server.on("GET", provider->modelListUrl().path(), ScriptedResponse::json(QByteArray::fromStdString(second)));
        ASSERT_TRUE(check(provider));
        EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("old")), 1000);
        ASSERT_TRUE(check(provider));
        EXPECT_TRUE(provider->availableModels().isEmpty());
        EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("old")), array ? 4096 : 1000);
    }
}

TEST_F(CompatibleProvidersTest, AKeyThatCannotBeSentIsNeverSent)
{
    auto provider = make(AIProviderEnum::groq);
    EXPECT_FALSE(check(provider, ""));
    EXPECT_FALSE(check(provider, "gsk-a\r\nHost: elsewhere"));
    EXPECT_TRUE(server.requests().empty());

    auto broken = make(AIProviderEnum::openRouter, QStringLiteral("sk-or\nsk-other"));
    const std::optional<AppError> refused = awaitResult(attemptStream(broken->sendMessageStream(QStringLiteral("hi"))));
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->message().contains(u"line break"));
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(CompatibleProvidersTest, CopiesKeepTheirTablesAndNothingElseDoes)
{
    server.on("GET", QStringLiteral("/v1/models"),
        ScriptedResponse::json(R"({"data":[{"id":"grok-4","object":"model","context_window":256000}]})"));
    auto provider = make(AIProviderEnum::grok);
    ASSERT_TRUE(check(provider));
    std::shared_ptr<BaseAIProvider> copy = provider->copy();
    EXPECT_EQ(copy->kind(), AIProviderEnum::grok);
    EXPECT_EQ(copy->availableModels(), names({ "grok-4" }));
    EXPECT_EQ(copy->getMaxtokenFor(QStringLiteral("grok-4")), 256000);
    // A fresh adapter for a chat starts empty.
    EXPECT_EQ(make(AIProviderEnum::grok)->getMaxtokenFor(QStringLiteral("grok-4")), 4096);
}

} // namespace
