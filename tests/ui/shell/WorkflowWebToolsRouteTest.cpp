// A workflow's "Web Fetch" step reads pages with the program's web reader, the one the agent's web
// tools read with: a page on this computer is read when the user typed its address for the run or
// its host in the settings, and refused, with that reason, when only an agent wrote it.

#include "app/AppDelegate.h"
#include "app/WorkflowWiring.h"
#include "program/Program.h"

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
        shell = std::make_unique<corvane::Program>(*application, AppEnvironment::compose(std::move(machine)));
        QObject::connect(
            &shell->delegate(), &AppDelegate::didFinishLaunching, application, [this] { launched = true; });
        shell->shell().start();
    }

    /// The content of a "Web Fetch" step given `input` in a run the user started with `typed`,
    /// through the program's own tool services.
    QString fetch(const QString& input, const QString& typed)
    {
        const WorkflowRunServices run = shell->delegate().workflowWiring().workflowRunServices();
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
            ToolCall { agent, input, {}, WorkflowContext(typed, QStringLiteral("Active")), true, CancelToken() }));
        return result.ok() ? result->content : QStringLiteral("failed: ") + result.error().message();
    }

    ~Program() { program_over_home::waitForQuietSecrets(*doubles.secrets); }

    QTemporaryDir home;
    TestPlatformServices doubles = makeTestPlatformServices();
    std::unique_ptr<corvane::Program> shell;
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

    const QString asked = QStringLiteral("When is high water? ") + address;
    {
        // The host typed in the settings: read, whoever wrote the address.
        Program typed({ server.baseUrl().host() }, server.baseUrl());
        ASSERT_TRUE(async_test::processEventsUntil([&] { return typed.launched; }));
        const QString content = typed.fetch(address, QStringLiteral("When is high water?"));
        EXPECT_TRUE(content.startsWith(QStringLiteral("Content from ") + address + QStringLiteral(":\n\n")))
            << content.toStdString();
        EXPECT_TRUE(content.contains(QStringLiteral("High water at noon, low water at six in the evening.")))
            << content.toStdString();
    }
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/tides")).size(), 1u);

    Program untyped({}, server.baseUrl());
    ASSERT_TRUE(async_test::processEventsUntil([&] { return untyped.launched; }));
    // The address the user typed for the run: read, as the brain's Add URL reads it.
    const QString content = untyped.fetch(address, asked);
    EXPECT_TRUE(content.contains(QStringLiteral("High water at noon, low water at six in the evening.")))
        << content.toStdString();
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/tides")).size(), 2u);
    // Written only by an agent: this computer is never asked, and the step says why it failed
    // rather than pass the failure on as the page.
    EXPECT_EQ(untyped.fetch(address, QStringLiteral("When is high water?")),
        QStringLiteral("failed: The page could not be read: Pages on this computer or the local network are read "
                       "only when you type their address."));
    EXPECT_EQ(server.requestsTo("GET", QStringLiteral("/tides")).size(), 2u);
}

} // namespace workflow_web_route_test
} // namespace corvane::ui
