#pragma once

#include "host/HostServices.h"

#include <memory>

namespace corvane {

class BaseAIProvider;
class WorkflowBrainDirectory;
class WorkflowStorage;
class WorkflowViewModel;
struct WorkflowRunServices;

/// What the workflow screens and runs ask of the composition.
class WorkflowHost : public virtual HostServices
{
public:
    virtual ~WorkflowHost() = default;

    /// The workflow store; null until the main store opened.
    virtual std::shared_ptr<WorkflowStorage> workflowStorage() const = 0;

    /// The workflow builder's model; null until the main store opened.
    virtual WorkflowViewModel* workflows() const = 0;

    /// What one workflow run started outside a chat is built over: a fresh copy of the chat's
    /// model, a conversation of the run's own, the run record, the tools. One call per run.
    virtual WorkflowRunServices workflowRunServices() const = 0;

    /// What a workflow run answering with `model` is built over.
    virtual WorkflowRunServices workflowRunServices(std::shared_ptr<BaseAIProvider> model) const = 0;

    /// The brains and files the workflow editor picks from, read from the main store.
    virtual std::shared_ptr<WorkflowBrainDirectory> workflowBrainDirectory() const = 0;

protected:
    WorkflowHost() = default;
    WorkflowHost(const WorkflowHost&) = default;
    WorkflowHost& operator=(const WorkflowHost&) = default;
};

} // namespace corvane
