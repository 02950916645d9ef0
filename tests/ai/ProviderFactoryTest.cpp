/*
 * Checks that a model preference leads to the right adapter, with the right address, key and
 * options, and that nothing leaks from one service to another. The fixture saves a connection for
 * each service, builds an AIProviderFactory over those stores and, where traffic matters, points
 * endpoints at a local scripted server whose recorded requests are then inspected. The later tests
 * cover replaced makers, logging of refused addresses and the one-shot completion call with its
 * redaction. Connections are read when an adapter is created, so a test may change the stores
 * after it has made the factory.
 */
#include "ai/cloud/CompatibleChatProvider.h"
#include "ai/cloud/OpenAIProvider.h"
#include "ai/cloud/PerplexityAIProvider.h"
#include "ai/cloud/VoyageAIProvider.h"
#include "ai/factory/AIProviderFactory.h"
#include "foundation/DebugLog.h"
#include "platform/AccessKeys.h"
#include "platform/InMemorySecretStore.h"

#include "ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"
#include "testing/DebugLogRecorder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

/// A factory over saved connections: every service has one with a key of its own
/// ("key-<index>"), so a key that ends up with the wrong service shows.
class ProviderFactoryTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    // The connections are saved without an address, so the endpoints expected in the tests are the
    // adapters' own defaults unless a test overrides them. The access key is a separate secret,
    // stored under its own service and account names.
    void SetUp() override
    {
        for (AIProviderEnum kind : aiProvider::allCases) {
            save(kind, ProviderMeta { QString(), keyOf(kind) });
        }
        ASSERT_TRUE(awaitResult(
            secrets.set(accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(QStringLiteral("maker-access")))));
    }

    // Derived from the enum's number, so a wrong key in a failure message tells which service it
    // was saved for.
    static QString keyOf(AIProviderEnum kind) { return QStringLiteral("key-") + QString::number(int(kind)); }

    // The record is filed under the raw value, the same text that a ModelPreference carries as its
    // provider. As the ASSERT ends just this helper, a failed save does not stop the calling test.
    void save(AIProviderEnum kind, ProviderMeta meta)
    {
        ProviderMetaManager manager(ProviderMetaManager::defaultKey, &secrets, store.get());
        ASSERT_TRUE(awaitResult(manager.saveSelection(std::move(meta), aiProvider::rawValue(kind))));
    }

    // Works on a copy of the shared environment, so the edition flag set here does not reach other
    // users of it. Services missing from `endpoints` keep their default address.
    AIProviderFactory factory(bool tovaloEdition = false, std::map<AIProviderEnum, QUrl> endpoints = {})
    {
        auto env = std::make_shared<ProviderEnvironment>(*environment);
        env->tovaloEdition = tovaloEdition;
        return AIProviderFactory(ProviderFactoryServices { env, { &secrets, store.get() }, std::move(endpoints) });
    }

    // Waits for the asynchronous creation to finish, so tests can handle the outcome as a plain
    // value.
    static Result<std::shared_ptr<BaseAIProvider>> create(const AIProviderFactory& factory, ModelPreference preference)
    {
        return awaitResult(factory.createAIProvider(std::move(preference)));
    }

    // Factories keep a pointer to this store. They are locals of the tests, so the fixture's
    // member outlives them.
    InMemorySecretStore secrets;
};

// Each row goes from the stored provider name to an adapter or an error. The names are matched
// exactly: "OpenAI" gives an adapter, "openai" gives noModelChosen. The stored name can also
// differ from the enum's, as with "Custom AI" for lmStudio.
TEST_F(ProviderFactoryTest, EachPreferenceGetsItsOwnServiceAddressAndKey)
{
    struct Case
    {
        const char* provider;
        std::optional<AIProviderEnum> kind; // the adapter's service; none = an error
        const char* endpoint;
        const char* key; // "own" = the key saved for that service
        // Read only in rows without a `kind`; the rows that expect an adapter leave the default
        // untouched.
        ProviderFactoryError error = ProviderFactoryError::noModelChosen;
    };
    const Case cases[] = {
        { "OpenAI", AIProviderEnum::openAI, "https://api.openai.com/v1/chat/completions", "own" },
        { "Groq", AIProviderEnum::groq, "https://api.groq.com/openai/v1/chat/completions", "own" },
        { "Grok", AIProviderEnum::grok, "https://api.x.ai/v1/chat/completions", "own" },
        { "OpenRouter", AIProviderEnum::openRouter, "https://openrouter.ai/api/v1/chat/completions", "own" },
        { "Together AI", AIProviderEnum::togetherAi, "https://api.together.xyz/v1/chat/completions", "own" },
        { "deepseek", AIProviderEnum::deepseek, "https://api.deepseek.com/chat/completions", "own" },
        { "Perplexity", AIProviderEnum::perplexity, "https://api.perplexity.ai/chat/completions", "own" },
        { "Custom AI", AIProviderEnum::lmStudio, "http://localhost:1234/v1/chat/completions", "own" },
        { "Offline AI", AIProviderEnum::offlineAI, "http://localhost:11434/api/chat", "own" },
        { "Corvane", AIProviderEnum::corvane, "https://ai.corvane.app/ai/chat-new-26", "maker-access" },
        { "Claude", AIProviderEnum::claude, "https://api.anthropic.com/v1/messages", "own" },
        { "Gemini", AIProviderEnum::gemini,
            "https://generativelanguage.googleapis.com/v1beta/models/some-model:generateContent", "own" },
        // No resource address is saved with this connection: the adapter has no endpoint.
        { "OpenAI Azure", AIProviderEnum::openAIAzure, "", "own" },
        { "Corvane Offline", {}, "", "", ProviderFactoryError::notAvailable },
        { "VoyageAI", AIProviderEnum::VoyageAI, "https://api.voyageai.com/v1/embeddings", "own" },
        { "Tovalo", {}, "", "", ProviderFactoryError::otherEdition },
        // Names of no service never reach a local server with somebody's key.
        { "openai", {}, "", "", ProviderFactoryError::noModelChosen },
        { "", {}, "", "", ProviderFactoryError::noModelChosen },
    };
    // One factory serves all rows, so state carried over from one creation to the next would show
    // up as a wrong key or address.
    const AIProviderFactory made = factory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        const ModelPreference preference { QString::fromUtf8(c.provider), QStringLiteral("some-model") };
        Result<std::shared_ptr<BaseAIProvider>> provider = create(made, preference);
        // The error must come from the factory's own domain and have a text to show. After that
        // the row is done, as there is no adapter to look into.
        if (!c.kind) {
            ASSERT_FALSE(provider);
            EXPECT_EQ(provider.error().domain(), providerFactoryErrorDomain);
            EXPECT_EQ(provider.error().code(), int(c.error));
            EXPECT_FALSE(provider.error().message().isEmpty());
            continue;
        }
        ASSERT_TRUE(provider) << provider.error().describe().toStdString();
        EXPECT_EQ((*provider)->kind(), *c.kind);
        EXPECT_EQ((*provider)->getEndpoint(), QString::fromUtf8(c.endpoint));
        // "own" stands for the key from SetUp. The "Corvane" row names "maker-access" instead,
        // although SetUp saved a numbered key for that service too, so it proves which of the two
        // is used.
        const QString expectedKey = qstrcmp(c.key, "own") == 0 ? keyOf(*c.kind) : QString::fromUtf8(c.key);
        EXPECT_EQ((*provider)->apiKey(), expectedKey);
        EXPECT_EQ((*provider)->model(), QStringLiteral("some-model"));
        EXPECT_EQ((*provider)->modelPreference(), preference);
    }
}

// The same name gives otherEdition in the table above, where the flag is off. With the flag on, it
// yields an adapter that uses the key of the saved connection, not the separate access key.
TEST_F(ProviderFactoryTest, TheTovaloEditionMakesTheProxyAdapterWithItsSavedKey)
{
    Result<std::shared_ptr<BaseAIProvider>> provider
        = create(factory(true), ModelPreference { QStringLiteral("Tovalo"), QStringLiteral("openai/gpt-4.1-nano") });
    ASSERT_TRUE(provider) << provider.error().describe().toStdString();
    EXPECT_EQ((*provider)->kind(), AIProviderEnum::tovalo);
    EXPECT_EQ((*provider)->apiKey(), keyOf(AIProviderEnum::tovalo));
    EXPECT_EQ((*provider)->getEndpoint(), QStringLiteral("https://ai.tovalo.app/ai/api/v1/chat/completions"));
}

TEST_F(ProviderFactoryTest, CloudAdaptersAreMadeFromTheirSavedConnectionsAndTalkOnlyToTheirService)
{
    struct Case
    {
        AIProviderEnum kind;
        const char* chatPath;
        const char* checkPath; // the key check's request; empty = none
        // Looks at the class of the adapter, since `kind()` reports just the service and would not
        // reveal that another class was made for it.
        std::function<bool(BaseAIProvider*)> isItsAdapter;
    };
    const auto compatible = [](BaseAIProvider* p) {
        return dynamic_cast<OpenAICompatibleProvider*>(p) != nullptr;
    };
    const Case cases[] = {
        { AIProviderEnum::openAI, "/v1/chat/completions", "/v1/models",
            [](BaseAIProvider* p) {
                return dynamic_cast<OpenAIProvider*>(p) != nullptr;
            } },
        { AIProviderEnum::grok, "/v1/chat/completions", "/v1/models", compatible },
        { AIProviderEnum::groq, "/openai/v1/chat/completions", "/openai/v1/models", compatible },
        { AIProviderEnum::togetherAi, "/v1/chat/completions", "/v1/models", compatible },
        { AIProviderEnum::openRouter, "/api/v1/chat/completions", "/api/v1/models", compatible },
        { AIProviderEnum::perplexity, "/chat/completions", "",
            [](BaseAIProvider* p) {
                return dynamic_cast<PerplexityAIProvider*>(p) != nullptr;
            } },
        { AIProviderEnum::VoyageAI, "/v1/embeddings", "/v1/embeddings",
            [](BaseAIProvider* p) {
                return dynamic_cast<VoyageAIProvider*>(p) != nullptr;
            } },
    };
    // Must be complete before the factory is made, because the factory takes the map over at
    // construction.
    std::map<AIProviderEnum, QUrl> endpoints;
    for (const Case& c : cases) {
        // Each service under a folder of its own on the one local server.
        const QString prefix = QStringLiteral("/") + aiProvider::rawValue(c.kind).remove(u' ');
        // The folder is the raw value without blanks: "Together AI" gives
        // "/TogetherAI/v1/chat/completions". Any request that strays to another service's address
        // thus has a visibly wrong path.
        endpoints[c.kind] = server.url(prefix + QString::fromUtf8(c.chatPath));
        server.on(
            "POST", prefix + QString::fromUtf8(c.chatPath), ScriptedResponse::json(wholeReply(QStringLiteral("ok"))));
        server.on("GET", prefix + QString::fromUtf8(c.checkPath), ScriptedResponse::json(R"({"data":[]})"));
    }
    const AIProviderFactory made = factory(false, endpoints);
    for (const Case& c : cases) {
        SCOPED_TRACE(aiProvider::rawValue(c.kind).toStdString());
        const QString prefix = QStringLiteral("/") + aiProvider::rawValue(c.kind).remove(u' ');
        Result<std::shared_ptr<BaseAIProvider>> provider
            = create(made, ModelPreference { aiProvider::rawValue(c.kind), QStringLiteral("m") });
        ASSERT_TRUE(provider) << provider.error().describe().toStdString();
        EXPECT_TRUE(c.isItsAdapter(provider->get()));
        // The server records the requests of all rows in one list, so those from this index on
        // belong to the current adapter.
        const std::size_t before = server.requests().size();
        // The outcome is not looked at here; what counts is that any request made during setup
        // lands in the list checked below.
        awaitResult((*provider)->setup(ProviderMeta { QString(), keyOf(c.kind) }));
        // This service is reached at an embeddings address, so it is sent no chat message. Its row
        // therefore relies on `setup` alone to produce the request that the ASSERT_GT below
        // demands.
        if (c.kind != AIProviderEnum::VoyageAI) {
            ASSERT_FALSE(awaitResult(attempt((*provider)->sendMessage(QStringLiteral("hello")))).error);
        }
        const auto requests = server.requests();
        ASSERT_GT(requests.size(), before);
        for (std::size_t i = before; i < requests.size(); ++i) {
            // The slash after the prefix keeps a longer folder name with the same beginning from
            // passing.
            EXPECT_TRUE(requests[i].path.startsWith(prefix + u'/')) << requests[i].path.toStdString();
            EXPECT_EQ(requests[i].header("Authorization"), "Bearer " + keyOf(c.kind).toUtf8());
        }
    }
}

// Two answers are scripted for the same GET and are served in order: the 401 makes the check of
// "sk-1" fail, then the empty list makes that of "sk-2" succeed. A refused key therefore does not
// spoil the next check.
TEST_F(ProviderFactoryTest, AConnectionIsCheckedByItsOwnServicesAdapter)
{
    server.on(
        "GET", QStringLiteral("/oa/v1/models"), ScriptedResponse::json(R"({"error":{"message":"bad key"}})", 401));
    server.on("GET", QStringLiteral("/oa/v1/models"), ScriptedResponse::json(R"({"data":[]})"));
    server.on("POST", QStringLiteral("/voyage/v1/embeddings"), ScriptedResponse::json(R"({"data":[]})"));
    // The two overrides have different forms. The first is a full chat address, from which the
    // check finds its way to "/oa/v1/models"; the second is a bare folder, to which
    // "/v1/embeddings" is added.
    const AIProviderFactory made = factory(false,
        { { AIProviderEnum::openAI, server.url(QStringLiteral("/oa/v1/chat/completions")) },
            { AIProviderEnum::VoyageAI, server.url(QStringLiteral("/voyage")) } });
    EXPECT_FALSE(
        awaitResult(made.checkConnection(AIProviderEnum::openAI, ProviderMeta { QString(), QStringLiteral("sk-1") })));
    EXPECT_TRUE(
        awaitResult(made.checkConnection(AIProviderEnum::openAI, ProviderMeta { QString(), QStringLiteral("sk-2") })));
    EXPECT_TRUE(awaitResult(
        made.checkConnection(AIProviderEnum::VoyageAI, ProviderMeta { QString(), QStringLiteral("pa-1") })));
    // A service without an adapter here is not reported valid.
    EXPECT_FALSE(awaitResult(
        made.checkConnection(AIProviderEnum::corvaneOffline, ProviderMeta { QString(), QStringLiteral("k") })));
    const auto requests = server.requests();
    // Four checks but three requests: the service without an adapter is turned down before
    // anything is sent.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[1].header("Authorization"), "Bearer sk-2");
    EXPECT_EQ(requests[2].path, QStringLiteral("/voyage/v1/embeddings"));
}

TEST_F(ProviderFactoryTest, NewAdaptersTakeTheFeaturesPromptAndForceTheirFlags)
{
    const AIProviderFactory made = factory();
    // The task is awaited in a separate statement, when the temporaries passed here are gone, so
    // whatever it reads after a suspension has to be its own copy.
    auto creating = made.createAIProvider(
        ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }, QStringLiteral("Be brief"), 0.2);
    Result<std::shared_ptr<BaseAIProvider>> provider = awaitResult(std::move(creating));
    ASSERT_TRUE(provider);
    EXPECT_TRUE((*provider)->hideFirst());
    EXPECT_DOUBLE_EQ((*provider)->temperature(), 0.2);
    // Markdown formatting is off: the system message is the feature's prompt as given.
    EXPECT_EQ((*provider)->getSystemMessage().content, QStringLiteral("Be brief"));
    // The prompt is held as the system message and must not also appear as a first turn of the
    // conversation.
    EXPECT_TRUE((*provider)->history().empty());
}

TEST_F(ProviderFactoryTest, TheLocalServerUsesTheAddressSavedForIt)
{
    struct Case
    {
        const char* saved;
        const char* endpoint; // empty = refused
    };
    const Case cases[] = {
        { "", "http://localhost:1234/v1/chat/completions" },
        { "http://127.0.0.1:9999/", "http://127.0.0.1:9999/v1/chat/completions" },
        { "http://box.lan:8080/v1/chat/completions", "http://box.lan:8080/v1/chat/completions" },
        { "http://box.lan:8080/v1", "http://box.lan:8080/v1/chat/completions" },
        { "http://box.lan:8080/v1/", "http://box.lan:8080/v1/chat/completions" },
        { "https://models.example/api", "https://models.example/api/v1/chat/completions" },
        { "ftp://box.lan/", "" },
        { "not an address", "" },
    };
    // Made once, before the addresses are saved, so the rows also show that a changed address
    // takes effect without a new factory.
    const AIProviderFactory made = factory();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved);
        save(AIProviderEnum::lmStudio, ProviderMeta { QString::fromUtf8(c.saved), QStringLiteral("local-key") });
        Result<std::shared_ptr<BaseAIProvider>> provider
            = create(made, ModelPreference { QStringLiteral("Custom AI"), QStringLiteral("qwen") });
        if (qstrlen(c.endpoint) == 0) {
            ASSERT_FALSE(provider);
            // An address may carry a key or other private text, so the refusal must not repeat it.
            EXPECT_FALSE(provider.error().message().contains(QString::fromUtf8(c.saved)));
            continue;
        }
        ASSERT_TRUE(provider);
        EXPECT_EQ((*provider)->getEndpoint(), QString::fromUtf8(c.endpoint));
        EXPECT_EQ((*provider)->apiKey(), QStringLiteral("local-key"));
    }
}

// Both services share one server and differ by path, so the Authorization headers that really
// arrived can be compared, not just what the adapters report through `apiKey()`.
TEST_F(ProviderFactoryTest, OnTheWireEachServiceSeesOnlyItsOwnKey)
{
    server.on("POST", QStringLiteral("/openai/v1/chat/completions"),
        ScriptedResponse::json(wholeReply(QStringLiteral("from openai"))));
    server.on("POST", QStringLiteral("/groq/v1/chat/completions"),
        ScriptedResponse::json(wholeReply(QStringLiteral("from groq"))));
    const AIProviderFactory made = factory(false,
        { { AIProviderEnum::openAI, server.url(QStringLiteral("/openai/v1/chat/completions")) },
            { AIProviderEnum::groq, server.url(QStringLiteral("/groq/v1/chat/completions")) } });

    for (AIProviderEnum kind : { AIProviderEnum::openAI, AIProviderEnum::groq }) {
        Result<std::shared_ptr<BaseAIProvider>> provider
            = create(made, ModelPreference { aiProvider::rawValue(kind), QStringLiteral("m") });
        ASSERT_TRUE(provider);
        const Sent sent = awaitResult(attempt((*provider)->sendMessage(QStringLiteral("hello"))));
        ASSERT_FALSE(sent.error) << sent.error->describe().toStdString();
    }
    const auto openai = server.requestsTo("POST", QStringLiteral("/openai/v1/chat/completions"));
    const auto groq = server.requestsTo("POST", QStringLiteral("/groq/v1/chat/completions"));
    ASSERT_EQ(openai.size(), 1u);
    ASSERT_EQ(groq.size(), 1u);
    EXPECT_EQ(openai[0].header("Authorization"), "Bearer " + keyOf(AIProviderEnum::openAI).toUtf8());
    EXPECT_EQ(groq[0].header("Authorization"), "Bearer " + keyOf(AIProviderEnum::groq).toUtf8());

    // A service with nothing saved sends no key at all (never another service's).
    ProviderMetaManager manager(ProviderMetaManager::defaultKey, &secrets, store.get());
    // Deletes the record directly in the secret store, under the manager's key, an underscore and
    // the raw value, as in "ProviderMetaManager_Groq". The factory already exists and still has to
    // notice the change.
    ASSERT_TRUE(awaitResult(secrets.remove(ProviderMetaManager::secretService,
        ProviderMetaManager::defaultKey + QStringLiteral("_") + aiProvider::rawValue(AIProviderEnum::groq))));
    Result<std::shared_ptr<BaseAIProvider>> unkeyed
        = create(made, ModelPreference { QStringLiteral("Groq"), QStringLiteral("m") });
    // A missing key does not stop the adapter from being made, which lets services that need no
    // key work.
    ASSERT_TRUE(unkeyed);
    EXPECT_TRUE((*unkeyed)->apiKey().isEmpty());
    ASSERT_FALSE(awaitResult(attempt((*unkeyed)->sendMessage(QStringLiteral("hello")))).error);
    const auto again = server.requestsTo("POST", QStringLiteral("/groq/v1/chat/completions"));
    ASSERT_EQ(again.size(), 2u);
    // Index 1 is the request without a key, as the list still holds the earlier one. The header
    // has to be missing or empty, not a bare "Bearer ".
    EXPECT_TRUE(again[1].header("Authorization").isEmpty());
}

TEST_F(ProviderFactoryTest, AKeyringFailureIsAnErrorNotAnEmptyKey)
{
    const AIProviderFactory made = factory();
    // Set after SetUp has stored its secrets, so the reads done during creation are what fails.
    secrets.setFailure(AppError(QStringLiteral("keychain"), 9, QStringLiteral("locked")));
    Result<std::shared_ptr<BaseAIProvider>> provider
        = create(made, ModelPreference { QStringLiteral("Corvane"), QStringLiteral("m") });
    ASSERT_FALSE(provider);
    // The store's own error comes through with its domain unchanged. Treating it as an empty key
    // would send a request without a key and hide the locked keyring.
    EXPECT_EQ(provider.error().domain(), QStringLiteral("keychain"));
}

TEST_F(ProviderFactoryTest, ARegisteredMakerTakesOverItsRowWithItsOwnKey)
{
    AIProviderFactory made = factory();
    std::optional<ProviderRecipe> seen;
    // The key source tells the factory where to take the key from before it calls the maker; with
    // savedConnection, the recipe carries both the key and the record it came from. The lambda
    // writes to `seen` by reference, so `seen` must live as long as the factory may call it.
    made.registerMaker(AIProviderEnum::claude, ProviderKeySource::savedConnection,
        [&seen](ProviderRecipe recipe) -> Result<std::shared_ptr<BaseAIProvider>> {
            seen = recipe;
            return providerFactory::makeCompatibleProvider(recipe);
        });
    // Copies share the table, as the services that hold the factory do.
    const AIProviderFactory copy = made;
    Result<std::shared_ptr<BaseAIProvider>> provider
        = create(copy, ModelPreference { QStringLiteral("Claude"), QStringLiteral("claude-haiku") });
    // Stops the test if the maker was not called, as the lines below look into the optional.
    ASSERT_TRUE(seen);
    EXPECT_EQ(seen->options.apiKey, keyOf(AIProviderEnum::claude));
    EXPECT_EQ(seen->savedConnection->apiKey, keyOf(AIProviderEnum::claude));
    // The generic maker knows no address for it: still an answer, not a guess.
    ASSERT_FALSE(provider);
    EXPECT_EQ(provider.error().code(), int(ProviderFactoryError::notAvailable));
}

TEST_F(ProviderFactoryTest, SavedConnectionsAreListedByStorageKey)
{
    const QStringList names = awaitResult(factory().loadProviders());
    // SetUp saves one connection for each case. The separate access key sits in the same secret
    // store but must not be counted.
    EXPECT_EQ(names.size(), qsizetype(aiProvider::allCases.size()));
    EXPECT_TRUE(names.contains(QStringLiteral("ProviderMetaManager_OpenAI")));
    EXPECT_FALSE(names.contains(QStringLiteral("OpenAI")));
    // The instruct model belongs to the completion-style call, so it is no chat model. An empty
    // model name still counts as chat.
    EXPECT_FALSE(
        AIProviderFactory::isChatModel({ QStringLiteral("OpenAI"), QStringLiteral("gpt-3.5-turbo-instruct") }));
    EXPECT_TRUE(AIProviderFactory::isChatModel({ QStringLiteral("OpenAI"), QString() }));
}

TEST_F(ProviderFactoryTest, AnAddressThatIsRefusedIsNotLogged)
{
    // A typed address with a key in its query and a space that makes it invalid.
    BaseAIProvider::Options options;
    options.apiKey = QStringLiteral("sk-secret-123");
    auto provider = std::make_shared<CompatibleChatProvider>(environment, options, AIProviderEnum::gemini,
        QUrl(QStringLiteral("https://gen lang.example/v1/models?key=sk-secret-123"), QUrl::TolerantMode));
    // Tracing is a process-wide switch, so it is reset below; otherwise it would stay on for the
    // tests that follow.
    setTraceAllowed(QStringLiteral("on"));
    std::string out;
    {
        // Records only within this block. The text is copied to `out` before the recorder goes
        // away, and the checks run on that copy.
        test::DebugLogRecorder log;
        provider->setURLRequest();
        out = log.text();
    }
    setTraceAllowed(QString());
    // Proves that the refusal was logged at all; with an empty log the two absence checks below
    // would pass without showing anything.
    EXPECT_NE(out.find("Invalid URL for Gemini"), std::string::npos) << out;
    EXPECT_EQ(out.find("sk-secret"), std::string::npos) << out;
    EXPECT_EQ(out.find("lang.example"), std::string::npos) << out;
}

// The two services that get an answer use different addresses and different credentials. The first
// goes to the base address with the client's key as a bearer token, the second to "/backend" with
// the stored access key in "x-api-key". The body is a single prompt with fixed defaults, not a
// list of chat messages.
TEST_F(ProviderFactoryTest, TheOneShotCompletionSendsThePromptAloneAndOnlyForItsThreeServices)
{
    const QString path = QStringLiteral("/v1/completions");
    const QByteArray reply = R"({"id":"cmpl-1","created":1,"model":"gpt-3.5-turbo-instruct",)"
                             R"("choices":[{"text":" Done.","index":0,"finish_reason":"stop"}]})";
    server.on("POST", path, ScriptedResponse::json(reply));
    server.on("POST", QStringLiteral("/backend") + path, ScriptedResponse::json(reply));
    const CompletionsEndpoints endpoints { server.baseUrl(), server.url(QStringLiteral("/backend")) };
    for (const char* provider : { "OpenAI", "Corvane" }) {
        SCOPED_TRACE(provider);
        // Both rounds get the same client key, so the second one can show that this key does not
        // travel to the backend.
        CompletionsClient client(httpHandle, redactorHandle, secrets,
            CompletionsClientSetup {
                QStringLiteral("sk-client"), std::nullopt, QString::fromLatin1(provider), false, endpoints });
        const ModelPreference preference { QString::fromLatin1(provider), QStringLiteral("gpt-3.5-turbo-instruct") };
        Result<std::vector<LegacyCompletion>> answer = awaitResult(AIProviderFactory::createAIRegularProvider(
            preference, QStringLiteral("Finish this: the tide"), 0.3, 64, client));
        ASSERT_TRUE(answer) << answer.error().describe().toStdString();
        ASSERT_EQ(answer->size(), 1u);
        EXPECT_EQ(answer->front().choices.at(0).text, QStringLiteral(" Done."));
    }
    const std::vector<RecordedRequest> sent = server.requestsTo("POST", path);
    // The path is compared as a whole, so the request to "/backend/v1/completions" is not counted
    // here and just the first round's remains.
    ASSERT_EQ(sent.size(), 1u);
    const nlohmann::json body = nlohmann::json::parse(sent[0].body.toStdString());
    EXPECT_EQ(body["model"], "gpt-3.5-turbo-instruct");
    EXPECT_EQ(body["prompt"], "Finish this: the tide") << "no system prompt travels with it";
    EXPECT_EQ(body["max_tokens"], 64);
    EXPECT_DOUBLE_EQ(body["temperature"].get<double>(), 0.3);
    EXPECT_EQ(body["n"], 1);
    EXPECT_EQ(body["best_of"], 1);
    EXPECT_FALSE(body.contains("user")) << "an empty user is left out";
    EXPECT_EQ(body["presence_penalty"], 0);
    EXPECT_EQ(body["frequency_penalty"], 0);
    EXPECT_FALSE(body.contains("stop"));
    EXPECT_EQ(sent[0].header("Authorization"), QByteArray("Bearer sk-client"));
    const std::vector<RecordedRequest> backend = server.requestsTo("POST", QStringLiteral("/backend") + path);
    ASSERT_EQ(backend.size(), 1u);
    EXPECT_EQ(backend[0].header("x-api-key"), QByteArray("maker-access"));
    EXPECT_TRUE(backend[0].header("Authorization").isEmpty());

    // The client itself is set up for a service that works, so the refusals below can only come
    // from the provider named in the preference.
    CompletionsClient client(httpHandle, redactorHandle, secrets,
        CompletionsClientSetup {
            QStringLiteral("sk-client"), std::nullopt, QStringLiteral("OpenAI"), false, endpoints });
    for (const char* provider : { "Custom AI", "Claude", "openai", "" }) {
        SCOPED_TRACE(provider);
        Result<std::vector<LegacyCompletion>> refused = awaitResult(AIProviderFactory::createAIRegularProvider(
            ModelPreference { QString::fromLatin1(provider), QStringLiteral("gpt-3.5-turbo-instruct") },
            QStringLiteral("Finish this"), 0.5, 16, client));
        ASSERT_FALSE(refused);
        EXPECT_EQ(refused.error().code(), int(ProviderFactoryError::notAvailable));
    }
    EXPECT_EQ(server.requestsTo("POST", path).size(), 1u) << "nothing is sent for the other services";
}

// The completion-style road leaves redacted like every chat request: the prompt in a scope of its
// own, the completion with the real names put back.
TEST_F(ProviderFactoryTest, TheOneShotCompletionLeavesRedactedAndComesBackRestored)
{
    const QString path = QStringLiteral("/v1/completions");
    // The scripted reply speaks in placeholders, as a model would that saw only the redacted
    // prompt. It answers both calls of this test.
    server.on("POST", path,
        ScriptedResponse::json(
            R"({"id":"cmpl-2","created":1,"model":"gpt-3.5-turbo-instruct",)"
            R"("choices":[{"text":" PERSON_1 thanked PERSON_2.","index":0,"finish_reason":"stop"}]})"));
    CompletionsClient client(httpHandle, redactorHandle, secrets,
        CompletionsClientSetup { QStringLiteral("sk-client"), std::nullopt, QStringLiteral("OpenAI"), false,
            CompletionsEndpoints { server.baseUrl(), server.baseUrl() } });
    Result<std::vector<LegacyCompletion>> answer = awaitResult(AIProviderFactory::createAIRegularProvider(
        ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-3.5-turbo-instruct") },
        QStringLiteral("Alice wrote to Bob, and then"), 0.3, 64, client));
    ASSERT_TRUE(answer) << answer.error().describe().toStdString();
    // Placeholders are numbered in order of appearance: "Alice" becomes PERSON_1 and "Bob"
    // PERSON_2, so " PERSON_1 thanked PERSON_2." is restored to " Alice thanked Bob.". The leading
    // blank of the completion is kept.
    EXPECT_EQ(answer->front().choices.at(0).text, QStringLiteral(" Alice thanked Bob."));

    const std::vector<RecordedRequest> sent = server.requestsTo("POST", path);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].body.toStdString())["prompt"], "PERSON_1 wrote to PERSON_2, and then");
    // Searches the whole body, as the name could also slip out in a field other than the prompt.
    EXPECT_FALSE(sent[0].body.contains("Alice"));

    // Switched off for the brain, the prompt leaves as written.
    redactor.policy = RedactionPolicy { false, QStringLiteral("global-off") };
    ASSERT_TRUE(awaitResult(AIProviderFactory::createAIRegularProvider(
        ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-3.5-turbo-instruct") },
        QStringLiteral("Alice wrote"), 0.3, 64, client)));
    // The same client is used again, so the policy is looked up for each call and not fixed when
    // the client is made. Index 1 is this second request.
    EXPECT_EQ(nlohmann::json::parse(server.requestsTo("POST", path).at(1).body.toStdString())["prompt"], "Alice wrote");
}
