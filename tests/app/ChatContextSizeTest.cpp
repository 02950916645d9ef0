#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/ProviderMetaManager.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/BrainPaths.h"
#include "chat/ViewModel.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/desktop/PlatformServices.h"
#include "store/ObjectStore.h"
#include "store/PListManager.h"
#include "store/StoreStacks.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

namespace corvane::chat_context_size_test {

using async_test::awaitResult;
using async_test::processEventsUntil;

/// Every chat request of the program answered by one server: streamed answers for the chat, a
/// plain "no tools needed" for the helper steps.
void serveChat(test::ScriptedServer& server)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [](const test::RecordedRequest& request) {
        const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
        if (body.is_object() && body.value("stream", false)) {
            nlohmann::json delta = { { "id", "x" }, { "object", "chat.completion.chunk" },
                { "choices", { { { "index", 0 }, { "delta", { { "content", "Prune in spring." } } } } } } };
            return test::ScriptedResponse::eventStream(
                { "data: " + QByteArray::fromStdString(delta.dump()) + "\n\n", "data: [DONE]\n\n" });
        }
        std::string content = R"({"queryType":"factual","expandedQueries":[]})";
        if (request.body.contains("needsAgenticMode")) {
            content = R"({"needsAgenticMode": false, "reasoning": "a fact from the notes"})";
        } else if (request.body.contains("NEW QUESTION")) {
            content = R"({"needsNewSearch": true, "reasoning": "asked again", "confidence": 0.9})";
        }
        nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
            { "choices",
                { { { "index", 0 }, { "finish_reason", "stop" },
                    { "message", { { "role", "assistant" }, { "content", content } } } } } } };
        return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
    });
}

/// How many of the brain's passages the streamed request for the chat's latest answer carried.
qsizetype passagesInLastAnswerRequest(const test::ScriptedServer& server)
{
    const auto sent = server.requestsTo("POST", QStringLiteral("/v1/chat/completions"));
    for (auto it = sent.rbegin(); it != sent.rend(); ++it) {
        const nlohmann::json body = nlohmann::json::parse(it->body.toStdString(), nullptr, false);
        if (!body.is_object() || !body.value("stream", false) || !body.contains("messages")) {
            continue;
        }
        // Earlier turns travel with the question; only the last one is this answer's.
        const nlohmann::json& messages = body["messages"];
        for (auto message = messages.rbegin(); message != messages.rend(); ++message) {
            if (message->value("role", std::string()) == "user") {
                return qsizetype(QByteArray::fromStdString(message->dump()).count("Rose care note"));
            }
        }
        return 0;
    }
    return -1;
}

// The context size a thread keeps ("Context Tokens") bounds what its brain questions send: the
// program as main() composes it, a question asked through the chat session, the passages counted in
// what the chat model receives.
TEST(ChatContextSizeTest, ASmallerContextSizeSendsFewerOfTheBrainsPassages)
{
    QTemporaryDir home;
    test::ScriptedServer server;
    serveChat(server);
    AppEnvironment::Machine machine;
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
    machine.chatEndpoints = { { AIProviderEnum::openAI, server.url(QStringLiteral("/v1/chat/completions")) } };
    machine.embeddingEndpoints.openAIBase = server.baseUrl();
    machine.rerankGateway = server.baseUrl();
    AppEnvironment environment = AppEnvironment::compose(std::move(machine));
    // The model catalogue comes from the scripted server, so the providers' boot after it ends here.
    environment.defaults->setValue(
        QStringLiteral("dynamicAIModelCatalogueURL"), server.url(QStringLiteral("/catalogue.json")));
    ProviderMetaManager connections(
        ProviderMetaManager::defaultKey, environment.platform.secrets.get(), environment.synced.get());
    ASSERT_TRUE(awaitResult(
        connections.saveSelection(ProviderMeta { QString(), QStringLiteral("sk-saved") }, QStringLiteral("OpenAI"))));
    // The chat and its helper steps all ask the model the user connected.
    FeatureModelStorage models(*environment.synced, environment.defaults.get(), false);
    for (const QString& feature :
        { QStringLiteral("accuracyZazedEdod"), QStringLiteral("accuracyUtility"), QStringLiteral("accuracyContent") }) {
        models.saveSelection({ QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") }, feature);
    }

    AppDelegate delegate(std::move(environment));
    QSignalSpy launched(&delegate, &AppDelegate::launchJobsFinished);
    delegate.applicationDidFinishLaunching();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    // The chat talks on a copy of the program's OpenAI adapter, which is set up once the catalogue
    // fetch ends, apart from the launch jobs; a question asked before it would find no model.
    const ModelPreference chatModel { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") };
    ASSERT_TRUE(
        processEventsUntil([&] { return delegate.environment().sharedProviders->getProvider(chatModel) != nullptr; }));

    // A full-text brain made and filled as the brain window does it: twelve notes that all answer
    // the question, each of about 35 tokens.
    const QString notes = home.filePath(QStringLiteral("Garden"));
    ASSERT_TRUE(QDir().mkpath(notes));
    for (int i = 0; i < 12; ++i) {
        QFile note(QStringLiteral("%1/roses%2.md").arg(notes).arg(i));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(QStringLiteral("Rose care note %1: prune the roses in early spring, before new growth starts, "
                                  "cutting each cane above an outward bud; roses flower on new wood.\n")
                       .arg(i)
                       .toUtf8());
    }
    BrainViewModel* brains = delegate.brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    BrainItemNew garden = *brains->selectedBrain.get();
    garden.name = QStringLiteral("Garden");
    garden.provider = QStringLiteral("Corvane");
    garden.model = QStringLiteral("bm25-full-text-search");
    garden.defaultChatProvider = QStringLiteral("OpenAI");
    garden.defaultChatModel = QStringLiteral("gpt-4o");
    ASSERT_TRUE(brains->saveBrain(garden).ok());
    const IndexingStartOutcome started = QCoro::waitFor(brains->startIndexing({ notes }));
    ASSERT_EQ(started.kind, IndexingStartOutcome::Kind::Started);
    ASSERT_TRUE(brains->lastReport.get().has_value());
    ASSERT_EQ(brains->lastReport.get()->indexed, 12);
    garden = *brains->selectedBrain.get();

    chat::ViewModel& session = delegate.chatSession();
    session.updateChatViewModel(std::optional<BrainItemNew>(garden));
    session.session().selectedBrain = *garden.name;
    session.session().selectedBrainId = garden.brainId;

    const auto ask = [&](int tokenSize) {
        session.session().tokenSize = tokenSize;
        session.setReloadSessionContext(true);
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send(QStringLiteral("When do I prune the roses?"), {}, {}, false, false, {}));
        EXPECT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && session.messages().last().responseText == QStringLiteral("Prune in spring.");
        }));
        return passagesInLastAnswerRequest(server);
    };
    const qsizetype whole = ask(0);
    const qsizetype small = ask(150);
    EXPECT_GE(whole, 6) << "without a context size the model's budget holds most of the passages";
    EXPECT_GE(small, 1) << "a small context size still sends what fits";
    EXPECT_LT(small, whole);
    EXPECT_LE(small, 4) << "150 tokens hold at most four notes of about 35 tokens";
}

} // namespace corvane::chat_context_size_test
