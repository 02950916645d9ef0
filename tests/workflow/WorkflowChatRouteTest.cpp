/*
 * Runs a chat route over workflows that the tests store, and checks what its text stream hands to
 * the chat. A factory gives each agent a fake tool, and these tools write agent names and files to
 * one shared log, so a test can compare what ran with what was streamed. The stream is drained
 * into text pieces plus an optional error. A workflow must be stored before a run names it.
 */
#include "workflow/WorkflowChatRoute.h"
#include "platform/AlertService.h"
#include "workflow/WorkflowRunStorage.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/tools/AgentToolLogic.h"

#include "WorkflowTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

namespace corvane {

namespace workflow_chat_route_test {

using namespace corvane::workflow_test;

/// What the fake tools were given, and which agent fails.
struct ToolLog
{
    QStringList ran;
    // Grows together with ran, so entry i holds the files given to agent ran[i].
    QList<QList<QUrl>> files;
    QString failing;
};

class LoggedTool : public AgentToolLogic
{
public:
    explicit LoggedTool(std::shared_ptr<ToolLog> log)
        : AgentToolLogic(ToolServices {})
        , m_log(std::move(log))
    { }
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override
    {
        // Logged before the failure check, so an agent that fails is still listed in ran.
        m_log->ran << call.agent.name;
        m_log->files << call.files;
        if (call.agent.name == m_log->failing) {
            co_return agentError(AgentErrorKind::processingError, call.agent.name + QStringLiteral(" broke"));
        }
        // The name prefix shows which agent wrote the text that reaches the chat.
        co_return ToolResult { call.agent.name + QStringLiteral(": ") + call.input, { 1, 1 }, {} };
    }

private:
    std::shared_ptr<ToolLog> m_log;
};

class LoggedFactory : public AgentToolFactory
{
public:
    explicit LoggedFactory(std::shared_ptr<ToolLog> log)
        : AgentToolFactory(ToolServices {})
        , m_log(std::move(log))
    { }
    // Ignores the tool kind, so agents of different kinds all write to the same log.
    std::unique_ptr<AgentToolLogic> createTool(AgentTool) const override { return std::make_unique<LoggedTool>(m_log); }

private:
    std::shared_ptr<ToolLog> m_log;
};

struct StreamEnd
{
    QStringList pieces;
    std::optional<AppError> error;
};

QCoro::Task<StreamEnd> readAll(TextStream stream)
{
    StreamEnd end;
    // Both begin and the increment resume the stream, so either can throw. Pieces read before an
    // error stay in the result.
    try {
        auto it = co_await stream.begin();
        while (it != stream.end()) {
            end.pieces << *it;
            co_await ++it;
        }
    } catch (const AppException& e) {
        end.error = e.error();
    }
    co_return end;
}

class WorkflowChatRouteTest : public ::testing::Test
{
protected:
    // Declared first because the storage initialisers below read its path, and members are built
    // in declaration order.
    WorkflowStoreFile file;
    std::shared_ptr<ToolLog> log = std::make_shared<ToolLog>();
    std::shared_ptr<SqliteWorkflowStorage> workflows = std::make_shared<SqliteWorkflowStorage>(file.path);
    ScriptedAlertService alerts;
    std::shared_ptr<BaseAIProvider> lentProvider;
    // Reads the fixture's members when the route calls it, so route is declared after them and
    // destroyed before them.
    WorkflowChatRoute route { [this](std::shared_ptr<BaseAIProvider> provider) {
        lentProvider = provider;
        return WorkflowRunServices { std::make_shared<SqliteWorkflowRunStorage>(file.path),
            std::make_shared<LoggedFactory>(log), workflows, &alerts };
    } };

    // The ASSERT leaves only this helper; the calling test is marked failed but carries on.
    void store(const Workflow& workflow) { ASSERT_TRUE(workflows->createWorkflow(workflow).ok()); }

    StreamEnd run(QStringList names, QStringList files = {})
    {
        return async_test::awaitResult(readAll(route.runWorkflow(
            QStringLiteral("the text"), std::move(names), std::move(files), QStringLiteral("Notes"), nullptr, {})));
    }
};

} // namespace workflow_chat_route_test

using namespace workflow_chat_route_test;

TEST_F(WorkflowChatRouteTest, OnlyTheFinalOutputOfTheFirstTaggedWorkflowReachesTheChat)
{
    store(makeWorkflow(QStringLiteral("Digest"),
        { makeAgent(QStringLiteral("read"), 0),
            makeAgent(QStringLiteral("write"), 1, AgentTool::ai, AgentInputSource::previousAgent) }));
    store(makeWorkflow(QStringLiteral("Other"), { makeAgent(QStringLiteral("other"), 0) }));

    // The path contains a space, which has to survive the change from a plain string to a local
    // file URL.
    const StreamEnd end
        = run({ QStringLiteral("Digest"), QStringLiteral("Other") }, { QStringLiteral("/tmp/a b.txt") });

    ASSERT_FALSE(end.error) << end.error->message().toStdString();
    EXPECT_EQ(log->ran, (QStringList { QStringLiteral("read"), QStringLiteral("write") }));
    // Both agents ran, but the output of the first one must not appear as a piece of its own.
    ASSERT_EQ(end.pieces.size(), 1);
    EXPECT_TRUE(end.pieces.first().startsWith(QStringLiteral("write: "))) << end.pieces.first().toStdString();
    ASSERT_FALSE(log->files.isEmpty());
    EXPECT_EQ(log->files.first(), (QList<QUrl> { QUrl::fromLocalFile(QStringLiteral("/tmp/a b.txt")) }));
}

TEST_F(WorkflowChatRouteTest, AnAgentErrorEndsTheStreamWithNothingYielded)
{
    log->failing = QStringLiteral("middle");
    store(makeWorkflow(QStringLiteral("Three"),
        { makeAgent(QStringLiteral("first"), 0), makeAgent(QStringLiteral("middle"), 1),
            makeAgent(QStringLiteral("last"), 2) }));

    const StreamEnd end = run({ QStringLiteral("Three") });

    EXPECT_TRUE(end.pieces.isEmpty());
    ASSERT_TRUE(end.error);
    // Checks for the tool's text inside the message, so wording around it is allowed.
    EXPECT_TRUE(end.error->message().contains(QStringLiteral("middle broke"))) << end.error->message().toStdString();
    EXPECT_FALSE(log->ran.contains(QStringLiteral("last")));
}

// No tag gives an empty stream without error, while an unknown name gives an error that repeats
// the name. Neither reaches a tool.
TEST_F(WorkflowChatRouteTest, AStreamAlwaysEndsWhenThereIsNothingToRun)
{
    const StreamEnd untagged = run({});
    EXPECT_TRUE(untagged.pieces.isEmpty());
    EXPECT_FALSE(untagged.error);

    const StreamEnd unknown = run({ QStringLiteral("Missing") });
    EXPECT_TRUE(unknown.pieces.isEmpty());
    ASSERT_TRUE(unknown.error);
    EXPECT_TRUE(unknown.error->message().contains(QStringLiteral("Missing")));
    EXPECT_TRUE(log->ran.isEmpty());
}

} // namespace corvane
