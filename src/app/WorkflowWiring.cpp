/*
 * Sets up workflow storage and the builder's model over the main store's file, and equips each run
 * with its tools. makeWorkflows comes first: until then workflowRunServices returns an empty set.
 * Each call then builds new tool objects over the shared services, with callbacks that the tools
 * call later, while the run is under way. Text that a run keeps in a brain travels from the brains
 * tool through addWorkflowNote, which writes the note and then signals that it can be indexed.
 */
#include "app/WorkflowWiring.h"
#include "app/AppEnvironment.h"

#include "ai/engine/BrainNotes.h"
#include "ai/engine/WebContext.h"
#include "ai/engine/WebSearch.h"
#include "ai/factory/FeatureModelStorage.h"
#include "ai/factory/SharedProviders.h"
#include "ai/provider/BaseAIProvider.h"
#include "app/ExportWiring.h"
#include "app/StoreWorkflowBrains.h"
#include "audio/SpeechModelCatalogue.h"
#include "audio/TranscriptionController.h"
#include "brain/StorageFolders.h"
#include "brain/indexing/FilePathHub.h"
#include "foundation/HttpClient.h"
#include "foundation/Tasks.h"
#include "foundation/UserDefaults.h"
#include "ingest/ParserDispatch.h"
#include "platform/AlertService.h"
#include "platform/SecretStore.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "text/Edition.h"
#include "workflow/WorkflowRunStorage.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/WorkflowViewModel.h"
#include "workflow/tools/AgentToolLogic.h"
#include "workflow/tools/BrainToolLogic.h"
#include "workflow/tools/FileAccessPolicy.h"
#include "workflow/tools/PdfForms.h"

#include <QDir>

namespace corvane {

namespace app_workflows_detail {

QCoro::Task<Result<QString>> parseForWorkflow(std::shared_ptr<ParserDispatch> parsers, QString path)
{
    // Parsing goes through offload so that it doesn't hold up the calling thread. The lambda has
    // its own copies of the parsers and the path, so it doesn't depend on the caller's.
    auto parsing = offload([parsers, path] { return parsers->parseFile(path); });
    const ParseOutcome outcome = co_await std::move(parsing);
    // Whatever kept the file from being parsed, the run sees this one error, code 6.
    if (!outcome.parsed()) {
        co_return AppError(QStringLiteral("Workflow"), 6, QStringLiteral("No content found"));
    }
    co_return outcome.text;
}

} // namespace app_workflows_detail

WorkflowWiring::WorkflowWiring(WorkflowWiringServices services, ExportWiring& exports)
    : m_services(std::move(services))
    , m_exports(exports)
{ }

// Defined here, where WorkflowViewModel is complete; the header only declares it, and the
// unique_ptr needs the full type to delete it.
WorkflowWiring::~WorkflowWiring() = default;

void WorkflowWiring::makeWorkflows(ObjectStore& main, SecretStore& secrets)
{
    const QString file = main.filePath();
    // The builder's model and the later runs share this one storage object.
    m_workflowStorage = std::make_shared<SqliteWorkflowStorage>(file);
    WorkflowViewModel::Services services;
    services.storage = m_workflowStorage;
    services.secrets = &secrets;
    // The callback may be called at a later time, so it holds a guarded pointer: once this part is
    // gone it yields empty services instead of reaching into a deleted object.
    QPointer<WorkflowWiring> self(this);
    services.runServices = [self] {
        return self ? self->workflowRunServices() : WorkflowRunServices {};
    };
    m_workflows = std::make_unique<WorkflowViewModel>(std::move(services), QString());
}

WorkflowRunServices WorkflowWiring::workflowRunServices() const
{
    // The run talks to the model chosen for the chat, on a copy made now with a fresh history: the
    // run never changes the provider the chat uses, and it is a conversation of its own, its
    // placeholders numbered apart from any other run's.
    const ModelPreference chosen
        = FeatureModelStorage(*m_services.synced, m_services.defaults.get(), isTovalo()).getDefaultChatModel();
    return workflowRunServices(m_services.sharedProviders->chatCopy(chosen));
}

WorkflowRunServices WorkflowWiring::workflowRunServices(std::shared_ptr<BaseAIProvider> model) const
{
    WorkflowRunServices run;
    // No storage means makeWorkflows has not run yet. The result then has no tools at all, so
    // callers must be ready for null members.
    if (!m_workflowStorage) {
        return run;
    }
    run.workflows = m_workflowStorage;
    // A new storage object for each call, over the same file as the workflows.
    run.runs = std::make_shared<SqliteWorkflowRunStorage>(m_services.stores->main().filePath());
    run.alerts = m_services.alerts.get();
    ToolServices tools;
    // Without a model both the model call and the tone guidance stay unset. With one, both hold
    // the same provider and keep it alive as long as the tools.
    if (model) {
        tools.model = std::make_shared<ProviderModelCall>(model);
        tools.toneGuidance = [model](QString tone) {
            return model->getTrainingExamples(tone);
        };
    }
    // The settings are read inside the callback, at each search, so a change made during a run
    // counts from its next search. The results page is fixed when the run is set up.
    tools.searchWeb = [http = m_services.http, defaults = m_services.defaults, redactor = m_services.redactor,
                          page = m_services.webSearchResultsPage](QString query, QString site, QString redactionScope,
                          std::optional<QString> conversation, CancelToken) {
        return searchLinksRedacted(http, redactor, AppEnvironment::webSearchSettingsOf(defaults.get(), page),
            std::move(query), std::move(site), std::move(redactionScope), std::move(conversation));
    };
    const std::shared_ptr<ParserDispatch> parsers = m_services.parsers;
    // The one web reader, as the agent's web tools read pages; it carries the typed hosts of the
    // settings, and an address the user typed for the run is read as the brain's Add URL reads it.
    tools.readPage = [parsers](QUrl url, bool typedByUser, CancelToken) {
        return readWebPage(
            parsers, std::move(url), typedByUser ? WebAddressOrigin::usersOwn : WebAddressOrigin::outside);
    };
    // The workflows export as the reply's export sheet does: same exporters, same folder.
    tools.exports = m_exports.environment();
    StoreWorkflowBrains::Services brains;
    // A plain pointer: the stores must outlive the brains object made from it.
    brains.store = &m_services.stores->main();
    brains.brainsDirectory = m_services.brainPaths->getBrainsDirectory();
    brains.retrieve = [retrieval = m_services.retrieval](RetrievalRequest request) {
        return retrieval->askQuestion(std::move(request));
    };
    // The note is told through this part's signal, which a const call cannot send: the run holds
    // the part, not a copy of it.
    QPointer<WorkflowWiring> owner(const_cast<WorkflowWiring*>(this));
    brains.addNote = [owner](QUuid brainId, QString brainName, QString text, QString label) {
        return owner ? owner->addWorkflowNote(brainId, brainName, text, label)
                     : Result<void>(AppError(QStringLiteral("Workflow"), 8, QStringLiteral("The program is closing")));
    };
    tools.brains = std::make_shared<StoreWorkflowBrains>(std::move(brains));
    // The recorder as it is now: one set later reaches only the runs set up after that, so the
    // shell has to supply it before the first audio agent runs.
    tools.recorder = m_workflowRecorder;
    // The client, the alerts and the secrets are lent as plain pointers. The run does not keep
    // them alive, so their owners must outlast it.
    tools.http = m_services.http.get();
    // A new policy for each run, so two runs don't share one policy object.
    tools.files = std::make_shared<FileAccessPolicy>();
    tools.alerts = m_services.alerts.get();
    tools.secrets = m_services.secrets.get();
    tools.pdfForms = std::make_shared<QpdfForms>();
    tools.redaction = m_services.redactor.shared();
    tools.parseFile = [parsers](QString path) {
        return app_workflows_detail::parseForWorkflow(parsers, std::move(path));
    };
    run.tools = std::make_shared<const AgentToolFactory>(std::move(tools));
    return run;
}

Result<void> WorkflowWiring::addWorkflowNote(
    const QUuid& brainId, const QString& brainName, const QString& text, const QString& label)
{
    // The folder is worked out at each note from the settings and the cloud folder, so a changed
    // setting applies to the next note.
    const QString brains = getDocumentsDirectory(*m_services.defaults, m_services.cloudFolder);
    const QDateTime now = m_services.clock->now();
    // The label loses its outer spaces, so "  Report " is kept as "Report", and a label of spaces
    // alone becomes empty. The text goes in as it is.
    Result<QString> note
        = createNote(NoteContent { text, QStringLiteral("Workflow"), brainName, label.trimmed(), QString() }, brains,
            now.toLocalTime());
    if (!note) {
        return note.error();
    }
    // Sent only once the note has been created, because the receiver is given its path. The brain
    // id is used just here; the note itself carries the brain's name. Success means that the note
    // was kept, not that it was indexed.
    Q_EMIT noteReadyForIndexing(brainId, *note);
    return {};
}

TranscriptionServices WorkflowWiring::transcriptionServices() const
{
    TranscriptionServices services;
    services.recognizer = m_services.speechRecognizer;
    services.decoder = m_services.audioDecoder;
    services.capture = m_services.audioCapture;
    services.lane = m_services.speechLane;
    // Held weakly so that a recording's services don't keep the catalogue alive. The check looks
    // it up when called: a catalogue that was never set and one that is gone both give the error
    // below, otherwise the catalogue reports on the chosen model.
    std::weak_ptr<SpeechModelCatalogue> models = m_services.speechModels;
    services.modelCheck = [models]() -> std::optional<AppError> {
        if (const auto catalogue = models.lock()) {
            return catalogue->chosenModelProblem();
        }
        return AppError(QStringLiteral("Speech"), 1, QStringLiteral("No speech model is set up"));
    };
    services.soundFolder = getStorageDirectory() + QStringLiteral("/SoundFiles");
    return services;
}

} // namespace corvane
