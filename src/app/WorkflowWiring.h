#pragma once

#include "foundation/Result.h"

#include <QObject>
#include <QUuid>

#include <memory>

namespace corvane {

struct AppEnvironment;
class AudioRecorder;
class BaseAIProvider;
class ExportWiring;
class ObjectStore;
class SecretStore;
struct TranscriptionServices;
class WorkflowStorage;
class WorkflowViewModel;
struct WorkflowRunServices;

/// The workflow store over the main store's file, the builder's model over it, and what each run
/// started outside a chat is given.
class WorkflowWiring : public QObject
{
    Q_OBJECT
public:
    /// `exports` is what a run's export tool writes with, as the reply's export sheet does.
    WorkflowWiring(const AppEnvironment& environment, ExportWiring& exports);
    ~WorkflowWiring() override;

    /// The workflow store over the main store's file, and the builder's model over it.
    void makeWorkflows(ObjectStore& main, SecretStore& secrets);
    /// The workflow store and the builder's model; null until the main store is open.
    std::shared_ptr<WorkflowStorage> workflowStorage() const { return m_workflowStorage; }
    WorkflowViewModel* workflows() const { return m_workflows.get(); }
    /// The services of one workflow run started outside a chat: a fresh copy of the chat's model,
    /// a conversation of the run's own, the run record, the tools. One call per run.
    WorkflowRunServices workflowRunServices() const;
    /// As above, with the run's model calls going to `model` (the chat's copy for one turn).
    WorkflowRunServices workflowRunServices(std::shared_ptr<BaseAIProvider> model) const;
    /// Keeps a workflow's text as a note of the brain and queues the note for indexing.
    Result<void> addWorkflowNote(
        const QUuid& brainId, const QString& brainName, const QString& text, const QString& label);
    /// The recorder workflow audio agents record with; the shell supplies it (it shows a panel).
    void setWorkflowRecorder(std::shared_ptr<AudioRecorder> recorder) { m_workflowRecorder = std::move(recorder); }
    /// The microphone and speech model as one recording needs them, read at the time of asking.
    TranscriptionServices transcriptionServices() const;

Q_SIGNALS:
    /// A run kept a note in a brain; the brain controller indexes it.
    void noteReadyForIndexing(const QUuid& brainId, const QString& notePath);

private:
    const AppEnvironment& m_env;
    ExportWiring& m_exports;
    std::shared_ptr<WorkflowStorage> m_workflowStorage;
    std::shared_ptr<AudioRecorder> m_workflowRecorder;
    std::unique_ptr<WorkflowViewModel> m_workflows;
};

} // namespace corvane
