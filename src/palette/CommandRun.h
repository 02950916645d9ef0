#pragma once

#include "foundation/CancelToken.h"
#include "foundation/Observable.h"
#include "palette/PaletteServices.h"
#include "palette/PreviewRunner.h"

#include <QPointer>
#include <QStringList>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {
class BrainNotes;
class SnippetCommands;
} // namespace corvane

namespace corvane::palette {

/// The run of one palette entry, whatever its kind (a streamed answer, a snippet, a workflow, an
/// addition to a brain), and what it shows: the answer, the loader, the failure. One run at a time:
/// starting one or `cancel()` stops the one before, whose late results change nothing. Failures go
/// to `statusText`, never into the answer. GUI thread.
class CommandRun : public ObservableObject
{
    Q_OBJECT
public:
    struct Services
    {
        PreviewRunner::Services preview;
        /// Where a refused addition says why; none keeps it silent.
        PaletteDesk* desk = nullptr;
        PaletteBrainIndexing* indexing = nullptr;
        /// How long after an accepted addition the loader first looks whether indexing has ended.
        std::chrono::milliseconds indexingFirstCheck { 5000 };
    };

    explicit CommandRun(Services services, QObject* parent = nullptr);
    ~CommandRun() override;

    Published<QString> previewText { this };
    Published<QString> previewTextRaw { this };
    Published<bool> showLoader { this, false };
    Published<QString> helperMessageWhileLoading { this };
    /// A failure or notice of the last run, shown apart from the answer.
    Published<QString> statusText { this };
    Published<bool> chatInProgress { this, false };
    Published<bool> canFollowInChat { this, false };
    Published<bool> canReplace { this, false };
    /// The answer is still arriving: what the preview shows is not the whole of it (nor, under
    /// redaction, put back yet), so nothing may be inserted, copied or followed up from it.
    Published<bool> answerArriving { this, false };
    /// The last run failed: whatever its agents or its stream had written by then is not its
    /// answer, so nothing may be inserted, copied or followed up from it either.
    Published<bool> answerFailed { this, false };

    /// The brain question behind the last brain answer, which a follow-up thread starts from.
    QString brainContext;
    /// The passages that question opens with, in their "<Context>" block: the follow-up thread's first turn keeps
    /// them as the block it was answered with.
    QString brainBlock;

    /// The preview holds a whole answer, neither still arriving nor cut short by a failure: the
    /// one condition for offering it to be inserted, copied or followed up.
    bool answerOffered() const { return !previewText.get().isEmpty() && !answerArriving.get() && !answerFailed.get(); }

    /// Stops the run in progress, whatever its kind: its answer, arriving later, changes nothing.
    void cancel();
    /// Stops the run in progress and hands out the token of the one starting.
    CancelToken begin();
    /// `begin()` for a run whose answer the palette shows and may follow up in the chat.
    CancelToken beginAnswer();
    /// Stops the run and forgets its answer, its failure and what it offered.
    void reset();
    void clearAnswer();

    /// Streams the answer for `run` into the preview. A brain run whose brain was not found when
    /// it was captured fails instead, offering nothing.
    void stream(PaletteRun run);
    /// Shows a complete answer.
    void show(const QString& answer);
    /// Ends the run with `message` shown apart from the answer.
    void fail(const QString& message);
    /// Ends the run with `message` added to the preview, as a page that could not be read.
    void failInAnswer(const QString& message);

    void snippet(SnippetCommands* snippets, const QString& name, std::optional<QUuid> snippetId, const QString& text);
    void workflow(PaletteWorkflows* workflows, QUuid id, const QString& input, const QString& brain,
        std::optional<QUuid> brainId, const ModelPreference& model);
    /// Files `text` as a note of `brain`, keeping the loader until it is filed.
    void addText(BrainNotes* notes, const QString& brain, const QString& text, const QString& app);
    /// Adds files or pages to a brain and keeps the loader until no brain is being indexed.
    void addContent(QUuid brain, const QString& brainName, const QStringList& inputs, bool web);

    void showAddingLoader();
    void hideLoader();
    /// Returns once no brain is being indexed, then hides the loader unless `run` was cancelled.
    QCoro::Task<void> checkIndexingDone(CancelToken run = CancelToken());
    /// Ends an addition the brain did not take: the loader goes and the error window says why.
    void refuseAddition(bool lockHeld, const QString& reason = QString());

private:
    static QCoro::Task<void> runSnippet(QPointer<CommandRun> self, SnippetCommands* snippets, QString name,
        std::optional<QUuid> snippetId, QString text, CancelToken token);
    static QCoro::Task<void> runWorkflow(QPointer<CommandRun> self, PaletteWorkflows* workflows, QUuid id,
        QString input, QString brain, std::optional<QUuid> brainId, ModelPreference model, CancelToken token);
    static QCoro::Task<void> fileText(
        QPointer<CommandRun> self, BrainNotes* notes, QString brain, QString text, QString app, CancelToken token);
    static QCoro::Task<void> addSources(
        QPointer<CommandRun> self, QUuid brain, QString brainName, QStringList inputs, bool web, CancelToken token);

    Services m_services;
    std::unique_ptr<PreviewRunner> m_preview;
    quint64 m_nextRun = 1;
    /// The snippet, Add Text, addition or workflow run in progress (the preview runner keeps its own).
    CancelToken m_token;
};

} // namespace corvane::palette
