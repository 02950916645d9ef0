#include "ai/engine/AIEntries.h"
#include "ai/engine/SnippetCommands.h"
#include "ai/provider/ProviderMetaManager.h"
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "store/Entities.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "ui/shell/SmartReplyWiring.h"

#include "testing/AsyncTestSupport.h"
#include "testing/MachineOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace corvane {
namespace writing_entries_rows_test {

using async_test::awaitResult;

// The program as `compose` builds it, with the OpenAI key saved and its chat answers at `server`.
AppEnvironment programAt(const QTemporaryDir& home, const test::ScriptedServer& server, PlatformServices platform)
{
    AppEnvironment::Machine machine = test::machineOverHome(home, std::move(platform), server.baseUrl());
    machine.chatEndpoints[AIProviderEnum::openAI] = server.url(QStringLiteral("/v1/chat/completions"));
    AppEnvironment environment = test::composeOffline(std::move(machine));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    EXPECT_TRUE(awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));
    return environment;
}

// A tone, a brain and a snippet that names both, saved by the user in the main store after the
// launch, are what the writing entries of the composed program use and what the smart reply offers.
TEST(WritingEntriesRows, TheUsersToneBrainAndSnippetReachTheComposedWritingCommands)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    server.on("POST", QStringLiteral("/v1/chat/completions"),
        test::ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"Aye."}}]})"));
    TestPlatformServices platform = makeTestPlatformServices();
    AppDelegate delegate(programAt(home, server, platform.services));
    delegate.applicationDidFinishLaunching();

    ToneItem harbour;
    harbour.title = QStringLiteral("Harbour voice");
    harbour.examples = QStringList { QStringLiteral("Ahoy, the tide waits for no one.") };
    BrainItemNew logbook;
    logbook.brainId = QUuid::createUuid();
    logbook.name = QStringLiteral("Logbook");
    logbook.systemHeadline = QStringLiteral("Answer as the logbook says.");
    SnippetItem reply;
    reply.title = QStringLiteral("Reply like a sailor");
    reply.instruction = QStringLiteral("Reply to this message");
    reply.tone = harbour.title;
    reply.brain = logbook.brainId->toString(QUuid::WithoutBraces);
    reply.modelPreference = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    StoreContext& context = delegate.stores().main().viewContext();
    context.insert(harbour);
    context.insert(logbook);
    context.insert(reply);
    ASSERT_TRUE(context.save());

    const std::shared_ptr<AIEntries> entries = delegate.environment().aiEntries;
    const Result<QString> answer = awaitResult(entries->snippets().snippetCompletionProcess(
        QStringLiteral("Reply like a sailor"), QStringLiteral("When do we sail?")));
    ASSERT_TRUE(answer) << answer.error().message().toStdString();
    EXPECT_EQ(*answer, u"Aye.");
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    ASSERT_EQ(sent.size(), 1u);
    const std::string body = sent[0].body.toStdString();
    EXPECT_NE(body.find("Reply to this message"), std::string::npos) << body;
    EXPECT_NE(body.find("Ahoy, the tide waits for no one."), std::string::npos) << "the tone's example: " << body;
    EXPECT_NE(body.find("Answer as the logbook says."), std::string::npos) << "the brain's instruction: " << body;

    ProgramSmartReplyServices smartReply(ProgramSmartReplyServices::over(delegate));
    EXPECT_EQ(smartReply.customTones(), QStringList { QStringLiteral("Harbour voice") });
    const QList<overlay::BrainChoice> brains = smartReply.brainChoices();
    ASSERT_EQ(brains.size(), 1);
    EXPECT_EQ(brains[0].name, u"Logbook");
    EXPECT_TRUE(smartReply.toneExamples(QStringLiteral("Harbour voice")).contains(u"Ahoy, the tide waits for no one."));
}

// The entries are made with the program, before its stores are opened: asking them then reads
// nothing and opens nothing, since the delegate still has to settle where brain data lives; and
// entries a command still holds once the program has gone read nothing rather than a freed store.
TEST(WritingEntriesRows, TheEntriesReadTheMainStoreOnlyWhileTheProgramHasItOpen)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    AppEnvironment environment = programAt(home, server, makeTestPlatformServices().services);
    const std::shared_ptr<AIEntries> entries = environment.aiEntries;
    const QString storeFolder = environment.storeFolder;
    EXPECT_TRUE(entries->storedSnippets().isEmpty());
    EXPECT_TRUE(entries->storedBrains().isEmpty());
    EXPECT_EQ(environment.stores->mainIfMade(), nullptr) << "asking made no store";
    EXPECT_TRUE(QDir(storeFolder).entryList({ QStringLiteral("*.sqlite") }, QDir::Files).isEmpty())
        << "no store file was written before the delegate opened the stores";

    auto delegate = std::make_unique<AppDelegate>(std::move(environment));
    SnippetItem snippet;
    snippet.title = QStringLiteral("Shorten");
    snippet.instruction = QStringLiteral("Make it shorter");
    StoreContext& context = delegate->stores().main().viewContext();
    context.insert(snippet);
    ASSERT_TRUE(context.save());
    ASSERT_EQ(entries->storedSnippets().size(), 1);
    EXPECT_EQ(entries->storedSnippets()[0].title, u"Shorten");

    delegate.reset();
    EXPECT_TRUE(entries->storedSnippets().isEmpty());
    EXPECT_TRUE(entries->storedTones().isEmpty());
    EXPECT_TRUE(entries->storedBrains().isEmpty());
}

// The stores are composed unopened, so the delegate settles where brain data lives first: on a
// first launch with a cloud folder the main store is opened mirrored to the cloud container.
TEST(WritingEntriesRows, TheMainStoreOpensWhereTheDelegateSettledBrainDataLives)
{
    const struct
    {
        bool cloudFolder;
        bool mirrored;
    } cases[] = { { true, true }, { false, false } };
    for (const auto& c : cases) {
        QTemporaryDir home;
        AppEnvironment::Machine machine = test::machineOverHome(home, makeTestPlatformServices().services);
        if (c.cloudFolder) {
            machine.brainFolders->ubiquityContainer = home.filePath(QStringLiteral("Cloud"));
        }
        AppDelegate delegate(test::composeOffline(std::move(machine)));
        EXPECT_TRUE(delegate.stores().main().isLoaded());
        EXPECT_EQ(delegate.stores().mainMirrorOptions().containerIdentifier.has_value(), c.mirrored)
            << "cloud folder: " << c.cloudFolder;
    }
}

} // namespace writing_entries_rows_test
} // namespace corvane
