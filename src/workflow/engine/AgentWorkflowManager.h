#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "workflow/WorkflowExecution.h"
#include "workflow/WorkflowRun.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace corvane {

class AgentToolFactory;
class KnowledgeSourceService;
class AlertService;
class WorkflowRunStorage;
class WorkflowStorage;

inline const QString workflowRunErrorDomain = QStringLiteral("Workflow");
enum class WorkflowRunError
{
    notConfirmed = 1,
    cancelled = 2,
};

/// What a run works with; the run storage and the tool factory are required.
struct WorkflowRunServices
{
    std::shared_ptr<WorkflowRunStorage> runs;
    std::shared_ptr<const AgentToolFactory> tools;
    /// Where the workflow's trust is kept; without it every workflow counts as trusted.
    std::shared_ptr<WorkflowStorage> workflows;
    /// Asks the user to confirm an imported workflow before its first run.
    AlertService* alerts = nullptr;
};

/// The paths, folders and hosts a workflow's configuration names: what an imported workflow would
/// touch, shown to the user before it first runs.
struct WorkflowReach
{
    QStringList readPaths;
    QStringList writeFolders;
    QStringList hosts;
    bool isEmpty() const { return readPaths.isEmpty() && writeFolders.isEmpty() && hosts.isEmpty(); }
};
/// Every host the workflow's configuration names, and for the tools whose hosts come with their
/// input, a line that says what they reach.
WorkflowReach workflowReach(const Workflow& workflow);
inline const QString webSearchReach = QStringLiteral("the web search engine, and the pages it finds");
inline const QString webFetchReach = QStringLiteral("the web pages named in its input");
inline const QString videoReach = QStringLiteral("the video transcript service, for the videos named in its input");

/// Runs one workflow once, on the GUI thread: agents one after another in their order, each with
/// the input its source names, each recorded as an execution of the run. Signals come in run order:
/// `agentEmitted` before an agent runs, `agentOutput` after it, then one `completed` or `failed`.
class AgentWorkflowManager : public QObject
{
    Q_OBJECT
public:
    AgentWorkflowManager(
        Workflow workflow, QString selectedBrain, WorkflowRunServices services, QObject* parent = nullptr);
    ~AgentWorkflowManager() override;

    /// The selected brain's id, when the caller knows it: the run's model calls are redacted under it,
    /// a brain called "default" included; without it the brain is looked up by its name.
    void setSelectedBrainId(std::optional<QUuid> brainId) { m_selectedBrainId = std::move(brainId); }

    /// The final output: the last agent's output with every agent's file artifacts and the brain
    /// passages of brain agents. A failed agent ends the run with its error; a cancelled run ends
    /// with `WorkflowRunError::cancelled` and is recorded as "cancelled". Neither the user's text
    /// nor any output reaches the logs.
    QCoro::Task<Result<AgentOutput>> executeWorkflow(
        QString input, QList<QUrl> files, CancelToken token = CancelToken());

    const WorkflowState& state() const { return m_state; }
    const QList<AgentOutput>& outputs() const { return m_outputs; }
    const std::optional<WorkflowRun>& currentRun() const { return m_currentRun; }
    const Workflow& workflow() const { return m_workflow; }
    /// The knowledge service every tool of this engine's runs is handed.
    const std::shared_ptr<KnowledgeSourceService>& knowledge() const { return m_knowledge; }

Q_SIGNALS:
    void stateChanged();
    void agentEmitted(const corvane::AgentOutput& progress);
    void agentOutput(const corvane::AgentOutput& output);
    void completed(const corvane::AgentOutput& output);
    void failed(const corvane::AppError& error);

private:
    void setState(WorkflowState state);
    QCoro::Task<Result<bool>> confirmTrust();
    QCoro::Task<Result<AgentOutput>> fail(AppError error, WorkflowRunStatus status);

    Workflow m_workflow;
    QString m_selectedBrain;
    std::optional<QUuid> m_selectedBrainId;
    WorkflowRunServices m_services;
    WorkflowState m_state;
    QList<AgentOutput> m_outputs;
    std::optional<WorkflowRun> m_currentRun;
    std::shared_ptr<KnowledgeSourceService> m_knowledge;
};

} // namespace corvane
