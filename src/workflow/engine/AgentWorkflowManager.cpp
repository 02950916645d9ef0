/*
 * Runs a workflow's agents one after another and records the run. executeWorkflow asks
 * confirmTrust, chooses the redaction brain, stores a run record, and then for each agent works
 * out the input, executes the tool, stores the execution and hands the output to later agents.
 * Storage work goes through offload with copies and shared pointers, so it does not need the
 * manager to live on. The manager may be destroyed during an await, hence the QPointer checks.
 * Errors during the run leave through fail, which closes the record and emits failed.
 */
#include "workflow/engine/AgentWorkflowManager.h"

#include "workflow/engine/KnowledgeSourceService.h"

#include "ai/provider/ProviderRedactor.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/AlertService.h"
#include "redaction/BrainDirectory.h"
#include "workflow/WorkflowRunStorage.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentInput.h"
#include "workflow/tools/AgentToolLogic.h"
#include "workflow/tools/BrainToolLogic.h"

#include <QPointer>
#include <QSet>

namespace corvane {

namespace workflow_manager_detail {

AgentOutput emptyOutput(AgentTool tool, QUuid agentId, std::optional<QString> name, QString content)
{
    return AgentOutput(tool, agentId, std::move(name), std::move(content), QDateTime::currentDateTimeUtc(), {}, {});
}

// Empty values are dropped here, so callers can pass a missing setting as an empty string.
void addUnique(QStringList& list, const QString& value)
{
    if (!value.isEmpty() && !list.contains(value)) {
        list.append(value);
    }
}

} // namespace workflow_manager_detail

using namespace workflow_manager_detail;

// Collects from the agents' settings what confirmTrust shows the user: files read, folders written
// and hosts contacted. It runs nothing. A new tool that reaches files or hosts needs a case here,
// or the question will not mention it.
WorkflowReach workflowReach(const Workflow& workflow)
{
    WorkflowReach reach;
    for (const Agent& agent : workflow.agents) {
        if (!agent.tool) {
            continue;
        }
        // These reach hosts that are only known when the workflow runs, whatever their actions
        // say; the user is told which kind, and none of them may be on this computer or the
        // local network.
        if (*agent.tool == AgentTool::webSearch) {
            addUnique(reach.hosts, webSearchReach);
        } else if (*agent.tool == AgentTool::webFetch) {
            addUnique(reach.hosts, webFetchReach);
        } else if (*agent.tool == AgentTool::youtube) {
            addUnique(reach.hosts, videoReach);
        }
        for (const AgentAction& action : agent.actions) {
            const JSONDictionary& c = action.configuration;
            switch (*agent.tool) {
            case AgentTool::fileSystem: {
                const QString path = AgentToolLogic::configString(c, QStringLiteral("path")).value_or(QString());
                if (action.type == ActionType::write) {
                    addUnique(reach.writeFolders, path);
                } else {
                    // A read action may list several paths: "a.txt,b.txt" gives two entries. A
                    // write path is taken whole, commas included.
                    for (const QString& p : path.split(u',', Qt::SkipEmptyParts)) {
                        addUnique(reach.readPaths, p);
                    }
                }
                break;
            }
            case AgentTool::pdfFormFill:
                addUnique(
                    reach.readPaths, AgentToolLogic::configString(c, QStringLiteral("pathInput")).value_or(QString()));
                addUnique(reach.writeFolders,
                    AgentToolLogic::configString(c, QStringLiteral("pathOutput")).value_or(QString()));
                break;
            case AgentTool::api:
                addUnique(reach.hosts,
                    QUrl(AgentToolLogic::configString(c, QStringLiteral("url")).value_or(QString())).host());
                break;

            case AgentTool::DuzevArizi:
                if (auto files = c.find(QStringLiteral("selectedFiles"));
                    files != c.end() && files->second.arrayValue()) {
                    const JSONArray listed = *files->second.arrayValue();
                    for (const JSONValue& f : listed) {
                        addUnique(reach.readPaths, f.stringValue().value_or(QString()));
                    }
                }
                break;
            default:
                break;
            }
        }
    }
    return reach;
}

// The knowledge service is built from m_workflow because the parameter has been moved from by
// then. The tools of this manager share that one service.
AgentWorkflowManager::AgentWorkflowManager(
    Workflow workflow, QString selectedBrain, WorkflowRunServices services, QObject* parent)
    : QObject(parent)
    , m_workflow(std::move(workflow))
    , m_selectedBrain(std::move(selectedBrain))
    , m_services(std::move(services))
    , m_knowledge(std::make_shared<KnowledgeSourceService>(m_workflow))
{ }

AgentWorkflowManager::~AgentWorkflowManager() = default;

void AgentWorkflowManager::setState(WorkflowState state)
{
    m_state = std::move(state);
    Q_EMIT stateChanged();
}

// Gives true to go on, false when the user declined or cannot be asked, and an error when the
// trust flag could not be read or stored.
QCoro::Task<Result<bool>> AgentWorkflowManager::confirmTrust()
{
    std::shared_ptr<WorkflowStorage> workflows = m_services.workflows;
    if (!workflows) {
        co_return true;
    }
    const QUuid id = m_workflow.id;
    auto reading = offload([workflows, id] { return workflows->isTrusted(id); });
    Result<bool> trusted = co_await std::move(reading);
    // Imports are always stored first; a workflow the store does not know was made here.
    if (!trusted && trusted.error().code() == 404) {
        co_return true;
    }
    // Passes on both a read failure and a stored "trusted"; what remains is a workflow stored as
    // not trusted.
    if (!trusted || *trusted) {
        co_return trusted;
    }
    QPointer<AgentWorkflowManager> self(this);
    const WorkflowReach reach = workflowReach(m_workflow);
    // Without a way to ask there is no consent, so the workflow is refused.
    if (!m_services.alerts) {
        co_return false;
    }
    QStringList lines { QStringLiteral("This workflow was imported. Run it only if you trust where it came from.") };
    if (!reach.readPaths.isEmpty()) {
        lines << QString() << QStringLiteral("It reads:") << reach.readPaths;
    }
    if (!reach.writeFolders.isEmpty()) {
        lines << QString() << QStringLiteral("It writes into:") << reach.writeFolders;
    }
    if (!reach.hosts.isEmpty()) {
        lines << QString() << QStringLiteral("It sends data to:") << reach.hosts;
    }
    AlertQuestion question { QStringLiteral("Run \"%1\"?").arg(m_workflow.name), lines.join(u'\n'),
        { QStringLiteral("Run"), QStringLiteral("Cancel") }, AlertStyle::Warning };
    auto asking = m_services.alerts->ask(question);
    const AlertAnswer answer = co_await std::move(asking);
    // Index 0 is "Run" in the question's button list, so the order of the buttons matters. Any
    // other answer is a refusal.
    if (!self || answer.index != 0) {
        co_return false;
    }
    // Stored so that later runs skip the question. If storing fails, this run stops as well,
    // although the user agreed.
    auto marking = offload([workflows, id] { return workflows->setTrusted(id, true); });
    Result<void> marked = co_await std::move(marking);
    if (!marked) {
        co_return marked.error();
    }
    co_return true;
}

// Closes the stored run, sets the error state, emits failed and returns the error, so callers can
// co_return the result directly. The error is taken by value and stays valid in the frame even if
// the manager is destroyed during the await.
QCoro::Task<Result<AgentOutput>> AgentWorkflowManager::fail(AppError error, WorkflowRunStatus status)
{
    QPointer<AgentWorkflowManager> self(this);
    // Set once createRun has succeeded; without it there is no record to close.
    if (m_currentRun) {
        std::shared_ptr<WorkflowRunStorage> runs = m_services.runs;
        const QUuid runId = m_currentRun->id;
        auto completing = offload(
            [runs, runId, status] { return runs->completeRun(runId, QDateTime::currentDateTimeUtc(), status); });
        // The run already failed; a failure to record that changes nothing for the caller.
        (void)co_await std::move(completing);
    }
    if (self) {
        setState(WorkflowState::error(error.message()));
        Q_EMIT failed(error);
    }
    co_return error;
}

// Agents run strictly in sequence, because the input and the redaction brain of each depend on the
// outputs before it. The first error ends the run and later agents are not started. Outputs are
// announced one by one through agentOutput, the combined result through completed.
QCoro::Task<Result<AgentOutput>> AgentWorkflowManager::executeWorkflow(
    QString input, QList<QUrl> files, CancelToken token)
{
    QPointer<AgentWorkflowManager> self(this);
    print(QStringLiteral("executeWorkflow"), QStringLiteral("input length"), input.size());
    trackLog(QStringLiteral("Workflow.Run"));
    // Returns directly, with no state change and no failed signal, unlike the errors that go
    // through fail.
    if (!m_services.runs || !m_services.tools) {
        co_return AppError(workflowRunErrorDomain, 3, QStringLiteral("Workflows cannot run here"));
    }

    // Asked before a run record exists and before a tool or the model is used.
    auto confirming = confirmTrust();
    Result<bool> confirmed = co_await std::move(confirming);
    if (!self) {
        co_return AppError(
            workflowRunErrorDomain, int(WorkflowRunError::cancelled), QStringLiteral("The run was closed"));
    }
    if (!confirmed) {
        auto failing = fail(confirmed.error(), WorkflowRunStatus::failed);
        co_return co_await std::move(failing);
    }
    if (!*confirmed) {
        auto failing = fail(AppError(workflowRunErrorDomain, int(WorkflowRunError::notConfirmed),
                                QStringLiteral("The imported workflow was not run because it was not confirmed.")),
            WorkflowRunStatus::failed);
        co_return co_await std::move(failing);
    }

    // The model calls are redacted under the run's brain's id, so that brain's own setting applies and
    // its placeholders are its chat's; the chat without a brain keeps the key its provider came with.
    const ToolServices& tools = m_services.tools->services();
    const QString brainName = m_selectedBrain.trimmed();
    std::optional<QUuid> runBrainId;
    // An id set on the manager wins over the name. Otherwise the name is looked up, unless it is
    // blank or "default" in any case; a name that is not found leaves the run without a brain id.
    if (m_selectedBrainId && !m_selectedBrainId->isNull()) {
        runBrainId = m_selectedBrainId;
    } else if (tools.brains && !brainName.isEmpty()
        && brainName.compare(QLatin1String("default"), Qt::CaseInsensitive) != 0) {
        auto finding = tools.brains->brainIdOf(brainName);
        const std::optional<QUuid> found = co_await std::move(finding);
        if (!self) {
            co_return AppError(
                workflowRunErrorDomain, int(WorkflowRunError::cancelled), QStringLiteral("The run was closed"));
        }
        if (found && !found->isNull()) {
            runBrainId = found;
        }
    }
    const ActiveBrain runBrain(m_selectedBrain, runBrainId);
    if (tools.model && runBrainId) {
        tools.model->setRedactionBrain(runBrainId->toString(QUuid::WithoutBraces));
    }

    const QString initialInput = removeWorkflowMention(input, m_workflow.name);
    setState({ WorkflowState::Phase::running, {} });

    WorkflowRun run { QUuid::createUuid(), m_workflow.id, QDateTime::currentDateTimeUtc(), std::nullopt,
        WorkflowRunStatus::inProgress, initialInput, {} };
    std::shared_ptr<WorkflowRunStorage> runs = m_services.runs;
    auto creating = offload([runs, run] { return runs->createRun(run); });
    Result<void> created = co_await std::move(creating);
    if (!self) {
        co_return AppError(
            workflowRunErrorDomain, int(WorkflowRunError::cancelled), QStringLiteral("The run was closed"));
    }
    if (!created) {
        auto failing = fail(created.error(), WorkflowRunStatus::failed);
        co_return co_await std::move(failing);
    }
    m_currentRun = run;

    QList<Agent> agents = m_workflow.agents;
    // Sorts a copy, so the agent reference in the loop stays valid across awaits. Missing orders
    // count as 0 and ties keep their sequence, as in AgentListController.
    std::stable_sort(agents.begin(), agents.end(),
        [](const Agent& a, const Agent& b) { return a.order.value_or(0) < b.order.value_or(0); });

    const QString brain = m_selectedBrain;
    // Stands as the result of a workflow without agents, which completes with empty content.
    AgentOutput last = emptyOutput(AgentTool::DuzevArizi, QUuid::createUuid(), QString(), QString());
    QList<AgentOutput> soFar;
    QList<QUrl> artifacts;
    QList<WorkflowDocument> brainContexts;
    // Every brain whose text has entered the run: any later step may carry it on.
    QList<ActiveBrain> brainsRead;
    // Remembers the brain the model is set to, so that the loop calls setRedactionBrain only when
    // the scope changes. Starting from runBrain leaves a run without a brain on its provider's key
    // until a brain it reads changes the scope.
    ActiveBrain sendingUnder = runBrain;
    for (qsizetype index = 0; index < agents.size(); ++index) {
        const Agent& agent = agents.at(index);
        Q_EMIT agentEmitted(emptyOutput(agent.tool.value_or(AgentTool::DuzevArizi), agent.id, agent.name,
            QStringLiteral("Running agent ") + agent.name));
        // Checked between agents; the tool gets the token too, for a cancel that comes while it
        // works.
        if (token.isCancelled()) {
            auto failing = fail(AppError(workflowRunErrorDomain, int(WorkflowRunError::cancelled),
                                    QStringLiteral("The workflow was cancelled")),
                WorkflowRunStatus::cancelled);
            co_return co_await std::move(failing);
        }
        WorkflowContext context(initialInput, brain);
        context.activeBrainId = runBrainId;
        // Chosen anew for each step: text read from a brain in step 1 may be part of step 2's
        // input, so the model must be switched before step 2's tool runs.
        const ActiveBrain sendsUnder = strictestBrain(runBrain, brainsRead, tools.redaction.get());
        if (tools.model
            && redactionScopeOf(sendsUnder.name, sendsUnder.id)
                != redactionScopeOf(sendingUnder.name, sendingUnder.id)) {
            tools.model->setRedactionBrain(redactionScopeOf(sendsUnder.name, sendsUnder.id));
        }
        context.sendsUnder = sendsUnder;
        sendingUnder = sendsUnder;
        // Must be set before determineInput reads the context below.
        context.previousOutputs = soFar;
        context.initialFiles = files;

        AgentExecution execution;
        execution.id = QUuid::createUuid();
        execution.workflowRunId = run.id;
        execution.agentId = agent.id;
        execution.agentName = agent.name;
        // The position in this run, not agent.order: orders 0, 2 and 5 are recorded as 0, 1 and 2.
        execution.executionOrder = index;
        execution.startTime = QDateTime::currentDateTimeUtc();
        execution.input = determineInput(agent, context);
        execution.status = AgentExecutionStatus::running;

        std::optional<AgentOutput> produced;
        std::optional<AppError> error;
        if (!agent.tool) {
            // An agent without a tool passes its input through, so the next one still finds a
            // previous output.
            produced = emptyOutput(AgentTool::DuzevArizi, agent.id, agent.name, execution.input);
        } else {
            // Agents that work from all earlier outputs or from a fixed text get no files in the
            // call, though context.initialFiles still lists them.
            const bool keepFiles
                = agent.inputSource != AgentInputSource::allPrevious && agent.inputSource != AgentInputSource::fixed;
            ToolCall call { agent, execution.input, keepFiles ? files : QList<QUrl>(), context, true, token };
            std::unique_ptr<AgentToolLogic> tool = m_services.tools->createRunTool(*agent.tool, m_knowledge);
            auto executing = tool->execute(std::move(call));
            Result<ToolResult> result = co_await std::move(executing);
            if (!self) {
                co_return AppError(
                    workflowRunErrorDomain, int(WorkflowRunError::cancelled), QStringLiteral("The run was closed"));
            }
            if (result) {
                AgentOutput output(*agent.tool, agent.id, agent.name, result->content, QDateTime::currentDateTimeUtc(),
                    result->metadata, result->tokenUsage);
                produced = std::move(output);
            } else {
                // Not returned at once, because the execution must first be recorded as failed.
                error = result.error();
            }
        }
        execution.endTime = QDateTime::currentDateTimeUtc();
        if (produced) {
            execution.output = produced->content;
            execution.status = AgentExecutionStatus::completed;
            execution.tokenUsage = produced->tokenUsage;
            auto saving = offload([runs, execution] { return runs->saveAgentExecution(execution); });
            Result<void> saved = co_await std::move(saving);
            if (!self) {
                co_return AppError(
                    workflowRunErrorDomain, int(WorkflowRunError::cancelled), QStringLiteral("The run was closed"));
            }
            // An output that cannot be recorded counts as a failed agent and is neither emitted
            // nor handed on.
            if (!saved) {
                error = saved.error();
            }
        }
        // Reached by a tool error or by a failed save. In the second case the same execution id is
        // saved again, now as failed and with its output still set.
        if (error) {
            execution.status = AgentExecutionStatus::failed;
            execution.error = error->message();
            auto saving = offload([runs, execution] { return runs->saveAgentExecution(execution); });
            (void)co_await std::move(saving);
            // A tool's error names the files, brains and pages it was given: the event keeps its
            // kind and length only.
            trackLog(QStringLiteral("Workflow.Run.Error"),
                { { QStringLiteral("domain"), error->domain() }, { QStringLiteral("code"), error->code() },
                    { QStringLiteral("length"), UsageValue::lengthOf(error->message()) } });
            auto failing = fail(*error, WorkflowRunStatus::failed);
            co_return co_await std::move(failing);
        }
        if (!self) {
            co_return AppError(
                workflowRunErrorDomain, int(WorkflowRunError::cancelled), QStringLiteral("The run was closed"));
        }
        // produced holds a value here: each path above sets it or error, and an error has already
        // returned.
        m_outputs.append(*produced);
        Q_EMIT agentOutput(*produced);
        artifacts.append(produced->metadata.fileArtifacts);
        brainsRead.append(produced->metadata.brainsRead);
        if (agent.tool == AgentTool::DuzevArizi) {
            brainContexts.append(produced->metadata.brainContext);
        }
        last = *produced;
        soFar.append(*produced);
    }

    // The result is the last agent's text with the files and brain documents of the whole run. If
    // agent 1 writes a PDF and agent 2 summarises it, the result holds the summary and still lists
    // the PDF. The token usage is the last agent's alone.
    OutputMetadata metadata = last.metadata;
    if (!artifacts.isEmpty()) {
        metadata.fileArtifacts = artifacts;
    }
    if (!brainContexts.isEmpty()) {
        metadata.brainContext = brainContexts;
    }
    AgentOutput final(last.tool, last.agentId, last.agentName, last.content, last.timestamp, metadata, last.tokenUsage);

    const QUuid runId = run.id;
    auto completing = offload([runs, runId] {
        return runs->completeRun(runId, QDateTime::currentDateTimeUtc(), WorkflowRunStatus::completed);
    });
    Result<void> completedRun = co_await std::move(completing);
    // The agents have finished, so the caller gets the output even when the manager is gone.
    if (!self) {
        co_return final;
    }
    // A completion that cannot be recorded fails the run, although the agents' outputs were
    // already emitted.
    if (!completedRun) {
        auto failing = fail(completedRun.error(), WorkflowRunStatus::failed);
        co_return co_await std::move(failing);
    }
    setState({ WorkflowState::Phase::completed, {} });
    Q_EMIT completed(final);
    co_return final;
}

} // namespace corvane

#include "moc_AgentWorkflowManager.cpp"
