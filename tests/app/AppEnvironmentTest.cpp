/*
 * Builds the program's services over temporary folders, platform doubles and scripted servers, and
 * checks that the composed parts really work together. Small tests fill an AppEnvironment by hand:
 * settings, synced store and platform first, then the compose calls that read them. Larger ones
 * hand a Machine to AppEnvironment::compose and move the result into an AppDelegate, so whatever a
 * test still needs from the environment is copied out before the move or read back through the
 * delegate. Results are judged from outside: by the requests a server recorded, the banners and
 * notices the doubles kept, and the files on disk.
 */
#include "app/AppEnvironment.h"
#include "ai/factory/SavedConnectionEmbedder.h"
#include "app/AppDelegate.h"
#include "audio/FileTranscriber.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/FilePathHub.h"
#include "brain/indexing/IndexingRun.h"

#include "ai/cloud/CorvaneAIProvider.h"
#include "ai/cloud/RequestSigning.h"
#include "ai/engine/AIEntries.h"
#include "ai/provider/DynamicAIVM.h"
#include "platform/AccessKeys.h"
#include "platform/InMemorySecretStore.h"
#include "platform/SecretStore.h"

#include "ai/factory/AIProviderFactory.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/SupportWiring.h"
#include "brain/indexing/IndexingHub.h"
#include "index/fulltext/BM25.h"
#include "index/fulltext/ChatCompleter.h"
#include "index/fulltext/ChunkReranker.h"
#include "index/vector/HybridRetrieval.h"
#include "platform/AlertService.h"
#include "platform/LocalNotifications.h"
#include "platform/desktop/TextRecognition.h"
#include "rag/BrainContext.h"
#include "rag/RagCalls.h"
#include "redaction/BrainDirectory.h"
#include "redaction/RedactionSettings.h"
#include "store/ObjectStore.h"
#include "store/PListManager.h"
#include "store/StoreContext.h"
#include "store/StoreStacks.h"
#include "store/StoreValue.h"
#include "support/SupportChatAPI.h"
#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace corvane {
namespace app_environment_test {

using async_test::awaitResult;

// The connection is saved after the services are composed, and the request still carries its key.
// The key is thus looked up when a request is made, not fixed at composition, which is what lets a
// user add a connection while the program runs.
TEST(AppEnvironment, TheModelStepsReachTheServiceSavedForTheChosenModel)
{
    QTemporaryDir folder;
    test::ScriptedServer server;
    // The content is itself a JSON text, and the test expects it back unchanged as ["pears"]: the
    // completer hands over the message's words and leaves reading them to its caller.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"[\"pears\"]"}}]})"));

    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    environment.platform = makeTestPlatformServices().services;
    // The map replaces the address of one service, so requests for Groq end at the scripted
    // server. The saved connection below has an empty address and adds only the key.
    environment.composeAIServices({ { AIProviderEnum::groq, server.url(QStringLiteral("/v1/chat/completions")) } });
    ASSERT_TRUE(environment.chatCompleter);
    ASSERT_TRUE(environment.chunkReranker);

    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("gsk-saved") }, QStringLiteral("Groq"))));

    CompletionRequest request;
    // The provider's name ties the request to the connection saved under "Groq". The name has to
    // be the same in both places for the key to be found.
    request.model = ModelPreference { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") };
    request.prompt = QStringLiteral("domain terms please");
    EXPECT_EQ(awaitResult(environment.chatCompleter->complete(request, CancelToken())), QStringLiteral("[\"pears\"]"));
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer gsk-saved");
    EXPECT_TRUE(sent[0].body.contains("llama-3.3-70b"));
}

// The client the program composes knows the keys its own secret store holds, and only those: a
// saved key goes in clear to no other computer wherever a sender puts it, while a key another
// store holds is nothing to this program.
TEST(AppEnvironment, TheComposedClientKeepsTheStoresKeysOffPlainConnectionsToOtherComputers)
{
    QTemporaryDir folder;
    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    environment.platform = makeTestPlatformServices().services;
    environment.composeAIServices({});
    ASSERT_TRUE(environment.http);
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    // The key enters the environment's own secret store through a connection, and only after the
    // client was composed. The client must therefore learn of keys saved later too.
    ASSERT_TRUE(awaitResult(connections.saveSelection(
        ProviderMeta { QStringLiteral("http://192.0.2.10/v1"), QStringLiteral("gsk-saved-7f3a9c2e") },
        QStringLiteral("Groq"))));
    // A second set of doubles has a secret store of its own that is never given to the
    // environment, so its key stays unknown to the client under test.
    const TestPlatformServices elsewhere = makeTestPlatformServices();
    ASSERT_TRUE(awaitResult(elsewhere.secrets->set(
        QStringLiteral("other"), QStringLiteral("other"), SecretString(QStringLiteral("sk-other-program-1")))));

    // The address belongs to a range reserved for documentation and is not a loopback address, so
    // the client has to treat this server as another computer reached over plain HTTP.
    test::ScriptedServer server(QStringLiteral("192.0.2.2"));
    server.on("POST", QStringLiteral("/v1"), test::ScriptedResponse::json(R"({"ok":true})"));
    const auto sent = [&](const char* user) {
        // The key is put in the body as a user's name, not in the Authorization header, to show
        // that the refusal does not depend on where a key stands.
        const QByteArray body = QByteArray(R"({"user":")") + user + R"("})";
        return awaitResult(environment.http->send(HttpRequest::post(server.url(QStringLiteral("/v1")), body)));
    };
    const Result<HttpResponse> refused = sent("gsk-saved-7f3a9c2e");
    ASSERT_FALSE(refused);
    EXPECT_TRUE(isHttpError(refused.error(), HttpError::KeyInClear)) << refused.error().describe().toStdString();
    EXPECT_TRUE(sent("sk-other-program-1")) << "the other store's key is no key here";
    // Two sends were tried and one arrived, so the refused request was stopped before it left and
    // not merely answered with an error.
    EXPECT_EQ(server.requestsTo("POST", QStringLiteral("/v1")).size(), 1u);
}

// The order matters here: the address of the catalogue and the old choices are written to the
// machine before it is composed and launched, since the launch is what reads them. The reset is
// checked straight after the launch, while the download needs the event loop to run.
TEST(AppEnvironment, LaunchDownloadsTheCatalogueAndResetsChoicesOfTheOtherEdition)
{
    QTemporaryDir folder;
    test::ScriptedServer server;
    server.on("GET", QStringLiteral("/catalogue.json"),
        test::ScriptedResponse::json(R"([{"providerName":"Claude","providerEndPointURL":"","models":[
            {"modelName":"claude-haiku","modelID":"h","modelMaxToken":1,"contextToken":2,"isChatModel":true}]}])"));

    AppEnvironment::Machine machine
        = test::machineOverHome(folder, makeTestPlatformServices().services, server.baseUrl());
    machine.defaults->setValue(DynamicAIVM::addressKey, server.url(QStringLiteral("/catalogue.json")).toString());
    // The two choices name different providers, and neither is the expected one, so both entries
    // must have been replaced: a reset that spared one of them would leave "Tovalo" or "OpenAI" in
    // the loop below.
    machine.synced->setValue(QStringLiteral("SelectedNestedArray_accuracyGrammar"),
        ModelPreference { QStringLiteral("Tovalo"), QStringLiteral("openai/gpt-5-mini") }.toJson());
    machine.synced->setValue(QStringLiteral("SelectedNestedArray_accuracyZazedEdod"),
        ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }.toJson());
    AppEnvironment environment = AppEnvironment::compose(std::move(machine));
    // Both pointers are copied out here because the environment is moved into the delegate next
    // and may not be read afterwards. They share the very objects the program goes on using, so
    // later changes show through them.
    const std::shared_ptr<DynamicAIVM> catalogue = environment.modelCatalogue;
    const std::shared_ptr<SyncedKeyValueStore> synced = environment.synced;

    AppDelegate delegate(std::move(environment));
    delegate.applicationDidFinishLaunching();
    // Every choice was cleared, then every feature seeded with the edition's model.
    for (const char* feature : { "accuracyZazedEdod", "accuracyGrammar" }) {
        EXPECT_EQ(ModelPreference::fromJson(
                      synced->dataValue(QStringLiteral("SelectedNestedArray_") + QString::fromUtf8(feature))),
            (ModelPreference { QStringLiteral("Corvane"), QStringLiteral("anthropic/claude-haiku-4.5") }));
    }
    // The download ends on a later turn of the event loop, so the test runs the loop until a
    // provider appears and only then reads the names. Reading at once would find the list still
    // empty.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !catalogue->providers().empty(); }));
    EXPECT_EQ(catalogue->getChatModelNames(QStringLiteral("Claude")), QStringList { QStringLiteral("claude-haiku") });
}

// Each file exercises one double: the locked PDF the alerts, the image the text recognition. The
// counts of exactly one also show that the PDF is not sent to text recognition and that the image
// raises no banner of its own.
TEST(AppEnvironmentTest, TheParsersUseThePlatformsRecognitionAndAlerts)
{
    const TestPlatformServices doubles = makeTestPlatformServices();
    const std::shared_ptr<ParserDispatch> parsers = AppEnvironment::makeParsers(doubles.services, nullptr);
    const QString fixtures = QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/");
    const QList<ParsedFile> parsed = awaitResult(parsers->parseFiles(
        { fixtures + QStringLiteral("locked.pdf"), fixtures + QStringLiteral("invoice.png") }, ParseMode::Background));
    // The results keep the order of the paths given, so index 1 below is the image. The size is
    // asserted first because the index would otherwise reach past the end.
    ASSERT_EQ(parsed.size(), 2);
    EXPECT_EQ(doubles.alerts->banners().size(), 1) << "the locked PDF is reported through the platform's alerts";
    EXPECT_EQ(doubles.textRecognizer->calls(), 1) << "images go to the platform's text recognition";
    // The recogniser was called and found no text, and that has to end as a failure: an empty text
    // taken as success would pass for a file that was read.
    EXPECT_EQ(parsed[1].outcome.kind, ParseOutcome::Kind::Failed) << "nothing recognised is no content";
}

// The same address is parsed twice, first as the user's own and then with the default origin. Only
// the origin differs, so it alone decides whether a page on this computer may be read.
TEST(AppEnvironmentTest, TheParsersReadWebPagesThroughThePageLoader)
{
    test::ScriptedServer server;
    test::ScriptedResponse page;
    page.headers = { { "Content-Type", "text/html" } };
    page.body = "<html><head><title>Served</title></head><body><nav>Menu</nav><p>Page text</p></body></html>";
    server.on("GET", QStringLiteral("/page"), page);
    const TestPlatformServices doubles = makeTestPlatformServices();
    const std::shared_ptr<ParserDispatch> parsers = AppEnvironment::makeParsers(doubles.services, nullptr);
    const QList<ParsedFile> parsed = awaitResult(parsers->parseFiles(
        { server.url(QStringLiteral("/page")).toString() }, ParseMode::Background, WebAddressOrigin::usersOwn));
    ASSERT_EQ(parsed.size(), 1);
    // The title becomes a heading and the menu inside the nav element is dropped, so the expected
    // text shows that the page went through extraction and was not just stripped of its tags.
    EXPECT_EQ(parsed[0].outcome.text, QStringLiteral("# Served\n\nPage text"));
    // The same page named by a workflow or a page is on this computer: it is not read.
    const QList<ParsedFile> outside
        = awaitResult(parsers->parseFiles({ server.url(QStringLiteral("/page")).toString() }, ParseMode::Background));
    ASSERT_EQ(outside.size(), 1);
    EXPECT_FALSE(outside[0].outcome.parsed());
    // The page loader sends a browser's headers; the direct fetch is not needed.
    const auto requests = server.requestsTo("GET", QStringLiteral("/page"));
    // The count covers both calls above. One request means that the second call was refused
    // without asking the server, and that the first needed no further fetch after the page
    // loader's.
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("sec-fetch-dest"), "document");
}

// Redaction is composed by its own call here, before the model services, and the prompt is then
// sent through the ordinary completer. The test never calls the redactor itself, so a missing
// address in the body shows that the completer's path runs through it.
TEST(AppEnvironment, WhatTheModelStepsSendIsRedactedByTheProgramsOwnRedaction)
{
    QTemporaryDir folder;
    test::ScriptedServer server;
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"done"}}]})"));

    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    environment.platform = makeTestPlatformServices().services;
    environment.composeRedaction();
    environment.composeAIServices({ { AIProviderEnum::groq, server.url(QStringLiteral("/v1/chat/completions")) } });
    ASSERT_TRUE(environment.redactor);

    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("gsk-saved") }, QStringLiteral("Groq"))));

    CompletionRequest request;
    request.model = ModelPreference { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") };
    request.prompt = QStringLiteral("Write to jane.roe@example.org about the invoice");
    awaitResult(environment.chatCompleter->complete(request, CancelToken()));
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].body.contains("jane.roe@example.org"));
    // This keeps the check above honest: an empty or cut body would hold no address either, while
    // the plain word "invoice" must still reach the service.
    EXPECT_TRUE(sent[0].body.contains("invoice"));
}

// The support conversation as the program wires it: the question and the reply pass the program's
// own redaction, so the support service sees placeholders and the user reads their own values.
TEST(AppEnvironment, TheSupportServiceReceivesTheQuestionRedactedByTheProgramsOwnRedaction)
{
    QTemporaryDir folder;
    test::ScriptedServer server;
    server.on("POST", QStringLiteral("/support/chat"),
        test::ScriptedResponse::json(R"({"threadId":"T-1","output":"We will write to EMAIL_1."})"));

    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    environment.platform = makeTestPlatformServices().services;
    environment.composeRedaction();
    environment.composeAIServices({});
    // These settings are written after the services are composed but before the chat is made. The
    // base address ends in a slash, and the request is expected at "/support/chat", so the chat's
    // own path is added to this base.
    environment.defaults->setValue(
        support::supportSettings::baseUrl, server.url(QStringLiteral("/support/")).toString());
    environment.defaults->setValue(support::supportSettings::accessValue, QStringLiteral("ACCESSVA"));
    environment.defaults->setValue(support::supportSettings::tokenPrefix, QStringLiteral("CORVAN:"));
    environment.defaults->setValue(support::supportSettings::tokenSalt, QStringLiteral("saltsaltsaltsaltX"));
    // The chat gets the environment's own client, settings and redactor. Passing the redactor is
    // what puts the conversation under the program's redaction.
    std::shared_ptr<support::SupportChatManager> chat
        = makeSupportChat(environment.http, environment.defaults, environment.redactor);
    ASSERT_TRUE(chat);

    ASSERT_TRUE(chat->send(QStringLiteral("Sync fails for jane.roe@example.org, call +44 20 7946 0958"),
        support::SupportChatContext::forPane(QStringLiteral("Support"), QDateTime::currentDateTimeUtc(), {})));
    // Two messages mean that the question and its reply are both there. The reply comes later
    // through the event loop, so "last" below would still be the question if the test did not
    // wait.
    ASSERT_TRUE(async_test::processEventsUntil([&] { return chat->messages.get().size() == 2; }));
    const auto sent = server.requestsTo("POST", QStringLiteral("/support/chat"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].body.contains("jane.roe")) << sent[0].body.toStdString();
    // A run of digits from the middle of the number is searched for, so the check also catches a
    // number that was only partly replaced or written with other spacing around it.
    EXPECT_FALSE(sent[0].body.contains("7946")) << sent[0].body.toStdString();
    EXPECT_TRUE(sent[0].body.contains("Sync fails for EMAIL_1")) << sent[0].body.toStdString();
    EXPECT_EQ(chat->messages.get().last().content, QStringLiteral("We will write to jane.roe@example.org."));
}

// The request needs three values from three places: the signing key from the settings, the unique
// key from the synced store and the access key from the secret store. The second half then changes
// the catalogue after composition, to show that the provider factory reads the live one.
TEST(AppEnvironment, TheMakersServiceIsSignedWithTheConfiguredKeyAndAdaptersReadTheCatalogue)
{
    QTemporaryDir folder;
    test::ScriptedServer server;
    server.on("POST", CorvaneAIProvider::chatPath,
        test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"signed"}}]})"));

    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.defaults->setValue(CorvaneAIProvider::signingKeySetting, QStringLiteral("installation-key"));
    environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    environment.synced->setValue(CorvaneAIProvider::uniqueKeyEntry, QStringLiteral("COR-1"));
    environment.platform = makeTestPlatformServices().services;
    environment.composeAIServices({ { AIProviderEnum::corvane, server.url(QStringLiteral("/")) } });
    // The access key is stored only after the services were composed, and the header below still
    // carries it, so it is read for the request and not kept from the start.
    ASSERT_TRUE(awaitResult(environment.platform.secrets->set(
        accessKeyCorvaneAIService, accessKeyCorvaneAI, SecretString(QStringLiteral("maker-access")))));

    CompletionRequest request;
    request.model = ModelPreference { QStringLiteral("Corvane"), QStringLiteral("gpt-4.1-mini") };
    request.prompt = QStringLiteral("terms");
    EXPECT_EQ(awaitResult(environment.chatCompleter->complete(request, CancelToken())), QStringLiteral("signed"));
    const auto sent = server.requestsTo("POST", CorvaneAIProvider::chatPath);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("x-api-key"), "maker-access");
    EXPECT_EQ(sent[0].header("x-unique-key"), "COR-1");
    // The expected signature is worked out from the timestamp and the exact body bytes the server
    // received, so the test needs no fixed clock. A body changed after signing, even by one space,
    // would no longer match.
    EXPECT_EQ(sent[0].header("x-signature"),
        requestSigning::signature(
            QStringLiteral("COR-1"), sent[0].header("x-timestamp").toLongLong(), sent[0].body, "installation-key"));

    // The catalogue is replaced by one provider with one model. Of the two numbers given for it, 0
    // and 150000, the adapter must report the second.
    environment.modelCatalogue->setProviders({ dynamicAI::Provider { QStringLiteral("Claude"), QString(),
        { dynamicAI::Model { QStringLiteral("claude-x"), QStringLiteral("claude-x"), 0, 150000, {}, true } } } });
    auto made = awaitResult(environment.providerFactory->createAIProvider(
        ModelPreference { QStringLiteral("Claude"), QStringLiteral("claude-x") }));
    ASSERT_TRUE(made);
    EXPECT_EQ((*made)->getMaxtokenFor(QStringLiteral("claude-x")), 150000);
}

// Three model calls run one after another against three scripted answers: a snippet that succeeds,
// a writing command that fails and a snippet that names a brain. The steps cannot be reordered
// without reordering the answers and the index used for the last request.
TEST(AppEnvironment, SnippetsOfTheMainStoreRunThroughTheProgramsEntries)
{
    QTemporaryDir folder;
    test::ScriptedServer server;
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"Short."}}]})"));
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(R"({"error":{"message":"The service is down."}})", 500));
    // The third answer is the brain snippet's, after the failure the writing command meets.
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"From notes."}}]})"));

    // The doubles stay in a variable of their own, since the test reads the alerts they recorded
    // after the machine and the environment have both been moved away.
    TestPlatformServices platform = makeTestPlatformServices();
    AppEnvironment::Machine machine = test::machineOverHome(folder, platform.services, server.baseUrl());
    machine.chatEndpoints[AIProviderEnum::openAI] = server.url(QStringLiteral("/v1/chat/completions"));
    AppEnvironment environment = AppEnvironment::compose(std::move(machine));
    ASSERT_TRUE(environment.aiEntries);
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));
    // The entries are shared out before the environment moves into the delegate. They still find
    // the snippets inserted later, because they work on the stores the launched program uses.
    const std::shared_ptr<AIEntries> entries = environment.aiEntries;

    AppDelegate delegate(std::move(environment));
    delegate.applicationDidFinishLaunching();
    SnippetItem snippet;
    snippet.title = QStringLiteral("Shorten");
    snippet.instruction = QStringLiteral("Make it shorter");
    snippet.modelPreference = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    StoreContext& context = delegate.stores().main().viewContext();
    context.insert(snippet);
    // The snippet is looked up by its title through the entries and not handed over, so it has to
    // be saved to the main store before it is asked for.
    ASSERT_TRUE(context.save());

    const Result<QString> answer = awaitResult(
        entries->snippets().snippetCompletionProcess(QStringLiteral("Shorten"), QStringLiteral("A long text")));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, u"Short.");
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].header("Authorization"), "Bearer sk-saved");
    EXPECT_TRUE(sent[0].body.contains("Make it shorter"));

    // A failed writing command reaches the user through the program's one alert service.
    WritingAction action;
    action.title = QStringLiteral("Utility");
    // Only the end of the command is awaited and its result is not looked at: the scripted status
    // 500 makes it fail, and the banner is the outcome this step is about.
    async_test::waitForOutcome(entries->engine().getCompletion(QStringLiteral("Utility"), QStringLiteral("text"),
        action, ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }));
    ASSERT_FALSE(platform.alerts->banners().isEmpty());
    EXPECT_EQ(platform.alerts->banners().last().title, u"Backend Error");
    EXPECT_TRUE(platform.alerts->banners().last().message.contains(u"The service is down."));

    // A snippet keeps its brain by id: the brain's own instruction leads the request, whatever the
    // brain is called now.
    BrainItemNew notes;
    notes.brainId = QUuid::createUuid();
    notes.name = QStringLiteral("Renamed notes");
    notes.systemHeadline = QStringLiteral("Answer as the notes say.");
    context.insert(notes);
    SnippetItem fromNotes;
    fromNotes.title = QStringLiteral("From notes");
    fromNotes.instruction = QStringLiteral("Answer from the notes");
    fromNotes.modelPreference = snippet.modelPreference;
    // The brain is named by its id as text without braces. The lookup must accept this form, and a
    // later change of the brain's name cannot break the link.
    fromNotes.brain = notes.brainId->toString(QUuid::WithoutBraces);
    context.insert(fromNotes);
    ASSERT_TRUE(context.save());
    const Result<QString> fromBrain = awaitResult(
        entries->snippets().snippetCompletionProcess(QStringLiteral("From notes"), QStringLiteral("What now?")));
    ASSERT_TRUE(fromBrain) << fromBrain.error().domain().toStdString() << " " << fromBrain.error().code() << " "
                           << fromBrain.error().message().toStdString();
    const auto withBrain = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    // The server counts from the start of the test: the first snippet, the failed command and this
    // snippet make three, so this request is at index 2. An extra call or a retry by an earlier
    // step would shift it.
    ASSERT_EQ(withBrain.size(), 3u);
    EXPECT_TRUE(withBrain[2].body.contains("Answer as the notes say.")) << withBrain[2].body.toStdString();
}

// Every service the program needs is required: a program composed without one says which and
// stops before it opens anything.
TEST(AppEnvironment, AProgramComposedWithoutARequiredServiceDoesNotStart)
{
    // One row pairs the words the refusal must use with a step that takes away that single
    // service. The words are compared with the exception's whole message, so they have to agree
    // with the program's own naming letter for letter.
    struct Case
    {
        const char* missing;
        std::function<void(AppEnvironment&)> leaveOut;
    };
    const Case cases[] = {
        { "writing host",
            [](AppEnvironment& e) {
                e.writingHost.reset();
            } },
        { "object stores",
            [](AppEnvironment& e) {
                e.stores.reset();
            } },
        { "synced store",
            [](AppEnvironment& e) {
                e.synced.reset();
            } },
        { "HTTP client",
            [](AppEnvironment& e) {
                e.http.reset();
            } },
        { "indexing pipeline",
            [](AppEnvironment& e) {
                // Here an inner part is taken away while the indexing object itself stays, so the
                // check for missing services has to look inside it and not only at the outer
                // pointer.
                e.indexing->hub.reset();
            } },
        { "brain context",
            [](AppEnvironment& e) {
                e.brainContext.reset();
            } },
        { "writing entries",
            [](AppEnvironment& e) {
                e.aiEntries.reset();
            } },
        { "on-device runtime",
            [](AppEnvironment& e) {
                e.offline.reset();
            } },
        { "desktop notifications",
            [](AppEnvironment& e) {
                e.platform.notifications.reset();
            } },
        { "desktop search",
            [](AppEnvironment& e) {
                e.platform.searchIndex.reset();
            } },
    };
    for (const Case& c : cases) {
        // Each case gets a new folder and a newly composed environment: the environment is moved
        // into the delegate, and a store file left by one case would spoil the check for the next.
        QTemporaryDir folder;
        AppEnvironment environment
            = test::composeOffline(test::machineOverHome(folder, makeTestPlatformServices().services));
        // Before anything is removed, the list of missing services must be empty. The refusal that
        // follows can then be put down to the one service this case takes away.
        ASSERT_TRUE(environment.missingServices().isEmpty()) << environment.missingServices().join(u',').toStdString();
        c.leaveOut(environment);
        try {
            AppDelegate delegate(std::move(environment));
            // This line is reached only if the constructor did not throw, so a program that starts
            // after all is recorded as a failure, and the remaining cases still run.
            ADD_FAILURE() << "started without the " << c.missing;
        } catch (const AppException& refused) {
            EXPECT_EQ(refused.error().message(),
                QStringLiteral("The program was composed without: %1.").arg(QString::fromUtf8(c.missing)));
        }
        // The message alone would not show when the program stopped. The absent file shows that
        // the check came before the main stores were opened, so a refused start leaves nothing
        // behind on disk.
        EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("stores/BrainMessages.sqlite"))))
            << "no store was opened without the " << c.missing;
    }
}

// The launch registers the indexing hub and the brain folders, so every caller that resolves them
// reaches the program's own.
TEST(AppEnvironment, LaunchRegistersTheIndexingServices)
{
    QTemporaryDir folder;
    TestPlatformServices platform = makeTestPlatformServices();
    AppDelegate delegate(test::composeOffline(test::machineOverHome(folder, platform.services)));
    delegate.applicationDidFinishLaunching();
    Result<std::shared_ptr<IndexingHub>> hub = delegate.services().require<IndexingHub>();
    ASSERT_TRUE(hub.ok());
    // The pointers themselves are compared, because a second hub would also satisfy a mere check
    // for presence while knowing nothing of the locks taken in the first.
    EXPECT_EQ(hub->get(), delegate.environment().indexing->hub.get()) << "every caller reaches the one lock";
    Result<std::shared_ptr<FilePathHub>> paths = delegate.services().require<FilePathHub>();
    ASSERT_TRUE(paths.ok());
    EXPECT_EQ(paths->get(), delegate.environment().brainPaths.get());
}

/// Question vectors that no brain of the test needs.
/// The program's lookup of the brains' stored widths, over `brainsDirectory`.
std::shared_ptr<IndexingSessions> brainWidths(const QString& brainsDirectory)
{
    // The factory for embedders gives back a null pointer, so these sessions serve for looking up
    // what is stored under the folder and cannot be used to embed anything.
    return std::make_shared<IndexingSessions>(
        brainsDirectory, [](const ModelPreference&) { return std::shared_ptr<Embedder>(); });
}

// Answers each request for a question's vector with an error and never suspends. A test that
// passes with it shows that its outcome does not rest on a vector being made.
class NoQueryEmbedder : public QueryEmbedder
{
public:
    QCoro::Task<Result<EmbeddingResponse>> embedQuery(QString, ModelPreference, int) override
    {
        co_return AppError(QStringLiteral("API"), 500, QStringLiteral("not used"));
    }
};

// The brain is given a safe name, but no index folder is ever created for it. The question must
// then come back as a result with the error BrainMissing filled in, which a caller can tell apart
// from a brain that was searched and had nothing to say.
TEST(AppEnvironment, BrainQuestionsAreAnsweredThroughTheComposedEntry)
{
    QTemporaryDir folder;
    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    environment.platform = makeTestPlatformServices().services;
    environment.composeAIServices();
    environment.composeRetrieval(std::make_shared<NoQueryEmbedder>(), brainWidths(folder.path()), folder.path());
    ASSERT_TRUE(environment.brainContext);

    BrainItemNew brain;
    brain.safeName = QStringLiteral("notes");
    BrainContextRequest request;
    request.brainName = QStringLiteral("Notes");
    request.textSelected = QStringLiteral("what is in my notes");
    request.brainItem = brain;
    const BrainContextResult result
        = awaitResult(environment.brainContext->getBrainContextEnhancedWithMetadata(request));
    ASSERT_TRUE(result.error.has_value());
    EXPECT_TRUE(isRagError(*result.error, RagError::BrainMissing)) << "a brain without files is reported";
}

// The embedder given to the retrieval can only fail, so any passage found must come from the
// full-text index. The server records the system prompts, which shows separately that the question
// was also sent to be classified.
TEST(AppEnvironment, ABrainWithoutVectorsIsSearchedByFullTextAndItsQuestionIsClassified)
{
    QTemporaryDir folder;
    test::ScriptedServer server;
    QStringList systemPrompts;
    QMutex seen;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [&](const test::RecordedRequest& request) {
        const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        // A body that is not valid JSON is parsed to a discarded value and does not throw, so its
        // kind is checked before any field is read. The check for an empty list protects the
        // access to the first message.
        if (body.is_object() && body.contains("messages") && !body["messages"].empty()) {
            // The list is written in the server's handler and read by the test, so both sides take
            // the same lock. The answer below is built after this block, with the lock already
            // released.
            QMutexLocker locker(&seen);
            systemPrompts << QString::fromStdString(body["messages"][0].value("content", std::string()));
        }
        return test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"factual"}}]})");
    });

    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    environment.platform = makeTestPlatformServices().services;
    environment.composeAIServices({ { AIProviderEnum::groq, server.url(QStringLiteral("/v1/chat/completions")) } });
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("gsk-saved") }, QStringLiteral("Groq"))));
    environment.composeRetrieval(std::make_shared<NoQueryEmbedder>(), brainWidths(folder.path()), folder.path());
    ASSERT_TRUE(environment.retrieval);
    ASSERT_TRUE(environment.queryClassifier);

    const QString index = folder.filePath(QStringLiteral("notes_index"));
    ASSERT_TRUE(QDir().mkpath(index));
    {
        // The block ends the life of this index object before the question is asked, so the
        // retrieval opens the folder with the documents stored and no second writer around.
        BM25 fullText;
        ASSERT_TRUE(fullText.initialize(index).ok());
        DocumentList stored;
        for (int i = 0; i < 3; ++i) {
            Document zoo;
            zoo.id = QStringLiteral("zoo%1").arg(i);
            zoo.content.page_content = QStringLiteral("zebras graze on the savanna, herd %1").arg(i);
            zoo.content.metadata.source = QStringLiteral("/zoo");
            zoo.position = i;
            // The tax document starts as a copy of the zoo one, so it keeps the same position, and
            // its id, text and source are then replaced. Three rounds give six documents, half on
            // each subject.
            Document tax = zoo;
            tax.id = QStringLiteral("tax%1").arg(i);
            tax.content.page_content = QStringLiteral("tax return form %1").arg(i);
            tax.content.metadata.source = QStringLiteral("/taxes");
            stored << zoo << tax;
        }
        ASSERT_TRUE(fullText.insertDocuments(stored).ok());
    }

    RetrievalRequest request;
    request.folder = index;
    request.brainName = QStringLiteral("notes");
    request.question = QStringLiteral("where do zebras graze");
    // This model name marks a brain that is searched by its words alone. The chat model below is a
    // separate choice and is the one used for classifying the question.
    request.modelPreference = { QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search") };
    request.chatModelPref = { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") };
    const DocumentList found = awaitResult(environment.retrieval->askQuestion(request));
    ASSERT_FALSE(found.isEmpty()) << "a brain that keeps no vectors still answers";
    // The question shares words such as "zebras" and "graze" with the zoo texts and none with the
    // tax forms. A single result from "/taxes" would mean that passages are returned without a
    // match.
    for (const Document& document : found) {
        EXPECT_EQ(document.content.metadata.source, QStringLiteral("/zoo"));
    }
    QMutexLocker locker(&seen);
    // One matching prompt is enough, because other steps of the search may also call the model,
    // and their order and number are not the subject here.
    EXPECT_TRUE(std::any_of(systemPrompts.begin(), systemPrompts.end(), [](const QString& prompt) {
        return prompt.startsWith(QStringLiteral("You classify search queries"));
    })) << systemPrompts.join(QStringLiteral("\n---\n")).toStdString();
}

// The question of a brain without vectors is classified under the brain's own redaction setting,
// asked for by its id: a brain called "default" set to "Always On" sends no name while redaction is off
// elsewhere, and the same question with no brain id goes as the global setting says.
TEST(AppEnvironment, AFullTextBrainsQuestionIsClassifiedUnderTheBrainsOwnSetting)
{
    QTemporaryDir folder;
    test::ScriptedServer server;
    QStringList classified;
    QMutex seen;
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [&](const test::RecordedRequest& request) {
        const auto body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        // Only the classification calls are collected, told by how their system prompt begins. The
        // question is taken from the last message, so at least two messages are required for it to
        // be a different one from the prompt.
        if (body.is_object() && body.contains("messages") && body["messages"].size() >= 2
            && QString::fromStdString(body["messages"][0].value("content", std::string()))
                   .startsWith(QStringLiteral("You classify search queries"))) {
            QMutexLocker locker(&seen);
            classified << QString::fromStdString(body["messages"].back().value("content", std::string()));
        }
        return test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"factual"}}]})");
    });
    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.synced = std::make_shared<SyncedKeyValueStore>(folder.filePath(QStringLiteral("synced.json")));
    environment.platform = makeTestPlatformServices().services;
    environment.storeFolder = folder.filePath(QStringLiteral("stores"));
    environment.composeAIServices({ { AIProviderEnum::groq, server.url(QStringLiteral("/v1/chat/completions")) } });
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("gsk-saved") }, QStringLiteral("Groq"))));
    environment.composeRetrieval(std::make_shared<NoQueryEmbedder>(), brainWidths(folder.path()), folder.path());
    // The test makes no call to compose redaction, so the two compose calls above have to bring
    // the settings and the list of brains themselves. Both pointers are checked here because they
    // are used at once.
    ASSERT_TRUE(environment.redactionSettings && environment.redactionBrains);
    environment.redactionSettings->setEnabled(false);
    const QUuid brainId = QUuid::createUuid();
    // The list is given one brain whose mode overrides the global setting just switched off. The
    // match has to be made by the id: the name "default" is the same in both rounds below and
    // cannot tell them apart.
    environment.redactionBrains->setBrains(
        { { brainId, QStringLiteral("default"), qint16(BrainSmartRedactionMode::alwaysEnable) } });

    const QString index = folder.filePath(QStringLiteral("default_index"));
    ASSERT_TRUE(QDir().mkpath(index));
    {
        // As the block ends, the index object is gone, and the two searches that follow open the
        // folder on their own.
        BM25 fullText;
        ASSERT_TRUE(fullText.initialize(index).ok());
        Document note;
        note.id = QStringLiteral("n1");
        note.content.page_content = QStringLiteral("Thomas Schneider feeds the zebras on Mondays");
        note.content.metadata.source = QStringLiteral("/zoo");
        ASSERT_TRUE(fullText.insertDocuments({ note }).ok());
    }
    // The same question is asked twice, first with the brain's id and then without one. The order
    // is relied on twice: the check inside the loop reads the requests before the clear ones of
    // the second round exist, and the list below takes entry 0 for the first round and entry 1 for
    // the second.
    for (const std::optional<QUuid>& id : { std::optional<QUuid>(brainId), std::optional<QUuid>() }) {
        RetrievalRequest request;
        request.folder = index;
        request.brainName = QStringLiteral("default");
        request.brainId = id;
        request.question = QStringLiteral("When does Thomas Schneider feed the zebras?");
        request.modelPreference = { QStringLiteral("Corvane"), QStringLiteral("bm25-full-text-search") };
        request.chatModelPref = { QStringLiteral("Groq"), QStringLiteral("llama-3.3-70b") };
        awaitResult(environment.retrieval->askQuestion(request));
        // Every model call of the brain's search (the classification, the search terms) goes under
        // the brain's setting, not only the first.
        if (id) {
            const auto asked = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
            EXPECT_GE(asked.size(), 2u);
            for (const test::RecordedRequest& sent : asked) {
                EXPECT_FALSE(sent.body.contains("Schneider")) << sent.body.toStdString();
            }
        }
    }
    QMutexLocker locker(&seen);
    // One classification per round is expected, and the exact count is asserted first because the
    // two entries are then read by their index.
    ASSERT_EQ(classified.size(), 2) << classified.join(QStringLiteral("\n---\n")).toStdString();
    EXPECT_FALSE(classified[0].contains(QStringLiteral("Schneider"))) << classified[0].toStdString();
    EXPECT_TRUE(classified[1].contains(QStringLiteral("Thomas Schneider"))) << "redaction is off for the general chat";
}

// The choice of a speech model is changed after the transcriber was made, and the very next
// question to it gives the new answer. The setting is thus read each time it matters, and no
// restart is needed for the refusal to take effect.
TEST(AppEnvironment, TheFilesOfABrainAreTranscribedOnlyWithAModelThatRunsHere)
{
    QTemporaryDir folder;
    AppEnvironment environment;
    environment.defaults = UserDefaults::createTemporary();
    environment.platform = makeTestPlatformServices().services;
    environment.composeSpeech(folder.filePath(QStringLiteral("AudioModels")));
    ASSERT_TRUE(environment.fileTranscriber);
    EXPECT_TRUE(environment.fileTranscriber->speechModelChosen()) << "the built-in engine is the default";

    environment.defaults->setValue(QStringLiteral("WhisperAudioModel"), QStringLiteral("Medium"));
    EXPECT_FALSE(environment.fileTranscriber->speechModelChosen());
    // The recording "talk.wav" is never created, as the test needs only the refusal. A file of a
    // brain may hold private speech, so it must end in an error here and not be passed to a
    // service elsewhere.
    const Result<QString> refused = async_test::awaitResult(
        environment.fileTranscriber->transcribeForIndexing(folder.filePath(QStringLiteral("talk.wav"))));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message().contains(QLatin1String("not on this computer")))
        << refused.error().message().toStdString();
}

/// The program as `main()` composes it, over a temporary home and the platform doubles.
AppEnvironment composedAt(const QTemporaryDir& home, QUrl servicesBase = QUrl(), QString pdfPageReader = QString())
{
    // The folders all lie under the home given, and a temporary folder is deleted with its owner,
    // so the caller has to keep the home alive for as long as the environment is used.
    AppEnvironment::Machine machine;
    machine.pdfPageReader = std::move(pdfPageReader);
    // A default QUrl is not valid, so a test that names no server leaves the usual embedding
    // address in place. Such a test must not embed through OpenAI, or it would try to leave the
    // computer.
    if (servicesBase.isValid()) {
        machine.embeddingEndpoints.openAIBase = servicesBase;
    }
    machine.defaults = UserDefaults::createTemporary();
    machine.synced = std::make_shared<SyncedKeyValueStore>(home.filePath(QStringLiteral("synced.json")));
    machine.platform = makeTestPlatformServices().services;
    machine.storeFolder = home.filePath(QStringLiteral("stores"));
    machine.fileModifications = std::make_shared<PListManager>(home.filePath(QStringLiteral("modifications")));
    machine.brainPaths = std::make_shared<FilePathHub>(
        FilePathHub::Locations { home.filePath(QStringLiteral("Corvane")), [] { return std::optional<QString>(); },
            [] {
                return false;
            } });
    machine.speechModelFolder = home.filePath(QStringLiteral("AudioModels"));
    return AppEnvironment::compose(std::move(machine));
}

TEST(AppEnvironment, TheProgramsParsersReadLongPdfsWithTheHelperBesideTheProgram)
{
    const QString built = QStringLiteral(CORVANE_PDF_PAGE_READER);
    // The folder is cut from the helper's full path and the search must lead back to the same
    // path, so this also checks that the built file bears the name the program looks for.
    EXPECT_EQ(AppEnvironment::pdfPageReaderIn(QFileInfo(built).path()), built);
    QTemporaryDir folder;
    EXPECT_EQ(AppEnvironment::pdfPageReaderIn(folder.path()), QString()) << "no helper there";
    // The file has the right name but is created without the permission to run. An empty path is
    // expected, the same answer as for a folder with no helper, so a caller has just one case to
    // handle.
    QFile notRunnable(folder.filePath(QStringLiteral("corvane-pdf-text")));
    ASSERT_TRUE(notRunnable.open(QIODevice::WriteOnly));
    notRunnable.close();
    EXPECT_EQ(AppEnvironment::pdfPageReaderIn(folder.path()), QString()) << "a helper that may not be run";

    QTemporaryDir home;
    // Finding the helper and using it are separate steps: the path found is handed to the machine,
    // and the check below follows it through composition to the parsers' services.
    const AppEnvironment environment = composedAt(home, QUrl(), built);
    ASSERT_TRUE(environment.parsers);
    EXPECT_EQ(environment.parsers->services().pdfPageReader, built);
}

// Two brains are set up alike and only one is locked, so a different answer can come only from the
// lock. The locked one is asked again after the release, which shows that the refusal does not
// stick.
TEST(AppEnvironment, TheComposedBrainContextWaitsOnlyForTheBrainWhoseIndexARunIsRewriting)
{
    QTemporaryDir home;
    AppEnvironment environment = composedAt(home);
    ASSERT_TRUE(environment.brainContext);
    ASSERT_TRUE(environment.indexing && environment.indexing->hub);
    const QString brains = environment.brainPaths->getBrainsDirectory();
    // Gives the brain an index folder with an empty full-text index in it, so that a question gets
    // past the check for a missing brain. The folder is worked out from the brain's own fields,
    // which is why they are all filled in first: "Orion" gets the safe name "orion".
    auto brainNamed = [&](const QString& name) {
        BrainItemNew brain;
        brain.brainId = QUuid::createUuid();
        brain.name = name;
        brain.safeName = name.toLower();
        brain.provider = QStringLiteral("OpenAI");
        brain.model = QStringLiteral("text-embedding-3-small");
        const std::optional<QString> folder = BrainContextService::indexFolderOf(brain, brains);
        EXPECT_TRUE(folder && QDir().mkpath(*folder));
        BM25 fullText;
        EXPECT_TRUE(fullText.initialize(*folder).ok());
        return brain;
    };
    const BrainItemNew indexed = brainNamed(QStringLiteral("Orion"));
    const BrainItemNew other = brainNamed(QStringLiteral("Lyra"));
    auto ask = [&](const BrainItemNew& brain) {
        BrainContextRequest request;
        request.brainName = *brain.name;
        request.textSelected = QStringLiteral("when is the launch");
        request.brainItem = brain;
        return awaitResult(environment.brainContext->getBrainContextEnhancedWithMetadata(request));
    };
    // Only the error for a busy brain counts. The indexes are empty and no connection is saved, so
    // a question may well end in some other error, and that is no failure of this test.
    auto busy = [](const BrainContextResult& result) {
        return result.error && isRagError(*result.error, RagError::BrainBusy);
    };

    // The lock is taken under the brain's id as text, and the question must be checked under the
    // same form of it. The lease is kept in a variable because the hold has to last until the
    // release further down.
    Result<IndexingLease> lease = environment.indexing->hub->acquireLock(
        storecodec::uuidText(*indexed.brainId), *indexed.name, *indexed.model, *indexed.provider);
    ASSERT_TRUE(lease.ok()) << lease.error().describe().toStdString();
    EXPECT_TRUE(busy(ask(indexed))) << "the brain being indexed is not asked";
    EXPECT_FALSE(busy(ask(other))) << "another brain is asked as usual";
    ASSERT_TRUE(lease->release().ok());
    EXPECT_FALSE(busy(ask(indexed))) << "asked again once its run ends";
}

// The limit travels from a response header to the pacer: the embedder that receives the answer and
// the pacer that the environment shares out have to be connected for the number to arrive.
TEST(AppEnvironment, TheServicesOwnRateLimitPacesTheProgramsEmbeddings)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    test::ScriptedResponse vectors = test::ScriptedResponse::json(
        R"({"object":"list","data":[{"object":"embedding","index":0,"embedding":[0.25,0.5]}],"model":"m","usage":{"prompt_tokens":1,"total_tokens":1}})");
    vectors.headers.push_back({ "x-ratelimit-limit-requests", "3000" });
    server.on("POST", QStringLiteral("/v1/embeddings"), vectors);
    AppEnvironment environment = composedAt(home, server.baseUrl());
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(awaitResult(connections.saveSelection(
        ProviderMeta { QString(), QStringLiteral("sk-saved") }, aiProvider::rawValue(AIProviderEnum::openAI))));
    const ModelPreference model { aiProvider::rawValue(AIProviderEnum::openAI),
        QStringLiteral("text-embedding-3-small") };
    // Nothing has been heard yet, which may be told as no value or as 0, and both are accepted.
    // The check makes sure that the 3000 found later was not there from the start.
    ASSERT_EQ(environment.embeddingPacer->limitFor(model).value_or(0), 0) << "no limit heard yet";

    // The width asked for is 2 because the scripted vector has two numbers, 0.25 and 0.5. The
    // batch must succeed, since the limit is learned from its answer.
    ASSERT_TRUE(
        awaitResult(environment.savedConnectionEmbedder()->embedBatch({ QStringLiteral("a chunk") }, model, 2)));
    EXPECT_EQ(environment.embeddingPacer->limitFor(model), std::optional<int>(3000))
        << "the pacer of every brain's batches heard the service's limit";
}

// The user's own OpenAI-style server on this computer paces the program's embeddings by the limit
// it tells, and when it tells none, not by the minute at all.
TEST(AppEnvironment, AServerOnThisComputerPacesTheProgramsEmbeddingsByItsOwnLimitOrNotAtAll)
{
    // The two rows differ in the header alone: with "700" the model is paced and its limit is 700,
    // and with a null pointer the header is left out, so neither a pace by the minute nor a limit
    // may appear.
    const struct
    {
        const char* name;
        const char* limit;
        bool paced;
        std::optional<int> heard;
    } cases[] = {
        { "a limit told", "700", true, 700 },
        { "no limit told", nullptr, false, std::nullopt },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir home;
        test::ScriptedServer server;
        test::ScriptedResponse vectors = test::ScriptedResponse::json(
            R"({"object":"list","data":[{"object":"embedding","index":0,"embedding":[0.25,0.5]}],"model":"m","usage":{"prompt_tokens":1,"total_tokens":1}})");
        if (c.limit) {
            vectors.headers.push_back({ "x-ratelimit-limit-requests", c.limit });
        }
        server.on("POST", QStringLiteral("/v1/embeddings"), vectors);
        // No base address is given to the composition here. The server is found only through the
        // connection saved below, as it would be for an address the user typed.
        AppEnvironment environment = composedAt(home);
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        // The saved address is that of the chat, "/v1/chat/completions", yet the batch must arrive
        // at "/v1/embeddings" on the same server. The embedder therefore has to work out the
        // neighbouring path by itself. The key is empty, so a local server must work without one.
        ASSERT_TRUE(awaitResult(connections.saveSelection(
            ProviderMeta { server.url(QStringLiteral("/v1/chat/completions")).toString(), QString() },
            aiProvider::rawValue(AIProviderEnum::lmStudio))));
        const ModelPreference model { aiProvider::rawValue(AIProviderEnum::lmStudio), QStringLiteral("nomic-embed") };
        ASSERT_TRUE(
            awaitResult(environment.savedConnectionEmbedder()->embedBatch({ QStringLiteral("a chunk") }, model, 2)));
        ASSERT_EQ(server.requestsTo("POST", QStringLiteral("/v1/embeddings")).size(), 1u);
        EXPECT_EQ(environment.embeddingPacer->isPacedByTheMinute(model), c.paced);
        EXPECT_EQ(environment.embeddingPacer->limitFor(model), c.heard);
    }
}

// A snippet that names a brain, run by the program as it is composed: the brains' context service
// finds the brain's passage and the snippet's request to the model carries it.
// The program as `compose` builds it, launched, with the brain "Garden" indexed for full-text
// search (a passage on roses, one on taxes) and a snippet "Ask the garden" that names it.
class GardenSnippetProgram
{
public:
    // The steps follow from who owns what: the connection and the index are prepared while the
    // environment is still at hand, then it is moved into the delegate and launched, and only then
    // is there an open store for the brain and the snippet. EXPECT is used throughout because the
    // fatal ASSERT macros return from the function, which a constructor does not allow.
    GardenSnippetProgram()
    {
        // One answer serves every step: as a classification it calls the question factual and adds
        // no further queries, and as the snippet's answer it is simply some text. The search then
        // runs on the question's own words.
        server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest&) {
            return test::ScriptedResponse::json(
                R"({"choices":[{"message":{"role":"assistant","content":"{\"queryType\":\"factual\",\"expandedQueries\":[]}"}}]})");
        });
        AppEnvironment::Machine machine;
        machine.defaults = UserDefaults::createTemporary();
        machine.synced = std::make_shared<SyncedKeyValueStore>(home.filePath(QStringLiteral("synced.json")));
        machine.platform = platform.services;
        machine.storeFolder = home.filePath(QStringLiteral("stores"));
        machine.fileModifications = std::make_shared<PListManager>(home.filePath(QStringLiteral("modifications")));
        machine.brainPaths = std::make_shared<FilePathHub>(
            FilePathHub::Locations { home.filePath(QStringLiteral("Corvane")), [] { return std::optional<QString>(); },
                [] {
                    return false;
                } });
        machine.speechModelFolder = home.filePath(QStringLiteral("AudioModels"));
        // The chat, the embeddings and the reranking are all pointed at the scripted server, so no
        // step of the snippet can reach a real service.
        machine.chatEndpoints[AIProviderEnum::openAI] = server.url(QStringLiteral("/v1/chat/completions"));
        machine.embeddingEndpoints.openAIBase = server.baseUrl();
        machine.rerankGateway = server.baseUrl();
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        ProviderMetaManager connections(
            ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
        EXPECT_TRUE(awaitResult(connections.saveSelection(
            ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));

        garden.brainId = QUuid::createUuid();
        garden.name = QStringLiteral("Garden");
        garden.safeName = QStringLiteral("garden");
        garden.provider = QStringLiteral("Corvane");
        garden.model = QStringLiteral("bm25-full-text-search");
        // The folder comes from the same function and the same brains directory that the program
        // uses, so the index lies where the program will look for it. It has to be worked out
        // before the environment is moved.
        const std::optional<QString> folder
            = BrainContextService::indexFolderOf(garden, environment.brainPaths->getBrainsDirectory());
        EXPECT_TRUE(folder && QDir().mkpath(*folder));
        BM25 fullText;
        EXPECT_TRUE(fullText.initialize(folder.value_or(QString())).ok());
        Document passage;
        passage.id = QStringLiteral("roses");
        passage.content.page_content = QStringLiteral("Prune the roses in early spring before new growth starts.");
        passage.content.metadata.source = QStringLiteral("/docs/garden.md");
        // The second passage is a copy with its id, text and source replaced. It gives the search
        // something to leave out and does not stand for a second brain.
        Document other = passage;
        other.id = QStringLiteral("taxes");
        other.content.page_content = QStringLiteral("The tax return form is due in April.");
        other.content.metadata.source = QStringLiteral("/docs/taxes.md");
        EXPECT_TRUE(fullText.insertDocuments({ passage, other }).ok());

        delegate = std::make_unique<AppDelegate>(std::move(environment));
        delegate->applicationDidFinishLaunching();
        // The brain and the snippet are saved together, after the launch. The snippet refers to
        // the brain by its id, so the brain's row must be in the store by the time the snippet is
        // run.
        StoreContext& context = delegate->stores().main().viewContext();
        context.insert(garden);
        SnippetItem ask;
        ask.title = QStringLiteral("Ask the garden");
        ask.instruction = QStringLiteral("Answer from the notes");
        ask.modelPreference = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
        ask.brain = garden.brainId->toString(QUuid::WithoutBraces);
        context.insert(ask);
        EXPECT_TRUE(context.save());
    }

    /// Runs the snippet on a question about roses; the body of the last request to the model.
    QByteArray askAboutRoses()
    {
        const std::shared_ptr<AIEntries> entries = delegate->environment().aiEntries;
        const Result<QString> answer = awaitResult(entries->snippets().snippetCompletionProcess(
            QStringLiteral("Ask the garden"), QStringLiteral("when do I prune the roses")));
        EXPECT_TRUE(answer) << answer.error().message().toStdString();
        // The server keeps the requests of all runs, and a run may first send steps of the search.
        // The snippet's own request is the last one, so the end of the list is taken. With no
        // request at all the body is empty and a check that looks for text in it fails.
        const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
        return sent.empty() ? QByteArray() : sent.back().body;
    }

    // Members are destroyed in reverse order, so the delegate goes first and the server and the
    // folder last. Moving the delegate further up would leave a running program without its files
    // or its server.
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices platform = makeTestPlatformServices();
    BrainItemNew garden;
    std::unique_ptr<AppDelegate> delegate;
};

// The instruction and the passage are looked for in the same body. Finding them together shows
// that the brain's text is joined to the snippet's request and not only used in an earlier step.
TEST(AppEnvironment, ASnippetNamingABrainSendsTheBrainsPassageToTheModel)
{
    GardenSnippetProgram program;
    const QByteArray snippetRequest = program.askAboutRoses();
    EXPECT_TRUE(snippetRequest.contains("Answer from the notes")) << snippetRequest.toStdString();
    EXPECT_TRUE(snippetRequest.contains("Prune the roses in early spring")) << snippetRequest.toStdString();
    // The passage's file leaves by its name: its folders stay on this computer.
    EXPECT_TRUE(snippetRequest.contains("Source: garden.md")) << snippetRequest.toStdString();
    // The passage was stored with the source "/docs/garden.md". The check above wants the file's
    // name, and this one makes sure that no other part of the request still gives the folder.
    EXPECT_FALSE(snippetRequest.contains("/docs/")) << snippetRequest.toStdString();
}

// While a run rewrites the brain a snippet names, the snippet asks the user to wait and sends none
// of the half-written index; once the run lets go, the brain is read again.
TEST(AppEnvironment, ASnippetWaitsWhileARunRewritesTheBrainItNames)
{
    GardenSnippetProgram program;
    const std::shared_ptr<IndexingHub> hub = program.delegate->environment().indexing->hub;
    // The hold is taken on the program's own hub, through the delegate, since a lock in any other
    // hub would not be seen by the snippet. No indexing session is opened for it: the lock alone
    // must be enough to make the snippet wait.
    Result<IndexingLease> lease = hub->acquireLockWithoutSession(storecodec::uuidText(*program.garden.brainId),
        *program.garden.name, *program.garden.model, *program.garden.provider);
    ASSERT_TRUE(lease.ok()) << lease.error().describe().toStdString();

    // The helper expects an answer in this case too, so a busy brain must not turn the snippet
    // into an error. The missing passage would also fit a request that was never sent, which is
    // why the banner is checked as well.
    const QByteArray whileIndexing = program.askAboutRoses();
    EXPECT_FALSE(whileIndexing.contains("Prune the roses in early spring")) << whileIndexing.toStdString();
    const QList<Banner>& banners = program.platform.alerts->banners();
    ASSERT_FALSE(banners.isEmpty());
    EXPECT_EQ(banners.last().title, u"Please wait");
    EXPECT_EQ(banners.last().message, u"There is another process running on a brain, please wait till it completes.");

    ASSERT_TRUE(lease->release().ok());
    // The number is kept as a plain value before the second run. Compared with the count
    // afterwards, it shows that the run after the release raised no further banner.
    const qsizetype shown = banners.size();
    const QByteArray afterwards = program.askAboutRoses();
    EXPECT_TRUE(afterwards.contains("Prune the roses in early spring")) << afterwards.toStdString();
    EXPECT_EQ(program.platform.alerts->banners().size(), shown);
}

// The end of an indexing run reaches what the delegate built after the pipeline: the brain's
// "ready" notice is shown once the run lets go of its lock.
TEST(AppEnvironment, TheEndOfAnIndexingRunReachesTheBrainsNotice)
{
    QTemporaryDir home;
    // The doubles are held here because the notices are read from them at the end, long after the
    // machine and the environment have been moved into the delegate.
    TestPlatformServices platform = makeTestPlatformServices();
    AppEnvironment::Machine machine;
    machine.defaults = UserDefaults::createTemporary();
    machine.synced = std::make_shared<SyncedKeyValueStore>(home.filePath(QStringLiteral("synced.json")));
    machine.platform = platform.services;
    machine.storeFolder = home.filePath(QStringLiteral("stores"));
    machine.fileModifications = std::make_shared<PListManager>(home.filePath(QStringLiteral("modifications")));
    machine.brainPaths = std::make_shared<FilePathHub>(
        FilePathHub::Locations { home.filePath(QStringLiteral("Corvane")), [] { return std::optional<QString>(); },
            [] {
                return false;
            } });
    machine.speechModelFolder = home.filePath(QStringLiteral("AudioModels"));
    AppDelegate delegate(AppEnvironment::compose(std::move(machine)));
    delegate.applicationDidFinishLaunching();
    BrainItemNew orion;
    orion.brainId = QUuid::createUuid();
    orion.name = QStringLiteral("Orion");
    orion.safeName = QStringLiteral("orion");
    orion.provider = QStringLiteral("OpenAI");
    orion.model = QStringLiteral("text-embedding-3-small");
    StoreContext& context = delegate.stores().main().viewContext();
    context.insert(orion);
    ASSERT_TRUE(context.save());

    // A second brain of the same name: the notice names the brain that was indexed, by its id.
    BrainItemNew twin = orion;
    // The copy would otherwise share its identity with the first brain, so the row's id, the
    // brain's id and the safe name are all made new. Only the name shown to the user stays the
    // same, which is the point of the twin.
    twin.objectId = QUuid::createUuid();
    twin.brainId = QUuid::createUuid();
    twin.safeName = QStringLiteral("orion-2");
    context.insert(twin);
    ASSERT_TRUE(context.save());

    const std::shared_ptr<IndexingHub> hub = delegate.environment().indexing->hub;
    // Takes the lock, reports a result if there is one, and releases the lock. The result has to
    // be recorded before the release, because the release is what ends the run and sends the news
    // on. A failed assertion in here leaves only the lambda, not the test.
    const auto hold = [&](const BrainItemNew& brain, std::optional<std::pair<qsizetype, qsizetype>> outcome) {
        Result<IndexingLease> lease
            = hub->acquireLock(storecodec::uuidText(*brain.brainId), *brain.name, *brain.model, *brain.provider);
        ASSERT_TRUE(lease.ok()) << lease.error().describe().toStdString();
        if (outcome) {
            lease->recordOutcome(outcome->first, outcome->second);
        }
        ASSERT_TRUE(lease->release().ok());
    };
    // Two cases that must stay silent come first: a hold that records nothing, and a run with the
    // pair 0 and 2. Running them before the good case lets the test ask for an empty list here and
    // for exactly one notice at the end.
    hold(orion, std::nullopt);
    hold(orion, std::pair { 0, 2 });
    EXPECT_TRUE(platform.notifications->shown().isEmpty())
        << "a hold without a run, or a failed run, is no ready brain";

    // The first number of the pair is the one the notice gives: 3 and 1 lead to "3 files", so the
    // second number neither adds to the count nor holds the notice back.
    hold(twin, std::pair { 3, 1 });
    const QList<LocalNotification>& shown = platform.notifications->shown();
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].body, u"Orion has finished indexing 3 files. Start chatting now!");
    // Both brains are called "Orion", so the text alone cannot tell which one is meant. The id in
    // the notice has to be the twin's, written in capitals and without braces, which is the form a
    // reader of the notice must expect.
    EXPECT_EQ(shown[0].userInfo.value(QStringLiteral("brainId")).toString(),
        twin.brainId->toString(QUuid::WithoutBraces).toUpper());
}

} // namespace app_environment_test
} // namespace corvane
