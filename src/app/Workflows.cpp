/*
 * Creates the workflow storage and the builder's model for the delegate, and assembles what a run
 * needs from the delegate's environment. Runs read and record in the main store's file, so the
 * stores must be open before makeWorkflows, and makeWorkflows must come before a run is equipped.
 * The builder's model asks for run services through a callback, not once at the start.
 */
#include "app/AppDelegate.h"

#include "ai/factory/SharedProviders.h"
#include "foundation/HttpClient.h"
#include "foundation/Tasks.h"
#include "ingest/ParserDispatch.h"
#include "platform/AlertService.h"
#include "platform/SecretStore.h"
#include "store/StoreStacks.h"
#include "workflow/WorkflowRunStorage.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/WorkflowViewModel.h"
#include "workflow/tools/AgentToolLogic.h"
#include "workflow/tools/FileAccessPolicy.h"
#include "workflow/tools/PdfForms.h"

namespace corvane {

namespace app_workflows_detail {

QCoro::Task<Result<QString>> parseForWorkflow(std::shared_ptr<ParserDispatch> parsers, QString path)
{
    // The lambda shares ownership of the parsers, so they live until the parsing is done even if
    // the environment lets go of them.
    auto parsing = offload([parsers, path] { return parsers->parseFile(path); });
    const ParseOutcome outcome = co_await std::move(parsing);
    if (!outcome.parsed()) {
        co_return AppError(QStringLiteral("Workflow"), 6, QStringLiteral("No content found"));
    }
    co_return outcome.text;
}

} // namespace app_workflows_detail

void AppDelegate::makeWorkflows()
{
    const QString file = m_stores->main().filePath();
    m_workflowStorage = std::make_shared<SqliteWorkflowStorage>(file);
    WorkflowViewModel::Services services;
    services.storage = m_workflowStorage;
    services.secrets = m_environment.platform.secrets.get();
    // The guarded pointer lets the callback return empty services once the delegate is gone.
    QPointer<AppDelegate> self(this);
    services.runServices = [self] {
        return self ? self->workflowRunServices() : WorkflowRunServices {};
    };
    m_workflows = std::make_unique<WorkflowViewModel>(std::move(services), QString());
}

WorkflowRunServices AppDelegate::workflowRunServices() const
{
    // A copy made now: the run never changes the provider the chat uses.
    return workflowRunServices(
        m_environment.sharedProviders ? m_environment.sharedProviders->getProvider(ModelPreference()) : nullptr);
}

WorkflowRunServices AppDelegate::workflowRunServices(std::shared_ptr<BaseAIProvider> model) const
{
    WorkflowRunServices run;
    // Before makeWorkflows there is nothing to run, and the services go back empty, without tools.
    if (!m_workflowStorage) {
        return run;
    }
    run.workflows = m_workflowStorage;
    run.runs = std::make_shared<SqliteWorkflowRunStorage>(m_stores->main().filePath());
    run.alerts = m_environment.platform.alerts.get();
    ToolServices tools;
    // A null provider leaves the model tool unset; the other tools are still supplied.
    if (model) {
        tools.model = std::make_shared<ProviderModelCall>(model);
    }
    // Lent as a plain pointer, like the alerts and secrets below: the environment must keep them
    // for as long as the run uses its tools.
    tools.http = m_environment.http.get();
    tools.files = std::make_shared<FileAccessPolicy>();
    tools.alerts = m_environment.platform.alerts.get();
    tools.secrets = m_environment.platform.secrets.get();
    tools.pdfForms = std::make_shared<QpdfForms>();
    // Without parsers the callback stays empty, so it has to be tested before it is called.
    if (std::shared_ptr<ParserDispatch> parsers = m_environment.parsers) {
        tools.parseFile = [parsers](QString path) {
            return app_workflows_detail::parseForWorkflow(parsers, std::move(path));
        };
    }
    run.tools = std::make_shared<const AgentToolFactory>(std::move(tools));
    return run;
}

} // namespace corvane
