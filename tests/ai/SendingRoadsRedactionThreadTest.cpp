// Where the text of each road that leaves the machine is redacted: on the program's workers, while the thread that
// draws the window goes on answering its events, the window's thread taking back only the result. The detector reads
// a long text for tens of milliseconds and its first one waits for its tables; on the window's thread each of these
// froze the window.
#include "ai/cloud/ClaudeAIProvider.h"
#include "ai/cloud/OpenAIProvider.h"
#include "ai/cloud/PerplexityAIProvider.h"
#include "ai/completions/CompletionsClient.h"
#include "ai/engine/WebContext.h"
#include "ai/local/LMStudioProvider.h"
#include "platform/InMemorySecretStore.h"
#include "platform/LanguageIdDouble.h"

#include "CloudTestSupport.h"
#include "ProgramRedaction.h"
#include "testing/RedactorPasses.h"

#include <QRegularExpression>

#include <set>

namespace corvane::sending_roads_redaction_thread_test {

using async_test::awaitResult;
using namespace test;

/// Every placeholder a request carries, in order.
QStringList placeholdersIn(const QByteArray& body)
{
    static const QRegularExpression placeholder(QStringLiteral("PERSON_\\d+"));
    QStringList found;
    for (QRegularExpressionMatchIterator it = placeholder.globalMatch(QString::fromUtf8(body)); it.hasNext();) {
        found << it.next().captured();
    }
    return found;
}

/// The answer names whom the request named last, by the placeholder it was given.
std::string answerTo(const RecordedRequest& request)
{
    const QStringList named = placeholdersIn(request.body);
    return QString((named.isEmpty() ? u"Nobody"_qs : named.last()) + u" is in."_qs).toStdString();
}

ScriptedResponse reply(const nlohmann::json& body)
{
    return ScriptedResponse::json(QByteArray::fromStdString(body.dump()));
}

/// A request that offers tools and ends with a question (not a tool's result, which is answered in words).
bool asksForATool(const RecordedRequest& request)
{
    const nlohmann::json body = nlohmann::json::parse(request.body.toStdString(), nullptr, false);
    if (!body.is_object() || !body.contains("tools") || !body.contains("messages") || body["messages"].empty()) {
        return false;
    }
    const nlohmann::json& last = body["messages"].back();
    return last.value("role", std::string()) == "user" && last.dump().find("tool_result") == std::string::npos;
}

/// The services of every road: a model that calls the weather tool once per question (the OpenAI and Claude tool
/// roads), chat services that answer at once, the completion interface and a search engine with no hits.
void serve(ScriptedServer& server)
{
    server.respond("POST", u"/v1/chat/completions"_qs, [](const RecordedRequest& request) {
        if (asksForATool(request)) {
            const nlohmann::json call = { { "id", "call_1" }, { "type", "function" },
                { "function", { { "name", "Weather" }, { "arguments", "{\"city\":\"Leeds\"}" } } } };
            return reply(nlohmann::json { { "choices",
                { { { "index", 0 },
                    { "message",
                        { { "role", "assistant" }, { "content", nullptr }, { "tool_calls", { call } } } } } } } });
        }
        return reply(nlohmann::json { { "choices",
            { { { "index", 0 }, { "message", { { "role", "assistant" }, { "content", answerTo(request) } } } } } } });
    });
    server.respond("POST", u"/v1/messages"_qs, [](const RecordedRequest& request) {
        if (asksForATool(request)) {
            return reply(nlohmann::json { { "stop_reason", "tool_use" },
                { "content",
                    { { { "type", "tool_use" }, { "id", "toolu_1" }, { "name", "Weather" },
                        { "input", { { "city", "Leeds" } } } } } } });
        }
        return reply(nlohmann::json { { "content", { { { "type", "text" }, { "text", answerTo(request) } } } } });
    });
    server.respond("POST", u"/chat/completions"_qs, [](const RecordedRequest& request) {
        return reply(nlohmann::json { { "choices",
            { { { "index", 0 }, { "message", { { "role", "assistant" }, { "content", answerTo(request) } } },
                { "finish_reason", "stop" } } } } });
    });
    server.respond("POST", u"/openai/v1/completions"_qs, [](const RecordedRequest& request) {
        return reply(nlohmann::json { { "id", "cmpl-1" }, { "created", 1 }, { "model", "gpt-3.5-turbo-instruct" },
            { "choices", { { { "text", answerTo(request) }, { "index", 0 }, { "finish_reason", "stop" } } } } });
    });
    server.on("GET", u"/html"_qs, ScriptedResponse::json("<html><body></body></html>"));
    server.on("GET", u"/v1/models"_qs, ScriptedResponse::json(R"({"data":[{"id":"qwen"}]})"));
}

class SendingRoadsRedactionThread : public CloudFixture
{
protected:
    SendingRoadsRedactionThread()
    {
        serve(server);
        changeEnvironment([this](ProviderEnvironment& env) { env.redactor = program.redactor; });
    }

    /// A question to a tool road, the weather tool's result, and the model's answer to it.
    static QString toolTurn(BaseAIProvider& provider, const QString& question, const QString& weather)
    {
        Result<ToolCallResponse> call
            = awaitResult(provider.sendMessageWithTools(question, { weatherTool() }, std::nullopt));
        if (!call || !call->toolCall) {
            ADD_FAILURE() << (call ? "no tool call" : call.error().describe().toStdString());
            return {};
        }
        Result<QString> answer
            = awaitResult(provider.sendToolResult(call->toolCall->toolCallId, u"Weather"_qs, weather));
        if (!answer) {
            ADD_FAILURE() << answer.error().describe().toStdString();
            return {};
        }
        return *answer;
    }

    std::shared_ptr<OpenAIProvider> openAI()
    {
        return std::make_shared<OpenAIProvider>(
            environment, options(AIProviderEnum::openAI, u"gpt-4o"_qs, u"Be brief."_qs), server.baseUrl());
    }
    std::shared_ptr<ClaudeAIProvider> claude()
    {
        return std::make_shared<ClaudeAIProvider>(
            environment, options(AIProviderEnum::claude, u"claude-3-5-sonnet"_qs, u"Be brief."_qs), server.baseUrl());
    }

    QTemporaryDir maps;
    ProgramRedaction program { maps.path(), 16 };
    InMemorySecretStore secrets;
};

// Each road once, with the redactor's first text among them. Every pass runs on a worker, which the window's thread
// answers events beside; nothing leaves with the name, and the answer shown has it back.
TEST_F(SendingRoadsRedactionThread, EachRoadRedactsOnAWorkerWhileTheWindowAnswers)
{
    LanguageIdDouble english(u"en"_qs);
    WebSearchSettings search;
    search.resultsPage = server.url(u"/html"_qs);
    struct Road
    {
        const char* name;
        std::function<QString()> run;
        /// Nothing comes back to restore.
        bool answerless = false;
    };
    const Road roads[] = {
        { "the OpenAI tool result",
            [&] {
                return toolTurn(*openAI(), u"Ask Alice about the weather."_qs, u"Sunny where Alice lives."_qs);
            } },
        { "the Claude tool turn",
            [&] {
                return toolTurn(*claude(), u"Ask Alice about the weather."_qs, u"Sunny where Alice lives."_qs);
            } },
        { "a whole Perplexity send",
            [&] {
                auto provider = std::make_shared<PerplexityAIProvider>(
                    environment, options(AIProviderEnum::perplexity, u"sonar"_qs, u"Be brief."_qs), server.baseUrl());
                return awaitResult(attempt(provider->sendMessage(u"Is Alice in today?"_qs))).reply;
            } },
        { "a whole LM Studio send",
            [&] {
                BaseAIProvider::Options options = LMStudioProvider::defaults();
                options.apiKey = u"k"_qs;
                options.model = u"qwen"_qs;
                auto provider = std::make_shared<LMStudioProvider>(environment, options, server.baseUrl().toString());
                return awaitResult(attempt(provider->sendMessage(u"Is Alice in today?"_qs))).reply;
            } },
        { "the completion interface",
            [&] {
                CompletionsClient client(httpHandle, program.redactor, secrets,
                    CompletionsClientSetup { u"sk-client"_qs, std::nullopt, u"OpenAI"_qs, false,
                        { server.url(u"/openai"_qs), server.url(u"/backend"_qs) } });
                LegacyCompletionRequest request;
                request.engine = completionApi::EngineId(u"gpt-3.5-turbo-instruct"_qs);
                request.prompt = u"Write to Alice about the lease."_qs;
                Result<std::vector<LegacyCompletion>> done = awaitResult(client.completions(request));
                return done && !done->empty() && !done->front().choices.empty() ? done->front().choices.front().text
                                                                                : QString();
            } },
        { "the chat's web search",
            [&] {
                WebSearchForChat web(httpHandle, program.redactor, search, &english);
                return awaitResult(web.getWebSearch(u"Where does Alice work now?"_qs, 1000));
            },
            true },
    };
    for (const Road& road : roads) {
        SCOPED_TRACE(road.name);
        const size_t sentBefore = server.requests().size();
        RedactorPasses passes;
        const QString answer = road.run();

        EXPECT_GT(passes.all(), 0) << "nothing was redacted";
        EXPECT_EQ(passes.onWindowThread(), 0) << "of " << passes.all() << " passes";
        EXPECT_EQ(passes.answeredMeanwhile(), passes.all());
        const std::vector<RecordedRequest> sent = server.requests();
        ASSERT_GT(sent.size(), sentBefore);
        bool named = false;
        for (size_t i = sentBefore; i < sent.size(); ++i) {
            const QByteArray leaving = QUrl::fromPercentEncoding(sent[i].query.toUtf8()).toUtf8() + sent[i].body;
            EXPECT_FALSE(leaving.contains("Alice")) << leaving.toStdString();
            named = named || !placeholdersIn(leaving).isEmpty();
        }
        EXPECT_TRUE(named) << "no placeholder left";
        if (!road.answerless) {
            EXPECT_EQ(answer.trimmed(), u"Alice is in."_qs);
        }
    }
}

// Two questions on one tool road: the person named in each, in the question and in the tool's result, leaves as one
// placeholder throughout, though each text was redacted on a worker, and each answer is put back on this thread from
// the same map.
TEST_F(SendingRoadsRedactionThread, APersonKeepsOnePlaceholderAcrossTurnsRedactedOnWorkers)
{
    for (const auto& [name, provider] : std::vector<std::pair<const char*, std::shared_ptr<BaseAIProvider>>> {
             { "openai", openAI() }, { "claude", claude() } }) {
        SCOPED_TRACE(name);
        const size_t sentBefore = server.requests().size();
        EXPECT_EQ(toolTurn(*provider, u"Ask Alice about the weather."_qs, u"Sunny where Alice lives."_qs),
            u"Alice is in."_qs);
        EXPECT_EQ(toolTurn(*provider, u"Will Bob and Alice need coats tomorrow?"_qs, u"Rain where Alice lives."_qs),
            u"Alice is in."_qs);

        const std::vector<RecordedRequest> sent = server.requests();
        ASSERT_EQ(sent.size(), sentBefore + 4);
        std::set<QString> forAlice;
        for (size_t i = sentBefore; i < sent.size(); ++i) {
            const QString body = QString::fromUtf8(sent[i].body);
            EXPECT_FALSE(body.contains(u"Alice") || body.contains(u"Bob")) << body.toStdString();
            static const QRegularExpression aliceSentence(QStringLiteral("(?:Ask|where|and) (PERSON_\\d+)"));
            for (QRegularExpressionMatchIterator it = aliceSentence.globalMatch(body); it.hasNext();) {
                forAlice.insert(it.next().captured(1));
            }
        }
        EXPECT_EQ(forAlice.size(), 1u) << "Alice left as "
                                       << QStringList(forAlice.begin(), forAlice.end()).join(u", ").toStdString();
    }
}

} // namespace corvane::sending_roads_redaction_thread_test
