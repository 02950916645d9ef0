#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"

#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/ProviderMetaManager.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/FilePathHub.h"
#include "chat/ViewModel.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/desktop/PlatformServices.h"
#include "store/ObjectStore.h"
#include "store/PListManager.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/LaunchOverHome.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

#include <nlohmann/json.hpp>

namespace corvane::chat_context_size_test {

using async_test::awaitResult;
using async_test::processEventsUntil;

/// Every chat request of the program answered by one server: streamed answers for the chat, a
/// plain "no tools needed" for the helper steps.
/// `searchTerms`, when not empty, is the model's answer to the search's request for terms to look for.
void serveChat(test::ScriptedServer& server, std::shared_ptr<const std::string> searchTerms)
{
    server.respond("POST", QStringLiteral("/v1/chat/completions"), [searchTerms](const test::RecordedRequest& request) {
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
        } else if (request.body.contains("lowercase single") && !searchTerms->empty()) {
            content = *searchTerms;
        }
        nlohmann::json reply = { { "id", "x" }, { "object", "chat.completion" },
            { "choices",
                { { { "index", 0 }, { "finish_reason", "stop" },
                    { "message", { { "role", "assistant" }, { "content", content } } } } } } };
        return test::ScriptedResponse::json(QByteArray::fromStdString(reply.dump()));
    });
}

/// The streamed request for the chat's latest answer, its last user message: the question with the
/// brain's passages. Empty when no answer was asked for.
QByteArray lastAnswerRequest(const test::ScriptedServer& server)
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
                return QByteArray::fromStdString(message->dump());
            }
        }
        return {};
    }
    return {};
}

/// The program as main() composes it, its chat model an OpenAI model at the scripted server, and a
/// full-text brain filled as the brain window does it; questions go through the chat session.
class ChatOverABrain : public ::testing::Test
{
protected:
    QTemporaryDir home;
    test::ScriptedServer server;
    std::unique_ptr<AppDelegate> delegate;
    BrainItemNew brain;

    std::shared_ptr<std::string> searchTerms = std::make_shared<std::string>();

    void SetUp() override
    {
        serveChat(server, searchTerms);
        ASSERT_NO_FATAL_FAILURE(
            test::launchWithOpenAIOverHome(home, server, delegate, test::chooseOpenAIForEveryChatStep));
        ASSERT_NO_FATAL_FAILURE(test::waitForTheOpenAIChat(*delegate));
        // The catalogue address was handed over as a URL: it is read as the address it holds.
        EXPECT_FALSE(server.requestsTo("GET", QStringLiteral("/catalogue.json")).empty());
    }

    /// The brain "Garden" over a folder of `notes` (file name to text), indexed and chosen for the chat.
    void fillBrain(const QList<std::pair<QString, QString>>& notes)
    {
        test::fullTextBrainForTheChat(*delegate, home, QStringLiteral("Garden"), notes, brain);
    }

    /// Asks `question` in the chat with the thread's context size and returns what the answer request
    /// carried.
    QByteArray ask(const QString& question, int tokenSize = 0)
    {
        chat::ViewModel& session = delegate->chatSession();
        session.session().tokenSize = tokenSize;
        session.setReloadSessionContext(true);
        const qsizetype before = session.messages().size();
        QCoro::waitFor(session.send({ .text = question }));
        EXPECT_TRUE(processEventsUntil([&] {
            return session.messages().size() > before && !session.hasActiveStreaming()
                && session.messages().last().responseText == QStringLiteral("Prune in spring.");
        }));
        return lastAnswerRequest(server);
    }
};

// The context size a thread keeps ("Context Tokens") bounds what its brain questions send: the
// passages counted in what the chat model receives.
TEST_F(ChatOverABrain, ASmallerContextSizeSendsFewerOfTheBrainsPassages)
{
    // Twelve notes that all answer the question, each of about 35 tokens.
    QList<std::pair<QString, QString>> notes;
    for (int i = 0; i < 12; ++i) {
        notes.append({ QStringLiteral("roses%1.md").arg(i),
            QStringLiteral("Rose care note %1: prune the roses in early spring, before new growth starts, "
                           "cutting each cane above an outward bud; roses flower on new wood.\n")
                .arg(i) });
    }
    ASSERT_NO_FATAL_FAILURE(fillBrain(notes));
    const qsizetype whole = ask(QStringLiteral("When do I prune the roses?"), 0).count("Rose care note");
    const qsizetype small = ask(QStringLiteral("When do I prune the roses?"), 150).count("Rose care note");
    EXPECT_GE(whole, 6) << "without a context size the model's budget holds most of the passages";
    EXPECT_GE(small, 1) << "a small context size still sends what fits";
    EXPECT_LT(small, whole);
    EXPECT_LE(small, 4) << "150 tokens hold at most four notes of about 35 tokens";
}

// A question naming people finds the passages about each one the files name, also when another
// person it names is in none of them.
TEST_F(ChatOverABrain, AQuestionNamingSomeoneInNoFileStillFindsThePassagesAboutTheOthers)
{
    ASSERT_NO_FATAL_FAILURE(fillBrain({
        { QStringLiteral("orchard.md"),
            QStringLiteral("Margaret Ellison planted the quince hedge along the north wall in March.\n") },
        { QStringLiteral("pond.md"), QStringLiteral("The pond pump was replaced after the winter frost.\n") },
    }));
    // The model's terms are words of the topic no note uses, as a model's often are; the names
    // alone lead to the passage.
    *searchTerms = R"(["gardening", "horticulture", "landscaping", "cultivation", "sowing", "botany", "shrubbery",
        "greenery"])";
    const QByteArray both = ask(QStringLiteral("What did Margaret Ellison and Rupert Vance plant?"));
    EXPECT_TRUE(both.contains("quince hedge")) << "Rupert Vance is in no file; the passage about Margaret still goes";
    const QByteArray one = ask(QStringLiteral("What did Margaret Ellison plant?"));
    EXPECT_TRUE(one.contains("quince hedge"));
}

} // namespace corvane::chat_context_size_test
