#pragma once

#include "foundation/Required.h"
#include "foundation/Result.h"

#include <QObject>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <memory>
#include <optional>

namespace corvane {

class AlertService;
class AudioCapture;
class AudioDecoder;
class AudioRecorder;
class BaseAIProvider;
class Clock;
class ExportWiring;
class FilePathHub;
class HttpClient;
class HybridRetrieval;
class ObjectStore;
class ParserDispatch;
class ProviderRedactor;
class SecretStore;
class SerialLane;
class SharedProviders;
class SpeechModelCatalogue;
class SpeechRecognizer;
class StoreStacks;
class SyncedKeyValueStore;
class UserDefaults;
struct TranscriptionServices;
class WorkflowStorage;
class WorkflowViewModel;
struct WorkflowRunServices;

/// The program's services the workflows run over.
struct WorkflowWiringServices
{
    Required<UserDefaults> defaults;
    Required<SyncedKeyValueStore> synced;
    Required<StoreStacks> stores;
    Required<FilePathHub> brainPaths;
    Required<ParserDispatch> parsers;
    Required<HttpClient> http;
    Required<ProviderRedactor> redactor;
    Required<SharedProviders> sharedProviders;
    Required<HybridRetrieval> retrieval;
    Required<SecretStore> secrets;
    Required<Clock> clock;
    Required<AlertService> alerts;
    /// Where the web search's results page is read; empty: the public one.
    QUrl webSearchResultsPage;
    /// The cloud folder the brains live in, when the user chose one.
    std::optional<QString> cloudFolder;
    /// The microphone and the speech model, for audio agents; none where the machine has none.
    std::shared_ptr<SpeechRecognizer> speechRecognizer;
    std::shared_ptr<AudioDecoder> audioDecoder;
    std::shared_ptr<AudioCapture> audioCapture;
    std::shared_ptr<SerialLane> speechLane;
    std::shared_ptr<SpeechModelCatalogue> speechModels;
};

/// The workflow store over the main store's file, the builder's model over it, and what each run
/// started outside a chat is given.
class WorkflowWiring : public QObject
{
    Q_OBJECT
public:
    /// `exports` is what a run's export tool writes with, as the reply's export sheet does.
    WorkflowWiring(WorkflowWiringServices services, ExportWiring& exports);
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
    WorkflowWiringServices m_services;
    ExportWiring& m_exports;
    std::shared_ptr<WorkflowStorage> m_workflowStorage;
    std::shared_ptr<AudioRecorder> m_workflowRecorder;
    std::unique_ptr<WorkflowViewModel> m_workflows;
};

} // namespace corvane
