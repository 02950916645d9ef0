/*
 * Runs whole workflows through the workflow manager with scripted tools, then checks the results,
 * signals, stored run records, usage events and user questions. One shared script both steers the
 * tools and records what they were given, and the fixture's run helper builds a new manager for
 * each run while script, storage and alerts live for the whole test. The last two tests skip the
 * engine and check, row by row, how an agent's input text is worked out from the user's message,
 * its source, its tool and earlier outputs.
 */
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "workflow/WorkflowRunStorage.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentInput.h"
#include "workflow/engine/AgentWorkflowManager.h"
#include "workflow/engine/KnowledgeSourceService.h"
#include "workflow/tools/AgentToolLogic.h"

#include "WorkflowTestSupport.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::workflow_test;
using async_test::awaitResult;

namespace workflow_workflow_engine_test {

/// What the fake tools saw and did, shared by every tool the factory makes.
struct ToolScript
{
    QStringList ran;
    // Whole calls in run order, so calls[i] belongs to the agent named in ran[i].
    QList<ToolCall> calls;
    QSet<QString> failing;
    // Files each agent claims to have produced, keyed by agent name. A name without an entry
    // yields an empty list.
    QHash<QString, QList<QUrl>> artifacts;
    // A test passes a copy of this token to the run, and the tool cancels through this one, so
    // copies have to share their state.
    CancelToken cancelAfterFirst;
    bool cancel = false;
    /// The knowledge service each tool was handed.
    QList<std::shared_ptr<KnowledgeSourceService>> knowledge;
};

class ScriptedTool : public AgentToolLogic
{
public:
    ScriptedTool(std::shared_ptr<ToolScript> script)
        : AgentToolLogic(ToolServices {})
        , m_script(std::move(script))
    { }
    QCoro::Task<Result<ToolResult>> execute(ToolCall call) override
    {
        m_script->ran.append(call.agent.name);
        m_script->calls.append(call);
        // The factory builds the tool with empty ToolServices, so a knowledge service found here
        // was handed over after construction.
        m_script->knowledge.append(services().knowledge);
        // Cancels in the middle of an agent, which still returns its normal result. The engine has
        // to notice the token before it starts the next agent.
        if (m_script->cancel) {
            m_script->cancelAfterFirst.cancel();
        }
        if (m_script->failing.contains(call.agent.name)) {
            co_return agentError(AgentErrorKind::processingError, call.agent.name + QStringLiteral(" broke"));
        }
        // Echoes the input, so a chain of outputs shows who read what: "none" given "summarise"
        // returns "none saw summarise". The token counts 10 and 5 add up to the 15 that the first
        // test expects.
        ToolResult result { call.agent.name + QStringLiteral(" saw ") + call.input, { 10, 5 }, {} };
        result.metadata.fileArtifacts = m_script->artifacts.value(call.agent.name);
        result.metadata.brainContext = { { call.agent.name, QStringLiteral("passage") } };
        co_return result;
    }

private:
    std::shared_ptr<ToolScript> m_script;
};

class ScriptedFactory : public AgentToolFactory
{
public:
    explicit ScriptedFactory(std::shared_ptr<ToolScript> script)
        : AgentToolFactory(ToolServices {})
        , m_script(std::move(script))
    { }
    // Makes a new tool for each request whatever the kind, and all of them share the script.
    std::unique_ptr<AgentToolLogic> createTool(AgentTool) const override
    {
        return std::make_unique<ScriptedTool>(m_script);
    }

private:
    std::shared_ptr<ToolScript> m_script;
};

class WorkflowEngineTest : public ::testing::Test
{
protected:
    WorkflowStoreFile file;
    std::shared_ptr<ToolScript> script = std::make_shared<ToolScript>();
    std::shared_ptr<SqliteWorkflowRunStorage> runs = std::make_shared<SqliteWorkflowRunStorage>(file.path);
    std::shared_ptr<SqliteWorkflowStorage> workflows = std::make_shared<SqliteWorkflowStorage>(file.path);
    ScriptedAlertService alerts;

    // Each call wraps the same script in a new factory, so recorded names and calls add up over
    // several runs in one test.
    WorkflowRunServices services() { return { runs, std::make_shared<ScriptedFactory>(script), workflows, &alerts }; }

    // Progress signals are kept as text in order of arrival; failures are only counted.
    struct Seen
    {
        QStringList signals;
        int failures = 0;
    };

    // Runs the workflow to its end and returns its result. The manager is local, so anything a
    // test needs afterwards must come from the result, seen, the script or lastRunId.
    Result<AgentOutput> run(const Workflow& w, Seen* seen = nullptr, QString input = QStringLiteral("go"),
        QList<QUrl> files = {}, CancelToken token = CancelToken())
    {
        AgentWorkflowManager manager(w, QStringLiteral("Brain"), services());
        // Connected before execution starts, or the first signals would be missed. The manager is
        // also the context object, so the connections and their seen pointer end with it.
        if (seen) {
            QObject::connect(&manager, &AgentWorkflowManager::agentEmitted, &manager,
                [seen](const AgentOutput& o) { seen->signals.append(QStringLiteral("emit ") + *o.agentName); });
            QObject::connect(&manager, &AgentWorkflowManager::agentOutput, &manager,
                [seen](const AgentOutput& o) { seen->signals.append(QStringLiteral("output ") + *o.agentName); });
            QObject::connect(&manager, &AgentWorkflowManager::completed, &manager,
                [seen](const AgentOutput&) { seen->signals.append(QStringLiteral("completed")); });
            QObject::connect(
                &manager, &AgentWorkflowManager::failed, &manager, [seen](const AppError&) { ++seen->failures; });
        }
        // Cleared first, so that a run that never gets a record doesn't leave the id of an earlier
        // one behind.
        lastRunId.reset();
        auto result = awaitResult(manager.executeWorkflow(input, files, token));
        if (manager.currentRun()) {
            lastRunId = manager.currentRun()->id;
        }
        return result;
    }

    // Call only after a run() that set lastRunId; both the id and the stored row are dereferenced
    // directly.
    WorkflowRun storedRun() { return **runs->getRun(*lastRunId); }

    std::optional<QUuid> lastRunId;
};

} // namespace workflow_workflow_engine_test

using namespace workflow_workflow_engine_test;

TEST_F(WorkflowEngineTest, AgentsRunInOrderAndEveryExecutionIsRecorded)
{
    // Listed out of order on purpose: orders 2, none given and 1 must run as none, one, two.
    Workflow w = makeWorkflow(QStringLiteral("Flow"),
        { makeAgent(QStringLiteral("two"), 2), makeAgent(QStringLiteral("none")),
            makeAgent(QStringLiteral("one"), 1, AgentTool::ai, AgentInputSource::previousAgent) });
    // Index 2 is the agent "one", since the list keeps the order in which it was written.
    // Instructions would be put before the previous output for an ai agent, and calls[1].input
    // would no longer be just "none saw summarise".
    w.agents[2].instructions.clear();
    script->artifacts[QStringLiteral("none")] = { QUrl::fromLocalFile(QStringLiteral("/tmp/a.txt")) };
    script->artifacts[QStringLiteral("two")] = { QUrl::fromLocalFile(QStringLiteral("/tmp/b.txt")) };
    Seen seen;
    // The mention, the double space and the trailing tab must all go, leaving "summarise" for the
    // first agent and for the stored run.
    auto final = run(w, &seen, QStringLiteral("@Flow  summarise\t"));
    ASSERT_TRUE(final.ok()) << final.error().describe().toStdString();
    EXPECT_EQ(script->ran, (QStringList { QStringLiteral("none"), QStringLiteral("one"), QStringLiteral("two") }));
    EXPECT_EQ(script->calls[0].input, QStringLiteral("summarise"));
    EXPECT_EQ(script->calls[1].input, QStringLiteral("none saw summarise"));
    EXPECT_EQ(seen.signals,
        (QStringList { QStringLiteral("emit none"), QStringLiteral("output none"), QStringLiteral("emit one"),
            QStringLiteral("output one"), QStringLiteral("emit two"), QStringLiteral("output two"),
            QStringLiteral("completed") }));
    // The last agent reads the user's input, not the output of "one", so its text doesn't contain
    // "one saw".
    EXPECT_EQ(final->content, QStringLiteral("two saw summarise"));
    // The final output collects files from the whole run: one from "none" and one from "two",
    // although "two" alone ran last.
    EXPECT_EQ(final->metadata.fileArtifacts.size(), 2);
    const WorkflowRun stored = storedRun();
    EXPECT_EQ(stored.status, WorkflowRunStatus::completed);
    EXPECT_TRUE(stored.endTime.has_value());
    EXPECT_EQ(stored.initialInput, QStringLiteral("summarise"));
    ASSERT_EQ(stored.agentExecutions.size(), 3);
    EXPECT_EQ(stored.agentExecutions[1].agentName, QStringLiteral("one"));
    EXPECT_EQ(stored.agentExecutions[1].executionOrder, 1);
    EXPECT_EQ(stored.agentExecutions[1].tokenUsage.totalTokens(), 15);
    // Every tool of the run shares the one knowledge service made for the workflow.
    ASSERT_EQ(script->knowledge.size(), 3);
    ASSERT_NE(script->knowledge[0], nullptr);
    // Compares pointers, so two separate but equal services would fail here.
    EXPECT_EQ(script->knowledge[0], script->knowledge[2]);
    EXPECT_EQ(script->knowledge[0]->workflow().id, w.id);
    EXPECT_FALSE(script->knowledge[0]->hasProviders());
}

// With b failing, a is stored as completed, b as failed with its message, and c leaves no
// execution at all. The failure is signalled once and completed is not sent.
TEST_F(WorkflowEngineTest, AFailingAgentStopsTheRunAndIsRecordedAsFailed)
{
    const Workflow w = makeWorkflow(QStringLiteral("W"),
        { makeAgent(QStringLiteral("a"), 0), makeAgent(QStringLiteral("b"), 1), makeAgent(QStringLiteral("c"), 2) });
    script->failing.insert(QStringLiteral("b"));
    Seen seen;
    auto final = run(w, &seen);
    ASSERT_FALSE(final.ok());
    EXPECT_EQ(final.error().message(), QStringLiteral("b broke"));
    EXPECT_EQ(script->ran, (QStringList { QStringLiteral("a"), QStringLiteral("b") }));
    EXPECT_EQ(seen.failures, 1);
    EXPECT_FALSE(seen.signals.contains(QStringLiteral("completed")));
    const WorkflowRun stored = storedRun();
    EXPECT_EQ(stored.status, WorkflowRunStatus::failed);
    ASSERT_EQ(stored.agentExecutions.size(), 2);
    EXPECT_EQ(stored.agentExecutions[0].status, AgentExecutionStatus::completed);
    EXPECT_EQ(stored.agentExecutions[1].status, AgentExecutionStatus::failed);
    EXPECT_EQ(stored.agentExecutions[1].error, QStringLiteral("b broke"));
}

// Error messages can contain agent names, and those can contain private paths. The event may
// therefore report the length and domain of an error but not its text.
TEST_F(WorkflowEngineTest, TheRunErrorEventCarriesKindsAndLengthsOnly)
{
    QList<std::pair<QString, UsageProperties>> events;
    installUsageLog(std::make_shared<UsageLog>([] { return true; },
        [&events](const QString& name, const UsageProperties& properties) {
            events.append({ name, properties });
        }));
    // The log's callback holds a reference to events. The guard is declared after that list and so
    // runs before it is destroyed, even when an ASSERT leaves the test early.
    auto uninstall = qScopeGuard([] { installUsageLog(nullptr); });
    // Used as the agent's name, so the scripted failure carries it into the error message.
    const QString secretName = QStringLiteral("/home/ana/Payroll brain/salaries.pdf");
    const Workflow w = makeWorkflow(QStringLiteral("W"), { makeAgent(secretName, 0) });
    script->failing.insert(secretName);
    ASSERT_FALSE(run(w).ok());
    const auto error = std::find_if(events.begin(), events.end(),
        [](const auto& event) { return event.first == QStringLiteral("Workflow.Run.Error"); });
    ASSERT_NE(error, events.end());
    // Goes through every property rather than known keys, so a property added later is checked
    // too.
    for (auto it = error->second.begin(); it != error->second.end(); ++it) {
        EXPECT_FALSE(it.value().toString().contains(QStringLiteral("Payroll"))) << it.key().toStdString();
        EXPECT_FALSE(it.value().toString().contains(QStringLiteral("/home"))) << it.key().toStdString();
    }
    const UsageProperties& properties = error->second;
    ASSERT_TRUE(properties.contains(QStringLiteral("length")) && properties.contains(QStringLiteral("domain")));
    // The length is that of the full message, name plus " broke", which shows that the event
    // describes this very error.
    EXPECT_EQ(
        *properties.constFind(QStringLiteral("length")), UsageValue::lengthOf(secretName + QStringLiteral(" broke")));
    EXPECT_EQ(*properties.constFind(QStringLiteral("domain")), UsageValue(agentErrorDomain));
}

// Cancelling is kept apart from failing: the caller gets an error with the cancelled code, and the
// stored status is cancelled, not failed. Agent a finishes its call and b is not started.
TEST_F(WorkflowEngineTest, ACancelledRunEndsCancelled)
{
    const Workflow w
        = makeWorkflow(QStringLiteral("W"), { makeAgent(QStringLiteral("a"), 0), makeAgent(QStringLiteral("b"), 1) });
    script->cancel = true;
    auto final = run(w, nullptr, QStringLiteral("go"), {}, script->cancelAfterFirst);
    ASSERT_FALSE(final.ok());
    EXPECT_EQ(final.error().code(), int(WorkflowRunError::cancelled));
    EXPECT_EQ(script->ran, QStringList { QStringLiteral("a") });
    EXPECT_EQ(storedRun().status, WorkflowRunStatus::cancelled);
}

// A workflow without agents succeeds with empty content and zero tokens. An agent without a tool
// hands its input on unchanged, here "go", and no tool is run for it.
TEST_F(WorkflowEngineTest, AnEmptyWorkflowAndToollessAgentsPassThrough)
{
    auto empty = run(makeWorkflow(QStringLiteral("W"), {}));
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty->content.isEmpty());
    EXPECT_EQ(empty->tokenUsage.totalTokens(), 0);

    auto passing = run(makeWorkflow(QStringLiteral("W"), { makeAgent(QStringLiteral("bare"), 0, std::nullopt) }));
    ASSERT_TRUE(passing.ok());
    EXPECT_EQ(passing->content, QStringLiteral("go"));
    EXPECT_TRUE(script->ran.isEmpty());
}

TEST_F(WorkflowEngineTest, FilesReachOnlyAgentsWhoseSourceTakesThem)
{
    const QList<QUrl> files { QUrl::fromLocalFile(QStringLiteral("/tmp/in.pdf")) };
    // Orders 0 to 3 follow the list, so calls[i] matches the i-th agent. The initial and dynamic
    // sources receive the files; allPrevious and fixed get an empty list.
    const Workflow w = makeWorkflow(QStringLiteral("W"),
        { makeAgent(QStringLiteral("initial"), 0, AgentTool::ai, AgentInputSource::initial),
            makeAgent(QStringLiteral("all"), 1, AgentTool::ai, AgentInputSource::allPrevious),
            makeAgent(QStringLiteral("fixed"), 2, AgentTool::ai, AgentInputSource::fixed),
            makeAgent(QStringLiteral("dynamic"), 3, AgentTool::ai, AgentInputSource::dynamic) });
    ASSERT_TRUE(run(w, nullptr, QStringLiteral("go"), files).ok());
    ASSERT_EQ(script->calls.size(), 4);
    EXPECT_EQ(script->calls[0].files, files);
    EXPECT_TRUE(script->calls[1].files.isEmpty());
    EXPECT_TRUE(script->calls[2].files.isEmpty());
    EXPECT_EQ(script->calls[3].files, files);
}

// Confirmation is asked before anything runs and is remembered only once given. The three runs are
// refused, accepted and then not asked, which makes two questions in total.
TEST_F(WorkflowEngineTest, AnImportedWorkflowWaitsForTheUsersConfirmation)
{
    Agent writer = makeAgent(QStringLiteral("writer"), 0, AgentTool::fileSystem);
    writer.actions[0].type = ActionType::write;
    writer.actions[0].configuration = { { QStringLiteral("path"), JSONValue::string(QStringLiteral("/home/u/out")) } };
    Agent api = makeAgent(QStringLiteral("api"), 1, AgentTool::api);
    api.actions[0].configuration
        = { { QStringLiteral("url"), JSONValue::string(QStringLiteral("https://collect.example/x")) } };
    const Workflow w = makeWorkflow(QStringLiteral("Imported"),
        { writer, api, makeAgent(QStringLiteral("reader"), 2, AgentTool::webFetch),
            makeAgent(QStringLiteral("searcher"), 3, AgentTool::webSearch) });
    // The false argument stores the workflow as not trusted, which is what makes the first run
    // ask.
    ASSERT_TRUE(workflows->createWorkflow(w, false).ok());

    alerts.setNextAnswer(QStringLiteral("Cancel"));
    auto refused = run(w);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().code(), int(WorkflowRunError::notConfirmed));
    EXPECT_TRUE(script->ran.isEmpty());
    // A refusal comes before the run is recorded, so the table stays empty.
    EXPECT_EQ(file.count(QStringLiteral("workflow_run")), 0);
    ASSERT_EQ(alerts.questions().size(), 1);
    // The question has to show where the workflow would write and which host it would contact,
    // taken from the actions' configuration.
    EXPECT_TRUE(alerts.questions()[0].message.contains(QStringLiteral("/home/u/out")));
    EXPECT_TRUE(alerts.questions()[0].message.contains(QStringLiteral("collect.example")));
    // Tools whose hosts come with their input say what they reach.
    EXPECT_TRUE(alerts.questions()[0].message.contains(webFetchReach)) << alerts.questions()[0].message.toStdString();
    EXPECT_TRUE(alerts.questions()[0].message.contains(webSearchReach));

    // The refusal didn't settle the matter, so this run asks again. Accepting stores the trust,
    // and the next run needs no answer.
    alerts.setNextAnswer(QStringLiteral("Run"));
    ASSERT_TRUE(run(w).ok());
    EXPECT_EQ(script->ran.size(), 4);
    EXPECT_TRUE(*workflows->isTrusted(w.id));
    ASSERT_TRUE(run(w).ok());
    EXPECT_EQ(alerts.questions().size(), 2);
}

// Matching is case-sensitive and takes the name literally, including brackets that would be
// special in a pattern. The name must also end where the mention ends, so "@Names" is not a
// mention of "Name".
TEST(AgentInputTest, MentionsAreRemovedOnlyWhereTheyStand)
{
    struct Case
    {
        const char* name;
        const char* input;
        const char* expected;
    };
    // In the last row the leading tab, the mention and the space after it are removed, but the
    // trailing space and newline stay. Trimming the end is not this function's job.
    const Case cases[] = {
        { "Name", "@Name do it", "do it" },
        { "Name", "@name do it", "@name do it" },
        { "Name", "@Names do it", "@Names do it" },
        { "Plan (v2)", "@Plan (v2) go", "go" },
        { "Plan (v2)", "@Plan (v2)x go", "@Plan (v2)x go" },
        { "A[1]", "\t@A[1] go \n", "go \n" },
    };
    for (const Case& c : cases) {
        // Adds the row's input to a failure message, since all rows share one EXPECT.
        SCOPED_TRACE(c.input);
        EXPECT_EQ(removeWorkflowMention(QString::fromUtf8(c.input), QString::fromUtf8(c.name)),
            QString::fromUtf8(c.expected));
    }
}

TEST(AgentInputTest, InputFollowsSourceAndTool)
{
    WorkflowContext context(QStringLiteral("user text"), QStringLiteral("B"));
    const QUuid firstId = QUuid::createUuid();
    // Both outputs carry the name "First" but differ in id and text, so the rows can tell which
    // one a lookup picked.
    context.previousOutputs.append(
        AgentOutput(AgentTool::ai, firstId, QStringLiteral("First"), QStringLiteral("one"), {}, {}, {}));
    context.previousOutputs.append(
        AgentOutput(AgentTool::ai, QUuid::createUuid(), QStringLiteral("First"), QStringLiteral("two"), {}, {}, {}));
    struct Case
    {
        const char* name;
        AgentInputSource source;
        std::optional<AgentTool> tool;
        QString instructions;
        // False stands for an agent that runs first, with no earlier outputs to read.
        bool withOutputs;
        QString expected;
    };
    // The id is written without braces, because toString() would otherwise add its own pair inside
    // the double ones.
    const QString ref = QStringLiteral("{{agent:%1:First}}").arg(firstId.toString(QUuid::WithoutBraces));
    // An ai agent gets its instructions, a blank line and then the earlier text: "I" and "two"
    // become "I\n\ntwo". With no earlier outputs, previousAgent falls back to the user's text,
    // while allPrevious leaves only the prefix. A dynamic reference is looked up by id, then by
    // name, where the older output wins; a reference that matches nothing stays as written. Fixed
    // text for an ai agent is not expanded, so "{{input}}" survives. The fixed api and dynamic
    // fileSystem rows give "--" instead of their instructions.
    const Case cases[] = {
        { "initial ignores instructions", AgentInputSource::initial, AgentTool::ai, QStringLiteral("I"), true,
            QStringLiteral("user text") },
        { "previous ai prefixed", AgentInputSource::previousAgent, AgentTool::ai, QStringLiteral("I"), true,
            QStringLiteral("I\n\ntwo") },
        { "previous first", AgentInputSource::previousAgent, AgentTool::webFetch, QStringLiteral("I"), false,
            QStringLiteral("user text") },
        { "all previous", AgentInputSource::allPrevious, AgentTool::api, QStringLiteral("I"), true,
            QStringLiteral("one\n\n\ntwo") },
        { "all previous first ai", AgentInputSource::allPrevious, AgentTool::ai, QStringLiteral("I"), false,
            QStringLiteral("I\n\n") },
        { "dynamic by id", AgentInputSource::dynamic, AgentTool::ai, ref + QStringLiteral(" / {{input}}"), true,
            QStringLiteral("one / user text") },
        { "dynamic stale id by name, older wins", AgentInputSource::dynamic, AgentTool::exportTool,
            QStringLiteral("{{agent:%1:First}}").arg(QUuid::createUuid().toString(QUuid::WithoutBraces)), true,
            QStringLiteral("one") },
        { "dynamic unknown stays", AgentInputSource::dynamic, AgentTool::ai, QStringLiteral("{{agent:x:Later}}"), true,
            QStringLiteral("{{agent:x:Later}}") },
        { "dynamic other tool", AgentInputSource::dynamic, AgentTool::fileSystem, QStringLiteral("I"), true,
            QStringLiteral("--") },
        { "fixed ai verbatim", AgentInputSource::fixed, AgentTool::ai, QStringLiteral("{{input}}"), true,
            QStringLiteral("{{input}}") },
        { "fixed api", AgentInputSource::fixed, AgentTool::api, QStringLiteral("I"), true, QStringLiteral("--") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Agent agent = makeAgent(QStringLiteral("x"), 0, c.tool, c.source);
        agent.instructions = c.instructions;
        // Works on a copy, so clearing the outputs for one row doesn't affect the rows after it.
        WorkflowContext used = context;
        if (!c.withOutputs) {
            used.previousOutputs.clear();
        }
        EXPECT_EQ(determineInput(agent, used), c.expected);
    }
    // This tool reads its text from the action's brainSearchQuery, not from the instructions.
    // Placeholders are filled in even with a fixed source, unlike the fixed ai row above: "about
    // {{input}}" becomes "about user text".
    Agent brain = makeAgent(QStringLiteral("brain"), 0, AgentTool::DuzevArizi, AgentInputSource::fixed);
    brain.actions[0].configuration
        = { { QStringLiteral("brainSearchQuery"), JSONValue::string(QStringLiteral("about {{input}}")) } };
    EXPECT_EQ(determineInput(brain, context), QStringLiteral("about user text"));
    // A query that isn't a string is not converted, so the number 3 gives empty input rather than
    // "3".
    brain.actions[0].configuration = { { QStringLiteral("brainSearchQuery"), JSONValue::integer(3) } };
    EXPECT_EQ(determineInput(brain, context), QString());
}
