#pragma once

#include "ai/engine/WritingHost.h"
#include "foundation/CancelToken.h"
#include "foundation/Result.h"
#include "palette/PaletteVocabulary.h"
#include "vocabulary/ModelPreference.h"

#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

namespace corvane::palette {

/// The main window opened on a thread the palette has just stored.
struct ThreadOpening
{
    QUuid threadId;
    QString title;
    QString brainName;
    /// None for the general chat.
    std::optional<QUuid> brainId;
    ModelPreference model;
};

/// The program's side of the palette: the application that was in front when it opened, the
/// clipboard and pasting back, and the windows it opens. The palette never reaches a window or
/// another application itself. GUI thread.
class PaletteDesk
{
public:
    virtual ~PaletteDesk() = default;

    /// The front application recorded when the palette opened (its desktop id, "" when unknown).
    virtual QString activeApp() const = 0;
    /// The address of the page it shows ("" where the desktop does not tell it), read without
    /// holding up the palette's thread.
    virtual QCoro::Task<QString> readActiveUrl() = 0;
    /// Whether the text of the page in front can be read here (by scripting the browser); never on
    /// Linux, where browsers take no scripts.
    virtual bool canReadPageText() const = 0;
    /// The readable text of the page the front browser shows, read without holding up the palette's
    /// thread; "" when it cannot be read.
    virtual QCoro::Task<QString> readPageText() = 0;
    /// The selected text of the front application, or the files selected in a file manager;
    /// both empty when nothing is selected.
    virtual QCoro::Task<CapturedSelection> captureSelection() = 0;
    /// Brings the source window back and pastes the text there.
    virtual void pasteIntoSource(const QString& text) = 0;
    /// Shows the word difference between the selection and its replacement.
    virtual void offerDiff(const QString& original, const QString& changed) = 0;
    virtual void copyToClipboard(const QString& text) = 0;
    /// Opens an http or https address with the desktop's handler; false when it refused.
    virtual bool openUrl(const QUrl& url) = 0;

    virtual void openPreferences(const QString& pane) = 0;
    virtual void openTool(ToolsAndUtils tool) = 0;
    virtual void openThread(const ThreadOpening& opening) = 0;
    virtual void openErrorWindow(const QString& title, const QString& message) = 0;
    /// The main window's snippet editor on the snippet with this id.
    virtual void openSnippetEditor(const QUuid& snippetId) = 0;
    /// The preferences' speech-model pane.
    virtual void openAudioModelWindow() = 0;
};

/// How a request to add files or a page to a brain started.
struct PaletteAddOutcome
{
    enum class Kind
    {
        /// Recorded and handed to indexing; the run goes on.
        started,
        /// Another brain holds the indexing lock; nothing was recorded.
        indexingBusy,
        /// The brain took nothing; `reason` says why.
        refused,
    };
    Kind kind = Kind::refused;
    QString reason;
    /// For `started`, once its run has ended: how many sources went in and how many could not.
    struct RunCounts
    {
        qsizetype indexed = 0;
        qsizetype failed = 0;
    };
    std::optional<RunCounts> ran;
};

/// The brain controller's indexing for the palette: content goes into the brain the user names,
/// whichever brain the main window shows, along the road the brain window's own additions take
/// (its lock, progress and banners). GUI thread.
class PaletteBrainIndexing
{
public:
    virtual ~PaletteBrainIndexing() = default;
    /// Whether some brain is being indexed now.
    virtual bool isIndexing() const = 0;
    /// Adds the files and folders to the brain and starts indexing them; resolves once the start's
    /// outcome is known.
    virtual QCoro::Task<PaletteAddOutcome> addFiles(QUuid brain, QStringList paths) = 0;
    /// Records the addresses as one web (or video) source of the brain, the first one naming it,
    /// and starts indexing them.
    virtual QCoro::Task<PaletteAddOutcome> addWebPages(QUuid brain, QStringList addresses) = 0;
    /// Returns once no brain is being indexed, looking again every few seconds.
    virtual QCoro::Task<void> indexingDone() = 0;
};

/// Runs the user's stored workflows for the palette. GUI thread.
class PaletteWorkflows
{
public:
    virtual ~PaletteWorkflows() = default;
    /// Runs the stored workflow with this id on `input` with `model` in `brain` (`brainId` when the
    /// palette knows the brain's id); `progress` gets each agent's text as it comes. The final answer,
    /// or the error ("This workflow no longer exists" when it is gone); a cancelled run ends with an
    /// error too, which the caller drops.
    virtual QCoro::Task<Result<QString>> run(QUuid workflowId, QString input, QString brain,
        std::optional<QUuid> brainId, ModelPreference model, CancelToken token,
        std::function<void(const QString&)> progress)
        = 0;
};

} // namespace corvane::palette
