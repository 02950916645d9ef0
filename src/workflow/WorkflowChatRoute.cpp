/*
 * Runs the workflow tagged in a chat message and streams its final output as the answer. The run
 * services are obtained first, then the workflow is found by name, and a manager runs it while the
 * coroutine waits. Failures leave as AppException, while an empty tag list or a cancelled run just
 * ends the stream without text.
 */
#include "workflow/WorkflowChatRoute.h"

#include "foundation/DebugLog.h"
#include "workflow/WorkflowStorage.h"

#include <QUrl>

namespace corvane {

namespace workflow_chat_route_detail {

QList<QUrl> fileUrls(const QStringList& paths)
{
    QList<QUrl> urls;
    for (const QString& path : paths) {
        // Text with a scheme is kept as a URL. A plain path goes through fromLocalFile, so
        // "/tmp/a#1.txt" keeps its "#" as part of the name and does not lose the rest to a
        // fragment.
        urls.append(path.contains(QStringLiteral("://")) ? QUrl(path) : QUrl::fromLocalFile(path));
    }
    return urls;
}

} // namespace workflow_chat_route_detail

WorkflowChatRoute::WorkflowChatRoute(RunServicesFor services)
    : m_services(std::move(services))
{ }

// The parameters are taken by value because a coroutine can outlive the caller's variables; its
// frame keeps these copies across the wait.
TextStream WorkflowChatRoute::runWorkflow(QString input, QStringList names, QStringList filesDropped,
    ActiveBrain selectedBrain, std::shared_ptr<BaseAIProvider> provider, CancelToken cancel)
{
    if (names.isEmpty()) {
        co_return;
    }
    WorkflowRunServices services = m_services ? m_services(std::move(provider)) : WorkflowRunServices {};
    if (!services.workflows || !services.runs || !services.tools) {
        throw AppException(AppError(workflowRunErrorDomain, 10, QStringLiteral("Workflows are not available.")));
    }
    Result<QList<Workflow>> workflows = services.workflows->getAllWorkflows();
    if (!workflows) {
        throw AppException(workflows.error());
    }
    // Only the first tag runs; a message naming two workflows does not chain them.
    const QString& wanted = names.first();
    std::optional<Workflow> workflow;
    for (const Workflow& candidate : workflows.value()) {
        // An exact match; among workflows of the same name the first one listed runs.
        if (candidate.name == wanted) {
            workflow = candidate;
            break;
        }
    }
    if (!workflow) {
        // The reader must not wait for an output that never comes.
        throw AppException(AppError(
            workflowRunErrorDomain, 11, QStringLiteral("The workflow \u201c%1\u201d was not found.").arg(wanted)));
    }
    // The services are moved away here, so they must not be used below. The manager lives in the
    // coroutine frame and so outlasts the awaited run.
    auto manager = std::make_unique<AgentWorkflowManager>(*workflow, selectedBrain.name, std::move(services));
    manager->setSelectedBrainId(selectedBrain.id);
    auto running = manager->executeWorkflow(input, workflow_chat_route_detail::fileUrls(filesDropped), cancel);
    Result<AgentOutput> output = co_await std::move(running);
    if (!output) {
        // A stopped answer ends normally with what it had, which for a workflow is nothing.
        if (output.error().domain() == workflowRunErrorDomain
            && output.error().code() == int(WorkflowRunError::cancelled)) {
            co_return;
        }
        throw AppException(output.error());
    }
    print(QStringLiteral("Final WF Output received"));
    // The output arrives as one piece, after the whole run has finished.
    co_yield output.value().content;
}

} // namespace corvane
