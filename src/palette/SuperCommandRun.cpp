// The palette's dispatcher: what running an entry or the typed instruction does.

#include "palette/SuperCommandVM.h"

#include "ai/engine/AIEngine.h"
#include "ai/engine/BrainContext.h"
#include "ai/engine/BrainNotes.h"
#include "ai/engine/SnippetCommands.h"
#include "ai/engine/WritingHost.h"
#include "ai/factory/FeatureModelStorage.h"
#include "foundation/DebugLog.h"
#include "foundation/OwnedSleep.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "palette/PaletteCatalog.h"
#include "palette/PaletteSuggestions.h"
#include "palette/RecentCommands.h"
#include "redaction/ProgramText.h"

#include <algorithm>

namespace corvane::palette {

namespace {

using C = SuperCommandCategory;

const QString summarizeTemplate = QStringLiteral("Summarize the following content, in the same language.");
const QString pageUnreadable = QStringLiteral("Could not fetch web page content.");
const QString mailUnreadable = QStringLiteral("Could not fetch email content.");

// The settings shared by the writing commands. toneAction replaces the engine but keeps the
// temperature and the token limit; writeWithBrain adds the brain's name and id.
WritingAction standardAction()
{
    WritingAction action;
    action.temperature = 0.2;
    action.engine = QStringLiteral("gpt-3.5-turbo-instruct");
    action.maxTokens = 2500;
    return action;
}

WritingAction toneAction(const QString& description)
{
    WritingAction action = standardAction();
    action.title = QStringLiteral("Tone rewrite");
    // The entry's instruction (its heading) and the closing words are the program's and leave as written; the
    // tone's examples in it are the user's writing and scanned.
    action.prompt
        = programText::oursWherever(description, { tonePrompt({}) }) + programText::ours(QStringLiteral("\nInput:"));
    action.engine = QStringLiteral("gpt-4.1-mini");
    action.out = programText::ours(QStringLiteral("\nRephrased (in my writing style):"));
    return action;
}

// Searches the brain for context, then hands text and context to the engine to write. It runs
// detached after the palette has closed, so its values are taken by copy and the engine is checked
// again after the search. brainContext is a plain pointer and must outlive the search.
QCoro::Task<void> writeWithBrain(QPointer<AIEngine> engine, BrainContextEntry* brainContext, QString title,
    QString text, QString brainName, std::optional<BrainItemNew> brain, ModelPreference paletteModel)
{
    // The search's helper requests and the command's own are one conversation, so each person
    // keeps one placeholder and the answer written back has the names.
    const QString conversation = QUuid::createUuid().toString(QUuid::WithoutBraces);
    WritingAction action = standardAction();
    // The record's own name goes before the one passed in, and its object id stands in when it has
    // no brain id.
    if (brain) {
        action.brainName = brain->name.value_or(brainName);
        action.brainId = brain->brainId.value_or(brain->objectId);
    }
    QString context;
    if (brainContext) {
        BrainContextRequest request;
        request.brainName = brainName;
        request.textSelected = text;
        request.brainItem = brain;
        request.modelPref = std::move(paletteModel);
        request.redactionContextId = conversation;
        auto asking = brainContext->getBrainContext(request);
        const Result<QString> found = co_await std::move(asking);
        if (!engine) {
            co_return;
        }
        // Written without the brain it names, the answer would pass for one drawn from it.
        if (!found) {
            engine->services().host->openErrorWindow(title, found.error().message(), QString());
            co_return;
        }
        context = paletteBrainContext(*found);
    }
    // The engine can be null from the start, not just after the search: runReplaceText checks it
    // for titled and tone commands but not before starting this task.
    if (!engine) {
        co_return;
    }
    // The text captured when the command started, whatever the palette holds by now.
    auto writing = engine->getCompletion(title, text, action, std::nullopt, context, conversation);
    co_await std::move(writing);
}

// Runs a stored snippet and shows its answer in one piece. The name is used for the lookup when
// the entry carries no snippet id.
QCoro::Task<void> runSnippet(QPointer<SuperCommandVM> self, SnippetCommands* snippets, QString name,
    std::optional<QUuid> snippetId, QString text, CancelToken token)
{
    // The entry's stored snippet, whatever has been renamed since the list was built.
    auto running = snippetId ? snippets->snippetCompletionById(*snippetId, text)
                             : snippets->snippetCompletionProcess(name, text);
    Result<QString> answer = co_await std::move(running);
    // After any wait, a cancelled run must write nothing: the loader, status and preview may by
    // then belong to the run that replaced it. self is tested first because the palette itself may
    // be gone.
    if (!self || token.isCancelled()) {
        co_return;
    }
    self->showLoader.set(false);
    if (!answer) {
        // Code 1 of the "Snippets" domain gets the palette's own wording; any other error is shown
        // with its own message.
        const bool missing = answer.error().domain() == u"Snippets" && answer.error().code() == 1;
        self->answerFailed.set(true);
        self->statusText.set(missing ? QStringLiteral("Snippet not found") : answer.error().message());
        self->canFollowInChat.set(false);
        self->canReplace.set(false);
        co_return;
    }
    // An empty answer is no failure: the loader goes and the preview stays as it was.
    if (!answer->isEmpty()) {
        self->manualStream(*answer);
        self->previewTextRaw.set(*answer);
    }
}

QCoro::Task<void> addText(
    QPointer<SuperCommandVM> self, BrainNotes* notes, QString brain, QString text, QString app, CancelToken token)
{
    // The note is filed whatever the palette does meanwhile; only the report belongs to this run.
    auto filing = notes->brainAddTextWithSource(brain, text, app);
    Result<QString> filed = co_await std::move(filing);
    if (!self || token.isCancelled()) {
        co_return;
    }
    self->showLoader.set(false);
    self->helperMessageWhileLoading.set(QString());
    self->statusText.set(filed ? QStringLiteral("Added to ") + brain : filed.error().message());
}

// Builds the counted noun for additionReport: 1 file gives "1 file", 3 pages give "3 pages", and 0
// takes the plural.
QString countedSources(qsizetype count, bool web)
{
    const QString kind = web ? QStringLiteral("page") : QStringLiteral("file");
    return QString::number(count) + u' ' + kind + (count == 1 ? QString() : QStringLiteral("s"));
}

// What the run made of the `asked` additions: a run that started may still have taken nothing in.
// The run goes over the whole brain, so its counts may include earlier sources it indexed again;
// the line speaks only of what the user added now.
QString additionReport(
    const QString& brainName, std::optional<PaletteAddOutcome::RunCounts> ran, bool web, qsizetype asked)
{
    // Without counts from the run there is nothing to break down, so the line names just the
    // brain.
    if (!ran) {
        return QStringLiteral("Added to ") + brainName;
    }
    // Both counts are capped so that together they stay within what was asked. With 2 files asked
    // and a run reporting 5 indexed and 1 failed, indexed becomes 2 and failed 0. With 3 asked, 1
    // indexed and 4 failed, failed becomes 2, and the line reads "Added 1 file to" the brain, then
    // "; 2 could not be added".
    ran->indexed = std::min(ran->indexed, asked);
    ran->failed = std::min(ran->failed, asked - ran->indexed);
    if (ran->indexed == 0 && ran->failed == 0) {
        return QStringLiteral("Nothing new was added to ") + brainName;
    }
    if (ran->indexed == 0) {
        return QStringLiteral("Nothing was added to ") + brainName + QStringLiteral(": ")
            + countedSources(ran->failed, web) + QStringLiteral(" could not be added");
    }
    const QString added
        = QStringLiteral("Added ") + countedSources(ran->indexed, web) + QStringLiteral(" to ") + brainName;
    return ran->failed == 0
        ? added
        : added + QStringLiteral("; ") + QString::number(ran->failed) + QStringLiteral(" could not be added");
}

// Adds files or pages, waits until indexing is done, then reports the result. The order is: the
// addition itself, a pause of firstCheck, checkIndexingDone to wait and clear the loader, and the
// status line last. Cancelling the token silences the palette but does not stop the addition.
QCoro::Task<void> addContent(QPointer<SuperCommandVM> self, PaletteBrainIndexing* indexing, QUuid brain,
    QString brainName, QStringList inputs, bool web, std::chrono::milliseconds firstCheck, CancelToken token)
{
    // The brain takes the content whatever the palette does meanwhile; only what the palette shows
    // belongs to this run.
    auto adding = web ? indexing->addWebPages(brain, inputs) : indexing->addFiles(brain, inputs);
    const PaletteAddOutcome outcome = co_await std::move(adding);
    if (!self || token.isCancelled()) {
        co_return;
    }
    // An addition that did not start has nothing to wait for. refuseAddition clears the loader
    // that addToBrain put up and tells a busy indexer from other refusals.
    if (outcome.kind != PaletteAddOutcome::Kind::started) {
        self->refuseAddition(outcome.kind == PaletteAddOutcome::Kind::indexingBusy, outcome.reason);
        co_return;
    }
    auto pause = sleepWithOwner(self, firstCheck);
    co_await std::move(pause);
    if (!self || token.isCancelled()) {
        co_return;
    }
    auto watching = self->checkIndexingDone(token);
    co_await std::move(watching);
    // checkIndexingDone returns normally for a cancelled run as well, so the token is tested once
    // more before the status is written.
    if (self && !token.isCancelled()) {
        self->statusText.set(additionReport(brainName, outcome.ran, web, inputs.size()));
    }
}

// Runs a workflow, showing the agents' texts as they come and the final answer in their place at
// the end. The token goes both to the workflow and into the progress callback, so a stopped run
// adds no more text to the preview.
QCoro::Task<void> workflowRun(QPointer<SuperCommandVM> self, PaletteWorkflows* workflows, QUuid id, QString input,
    QString brain, std::optional<QUuid> brainId, ModelPreference model, CancelToken token)
{
    // Each agent's text is added on a line of its own while the run goes on.
    auto progress = [self, token](const QString& text) {
        // The callback holds its own copies of self and token, because a text can arrive after the
        // palette has gone or another run has begun.
        if (self && !token.isCancelled()) {
            self->showLoader.set(false);
            self->previewText.set(self->previewText.get() + u'\n' + text);
        }
    };
    auto running = workflows->run(id, input, brain, brainId, model, token, progress);
    Result<QString> answer = co_await std::move(running);
    if (!self || token.isCancelled()) {
        co_return;
    }
    self->showLoader.set(false);
    self->answerArriving.set(false);
    if (!answer) {
        // The agents' texts so far stay in sight, but as what they are: a run that ended in an error.
        self->answerFailed.set(true);
        self->statusText.set(answer.error().message());
        co_return;
    }
    // The final answer replaces the collected agents' texts instead of following them.
    // previewTextRaw is set here for the first time in the run, so it does not hold a partial
    // answer.
    self->previewText.set(*answer);
    self->previewTextRaw.set(*answer);
    self->canFollowInChat.set(true);
}

} // namespace

// Entry point of a run. It stops earlier runs, clears the preview, and picks the entry: the
// command passed in goes first, then the selected one. With neither, the typed text is run as a
// chat; otherwise the entry's output type decides which method takes over.
void SuperCommandVM::onEnter(const QString& hintText, const QString& brain,
    const std::optional<SuperCommandItem>& command, const std::optional<QUuid>& brainId)
{
    // The preview is emptied for this run: whatever the one before still brings is stale.
    cancelRuns();
    makePreviewTextEmpty();
    statusText.set(QString());
    print(QStringLiteral("onEnter supercommand"));
    const std::optional<SuperCommandItem> item = command ? command : getSuperCommandItem(selectedId.get());
    if (!item) {
        trackLog(QStringLiteral("SuperCommand.Chat"), { { QStringLiteral("info"), QStringLiteral("Vadid Aduz") } });
        currentPreviewBrain = brain;
        // The selection comes first and the instruction on the line after it, so the stored text
        // covers both parts of the question.
        currentPreviewHintText = onTwoLines(userSelectedText.get(), hintText);
        const std::optional<PaletteBrain> chosen = chosenBrain(brain, brainId);
        // The run is recorded before it starts, so an instruction enters the recents even when its
        // answer later fails.
        recordRun(std::nullopt, hintText, brain, chosen ? std::optional(chosen->id) : std::nullopt);
        zazedEdodPreview(hintText, brain, brainId);
        return;
    }
    // The kind of entry only: its name may be the user's own instruction or a brain's name.
    trackLog(QStringLiteral("SuperCommand.Enter"),
        { { QStringLiteral("info"), rawValue(item->outPuttype) },
            { QStringLiteral("category"), rawValue(item->superCommandCategory).trimmed() } });
    // Links leave before recordRun, so opening one adds no row to the recents.
    if (item->outPuttype == OutputType::openUrl) {
        openUrL(item->description);
        return;
    }
    // A custom command run again from an entry adds no new row; recordRun gives that category to
    // instructions when they are typed.
    if (item->superCommandCategory != C::customCommand) {
        recordRun(item, hintText, brain);
    }
    switch (item->outPuttype) {
    case OutputType::showView:
        showView(*item);
        return;
    case OutputType::showWindow:
        openWindow(*item);
        return;
    case OutputType::replaceText:
        // Set before the run starts, because a snippet that fails switches it off again in
        // runSnippet.
        canReplace.set(true);
        runReplaceText(*item);
        return;
    case OutputType::addToBrain:
        runAddToBrain(*item);
        return;
    case OutputType::showPreview:
    // Links have already returned above; the case is listed so that the switch names this output
    // type too.
    case OutputType::openUrl:
        runPreviewItem(*item, brain, brainId, hintText);
        return;
    }
}

// Writes one row for the recents, from the entry when there is one and from the typed text
// otherwise. The application and site are those in front at this moment, and getTopCommands later
// matches on them.
void SuperCommandVM::recordRun(const std::optional<SuperCommandItem>& item, const QString& hintText,
    const QString& brain, const std::optional<QUuid>& brainId)
{
    if (!m_services.recents) {
        return;
    }
    RecentsSuperCommand record;
    const FrontContext front = frontContext(m_services.desk, m_frontUrl);
    record.appName = front.appId;
    // Just the host is stored, as getTopCommands compares hosts: two pages of one site count as
    // the same place. An address that does not parse is stored as an empty host.
    record.appUrl = hostOfAddress(front.url);
    record.snippetSelected = QString();
    if (!item) {
        // With nothing typed, the selection is the instruction. Trimming makes "Fix this " and
        // "Fix this" one name, so their uses are counted together.
        const QString instruction = (hintText.isEmpty() ? userSelectedText.get() : hintText).trimmed();
        record.commandName = instruction;
        record.typedMessage = instruction;
        // An entry with this category and the showPreview output goes through onEnter to
        // runPreviewItem, which uses the entry's name as the instruction. That is why commandName
        // holds the whole instruction.
        record.superCommandCategory = rawValue(C::customCommand);
        record.brainSelected = brain;
        record.brainId = brainId;
        record.imageName = QStringLiteral("ellipsis.message");
        record.outPuttype = rawValue(OutputType::showPreview);
    } else {
        record.commandName = item->name;
        record.typedMessage = hintText;
        record.superCommandCategory = rawValue(item->superCommandCategory);
        record.brainSelected = item->brainName.value_or(QStringLiteral("default"));
        record.brainId = item->brainId;
        record.imageName = item->imageName;
        record.outPuttype = rawValue(item->outPuttype);
        record.parentSuperCommandID = item->parentSuperCommandID;
    }
    // A failed save is logged by the store of recents; the run goes on.
    static_cast<void>(m_services.recents->saveCommand(record));
}

// Resolves the chosen brain to an id before starting the answer. A choice that resolves to no
// brain leaves the id empty, and startPreview then runs the general chat.
void SuperCommandVM::zazedEdodPreview(
    const QString& hintText, const QString& brain, const std::optional<QUuid>& chosenId)
{
    std::optional<QUuid> brainId;
    if (const std::optional<PaletteBrain> chosen = chosenBrain(brain, chosenId)) {
        brainId = chosen->id;
    }
    startPreview(hintText, brain, brainId);
}

// Prepares the palette and hands one model answer to the preview runner. Typed instructions, brain
// chats, page questions and summaries all end up here. The hint is passed in, but the selection is
// read from userSelectedText at the time of the call, so callers that change it must do so first.
void SuperCommandVM::startPreview(const QString& hintText, const QString& brain, std::optional<QUuid> brainId)
{
    // This stops what m_run covers; the runner cancels its own earlier answer in start.
    m_run.cancel();
    answerFailed.set(false);
    chatInProgress.set(true);
    canFollowInChat.set(true);
    displayPopUpView();
    showLoader.set(true);
    PaletteRun run;
    // The runner's signals carry this id, so each start takes a new one to keep its reports apart
    // from those of earlier runs.
    run.id = m_nextRun++;
    run.hint = hintText;
    run.selectedText = userSelectedText.get();
    run.brainName = brain.isEmpty() ? QStringLiteral("default") : brain;
    // A null id is the general chat's entry: a brain is told by its id, whatever it is called.
    if (brainId && !brainId->isNull()) {
        run.brainId = brainId;
    }
    currentPreviewBrainId = run.brainId;
    if (run.usesBrain()) {
        // The record is looked up now, so a brain that was removed after the list was built is
        // noticed before any model is asked.
        run.brain = brainById(brainId);
        if (!run.brain) {
            fail(QStringLiteral("This brain no longer exists."));
            // Follow-up was switched on above for every start, and has to be taken back when no
            // answer is going to come.
            canFollowInChat.set(false);
            return;
        }
    }
    // Set after the missing-brain exit, so a refused run is not marked as having an answer on its
    // way.
    answerArriving.set(true);
    m_preview->start(std::move(run));
}

// Shows a finished answer at once, without the runner. previewTextRaw is left to the caller.
void SuperCommandVM::manualStream(const QString& answer)
{
    chatInProgress.set(true);
    displayPopUpView();
    previewText.set(answer);
}

// Handles entries whose result is meant for the user's text. Recordings, snippets and summaries
// return early and keep the palette open, and so does a missing brain; the writing commands start
// a detached task and fall through to the close at the end.
void SuperCommandVM::runReplaceText(const SuperCommandItem& item)
{
    const QString text = userSelectedText.get();
    // Nothing runs yet for an audio snippet: the palette goes back to the main list with the
    // parent entry selected and shows the recording view.
    if (item.superCommandCategory == C::snippetsWithAudio) {
        selectedId.set(item.parentSuperCommandID);
        showRecording.set(true);
        superCommandAndCategoryModel.set(mainSuperCommandAndCategoryModel);
        trackLog(QStringLiteral("SuperCommand.Audio"));
        return;
    }
    if (item.superCommandCategory == C::snippets) {
        if (m_services.preview.synced) {
            m_services.preview.synced->setValue(QStringLiteral("isSnippetsInvoked"), true);
        }
        runPreviewItem(item, QString());
        return;
    }
    // A summary is shown in the preview by the general chat and does not go through the writing
    // engine.
    if (item.name == rawValue(Command::summarize)) {
        currentPreviewBrain = QStringLiteral("default");
        currentPreviewHintText = summarizeTemplate + text;
        startPreview(currentPreviewHintText, currentPreviewBrain, std::nullopt);
        return;
    }
    QPointer<AIEngine> engine = m_services.engine;
    // A known writing title is tried before the category, so an entry with such a name takes this
    // branch whenever the engine exists.
    if (const std::optional<QString> title = writingTitle(item.name); title && engine) {
        detach(engine->getCompletion(*title, text, standardAction()), QStringLiteral("palette writing command"));
    } else if (item.superCommandCategory == C::continueWriteWithBrain
        || item.superCommandCategory == C::smartWriteWithBrain) {
        const bool continuing = item.superCommandCategory == C::continueWriteWithBrain;
        trackLog(continuing ? QStringLiteral("SuperCommand.Brain.ContinueWrite")
                            : QStringLiteral("SuperCommand.Brain.SmartWrite"));
        // Looked up by id at the moment of running. When the brain is gone the method returns
        // before closeSuperCommand, which leaves the message in view.
        const std::optional<BrainItemNew> brain = brainById(item.brainId);
        if (!brain) {
            fail(QStringLiteral("This brain no longer exists."));
            return;
        }
        // Stays a default preference when there is no synced store to read the choice from.
        ModelPreference paletteModel;
        if (m_services.preview.synced) {
            paletteModel = FeatureModelStorage(*m_services.preview.synced, m_services.preview.defaults, false)
                               .getDefaultSuperCommandModel();
        }
        // Entries of these two categories carry the brain's name in their description, which is
        // why it is passed as brainName.
        detach(writeWithBrain(engine, m_services.preview.brainContext,
                   continuing ? QStringLiteral("Continue writing") : QStringLiteral("Smart write"), text,
                   item.description, brain, paletteModel),
            QStringLiteral("palette brain writing"));
    } else if (item.superCommandCategory == C::tones && engine) {
        detach(engine->getCompletion(item.name, text, toneAction(item.description)),
            QStringLiteral("palette tone rewrite"));
    }
    // The tasks above took their own copies of the text, so closing the palette does not disturb
    // them. An entry that matched no branch also just closes it.
    closeSuperCommand();
}

// Checks the model first and the workflow second, and begins a run after both, so a refusal
// reports its message without starting anything.
void SuperCommandVM::runWorkflow(
    const SuperCommandItem& item, const QString& brain, const std::optional<QUuid>& brainId)
{
    std::optional<ModelPreference> model;
    if (m_services.preview.synced) {
        model = FeatureModelStorage(*m_services.preview.synced, m_services.preview.defaults, false)
                    .getSelection(QStringLiteral("accuracySuperCommand"));
    }
    // A stored choice with an empty model name counts as no choice.
    if (!model || model->model.isEmpty()) {
        fail(PreviewRunner::noModelMessage);
        return;
    }
    if (!m_services.workflows || !item.workflowId) {
        fail(QStringLiteral("This workflow no longer exists"));
        return;
    }
    // The run must begin before the flags below are set, because beginning it stops the earlier
    // run and clears the loader with it.
    const CancelToken token = beginRun();
    dontClose.set(true);
    chatInProgress.set(true);
    showLoader.set(true);
    answerArriving.set(true);
    displayPopUpView();
    // The brain's id goes with the run, so its model calls are redacted under that brain's setting.
    const std::optional<PaletteBrain> chosen = chosenBrain(brain, brainId);
    detach(workflowRun(this, m_services.workflows, *item.workflowId, userSelectedText.get(), brain,
               chosen ? std::optional<QUuid>(chosen->id) : std::nullopt, *model, token),
        QStringLiteral("palette workflow"));
}

void SuperCommandVM::showAddingLoader()
{
    showLoader.set(true);
    helperMessageWhileLoading.set(QStringLiteral("This progress runs in the background. Press ESC to close."));
}

// Sends pages and files to addToBrain and the selected text to the notes. The loader is already up
// when a check fails, so each refusal has to take it down: here for text, in refuseAddition for
// the others.
void SuperCommandVM::runAddToBrain(const SuperCommandItem& item)
{
    showAddingLoader();
    const QString brain = item.brainName.value_or(QString());
    if (item.superCommandCategory == C::addToBrainWeb) {
        addWebToBrain(brain, userSelectedWebPage, item.brainId);
        return;
    }
    if (item.superCommandCategory == C::addToBrainFile) {
        addFileToBrain(brain, userSelectedFileArray, item.brainId);
        return;
    }
    if (userSelectedText.get().isEmpty() || !m_services.notes) {
        showLoader.set(false);
        helperMessageWhileLoading.set(QString());
        if (m_services.desk) {
            m_services.desk->openErrorWindow(QStringLiteral("zudav adiduda"),
                QStringLiteral("Please select a valid input content to index in brain. File, folder, an active web "
                               "page or a YouTube page"));
        }
        return;
    }
    // Starting the run stops the one before, and with it the loader, which this run needs.
    const CancelToken token = beginRun();
    showAddingLoader();
    // The front application's id is filed with the text as its source.
    detach(addText(this, m_services.notes, brain, userSelectedText.get(),
               frontContext(m_services.desk, m_frontUrl).appId, token),
        QStringLiteral("palette add text"));
}

void SuperCommandVM::addFileToBrain(
    const QString& brain, const QStringList& selectedUrls, const std::optional<QUuid>& brainId)
{
    addToBrain(brain, selectedUrls, brainId, false);
}

void SuperCommandVM::addWebToBrain(
    const QString& brain, const QStringList& selectedUrl, const std::optional<QUuid>& brainId)
{
    addToBrain(brain, selectedUrl, brainId, true);
}

// Common path for files and pages: finds the brain, refuses what cannot be added, then starts
// addContent.
void SuperCommandVM::addToBrain(
    const QString& brain, const QStringList& inputs, const std::optional<QUuid>& brainId, bool web)
{
    // An id settles the matter alone: if it finds no brain, the name is not tried. The name is a
    // fallback for entries without an id.
    std::optional<BrainItemNew> target = brainById(brainId);
    if (!brainId) {
        const std::optional<PaletteBrain> named = brainNamed(brain);
        target = named ? brainById(named->id) : std::nullopt;
    }
    PaletteBrainIndexing* indexing = m_services.indexing;
    const bool lockHeld = indexing && indexing->isIndexing();
    // lockHeld picks the message in refuseAddition; the other causes share one general message.
    // The input lists are kept on this path, so the entry can be run again.
    if (!target || target->sharedByOther || !indexing || lockHeld || inputs.isEmpty()) {
        refuseAddition(lockHeld);
        return;
    }
    trackLog(web ? QStringLiteral("SuperCommand.Brain.Add.Web") : QStringLiteral("SuperCommand.Brain.Add.File"));
    const CancelToken token = beginRun();
    showAddingLoader();
    detach(addContent(this, indexing, target->objectId, target->name.value_or(brain), inputs, web,
               m_services.indexingFirstCheck, token),
        web ? QStringLiteral("palette add web") : QStringLiteral("palette add files"));
    // The brain has what it needs: a second run of the entry would add it again.
    if (web) {
        // runAddToBrain passes this very list, so inputs can refer to it and is empty after the
        // clear. addContent took its list by value, which is why the clear comes after that call
        // and nothing below it may read inputs.
        userSelectedWebPage.clear();
    } else {
        userSelectedFileArray.clear();
    }
}

// Gets the page's text, checks that there is enough of it, builds the instruction and starts the
// answer in the general chat. Text that is passed in saves reading the page; members are used
// after the wait only once self is known to be alive.
QCoro::Task<void> SuperCommandVM::previewPage(
    SuperSuggestion suggestion, QString content, QString question, CancelToken run)
{
    QPointer<SuperCommandVM> self(this);
    QString text = std::move(content);
    if (text.isEmpty() && m_services.desk) {
        auto reading = m_services.desk->readPageText();
        text = co_await std::move(reading);
        if (!self || run.isCancelled()) {
            co_return;
        }
        // Its length only: the page is the user's own reading.
        print(QStringLiteral("Web page content, length"), text.size());
    }
    // Surrounding blanks do not count. A question needs 20 characters or more, so 19 are refused;
    // a summary or simple explanation goes ahead from 1.
    const qsizetype readable = text.trimmed().size();
    // No model is asked to summarise nothing; a question needs a page worth the name.
    if (readable == 0 || (suggestion == SuperSuggestion::qaWeb && readable <= 19)) {
        showLoader.set(false);
        previewText.set(previewText.get() + pageUnreadable);
        previewTextRaw.set(pageUnreadable);
        co_return;
    }
    currentPreviewBrain = QStringLiteral("default");
    if (suggestion == SuperSuggestion::qaWeb) {
        // Must precede startPreview, which copies userSelectedText into the run.
        userSelectedText.set(text);
        currentPreviewHintText = question + QStringLiteral("\nHere is the context to use (fetched from  ") + m_frontUrl
            + QStringLiteral(")\n\n") + text;
    } else {
        const QString prefix = suggestion == SuperSuggestion::elif
            ? QStringLiteral("Explain Like I am Five, the following content, in the same language.")
            : QStringLiteral("Summarize the following web page content parsed from a web page, in the same language.");
        currentPreviewHintText = prefix + text;
    }
    startPreview(currentPreviewHintText, currentPreviewBrain, std::nullopt);
}

// Waits for the indexer, then clears the loader and its message if the run is still current.
// Without an indexer it clears them right away. The status line is left to the caller.
QCoro::Task<void> SuperCommandVM::checkIndexingDone(CancelToken run)
{
    QPointer<SuperCommandVM> self(this);
    if (m_services.indexing) {
        auto waiting = m_services.indexing->indexingDone();
        co_await std::move(waiting);
    }
    if (self && !run.isCancelled()) {
        self->showLoader.set(false);
        self->helperMessageWhileLoading.set(QString());
    }
}

// Ends an addition that was not accepted. It clears the loader even when there is no desk to open
// a window on; a reason, when given, goes to the status line, while the window keeps its fixed
// wording.
void SuperCommandVM::refuseAddition(bool lockHeld, const QString& reason)
{
    showLoader.set(false);
    helperMessageWhileLoading.set(QString());
    if (!reason.isEmpty()) {
        statusText.set(reason);
    }
    if (!m_services.desk) {
        return;
    }
    // The indexer is asked again because addContent calls this after a wait, when the lock may
    // have been taken by another run.
    if (lockHeld || (m_services.indexing && m_services.indexing->isIndexing())) {
        m_services.desk->openErrorWindow(QStringLiteral("Please wait"),
            QStringLiteral("There is another process running on a brain, please wait till it completes."));
    } else {
        m_services.desk->openErrorWindow(
            QStringLiteral("Brain error"), QStringLiteral("Can't add files to this brain."));
    }
}

// Runs an entry that answers in the preview. The order of the tests decides: workflows and brain
// chats by category, then suggestions by name, then the remaining categories, and the summary
// command last. A custom command or snippet whose name equals a suggestion's is therefore handled
// as that suggestion.
void SuperCommandVM::runPreviewItem(
    const SuperCommandItem& item, const QString& brain, const std::optional<QUuid>& brainId, const QString& hintText)
{
    // The entry's own brain is used here; the brain passed in matters to workflows alone.
    const QString itemBrain = item.brainName.value_or(QStringLiteral("default"));
    currentPreviewBrain = itemBrain;
    currentPreviewHintText = item.name;
    switch (item.superCommandCategory) {
    case C::workFlow:
        trackLog(QStringLiteral("SuperCommand.Web.Search"));
        runWorkflow(item, brain, brainId);
        return;
    case C::chatWithbrain:
        trackLog(QStringLiteral("SuperCommand.Brain.Rewrite"));
        // The instruction is empty because the selection itself is the question put to the brain.
        startPreview(QString(), currentPreviewBrain, item.brainId);
        return;
    default:
        break;
    }
    // No match gives an empty optional, which equals none of the suggestions tested below, so such
    // an entry falls through to the second switch.
    const std::optional<SuperSuggestion> suggestion = suggestionFromRaw(item.name);
    if (suggestion == SuperSuggestion::summarizeYoutube) {
        // The page's address is not known here, so no video id can be found on it.
        fail(QStringLiteral("No video found on this page"));
        return;
    }
    if (suggestion == SuperSuggestion::summarizePage || suggestion == SuperSuggestion::qaWeb
        || suggestion == SuperSuggestion::elif) {
        if (suggestion != SuperSuggestion::elif) {
            trackLog(suggestion == SuperSuggestion::qaWeb ? QStringLiteral("SuperCommand.Web.Ask")
                                                          : QStringLiteral("SuperCommand.Web.Summarize"));
        }
        chatInProgress.set(true);
        canFollowInChat.set(true);
        showLoader.set(true);
        // A question is always about the page itself; the others work on the text they were given.
        const QString content = suggestion == SuperSuggestion::qaWeb ? QString() : item.content.value_or(QString());
        detach(previewPage(*suggestion, content, hintText, beginRun()), QStringLiteral("palette page"));
        return;
    }
    if (suggestion == SuperSuggestion::qaEmail || suggestion == SuperSuggestion::summarizeThread) {
        fail(mailUnreadable);
        return;
    }
    switch (item.superCommandCategory) {
    case C::customCommand:
        // The stored id goes first, then a brain found by name. If neither gives one, the id stays
        // empty and the instruction runs as a general chat.
        startPreview(item.name, itemBrain,
            item.brainId ? item.brainId
                         : (brainNamed(itemBrain) ? std::optional(brainNamed(itemBrain)->id) : std::nullopt));
        return;
    case C::snippets: {
        if (!m_services.snippets) {
            fail(QStringLiteral("Snippet not found"));
            return;
        }
        chatInProgress.set(true);
        canFollowInChat.set(true);
        displayPopUpView();
        showLoader.set(true);
        detach(runSnippet(this, m_services.snippets, item.name, item.snippets, userSelectedText.get(), beginRun()),
            QStringLiteral("palette snippet"));
        return;
    }
    case C::snippetsWithAudio:
        selectedId.set(item.parentSuperCommandID);
        showRecording.set(true);
        superCommandAndCategoryModel.set(mainSuperCommandAndCategoryModel);
        return;
    default:
        break;
    }
    // Same summary as in runReplaceText, for an entry whose output type is the preview.
    if (item.name == rawValue(Command::summarize)) {
        currentPreviewBrain = QStringLiteral("default");
        currentPreviewHintText = summarizeTemplate + userSelectedText.get();
        startPreview(currentPreviewHintText, currentPreviewBrain, std::nullopt);
        return;
    }
    // An entry that fits none of the cases reaches this point without starting a run.
    Q_UNUSED(brain);
}

} // namespace corvane::palette
