/*
 * Sends tool calls through three AI providers to a scripted server and inspects the recorded
 * request bodies to see which names left in clear. The fixture lists the names that the detector
 * double replaces; both tests send the same question and system text, then check the bodies with
 * expectRedactedWithProgramWords and the names put back into the reply. The offline provider runs
 * once against the local address and once against a remote one reached through ProxyThrough,
 * because its redaction depends on the address.
 */
#include "ai/cloud/ClaudeAIProvider.h"
#include "ai/cloud/OpenAIProvider.h"
#include "ai/local/OfflineAiProvider.h"
#include "redaction/ProgramText.h"

#include "CloudTestSupport.h"

#include <QNetworkProxy>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

/// Sends every request of the program through the scripted server as its HTTP proxy, so a server
/// "on another computer" can be scripted; the proxy is put back when the test ends.
class ProxyThrough
{
public:
    // The old proxy is saved in the initializer list, before the body replaces it. The setting
    // belongs to the whole process, so requests made elsewhere during this object's life are
    // affected too.
    explicit ProxyThrough(const ScriptedServer& server)
        : m_before(QNetworkProxy::applicationProxy())
    {
        QNetworkProxy::setApplicationProxy(
            QNetworkProxy(QNetworkProxy::HttpProxy, server.baseUrl().host(), quint16(server.baseUrl().port())));
    }
    ~ProxyThrough() { QNetworkProxy::setApplicationProxy(m_before); }

private:
    QNetworkProxy m_before;
};

/// The user's words and the program's: the detector double also takes the program's tool names for
/// names, as the real one did, so a tool name that leaves intact shows it was never redacted. The
/// question is redacted first ("Bob" is PERSON_1), then the system text ("Alice" is PERSON_2).
const QString systemText = programText::ours(u"Tools: BrainList, WebSearch.\n- Previous question: ") + u"Is Alice in?";
// Only "Ask Bob" here and "Is Alice in?" above stand outside ours(), so they are the only parts
// that may be redacted. Each text names BrainList once, which gives the count of 2 checked below.
const QString question = programText::ours(u"Question: ") + u"Ask Bob" + programText::ours(u"\nUse BrainList.");

// The flag decides only the first three checks. The program's tool names must arrive whole, and
// the mark characters must be gone, whether or not the body was redacted.
void expectRedactedWithProgramWords(const RecordedRequest& request, bool redacted)
{
    const QString body = QString::fromUtf8(request.body);
    EXPECT_EQ(body.contains(u"Alice"), !redacted) << body.toStdString();
    EXPECT_EQ(body.contains(u"Bob"), !redacted) << body.toStdString();
    EXPECT_EQ(body.contains(u"Previous question: Is PERSON_2 in?"), redacted) << body.toStdString();
    EXPECT_EQ(body.count(u"BrainList"), 2) << body.toStdString();
    EXPECT_TRUE(body.contains(u"WebSearch")) << body.toStdString();
    EXPECT_FALSE(body.contains(QChar(0xFDD0)) || body.contains(QChar(0xFDD1))) << "a mark left the machine";
}

class ToolRoadRedaction : public CloudFixture
{
protected:
    ToolRoadRedaction() { redactor.names = { u"Alice"_qs, u"Bob"_qs, u"BrainList"_qs, u"WebSearch"_qs }; }

    std::shared_ptr<OfflineAiProvider> offlineAt(const QString& root)
    {
        BaseAIProvider::Options options = OfflineAiProvider::defaults();
        options.model = u"llama3:8b"_qs;
        options.modelPreference = ModelPreference { u"Offline AI"_qs, options.model };
        return std::make_shared<OfflineAiProvider>(environment, options, root);
    }
};

TEST_F(ToolRoadRedaction, CloudToolRoadsRedactTheUsersPartsOfTheSystemTextAndNothingOfTheProgramsWords)
{
    // The scripted replies speak of PERSON_2, so the test also sees the placeholder turned back
    // into "Alice" for the caller.
    server.on("POST", u"/v1/messages"_qs,
        ScriptedResponse::json(R"({"content":[{"type":"text","text":"PERSON_2 is in."}]})"));
    server.on("POST", u"/v1/chat/completions"_qs,
        ScriptedResponse::json(R"({"choices":[{"message":{"role":"assistant","content":"PERSON_2 is in."}}]})"));
    const std::vector<std::pair<const char*, std::shared_ptr<BaseAIProvider>>> roads {
        { "claude",
            std::make_shared<ClaudeAIProvider>(environment,
                options(AIProviderEnum::claude, u"claude-3-5-sonnet"_qs, u"Be brief."_qs), server.baseUrl()) },
        { "openai",
            std::make_shared<OpenAIProvider>(
                environment, options(AIProviderEnum::openAI, u"gpt-4o"_qs, u"Be brief."_qs), server.baseUrl()) },
    };
    for (const auto& [name, provider] : roads) {
        SCOPED_TRACE(name);
        // Puts "Bob" into the history as well; the body check then fails if the history is sent
        // without redaction.
        provider->appendToHistoryList(u"Bob called."_qs, u"Noted."_qs);
        Result<ToolCallResponse> reply
            = awaitResult(provider->sendMessageWithTools(question, { weatherTool() }, systemText));
        ASSERT_TRUE(reply) << reply.error().describe().toStdString();
        ASSERT_TRUE(reply->directResponse);
        EXPECT_EQ(*reply->directResponse, u"Alice is in."_qs);
    }
    for (const char* path : { "/v1/messages", "/v1/chat/completions" }) {
        const std::vector<RecordedRequest> sent = server.requestsTo("POST", QString::fromLatin1(path));
        ASSERT_EQ(sent.size(), 1u) << path;
        expectRedactedWithProgramWords(sent[0], true);
    }
}

// "Offline AI" leaves unredacted only to a server on this computer; at another address its tool
// road (system text, history, question and tool result) is redacted like a cloud call.
TEST_F(ToolRoadRedaction, OfflineAiToolRoadIsRedactedUnlessItsServerIsThisComputer)
{
    const QString remoteChat = u"http://models.example:11434/api/chat"_qs;
    const QByteArray call = R"({"model":"m","message":{"role":"assistant","content":"",
        "tool_calls":[{"function":{"name":"Weather","arguments":{"city":"PERSON_2"}}}]},"done":true})";
    const QByteArray answer = R"({"model":"m","message":{"role":"assistant","content":"PERSON_2 is in."},"done":true})";
    struct Case
    {
        const char* name;
        bool remote;
    };
    for (const Case& c : { Case { "this computer", false }, Case { "another computer", true } }) {
        SCOPED_TRACE(c.name);
        ScriptedServer local;
        // A client that goes through an HTTP proxy puts the full address in its request line, so
        // the remote case must be scripted and looked up under the whole URL instead of the path.
        const QString path = c.remote ? remoteChat : u"/api/chat"_qs;
        // The order matters: the first request is answered with the tool call, the second, which
        // carries the tool's result, with the final text.
        local.on("POST", path, ScriptedResponse::json(call));
        local.on("POST", path, ScriptedResponse::json(answer));
        // Declared after the server, so it is destroyed first: each pass puts the old proxy back
        // before the server it points to goes away.
        std::optional<ProxyThrough> proxy;
        if (c.remote) {
            proxy.emplace(local);
        }
        auto provider = offlineAt(c.remote ? u"http://models.example:11434"_qs : local.baseUrl().toString());
        provider->appendToHistoryList(u"Bob called."_qs, u"Noted."_qs);

        Result<ToolCallResponse> first
            = awaitResult(provider->sendMessageWithTools(question, { weatherTool() }, systemText));
        ASSERT_TRUE(first) << first.error().describe().toStdString();
        ASSERT_TRUE(first->toolCall);
        Result<QString> reply = awaitResult(
            provider->sendToolResult(first->toolCall->toolCallId, u"Weather"_qs, u"Sunny where Alice lives"_qs));
        ASSERT_TRUE(reply) << reply.error().describe().toStdString();
        // On this computer nothing was replaced, so the model's "PERSON_2" stands for no name and
        // reaches the caller unchanged.
        EXPECT_EQ(*reply, c.remote ? u"Alice is in."_qs : u"PERSON_2 is in."_qs);

        const std::vector<RecordedRequest> sent = local.requestsTo("POST", path);
        ASSERT_EQ(sent.size(), 2u);
        for (const RecordedRequest& request : sent) {
            expectRedactedWithProgramWords(request, c.remote);
        }
        // The tool's result is a third way for a name to leave. It must use the same number for
        // Alice as the earlier system text.
        EXPECT_EQ(QString::fromUtf8(sent[1].body).contains(u"Sunny where PERSON_2 lives"), c.remote);
    }
}

} // namespace
