/*
 * Drives two local-server chat adapters against one scripted HTTP server and checks both what they
 * send and what they make of the replies. A test scripts its answers by method and path before the
 * call that needs them, builds a provider through the fixture, waits for the coroutine to finish,
 * then looks at the recorded requests, the history or the collected error windows. Scripting one
 * path twice queues the replies in order, which the tool and embedding tests rely on. Tests that
 * loop over failing servers give each case its own root path, so that replies cannot mix.
 */
#include "../AiTestSupport.h"
#include "../ProviderTestSupport.h"
#include "ai/local/LMStudioProvider.h"
#include "ai/local/OfflineAiProvider.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::test;
using corvane::async_test::awaitResult;

namespace {

const QString chatPath = QStringLiteral("/api/chat");

// Builds one stream record, ended by the newline that separates records. The content is pasted in
// unescaped, so it must not hold quotes or backslashes: ndjson("Hel") carries "content":"Hel" and
// "done":false.
QByteArray ndjson(const char* content, bool done = false)
{
    return QByteArrayLiteral("{\"model\":\"m\",\"created_at\":\"t\",\"message\":{\"role\":\"assistant\",\"content\":\"")
        + content + QByteArrayLiteral("\"},\"done\":") + (done ? "true" : "false") + "}\n";
}

// Gives each line a chunk of its own, so the adapter receives the reply record by record. The
// vector is taken by value because its lines are moved out.
ScriptedResponse ndjsonStream(std::vector<QByteArray> lines)
{
    ScriptedResponse response;
    response.headers = { { QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/x-ndjson") } };
    for (QByteArray& line : lines) {
        response.chunks.push_back(ScriptedChunk { std::move(line) });
    }
    return response;
}

// Builds providers wired to the scripted server and keeps the error windows they open, so that a
// test can check what a user would have seen.
class LocalServerAdapter : public ::testing::Test, public ProviderFixtureBase
{
protected:
    std::shared_ptr<OfflineAiProvider> offline(QString model = QStringLiteral("llama3:8b"), QString key = {})
    {
        BaseAIProvider::Options options = OfflineAiProvider::defaults();
        options.model = model;
        options.apiKey = key;
        options.modelPreference = ModelPreference { QStringLiteral("Offline AI"), model };
        auto made = std::make_shared<OfflineAiProvider>(environment, options, server.baseUrl().toString());
        // The handler captures the fixture, so the provider must not report an error after the
        // test object is gone. Title and message are joined with a bar so that one string
        // comparison covers both.
        made->setErrorWindow(
            [this](const QString& title, const QString& message) { windows << title + u'|' + message; });
        return made;
    }

    // Takes the root as an argument, unlike offline(), because the tests also build this provider
    // for hosts other than the scripted server.
    std::shared_ptr<LMStudioProvider> custom(QString root, QString key = {})
    {
        BaseAIProvider::Options options = LMStudioProvider::defaults();
        options.apiKey = key;
        auto made = std::make_shared<LMStudioProvider>(environment, options, root);
        made->setErrorWindow(
            [this](const QString& title, const QString& message) { windows << title + u'|' + message; });
        return made;
    }

    // The index counts only POST requests to this path, from 0 in order of arrival; requests to
    // other paths do not shift it.
    nlohmann::json bodyOf(const QString& path, std::size_t index) const
    {
        return jsonOf(server.requestsTo("POST", path).at(index).body);
    }

    // One "title|message" entry per error window. It grows for the whole test, so a loop over
    // cases has to clear it itself.
    QStringList windows;
};

TEST_F(LocalServerAdapter, StreamedChatReadsRecordsUntilDone)
{
    server.on("POST", chatPath, ndjsonStream({ ndjson("Hel"), ndjson("lo"), ndjson("", true) }));
    auto provider = offline();
    // The inner wait obtains the stream and the outer one drains it to its end or its error, so
    // the request is over before anything is checked.
    const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Hi")))));

    ASSERT_FALSE(result.error) << result.error->describe().toStdString();
    // Three records give two pieces: the closing one has empty content and adds none.
    EXPECT_EQ(result.pieces, (QStringList { QStringLiteral("Hel"), QStringLiteral("lo") }));
    ASSERT_EQ(provider->history().size(), 2u);
    EXPECT_EQ(provider->history()[1].content, QStringLiteral("Hello"));
    const nlohmann::json body = bodyOf(chatPath, 0);
    EXPECT_EQ(body["model"], "llama3:8b");
    EXPECT_EQ(body["stream"], true);
    EXPECT_EQ(body["options"]["num_predict"], 4096);
    EXPECT_DOUBLE_EQ(body["options"]["repeat_penalty"].get<double>(), 1.1);
    EXPECT_EQ(body["messages"].back()["content"], "Hi");
    // The system message goes out first in the request, yet the history checked above holds only
    // the question and the reply: it is sent but not recorded as a turn.
    EXPECT_EQ(body["messages"].front()["role"], "system");
}

TEST_F(LocalServerAdapter, AStreamThatStopsEarlyOrReportsAnErrorFailsAndRecordsNothing)
{
    struct Case
    {
        const char* name;
        ScriptedResponse response;
        // An empty text is contained in every string, so a case that leaves this empty checks only
        // that there is an error.
        const char* expectedInMessage;
    };
    ScriptedResponse cut = ndjsonStream({ ndjson("partial") });
    // The header promises 4000 bytes, far more than the single record, and the connection is cut
    // after it. The reply therefore ends as a broken transfer with no done record. The response is
    // copied into the table below, so it has to be complete by then.
    cut.headers.push_back({ QByteArrayLiteral("Content-Length"), QByteArrayLiteral("4000") });
    cut.cutAfterChunks = true;
    const Case cases[] = {
        { "cut before the done record", cut, "" },
        { "error record", ndjsonStream({ ndjson("par"), QByteArrayLiteral("{\"error\":\"model crashed\"}\n") }),
            "model crashed" },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has a server root of its own on the one scripted server.
        const QString root = QStringLiteral("/case") + QString::number(++index);
        // The adapter appends the chat path to its root, so the first case is served at
        // /case1/api/chat.
        server.on("POST", root + chatPath, c.response);
        auto provider = offline();
        provider->setRootUrl(server.url(root).toString());
        const Drained result = QCoro::waitFor(drain(QCoro::waitFor(provider->sendMessageStream(QStringLiteral("Hi")))));
        ASSERT_TRUE(result.error);
        EXPECT_TRUE(result.error->message().contains(QString::fromUtf8(c.expectedInMessage)));
        // Text had already arrived in both cases, but a failed turn leaves neither the question
        // nor the partial reply behind.
        EXPECT_TRUE(provider->history().empty());
    }
}

TEST_F(LocalServerAdapter, OneShotChatReadsTheWholeRecord)
{
    server.on("POST", chatPath, ScriptedResponse::json(ndjson("All of it", true)));
    auto provider = offline();
    const Sent sent = awaitResult(attempt(provider->sendMessage(QStringLiteral("Hi"))));
    ASSERT_FALSE(sent.error);
    EXPECT_EQ(sent.reply, QStringLiteral("All of it"));
    EXPECT_EQ(bodyOf(chatPath, 0)["stream"], false);
}

TEST_F(LocalServerAdapter, SmallModelsArePenalisedHarder)
{
    // The size has to be read as a whole number, not searched for as text: "llama3.2:11b" ends in
    // "1b" and "llama2:13b" in "3b", yet neither is small. The limit lies between 3b and 7b, and
    // names without a size tag, such as "phi-2", must be recognised too.
    const std::pair<const char*, bool> cases[] = {
        { "llama3.2:1b", true },
        { "qwen2.5:0.5b", true },
        { "phi-2", true },
        { "gemma:2b", true },
        { "tinyllama", true },
        { "llama3.2:3b-instruct", true },
        { "llama2:13b", false },
        { "llama3.2:11b", false },
        { "mistral:7b", false },
        { "llama3:8b", false },
    };
    for (const auto& [name, small] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(OfflineAiProvider::isSmallOfflineModel(QString::fromUtf8(name)), small);
    }
}

TEST_F(LocalServerAdapter, ModelListFillsListsAndContextLengths)
{
    server.on("GET", QStringLiteral("/v1/models"),
        ScriptedResponse::json(R"({"data":[{"id":"llama3:8b","context_length":8192,"context_window":4096},
            {"id":"nomic-embed-text","context_window":2048},{"id":"qwen3:8b"},{"id":7},
            {"id":"qwen3-embedding:8b"},{"id":"bge-m3"}]})"));
    auto provider = offline();
    EXPECT_TRUE(awaitResult(provider->fetchAvailableModels()));

    // Six entries are sent and five kept: the one whose id is a number is dropped without failing
    // the list.
    EXPECT_EQ(provider->models().size(), 5);
    // The first entry has both fields, and context_length (8192) wins over context_window (4096).
    // The next has only the window, which is then used, and "qwen3:8b" has neither and gets 4096.
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("llama3:8b")), 8192);
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("nomic-embed-text")), 2048);
    EXPECT_EQ(provider->getMaxtokenFor(QStringLiteral("qwen3:8b")), 4096);
    EXPECT_FALSE(provider->availableChatModels().contains(QStringLiteral("nomic-embed-text")));
    // The two lists may overlap: this model is offered for chat and for embeddings, while
    // "nomic-embed-text" is kept out of the chat list.
    EXPECT_TRUE(provider->availableChatModels().contains(QStringLiteral("bge-m3")));
    // A chat model of a family that also makes embeddings is no embedding model.
    EXPECT_EQ(provider->getEmbeddingModels(),
        (QStringList {
            QStringLiteral("nomic-embed-text"), QStringLiteral("qwen3-embedding:8b"), QStringLiteral("bge-m3") }));
    EXPECT_TRUE(windows.isEmpty());
}

TEST_F(LocalServerAdapter, ModelListFailuresAnswerFalseAndShowWhatTheyMust)
{
    struct Case
    {
        const char* name;
        std::optional<QByteArray> reply; // none: nothing listens
        // Decides only whether an unreachable server opens a window. A reply that is an error
        // object or not JSON opens one even with the alert off.
        bool showAlert;
        bool windowShown;
    };
    const Case cases[] = {
        { "empty list", QByteArrayLiteral(R"({"data":[]})"), false, false },
        { "error object", QByteArrayLiteral(R"({"error":"unauthorised"})"), false, true },
        { "not json", QByteArrayLiteral("<html>"), false, true },
        { "no server, quiet", std::nullopt, false, false },
        { "no server, alert", std::nullopt, true, true },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        windows.clear();
        const QString path = QStringLiteral("/case") + QString::number(++index);
        // Nothing listens on port 1 of this computer.
        QString root = QStringLiteral("http://127.0.0.1:1");
        if (c.reply) {
            server.on("GET", path + QStringLiteral("/v1/models"), ScriptedResponse::json(*c.reply));
            root = server.url(path).toString();
        }
        // A new provider for each case keeps the alert setting, the root and any listed models
        // from carrying over.
        auto provider = offline();
        provider->setRootUrl(root);
        provider->setShowAlert(c.showAlert);
        const bool listed = awaitResult(provider->fetchAvailableModels());
        // A server that answers with no models still counts as a success; the other four cases
        // must answer false.
        EXPECT_EQ(listed, c.reply && qstrcmp(c.name, "empty list") == 0);
        EXPECT_EQ(!windows.isEmpty(), c.windowShown);
        if (qstrcmp(c.name, "error object") == 0) {
            // value(0) gives an empty string when no window was opened, so the comparison fails
            // instead of reading past the end of the list.
            EXPECT_EQ(windows.value(0),
                QStringLiteral("Custom AI|Error in loading your custom AI, Please check the API endpoint"));
        }
    }
}

TEST_F(LocalServerAdapter, EmbeddingWidthComesFromTheServersOwnVector)
{
    server.on("POST", QStringLiteral("/v1/embeddings"),
        ScriptedResponse::json(R"({"data":[{"embedding":[0.1,0.2,0.3,0.4,0.5],"index":0}]})"));
    // Second reply for the same path: the first probe gets the vector, the later one for "gone"
    // gets this 404.
    server.on("POST", QStringLiteral("/v1/embeddings"), ScriptedResponse::json(R"({"error":"no such model"})", 404));
    auto provider = offline();
    // By name the table would say 768: the server's answer wins once it is known.
    EXPECT_EQ(provider->getEmbeddingDimension(QStringLiteral("my-embedder")), 768);
    // The width is the number of entries in the returned vector, here five, and the provider
    // remembers it under the model name.
    Result<int> probed = awaitResult(provider->probeEmbeddingDimension(QStringLiteral("my-embedder")));
    ASSERT_TRUE(probed);
    EXPECT_EQ(*probed, 5);
    EXPECT_EQ(provider->getEmbeddingDimension(QStringLiteral("my-embedder")), 5);
    // A clone takes the learned width with it; without that it would fall back to 768. The cast is
    // needed because clone() returns a more general pointer.
    EXPECT_EQ(std::static_pointer_cast<LocalServerProvider>(provider->clone())
                  ->getEmbeddingDimension(QStringLiteral("my-embedder")),
        5);
    EXPECT_EQ(bodyOf(QStringLiteral("/v1/embeddings"), 0)["model"], "my-embedder");

    EXPECT_FALSE(awaitResult(provider->probeEmbeddingDimension(QStringLiteral("gone"))));
    // A failed probe stores nothing, so the width guessed from the name still applies.
    EXPECT_EQ(provider->getEmbeddingDimension(QStringLiteral("gone")), 768);
}

TEST_F(LocalServerAdapter, NamedEmbeddingWidthsBeforeAProbe)
{
    // Close names differ in width, so the match has to be specific: "snowflake-arctic-embed2"
    // gives 1024 but "snowflake-arctic-embed:335m" gives 768, and "qwen3-embedding" depends on its
    // size tag. An unknown name gives 768.
    const std::pair<const char*, int> offlineCases[] = {
        { "snowflake-arctic-embed2", 1024 },
        { "snowflake-arctic-embed:335m", 768 },
        { "all-minilm:l6-v2", 384 },
        { "qwen3-embedding:8b", 4096 },
        { "qwen3-embedding:4b", 2560 },
        { "bge-m3", 1024 },
        { "unknown", 768 },
    };
    auto provider = offline();
    for (const auto& [name, width] : offlineCases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(provider->getEmbeddingDimension(QString::fromUtf8(name)), width);
    }
    // The name may carry a prefix, as in "thenlper/gte-large" or
    // "text-embedding-nomic-embed-text-v1.5", and must still be matched. The widths are asked for
    // directly, with no probe first.
    const std::tuple<const char*, const char*, int> customCases[] = {
        { "http://127.0.0.1:1234", "bge-large-en-v1.5", 1024 },
        { "http://localhost:1234", "text-embedding-nomic-embed-text-v1.5", 768 },
        { "https://api.fireworks.ai/inference", "thenlper/gte-large", 1024 },
        { "https://api.fireworks.ai/inference", "nomic-ai/nomic-embed-text-v1.5", 768 },
    };
    for (const auto& [root, name, width] : customCases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(custom(QString::fromUtf8(root))->getEmbeddingDimension(QString::fromUtf8(name)), width);
    }
}

TEST_F(LocalServerAdapter, KeysTravelOnlyToThisComputerOrOverHttps)
{
    server.on("POST", chatPath, ScriptedResponse::json(ndjson("ok", true)));
    auto local = offline(QStringLiteral("llama3:8b"), QStringLiteral(" local-key "));
    ASSERT_FALSE(awaitResult(attempt(local->sendMessage(QStringLiteral("Hi")))).error);
    // The key was given with a space on either side and is trimmed before it goes into the header.
    EXPECT_EQ(server.requestsTo("POST", chatPath).at(0).header("Authorization"), "Bearer local-key");

    struct Case
    {
        const char* root;
        bool allowed;
    };
    const Case cases[] = {
        { "http://localhost:11434", true },
        { "http://[::1]:11434", true },
        { "http://127.0.0.2:11434", true },
        { "https://models.example.org", true },
        { "http://models.example.org", false },
        { "http://192.168.1.20:11434", false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        auto provider = offline(QStringLiteral("llama3:8b"), QStringLiteral("local-key"));
        provider->setRootUrl(QString::fromUtf8(c.root));
        EXPECT_EQ(bool(provider->keyMayTravel()), c.allowed);
    }
    auto remote = offline(QStringLiteral("llama3:8b"), QStringLiteral("local-key"));
    remote->setRootUrl(QStringLiteral("http://192.168.1.20:11434"));
    // Sending reports the refusal as an error that names https, whereas listing models just
    // answers false, so the two are checked differently.
    const Sent refused = awaitResult(attempt(remote->sendMessage(QStringLiteral("Hi"))));
    ASSERT_TRUE(refused.error);
    EXPECT_TRUE(refused.error->message().contains(QStringLiteral("https")));
    EXPECT_FALSE(awaitResult(remote->fetchAvailableModels()));
}

TEST_F(LocalServerAdapter, AServerOnAnotherComputerIsRedactedLikeACloudService)
{
    auto provider = offline();
    EXPECT_EQ(provider->redactOutboundTextIfNeeded(QStringLiteral("Write to Alice"), QStringLiteral("test")),
        QStringLiteral("Write to Alice"));

    // The decision follows the current root: the same provider left the text unchanged while it
    // pointed at this computer.
    provider->setRootUrl(QStringLiteral("http://192.168.1.20:11434"));
    EXPECT_EQ(provider->redactOutboundTextIfNeeded(QStringLiteral("Write to Alice"), QStringLiteral("test")),
        QStringLiteral("Write to PERSON_1"));
    // The provider now knows which name the placeholder stands for. Building the request body must
    // keep the placeholder and not put the name back.
    Result<QByteArray> body = provider->jsonBody(QStringLiteral("Write to PERSON_1"));
    ASSERT_TRUE(body);
    EXPECT_FALSE(body->contains("Alice"));
}

TEST_F(LocalServerAdapter, ToolTurnSendsTheCallBackAndKeepsTheHistoryInOrder)
{
    // The reply asks for two calls, the second without arguments; the turn below hands back only
    // the first.
    server.on("POST", chatPath, ScriptedResponse::json(R"({"model":"m","message":{"role":"assistant","content":"",
            "tool_calls":[{"function":{"name":"search","arguments":{"q":"rain","tags":["a","b"]}}},
                          {"function":{"name":"clock"}}]},"done":true})"));
    server.on("POST", chatPath,
        ScriptedResponse::json(R"({"model":"m","message":{"role":"assistant","content":"It rains."},"done":true})"));
    auto provider = offline();
    const std::vector<ToolDefinition> tools { ToolDefinition {
        QStringLiteral("search"), QStringLiteral("Search"), {} } };

    Result<ToolCallResponse> first
        = awaitResult(provider->sendMessageWithTools(QStringLiteral("Weather?"), tools, QStringLiteral("Use tools")));
    ASSERT_TRUE(first) << first.error().describe().toStdString();
    ASSERT_TRUE(first->toolCall);
    EXPECT_EQ(first->toolCall->toolName, QStringLiteral("search"));
    // Compared as parsed JSON, so key order and spacing in the arguments text do not matter.
    EXPECT_EQ(jsonOf(first->toolCall->arguments.toUtf8()), nlohmann::json::parse(R"({"q":"rain","tags":["a","b"]})"));
    // The question is held back while the call waits for its result; it enters the history
    // together with the final answer.
    EXPECT_TRUE(provider->history().empty());

    const nlohmann::json firstBody = bodyOf(chatPath, 0);
    EXPECT_EQ(firstBody["stream"], false);
    EXPECT_EQ(firstBody["tools"].size(), 1u);
    // A tool turn leaves out the penalty that the streamed chat sends as 1.1.
    EXPECT_FALSE(firstBody["options"].contains("repeat_penalty"));
    int systems = 0;
    for (const auto& message : firstBody["messages"]) {
        systems += message["role"] == "system";
    }
    // The caller's system prompt takes the place of the default one; sending both would make this
    // two.
    EXPECT_EQ(systems, 1);
    EXPECT_EQ(firstBody["messages"][0]["content"], "Use tools");

    Result<QString> answer = awaitResult(
        provider->sendToolResult(first->toolCall->toolCallId, QStringLiteral("search"), QStringLiteral("rain: yes")));
    ASSERT_TRUE(answer);
    EXPECT_EQ(*answer, QStringLiteral("It rains."));
    const nlohmann::json second = bodyOf(chatPath, 1);
    EXPECT_FALSE(second.contains("tools"));
    const auto& messages = second["messages"];
    // At least the system prompt, the question, the tool call and its result. The check must stop
    // the test, since the indexes below are subtracted from an unsigned size and would wrap on a
    // shorter list.
    ASSERT_GE(messages.size(), 4u);
    EXPECT_EQ(messages[messages.size() - 3]["content"], "Weather?");
    EXPECT_EQ(messages[messages.size() - 2]["tool_calls"][0]["function"]["name"], "search");
    EXPECT_EQ(messages.back()["role"], "tool");
    EXPECT_EQ(messages.back()["content"], "rain: yes");

    // The tool's output is no user turn: the history is the question and its answer.
    const std::vector<wire::Message> history = provider->history();
    ASSERT_EQ(history.size(), 2u);
    EXPECT_EQ(history[0].role, QStringLiteral("user"));
    EXPECT_EQ(history[0].content, QStringLiteral("Weather?"));
    EXPECT_EQ(history[1].content, QStringLiteral("It rains."));
}

TEST_F(LocalServerAdapter, ToolRepliesAreParsedWholeAndFailuresAreErrors)
{
    auto provider = offline();
    Result<std::vector<ToolCallResult>> calls = provider->parseToolCalls(QByteArrayLiteral(
        R"({"message":{"tool_calls":[{"function":{"name":"a"}},{"function":{"name":"b","arguments":{"x":1}}}]}})"));
    ASSERT_TRUE(calls);
    ASSERT_EQ(calls->size(), 2u);
    // The reply carries no call ids, so the provider makes them, and two calls in one reply must
    // get different ones.
    EXPECT_NE((*calls)[0].toolCallId, (*calls)[1].toolCallId);
    // Missing arguments become an empty object, so the text can still be parsed as JSON.
    EXPECT_EQ((*calls)[0].arguments, QStringLiteral("{}"));

    server.on("POST", chatPath, ScriptedResponse::json(R"({"error":"model not found"})", 404));
    Result<ToolCallResponse> refused = awaitResult(provider->sendMessageWithTools(QStringLiteral("q"), {}, {}));
    ASSERT_FALSE(refused);
    // The message is the adapter's own fixed text; the server's wording is not part of it.
    EXPECT_EQ(refused.error().message(), QStringLiteral("Ollama tool calling request failed"));
    // Without a call waiting there is nothing to answer.
    EXPECT_FALSE(awaitResult(provider->sendToolResult(QStringLiteral("x"), QStringLiteral("a"), QStringLiteral("r"))));
}

TEST_F(LocalServerAdapter, CustomServerAsksForAtMost4096TokensAndListsEmbeddersByName)
{
    server.on("POST", QStringLiteral("/v1/chat/completions"), ScriptedResponse::json(R"({"choices":[{"index":0,
        "message":{"role":"assistant","content":"fine"}}]})"));
    server.on("GET", QStringLiteral("/v1/models"),
        ScriptedResponse::json(
            R"({"data":[{"id":"text-embedding-nomic-embed-text-v1.5"},{"id":"bge-large-en-v1.5"},{"id":"qwen"}]})"));
    auto provider = custom(server.baseUrl().toString(), QStringLiteral("k"));
    // setup() replaces the key given at construction and fetches the model list itself, which is
    // why the GET checked below carries "k2" and not "k".
    ASSERT_TRUE(awaitResult(provider->setup(ProviderMeta { server.baseUrl().toString(), QStringLiteral("k2") })));
    // This adapter sorts by name into separate lists: "bge-large-en-v1.5" lands among the chat
    // models, although its embedding width is known by name.
    EXPECT_EQ(provider->getEmbeddingModels(), QStringList { QStringLiteral("text-embedding-nomic-embed-text-v1.5") });
    EXPECT_EQ(
        provider->availableChatModels(), (QStringList { QStringLiteral("bge-large-en-v1.5"), QStringLiteral("qwen") }));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/v1/models")).at(0).header("Authorization"), "Bearer k2");

    const Sent sent = awaitResult(attempt(provider->sendMessage(QStringLiteral("Hi"))));
    ASSERT_FALSE(sent.error);
    EXPECT_EQ(sent.reply, QStringLiteral("fine"));
    EXPECT_EQ(bodyOf(QStringLiteral("/v1/chat/completions"), 0)["max_tokens"], 4096);

    // An empty saved address stays empty: the list fails without a request anywhere.
    EXPECT_FALSE(awaitResult(provider->setup(ProviderMeta { QString(), QString() })));
    // The earlier address is cleared too; keeping it, or filling in a default, would send later
    // requests to a server the settings no longer name.
    EXPECT_TRUE(provider->rootUrl().isEmpty());
}

} // namespace
