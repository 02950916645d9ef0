/*
 * Checks the form that connects an AI provider, from typing a key or address to the saved
 * connection. Typing starts a check against a scripted local server, the check fills the model
 * list or an error, and save() is what stores the key and the ticked models. The fixture swaps in
 * a factory that points at that server, and the tests turn the event loop until a check has ended
 * before they read the form.
 */
#include "PrefsTestSupport.h"

#include "foundation/HttpClient.h"
#include "prefs/ProviderConnectionModel.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

namespace corvane::test {
namespace {

using async_test::awaitResult;

const QByteArray modelList
    = R"({"object":"list","data":[{"id":"llama-a","object":"model"},{"id":"mixtral","object":"model"}]})";

/// The preferences over a factory whose Groq is the scripted server and whose Custom AI is at the
/// address the form types.
class ProviderConnectionTest : public PrefsFixture
{
protected:
    // The base constructor has already built a factory without these addresses. This one replaces
    // it and the shared providers made from it, and makes the view model last because makeVM()
    // reads both at that moment.
    ProviderConnectionTest()
    {
        auto environment = std::make_shared<ProviderEnvironment>(redactor);
        environment->http = http;
        factory = std::make_shared<AIProviderFactory>(
            ProviderFactoryServices { environment, ProviderConnectionStores { &secrets, &synced },
                { { AIProviderEnum::groq, server.url(QStringLiteral("/Groq/openai/v1/chat/completions")) } } });
        providers = std::make_unique<SharedProviders>(factory, false);
        vm = makeVM();
    }

    std::optional<ProviderMeta> saved(AIProviderEnum kind) { return awaitResult(factory->getProviderMeta(kind)); }
    // Returns a form as the user finds it on opening, with load() finished. The delay of zero lets
    // a check started by typing run on the next turns of the event loop without a pause.
    std::unique_ptr<ProviderConnectionModel> form(AIProviderEnum kind)
    {
        auto made = std::make_unique<ProviderConnectionModel>(*vm, kind);
        made->setCheckDelay(std::chrono::milliseconds(0));
        QCoro::waitFor(made->load());
        return made;
    }
    std::size_t listRequests() const
    {
        return server.requestsTo("GET", QStringLiteral("/Groq/openai/v1/models")).size();
    }

    test::ScriptedServer server;
    std::shared_ptr<HttpClient> http = std::make_shared<HttpClient>();
    // Declared last, so it is destroyed first, ahead of the server and the base fixture's services
    // it was made from.
    std::unique_ptr<NewPreferencesVM> vm;
};

TEST_F(ProviderConnectionTest, ATypedKeyIsCheckedButStoredOnlyBySave)
{
    server.on("GET", QStringLiteral("/Groq/openai/v1/models"), ScriptedResponse::json(modelList));
    auto groq = form(AIProviderEnum::groq);
    EXPECT_TRUE(groq->apiKey.get().isEmpty());

    // Four characters start nothing; the fifth starts a check once typing pauses.
    groq->editKey(QStringLiteral("gsk-"));
    QCoreApplication::processEvents();
    EXPECT_EQ(listRequests(), 0u);
    groq->editKey(QStringLiteral("gsk-a"));
    // Arrival of the request is not the end of the check; waiting for checking to clear as well
    // makes sure the answer has been applied.
    ASSERT_TRUE(processUntil([&] { return listRequests() == 1 && !groq->checking.get(); }));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/Groq/openai/v1/models")).front().header("Authorization"),
        "Bearer gsk-a");
    EXPECT_FALSE(groq->showErrorMessage.get());
    EXPECT_EQ(groq->allModels.get(), (QStringList { QStringLiteral("llama-a"), QStringLiteral("mixtral") }));
    // The list comes back with all models ticked, so the toggle below unticks mixtral.
    EXPECT_EQ(groq->selectedModels.get(), groq->allModels.get());
    EXPECT_EQ(saved(AIProviderEnum::groq), std::nullopt) << "a check stores nothing";

    groq->toggleModelSelection(QStringLiteral("mixtral"));
    EXPECT_TRUE(awaitResult(groq->save()));
    EXPECT_EQ(saved(AIProviderEnum::groq), (ProviderMeta { QString(), QStringLiteral("gsk-a") }));
    // The store keeps what was left out: of llama-a and mixtral, mixtral is recorded as unselected
    // and the view model is left with llama-a.
    EXPECT_EQ(visibleModels.unselectedModels(QStringLiteral("Groq")), QStringList { QStringLiteral("mixtral") });
    EXPECT_EQ(vm->fetchSelectedModels(QStringLiteral("Groq")), QStringList { QStringLiteral("llama-a") });
    EXPECT_TRUE(shell.openAIKeys.isEmpty()) << "only OpenAI's key has a copy";
}

TEST_F(ProviderConnectionTest, OnlyTheNewestCheckIsShownWhateverOrderTheyEndIn)
{
    // The older key's answer arrives last, and it is a refusal.
    server.respond("GET", QStringLiteral("/Groq/openai/v1/models"), [](const RecordedRequest& request) {
        if (request.header("Authorization") == "Bearer gsk-old-key") {
            ScriptedResponse refused = ScriptedResponse::json(R"({"error":{"message":"Invalid API Key"}})", 401);
            // Holds the refusal back for 400 ms so that the newer check ends first.
            refused.delay = std::chrono::milliseconds(400);
            return refused;
        }
        return ScriptedResponse::json(modelList);
    });
    auto groq = form(AIProviderEnum::groq);
    groq->apiKey.set(QStringLiteral("gsk-old-key"));
    // A QCoro task starts running when it is called, so this check is under way before the key is
    // replaced.
    QCoro::Task<bool> older = groq->runCheck();
    groq->apiKey.set(QStringLiteral("gsk-new-key"));
    QCoro::Task<bool> newer = groq->runCheck();
    EXPECT_TRUE(awaitResult(std::move(newer)));
    EXPECT_FALSE(groq->showErrorMessage.get());
    // A superseded check answers false and leaves the error flag and checking as the newer one set
    // them.
    EXPECT_FALSE(awaitResult(std::move(older)));
    EXPECT_FALSE(groq->showErrorMessage.get()) << "the late refusal of the older key is dropped";
    EXPECT_FALSE(groq->checking.get());
    EXPECT_EQ(saved(AIProviderEnum::groq), std::nullopt);
}

TEST_F(ProviderConnectionTest, ARefusedKeyIsReportedBySaveAndTheSheetStaysOpen)
{
    server.on("GET", QStringLiteral("/Groq/openai/v1/models"),
        ScriptedResponse::json(R"({"error":{"message":"Invalid API Key"}})", 401));
    auto groq = form(AIProviderEnum::groq);
    // With an empty key save() stops before asking the server, which the request count below
    // confirms.
    EXPECT_FALSE(awaitResult(groq->save())) << "no key";
    EXPECT_TRUE(groq->showErrorMessage.get());
    EXPECT_EQ(groq->errorText(), QStringLiteral("Enter your API key"));
    EXPECT_EQ(listRequests(), 0u);

    groq->apiKey.set(QStringLiteral("gsk-wrong"));
    // Here false reports the refusal; it does not mean that nothing was stored.
    EXPECT_FALSE(awaitResult(groq->save()));
    EXPECT_TRUE(groq->showErrorMessage.get());
    EXPECT_EQ(groq->errorText(), QStringLiteral("Enter valid API key"));
    // Stored all the same: the user may be offline now.
    EXPECT_EQ(saved(AIProviderEnum::groq), (ProviderMeta { QString(), QStringLiteral("gsk-wrong") }));
}

// A check that got no answer says the network failed, not that the key is wrong; the key is kept
// as typed, in the form and by Save.
TEST_F(ProviderConnectionTest, AKeyThatCouldNotBeCheckedSaysTheNetworkFailedAndIsKept)
{
    ScriptedResponse cut;
    // Promises 4096 bytes, sends one and closes the connection, so the client has a broken reply
    // and no verdict on the key.
    cut.headers = { { "Content-Length", "4096" } };
    cut.chunks = { ScriptedChunk { "{" } };
    cut.cutAfterChunks = true;
    server.respond("GET", QStringLiteral("/Groq/openai/v1/models"), [cut](const RecordedRequest&) { return cut; });
    auto groq = form(AIProviderEnum::groq);
    groq->editKey(QStringLiteral("gsk-typed-offline"));
    ASSERT_TRUE(processUntil([&] { return listRequests() >= 1 && !groq->checking.get(); }));
    ASSERT_TRUE(processUntil([&] { return groq->showErrorMessage.get(); }));
    EXPECT_TRUE(groq->checkGotNoAnswer.get());
    EXPECT_TRUE(groq->errorText().contains(u"the network failed")) << groq->errorText().toStdString();
    EXPECT_FALSE(groq->errorText().contains(u"Enter valid API key"));
    EXPECT_EQ(groq->apiKey.get(), QStringLiteral("gsk-typed-offline"));

    // Save returns false here too, yet the typed key is stored.
    EXPECT_FALSE(awaitResult(groq->save()));
    EXPECT_TRUE(groq->errorText().contains(u"the network failed")) << groq->errorText().toStdString();
    EXPECT_EQ(saved(AIProviderEnum::groq), (ProviderMeta { QString(), QStringLiteral("gsk-typed-offline") }));

    // Once the service answers, a refusal is the key's again.
    server.respond("GET", QStringLiteral("/Groq/openai/v1/models"), [](const RecordedRequest&) {
        return ScriptedResponse::json(R"({"error":{"message":"Invalid API Key"}})", 401);
    });
    // A real refusal clears checkGotNoAnswer, and the text goes back to blaming the key.
    EXPECT_FALSE(awaitResult(groq->runCheck()));
    EXPECT_FALSE(groq->checkGotNoAnswer.get());
    EXPECT_EQ(groq->errorText(), QStringLiteral("Enter valid API key"));
}

TEST_F(ProviderConnectionTest, AddressesAreCheckedOnlyWhenCompleteAndAKeyNeverGoesOverPlainHttpToAnotherComputer)
{
    server.on("GET", QStringLiteral("/v1/models"), ScriptedResponse::json(modelList));
    auto custom = form(AIProviderEnum::lmStudio);
    const std::size_t before = server.requests().size();
    custom->editKey(QStringLiteral("local-key"));
    // None of these names a host yet: a single letter, a bare scheme, and a scheme with one slash.
    // No request may leave for them, even though a key is already typed.
    for (const QString& partial : { QStringLiteral("h"), QStringLiteral("http://"), QStringLiteral("http:/127") }) {
        custom->editUrl(partial);
        QCoreApplication::processEvents();
    }
    // Complete, but plain http to another computer: the form warns and shows an error, and Save
    // stores nothing. That is stricter than for a refused key, which is stored.
    custom->editUrl(QStringLiteral("http://192.0.2.7:1234"));
    QCoreApplication::processEvents();
    EXPECT_TRUE(custom->plainHttpWarning.get());
    EXPECT_TRUE(custom->showErrorMessage.get());
    EXPECT_FALSE(awaitResult(custom->save()));
    EXPECT_EQ(saved(AIProviderEnum::lmStudio), std::nullopt);
    EXPECT_EQ(server.requests().size(), before);

    // The same server on this computer, given with "/v1", is checked and saved.
    custom->editUrl(server.baseUrl().toString() + QStringLiteral("/v1"));
    EXPECT_FALSE(custom->plainHttpWarning.get());
    // A typed "/v1" is not doubled: the check asks for /v1/models, and the saved address keeps the
    // ending as typed.
    ASSERT_TRUE(processUntil([&] { return server.requestsTo("GET", QStringLiteral("/v1/models")).size() == 1; }));
    ASSERT_TRUE(processUntil([&] { return !custom->checking.get(); }));
    EXPECT_FALSE(custom->showErrorMessage.get());
    EXPECT_EQ(saved(AIProviderEnum::lmStudio), std::nullopt);
    EXPECT_TRUE(awaitResult(custom->save()));
    EXPECT_EQ(saved(AIProviderEnum::lmStudio),
        (ProviderMeta { server.baseUrl().toString() + QStringLiteral("/v1"), QStringLiteral("local-key") }));
}

TEST_F(ProviderConnectionTest, APassingAzureCheckListsTheResourcesDeploymentsAllTicked)
{
    server.on("GET", QStringLiteral("/openai/deployments"),
        ScriptedResponse::json(R"({"data":[{"id":"gpt-4o"},{"id":"text-embedding-3-small"},{"id":"llama-3"}]})"));
    // The answers for this path are used in order: the first key gets the three deployments, the
    // second key the empty list.
    server.on("GET", QStringLiteral("/openai/deployments"), ScriptedResponse::json(R"({"data":[]})"));
    auto azure = form(AIProviderEnum::openAIAzure);
    azure->editUrl(server.baseUrl().toString());
    azure->editKey(QStringLiteral("azure-key"));
    ASSERT_TRUE(processUntil([&] { return !azure->allModels.get().isEmpty(); }));
    ASSERT_TRUE(processUntil([&] { return !azure->checking.get(); }));
    EXPECT_EQ(
        azure->allModels.get(), (QStringList { QStringLiteral("gpt-4o"), QStringLiteral("text-embedding-3-small") }))
        << "only Azure OpenAI's own model families are deployments it serves";
    EXPECT_EQ(azure->selectedModels.get(), azure->allModels.get());
    EXPECT_TRUE(azure->isSelectedAll.get());
    EXPECT_FALSE(azure->showErrorMessage.get());
    const auto asked = server.requestsTo("GET", QStringLiteral("/openai/deployments"));
    ASSERT_FALSE(asked.empty());
    // Azure takes the key in its own header, not in the Authorization header that Groq uses.
    EXPECT_EQ(asked.front().header("api-key"), "azure-key");
    EXPECT_EQ(saved(AIProviderEnum::openAIAzure), std::nullopt) << "a check stores nothing";

    // A resource that lists no deployments serves nothing: not connected, nothing to tick.
    azure->editKey(QStringLiteral("azure-key-2"));
    // An empty list counts as a failed check even though the server answered normally.
    ASSERT_TRUE(processUntil([&] { return azure->showErrorMessage.get(); }));
    EXPECT_TRUE(azure->allModels.get().isEmpty());
}

TEST_F(ProviderConnectionTest, OpeningASavedConnectionChangesNothingAndSelectAllTwiceUnticksEverything)
{
    // Saved through the factory before the form exists, so load() finds a connection to fill in.
    ASSERT_TRUE(awaitResult(factory->saveValues(
        AIProviderEnum::lmStudio, ProviderMeta { server.baseUrl().toString(), QStringLiteral("kept-key") })));
    auto custom = form(AIProviderEnum::lmStudio);
    EXPECT_EQ(custom->urlKey.get(), server.baseUrl().toString());
    EXPECT_EQ(custom->apiKey.get(), QStringLiteral("kept-key"));
    // Turns the loop so that a check started by load() would get the chance to run.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.requests().size(), 0u) << "loading is not typing";
    EXPECT_EQ(
        saved(AIProviderEnum::lmStudio), (ProviderMeta { server.baseUrl().toString(), QStringLiteral("kept-key") }));

    // The lists are set by hand, with no server involved. One of two models is ticked, so the
    // first toggle ticks both; the second finds everything ticked and clears the selection.
    custom->allModels.set({ QStringLiteral("a"), QStringLiteral("b") });
    custom->selectedModels.set({ QStringLiteral("a") });
    custom->isSelectedAll.set(false);
    custom->toggleSelectAll();
    EXPECT_EQ(custom->selectedModels.get(), (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    custom->toggleSelectAll();
    EXPECT_TRUE(custom->selectedModels.get().isEmpty());
}

TEST_F(ProviderConnectionTest, ErrorTextsFollowTheProvider)
{
    struct Case
    {
        AIProviderEnum kind;
        QString key;
        QString expected;
    };
    // lmStudio and offlineAI are reported as not connected, with a key or without one. The text
    // for claude depends on the key: an empty one is asked for, and "sk-ant" is called invalid.
    // With no key, corvane has no text at all.
    const std::vector<Case> cases {
        { AIProviderEnum::corvane, QString(), QString() },
        { AIProviderEnum::lmStudio, QStringLiteral("k"), QStringLiteral("Server not connected") },
        { AIProviderEnum::offlineAI, QString(), QStringLiteral("Server not connected") },
        { AIProviderEnum::claude, QString(), QStringLiteral("Enter your API key") },
        { AIProviderEnum::claude, QStringLiteral("sk-ant"), QStringLiteral("Enter valid API key") },
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(aiProvider::rawValue(row.kind).toStdString());
        // load() is not called, so the text follows from the kind and the key set here.
        ProviderConnectionModel model(*vm, row.kind);
        model.apiKey.set(row.key);
        EXPECT_EQ(model.errorText(), row.expected);
    }
    // Ollama without a saved connection, nor another address configured, is asked on this computer.
    EXPECT_EQ(factory->defaultOfflineAiRoot(), QStringLiteral("http://localhost:11434"));
    EXPECT_TRUE(ProviderConnectionModel(*vm, AIProviderEnum::corvaneOffline).runtimeMissing.get());
}

} // namespace
} // namespace corvane::test
