/*
 * Drives the file list of one source in the selected brain: it reads the brain's tree into memory,
 * chooses the rows to show and turns clicks and menu choices into changes of that tree.
 * loadGraph() fills the graph, the roots and the integrations from the store, and listings,
 * filters and fallback counts are derived from these three. Edits are made in the graph and then
 * committed through the store's view context, or rolled back; deletions go through the brain
 * controller's removals. Opening a folder saves the outer listing on the trail and adds a
 * breadcrumb name, and both must stay in step. Changes from elsewhere arrive through the
 * constructor's subscriptions.
 */
#include "brain/filelist/BrainFileListController.h"

#include "brain/BrainFileQueries.h"
#include "brain/BrainViewModel.h"
#include "brain/SourceMetadata.h"
#include "brain/indexing/IndexingHub.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/RecordAttributes.h"
#include "store/Relationships.h"

#include <QDateTime>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace corvane::filelist {

const QString BrainFileListController::sharedBrainMessage
    = QStringLiteral("You can't add data to this brain as it is shared by another user.");
const QString BrainFileListController::nothingSelectedMessage
    = QStringLiteral("None of the selected files belongs to this source; nothing was removed.");
const QString BrainFileListController::noIdMessage
    = QStringLiteral("This entry cannot be indexed on its own; index its folder instead.");

namespace filelist_controller_detail {

constexpr double bannerSeconds = 5.0;

// A row without a creation time counts as created now, so it sorts among the newest. The caller
// passes one `now` for the whole sort; reading the clock in each comparison could give two such
// rows a changing order.
QDateTime createdOrNow(const BrainFiles& row, const QDateTime& now)
{
    return row.createdTime.value_or(now);
}

/// `path` lies below `folder` by whole path components.
bool liesInside(const QString& path, const QString& folder)
{
    if (folder.isEmpty() || path == folder) {
        return false;
    }
    // The slash is added before the prefix test so that "/data/docs2/a.txt" is not taken to lie in
    // "/data/docs". A folder already written with a final slash is used as it is.
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix);
}

} // namespace filelist_controller_detail

BrainFileListController::BrainFileListController(
    BrainFileListServices services, SourceScope scope, std::optional<ConnectedSource> connectedSource, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_scope(std::move(scope))
    , m_connectedSource(std::move(connectedSource))
    , m_previews(
          this, m_graph, [this] { return brainFilesArray.get(); }, [this] { return isIndexing(); })
{
    if (m_services.brains) {
        // The brain's record comes again after each change of its files (a deletion, a run): the
        // list then follows inside the folder the user opened; only another brain starts over.
        m_services.brains->selectedBrain.subscribe(this, [this](const std::optional<BrainItemNew>& brain) {
            const std::optional<QUuid> key = brain ? std::optional<QUuid>(brain->objectId) : std::nullopt;
            if (key && key == m_listedBrain) {
                reload();
                return;
            }
            resetForBrain();
        });
        // The figures are the brain controller's, so every surface of this source shows the same.
        m_services.brains->sourceFigures().sourceStatisticsCache.subscribe(
            this, [this](const QHash<QString, SourceStatistics>&) { showCachedStatistics(); });
        m_services.brains->sourceFigures().sourceLastSyncCache.subscribe(
            this, [this](const QHash<QString, QDateTime>&) { showCachedStatistics(); });
    }
    if (m_services.store) {
        // Indexing runs and other surfaces change rows; the list follows without losing its place.
        connect(m_services.store.data(), &ObjectStore::didSave, this, [this] { reload(); });
    }
    // The brain is noted before the first load, so a later notice about the same brain reloads the
    // list instead of starting it over.
    const std::optional<BrainItemNew> shown = brain();
    m_listedBrain = shown ? std::optional<QUuid>(shown->objectId) : std::nullopt;
    refreshBrainFileArray();
}

// Whether the indexing lock is held, which a removal does as well as a run. Without a hub nothing
// counts as running.
bool BrainFileListController::isIndexing() const
{
    return m_services.hub && m_services.hub->isAcquired();
}

std::optional<BrainItemNew> BrainFileListController::brain() const
{
    if (!m_services.brains) {
        return std::nullopt;
    }
    return m_services.brains->selectedBrain.get();
}

// The open folder, the breadcrumb, the ticks and the number of loaded rows belong to the brain
// left behind and are dropped. The filter, the search text and the sort direction are not touched
// and carry over to the new brain.
void BrainFileListController::resetForBrain()
{
    const std::optional<BrainItemNew> shown = brain();
    m_listedBrain = shown ? std::optional<QUuid>(shown->objectId) : std::nullopt;
    m_trail.clear();
    previousBrainNameList.set({});
    selectedFileIDs.set({});
    displayedItemCount.set(pageSize);
    refreshBrainFileArray();
}

// Replaces the tree in memory with the one in the store, so edits not yet committed are lost;
// callers use this to undo a move whose commit failed. The members are emptied first: with no
// brain, no store or a failed read the list is empty and does not show the rows of the brain
// before.
void BrainFileListController::loadGraph()
{
    m_graph = BrainFileGraph();
    m_roots.clear();
    m_integrations.clear();
    const std::optional<BrainItemNew> selected = brain();
    if (!selected || !m_services.store) {
        return;
    }
    StoreContext& context = m_services.store->viewContext();
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, *selected, m_roots);
    if (!graph) {
        print("The brain's files could not be read: ", graph.error());
        // loadBrain writes into m_roots directly, so a read that fails partway could leave keys
        // there that the empty graph has no rows for.
        m_roots.clear();
        return;
    }
    m_graph = std::move(*graph);
    m_integrations = sourcemetadata::loadIntegrations(context);
}

QList<BrainFiles> BrainFileListController::topLevelRows() const
{
    QList<BrainFiles> rows;
    for (const QUuid& key : m_roots) {
        // contains() comes first because a root key may have no row in the graph. The mainPath
        // entry is only kept out of the listing; it stays in m_roots, which is what a commit
        // writes.
        if (m_graph.contains(key) && m_graph.row(key).path.value_or(QString()) != brainfile::mainPath) {
            rows.append(m_graph.row(key));
        }
    }
    return rows;
}

bool BrainFileListController::belongsToSource(const BrainFiles& row) const
{
    return sourcemetadata::rowBelongsToSource(row, m_scope, m_integrations);
}

QList<QUuid> BrainFileListController::sourceRootKeys() const
{
    return sourcemetadata::sourceRoots(m_graph, m_roots, m_scope, m_integrations);
}

QList<QUuid> BrainFileListController::sourceFileKeys() const
{
    // The list holds the whole tree already; its tabs list every file, so no walk bound applies.
    return sourcemetadata::sourceFiles(m_graph, m_roots, m_scope, m_integrations, std::numeric_limits<int>::max())
        .files;
}

BrainViewModel* BrainFileListController::brains() const
{
    return m_services.brains.data();
}

bool BrainFileListController::autoSyncEnabled() const
{
    return m_services.brains && m_services.brains->getSelectedAttribute(QStringLiteral("autoSync")).toBool();
}

// Shows the figures known now and asks for a fresh count without waiting for it. The new figures
// come back through the cache subscriptions made in the constructor, which call
// showCachedStatistics() again.
void BrainFileListController::recomputeStatistics()
{
    showCachedStatistics();
    if (m_services.brains) {
        detach(m_services.brains->sourceFigures().refreshSourceMetadata(m_scope.kind, m_scope.externalIntegrationID),
            QStringLiteral("Source statistics"));
    }
}

void BrainFileListController::showCachedStatistics()
{
    if (!m_services.brains) {
        return;
    }
    const std::optional<QDateTime> lastSync
        = m_services.brains->sourceFigures().cachedLastSyncTime(m_scope.kind, m_scope.externalIntegrationID);
    // Until the count off the GUI thread arrives, the figures are those of the rows the list holds
    // (the whole tree, as its tabs count it), never zeros beside a list of files.
    const std::optional<SourceStatistics> counted
        = m_services.brains->sourceFigures().countedSourceStatistics(m_scope.kind, m_scope.externalIntegrationID);
    SourceStatistics cached;
    if (counted) {
        cached = *counted;
    } else {
        for (const QUuid& key : sourceFileKeys()) {
            countInto(cached, m_graph.row(key));
        }
    }
    // Other sources' entries change the caches too; the views redraw only for this one's.
    if (cached == statistics.get() && lastSync == m_lastSynced) {
        return;
    }
    // The time is stored before the statistics are set, so a view that redraws on that change
    // already reads the matching sync time.
    m_lastSynced = lastSync;
    statistics.set(cached);
}

void BrainFileListController::showRows(QList<BrainFiles> rows)
{
    brainFilesArray.set(std::move(rows));
    // Ticks of rows that left the list would otherwise ride along into the next disconnect.
    QSet<QUuid> present;
    for (const BrainFiles& row : brainFilesArray.get()) {
        if (row.id) {
            present.insert(*row.id);
        }
    }
    // Written only when a tick has to go, so an unchanged selection is not published again. With A
    // and B ticked and the rows A and C listed, only A stays ticked.
    if (!(selectedFileIDs.get() - present).isEmpty()) {
        selectedFileIDs.set(selectedFileIDs.get() & present);
    }
}

void BrainFileListController::applyCurrentFilter()
{
    if (currentFilter.get() == FilterBrainFileStatus::allFiles) {
        QList<BrainFiles> top = topLevelRows();
        // A source whose rows all lie inside folders lists those rows, not an empty top level.
        const bool ownTopLevel
            = std::any_of(top.cbegin(), top.cend(), [this](const BrainFiles& row) { return belongsToSource(row); });
        // If the only root is another source's folder with two pages of this source inside, those
        // two pages are listed. If nothing below belongs to the source either, the top level stays
        // in place and isRowVisible() hides its rows.
        if (!ownTopLevel) {
            QList<BrainFiles> nested;
            const BrainFileHub::LeafCollection below
                = BrainFileHub::collectLeafFiles(m_graph, m_roots, std::numeric_limits<int>::max());
            for (const QUuid& key : below.files) {
                if (belongsToSource(m_graph.row(key))) {
                    nested.append(m_graph.row(key));
                }
            }
            if (!nested.isEmpty()) {
                top = std::move(nested);
            }
        }
        showRows(std::move(top));
    } else {
        showRows(filesFor(currentFilter.get()));
    }
}

// Starts over at the top level, leaving any open folder; reload() is the variant that keeps the
// place. The tree has to be read first, since both the statistics and the filter work on it. Ticks
// survive as long as their rows are still listed.
void BrainFileListController::refreshBrainFileArray()
{
    loadGraph();
    m_trail.clear();
    if (!previousBrainNameList.get().isEmpty()) {
        previousBrainNameList.set({});
    }
    recomputeStatistics();
    applyCurrentFilter();
}

// Reads the tree again without closing the open folder. At the top level the filter is applied
// afresh. Inside a folder the rows already listed are renewed from the tree in their present
// order, and those that are gone from it drop out.
void BrainFileListController::reload()
{
    loadGraph();
    recomputeStatistics();
    if (isTopLevel()) {
        applyCurrentFilter();
        return;
    }
    QList<BrainFiles> rows;
    for (const BrainFiles& row : brainFilesArray.get()) {
        if (m_graph.contains(row.objectId)) {
            rows.append(m_graph.row(row.objectId));
        }
    }
    showRows(rows);
}

// Counts positions in the list, not matches: with 120 rows and 50 loaded this is 50, even if the
// search hides some of those 50.
int BrainFileListController::shownCount() const
{
    return int(std::min<qsizetype>(brainFilesArray.get().size(), displayedItemCount.get()));
}

// The index is a position in brainFilesArray, hidden rows included, and every method here that
// takes a row index means the same. The row is returned as a copy, so it stays usable after the
// listing is replaced. An index outside the list gives nothing.
std::optional<BrainFiles> BrainFileListController::rowAt(int index) const
{
    if (index < 0 || index >= brainFilesArray.get().size()) {
        return std::nullopt;
    }
    return brainFilesArray.get().at(index);
}

bool BrainFileListController::isRowVisible(int index) const
{
    const std::optional<BrainFiles> row = rowAt(index);
    return row && belongsToSource(*row) && matchesSearch(row->path.value_or(QString()), searchText.get());
}

QList<int> BrainFileListController::visibleIndexes() const
{
    QList<int> indexes;
    for (int i = 0; i < shownCount(); ++i) {
        if (isRowVisible(i)) {
            indexes.append(i);
        }
    }
    return indexes;
}

// Goes through the whole list, past the loaded pages, where visibleIndexes() stops at
// shownCount().
int BrainFileListController::visibleTotal() const
{
    int count = 0;
    for (int i = 0; i < int(brainFilesArray.get().size()); ++i) {
        count += isRowVisible(i) ? 1 : 0;
    }
    return count;
}

// Counts files rather than rows: a folder adds the total of its file counts, which may be 0. A
// file, a folder of 4 and a folder of 5, with the first two rows loaded, give a total of 10 and 5
// shown.
BrainFileListController::FileTally BrainFileListController::visibleFileTally() const
{
    FileTally tally;
    const int shown = shownCount();
    for (int i = 0; i < int(brainFilesArray.get().size()); ++i) {
        if (!isRowVisible(i)) {
            continue;
        }
        const BrainFiles& row = brainFilesArray.get().at(i);
        int files = 1;
        if (!row.isFile) {
            const BrainFileHub::FileCounts counts = getFileCounts(row);
            files = counts.total;
        }
        tally.total += files;
        tally.shown += i < shown ? files : 0;
    }
    return tally;
}

// The ids "select all" works on: rows of the loaded pages that pass the source and the search. A
// tick is kept by id, so rows without one are left out here as they are in toggleSelection().
QList<QUuid> BrainFileListController::visibleIds() const
{
    QList<QUuid> ids;
    for (int i : visibleIndexes()) {
        if (const std::optional<QUuid>& id = brainFilesArray.get().at(i).id) {
            ids.append(*id);
        }
    }
    return ids;
}

void BrainFileListController::loadNextPage()
{
    const int count = int(brainFilesArray.get().size());
    if (shownCount() < count) {
        // Capped at the size of the list: if a page were 50 rows, 130 rows with 100 loaded would
        // go to 130, not 150.
        displayedItemCount.set(std::min(count, displayedItemCount.get() + pageSize));
    }
}

void BrainFileListController::toggleSelection(int index)
{
    const std::optional<BrainFiles> row = rowAt(index);
    if (!row || !row->id) {
        return;
    }
    // remove() tells whether the id was there, so one call both clears an existing tick and shows
    // that a missing one must be set.
    selectedFileIDs.update([id = *row->id](QSet<QUuid>& ids) {
        if (!ids.remove(id)) {
            ids.insert(id);
        }
    });
}

SelectAllState BrainFileListController::selectAll() const
{
    return selectAllState(selectedFileIDs.get(), visibleIds());
}

void BrainFileListController::pressSelectAll()
{
    selectedFileIDs.set(filelist::pressSelectAll(selectedFileIDs.get(), visibleIds()));
}

void BrainFileListController::toggleSort()
{
    sortAscending.set(!sortAscending.get());
    const bool ascending = sortAscending.get();
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QList<BrainFiles> rows = brainFilesArray.get();
    // Both directions use a strict comparison, which the sort requires; negating the ascending
    // test would make equal rows each precede the other. Rows with the same time keep their order,
    // and so do the rows without a time, which all share `now`.
    std::stable_sort(rows.begin(), rows.end(), [ascending, now](const BrainFiles& a, const BrainFiles& b) {
        const QDateTime left = filelist_controller_detail::createdOrNow(a, now);
        const QDateTime right = filelist_controller_detail::createdOrNow(b, now);
        return ascending ? left < right : right < left;
    });
    brainFilesArray.set(std::move(rows));
}

void BrainFileListController::chooseFilter(FilterBrainFileStatus status)
{
    currentFilter.set(status);
    // The rows follow a turn later, so two quick presses land in press order.
    QTimer::singleShot(0, this, [this, status] {
        if (status == FilterBrainFileStatus::allFiles) {
            m_trail.clear();
            previousBrainNameList.set({});
        }
        // A later press has already changed currentFilter, so the turn of an earlier one lists
        // nothing: of two quick presses only the last one fills the list.
        if (currentFilter.get() == status) {
            applyCurrentFilter();
        }
    });
}

QList<BrainFiles> BrainFileListController::filesFor(FilterBrainFileStatus status) const
{
    if (status == FilterBrainFileStatus::allFiles) {
        return topLevelRows();
    }
    // These filters list files from every depth of the source in one flat list, whichever folder
    // is open. Only allFiles gives top-level rows, folders among them.
    QList<BrainFiles> files;
    for (const QUuid& key : sourceFileKeys()) {
        if (matchesStatus(status, m_graph.row(key))) {
            files.append(m_graph.row(key));
        }
    }
    return files;
}

// No value means that the filter has no badge at all, which is different from a badge of 0. The
// number is worked out from the tree on each call.
std::optional<int> BrainFileListController::badgeCount(FilterBrainFileStatus status) const
{
    if (status == FilterBrainFileStatus::allFiles) {
        return std::nullopt;
    }
    return int(filesFor(status).size());
}

QString BrainFileListController::integrationTypeOf(const BrainFiles& row) const
{
    if (!row.externalIntegration) {
        return {};
    }
    // value() gives a default record for an unknown key, so a row whose integration is no longer
    // loaded has an empty type and is treated as an ordinary file.
    return m_integrations.value(*row.externalIntegration).integrationType.value_or(QString());
}

QString BrainFileListController::openItemLabel(const BrainFiles& row) const
{
    switch (m_scope.kind) {
    case indexing::BrainFileType::WebURL:
    case indexing::BrainFileType::YouTube:
        return QStringLiteral("Open URL");
    case indexing::BrainFileType::Integrations: {
        const QString type = integrationTypeOf(row);
        if (type == u"appleNotes") {
            return QStringLiteral("Open in Apple Notes (unavailable)");
        }
        if (type == u"notion") {
            return QStringLiteral("Open in Notion");
        }
        break;
    }
    case indexing::BrainFileType::File:
    case indexing::BrainFileType::Notes:
        break;
    }
    return QStringLiteral("Show in File Manager");
}

// The actions keep the index, not the row, and look the row up again when chosen. A menu is
// therefore valid only for the listing it was built from. Whether a run is going on is also read
// once, while the items are built.
QList<FileMenuItem> BrainFileListController::contextMenuItems(int index)
{
    const std::optional<BrainFiles> row = rowAt(index);
    if (!row) {
        return {};
    }
    QList<FileMenuItem> items;
    items.append({ QStringLiteral("Index now"), true, [this, index] {
                      indexNow(index);
                  } });
    if (!row->isFile) {
        items.append({ QStringLiteral("Open"), true, [this, index] {
                          openFolder(index);
                      } });
    }
    items.append({ QStringLiteral("Copy path"), true, [this, index] {
                      copyPath(index);
                  } });
    // Notes of the Notes app live on another system; the item says so instead of doing nothing.
    const bool appleNote
        = m_scope.kind == indexing::BrainFileType::Integrations && integrationTypeOf(*row) == u"appleNotes";
    items.append({ openItemLabel(*row), !appleNote, [this, index] {
                      openFile(index);
                  } });
    // A row leaves its folder for the top level, or a top-level row whose path lies in a folder on
    // screen goes into it; where it sits changes, nothing else.
    if (!isTopLevel()) {
        items.append({ QStringLiteral("Move out of folder"), !isIndexing(), [this, index] {
                          if (const std::optional<BrainFiles> moved = rowAt(index)) {
                              moveOut(*moved, index);
                          }
                      } });
    } else if (containingFolderIndex(*row)) {
        items.append({ QStringLiteral("Move into folder"), !isIndexing(), [this, index] {
                          if (const std::optional<BrainFiles> moved = rowAt(index)) {
                              moveIn(*moved);
                          }
                      } });
    }
    if (isTopLevel() && !m_services.storeEdition) {
        items.append({ row->canSync ? QStringLiteral("Disable auto-sync") : QStringLiteral("Enable auto-sync"), true,
            [this, index] {
                toggleAutoSync(index);
            } });
    }
    // A file inside a folder is deleted as one at the top level is: its chunks leave the brain, so
    // no question finds it again.
    if (isIndexing()) {
        // This entry stands in for "Delete" while the lock is held. It is disabled and its action
        // is empty, so it must not be called.
        items.append({ QStringLiteral("Brain indexing in-progress"), false, {} });
    } else {
        items.append({ QStringLiteral("Delete"), true, [this, index] {
                          deleteFile(index);
                      } });
    }
    return items;
}

void BrainFileListController::banner(const QString& message, LumenoErrorType type)
{
    // Blank messages are dropped here, so callers may pass on a reason or an error text without
    // looking at it first.
    if (!m_services.brains || message.trimmed().isEmpty()) {
        return;
    }
    LumenoErrorItem item;
    item.message = message;
    item.type = type;
    item.autoDismissAfter = filelist_controller_detail::bannerSeconds;
    m_services.brains->errorListView.update([&item](QList<LumenoErrorItem>& items) { items.append(item); });
}

void BrainFileListController::returnToTopLevel()
{
    if (m_trail.isEmpty()) {
        return;
    }
    // Taken out before clear(), because the trail is what holds the saved listing. It is shown as
    // it was when the first folder was opened, without a new read of the tree.
    QList<BrainFiles> outermost = *m_trail.outermost();
    m_trail.clear();
    previousBrainNameList.set({});
    showRows(std::move(outermost));
}

// Marks the files of the row as not indexed, saves that and starts a run of the brain, which then
// takes them up. The refusals come first: a shared brain, a missing row or service, a row without
// an id, a lock already held. Until these are passed nothing is changed, not even the open folder.
void BrainFileListController::indexNow(int index)
{
    const std::optional<BrainItemNew> selected = brain();
    if (selected && selected->sharedByOther) {
        banner(sharedBrainMessage, LumenoErrorType::warning);
        return;
    }
    const std::optional<BrainFiles> row = rowAt(index);
    if (!row || !selected || !m_services.brains || !m_services.store) {
        return;
    }
    // Without an id the row cannot be found again once the folders are re-read; another id-less
    // row would be indexed in its place.
    if (!row->id) {
        banner(noIdMessage, LumenoErrorType::warning);
        return;
    }
    if (isIndexing()) {
        banner(BrainViewModel::lockHeldMessage, LumenoErrorType::warning);
        return;
    }
    // From here on `index` no longer names the chosen row, since the listing and the graph are
    // both replaced. The copy in `row`, and above all its id, carries the choice over.
    returnToTopLevel();
    loadGraph();
    std::optional<QUuid> target;
    QList<QUuid> pending = m_roots;
    QSet<QUuid> seen;
    // Searches level by level from the roots for the row with the same id. `seen` keeps a row that
    // is listed in two places, or in a loop of folders, from being walked twice; keys without a
    // row are passed over.
    while (!pending.isEmpty() && !target) {
        const QUuid key = pending.takeFirst();
        if (seen.contains(key) || !m_graph.contains(key)) {
            continue;
        }
        seen.insert(key);
        if (m_graph.row(key).id == row->id) {
            target = key;
        }
        pending.append(m_graph.children(key).value_or(QList<QUuid>()));
    }
    if (!target) {
        return;
    }
    // The run takes up what is not indexed: the row (and what lies below a folder) is marked so.
    for (const QUuid& leaf : BrainFileHub::getAllFile(m_graph, *target)) {
        // edit() changes the tree in memory only; the store learns of it in the commit below.
        BrainFiles& file = m_graph.edit(leaf);
        file.isLoaded = indexing::rawValue(indexing::FileLoadedType::NotIndexed);
        file.error.reset();
        // Without its fingerprint the run cannot take the file for unchanged and skip it.
        file.md5Data.reset();
    }
    StoreContext& context = m_services.store->viewContext();
    // commit() puts the tree into the view context and save() makes it lasting. If either fails,
    // the context is rolled back, since it is shared and a later save would otherwise write the
    // leftover changes.
    if (Result<void> committed = m_graph.commit(context, m_roots); !committed || !context.save()) {
        context.rollback();
        banner(BrainViewModel::brainNotLoadedMessage, LumenoErrorType::error);
        return;
    }
    QPointer<BrainFileListController> self(this);
    // The run may outlast the controller, so the callback holds a guarded pointer and not `this`.
    // A run that started needs no banner; any other outcome shows its reason.
    auto run = m_services.brains->startIndexing({}, [self](IndexingStartOutcome outcome) {
        if (self && outcome.kind != IndexingStartOutcome::Kind::Started) {
            self->banner(outcome.reason, LumenoErrorType::warning);
        }
    });
    detach(std::move(run), QStringLiteral("Index now"));
}

void BrainFileListController::openFolder(int index)
{
    if (const std::optional<BrainFiles> row = rowAt(index)) {
        navigateInside(*row, index);
    }
}

void BrainFileListController::copyPath(int index)
{
    if (const std::optional<BrainFiles> row = rowAt(index); row && m_services.copyText) {
        m_services.copyText(row->path.value_or(QString()));
    }
}

void BrainFileListController::openFile(int index)
{
    if (const std::optional<BrainFiles> row = rowAt(index); row && m_services.brains) {
        if (m_services.brains->openBrainFile(*row) == BrainViewModel::OpenedAs::Nothing
            && integrationTypeOf(*row) == u"appleNotes") {
            banner(QStringLiteral("Apple Notes is unavailable on Linux."), LumenoErrorType::info);
        }
    }
}

void BrainFileListController::toggleAutoSync(int index)
{
    const std::optional<BrainFiles> row = rowAt(index);
    if (!row || !m_services.store || !m_graph.contains(row->objectId)) {
        return;
    }
    // The new value is the opposite of the one in the listed row, which is also what the menu text
    // was made from, so the result matches the words the user chose.
    m_graph.edit(row->objectId).canSync = !row->canSync;
    StoreContext& context = m_services.store->viewContext();
    if (Result<void> committed = m_graph.commit(context, m_roots); !committed || !context.save()) {
        context.rollback();
        banner(BrainViewModel::brainNotLoadedMessage, LumenoErrorType::error);
    }
    // Needed after a failure too: the rollback reaches the store's context only, and the new read
    // removes the edit from m_graph.
    reload();
}

void BrainFileListController::deleteFile(int index)
{
    const std::optional<BrainFiles> row = rowAt(index);
    if (!row || !m_services.brains) {
        return;
    }
    print("Delete called");
    // The removal takes the indexing lock itself and frees it on every path, failures included.
    Result<void> removed = m_services.brains->removals().removeFileFromBrain({}, row->path.value_or(QString()), *row);
    if (!removed) {
        // A failure does not return early. The tree is read again either way, so the list shows
        // what the brain holds now.
        banner(removed.error().message(), LumenoErrorType::warning);
    }
    // Inside a folder the user stays there, the deleted row gone from it.
    if (isTopLevel()) {
        refreshBrainFileArray();
    } else {
        reload();
    }
}

void BrainFileListController::doubleClick(int index)
{
    if (const std::optional<BrainFiles> row = rowAt(index); row && !row->isFile) {
        openFolder(index);
    }
}

// Passes the clicked row to the brain controller, but only when the current filter's own result
// has a file of the same path. For allFiles that result is the top level, so a row that is listed
// only inside an open folder is not passed on.
void BrainFileListController::handleFilteredNavigation(int index)
{
    const std::optional<BrainFiles> row = rowAt(index);
    if (!row || !m_services.brains) {
        return;
    }
    const QString path = row->path.value_or(QString());
    const QList<BrainFiles> narrowed = filesFor(currentFilter.get());
    if (std::any_of(narrowed.cbegin(), narrowed.cend(),
            [&path](const BrainFiles& file) { return file.path.value_or(QString()) == path; })) {
        m_services.brains->setFilteredNavigationForFile(m_graph, m_roots, *row);
    }
}

void BrainFileListController::click(int index)
{
    const std::optional<BrainFiles> row = rowAt(index);
    if (!row) {
        return;
    }
    // `row` is a copy, so the steps below still describe the clicked row even if this call changes
    // the listing.
    handleFilteredNavigation(index);
    // Either sign is enough: a row marked as indexed that still carries an error text counts as
    // troubled, and so does a row in any other state without a text.
    const bool troubled = !row->error.value_or(QString()).isEmpty()
        || row->isLoaded != indexing::rawValue(indexing::FileLoadedType::Indexed);
    if (troubled) {
        updateErrorMessage(*row);
    }
    if (row->isFile && row->isLoaded == indexing::rawValue(indexing::FileLoadedType::DownloadWhisperModel)
        && m_services.openAudioModelWindow) {
        m_services.openAudioModelWindow();
    }
}

void BrainFileListController::updateErrorMessage(const BrainFiles& row)
{
    if (!m_services.brains) {
        return;
    }
    // The row's own error text replaces the general text of its state. A state number that is not
    // known gives no text, and if nothing is left no banner appears.
    QString message;
    if (const auto state = indexing::fileLoadedTypeFromRaw(row.isLoaded)) {
        message = indexing::errorMessage(*state, isIndexing());
    }
    if (!row.error.value_or(QString()).isEmpty()) {
        message = *row.error;
    }
    // A folder inside another folder reports nothing; files and top-level folders, which have no
    // parent id, do.
    if (!row.isFile && row.parentId) {
        return;
    }
    // Keyed by the row, so clicking the same file again does not stack copies of one banner.
    const QUuid id = row.id.value_or(QUuid::createUuid());
    const QList<LumenoErrorItem>& shown = m_services.brains->errorListView.get();
    if (std::any_of(shown.cbegin(), shown.cend(), [&id](const LumenoErrorItem& item) { return item.id == id; })) {
        return;
    }
    if (message.trimmed().isEmpty()) {
        return;
    }
    LumenoErrorItem item;
    item.id = id;
    item.message = message;
    item.type = LumenoErrorType::error;
    item.autoDismissAfter = filelist_controller_detail::bannerSeconds;
    m_services.brains->errorListView.update([&item](QList<LumenoErrorItem>& items) { items.append(item); });
}

// The scope names an integration by its own id, while the removal wants the record's store key;
// this finds the one from the other. It searches the integrations loaded by loadGraph(), so that
// has to run first. No id in the scope, or no matching record, gives nothing.
std::optional<QUuid> BrainFileListController::integrationRecordKey() const
{
    if (!m_scope.externalIntegrationID) {
        return std::nullopt;
    }
    for (const ExternalIntegration& record : m_integrations) {
        if (record.externalIntergrationID == m_scope.externalIntegrationID) {
            return record.objectId;
        }
    }
    return std::nullopt;
}

void BrainFileListController::disconnectSource()
{
    if (!brain() || !m_services.brains) {
        return;
    }
    loadGraph();
    const QList<QUuid> keys = sourceRootKeys();
    const std::optional<QUuid> record
        = m_scope.kind == indexing::BrainFileType::Integrations ? integrationRecordKey() : std::nullopt;
    // A record alone is enough to go on, so an integration that has brought in no files can still
    // be disconnected.
    if (keys.isEmpty() && !record) {
        banner(QStringLiteral("This source has no files to disconnect."), LumenoErrorType::info);
        return;
    }
    if (isIndexing()) {
        banner(BrainViewModel::lockHeldMessage, LumenoErrorType::warning);
        return;
    }
    // An integration is removed by its record; the other kinds of source, and an integration
    // without a record, lose their root rows.
    Result<void> removed = record ? m_services.brains->removals().deleteIntegration(*record)
                                  : m_services.brains->removals().removeFileRows(keys);
    if (!removed) {
        banner(removed.error().message(), LumenoErrorType::warning);
    }
    refreshBrainFileArray();
}

void BrainFileListController::disconnectSelectedFiles(const QSet<QUuid>& ids)
{
    if (!brain() || !m_services.brains) {
        return;
    }
    loadGraph();
    // Ticked rows are looked up in this source's tree only: a tick can never reach another source.
    QList<QUuid> keys;
    QList<QUuid> pending = sourceRootKeys();
    QSet<QUuid> seen;
    while (!pending.isEmpty()) {
        const QUuid key = pending.takeFirst();
        if (seen.contains(key) || !m_graph.contains(key)) {
            continue;
        }
        seen.insert(key);
        const BrainFiles& row = m_graph.row(key);
        // A ticked folder stands for all that lies below it, so the walk does not go further down
        // there. With a folder and a file inside it both ticked, only the folder is handed to the
        // removal.
        if (row.id && ids.contains(*row.id)) {
            keys.append(key);
            continue;
        }
        pending.append(m_graph.children(key).value_or(QList<QUuid>()));
    }
    if (keys.isEmpty()) {
        banner(nothingSelectedMessage, LumenoErrorType::info);
        return;
    }
    if (isIndexing()) {
        // No removal follows on this path, so the flag for one under way is taken back.
        m_services.brains->removals().isDeletingFiles.set(false);
        banner(BrainViewModel::lockHeldMessage, LumenoErrorType::warning);
        return;
    }
    Result<void> removed = m_services.brains->removals().removeFileRows(keys);
    if (!removed) {
        banner(removed.error().message(), LumenoErrorType::warning);
        refreshBrainFileArray();
        return;
    }
    refreshBrainFileArray();
    // Ticks are cleared only after a removal that worked. After a failed one those of rows still
    // listed stay, so the user can try again without choosing anew.
    selectedFileIDs.set({});
}

BrainFileHub::FileCounts BrainFileListController::getFileCounts(const BrainFiles& row) const
{
    if (!m_graph.contains(row.objectId)) {
        return {};
    }
    return BrainFileHub::getFileCounts(m_graph, row.objectId);
}

// Lists the plain top level whatever filter is set and, unlike applyCurrentFilter(), does not look
// inside folders for rows of the source. The statistics are left as they are.
void BrainFileListController::loadBrainFilesDirectly()
{
    if (!brain()) {
        return;
    }
    brainFiles.reset();
    loadGraph();
    showRows(topLevelRows());
}

void BrainFileListController::navigateInside(const BrainFiles& folder, int index, bool isFromMoveIn)
{
    if (folder.isFile || !m_graph.contains(folder.objectId)) {
        return;
    }
    // A folder known to hold nothing is not opened, unless a run may be filling it right now.
    if (folder.fileCount == 0 && folder.progressStatus == 1.0 && !isIndexing() && !isFromMoveIn) {
        return;
    }
    QList<BrainFiles> inside;
    for (const QUuid& key : BrainFileHub::getBrainFileArray(m_graph, folder.objectId)) {
        // The folder's own key can be among those returned; listing it would show the folder
        // inside itself.
        if (key != folder.objectId) {
            inside.append(m_graph.row(key));
        }
    }
    // The outer listing is saved before showRows() replaces it. The name is added in the same step
    // because backButtonTapped() uses one index for both the trail and the names.
    m_trail.open(brainFilesArray.get(), index, folder.objectId);
    previousBrainNameList.update(
        [&folder](QStringList& names) { names.append(displayNameOf(folder.path.value_or(QString()))); });
    // An empty folder shows empty: leaving the outer listing under the new breadcrumb would show
    // the parent's rows as the folder's.
    showRows(std::move(inside));
}

// Index 0 means the top level, and a higher index is the number of breadcrumb names to keep. With
// A, B and C open, index 1 keeps A and index 2 keeps A and B; 3 would be the folder already open
// and is refused, as is a negative index.
void BrainFileListController::backButtonTapped(int index)
{
    if (index == 0) {
        // After a jump by filtered navigation the listing does not come from the trail: the
        // contents of the brainFiles row are read from the graph, or the listing stays if that row
        // is gone. The flag is used up here, so the next press takes the ordinary way.
        if (justSwitchedFromFilteredNavigation) {
            if (brainFiles && m_graph.contains(brainFiles->objectId)) {
                QList<BrainFiles> rows;
                for (const QUuid& key : BrainFileHub::getBrainFileArray(m_graph, brainFiles->objectId)) {
                    rows.append(m_graph.row(key));
                }
                showRows(std::move(rows));
            }
            justSwitchedFromFilteredNavigation = false;
            m_trail.clear();
            previousBrainNameList.set({});
            return;
        }
        returnToTopLevel();
        return;
    }
    const int depth = int(previousBrainNameList.get().size());
    if (index < 0 || index >= depth) {
        print("Index out of range. Please provide a valid index within the length of the array.");
        return;
    }
    previousBrainNameList.update([index](QStringList& names) { names = names.mid(0, index); });
    if (std::optional<QList<BrainFiles>> listing = m_trail.backTo(index)) {
        showRows(std::move(*listing));
    }
}

BrainFilesPreviewViewModel* BrainFileListController::getFilePreviewModel(const QString& fileID)
{
    return m_previews.modelFor(fileID);
}

void BrainFileListController::setPreviewModelFiles()
{
    m_previews.renew();
}

bool BrainFileListController::isMoveInPossible(const QString& path) const
{
    for (const BrainFiles& row : brainFilesArray.get()) {
        if (filelist_controller_detail::liesInside(path, row.path.value_or(QString()))) {
            return true;
        }
    }
    return false;
}

// Gives the first folder on screen that holds the row's path. The menu only asks whether there is
// one; moveIn() looks for the deepest folder itself and does not use this index.
std::optional<int> BrainFileListController::containingFolderIndex(const BrainFiles& row) const
{
    const QList<BrainFiles>& rows = brainFilesArray.get();
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].isFile && rows[i].objectId != row.objectId
            && filelist_controller_detail::liesInside(row.path.value_or(QString()), rows[i].path.value_or(QString()))) {
            return i;
        }
    }
    return std::nullopt;
}

// Takes the key out of the roots and out of each folder that lists it, in memory only. Until
// attachRow() follows, the row hangs nowhere in the tree, so a commit must not come between the
// two.
void BrainFileListController::detachRow(const QUuid& key)
{
    m_roots.removeAll(key);
    for (const QUuid& holder : m_graph.keys()) {
        std::optional<QList<QUuid>> children = m_graph.children(holder);
        if (children && children->contains(key)) {
            // `children` is a copy of the folder's list, so the shortened list has to be written
            // back.
            children->removeAll(key);
            m_graph.setChildren(holder, children);
        }
    }
}

// `folder` is the graph key of the new place, while `parentId` is the id kept on the row itself;
// they are different values even for the same folder. The row is added at the end. It must have
// been detached before, or it would be listed in two places.
void BrainFileListController::attachRow(
    const QUuid& key, const std::optional<QUuid>& folder, const std::optional<QUuid>& parentId)
{
    if (folder) {
        QList<QUuid> children = m_graph.children(*folder).value_or(QList<QUuid>());
        children.append(key);
        m_graph.setChildren(*folder, children);
    } else {
        m_roots.append(key);
    }
    m_graph.edit(key).parentId = parentId;
}

// Writes the tree in memory to the store, all or nothing. On a failed write the context is rolled
// back and a banner shown, but m_graph still holds the edit, which is why the callers here read
// the tree again when this fails.
Result<void> BrainFileListController::commitTree()
{
    const std::optional<BrainItemNew> selected = brain();
    if (!selected || !m_services.store) {
        return AppError(QStringLiteral("Corvane.FileList"), 1, BrainViewModel::brainNotLoadedMessage);
    }
    StoreContext& context = m_services.store->viewContext();
    Result<void> committed = m_graph.commit(context, m_roots);
    if (committed) {
        // A move can add or take away a top-level row, so the brain's own list of files is set to
        // the new roots in the same save.
        context.setRelated(relationships::brainFiles, selected->objectId, m_roots);
        committed = context.save();
    }
    if (!committed) {
        context.rollback();
        banner(BrainViewModel::brainNotLoadedMessage, LumenoErrorType::error);
    }
    return committed;
}

void BrainFileListController::moveOut(const BrainFiles& row, int index)
{
    const std::optional<BrainFiles> shown = rowAt(index);
    // The row must still be the one at `index`, a folder must be open and the tree must hold the
    // row. The first test catches a listing that changed after the caller took its copy.
    if (!shown || shown->objectId != row.objectId || !m_trail.currentFolder() || !m_graph.contains(row.objectId)) {
        return;
    }
    detachRow(row.objectId);
    // With neither a folder nor a parent id the row becomes a root.
    attachRow(row.objectId, std::nullopt, std::nullopt);
    if (commitTree()) {
        refreshBrainFileArray();
    } else {
        loadGraph();
    }
}

void BrainFileListController::moveIn(const BrainFiles& row, const std::optional<QUuid>& parentID)
{
    if (!m_graph.contains(row.objectId)) {
        return;
    }
    const QString path = row.path.value_or(QString());
    // The deepest folder that holds the path, found level by level from the listing on screen.
    std::optional<QUuid> target;
    QList<QUuid> level;
    for (const BrainFiles& shown : brainFilesArray.get()) {
        level.append(shown.objectId);
    }
    QSet<QUuid> walked;
    // Each round goes one level down. For "/a/b/c.txt" with "/a" on screen and "/a/b" inside it,
    // the target is "/a" after the first round and "/a/b" after the second; a round that finds no
    // holder ends the search.
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const QUuid& key : std::as_const(level)) {
            // Files cannot hold a row, and the moved row itself is passed over along with anything
            // below it. `walked` ends the search if folders contain each other.
            if (key == row.objectId || walked.contains(key) || !m_graph.contains(key) || m_graph.row(key).isFile) {
                continue;
            }
            if (filelist_controller_detail::liesInside(path, m_graph.path(key))) {
                walked.insert(key);
                target = key;
                // This replaces the very list the inner loop is going through, so the break has to
                // follow before another step is taken.
                level = m_graph.children(key).value_or(QList<QUuid>());
                deeper = true;
                break;
            }
        }
    }
    detachRow(row.objectId);
    if (target) {
        // The id of the folder found is preferred as parent; the caller's `parentID` counts only
        // when that folder has none.
        attachRow(row.objectId, target, m_graph.row(*target).id ? m_graph.row(*target).id : parentID);
    } else {
        // No folder holds the path, so the row goes to the end of the open folder, or of the top
        // level when none is open. Here the caller's `parentID` comes before the folder's own id.
        const std::optional<QUuid> folder = m_trail.currentFolder();
        const std::optional<QUuid> parent = parentID ? parentID : (folder ? m_graph.row(*folder).id : std::nullopt);
        attachRow(row.objectId, folder, parent);
    }
    if (commitTree()) {
        refreshBrainFileArray();
    } else {
        loadGraph();
    }
}

// Works by path, so all listed rows with the same path go together. It passes on the rows that
// remain, which is what removeStepByStep() expects.
void BrainFileListController::removeFromRoot(const BrainFiles& row)
{
    const QString path = row.path.value_or(QString());
    QList<BrainFiles> kept;
    for (const BrainFiles& shown : brainFilesArray.get()) {
        if (shown.path.value_or(QString()) != path) {
            kept.append(shown);
        }
    }
    removeStepByStep(kept);
}

// Takes the rows that are to stay on the open level, not the ones to remove. With A, B and C there
// and A and C given, B leaves; an empty list clears the level apart from the mainPath entry. A
// leaving row that has no other place in the tree is deleted together with its chunks. Given rows
// that the tree does not hold are ignored, and repeated ones count once.
void BrainFileListController::removeStepByStep(const QList<BrainFiles>& updatedBrainFileArray)
{
    QList<QUuid> keys;
    for (const BrainFiles& row : updatedBrainFileArray) {
        if (m_graph.contains(row.objectId) && !keys.contains(row.objectId)) {
            keys.append(row.objectId);
        }
    }
    const std::optional<QUuid> folder = m_trail.currentFolder();
    const QList<QUuid> before = folder ? m_graph.children(*folder).value_or(QList<QUuid>()) : m_roots;
    // Rows that leave the level and sit nowhere else in the tree would leave chunks nobody owns:
    // those go the way a removal goes, chunks and records together.
    QList<QUuid> leaving;
    for (const QUuid& key : before) {
        if (!keys.contains(key) && m_graph.contains(key) && m_graph.path(key) != brainfile::mainPath) {
            leaving.append(key);
        }
    }
    QList<QUuid> kept = keys;
    // The mainPath entry is not part of the top-level listing, so the given rows would normally
    // lack it; it is put back here to stay on its level.
    for (const QUuid& key : before) {
        if (m_graph.contains(key) && m_graph.path(key) == brainfile::mainPath) {
            kept.append(key);
        }
    }
    // The level is changed in memory first, so that the walk below sees the tree as it would be
    // afterwards.
    if (folder) {
        m_graph.setChildren(*folder, kept);
    } else {
        m_roots = kept;
    }
    // All that can still be reached from the roots. A leaving row found among these is also held
    // by another folder, so it is no orphan and its chunks must stay.
    QSet<QUuid> reachable;
    QList<QUuid> pending = m_roots;
    while (!pending.isEmpty()) {
        const QUuid key = pending.takeLast();
        if (reachable.contains(key) || !m_graph.contains(key)) {
            continue;
        }
        reachable.insert(key);
        pending.append(m_graph.children(key).value_or(QList<QUuid>()));
    }
    QList<QUuid> orphans;
    for (const QUuid& key : leaving) {
        if (!reachable.contains(key)) {
            orphans.append(key);
        }
    }
    if (!orphans.isEmpty()) {
        // Reading the tree again drops the edit of the level made above. The removal is given the
        // orphans' keys instead, and the list is rebuilt from the store whether or not it worked.
        loadGraph();
        if (m_services.brains) {
            if (Result<void> removed = m_services.brains->removals().removeFileRows(orphans); !removed) {
                banner(removed.error().message(), LumenoErrorType::warning);
            }
        }
        refreshBrainFileArray();
        return;
    }
    if (commitTree()) {
        refreshBrainFileArray();
    } else {
        loadGraph();
    }
}

// An index outside the list, or a name that yields no valid value, gives an empty string, so the
// caller never gets an invalid QVariant.
QVariant BrainFileListController::getSelectedBrainFilesArrayAttribute(const QString& name, int index) const
{
    const std::optional<BrainFiles> row = rowAt(index);
    QVariant value = row ? recordAttribute(*row, name) : QVariant();
    return value.isValid() ? value : QVariant(QString());
}

} // namespace corvane::filelist

#include "moc_BrainFileListController.cpp"
