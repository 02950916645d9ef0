#include "palette/CommandRun.h"

#include "ai/engine/BrainNotes.h"
#include "ai/engine/SnippetCommands.h"
#include "foundation/OwnedSleep.h"
#include "foundation/Tasks.h"

#include <algorithm>

namespace corvane::palette {

namespace {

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
    if (!ran) {
        return QStringLiteral("Added to ") + brainName;
    }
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

} // namespace

CommandRun::CommandRun(Services services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_preview(std::make_unique<PreviewRunner>(m_services.preview))
{
    // The loader stays until the answer's first words: a server that answers at once and writes
    // its first token seconds later would otherwise leave the bare list, as if nothing were asked.
    connect(m_preview.get(), &PreviewRunner::progressed, this, [this](quint64, const QString& text) {
        if (!text.isEmpty()) {
            showLoader.set(false);
        }
        previewText.set(text);
        previewTextRaw.set(text);
    });
    connect(m_preview.get(), &PreviewRunner::ended, this, [this](quint64, const QString& text, const QString& error) {
        showLoader.set(false);
        answerArriving.set(false);
        if (previewText.get() != text) {
            previewText.set(text);
            previewTextRaw.set(text);
        }
        if (!brainContext.isEmpty() || !m_preview->lastBrainQuestion().isEmpty()) {
            brainContext = m_preview->lastBrainQuestion();
            brainBlock = m_preview->lastBrainBlock();
        }
        if (!error.isEmpty()) {
            statusText.set(error);
            answerFailed.set(true);
            if (text.isEmpty()) {
                // Nothing to follow up or insert: only an answer is ever offered.
                canFollowInChat.set(false);
                canReplace.set(false);
            }
        }
    });
}

CommandRun::~CommandRun() = default;

void CommandRun::cancel()
{
    m_preview->cancel();
    m_token.cancel();
    // Nothing is loading any more: a cancelled run never comes back to take the loader down.
    showLoader.set(false);
    answerArriving.set(false);
    answerFailed.set(false);
    helperMessageWhileLoading.set(QString());
}

CancelToken CommandRun::begin()
{
    cancel();
    m_token = CancelToken();
    return m_token;
}

void CommandRun::reset()
{
    cancel();
    brainContext.clear();
    brainBlock.clear();
    clearAnswer();
    statusText.set(QString());
    canFollowInChat.set(false);
    canReplace.set(false);
    chatInProgress.set(false);
}

void CommandRun::clearAnswer()
{
    previewText.set(QString());
    previewTextRaw.set(QString());
}

void CommandRun::stream(PaletteRun run)
{
    m_token.cancel();
    answerFailed.set(false);
    chatInProgress.set(true);
    canFollowInChat.set(true);
    showLoader.set(true);
    if (run.usesBrain() && !run.brain) {
        fail(QStringLiteral("This brain no longer exists."));
        canFollowInChat.set(false);
        return;
    }
    run.id = m_nextRun++;
    answerArriving.set(true);
    m_preview->start(std::move(run));
}

void CommandRun::show(const QString& answer)
{
    chatInProgress.set(true);
    previewText.set(answer);
}

void CommandRun::fail(const QString& message)
{
    showLoader.set(false);
    statusText.set(message);
}

void CommandRun::failInAnswer(const QString& message)
{
    showLoader.set(false);
    previewText.set(previewText.get() + message);
    previewTextRaw.set(message);
}

void CommandRun::snippet(
    SnippetCommands* snippets, const QString& name, std::optional<QUuid> snippetId, const QString& text)
{
    // The loader stays down: the snippet's answer arrives whole, in one piece.
    detach(runSnippet(this, snippets, name, snippetId, text, beginAnswer()), QStringLiteral("palette snippet"));
}

CancelToken CommandRun::beginAnswer()
{
    const CancelToken token = begin();
    chatInProgress.set(true);
    canFollowInChat.set(true);
    return token;
}

QCoro::Task<void> CommandRun::runSnippet(QPointer<CommandRun> self, SnippetCommands* snippets, QString name,
    std::optional<QUuid> snippetId, QString text, CancelToken token)
{
    // The entry's stored snippet, whatever has been renamed since the list was built.
    auto running = snippetId ? snippets->snippetCompletionById(*snippetId, text)
                             : snippets->snippetCompletionProcess(name, text);
    Result<QString> answer = co_await std::move(running);
    if (!self || token.isCancelled()) {
        co_return;
    }
    self->showLoader.set(false);
    if (!answer) {
        const bool missing = answer.error().domain() == u"Snippets" && answer.error().code() == 1;
        self->answerFailed.set(true);
        self->statusText.set(missing ? QStringLiteral("Snippet not found") : answer.error().message());
        self->canFollowInChat.set(false);
        self->canReplace.set(false);
        co_return;
    }
    if (!answer->isEmpty()) {
        self->show(*answer);
        self->previewTextRaw.set(*answer);
    }
}

void CommandRun::workflow(PaletteWorkflows* workflows, QUuid id, const QString& input, const QString& brain,
    std::optional<QUuid> brainId, const ModelPreference& model)
{
    const CancelToken token = begin();
    chatInProgress.set(true);
    showLoader.set(true);
    answerArriving.set(true);
    detach(runWorkflow(this, workflows, id, input, brain, brainId, model, token), QStringLiteral("palette workflow"));
}

QCoro::Task<void> CommandRun::runWorkflow(QPointer<CommandRun> self, PaletteWorkflows* workflows, QUuid id,
    QString input, QString brain, std::optional<QUuid> brainId, ModelPreference model, CancelToken token)
{
    // Each agent's text is added on a line of its own while the run goes on.
    auto progress = [self, token](const QString& text) {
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
    self->previewText.set(*answer);
    self->previewTextRaw.set(*answer);
    self->canFollowInChat.set(true);
}

void CommandRun::addText(BrainNotes* notes, const QString& brain, const QString& text, const QString& app)
{
    // Starting the run stops the one before, and with it the loader, which this run needs.
    const CancelToken token = begin();
    showAddingLoader();
    detach(fileText(this, notes, brain, text, app, token), QStringLiteral("palette add text"));
}

QCoro::Task<void> CommandRun::fileText(
    QPointer<CommandRun> self, BrainNotes* notes, QString brain, QString text, QString app, CancelToken token)
{
    // The note is filed whatever the palette does meanwhile; only the report belongs to this run.
    auto filing = notes->brainAddTextWithSource(brain, text, app);
    Result<QString> filed = co_await std::move(filing);
    if (!self || token.isCancelled()) {
        co_return;
    }
    self->hideLoader();
    self->statusText.set(filed ? QStringLiteral("Added to ") + brain : filed.error().message());
}

void CommandRun::addContent(QUuid brain, const QString& brainName, const QStringList& inputs, bool web)
{
    const CancelToken token = begin();
    showAddingLoader();
    detach(addSources(this, brain, brainName, inputs, web, token),
        web ? QStringLiteral("palette add web") : QStringLiteral("palette add files"));
}

QCoro::Task<void> CommandRun::addSources(
    QPointer<CommandRun> self, QUuid brain, QString brainName, QStringList inputs, bool web, CancelToken token)
{
    PaletteBrainIndexing* indexing = self->m_services.indexing;
    const std::chrono::milliseconds firstCheck = self->m_services.indexingFirstCheck;
    // The brain takes the content whatever the palette does meanwhile; only what the palette shows
    // belongs to this run.
    auto adding = web ? indexing->addWebPages(brain, inputs) : indexing->addFiles(brain, inputs);
    const PaletteAddOutcome outcome = co_await std::move(adding);
    if (!self || token.isCancelled()) {
        co_return;
    }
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
    if (self && !token.isCancelled()) {
        self->statusText.set(additionReport(brainName, outcome.ran, web, inputs.size()));
    }
}

void CommandRun::showAddingLoader()
{
    showLoader.set(true);
    helperMessageWhileLoading.set(QStringLiteral("This progress runs in the background. Press ESC to close."));
}

void CommandRun::hideLoader()
{
    showLoader.set(false);
    helperMessageWhileLoading.set(QString());
}

QCoro::Task<void> CommandRun::checkIndexingDone(CancelToken run)
{
    QPointer<CommandRun> self(this);
    if (m_services.indexing) {
        auto waiting = m_services.indexing->indexingDone();
        co_await std::move(waiting);
    }
    if (self && !run.isCancelled()) {
        self->hideLoader();
    }
}

void CommandRun::refuseAddition(bool lockHeld, const QString& reason)
{
    hideLoader();
    if (!reason.isEmpty()) {
        statusText.set(reason);
    }
    if (!m_services.desk) {
        return;
    }
    if (lockHeld || (m_services.indexing && m_services.indexing->isIndexing())) {
        m_services.desk->openErrorWindow(QStringLiteral("Please wait"),
            QStringLiteral("There is another process running on a brain, please wait till it completes."));
    } else {
        m_services.desk->openErrorWindow(
            QStringLiteral("Brain error"), QStringLiteral("Can't add files to this brain."));
    }
}

} // namespace corvane::palette

#include "moc_CommandRun.cpp"
