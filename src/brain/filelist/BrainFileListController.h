#pragma once

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileQueries.h"
#include "brain/ConnectedSource.h"
#include "brain/LumenoErrorItem.h"
#include "brain/filelist/BrainFileListRules.h"
#include "brain/filelist/BrainFilesPreviewViewModel.h"
#include "brain/filelist/FolderTrail.h"
#include "brain/filelist/RowPreviewModels.h"
#include "foundation/Observable.h"
#include "store/Entities.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>

namespace corvane {
class BrainViewModel;
class IndexingHub;
class ObjectStore;
} // namespace corvane

namespace corvane::filelist {

/// One entry of a row's action menu.
struct FileMenuItem
{
    QString label;
    bool enabled = true;
    std::function<void()> action;
};

/// What the file list is built over.
struct BrainFileListServices
{
    /// The brain controller: the selected brain, its banner list, removals and indexing runs.
    QPointer<BrainViewModel> brains;
    /// The main store the brain's rows are read from (on its view context, GUI thread).
    QPointer<ObjectStore> store;
    /// Tells whether a run holds the indexing lock; without it nothing counts as indexing.
    std::shared_ptr<IndexingHub> hub;
    /// Puts a text on the clipboard.
    std::function<void(const QString&)> copyText;
    /// Opens the window that obtains the speech-recognition model.
    std::function<void()> openAudioModelWindow;
    /// The store edition syncs nothing by itself, so its menu has no auto-sync item.
    bool storeEdition = false;
};

/// The file list of one connected source of the selected brain, without widgets: which rows are
/// shown and how far the list is paged, the ticked rows, the status tabs, the row menu and its
/// actions, and the disconnecting of the source or of ticked files. Every failure a user caused
/// (a refused lock, nothing left to remove, a removal that failed) becomes a banner in the brain
/// controller's banner list. GUI thread only.
class BrainFileListController : public ObservableObject
{
    Q_OBJECT
public:
    static constexpr int pageSize = 50;
    static const QString sharedBrainMessage;
    static const QString nothingSelectedMessage;
    static const QString noIdMessage;

    BrainFileListController(BrainFileListServices services, SourceScope scope,
        std::optional<ConnectedSource> connectedSource = std::nullopt, QObject* parent = nullptr);

    /// The search text of the search bar.
    Published<QString> searchText { this };
    /// The status tab chosen.
    Published<FilterBrainFileStatus> currentFilter { this, FilterBrainFileStatus::allFiles };
    /// The rows the list holds, in display order: the top level, an opened folder or a tab's files.
    Published<QList<BrainFiles>> brainFilesArray { this };
    /// The names of the folders opened, outermost first.
    Published<QStringList> previousBrainNameList { this };
    /// How many leading rows of `brainFilesArray` are built.
    Published<int> displayedItemCount { this, pageSize };
    Published<QSet<QUuid>> selectedFileIDs { this };
    Published<bool> sortAscending { this, false };
    /// The source's counts over its whole tree, as the brain controller last counted them (all
    /// zero until it has).
    Published<SourceStatistics> statistics { this };

    const SourceScope& scope() const { return m_scope; }
    /// The brain's file rows as last read; the grid counts a folder's links in it.
    const BrainFileGraph& graph() const { return m_graph; }
    const std::optional<ConnectedSource>& connectedSource() const { return m_connectedSource; }
    /// The list shows the source's top level (no folder opened).
    bool isTopLevel() const { return m_trail.isEmpty(); }
    /// The disconnect button shows: a source is given and the list is at the top level.
    bool showsDisconnectButton() const { return m_connectedSource.has_value() && isTopLevel(); }
    /// A run holds the indexing lock, whichever brain it indexes.
    bool isIndexing() const;
    /// The brain controller the list works through (its removal progress, its banners).
    BrainViewModel* brains() const;
    /// The selected brain syncs by itself.
    bool autoSyncEnabled() const;
    /// The latest change among the source's auto-synced entries.
    std::optional<QDateTime> lastSynced() const { return m_lastSynced; }

    /// Reads the brain's rows again and shows its top level under the current tab.
    void refreshBrainFileArray();
    /// Reads the rows again and keeps the place: the same folder, or the top level under the tab.
    void reload();

    /// The number of rows built: the smaller of the page counter and the row count.
    int shownCount() const;
    /// Whether row `index` is drawn: it is of the source and matches the search.
    bool isRowVisible(int index) const;
    /// The built indexes whose rows are drawn.
    QList<int> visibleIndexes() const;
    /// How many rows of the whole list (every page) belong to the source and match the search.
    int visibleTotal() const;
    /// The files the footer counts: those under the drawn rows and those under every row of the
    /// list that belongs to the source and matches the search. A folder counts the files it holds,
    /// so a folder of ten reads as ten files, not one.
    struct FileTally
    {
        int shown = 0;
        int total = 0;
    };
    FileTally visibleFileTally() const;
    /// The ids of the drawn rows, in order (rows without an id are left out).
    QList<QUuid> visibleIds() const;
    /// Builds one more page, never past the row count. Called as the list scrolls near its end.
    void loadNextPage();

    /// Ticks or unticks a row; a row without an id stays unticked.
    void toggleSelection(int index);
    SelectAllState selectAll() const;
    void pressSelectAll();
    /// Flips the sort direction and orders the rows by when they were added.
    void toggleSort();

    /// Chooses a tab; the rows follow on the next turn of the event loop.
    void chooseFilter(FilterBrainFileStatus status);
    /// The files a tab lists: every file of the source's tree in that state ("All": the top level).
    QList<BrainFiles> filesFor(FilterBrainFileStatus status) const;
    /// A tab's badge: the number of files the tab lists; none for "All".
    std::optional<int> badgeCount(FilterBrainFileStatus status) const;

    /// The row menu, in its order.
    QList<FileMenuItem> contextMenuItems(int index);
    void indexNow(int index);
    void openFolder(int index);
    void copyPath(int index);
    void openFile(int index);
    void toggleAutoSync(int index);
    void deleteFile(int index);
    /// Leaves the opened folders for the top level.
    void returnToTopLevel();

    // The folder trail. Opening a folder stacks the listing it was opened from, its name and its
    // position there; a breadcrumb takes the list back to the listing of that depth.
    /// Shows the selected brain's top level without touching the trail.
    void loadBrainFilesDirectly();
    /// Opens the folder at `index` of the listing. An empty folder that is fully processed does not
    /// open while no run holds the indexing lock; a folder that shows nothing stays on screen
    /// (with its breadcrumb) unless the open serves a move.
    void navigateInside(const BrainFiles& folder, int index, bool isFromMoveIn = false);
    /// Breadcrumb `index`: 0 is the top level, `i` the listing the folder of breadcrumb `i` was
    /// opened from. An index outside the trail is logged and changes nothing.
    void backButtonTapped(int index);
    /// For each folder opened, its position in the listing it was opened from.
    const QList<int>& previousBrainArrayIndex() const { return m_trail.positions(); }
    /// Set when the list moves from a filtered tab into the tree; the top breadcrumb then shows
    /// the folder of `brainFiles` again.
    bool justSwitchedFromFilteredNavigation = false;
    std::optional<BrainFiles> brainFiles;

    // Rows' progress, one model per file id (upper-case), made when a row asks for it.
    /// The preview of the row with that id among the listing (or below its first row); null when
    /// none has it.
    BrainFilesPreviewViewModel* getFilePreviewModel(const QString& fileID);
    /// A new preview for every row of the listing.
    void setPreviewModelFiles();
    const QHash<QString, QPointer<BrainFilesPreviewViewModel>>& brainFilesPreviewViewModels() const
    {
        return m_previews.models();
    }

    // Moving rows between folders. A move changes only where a row sits: its state, its path and
    // its chunks stay as they are.
    /// The listing holds a row whose path lies inside `path` without being it.
    bool isMoveInPossible(const QString& path) const;
    /// The index of the deepest folder on screen that holds `row`'s path, if any.
    std::optional<int> containingFolderIndex(const BrainFiles& row) const;
    /// Moves the row at `index` of an opened folder to the brain's top level, which then shows.
    void moveOut(const BrainFiles& row, int index);
    /// Moves a row into the deepest folder (opened through the listing) whose path holds its path;
    /// with none, it joins the level on screen with `parentID` as parent. The top level then shows.
    void moveIn(const BrainFiles& row, const std::optional<QUuid>& parentID = std::nullopt);
    /// Takes a row out of the level on screen (every row of its path).
    void removeFromRoot(const BrainFiles& row);
    /// Makes `updatedBrainFileArray` the contents of the folder on screen and walks up the trail to
    /// the top level.
    void removeStepByStep(const QList<BrainFiles>& updatedBrainFileArray);

    /// One attribute, by its stored name, of row `index` of the listing; an empty text when the
    /// index is outside it or the row has no value.
    QVariant getSelectedBrainFilesArrayAttribute(const QString& name, int index) const;

    void doubleClick(int index);
    /// One click: the folder's and the row's status banners, and the speech-model window for a
    /// media file that waits for it.
    void click(int index);
    /// A row the current tab lists among the source's files: the brain controller learns the
    /// folders above it, for the trail of a file reached through a filter.
    void handleFilteredNavigation(int index);
    /// Adds the row's status as an error banner, keyed by its id, unless blank or already shown.
    void updateErrorMessage(const BrainFiles& row);

    /// Removes every file of the source (and, for one integration, its record).
    void disconnectSource();
    /// Removes the ticked files of this source; files of other sources are never touched.
    void disconnectSelectedFiles(const QSet<QUuid>& ids);

    /// Files below a folder: all, indexed and not indexed.
    BrainFileHub::FileCounts getFileCounts(const BrainFiles& row) const;
    /// The label of the "open" menu item for a row.
    QString openItemLabel(const BrainFiles& row) const;
    /// The integration kind of a row ("appleNotes", "devonthink" …); empty without one.
    QString integrationTypeOf(const BrainFiles& row) const;

    /// The row belongs to the source shown: its kind, and its integration (one given: that one;
    /// none given: for the integrations kind any, for the other kinds none).
    bool belongsToSource(const BrainFiles& row) const;

private:
    void loadGraph();
    QList<BrainFiles> topLevelRows() const;
    QList<QUuid> sourceRootKeys() const;
    QList<QUuid> sourceFileKeys() const;
    /// Asks the brain controller to count the source again; its caches answer when it has.
    void recomputeStatistics();
    void showCachedStatistics();
    void showRows(QList<BrainFiles> rows);
    void applyCurrentFilter();
    void banner(const QString& message, LumenoErrorType type);
    std::optional<BrainFiles> rowAt(int index) const;
    std::optional<BrainItemNew> brain() const;
    std::optional<QUuid> integrationRecordKey() const;
    void resetForBrain();
    /// The brain the listing was last reset for: the same brain published again keeps the place.
    std::optional<QUuid> m_listedBrain;

    BrainFileListServices m_services;
    SourceScope m_scope;
    std::optional<ConnectedSource> m_connectedSource;
    BrainFileGraph m_graph;
    QList<QUuid> m_roots;
    QHash<QUuid, ExternalIntegration> m_integrations;
    Result<void> commitTree();
    void attachRow(const QUuid& key, const std::optional<QUuid>& folder, const std::optional<QUuid>& parentId);
    void detachRow(const QUuid& key);

    FolderTrail m_trail;
    RowPreviewModels m_previews;
    std::optional<QDateTime> m_lastSynced;
};

} // namespace corvane::filelist
