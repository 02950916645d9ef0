#include "ai/tools/ToolCallingService.h"

#include "ProviderTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include "redaction/ProgramText.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace corvane;
using namespace corvane::test;
using async_test::awaitResult;

namespace {

/// A provider with native tool calling whose answers the test scripts.
class NativeProvider : public TestProvider
{
public:
    using TestProvider::TestProvider;

    bool supportsToolCalling() const override { return true; }
    QCoro::Task<Result<ToolCallResponse>> sendMessageWithTools(
        QString message, std::vector<ToolDefinition> tools, std::optional<QString> systemPrompt) override
    {
        messages << message;
        offered.clear();
        for (const ToolDefinition& t : tools) {
            offered << t.name;
        }
        systemPrompts << systemPrompt.value_or(QString());
        co_return next;
    }
    QCoro::Task<Result<QString>> sendToolResult(QString toolCallId, QString toolName, QString content) override
    {
        results << (toolCallId + u'|' + toolName + u'|' + content);
        co_return QStringLiteral("thanks");
    }

    Result<ToolCallResponse> next = ToolCallResponse {};
    QStringList messages;
    QStringList offered;
    QStringList systemPrompts;
    QStringList results;
};

std::vector<ToolDescriptor> tools()
{
    return { { QStringLiteral("WebSearch"), QStringLiteral("Searches the web"),
                 QStringLiteral("{\"query\": \"Search words (string, required)\"}") },
        { QStringLiteral("BrainFileReader"), QStringLiteral("Reads files"), QStringLiteral("{}") } };
}

QString lastUserMessageOf(const QByteArray& body)
{
    const QJsonArray messages = QJsonDocument::fromJson(body).object().value(QStringLiteral("messages")).toArray();
    return messages.last().toObject().value(QStringLiteral("content")).toString();
}

QString L(const char* text)
{
    return QString::fromUtf8(text);
}

} // namespace

class ToolCallingServiceTest : public ::testing::Test, public ProviderFixtureBase
{
protected:
    std::shared_ptr<NativeProvider> native()
    {
        return std::make_shared<NativeProvider>(environment, BaseAIProvider::Options {}, AIProviderEnum::claude,
            server.url(QStringLiteral("/v1/chat/completions")));
    }
};

TEST_F(ToolCallingServiceTest, NativeSelectionReadsTheCallOrTheDirectAnswer)
{
    auto provider = native();
    ToolCallingService service(provider, tools());
    ASSERT_TRUE(service.usesNativeToolCalling());

    struct Case
    {
        const char* name;
        ToolCallResponse response;
        std::optional<ToolSelectionResult> expected;
    };
    const Case cases[] = {
        { "call and text: the call wins",
            { ToolCallResult { L("c1"), L("WebSearch"), L("{\"query\":\"x\"}"), std::nullopt }, L("ignored") },
            ToolSelectionResult { L("WebSearch"), L("{\"query\":\"x\"}"), L("Using WebSearch to gather information"),
                L("c1"), std::nullopt } },
        { "an empty thought stays empty", { ToolCallResult { L("c2"), L("Other"), L("{}"), QString() }, std::nullopt },
            ToolSelectionResult { L("Other"), L("{}"), QString(), L("c2"), std::nullopt } },
        { "a direct answer", { std::nullopt, L("Paris.") },
            ToolSelectionResult { L("none"), QString(), QString(), std::nullopt, L("Paris.") } },
        { "neither", { std::nullopt, QString() }, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        provider->next = c.response;
        const auto result = awaitResult(
            service.selectToolWithParameters(QStringLiteral("q"), QStringLiteral("sys"), QString(), QString()));
        ASSERT_EQ(result.has_value(), c.expected.has_value());
        if (result) {
            EXPECT_EQ(result->toolName, c.expected->toolName);
            EXPECT_EQ(result->parameters, c.expected->parameters);
            EXPECT_EQ(result->thought, c.expected->thought);
            EXPECT_EQ(result->toolCallId, c.expected->toolCallId);
            EXPECT_EQ(result->directResponse, c.expected->directResponse);
            EXPECT_EQ(result->hasDirectResponse(), c.expected->toolName == u"none");
        }
    }
    // The last call id survives a direct answer and is the one results are sent back under.
    EXPECT_EQ(service.lastToolCallId(), QStringLiteral("c2"));
    EXPECT_EQ(programText::unmarked(provider->messages.first()),
        QStringLiteral("Question: q\n\nSelect the appropriate tool and provide parameters to answer the question. If "
                       "you have enough information to answer, respond without using a tool."));
    EXPECT_EQ(
        awaitResult(service.sendToolResult(QStringLiteral("Other"), QStringLiteral("42"))), QStringLiteral("thanks"));
    EXPECT_EQ(provider->results, QStringList { QStringLiteral("c2|Other|42") });

    provider->next = ToolCallResponse {};
    awaitResult(service.selectToolWithParameters(
        QStringLiteral("q"), QStringLiteral("sys"), QStringLiteral("step 1"), QStringLiteral("we talked")));
    EXPECT_TRUE(
        programText::unmarked(provider->messages.last())
            .startsWith(u"Question: q\n\nConversation context:\nwe talked\n\nPrevious steps:\nstep 1\n\nSelect"));

    service.removeTools({ QStringLiteral("BrainFileReader"), QStringLiteral("Nothing") });
    awaitResult(service.selectToolWithParameters(QStringLiteral("q"), QString(), QString(), QString()));
    EXPECT_EQ(provider->offered, QStringList { QStringLiteral("WebSearch") });
    EXPECT_FALSE(service.hasTool(QStringLiteral("BrainFileReader")));

    provider->next = Result<ToolCallResponse>(toolCallingError::httpFailure(500, QStringLiteral("down")));
    const auto failed = async_test::waitForOutcome(
        service.selectToolWithParameters(QStringLiteral("q"), QString(), QString(), QString()));
    EXPECT_EQ(failed.appError().message(), QStringLiteral("Invalid tool call response: HTTP 500: down"));
}

TEST_F(ToolCallingServiceTest, WithoutNativeCallingTwoPlainRequestsChooseTheToolAndItsInput)
{
    struct Case
    {
        const char* name;
        QString selection;
        QString parameters;
        std::optional<QString> tool; // none = no result
        QString expectedParameters;
        bool toolNotFound = false;
    };
    const Case cases[] = {
        { "fenced selection, prose around the input",
            QStringLiteral("```json\\n{\\\"tool\\\": \\\"WebSearch\\\", \\\"needsFinalAnswer\\\": false}\\n```"),
            QStringLiteral("Here you go {\\\"query\\\": {\\\"a\\\": 1}} enjoy"), QStringLiteral("WebSearch"),
            QStringLiteral("{\"query\": {\"a\": 1}}") },
        { "unclosed input", QStringLiteral("{\\\"tool\\\": \\\"WebSearch\\\", \\\"thought\\\": \\\"t\\\"}"),
            QStringLiteral("{ \\\"query\\\": "), QStringLiteral("WebSearch"), QStringLiteral("{}") },
        { "None in any case", QStringLiteral("{\\\"tool\\\": \\\"None\\\"}"), QString(), std::nullopt, QString() },
        { "final answer", QStringLiteral("{\\\"tool\\\": \\\"WebSearch\\\", \\\"needsFinalAnswer\\\": true}"),
            QString(), std::nullopt, QString() },
        { "prose", QStringLiteral("I would search"), QString(), std::nullopt, QString() },
        { "invalid JSON", QStringLiteral("{tool: WebSearch}"), QString(), std::nullopt, QString() },
        { "letter case matters", QStringLiteral("{\\\"tool\\\": \\\"websearch\\\"}"), QString(), std::nullopt,
            QString(), true },
    };
    int index = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One path per case on the fixture's server: a server per case would wait out the
        // client's kept-alive connections when it stops.
        const QString path = QStringLiteral("/case%1/v1/chat/completions").arg(++index);
        auto target = provider(AIProviderEnum::groq);
        target->m_endpoint = server.url(path);
        server.on("POST", path, ScriptedResponse::json(wholeReply(c.selection)));
        server.on("POST", path, ScriptedResponse::json(wholeReply(c.parameters)));
        ToolCallingService service(target, tools());
        EXPECT_FALSE(service.usesNativeToolCalling());
        const auto outcome = async_test::waitForOutcome(service.selectToolWithParameters(
            QStringLiteral("find tides"), QStringLiteral("Agent rules"), QString(), QStringLiteral("context")));
        if (c.toolNotFound) {
            EXPECT_EQ(outcome.appError().message(), QStringLiteral("Tool 'websearch' not found in available tools"));
            continue;
        }
        ASSERT_FALSE(outcome.failed());
        const std::optional<ToolSelectionResult>& result = *outcome.value;
        ASSERT_EQ(result.has_value(), c.tool.has_value());
        const auto requests = server.requestsTo("POST", path);
        const QString prompt = lastUserMessageOf(requests[0].body);
        EXPECT_EQ(prompt,
            QStringLiteral("Question: find tides\n\nTools:\n- WebSearch: Searches the web\n- BrainFileReader: Reads "
                           "files\n\nResponse: {\"thought\": \"reasoning\", \"tool\": \"ToolName\", "
                           "\"needsFinalAnswer\": false/true}"));
        if (!result) {
            EXPECT_EQ(requests.size(), 1u);
            continue;
        }
        EXPECT_EQ(result->toolName, *c.tool);
        EXPECT_EQ(result->parameters, c.expectedParameters);
        ASSERT_EQ(requests.size(), 2u);
        EXPECT_TRUE(lastUserMessageOf(requests[1].body)
                        .contains(u"Tool Schema:\n{\"query\": \"Search words (string, required)\"}\n\nGenerate"));
    }
}

TEST_F(ToolCallingServiceTest, ForcedFallbackReturnsToolResultsUnchanged)
{
    ToolCallingService service(native(), tools(), true);
    EXPECT_FALSE(service.usesNativeToolCalling());
    EXPECT_EQ(awaitResult(service.sendToolResult(QStringLiteral("WebSearch"), QStringLiteral("as is"))),
        QStringLiteral("as is"));

    ToolCallingService nativeService(native(), tools());
    EXPECT_EQ(async_test::waitForOutcome(nativeService.sendToolResult(QStringLiteral("WebSearch"), QStringLiteral("x")))
                  .appError()
                  .message(),
        QStringLiteral("Invalid tool call response: No tool call ID available"));
    EXPECT_EQ(nativeService.availableToolNames(),
        (QStringList { QStringLiteral("WebSearch"), QStringLiteral("BrainFileReader") }));
}

TEST(ToolCallingJson, ExtractsTheFirstBalancedObject)
{
    struct Case
    {
        const char* text;
        std::optional<const char*> json;
    };
    const Case cases[] = {
        { "prose {\"a\": {\"b\": 1}} more {\"c\": 2}", "{\"a\": {\"b\": 1}}" },
        { "```json\n{\"x\": 1}\n``` {\"y\": 2}", "{\"x\": 1}" },
        // Braces inside strings count like any other.
        { "```\n{\"x\": \"}\"}\n```", "{\"x\": \"}" },
        { "no braces", std::nullopt },
        { "{ unclosed", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const auto found = ToolCallingService::extractJSON(QString::fromUtf8(c.text));
        ASSERT_EQ(found.has_value(), c.json.has_value());
        if (found) {
            EXPECT_EQ(*found, QString::fromUtf8(*c.json));
        }
    }
    const auto selection = ToolCallingService::parseSelection(QStringLiteral("{\"tool\": \"X\"}"));
    ASSERT_TRUE(selection);
    EXPECT_TRUE(selection->thought.isEmpty());
    EXPECT_FALSE(selection->needsFinalAnswer);
}
