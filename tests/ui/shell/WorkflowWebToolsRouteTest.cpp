// A workflow's "Web Fetch" step reads pages with the program's web reader, the one the agent's web
// tools read with: a host the user typed in the settings is read, one they did not type is not.

#include "ui/shell/ApplicationShell.h"

#include "ProgramOverHome.h"
#include "ai/engine/WebSearch.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "workflow/engine/AgentWorkflowManager.h"
#include "workflow/tools/WebToolLogic.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

namespace corvane::ui {
namespace workflow_web_route_test {

/// The program as `main()` composes it, with `typedHosts` typed in the settings beforehand.
struct Program
{
    Program(const QStringList& typedHosts, const QUrl& server)
    {
        auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server);
        machine.defaults->setValue(WebSearchSettings::typedHostsKey, typedHosts);
        shell = std::make_unique<ApplicationShell>(*application, AppEnvironment::compose(std::move(machine)));
        QObject::connect(
            &shell->delegate(), &AppDelegate::didFinishLaunching, application, [this] { launched = true; });
        shell->start();
    }

    /// The content of a "Web Fetch" step given `input`, through the program's own tool services.
    QString fetch(const QString& input)
    {
        const WorkflowRunServices run = shell->delegate().workflowRunServices();
        if (!run.tools) {
            return QStringLiteral("no tools");
        }
        WebToolLogic tool(run.tools->services());
        Agent agent;
        agent.tool = AgentTool::webFetch;
        AgentAction action;
        action.type = ActionType::get;
        agent.actions = { action };
        const Result<ToolResult> result = async_test::awaitResult(tool.execute(
            ToolCall { agent, input, {}, WorkflowContext(input, QStringLiteral("Active")), true, CancelToken() }));
        return result.ok() ? result->content : QStringLiteral("failed: ") + result.error().message();
    }

    ~Program() { program_over_home::waitForQuietSecrets(*doubles.secrets); }

    QTemporaryDir home;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<ApplicationShell> shell;
    bool launched = false;
};

TEST(WorkflowWebToolsRouteTest, AWebFetchStepReadsThroughTheProgramsWebReaderAndItsGuard)
{
    test::ScriptedServer server;
    test::ScriptedResponse page;
    page.headers = { { "Content-Type", "text/html; charset=utf-8" } };
    page.body = "<html><head><title>Tides</title></head><body><article><p>High water at noon, low water at six in "
                "the evening.</p></article></body></html>";
    server.on("GET", QStringLiteral("/tides"), page);
    const QString address = server.url(QStringLiteral("/tides")).toString();

    {
        Program typed({ server.baseUrl().host() }, server.baseUrl());
        ASSERT_TRUE(async_test::processEventsUntil([&] { return typed.launched; }));
        const QString content = typed.fetch(address);
        EXPECT_TRUE(content.startsWith(QStringLiteral("Content from ") + address + QStringLiteral(":\n\n")))
            << content.toStdString();
        EXPECT_TRUE(content.contains(QStringLiteral("High water at noon, low water at six in the evening.")))
            << content.toStdString();
    }
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/tides")).size(), 1u);

    // Without the host typed in the settings, this computer is never asked, and the step with no
    // page to go on fails rather than pass the failure on as the page.
    Program untyped({}, server.baseUrl());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return untyped.launched; }));
    EXPECT_EQ(untyped.fetch(address),
        QStringLiteral("failed: The page could not be fetched. Check its address and run the workflow again."));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/tides")).size(), 1u);
}

} // namespace workflow_web_route_test
} // namespace corvane::ui
