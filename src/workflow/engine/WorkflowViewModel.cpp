/*
 * Holds the state behind the workflow builder: the loaded workflows, a copy of the selected one
 * and the text of a test run. An edit goes to the storage through `offload`, and once it succeeds
 * the whole list is read again, so the shown state comes from the storage and is not patched by
 * hand. Literal secrets of API agents move to the secret store before the agent is written, and
 * accounts an edit drops are removed only after the storage change succeeded. The model may be
 * destroyed during an await, so the coroutines that need it afterwards hold a `QPointer` and test
 * it first.
 */
#include "workflow/engine/WorkflowViewModel.h"

#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "platform/SecretStore.h"
#include "workflow/WorkflowCodec.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/tools/APICallsToolLogic.h"

#include <QPointer>

namespace corvane {

WorkflowViewModel::WorkflowViewModel(Services services, QString brainName, QObject* parent)
    : QObject(parent)
    , m_services(std::move(services))
    , m_brainName(std::move(brainName))
{ }

// Takes a copy of the matching workflow, so the selection stays valid when the list is replaced.
// An unknown id leaves nothing selected. Selecting the same id again refreshes the copy and keeps
// the test output, because the ids before and after are equal.
void WorkflowViewModel::selectWorkflow(const QUuid& id)
{
    const std::optional<QUuid> before = m_selected ? std::optional<QUuid>(m_selected->id) : std::nullopt;
    m_selected.reset();
    for (const Workflow& w : m_workflows) {
        if (w.id == id) {
            m_selected = w;
        }
    }
    if (before != (m_selected ? std::optional<QUuid>(m_selected->id) : std::nullopt)) {
        forgetTest();
    }
    Q_EMIT changed();
}

void WorkflowViewModel::clearSelection()
{
    if (m_selected) {
        forgetTest();
    }
    m_selected.reset();
    Q_EMIT changed();
}

// The run itself is not released here: `m_testRun` stays set until the cancelled run returns to
// `runTest`, which refuses another test until then.
void WorkflowViewModel::forgetTest()
{
    // A test belongs to the workflow it ran on: another workflow opens on an empty output, and a
    // run still going stops instead of writing into it.
    m_testToken.cancel();
    m_previewText.clear();
}

QCoro::Task<Result<void>> WorkflowViewModel::loadWorkflows()
{
    QPointer<WorkflowViewModel> self(this);
    // The worker captures its own shared pointer, so the storage outlives the read even if this
    // model is destroyed meanwhile.
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    auto reading = offload([storage] { return storage->getAllWorkflows(); });
    Result<QList<Workflow>> all = co_await std::move(reading);
    // A destroyed model has no list to update, and the caller gets success. Callers that go on to
    // use the model must therefore test their own pointer as well as this result.
    if (!self) {
        co_return {};
    }
    // A failed read leaves the previous list and selection as they were.
    if (!all) {
        co_return all.error();
    }
    m_workflows = *all;
    // The selected copy is now older than the list, so it is looked up again by id. If the
    // workflow is no longer stored, the selection ends up empty.
    if (m_selected) {
        const QUuid id = m_selected->id;
        m_selected.reset();
        for (const Workflow& w : m_workflows) {
            if (w.id == id) {
                m_selected = w;
            }
        }
    }
    Q_EMIT changed();
    co_return {};
}

// Must be called on a living model, since it reloads through it. A failed edit is returned without
// a reload; after a successful one the result is that of the reload, so an error may mean that the
// edit was stored but the list could not be read.
QCoro::Task<Result<void>> WorkflowViewModel::afterEdit(Result<void> outcome)
{
    if (!outcome) {
        co_return outcome;
    }
    auto loading = loadWorkflows();
    co_return co_await std::move(loading);
}

QCoro::Task<Result<Workflow>> WorkflowViewModel::createWorkflow(QString name, QString description)
{
    QPointer<WorkflowViewModel> self(this);
    const Workflow workflow { QUuid::createUuid(), name, description, {}, m_brainName };
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    auto creating = offload([storage, workflow] { return storage->createWorkflow(workflow); });
    Result<void> created = co_await std::move(creating);
    // The storage outcome is settled before the model is tested, so the caller learns of a failure
    // even when the builder has closed.
    if (!created) {
        co_return created.error();
    }
    if (!self) {
        co_return workflow;
    }
    auto loading = loadWorkflows();
    Result<void> loaded = co_await std::move(loading);
    // `loadWorkflows` suspends too and reports success for a destroyed model, so both tests are
    // needed. A failed reload skips the selection but still returns the workflow, which is already
    // stored.
    if (self && loaded) {
        selectWorkflow(workflow.id);
    }
    co_return workflow;
}

QCoro::Task<Result<void>> WorkflowViewModel::updateWorkflow(QUuid id, QString name, QString description)
{
    QPointer<WorkflowViewModel> self(this);
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    auto updating
        = offload([storage, id, name, description] { return storage->updateWorkflow(id, name, description); });
    Result<void> done = co_await std::move(updating);
    // The change is already written, so its outcome is returned as it is; only the reload needs
    // the model.
    if (!self) {
        co_return done;
    }
    auto after = afterEdit(done);
    co_return co_await std::move(after);
}

namespace {
// The accounts the agents of a workflow name, read before a change so what it drops can go too.
QStringList accountsOf(const QList<Agent>& agents, const std::optional<QUuid>& only = std::nullopt)
{
    QStringList accounts;
    for (const Agent& agent : agents) {
        // Without `only` the accounts of all the agents are gathered, as for deleting a workflow;
        // with it, just those of the agent being changed or removed.
        if (!only || agent.id == *only) {
            accounts.append(APICallsToolLogic::secretAccounts(agent));
        }
    }
    return accounts;
}
} // namespace

QCoro::Task<Result<void>> WorkflowViewModel::deleteWorkflow(QUuid id)
{
    QPointer<WorkflowViewModel> self(this);
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    auto deleting = offload([storage, id]() -> std::pair<Result<void>, QStringList> {
        // The agents have to be read before the delete, because their configuration is what names
        // the accounts. Both steps run in one job, in this order.
        const Result<QList<Agent>> agents = storage->getAgents(id);
        return { storage->deleteWorkflow(id), agents ? accountsOf(*agents) : QStringList() };
    });
    const auto [done, accounts] = co_await std::move(deleting);
    if (done && self) {
        auto forgetting = forgetSecrets(accounts, {});
        co_await std::move(forgetting);
    }
    if (done && self && m_selected && m_selected->id == id) {
        m_selected.reset();
    }
    if (!self) {
        co_return done;
    }
    auto after = afterEdit(done);
    co_return co_await std::move(after);
}

// Removes the accounts that are not in `kept`: with accounts a and b, and b kept, only a goes. The
// lists are taken by value so they live in the coroutine across its awaits. A removal that fails
// is logged and does not undo or fail the edit.
QCoro::Task<void> WorkflowViewModel::forgetSecrets(QStringList accounts, QStringList kept)
{
    // A secret is the agent's own: once no stored agent names it, nothing may send it again.
    QPointer<SecretStore> secrets = m_services.secrets;
    for (const QString& account : std::as_const(accounts)) {
        // The store is tested on each round, since it may be destroyed while an earlier removal is
        // awaited.
        if (kept.contains(account) || !secrets) {
            continue;
        }
        auto removing = secrets->remove(APICallsToolLogic::secretService, account);
        if (Result<void> removed = co_await std::move(removing); !removed) {
            print(QStringLiteral("Could not remove a secret of a workflow agent: ") + removed.error().describe());
        }
    }
}

// Works on its own copy of the agent and returns it with each literal secret replaced by a
// reference to an account in the secret store. Agents with another tool pass through unchanged.
// The first value that cannot be stored ends the work with an error, and the callers then write
// nothing to the workflow storage.
QCoro::Task<Result<Agent>> WorkflowViewModel::protectSecrets(Agent agent)
{
    if (agent.tool != AgentTool::api) {
        co_return agent;
    }
    // The model may go while a secret is written; the store it writes to is the program's.
    QPointer<SecretStore> secrets = m_services.secrets;
    for (AgentAction& action : agent.actions) {
        // Headers and query parameters alike: an API key travels in either.
        for (const QString& part : { QStringLiteral("headers"), QStringLiteral("params") }) {
            auto found = action.configuration.find(part);
            if (found == action.configuration.end() || !found->second.dictionaryValue()) {
                continue;
            }
            // This is a copy of the dictionary; the replaced values reach the agent only when it
            // is assigned back after the loop.
            JSONDictionary members = *found->second.dictionaryValue();
            for (auto& [name, value] : members) {
                const auto text = value.stringValue();
                // Values that already are references are skipped, so saving an unchanged agent
                // again creates no new accounts. The export placeholder, empty texts and values
                // that are not text hold nothing to store.
                if (!text || !WorkflowCodec::isSecretHeaderName(name) || text->startsWith(QStringLiteral("{{secret:"))
                    || *text == WorkflowCodec::secretPlaceholder || text->isEmpty()) {
                    continue;
                }
                // Without a secret store the agent is refused, so the literal value is not written
                // to the workflow storage instead.
                if (!secrets) {
                    co_return AppError(workflowStorageErrorDomain, 400,
                        QStringLiteral("The value of %1 cannot be kept safely here").arg(name));
                }
                // A fresh account is used even when a value replaces an older one. The old secret
                // stays readable until the agent is updated, and `updateAgent` removes it
                // afterwards. For an account X the value `abc` becomes `{{secret:X}}`.
                const QString account = QUuid::createUuid().toString(QUuid::WithoutBraces);
                auto saving = secrets->set(APICallsToolLogic::secretService, account, SecretString(*text));
                Result<void> saved = co_await std::move(saving);
                if (!saved) {
                    co_return saved.error();
                }
                value = JSONValue::string(QStringLiteral("{{secret:") + account + QStringLiteral("}}"));
            }
            found->second = JSONValue::dictionary(std::move(members));
        }
    }
    co_return agent;
}

QCoro::Task<Result<void>> WorkflowViewModel::addAgent(Agent agent, QUuid workflowId)
{
    QPointer<WorkflowViewModel> self(this);
    // This must come first: the agent handed to the storage has to be the protected one, not the
    // argument.
    auto protecting = protectSecrets(std::move(agent));
    Result<Agent> safe = co_await std::move(protecting);
    if (!safe) {
        co_return safe.error();
    }
    // Nothing has reached the workflow storage yet, so a closed builder is an error here. After
    // the write below, the same test returns the storage outcome instead.
    if (!self) {
        co_return AppError(workflowStorageErrorDomain, 410, QStringLiteral("The workflow builder closed"));
    }
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    Agent stored = *safe;
    auto adding = offload([storage, stored, workflowId] { return storage->addAgent(stored, workflowId); });
    Result<void> done = co_await std::move(adding);
    if (!self) {
        co_return done;
    }
    auto after = afterEdit(done);
    co_return co_await std::move(after);
}

QCoro::Task<Result<void>> WorkflowViewModel::updateAgent(Agent agent, QUuid workflowId)
{
    QPointer<WorkflowViewModel> self(this);
    auto protecting = protectSecrets(std::move(agent));
    Result<Agent> safe = co_await std::move(protecting);
    if (!safe) {
        co_return safe.error();
    }
    if (!self) {
        co_return AppError(workflowStorageErrorDomain, 410, QStringLiteral("The workflow builder closed"));
    }
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    Agent stored = *safe;
    // The old accounts are read before the update overwrites them. If the stored agent named a and
    // b and the new one names b and c, `forgetSecrets` gets a and b with b and c kept, and removes
    // a.
    auto updating = offload([storage, stored, workflowId]() -> std::pair<Result<void>, QStringList> {
        const Result<QList<Agent>> before = storage->getAgents(workflowId);
        return { storage->updateAgent(stored, workflowId), before ? accountsOf(*before, stored.id) : QStringList() };
    });
    const auto [done, before] = co_await std::move(updating);
    if (done && self) {
        // A changed value was stored under a new account; the old one goes.
        auto forgetting = forgetSecrets(before, APICallsToolLogic::secretAccounts(stored));
        co_await std::move(forgetting);
    }
    if (!self) {
        co_return done;
    }
    auto after = afterEdit(done);
    co_return co_await std::move(after);
}

QCoro::Task<Result<void>> WorkflowViewModel::removeAgent(QUuid agentId, QUuid workflowId)
{
    QPointer<WorkflowViewModel> self(this);
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    auto removing = offload([storage, agentId, workflowId]() -> std::pair<Result<void>, QStringList> {
        // Read before the removal, after which the agent could no longer tell which accounts it
        // used.
        const Result<QList<Agent>> agents = storage->getAgents(workflowId);
        return { storage->removeAgent(agentId, workflowId), agents ? accountsOf(*agents, agentId) : QStringList() };
    });
    const auto [done, accounts] = co_await std::move(removing);
    if (done && self) {
        auto forgetting = forgetSecrets(accounts, {});
        co_await std::move(forgetting);
    }
    if (!self) {
        co_return done;
    }
    auto after = afterEdit(done);
    co_return co_await std::move(after);
}

// Only the ids travel, in the order of the given list; other changes made to these agents are not
// saved by this call.
QCoro::Task<Result<void>> WorkflowViewModel::updateOrder(QList<Agent> agents, QUuid workflowId)
{
    QPointer<WorkflowViewModel> self(this);
    QList<QUuid> ids;
    for (const Agent& a : agents) {
        ids.append(a.id);
    }
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    auto reordering = offload([storage, workflowId, ids] { return storage->reorderAgents(workflowId, ids); });
    Result<void> done = co_await std::move(reordering);
    if (!self) {
        co_return done;
    }
    auto after = afterEdit(done);
    co_return co_await std::move(after);
}

// Compares strictly, and a missing order counts as 0. With orders 0, 1 and 2, the agent at 2 gets
// the first two, while agents that share its order are left out. The result keeps the sequence of
// `workflow.agents` and is not sorted.
QList<Agent> WorkflowViewModel::getPreviousAgents(const Agent& agent, const Workflow& workflow)
{
    QList<Agent> out;
    for (const Agent& a : workflow.agents) {
        if (a.order.value_or(0) < agent.order.value_or(0)) {
            out.append(a);
        }
    }
    return out;
}

QString WorkflowViewModel::exportWorkflow(const Workflow& workflow) const
{
    return WorkflowCodec::exportWorkflow(workflow);
}

QCoro::Task<Result<Workflow>> WorkflowViewModel::importWorkflowFromJSON(QString text)
{
    return storeImport(std::move(text), false);
}

QCoro::Task<Result<Workflow>> WorkflowViewModel::importWorkflowFromLibrary(QString text)
{
    return storeImport(std::move(text), true);
}

// Both imports end here. The flag decides whether the agents keep a copy of their instructions as
// imported, and it is passed on to the storage.
QCoro::Task<Result<Workflow>> WorkflowViewModel::storeImport(QString text, bool fromLibrary)
{
    QPointer<WorkflowViewModel> self(this);
    // The brain name is read before the first await, while the model is still there.
    Result<Workflow> read = WorkflowCodec::importWorkflow(text, m_brainName);
    if (!read) {
        co_return read.error();
    }
    print(QStringLiteral("Importing workflow"), QStringLiteral("agents"), read->agents.size());
    if (fromLibrary) {
        for (Agent& agent : read->agents) {
            agent.libraryInstructions = agent.instructions;
        }
    }
    std::shared_ptr<WorkflowStorage> storage = m_services.storage;
    const Workflow workflow = *read;
    // A file the user brings in came from anywhere; the program's library is the program's own.
    auto creating
        = offload([storage, workflow, fromLibrary] { return storage->createWorkflow(workflow, fromLibrary); });
    Result<void> created = co_await std::move(creating);
    if (!created) {
        co_return created.error();
    }
    if (self) {
        auto loading = loadWorkflows();
        Result<void> loaded = co_await std::move(loading);
        if (self && loaded) {
            selectWorkflow(workflow.id);
        }
    }
    co_return workflow;
}

// Only signals the run to stop. The text gathered so far stays visible, and `runTest` does the
// cleanup when the run returns.
void WorkflowViewModel::cancelTest()
{
    m_testToken.cancel();
}

// Runs a copy of the selected workflow, one test at a time, so edits made during the run do not
// change it. The two early refusals leave the shown output alone.
QCoro::Task<Result<AgentOutput>> WorkflowViewModel::runTest(QString input, QString brain, std::optional<QUuid> brainId)
{
    if (m_testRun) {
        co_return AppError(workflowRunErrorDomain, 4, QStringLiteral("A test run is already running"));
    }
    if (!m_selected || !m_services.runServices) {
        co_return AppError(workflowRunErrorDomain, 5, QStringLiteral("No workflow is selected"));
    }
    QPointer<WorkflowViewModel> self(this);
    // Each run gets a new token, because the last one may have been cancelled. The copies taken
    // below share its state, so cancelling `m_testToken` reaches the run and both handlers.
    m_testToken = CancelToken();
    auto* run
        = new AgentWorkflowManager(*m_selected, brain.isEmpty() ? m_brainName : brain, m_services.runServices(), this);
    // An id belongs to the brain named with it; the builder's own brain is known by its name alone.
    if (!brain.isEmpty()) {
        run->setSelectedBrainId(brainId);
    }
    m_testRun = run;
    m_previewText.clear();
    Q_EMIT changed();
    const CancelToken token = m_testToken;
    // The token is tested on each signal, because a cancelled run may still emit, and its text
    // must not land in a preview that `forgetTest` has cleared.
    connect(run, &AgentWorkflowManager::agentEmitted, this, [this, token](const AgentOutput& progress) {
        if (!token.isCancelled()) {
            m_previewText += progress.content + QStringLiteral("\n");
            Q_EMIT changed();
        }
    });
    // Each agent's answer sits under its own bold heading, so the user tells where one agent's
    // words end and the next agent's begin.
    connect(run, &AgentWorkflowManager::agentOutput, this, [this, token](const AgentOutput& output) {
        if (!token.isCancelled()) {
            m_previewText += QStringLiteral("\n**Agent Output:**\n") + output.content;
            Q_EMIT changed();
        }
    });
    auto running = run->executeWorkflow(input, {}, token);
    Result<AgentOutput> outcome = co_await std::move(running);
    if (!self) {
        co_return outcome;
    }
    // Success appends and failure replaces the whole preview. An agent that emits `Go` and answers
    // `Hi` leaves "Go", a blank line, the bold heading and "Hi", followed by the final output.
    if (token.isCancelled()) {
        // Stopped, or its workflow closed: the output shown now is not this run's to write.
    } else if (outcome) {
        m_previewText += QStringLiteral("\n\nFinal WF Output:\n ") + outcome->content + QStringLiteral("\n");
    } else {
        m_previewText = QStringLiteral("Error: ") + outcome.error().message();
    }
    // Cleared before `changed` is emitted, so listeners see that the test is over and may start
    // another. The run is deleted later, from the event loop, as its own code may still be on the
    // call stack.
    m_testRun = nullptr;
    run->deleteLater();
    Q_EMIT changed();
    co_return outcome;
}

// A version 5 UUID is computed from the namespace and the name, so the same name gives the same id
// on every start. Changing the namespace, or renaming a default workflow, makes it a different one
// to the storage.
QUuid defaultWorkflowId(const QString& name)
{
    static const QUuid space = QUuid::fromString(QStringLiteral("{6f1e2a4c-8d7b-4c3e-9a51-2b0d7e4f9c13}"));
    return QUuid::createUuidV5(space, name);
}

// Works in two phases. The whole JSON is parsed first, and one bad item means that nothing is
// stored. Then the workflows are stored one by one, and a failure does not stop the rest. The
// result is true only if all of them are in place, which holds for an empty list too.
QCoro::Task<bool> loadDefaultWorkflows(std::shared_ptr<WorkflowStorage> storage, QByteArray json)
{
    auto parsed = parseJson(json);
    QList<Workflow> workflows;
    QString failure;
    if (!parsed || !parsed->is_array()) {
        failure = parsed ? QStringLiteral("The default workflows are not a list") : parsed.error().message();
    } else {
        for (const Json& item : *parsed) {
            Result<Workflow> read = WorkflowCodec::importWorkflow(item, QString());
            if (!read) {
                failure = read.error().message();
                workflows.clear();
                break;
            }
            // The stable id replaces the imported one; the conflict test below relies on it to
            // recognise a workflow that is already installed.
            read->id = defaultWorkflowId(read->name);
            workflows.append(*read);
        }
    }
    if (!failure.isEmpty()) {
        // An import error quotes the file it read from: its length tells enough.
        trackLog(
            QStringLiteral("WorkFlows.Create.Error"), { { QStringLiteral("length"), UsageValue::lengthOf(failure) } });
        co_return false;
    }
    bool allStored = true;
    for (const Workflow& workflow : workflows) {
        auto installing = offload([storage, workflow]() -> Result<void> {
            Result<void> created = storage->createWorkflow(workflow);
            // Already installed by an earlier run that did not finish: nothing to do.
            if (!created && created.error().domain() == workflowStorageErrorDomain && created.error().code() == 409) {
                return {};
            }
            return created;
        });
        Result<void> installed = co_await std::move(installing);
        // With three workflows, one stored, one already present and one failing, the first two
        // count as installed and the answer is false. A later call can then repeat the list
        // without duplicating them.
        if (!installed) {
            allStored = false;
            trackLog(QStringLiteral("WorkFlows.Create.Error"),
                { { QStringLiteral("domain"), installed.error().domain() },
                    { QStringLiteral("code"), installed.error().code() } });
        }
    }
    co_return allStored;
}

} // namespace corvane

#include "moc_WorkflowViewModel.cpp"
