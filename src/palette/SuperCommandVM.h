#pragma once

#include "foundation/Observable.h"
#include "palette/CommandRun.h"
#include "palette/PaletteBrains.h"
#include "palette/PaletteCatalog.h"
#include "palette/PaletteItems.h"
#include "palette/PaletteServices.h"
#include "palette/PreviewRunner.h"

#include <QSize>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {
class AIEngine;
class ObjectStore;
class SnippetCommands;
class BrainNotes;
} // namespace corvane

namespace corvane::palette {

class RecentCommands;

/// What the palette model is built over. The desk and the preview services are required; a
/// store left out leaves its categories empty (tests that do not need them).
struct SuperCommandServices
{
    PaletteDesk* desk = nullptr;
    PreviewRunner::Services preview;
    /// Writing commands that write back into the source application.
    AIEngine* engine = nullptr;
    /// Brains, snippets and tones, followed through the store's saves.
    ObjectStore* mainStore = nullptr;
    /// Where "Follow Up" stores its thread.
    ObjectStore* chatStore = nullptr;
    RecentCommands* recents = nullptr;
    SnippetCommands* snippets = nullptr;
    /// Notes filed into brains (Add Text).
    BrainNotes* notes = nullptr;
    PaletteWorkflows* workflows = nullptr;
    /// Files and pages added to a brain (Add File, Add Web).
    PaletteBrainIndexing* indexing = nullptr;
    /// How long after an accepted addition the loader first looks whether indexing has ended.
    std::chrono::milliseconds indexingFirstCheck { 5000 };
    /// How long the "Esc to close" banner stays.
    std::chrono::milliseconds bannerDuration { 5000 };
};

/// The command palette's model: the visible categories and the master list they come from, the
/// highlight and the flags that switch the window's parts; what an entry's run shows (its answer,
/// its loader, its failure) is its `commandRun()`. A new run, `reset()` and `closeSuperCommand()`
/// cancel the one before. GUI thread.
class SuperCommandVM : public ObservableObject
{
    Q_OBJECT
public:
    static inline const QSize defaultViewSize { 610, 400 };
    static inline const QString initialPlaceholder = QStringLiteral(" Ask Corvane");
    static inline const QString resetPlaceholder = QStringLiteral("  Ask Corvane");

    explicit SuperCommandVM(SuperCommandServices services, QObject* parent = nullptr);
    ~SuperCommandVM() override;

    // ---- published state ----
    Published<PaletteGroups> superCommandAndCategoryModel { this };
    Published<std::optional<QUuid>> selectedId { this };
    Published<bool> showRecording { this, false };
    Published<std::optional<EmbeddedViewSpec>> displayView { this };
    Published<QSize> viewSize { this, defaultViewSize };
    Published<bool> displayBottomPopUp { this, false };
    Published<QString> placeHolder { this, initialPlaceholder };
    Published<QString> userSelectedText { this };
    Published<bool> dontClose { this, false };

    // ---- plain state ----
    QString currentPreviewBrain = QStringLiteral("default");
    /// The id of that brain; none (or a null id) for the general chat.
    std::optional<QUuid> currentPreviewBrainId;
    QString currentPreviewHintText;
    QStringList userSelectedFileArray;
    QStringList userSelectedWebPage;
    PaletteGroups mainSuperCommandAndCategoryModel;

    /// The run of the last entry: the answer the palette shows and how it ended.
    CommandRun& commandRun() { return m_run; }
    const CommandRun& commandRun() const { return m_run; }
    /// The brains offered, as the store last held them.
    const PaletteBrains& brains() const { return m_brains; }

    // ---- list state ----
    void reset();
    void selectFirstItem();
    void removeRecentsAndSmartSuggestion();
    /// Shows the banner for the banner duration; a second call restarts the time.
    void displayPopUpView();
    void updateSuperCommandAndCategoryModel(const PaletteGroups& groups);
    void filterSuperCommands(const QString& searchString);
    bool hasOnlyCustom() const { return true; }
    void changeSelectedIDDown();
    void changeSelectedIDUp();
    std::optional<SuperCommandItem> getSuperCommandItem(const std::optional<QUuid>& id) const;

    // ---- building ----
    /// Both lists from scratch, from the stores.
    void buildSuperCommandAndCategoryModel();
    void rebuildBrains();
    void rebuildSnippets();
    void rebuildTones();
    void setWorkflows(const QList<PaletteWorkflow>& workflows);
    void setHelpDocuments(const QList<HelpDocument>& documents);

    /// An opening of the palette: `text` handed in (or the front application's selection when
    /// empty and no item is given), the list prepared for it.
    void prepareOpening(const QString& text, const std::optional<SuperCommandItem>& item);

    // ---- running ----
    /// Runs `command`, else the highlighted entry, else the typed instruction. `brainId` is the
    /// picker's brain (a null id: the general chat), which tells a brain called "default" from
    /// the general chat; without it the brain is found by its name.
    void onEnter(const QString& hintText, const QString& brain, const std::optional<SuperCommandItem>& command,
        const std::optional<QUuid>& brainId = std::nullopt);
    /// Streams an answer into the preview for `hintText` on the selection, with `brain` (by
    /// `brainId` when given, as `onEnter`).
    void zazedEdodPreview(
        const QString& hintText, const QString& brain, const std::optional<QUuid>& brainId = std::nullopt);
    /// Shows a complete answer.
    void manualStream(const QString& answer);

    // ---- adding to a brain ----
    /// Adds the files to the brain (`brainId` when given, else by its name) and starts indexing them;
    /// the loader stays until no brain is being indexed. A brain that is missing or another user's,
    /// an empty list, or a brain being indexed anywhere are refused with the error window, and the
    /// list stays as it was.
    void addFileToBrain(
        const QString& brain, const QStringList& selectedUrls, const std::optional<QUuid>& brainId = std::nullopt);
    /// The same for web pages: the addresses become one web (or video) source of the brain.
    void addWebToBrain(
        const QString& brain, const QStringList& selectedUrl, const std::optional<QUuid>& brainId = std::nullopt);

    // ---- results ----
    /// The answer (never a status line) to the clipboard.
    void copyAction();
    /// A part of the answer the user selected, to the clipboard.
    void copySelection(const QString& text);
    /// Saves `message` as a new snippet of `brain` ("default" keeps no brain) titled by its first
    /// ten characters, then opens the snippet editor on it.
    void openSnippets(const std::optional<QString>& brain, const QString& message);
    /// Closes the palette and puts the answer into the source application. The answer is taken
    /// by value: it is usually the preview itself, which closing the palette empties.
    void manualReplaceText(QString text);
    /// Stores the question and the answer as a chat thread (one transaction), then opens it.
    /// `brainId` as in `onEnter`.
    void followInChat(
        const QString& question, const QString& brainName, const std::optional<QUuid>& brainId = std::nullopt);
    /// Opens http and https links only.
    bool openUrL(const QString& url);
    void openWindow(const SuperCommandItem& item);
    void showView(const SuperCommandItem& item);
    /// The speech-model preferences (dictation without a model).
    void openAudioModelWindow();
    /// Asks the window to close; the window's disappearance resets the model.
    void closeSuperCommand();
    /// The window went away: the run stops, the opening's state is dropped.
    void paletteDisappeared();

Q_SIGNALS:
    void closeRequested();

private:
    /// `visible` as the typed search shows it: a group rebuilt behind the search keeps only what
    /// matches, as the search itself would have.
    PaletteGroups underSearch(const PaletteGroups& visible) const;
    void startPreview(const QString& hintText, const QString& brain, std::optional<QUuid> brainId);
    void runReplaceText(const SuperCommandItem& item);
    void runAddToBrain(const SuperCommandItem& item);
    /// `hintText` is what the user typed (the question of a page question).
    void runPreviewItem(const SuperCommandItem& item, const QString& brain,
        const std::optional<QUuid>& brainId = std::nullopt, const QString& hintText = QString());
    /// Summarises, explains or answers `question` about `content`, or the page in front when there
    /// is none (read off the GUI thread), in the preview.
    QCoro::Task<void> previewPage(SuperSuggestion suggestion, QString content, QString question, CancelToken run);
    void runWorkflow(const SuperCommandItem& item, const QString& brain, const std::optional<QUuid>& brainId);
    /// Keeps the run among the recents, with its brain's id when it used a brain.
    void recordRun(const std::optional<SuperCommandItem>& item, const QString& hintText, const QString& brain,
        const std::optional<QUuid>& brainId = std::nullopt);
    void addToBrain(const QString& brain, const QStringList& inputs, const std::optional<QUuid>& brainId, bool web);
    /// The files the front file manager's copy gave, when the palette opened over it; else none.
    QStringList selectedFilesIn(const QString& captured) const;
    void applyBrainGroups();
    void applyCaptured(const CapturedSelection& captured);
    /// The paths that name files or folders here now, each once.
    static QStringList existingFiles(const QStringList& paths);
    void buildSuggestions();
    /// Reads the page in front for the opening numbered `opening` and offers to add it once known.
    QCoro::Task<void> recordFrontUrl(quint64 opening);

    SuperCommandServices m_services;
    PaletteBrains m_brains;
    CommandRun m_run;
    QTimer m_banner;
    QList<PaletteWorkflow> m_workflows;
    /// What the user has typed in the field: a group rebuilt while it stands is filtered by it.
    QString m_searchString;
    QList<HelpDocument> m_helpDocs;
    /// The page in front when the palette opened, once read; "" before and where none is told.
    QString m_frontUrl;
    /// Counts the openings; a page read or a selection captured for an earlier one is dropped.
    quint64 m_openings = 0;
    bool m_preparing = false;
};

} // namespace corvane::palette
