#include "workflow/tools/APICallsToolLogic.h"
#include "workflow/tools/AgentDiagramTool.h"
#include "workflow/tools/ExportToolLogic.h"
#include "workflow/tools/ToneToolLogic.h"
#include "workflow/tools/WebSearchLogic.h"
#include "workflow/tools/YouTubeToolLogic.h"

#include "WorkflowTestSupport.h"
#include "foundation/HttpClient.h"
#include "redaction/BrainDirectory.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace corvane;
using namespace corvane::workflow_test;
using async_test::awaitResult;

namespace workflow_workflow_writing_tools_test {

/// A model that answers with a fixed text and records what it was asked.
class PromptRecorder : public WorkflowModelCall
{
public:
    // Returned unchanged for every call; a test that needs a particular reply sets it before it
    // runs the tool.
    QString answer = QStringLiteral("answer");
    QStringList systems;
    QStringList prompts;
    // The usage of 11 and 5 tokens is fixed, so a tool that passes usage on shows 11 prompt
    // tokens, while a tool that asks no model shows 0.
    QCoro::Task<Result<ModelReply>> complete(QString system, QString prompt, CancelToken) override
    {
        systems.append(system);
        prompts.append(prompt);
        co_return ModelReply { answer, { 11, 5 } };
    }
};

/// A web search and page reader over fixed hits and page texts, recording what was asked.
struct ScriptedWeb
{
    QStringList hits;
    // When set, each search fails with this error, but its query and scope are still recorded.
    std::optional<AppError> searchFailure;
    QStringList queries;
    /// The redaction setting each query left under.
    QStringList scopes;
    QStringList pagesRead;

    // Both callbacks capture `this`, so the struct must stay in place and outlive every tool built
    // from the returned services.
    ToolServices services()
    {
        ToolServices services;
        // The site is folded into the recorded query: `solar` with site `news.example` is stored
        // as `solar site:news.example`, and an empty site adds nothing.
        services.searchWeb = [this](QString query, QString site, QString scope, std::optional<QString>,
                                 CancelToken) -> QCoro::Task<Result<QStringList>> {
            scopes.append(scope);
            // As the engine gets it.
            queries.append(site.isEmpty() ? query : query + QStringLiteral(" site:") + site);
            if (searchFailure) {
                // The task's return moves what it is given: hand over copies of the script.
                co_return AppError(*searchFailure);
            }
            co_return QStringList(hits);
        };
        services.readPage = [this](QUrl url, bool, CancelToken) -> QCoro::Task<Result<QString>> {
            // Recorded before the path is looked at, so a page that fails to load still counts as
            // read.
            pagesRead.append(url.toString());
            if (url.path() == u"/broken") {
                co_return AppError(QStringLiteral("Web"), 1, QStringLiteral("gone"));
            }
            co_return QString(QStringLiteral("text of ") + url.path());
        };
        // The YouTube tool builds its site filter from this host, which is why its queries end in
        // ` site:videos.example/watch`.
        services.videoHost = QStringLiteral("videos.example");
        return services;
    }
};

// Builds the context from the input first and only then moves the input into the call, so both
// hold the same text. Tests that need other brain settings change `context` on the returned call.
ToolCall toolCall(Agent agent, QString input)
{
    WorkflowContext context(input, QStringLiteral("Active"));
    return ToolCall { std::move(agent), std::move(input), {}, context, true, CancelToken() };
}

// Drops whatever actions `makeAgent` supplied and appends the given ones, using the current list
// size as each position: 0, 1, 2 and so on. An empty list gives an agent without actions, which
// the tests use for each tool's nothing-to-do answer.
Agent agentOf(AgentTool tool, QList<std::pair<ActionType, JSONDictionary>> actions)
{
    Agent agent = makeAgent(QStringLiteral("agent"), 0, tool);
    agent.actions.clear();
    for (auto& [type, configuration] : actions) {
        AgentAction action = makeAction(QStringLiteral("act"), agent.actions.size(), configuration);
        // `makeAction` is given no type, so it is set here, before the action is copied into the
        // agent.
        action.type = type;
        agent.actions.append(action);
    }
    return agent;
}

// Shorthand for a configuration with a single key; tests that need two keys write the dictionary
// out.
JSONDictionary config(const char* key, JSONValue value)
{
    return { { QString::fromUtf8(key), std::move(value) } };
}

QString section(const QString& prefix, const QString& address, const QString& text)
{
    return prefix + address + QStringLiteral(":\n\n") + text + QStringLiteral("\n\n");
}

/// Joins texts into one string (a string builder would keep references to temporaries).
QString joined(std::initializer_list<QString> parts)
{
    QString text;
    for (const QString& part : parts) {
        text += part;
    }
    return text;
}

} // namespace workflow_workflow_writing_tools_test

using namespace workflow_workflow_writing_tools_test;

TEST(WebSearchToolTest, QueriesReadTheFirstDistinctHitsInTheirOrder)
{
    ScriptedWeb web;
    // The third hit repeats the first and the second cannot be read, so one list covers order,
    // duplicates and a failed page.
    web.hits = { QStringLiteral("https://a.example/one"), QStringLiteral("https://b.example/broken"),
        QStringLiteral("https://a.example/one"), QStringLiteral("https://c.example/three") };
    WebSearchLogic tool(web.services());

    const Agent site = agentOf(AgentTool::webSearch,
        { { ActionType::read,
            { { QStringLiteral("urlPath"), JSONValue::string(QStringLiteral("news.example")) },
                { QStringLiteral("maxArticles"), JSONValue::integer(3) } } } });
    auto result = awaitResult(tool.execute(toolCall(site, QStringLiteral("  \"solar panels\" \n"))));
    ASSERT_TRUE(result.ok());
    // Only the quote characters at the very ends go; blanks and line breaks are the user's.
    EXPECT_EQ(web.queries, QStringList { QStringLiteral("  \"solar panels\" \n site:news.example") });
    // The limit of 3 is applied before duplicates are dropped: the first three hits are one,
    // broken, one, which leaves two pages. The fourth hit is not pulled in to fill the gap.
    EXPECT_EQ(web.pagesRead, (QStringList { web.hits[0], web.hits[1] }));
    // A page that fails keeps its place in the output with an error text, and the step as a whole
    // still succeeds.
    EXPECT_EQ(result->content,
        joined({ section(QStringLiteral("Content from "), web.hits[0], QStringLiteral("text of /one")),
            section(QStringLiteral("Content from "), web.hits[1], QStringLiteral("Error fetching content")) }));
    // The recorded query is the trimmed input without the site filter, unlike the text sent to the
    // search. Its quotes stay because the input begins with blanks and ends with a line break, not
    // with a quote.
    EXPECT_EQ(result->metadata.searchQuery, QStringLiteral("\"solar panels\""));
    EXPECT_EQ(result->tokenUsage.promptTokens, 0);
}

// Covers settings of the wrong kind, counts at and below zero, a failing search, an agent without
// actions and services without a search.
TEST(WebSearchToolTest, ConfigurationKindsCountsAndFailures)
{
    struct Case
    {
        const char* name;
        JSONDictionary configuration;
        QString query;
        qsizetype pages;
    };
    // With five hits on offer, a missing count reads 3 pages, and so does the text `1`, because
    // only an integer counts. Zero and -4 both read no page, yet the search still runs. A site
    // that is a number or empty adds no filter, so every expected query is plain `solar`.
    const QList<Case> cases {
        { "defaults", {}, QStringLiteral("solar"), 3 },
        { "count as text", config("maxArticles", JSONValue::string(QStringLiteral("1"))), QStringLiteral("solar"), 3 },
        { "zero", config("maxArticles", JSONValue::integer(0)), QStringLiteral("solar"), 0 },
        { "negative", config("maxArticles", JSONValue::integer(-4)), QStringLiteral("solar"), 0 },
        { "site as number", config("urlPath", JSONValue::integer(4)), QStringLiteral("solar"), 3 },
        { "empty site", config("urlPath", JSONValue::string(QString())), QStringLiteral("solar"), 3 },
    };
    for (const Case& c : cases) {
        ScriptedWeb web;
        // Five different hits are more than any expected count, so the setting and not the supply
        // decides how many pages are read.
        for (int i = 0; i < 5; ++i) {
            web.hits.append(QStringLiteral("https://h.example/%1").arg(i));
        }
        WebSearchLogic tool(web.services());
        auto result = awaitResult(tool.execute(toolCall(
            agentOf(AgentTool::webSearch, { { ActionType::read, c.configuration } }), QStringLiteral("solar"))));
        ASSERT_TRUE(result.ok()) << c.name;
        EXPECT_EQ(web.queries, QStringList { c.query }) << c.name;
        EXPECT_EQ(web.pagesRead.size(), c.pages) << c.name;
        EXPECT_EQ(result->metadata.searchQuery, QStringLiteral("solar")) << c.name;
    }

    ScriptedWeb web;
    web.searchFailure = AppError(QStringLiteral("WebSearch"), 5, QStringLiteral("bot check"));
    WebSearchLogic tool(web.services());
    // A failed search fails the step and keeps the error's message, whereas a failed page only
    // changes the text of its block.
    auto failed = awaitResult(
        tool.execute(toolCall(agentOf(AgentTool::webSearch, { { ActionType::read, {} } }), QStringLiteral("q"))));
    ASSERT_FALSE(failed.ok());
    EXPECT_EQ(failed.error().message(), QStringLiteral("bot check"));

    // `web` is still set to fail, so a successful result here also shows that no search was tried.
    auto none = awaitResult(tool.execute(toolCall(agentOf(AgentTool::webSearch, {}), QStringLiteral("q"))));
    ASSERT_TRUE(none.ok());
    EXPECT_EQ(none->content, QStringLiteral("No action"));
    EXPECT_FALSE(none->metadata.searchQuery.has_value());
    // The one query comes from the failed search above, which was recorded before the error was
    // returned.
    EXPECT_EQ(web.queries.size(), 1) << "an agent without actions searches nothing";

    // Services with no search callback must lead to a failed result.
    WebSearchLogic offline { ToolServices {} };
    EXPECT_FALSE(awaitResult(
        offline.execute(toolCall(agentOf(AgentTool::webSearch, { { ActionType::read, {} } }), QStringLiteral("q"))))
                     .ok());
}

// Search sends the whole input as one query, line breaks included, while get takes the same input
// line by line. Get does not work on the links that search found, and the two outputs follow each
// other in the order of the actions.
TEST(YouTubeToolTest, SearchAndGetRunInStoredOrderOnTheSameInput)
{
    ScriptedWeb web;
    for (int i = 0; i < 12; ++i) {
        web.hits.append(QStringLiteral("https://videos.example/watch?v=%1").arg(i));
    }
    YouTubeToolLogic tool(web.services());
    // Four lines for get: a web address, an empty line that yields no block, plain words, and an
    // address whose scheme is not a web one.
    const QString input = QStringLiteral("https://videos.example/watch?v=x\n\nrust talks\nftp://files.example/a");
    auto result = awaitResult(tool.execute(
        toolCall(agentOf(AgentTool::youtube, { { ActionType::search, {} }, { ActionType::get, {} } }), input)));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(web.queries, QStringList { input + QStringLiteral(" site:videos.example/watch") });
    // Search keeps ten of the twelve hits, so the links for 10 and 11 are missing from the output.
    const QString links = web.hits.mid(0, 10).join(u'\n');
    const QString prefix = QStringLiteral("Content from YouTube video ");
    EXPECT_EQ(result->content,
        joined({ links, QStringLiteral("\n\n"),
            section(prefix, QStringLiteral("https://videos.example/watch?v=x"), QStringLiteral("text of /watch")),
            section(prefix, QStringLiteral("rust talks"), QStringLiteral("Error fetching content")),
            section(prefix, QStringLiteral("ftp://files.example/a"), QStringLiteral("Error fetching content")) }));
    // Lines that are no web address are never handed to the reader.
    EXPECT_EQ(web.pagesRead, QStringList { QStringLiteral("https://videos.example/watch?v=x") });
    EXPECT_EQ(result->tokenUsage.completionTokens, 0);
}

// Text a step carries from a brain that redacts reaches the search engine under that brain's
// setting, whichever of the two searching tools sends it.
TEST(WebSearchToolTest, TheQueryLeavesUnderTheBrainTheRunSendsUnder)
{
    // Two fresh ids, so a scope that matches can only have come from the brain the case names.
    const QUuid active = QUuid::createUuid();
    const QUuid clients = QUuid::createUuid();
    struct Case
    {
        const char* name;
        std::optional<ActiveBrain> sendsUnder;
        QString scope;
    };
    // With `sendsUnder` empty the scope is the run's active brain id; with it set, that brain's id
    // wins although the active id is still there. The id is written without braces, and the name
    // `Clients` does not appear in the scope.
    const Case cases[] = {
        { "the run's own brain", std::nullopt, active.toString(QUuid::WithoutBraces) },
        { "a stricter brain it read", ActiveBrain(QStringLiteral("Clients"), clients),
            clients.toString(QUuid::WithoutBraces) },
    };
    const Agent search = agentOf(AgentTool::webSearch, { { ActionType::read, {} } });
    const Agent videos = agentOf(AgentTool::youtube, { { ActionType::search, {} } });
    for (const Case& c : cases) {
        ScriptedWeb web;
        web.hits = { QStringLiteral("https://a.example/one") };
        // Both tools share one `web`, so its scopes end up with one entry for each tool.
        for (const Agent& agent : { search, videos }) {
            ToolCall call = toolCall(agent, QStringLiteral("Ann Lee"));
            call.context.activeBrainId = active;
            call.context.sendsUnder = c.sendsUnder;
            std::unique_ptr<AgentToolLogic> tool;
            if (agent.tool == AgentTool::webSearch) {
                tool = std::make_unique<WebSearchLogic>(web.services());
            } else {
                tool = std::make_unique<YouTubeToolLogic>(web.services());
            }
            ASSERT_TRUE(awaitResult(tool->execute(call)).ok()) << c.name;
        }
        EXPECT_EQ(web.scopes, (QStringList { c.scope, c.scope })) << c.name;
    }
}

// Each tool that sends the step's input to a service other than the model sends it without the
// paths; what the step hands on stays as it was.
TEST(OutsideTextTest, SearchesAndCallsSendNoLocalPath)
{
    // The file name contains a blank, so the cut has to keep `Budget 2025.xlsx` whole and remove
    // just the folders in front of it.
    const QString input = QStringLiteral("Context 1: budget\nSource: /home/ann/Work/Budget 2025.xlsx");
    ScriptedWeb web;
    web.hits = { QStringLiteral("https://a.example/one") };
    for (AgentTool kind : { AgentTool::webSearch, AgentTool::youtube }) {
        std::unique_ptr<AgentToolLogic> tool;
        if (kind == AgentTool::webSearch) {
            tool = std::make_unique<WebSearchLogic>(web.services());
        } else {
            tool = std::make_unique<YouTubeToolLogic>(web.services());
        }
        const Agent agent
            = agentOf(kind, { { kind == AgentTool::webSearch ? ActionType::read : ActionType::search, {} } });
        const Result<ToolResult> result = awaitResult(tool->execute(toolCall(agent, input)));
        ASSERT_TRUE(result.ok());
        if (kind == AgentTool::webSearch) {
            // The trimmed input still holds the full path: the shortening applies to the text sent
            // out, not to the run's own record.
            EXPECT_EQ(result->metadata.searchQuery, input.trimmed()) << "the run's record keeps what it was given";
        }
    }
    // One query from each tool in loop order. The paths are shortened in both, and the YouTube one
    // also carries its site filter.
    EXPECT_EQ(web.queries,
        (QStringList { QStringLiteral("Context 1: budget\nSource: Budget 2025.xlsx"),
            QStringLiteral("Context 1: budget\nSource: Budget 2025.xlsx site:videos.example/watch") }));

    test::ScriptedServer server;
    server.on("POST", QStringLiteral("/hook"), test::ScriptedResponse::json(R"({"ok":true})"));
    HttpClient http;
    // The model is null because a post action does not need one here; `http` is passed by address
    // and so has to outlive `api`.
    APICallsToolLogic api { ToolServices { nullptr, &http } };
    // The body is nothing but the `{{input}}` placeholder, so the bytes the server receives are
    // exactly what the tool puts in for the step's input.
    Agent call = agentOf(AgentTool::api,
        { { ActionType::post,
            { { QStringLiteral("url"), JSONValue::string(server.url(QStringLiteral("/hook")).toString()) },
                { QStringLiteral("body"), JSONValue::string(QStringLiteral("{{input}}")) } } } });
    ASSERT_TRUE(awaitResult(api.execute(toolCall(call, input))).ok());
    const auto posts = server.requestsTo("POST", QStringLiteral("/hook"));
    // Stops the test before `posts[0]` is read when no request arrived.
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_EQ(posts[0].body, QByteArray("Context 1: budget\nSource: Budget 2025.xlsx"));
}

TEST(YouTubeToolTest, RowLimitsUnsupportedActionsAndEmptyAgents)
{
    ScriptedWeb web;
    YouTubeToolLogic tool(web.services());
    QStringList twelve;
    for (int i = 0; i < 12; ++i) {
        twelve.append(QStringLiteral("https://videos.example/v%1").arg(i));
    }
    const QString input = twelve.join(u'\n');
    // All twelve lines are valid addresses, so only the limit restricts the reads: 10 by default,
    // 12 for the integer 12, and 10 again for the text `12`, which is ignored.
    const QList<std::pair<JSONDictionary, qsizetype>> limits {
        { {}, 10 },
        { config("maxRowsToProcess", JSONValue::integer(12)), 12 },
        { config("maxRowsToProcess", JSONValue::string(QStringLiteral("12"))), 10 },
    };
    for (const auto& [configuration, read] : limits) {
        // The recorder is shared between the cases, so without this the second count would include
        // the first case's ten reads.
        web.pagesRead.clear();
        ASSERT_TRUE(awaitResult(
            tool.execute(toolCall(agentOf(AgentTool::youtube, { { ActionType::get, configuration } }), input)))
                        .ok());
        EXPECT_EQ(web.pagesRead.size(), read);
    }

    // One unsupported action fails the whole step, even when it stands behind a supported one.
    auto unsupported = awaitResult(tool.execute(
        toolCall(agentOf(AgentTool::youtube, { { ActionType::get, {} }, { ActionType::transform, {} } }), input)));
    ASSERT_FALSE(unsupported.ok());
    EXPECT_TRUE(isAgentError(unsupported.error(), AgentErrorKind::unsupportedAction));
    EXPECT_EQ(unsupported.error().message(), QStringLiteral("Action type transform not supported by YoutubeTool"));

    // Without actions the tool reports success with a message that quotes the input.
    auto none = awaitResult(tool.execute(toolCall(agentOf(AgentTool::youtube, {}), QStringLiteral("cats"))));
    EXPECT_EQ(none->content, QStringLiteral("No data received from YouTube: cats"));
}

TEST(DiagramToolTest, RequestsWrapTheInputAndTheLastDiagramKindSetsTheSystem)
{
    auto model = std::make_shared<PromptRecorder>();
    AgentDiagramTool tool(ToolServices { model });
    // Part of the expected prompt, compared character for character, so the spelling, the leading
    // blank and the line breaks must match the tool's text exactly.
    const QString request = QStringLiteral(" code exactly following mermaid diargam syntax for :\n\n ");

    ASSERT_TRUE(awaitResult(
        tool.execute(toolCall(agentOf(AgentTool::diagram, { { ActionType::flowchart, {} } }), QStringLiteral("T"))))
                    .ok());
    EXPECT_EQ(model->systems.last(), *AgentDiagramTool::systemPrompt(ActionType::flowchart));
    EXPECT_TRUE(model->systems.last().contains(QStringLiteral("flowchart TD")));
    // The request goes in front of the input and the kind's name on a line after it, with the
    // closing instruction last.
    EXPECT_EQ(model->prompts.last(),
        joined({ QStringLiteral("Create a flowchart"), request, QStringLiteral("T\nflowchart\n"),
            AgentDiagramTool::closingInstruction }));

    ASSERT_TRUE(awaitResult(
        tool.execute(toolCall(agentOf(AgentTool::diagram, { { ActionType::pie, {} } }), QStringLiteral("T"))))
                    .ok());
    // Pie adds neither a request nor its name to the prompt; the input is followed directly by the
    // closing instruction, and the system prompt alone asks for the kind.
    EXPECT_EQ(model->prompts.last(), joined({ QStringLiteral("T"), AgentDiagramTool::closingInstruction }));
    EXPECT_TRUE(model->systems.last().contains(QStringLiteral("pie title")));

    ASSERT_TRUE(awaitResult(
        tool.execute(toolCall(agentOf(AgentTool::diagram, { { ActionType::mindmap, {} }, { ActionType::gantt, {} } }),
            QStringLiteral("T"))))
                    .ok());
    EXPECT_EQ(model->systems.last(), *AgentDiagramTool::systemPrompt(ActionType::gantt));
    // Each action wraps the text the previous one left. Mindmap turns `T` into its request, `T`
    // and a `mindmap` line; gantt then puts its own request before all of that and its name after
    // it. The requests therefore appear in reverse order and the names in stored order, with a
    // single closing instruction at the end.
    EXPECT_EQ(model->prompts.last(),
        joined({ QStringLiteral("Create a gantt diagram"), request, QStringLiteral("Create a mindmap"), request,
            QStringLiteral("T\nmindmap\n\ngantt\n"), AgentDiagramTool::closingInstruction }));

    // Every diagram kind the builder offers has a prompt with an example of its own syntax.
    for (ActionType kind : supportedActions(AgentTool::diagram)) {
        ASSERT_TRUE(AgentDiagramTool::systemPrompt(kind).has_value()) << actionCaseName(kind).toStdString();
    }
    // A type that is no diagram kind gives an empty optional, so callers must check before they
    // dereference it.
    EXPECT_FALSE(AgentDiagramTool::systemPrompt(ActionType::read).has_value());
}

// The words run from w0 to w79, so a limit of 50 keeps w0 to w49 and marks the cut with three
// dots. The kind's name and the closing instruction come after the cut and are not shortened.
TEST(DiagramToolTest, WordLimitsCutTheInputAndKeepTheRequest)
{
    auto model = std::make_shared<PromptRecorder>();
    AgentDiagramTool tool(ToolServices { model });
    QStringList words;
    for (int i = 0; i < 80; ++i) {
        words.append(QStringLiteral("w%1").arg(i));
    }
    ASSERT_TRUE(awaitResult(
        tool.execute(
            toolCall(agentOf(AgentTool::diagram, { { ActionType::graph, config("maxWords", JSONValue::integer(50)) } }),
                words.join(u' '))))
                    .ok());
    EXPECT_TRUE(model->prompts.last().contains(QStringLiteral("w49...\ngraph\n")));
    EXPECT_FALSE(model->prompts.last().contains(QStringLiteral("w50")));
    EXPECT_TRUE(model->prompts.last().endsWith(AgentDiagramTool::closingInstruction));

    auto none = awaitResult(tool.execute(toolCall(agentOf(AgentTool::diagram, {}), QStringLiteral("T"))));
    EXPECT_EQ(none->content, QStringLiteral("No action found"));
    // Still the one prompt from the first call: an agent without actions does not reach the model.
    EXPECT_EQ(model->prompts.size(), 1);
}

TEST(DiagramToolTest, TheAnswerIsTheCodeOfTheLastMermaidFenceBehindTheMarker)
{
    auto model = std::make_shared<PromptRecorder>();
    // The expected content drops both fence lines and the line break before the closing fence, and
    // puts `{{mermaid}}` straight in front of the code.
    model->answer = QStringLiteral("```mermaid\ngraph LR\n  A --> B\n```");
    AgentDiagramTool tool(ToolServices { model });
    auto result = awaitResult(
        tool.execute(toolCall(agentOf(AgentTool::diagram, { { ActionType::graph, {} } }), QStringLiteral("T"))));
    EXPECT_EQ(result->content, QStringLiteral("{{mermaid}}graph LR\n  A --> B"));
    // The model's usage is handed on, here the recorder's fixed 11 prompt tokens.
    EXPECT_EQ(result->tokenUsage.promptTokens, 11);
}

namespace export_tool_test {

/// The chat model as the exports ask it: a fixed rewrite, or a failure, recording the prompts.
class RewriteRecorder : public chat::ExportModel
{
public:
    QStringList prompts;
    /// The redaction scope each rewrite was asked under.
    QStringList scopes;
    // Checked after recording, so a failed rewrite still leaves its prompt and scope in the lists.
    std::optional<AppError> failure;
    QCoro::Task<Result<QString>> complete(QString prompt, ActiveBrain brain, CancelToken) override
    {
        prompts.append(prompt);
        scopes.append(redactionScopeOf(brain.name, brain.id));
        if (failure) {
            co_return *failure;
        }
        co_return QStringLiteral("Shorter body");
    }
};

// A file that cannot be opened gives empty bytes, so a missing export shows up as a failed
// comparison with the expected text.
QByteArray fileBytes(const QUrl& url)
{
    QFile file(url.toLocalFile());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace export_tool_test

using export_tool_test::fileBytes;
using export_tool_test::RewriteRecorder;

TEST(ExportToolTest, EachActionIsOneExportOfTheChatExportAndOnlyFailuresAreListed)
{
    QTemporaryDir root;
    RewriteRecorder model;
    ToolServices services;
    // A subfolder of the temporary directory, which this test does not create itself; the files
    // found in it later are the exports alone.
    services.exports.exportsFolder = root.filePath(QStringLiteral("exports"));
    services.exports.model = &model;
    // No presentation or PDF writer here: those two exports fail and write nothing.
    ExportToolLogic tool(services);
    // The four actions alternate between failing and succeeding, which shows that a failed export
    // does not stop the ones after it. The instruction 3 is a number and is ignored, so the txt
    // export holds the input as it came.
    auto result = awaitResult(tool.execute(
        toolCall(agentOf(AgentTool::exportTool,
                     { { ActionType::keynote, {} }, { ActionType::txt, config("instruction", JSONValue::integer(3)) },
                         { ActionType::pdf, {} },
                         { ActionType::md, config("instruction", JSONValue::string(QStringLiteral("Shorter"))) } }),
            QStringLiteral("body"))));
    ASSERT_TRUE(result.ok());
    // Failures are listed in action order, each starting on a new line, and the two successful
    // exports add no text.
    EXPECT_EQ(result->content, QStringLiteral("\nExport failed for Keynote.\n\nExport failed for PDF."));
    // Must hold before the two entries are indexed below.
    ASSERT_EQ(result->metadata.fileArtifacts.size(), 2);
    const QUrl txt = result->metadata.fileArtifacts[0];
    const QUrl md = result->metadata.fileArtifacts[1];
    EXPECT_EQ(txt.toLocalFile(), QDir(services.exports.exportsFolder).filePath(QStringLiteral("body.txt")));
    EXPECT_EQ(fileBytes(txt), "body");
    // Only the action with a text instruction asks the model, and its file holds the rewrite, named from it.
    EXPECT_EQ(model.prompts, QStringList { QStringLiteral("Shorter. Use markdown formatting when required.\n\nbody") });
    EXPECT_TRUE(md.fileName().startsWith(u"Shorter") && md.fileName().endsWith(u".md")) << md.fileName().toStdString();
    EXPECT_EQ(fileBytes(md), "Shorter body");
    // Exactly the txt and md files: the Keynote and PDF exports left nothing behind, not even an
    // empty file.
    EXPECT_EQ(QDir(services.exports.exportsFolder).entryList(QDir::Files).size(), 2);

    // The same text again: a second file beside the first, never over it.
    auto again = awaitResult(
        tool.execute(toolCall(agentOf(AgentTool::exportTool, { { ActionType::txt, {} } }), QStringLiteral("body"))));
    ASSERT_TRUE(again.ok());
    ASSERT_EQ(again->metadata.fileArtifacts.size(), 1);
    EXPECT_EQ(again->metadata.fileArtifacts[0].fileName(), QStringLiteral("body (2).txt"));

    // A failed rewrite writes no file.
    model.failure = AppError(QStringLiteral("Provider"), 500, QStringLiteral("down"));
    auto failed = awaitResult(tool.execute(
        toolCall(agentOf(AgentTool::exportTool,
                     { { ActionType::md, config("instruction", JSONValue::string(QStringLiteral("x"))) } }),
            QStringLiteral("other"))));
    // A failed rewrite is reported in the text like any other failed export, while the step itself
    // succeeds.
    ASSERT_TRUE(failed.ok());
    EXPECT_EQ(failed->content, QStringLiteral("\nExport failed for MD."));
    EXPECT_TRUE(failed->metadata.fileArtifacts.isEmpty());
    // The three files are `body.txt`, the md file and `body (2).txt` from the steps above.
    EXPECT_EQ(QDir(services.exports.exportsFolder).entryList(QDir::Files).size(), 3);

    // An unsupported type is an error of the whole step, not a line in the list of failures. The
    // model is still set to fail, but the md action has no instruction and so does not ask it.
    auto unsupported = awaitResult(tool.execute(
        toolCall(agentOf(AgentTool::exportTool, { { ActionType::md, {} }, { ActionType::searchBrain, {} } }),
            QStringLiteral("body"))));
    ASSERT_FALSE(unsupported.ok());
    EXPECT_EQ(unsupported.error().message(), QStringLiteral("Action type searchBrain not supported by ExportTool"));

    auto none = awaitResult(tool.execute(toolCall(agentOf(AgentTool::exportTool, {}), QStringLiteral("body"))));
    ASSERT_TRUE(none.ok());
    // Without actions this tool returns empty content, where the web search and diagram tools
    // return a short message.
    EXPECT_TRUE(none->content.isEmpty());
    EXPECT_TRUE(none->metadata.fileArtifacts.isEmpty());
}

// The step's input may be the workflow's brain's text, so its rewrite is redacted under that brain.
TEST(ExportToolTest, ARewriteIsAskedUnderTheWorkflowsBrain)
{
    QTemporaryDir root;
    RewriteRecorder model;
    ToolServices services;
    services.exports.exportsFolder = root.filePath(QStringLiteral("exports"));
    services.exports.model = &model;
    ExportToolLogic tool(services);
    ToolCall call
        = toolCall(agentOf(AgentTool::exportTool,
                       { { ActionType::md, config("instruction", JSONValue::string(QStringLiteral("Shorter"))) } }),
            QStringLiteral("body"));
    // Only the name is set here, and the recorded scope is that name; the search test above sets
    // ids and sees the id instead.
    call.context.activeBrain = QStringLiteral("Clients");
    auto result = awaitResult(tool.execute(std::move(call)));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->metadata.fileArtifacts.size(), 1);
    EXPECT_EQ(model.scopes, QStringList { QStringLiteral("Clients") });
}

// Default services name no folder, and the export then counts as failed: the step succeeds, lists
// TXT and hands on no file.
TEST(ExportToolTest, WithoutAnExportsFolderNothingIsWritten)
{
    ToolServices services;
    ExportToolLogic tool(services);
    auto result = awaitResult(
        tool.execute(toolCall(agentOf(AgentTool::exportTool, { { ActionType::txt, {} } }), QStringLiteral("body"))));
    ASSERT_TRUE(result.ok());
    EXPECT_EQ(result->content, QStringLiteral("\nExport failed for TXT."));
    EXPECT_TRUE(result->metadata.fileArtifacts.isEmpty());
}

TEST(ToneToolTest, GuidanceGoesBeforeTheInputAndOnlyTheInputIsCut)
{
    auto model = std::make_shared<PromptRecorder>();
    ToolServices services { model };
    QStringList toneAsked;
    // Captures `toneAsked` by reference, so the list must live as long as the tool. Any tone but
    // `Formal` gets an empty guidance.
    services.toneGuidance = [&toneAsked](QString tone) {
        toneAsked.append(tone);
        return tone == u"Formal" ? QStringLiteral("Write formally with these words: a b c d e f") : QString();
    };
    ToneToolLogic tool(services);

    auto rewritten = awaitResult(
        tool.execute(toolCall(agentOf(AgentTool::tone,
                                  { { ActionType::process,
                                      { { QStringLiteral("modeSelected"), JSONValue::string(QStringLiteral("Formal")) },
                                          { QStringLiteral("maxWords"), JSONValue::integer(2) } } } }),
            QStringLiteral("one two three"))));
    ASSERT_TRUE(rewritten.ok());
    EXPECT_EQ(rewritten->content, QStringLiteral("answer"));
    EXPECT_EQ(model->systems.last(), ToneToolLogic::systemMessage);
    // The guidance is far longer than the limit of 2 words yet arrives whole, while `one two
    // three` becomes `one two...`.
    EXPECT_EQ(
        model->prompts.last(), QStringLiteral("Write formally with these words: a b c d e f\n\n# Input\none two..."));

    ASSERT_TRUE(awaitResult(
        tool.execute(toolCall(
            agentOf(AgentTool::tone,
                { { ActionType::process, config("modeSelected", JSONValue::string(QStringLiteral("Unknown"))) } }),
            QStringLiteral("text"))))
                    .ok());
    // An unknown tone is no error: the guidance is empty, but the blank line and the `# Input`
    // heading stay.
    EXPECT_EQ(model->prompts.last(), QStringLiteral("\n\n# Input\ntext"));

    // A tone given as a number is treated like a missing one and gives the same message.
    const QList<std::pair<Agent, QString>> faults {
        { agentOf(AgentTool::tone, {}), QStringLiteral("No actions found in the agent.") },
        { agentOf(AgentTool::tone, { { ActionType::process, {} } }), QStringLiteral("No tone selected.") },
        { agentOf(AgentTool::tone, { { ActionType::process, config("modeSelected", JSONValue::integer(1)) } }),
            QStringLiteral("No tone selected.") },
    };
    for (const auto& [agent, message] : faults) {
        auto failed = awaitResult(tool.execute(toolCall(agent, QStringLiteral("text"))));
        ASSERT_FALSE(failed.ok());
        EXPECT_TRUE(isAgentError(failed.error(), AgentErrorKind::invalidConfiguration));
        EXPECT_EQ(failed.error().message(), message);
    }
    // Only the two successful calls reached the model, so all three faults are found before a
    // prompt is sent.
    EXPECT_EQ(model->prompts.size(), 2);
    // The faulty agents did not ask for guidance either, so the list holds just the two tones that
    // were given as text.
    EXPECT_EQ(toneAsked, (QStringList { QStringLiteral("Formal"), QStringLiteral("Unknown") }));
}
