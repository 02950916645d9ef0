#pragma once

#include "foundation/Result.h"
#include "workflow/WorkflowModel.h"
#include "workflow/engine/AgentWorkflowManager.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <functional>
#include <memory>

namespace corvane {

class SecretStore;
class WorkflowStorage;

/// The workflow builder's model, on the GUI thread: the list of workflows, the one being edited,
/// edits through the store (each one transaction, the list reloaded after it), import and export,
/// and one test run at a time.
class WorkflowViewModel : public QObject
{
    Q_OBJECT
public:
    struct Services
    {
        std::shared_ptr<WorkflowStorage> storage;
        /// Keeps credential header values of API agents out of the store.
        SecretStore* secrets = nullptr;
        /// The services of one test run (a fresh model copy each time); unset: no test runs.
        std::function<WorkflowRunServices()> runServices;
    };

    WorkflowViewModel(Services services, QString brainName, QObject* parent = nullptr);

    const QList<Workflow>& workflows() const { return m_workflows; }
    const std::optional<Workflow>& selectedWorkflow() const { return m_selected; }
    const QString& brainName() const { return m_brainName; }
    const QString& previewText() const { return m_previewText; }
    bool isRunningTest() const { return m_testRun != nullptr; }
    void selectWorkflow(const QUuid& id);
    void clearSelection();
    /// The brain new workflows are made for; the builder follows the window's selected brain.
    void setBrainName(const QString& brainName) { m_brainName = brainName; }

    QCoro::Task<Result<void>> loadWorkflows();
    /// Stores a new, empty workflow for the current brain and selects it.
    QCoro::Task<Result<Workflow>> createWorkflow(QString name, QString description);
    QCoro::Task<Result<void>> updateWorkflow(QUuid id, QString name, QString description);
    /// Removes it, and clears the selection when it was selected.
    QCoro::Task<Result<void>> deleteWorkflow(QUuid id);
    QCoro::Task<Result<void>> addAgent(Agent agent, QUuid workflowId);
    QCoro::Task<Result<void>> updateAgent(Agent agent, QUuid workflowId);
    QCoro::Task<Result<void>> removeAgent(QUuid agentId, QUuid workflowId);
    /// Gives the agents the orders of their positions in `agents`, all in one store call.
    QCoro::Task<Result<void>> updateOrder(QList<Agent> agents, QUuid workflowId);

    /// The agents that run before `agent` (a strictly smaller order).
    static QList<Agent> getPreviousAgents(const Agent& agent, const Workflow& workflow);

    QString exportWorkflow(const Workflow& workflow) const;
    /// Reads exchange text and stores the whole workflow at once, marked as imported: it runs only
    /// after the user confirmed what it touches. Nothing is stored when any part fails.
    QCoro::Task<Result<Workflow>> importWorkflowFromJSON(QString text);
    /// Stores a workflow of the program's own library as `importWorkflowFromJSON` reads it, with
    /// each agent's instructions kept as the library wrote them (`libraryInstructions`): they are
    /// the program's words until the user edits them. It runs without the question an import asks.
    QCoro::Task<Result<Workflow>> importWorkflowFromLibrary(QString text);

    /// Runs the selected workflow on `input`, building the preview from its outputs, with `brain`
    /// as its active brain (the builder's brain when empty). `brainId`, when the caller knows it,
    /// is that brain's id: the run's model calls are redacted under the brain's own setting. A
    /// second call while one runs is refused.
    QCoro::Task<Result<AgentOutput>> runTest(
        QString input, QString brain = {}, std::optional<QUuid> brainId = std::nullopt);
    /// Stops the running test at the next agent.
    void cancelTest();

Q_SIGNALS:
    void changed();

private:
    QCoro::Task<Result<Workflow>> storeImport(QString text, bool fromLibrary);
    QCoro::Task<Result<Agent>> protectSecrets(Agent agent);
    /// Removes the header secrets of `accounts` that `kept` does not name.
    QCoro::Task<void> forgetSecrets(QStringList accounts, QStringList kept);
    QCoro::Task<Result<void>> afterEdit(Result<void> outcome);
    void forgetTest();

    Services m_services;
    QString m_brainName;
    QList<Workflow> m_workflows;
    std::optional<Workflow> m_selected;
    QString m_previewText;
    AgentWorkflowManager* m_testRun = nullptr;
    CancelToken m_testToken;
};

/// Installs the workflows of the bundled default list that are not stored yet. Their ids derive
/// from their names, so running it again installs no second copy. True when every one is stored;
/// a list that does not read installs nothing.
QCoro::Task<bool> loadDefaultWorkflows(std::shared_ptr<WorkflowStorage> storage, QByteArray json);
/// The id a default workflow gets from its name.
QUuid defaultWorkflowId(const QString& name);

} // namespace corvane
