#include "ai/factory/SharedProviders.h"
#include "ai/local/LocalServerProvider.h"
#include "platform/InMemorySecretStore.h"

#include "CloudTestSupport.h"

#include <QDeadlineTimer>
#include <QPointer>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

QByteArray modelList(std::initializer_list<const char*> ids)
{
    nlohmann::json data = nlohmann::json::array();
    for (const char* id : ids) {
        data.push_back({ { "id", id }, { "object", "model" } });
    }
    return QByteArray::fromStdString(nlohmann::json { { "object", "list" }, { "data", data } }.dump());
}

/// Every service with an address lives on the scripted server: the local servers under their own
/// folders, OpenAI at the root, so the adapters never look anywhere else.
class SharedProvidersTest : public CloudFixture
{
protected:
    SharedProvidersTest()
        : factory(std::make_shared<AIProviderFactory>(ProviderFactoryServices { environment, { &secrets, store.get() },
            {
                { AIProviderEnum::openAI, server.url(QStringLiteral("/v1/chat/completions")) },
                { AIProviderEnum::claude, server.url(QStringLiteral("/claude")) },
                { AIProviderEnum::lmStudio, server.url(QStringLiteral("/lm")) },
                { AIProviderEnum::offlineAI, server.url(QStringLiteral("/ol")) },
            } }))
        , shared(factory, false)
    { }

    void save(AIProviderEnum kind, ProviderMeta meta)
    {
        ASSERT_TRUE(awaitResult(factory->saveValues(kind, std::move(meta))));
    }

    InMemorySecretStore secrets;
    std::shared_ptr<AIProviderFactory> factory;
    SharedProviders shared;
};

TEST_F(SharedProvidersTest, BootSetsUpTheSavedServicesWithTheirOwnKeysAndFillsTheModelLists)
{
    save(AIProviderEnum::openAI, ProviderMeta { QString(), QStringLiteral("sk-open") });
    server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json(modelList({ "gpt-4o", "o3-mini" })));
    server.on("GET", QStringLiteral("/lm/v1/models"), ScriptedResponse::json(modelList({ "qwen2.5-7b" })));
    server.on("GET", QStringLiteral("/ol/v1/models"), ScriptedResponse::json(modelList({ "llama3" })));

    EXPECT_TRUE(async_test::waitForOutcome(shared.boot()).value);

    const std::vector<RecordedRequest> checks = server.requestsTo("GET", QStringLiteral("/v1/models"));
    ASSERT_EQ(checks.size(), 1u);
    EXPECT_EQ(checks[0].header("authorization"), QByteArray("Bearer sk-open"));
    // The local server was asked where it was configured, and without the OpenAI key.
    const std::vector<RecordedRequest> local = server.requestsTo("GET", QStringLiteral("/lm/v1/models"));
    ASSERT_EQ(local.size(), 1u);
    EXPECT_FALSE(local[0].header("authorization").contains("sk-open"));

    const std::shared_ptr<BaseAIProvider> openAI
        = shared.getProvider(ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") });
    ASSERT_TRUE(openAI);
    EXPECT_EQ(openAI->kind(), AIProviderEnum::openAI);
    // Nothing saved for Claude: no adapter and no request; a misspelt name has none either.
    EXPECT_FALSE(shared.getProvider(ModelPreference { QStringLiteral("Claude"), QStringLiteral("claude-3") }));
    EXPECT_FALSE(shared.getProvider(ModelPreference { QStringLiteral("openai"), QStringLiteral("gpt-4o") }));
    EXPECT_TRUE(server.requestsTo("GET", QStringLiteral("/claude/v1/models")).empty());

    const ModelListSources sources = shared.modelListSources();
    EXPECT_TRUE(sources.openAIKeyKnown);
    EXPECT_FALSE(sources.offlineCorvaneAllowed);
    const ModelsByProvider all = modelLists::getAllValidModels(sources);
    EXPECT_TRUE(all.at(QStringLiteral("OpenAI")).contains(QStringLiteral("gpt-4o")));
    EXPECT_TRUE(all.at(QStringLiteral("Custom AI")).contains(QStringLiteral("qwen2.5-7b")));
    EXPECT_TRUE(all.at(QStringLiteral("Offline AI")).contains(QStringLiteral("llama3")));
    EXPECT_FALSE(all.contains(QStringLiteral("Corvane Offline")));
}

TEST_F(SharedProvidersTest, ASavedKeyIsKeptEvenWhenTheServiceRefusesItAndTheNextOneReplacesTheAdapter)
{
    // The service takes one key only, as the real one does.
    server.respond("GET", QStringLiteral("/v1/models"), [](const RecordedRequest& request) {
        return request.header("authorization") == "Bearer sk-good"
            ? ScriptedResponse::json(modelList({ "gpt-4.1" }))
            : ScriptedResponse::json(R"({"error":{"message":"Incorrect API key provided"}})", 401);
    });
    const ProviderMeta refused { QString(), QStringLiteral("sk-refused") };
    EXPECT_FALSE(awaitResult(shared.addUpdateProviders(AIProviderEnum::openAI, refused)));
    EXPECT_EQ(awaitResult(factory->getProviderMeta(AIProviderEnum::openAI)), refused);

    EXPECT_TRUE(awaitResult(
        shared.addUpdateProviders(AIProviderEnum::openAI, ProviderMeta { QString(), QStringLiteral("sk-good") })));
    const std::shared_ptr<BaseAIProvider> openAI
        = shared.getProvider(ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4.1") });
    ASSERT_TRUE(openAI);
    EXPECT_TRUE(openAI->availableModels().contains(QStringLiteral("gpt-4.1")));
    const std::vector<RecordedRequest> checks = server.requestsTo("GET", QStringLiteral("/v1/models"));
    ASSERT_EQ(checks.size(), 2u);
    EXPECT_EQ(checks[1].header("authorization"), QByteArray("Bearer sk-good"));
}

TEST_F(SharedProvidersTest, AChatCopyTalksToTheChosenModelWithAHistoryOfItsOwn)
{
    save(AIProviderEnum::lmStudio, ProviderMeta { QString(), QStringLiteral("lm-key") });
    server.on("GET", QStringLiteral("/lm/v1/models"), ScriptedResponse::json(modelList({ "qwen2.5-7b" })));
    EXPECT_TRUE(async_test::waitForOutcome(shared.boot()).value);
    const ModelPreference chosen { QStringLiteral("Custom AI"), QStringLiteral("qwen2.5-7b") };
    const std::shared_ptr<BaseAIProvider> program = shared.getProvider(chosen);
    ASSERT_TRUE(program);
    const QString programModel = program->model();

    const std::shared_ptr<BaseAIProvider> chat = shared.chatCopy(chosen);
    ASSERT_TRUE(chat);
    EXPECT_NE(chat.get(), program.get());
    EXPECT_EQ(chat->model(), QStringLiteral("qwen2.5-7b"));
    EXPECT_EQ(chat->getModelPreference(), chosen);
    // The program-wide adapter is left as it was for every other feature.
    EXPECT_EQ(program->model(), programModel);
    EXPECT_FALSE(shared.chatCopy(ModelPreference { QStringLiteral("Claude"), QStringLiteral("claude-3") }));
}

TEST_F(SharedProvidersTest, EachServicesOwnAdapterStartsFromThatServicesModelAndPrompt)
{
    save(AIProviderEnum::openAI, ProviderMeta { QString(), QStringLiteral("sk-open") });
    save(AIProviderEnum::claude, ProviderMeta { QString(), QStringLiteral("sk-ant") });
    server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json(modelList({ "gpt-4o" })));
    server.on("GET", QStringLiteral("/claude/v1/models"), ScriptedResponse::json(modelList({ "claude-3" })));
    EXPECT_TRUE(async_test::waitForOutcome(shared.boot()).value);

    struct Case
    {
        const char* provider;
        const char* model;
        const char* prompt;
    };
    const Case cases[] = {
        { "OpenAI", "gpt-3.5-turbo", "You are a helpful assistant." },
        // Before, the Anthropic adapter started on OpenAI's model id.
        { "Claude", "claude-3-opus-20240229", "You are a helpful assistant, answer precisely." },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        const std::shared_ptr<BaseAIProvider> adapter
            = shared.getProvider(ModelPreference { QString::fromLatin1(c.provider), QString() });
        ASSERT_TRUE(adapter);
        EXPECT_EQ(adapter->model(), QString::fromLatin1(c.model));
        EXPECT_EQ(adapter->systemMessage().content, QString::fromLatin1(c.prompt));
        EXPECT_DOUBLE_EQ(adapter->temperature(), 0.5);
        EXPECT_FALSE(adapter->hideFirst());
    }
    // The key is the saved one, not the defaults' empty key.
    EXPECT_EQ(shared.getProvider(ModelPreference { QStringLiteral("Claude"), QString() })->apiKey(),
        QStringLiteral("sk-ant"));
}

TEST_F(SharedProvidersTest, TheMakerServicesHaveNoConnectionToSave)
{
    const ProviderMeta meta { QStringLiteral("https://example.invalid"), QStringLiteral("typed-key") };
    EXPECT_FALSE(awaitResult(shared.addUpdateProviders(AIProviderEnum::corvane, meta)));
    EXPECT_FALSE(awaitResult(shared.addUpdateProviders(AIProviderEnum::tovalo, meta)));
    EXPECT_TRUE(awaitResult(shared.addUpdateProviders(AIProviderEnum::corvaneOffline, meta)));
    EXPECT_TRUE(awaitResult(factory->loadProviders()).isEmpty());
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(SharedProvidersTest, TheOnDeviceRuntimeIsOfferedOnlyWhereItIsAllowed)
{
    const ModelPreference onDevice { QStringLiteral("Corvane Offline"), QStringLiteral("qwen3-4b") };
    EXPECT_FALSE(factory->isOfflineCorvaneAllowed());
    EXPECT_FALSE(shared.getProvider(onDevice));
    factory->setOfflineCorvaneAllowed([] { return true; });
    EXPECT_TRUE(factory->isOfflineCorvaneAllowed());
    EXPECT_TRUE(shared.modelListSources().offlineCorvaneAllowed);
}

// The program goes while the launch set-up waits on the keychain: the set-up stops at its next
// step, holds none of the stores it was handed (the keychain goes with the program at once), and
// asks no service afterwards.
TEST_F(SharedProvidersTest, ABootStillRunningWhenItsOwnerGoesStopsAndLetsTheStoresGo)
{
    server.on("GET", QStringLiteral("/lm/v1/models"), ScriptedResponse::json(modelList({ "qwen2.5-7b" })));
    auto keychain = std::make_shared<InMemorySecretStore>();
    const QPointer<InMemorySecretStore> watched(keychain.get());
    auto owner = std::make_unique<SharedProviders>(
        std::make_shared<AIProviderFactory>(ProviderFactoryServices { environment, { keychain.get(), store.get() },
            { { AIProviderEnum::lmStudio, server.url(QStringLiteral("/lm")) } } }),
        false, std::vector<std::shared_ptr<const void>> { keychain });
    keychain.reset();

    async_test::Outcome<void> outcome;
    QCoro::Task<void> booting = async_test::captureOutcome(owner->boot(), &outcome);
    for (QDeadlineTimer deadline(30000);
         !(watched && !watched->pendingAccounts().isEmpty()) && !deadline.hasExpired();) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    ASSERT_TRUE(watched && !watched->pendingAccounts().isEmpty()) << "the boot reads the first connection";
    owner.reset();
    EXPECT_TRUE(watched.isNull()) << "the boot keeps the keychain of an owner that went";

    ASSERT_TRUE(async_test::processEventsUntil([&] { return outcome.value || outcome.failed(); }));
    EXPECT_FALSE(outcome.failed());
    EXPECT_TRUE(server.requests().empty()) << "no service is set up after the owner went";
}

} // namespace

namespace {

TEST_F(SharedProvidersTest, EmbeddingWidthsComeFromTheServicesOwnAdaptersOnceTheyAreSetUp)
{
    const ModelPreference local { QStringLiteral("Custom AI"), QStringLiteral("my-embedder") };
    struct Case
    {
        ModelPreference preference;
        std::optional<int> width;
    };
    // Before any set-up: the built-in answers, and the common local width for a server not yet asked.
    const std::vector<Case> builtIn {
        { { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-large") }, 3072 },
        { { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") }, 1536 },
        { { QStringLiteral("Corvane"), QStringLiteral("advanced-context-3") }, 1024 },
        { local, 768 },
        { { QStringLiteral("Corvane Offline"), QStringLiteral("not-in-the-catalogue") }, 384 },
        { { QStringLiteral("Claude"), QStringLiteral("claude-3") }, std::nullopt },
        { { QString(), QString() }, std::nullopt },
    };
    for (const Case& c : builtIn) {
        SCOPED_TRACE(QString(c.preference.provider + u'/' + c.preference.model).toStdString());
        EXPECT_EQ(shared.embedModelDimension(c.preference, nullptr), c.width);
    }

    server.on("GET", QStringLiteral("/lm/v1/models"), ScriptedResponse::json(modelList({ "my-embedder" })));
    server.on("POST", QStringLiteral("/lm/v1/embeddings"),
        ScriptedResponse::json(R"({"data":[{"embedding":[0.1,0.2,0.3,0.4,0.5],"index":0}]})"));
    EXPECT_TRUE(async_test::waitForOutcome(shared.boot()).value);
    auto* localServer = dynamic_cast<LocalServerProvider*>(shared.getProvider(local).get());
    ASSERT_TRUE(localServer);
    ASSERT_TRUE(awaitResult(localServer->probeEmbeddingDimension(QStringLiteral("my-embedder"))));
    EXPECT_EQ(shared.embedModelDimension(local, nullptr), 5) << "the width the user's server really returns";
}

} // namespace
