#include "ui/shell/PaletteOpening.h"

#include "ai/engine/AIEntries.h"
#include "ai/engine/BrainNotes.h"
#include "ai/factory/AIProviderFactory.h"
#include "ai/provider/BaseAIProvider.h"
#include "audio/TranscriptionController.h"
#include "brain/BrainViewModel.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/IndexingRun.h"
#include "desktop/FrontApplicationMessages.h"
#include "desktop/FrontApplicationTracker.h"
#include "desktop/ShellWritingHost.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "host/HostPointer.h"
#include "host/PaletteHost.h"
#include "host/WindowRequests.h"
#include "palette/PaletteServices.h"
#include "palette/RecentCommands.h"
#include "palette/SuperCommandVM.h"
#include "platform/Automation.h"
#include "platform/Clipboard.h"
#include "platform/desktop/PlatformServices.h"
#include "store/StoreStacks.h"
#include "ui/palette/SuperCommandNewView.h"
#include "ui/shell/WindowOpeners.h"
#include "workflow/WorkflowStorage.h"
#include "workflow/engine/AgentWorkflowManager.h"
#include "workflow/engine/WorkflowViewModel.h"

#include <QDesktopServices>
#include <QPromise>

#include <QCoro/QCoroFuture>

namespace corvane::ui {

namespace {
using palette::ToolsAndUtils;
} // namespace

/// The palette's side of the program: the writing host's front application and pasting, the
/// clipboard, and the program's window openers.
class PaletteOpening::Desk : public palette::PaletteDesk
{
public:
    Desk(PaletteHost& delegate, WindowOpeners& openers)
        : m_delegate(delegate)
        , m_openers(openers)
    { }

    QString activeApp() const override { return host() ? host()->activeApp() : QString(); }
    bool canReadPageText() const override { return m_delegate.automation()->isAvailable(); }
    QCoro::Task<QString> readPageText() override { return readWebPageBody(activeApp(), m_delegate.scripts()); }
    QCoro::Task<QString> readActiveUrl() override
    {
        return askHost(m_delegate.writingHost(), &WritingHost::readActiveUrl);
    }
    QCoro::Task<CapturedSelection> captureSelection() override
    {
        std::function<void()> copySent = std::exchange(m_copySent, nullptr);
        // The hot key pressed again while a capture of the same window is under way waits
        // on that capture instead of sending a Copy of its own: a second Copy copies the editor
        // twice, or, once the palette has the keyboard, reaches the palette, copies nothing and
        // leaves it over no selection. How far the first capture has come depends only on how
        // soon the desktop answered its reads.
        const FrontWindow front = frontWindow();
        if (m_capture && !m_capture->ended && m_capture->front == front) {
            return join(m_capture, std::move(copySent));
        }
        m_capture = std::make_shared<SharedCapture>(front);
        return capture(m_delegate.writingHost(), m_capture, std::move(copySent));
    }
    /// The capture under way was abandoned: a later opening starts one of its own.
    void forgetCapture() { m_capture.reset(); }
    /// Called by the next capture once the front application has had its Copy, or once it ended
    /// without one.
    void setCopySent(std::function<void()> copySent) { m_copySent = std::move(copySent); }
    /// The capture that would have called it has not begun.
    bool copySentPending() const { return bool(m_copySent); }
    void pasteIntoSource(const QString& text) override
    {
        if (WritingHost* writing = host()) {
            writing->pasteIntoSource(text);
        }
    }
    void offerDiff(const QString& original, const QString& changed) override
    {
        if (WritingHost* writing = host()) {
            writing->offerDiff(original, changed);
        }
    }
    void copyToClipboard(const QString& text) override
    {
        if (const std::shared_ptr<Clipboard>& clipboard = m_delegate.platform().clipboard) {
            if (!clipboard->setText(text)) {
                print(QStringLiteral("The palette's answer could not be copied"));
            }
        }
    }
    bool openUrl(const QUrl& url) override { return QDesktopServices::openUrl(url); }
    void openPreferences(const QString& pane) override { m_openers.openPreferencesWindow(pane); }
    void openTool(ToolsAndUtils tool) override
    {
        MainWindowRequest chat;
        chat.segmentIcon = QStringLiteral("chat");
        chat.initialSourceTab = QStringLiteral("All");
        switch (tool) {
        case ToolsAndUtils::zazedEdod:
        case ToolsAndUtils::duzevArizi:
            m_openers.openLumenoView(chat);
            return;
        case ToolsAndUtils::createBrain:
            chat.showBrainOnOpen = true;
            m_openers.openLumenoView(chat);
            return;
        case ToolsAndUtils::recordNotes:
            Q_EMIT m_delegate.windowRequests().transcribeWindowRequested();
            return;
        case ToolsAndUtils::readBook:
            m_openers.openBookWindow(QString(), QString());
            return;
        case ToolsAndUtils::email:
            m_openers.openEmailTemplate();
            return;
        case ToolsAndUtils::blog:
            m_openers.openBlogTemplate();
            return;
        case ToolsAndUtils::headline:
            m_openers.openCopyTemplate();
            return;
        case ToolsAndUtils::presets:
            m_openers.openPresetsWindow();
            return;
        case ToolsAndUtils::repurpose:
            Q_EMIT m_delegate.windowRequests().writingActionRequested(QStringLiteral("Repurpose"));
            return;
        case ToolsAndUtils::workflow:
            Q_EMIT m_delegate.windowRequests().mainWindowRequested(QStringLiteral("workflow"));
            return;
        }
    }
    void openThread(const palette::ThreadOpening& opening) override
    {
        MainWindowRequest request;
        request.model = opening.model.model;
        request.provider = opening.model.provider;
        request.brainName = opening.brainName;
        request.brainId = opening.brainId;
        request.currentID = opening.threadId;
        request.currentTitle = opening.title;
        request.segmentIcon = QStringLiteral("chat");
        request.initialSourceTab = QStringLiteral("All");
        m_openers.openLumenoView(request);
    }
    void openErrorWindow(const QString& title, const QString& message) override
    {
        m_openers.openErrorWindow(title, message);
    }
    void openSnippetEditor(const QUuid& snippetId) override
    {
        MainWindowRequest request;
        request.preferenceLeftSideTypeRawValue = QStringLiteral("Snippets");
        request.segmentIcon = QStringLiteral("preference");
        request.snippetID = snippetId;
        request.initialSourceTab = QStringLiteral("All");
        m_openers.openLumenoView(request);
    }
    void openAudioModelWindow() override { m_openers.openAudioModelWindow(); }

private:
    /// The window a selection is captured in.
    struct FrontWindow
    {
        QString app;
        qint64 windowId = -1;
        bool operator==(const FrontWindow&) const = default;
    };
    FrontWindow frontWindow() const
    {
        const FrontApplicationTracker* tracker = m_delegate.frontApplications();
        const bool known = tracker && tracker->current();
        return FrontWindow { activeApp(), known ? tracker->current()->windowId : -1 };
    }

    /// A capture of the front application's selection, shared by the openings made while it runs.
    struct SharedCapture
    {
        explicit SharedCapture(FrontWindow window)
            : front(std::move(window))
        {
            done.start();
        }
        /// The front application may take no more keys from this capture: its Copy went out, or
        /// it ended without one.
        void keyboardFree()
        {
            copySent = true;
            for (const std::function<void()>& tell : std::exchange(waitingForCopy, {})) {
                tell();
            }
        }
        void end(const CapturedSelection& selection)
        {
            captured = selection;
            ended = true;
            done.finish();
        }

        FrontWindow front;
        bool copySent = false;
        bool ended = false;
        QList<std::function<void()>> waitingForCopy;
        CapturedSelection captured;
        QPromise<void> done;
    };

    // Holds the host until its answer is back; an empty answer without one.
    template<typename T>
    static QCoro::Task<T> askHost(std::shared_ptr<WritingHost> writing, QCoro::Task<T> (WritingHost::*ask)())
    {
        if (!writing) {
            co_return T();
        }
        auto asking = (writing.get()->*ask)();
        co_return co_await std::move(asking);
    }
    static QCoro::Task<CapturedSelection> capture(
        std::shared_ptr<WritingHost> writing, std::shared_ptr<SharedCapture> shared, std::function<void()> copySent)
    {
        if (copySent) {
            shared->waitingForCopy.append(std::move(copySent));
        }
        CapturedSelection captured;
        if (writing) {
            const std::function<void()> keyboardFree = [shared] {
                shared->keyboardFree();
            };
            auto capturing = writing->captureSelectionOrFiles(keyboardFree);
            captured = co_await std::move(capturing);
        }
        // No Copy went out (the desktop's selection was taken, or there was nothing to copy):
        // the keyboard is free now.
        shared->keyboardFree();
        shared->end(captured);
        co_return captured;
    }
    static QCoro::Task<CapturedSelection> join(std::shared_ptr<SharedCapture> shared, std::function<void()> copySent)
    {
        if (copySent) {
            if (shared->copySent) {
                copySent();
            } else {
                shared->waitingForCopy.append(std::move(copySent));
            }
        }
        const QFuture<void> done = shared->done.future();
        co_await done;
        co_return shared->captured;
    }
    WritingHost* host() const { return m_delegate.writingHost().get(); }

    PaletteHost& m_delegate;
    WindowOpeners& m_openers;
    std::function<void()> m_copySent;
    std::shared_ptr<SharedCapture> m_capture;
};

/// The user's workflows run from the palette through the program's workflow engine, on the
/// palette's model.
class PaletteOpening::Workflows : public palette::PaletteWorkflows
{
public:
    explicit Workflows(PaletteHost& delegate)
        : m_delegate(&delegate)
    { }

    QCoro::Task<Result<QString>> run(QUuid workflowId, QString input, QString brain, std::optional<QUuid> brainId,
        ModelPreference model, CancelToken token, std::function<void(const QString&)> progress) override
    {
        return runWorkflow(m_delegate, workflowId, input, brain, brainId, model, token, progress);
    }

private:
    static QCoro::Task<Result<QString>> runWorkflow(HostPointer<PaletteHost> delegate, QUuid workflowId, QString input,
        QString brain, std::optional<QUuid> brainId, ModelPreference model, CancelToken token,
        std::function<void(const QString&)> progress)
    {
        const AppError unavailable(workflowRunErrorDomain, 10, QStringLiteral("Workflows are not available."));
        if (!delegate || !delegate->providerFactory()) {
            co_return unavailable;
        }
        auto making
            = delegate->providerFactory()->createAIProvider(model, QStringLiteral("You are a helpful assistant."), 0.5);
        Result<std::shared_ptr<BaseAIProvider>> provider = co_await std::move(making);
        if (!delegate) {
            co_return unavailable;
        }
        if (!provider) {
            co_return provider.error();
        }
        WorkflowRunServices services = delegate->workflowRunServices(*provider);
        if (!services.workflows || !services.runs || !services.tools) {
            co_return unavailable;
        }
        Result<Workflow> workflow = services.workflows->getWorkflow(workflowId);
        if (!workflow) {
            co_return AppError(workflowRunErrorDomain, 11, QStringLiteral("This workflow no longer exists"));
        }
        auto manager = std::make_unique<AgentWorkflowManager>(*workflow, brain, std::move(services));
        manager->setSelectedBrainId(brainId);
        QObject::connect(manager.get(), &AgentWorkflowManager::agentEmitted, manager.get(),
            [progress](const AgentOutput& output) { progress(output.content); });
        QObject::connect(manager.get(), &AgentWorkflowManager::agentOutput, manager.get(),
            [progress](const AgentOutput& output) { progress(output.content); });
        auto running = manager->executeWorkflow(input, {}, token);
        Result<AgentOutput> output = co_await std::move(running);
        if (!output) {
            co_return output.error();
        }
        co_return QString(output->content);
    }

    HostPointer<PaletteHost> m_delegate;
};

/// Additions from the palette go through the main window's brain controller, into the brain
/// named there; the one indexing lock and the notes' watch of it tell when the work has ended.
class PaletteOpening::Indexing : public palette::PaletteBrainIndexing
{
public:
    explicit Indexing(PaletteHost& delegate)
        : m_delegate(&delegate)
    { }

    bool isIndexing() const override
    {
        const std::shared_ptr<IndexingHub> hub = m_delegate->indexingHub();
        return hub && hub->isAcquired();
    }
    QCoro::Task<palette::PaletteAddOutcome> addFiles(QUuid brain, QStringList paths) override
    {
        return add(m_delegate, brain, std::move(paths), false);
    }
    QCoro::Task<palette::PaletteAddOutcome> addWebPages(QUuid brain, QStringList addresses) override
    {
        return add(m_delegate, brain, std::move(addresses), true);
    }
    QCoro::Task<void> indexingDone() override { return m_delegate->brainNotes().checkIndexingDone(); }

private:
    static QCoro::Task<palette::PaletteAddOutcome> add(
        HostPointer<PaletteHost> delegate, QUuid brain, QStringList inputs, bool web)
    {
        using Kind = palette::PaletteAddOutcome::Kind;
        QPointer<BrainViewModel> brains(delegate ? delegate->brains() : nullptr);
        if (!brains) {
            co_return palette::PaletteAddOutcome { Kind::refused, QString(), std::nullopt };
        }
        const QString mainDomain = web && !inputs.isEmpty() ? inputs.first() : QString();
        auto adding = web ? brains->webAdds().addWebAddressesToBrain(brain, inputs, mainDomain)
                          : brains->fileAdds().addFilesToBrain(brain, inputs);
        const IndexingStartOutcome outcome = co_await std::move(adding);
        if (outcome.kind == IndexingStartOutcome::Kind::Started) {
            palette::PaletteAddOutcome started { Kind::started, QString(), std::nullopt };
            if (outcome.ran) {
                started.ran = palette::PaletteAddOutcome::RunCounts { outcome.ran->indexed, outcome.ran->failed };
            }
            co_return started;
        }
        const bool busy = outcome.reason == BrainViewModel::lockHeldMessage;
        co_return palette::PaletteAddOutcome { busy ? Kind::indexingBusy : Kind::refused, outcome.reason,
            std::nullopt };
    }

    HostPointer<PaletteHost> m_delegate;
};

PaletteOpening::PaletteOpening(PaletteHost& delegate, WindowOpeners& openers, QObject* parent)
    : QObject(parent)
    , m_delegate(delegate)
    , m_openers(openers)
    , m_desk(std::make_unique<Desk>(delegate, openers))
    , m_workflows(std::make_unique<Workflows>(delegate))
    , m_indexing(std::make_unique<Indexing>(delegate))
{ }

PaletteOpening::~PaletteOpening()
{
    delete m_window.data();
}

void PaletteOpening::setEmbeddedViewFactory(std::function<QWidget*(const palette::EmbeddedViewSpec&, QWidget*)> factory)
{
    m_embeddedViews = std::move(factory);
    if (m_window) {
        m_window->setEmbeddedViewFactory(m_embeddedViews);
    }
}

SuperCommandNewView* PaletteOpening::window() const
{
    return m_window.data();
}

bool PaletteOpening::ensureBuilt()
{
    if (m_model) {
        return true;
    }
    const std::shared_ptr<StoreStacks> stores = m_delegate.storeStacks();
    const std::shared_ptr<AIEntries> entries = m_delegate.aiEntries();
    if (!stores->main().isLoaded()) {
        print(QStringLiteral("The palette waits for the main store"));
        return false;
    }
    palette::SuperCommandServices services;
    services.desk = m_desk.get();
    services.preview.providers = m_delegate.providerFactory();
    services.preview.synced = m_delegate.synced().get();
    services.preview.defaults = m_delegate.defaults().get();
    services.preview.brainContext = &entries->brainContext();
    services.engine = &entries->engine();
    services.snippets = &entries->snippets();
    services.notes = &m_delegate.brainNotes();
    services.mainStore = &stores->main();
    services.chatStore = &stores->chat();
    services.workflows = m_workflows.get();
    services.indexing = m_indexing.get();
    m_recents = std::make_unique<palette::RecentCommands>(stores->recents(), m_delegate.platform().clock);
    services.recents = m_recents.get();
    m_model = std::make_unique<palette::SuperCommandVM>(std::move(services));
    // The workflow group follows the builder's creations and deletions.
    if (WorkflowViewModel* builder = m_delegate.workflows()) {
        connect(builder, &WorkflowViewModel::changed, this, &PaletteOpening::refreshWorkflows);
    }
    m_window = new SuperCommandNewView(*m_model, m_delegate.transcriptionServices(), *m_delegate.defaults());
    m_window->setEmbeddedViewFactory(m_embeddedViews);
    return true;
}

void PaletteOpening::refreshWorkflows()
{
    std::shared_ptr<WorkflowStorage> workflows = m_delegate.workflowStorage();
    if (!m_model || !workflows) {
        return;
    }
    if (Result<QList<Workflow>> stored = workflows->getAllWorkflows()) {
        QList<palette::PaletteWorkflow> listed;
        for (const Workflow& workflow : *stored) {
            listed << palette::PaletteWorkflow { workflow.id, workflow.name };
        }
        m_model->setWorkflows(listed);
    }
}

void PaletteOpening::open(const QString& text, const QString& filter, const std::optional<PaletteSnippetItem>& item)
{
    if (!ensureBuilt()) {
        return;
    }
    refreshWorkflows();
    std::optional<palette::SuperCommandItem> entry;
    if (item) {
        // The snippet is found again by its name among the palette's own entries.
        for (const palette::SuperCommandAndCategoryModel& group : m_model->mainSuperCommandAndCategoryModel) {
            for (const palette::SuperCommandItem& candidate : group.superCommandItem) {
                if (group.superCommandCategory == palette::SuperCommandCategory::snippets
                    && candidate.name == item->name) {
                    entry = candidate;
                }
            }
        }
    }
    // The field's text is set first: changing it filters, which resets the opening's placeholder.
    m_window->setHintText(filter);
    // The window takes the keyboard only once a capture of the front application's selection has
    // sent its Copy: shown earlier, the Copy would reach the palette instead of the user's text.
    const quint64 opening = ++m_openings;
    m_pendingFilter = filter;
    m_pendingEntry = entry;
    QPointer<PaletteOpening> self(this);
    m_desk->setCopySent([self, opening] {
        if (self) {
            self->keyboardFree(opening);
        }
    });
    m_preparing = true;
    m_model->prepareOpening(text, entry);
    m_preparing = false;
    const bool capturing = !m_desk->copySentPending();
    m_desk->setCopySent(nullptr);
    if (!capturing) {
        // The window takes the keyboard now: a capture of an earlier opening that has not sent
        // its Copy yet would send it to the palette.
        if (const std::shared_ptr<WritingHost>& writing = m_delegate.writingHost()) {
            writing->abandonCapture();
        }
        m_desk->forgetCapture();
    }
    if (!capturing || m_freeOpening == opening) {
        show(opening);
    }
}

void PaletteOpening::keyboardFree(quint64 opening)
{
    // A later opening has its own capture; this one's end says nothing about that one's Copy.
    if (opening != m_openings) {
        return;
    }
    m_freeOpening = opening;
    // Within the opening's own preparation the window is shown once that is done.
    if (!m_preparing) {
        show(opening);
    }
}

void PaletteOpening::show(quint64 opening)
{
    if (m_shownOpening == opening || !m_window) {
        return;
    }
    m_shownOpening = opening;
    const std::shared_ptr<WindowSystem>& windows = m_delegate.windowSystem();
    m_window->open(m_pendingFilter, m_pendingEntry, windows && windows->isAvailable());
}

} // namespace corvane::ui

#include "moc_PaletteOpening.cpp"
