// The file list's folder trail, its rows' progress previews, and moving rows between folders.
#include "brain/BrainFileQueries.h"
#include "brain/BrainViewModel.h"
#include "brain/filelist/BrainFileListController.h"
#include "foundation/DebugLog.h"
#include "store/ObjectStore.h"
#include "store/RecordAttributes.h"
#include "store/Relationships.h"

#include <QTimer>

namespace corvane::filelist {

namespace filelist_navigation_detail {

// Upper-case, brace-free text of an id. It is the key of m_previewModels and the form
// getFilePreviewModel compares against, case included, so a caller that passes a lower-case id
// finds nothing.
QString idKey(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

/// `path` lies below `folder` by whole path components.
bool liesInside(const QString& path, const QString& folder)
{
    // Rows without a path arrive here as an empty string. Without this test an empty folder would
    // become the prefix "/" and claim every absolute path.
    if (folder.isEmpty() || path == folder) {
        return false;
    }
    // The closing slash is what keeps the match on whole components: "/a/doc" becomes "/a/doc/",
    // which accepts "/a/doc/x.txt" and refuses "/a/docs/x.txt".
    const QString prefix = folder.endsWith(u'/') ? folder : folder + u'/';
    return path.startsWith(prefix);
}

} // namespace filelist_navigation_detail

// These three lists run in parallel, one entry per opened folder, so they must be emptied
// together. The breadcrumb names are not touched here; backButtonTapped resets them itself right
// after calling this.
void BrainFileListController::clearTrail()
{
    m_previousBrainArray.clear();
    m_previousBrainArrayIndex.clear();
    m_openedFolders.clear();
}

// Null means the top level. The move and removal methods rely on that to choose between a folder's
// child list and m_roots.
std::optional<QUuid> BrainFileListController::currentFolderKey() const
{
    return m_openedFolders.isEmpty() ? std::nullopt : std::optional<QUuid>(m_openedFolders.last());
}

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
    // The folder's own key is skipped so that a folder is not listed inside itself.
    for (const QUuid& key : BrainFileHub::getBrainFileArray(m_graph, folder.objectId)) {
        if (key != folder.objectId) {
            inside.append(m_graph.row(key));
        }
    }
    // The outer listing has to be saved before showRows replaces it. Entry i of this list is the
    // listing from which folder i was opened, and the index, key and name lists grow in the same
    // step, because backButtonTapped cuts them all by position.
    m_previousBrainArray.append(brainFilesArray.get());
    m_previousBrainArrayIndex.append(index);
    m_openedFolders.append(folder.objectId);
    previousBrainNameList.update(
        [&folder](QStringList& names) { names.append(displayNameOf(folder.path.value_or(QString()))); });
    // An empty folder shows empty: leaving the outer listing under the new breadcrumb would show
    // the parent's rows as the folder's.
    showRows(std::move(inside));
}

// `index` is a breadcrumb position, with 0 for the top level. Say A, B and C were opened in turn:
// the names are [A, B, C] and the saved listings [top, in A, in B]. Index 1 cuts the names to [A]
// and the listings to [top, in A], shows "in A", and leaves [top] and the opened folder [A].
void BrainFileListController::backButtonTapped(int index)
{
    if (index == 0) {
        // After filtered navigation the first tap on 0 shows the contents of the `brainFiles` row
        // instead of the top level. The flag is then cleared, so the next tap on 0 goes through
        // returnToTopLevel.
        if (justSwitchedFromFilteredNavigation) {
            if (brainFiles && m_graph.contains(brainFiles->objectId)) {
                QList<BrainFiles> rows;
                for (const QUuid& key : BrainFileHub::getBrainFileArray(m_graph, brainFiles->objectId)) {
                    rows.append(m_graph.row(key));
                }
                showRows(std::move(rows));
            }
            justSwitchedFromFilteredNavigation = false;
            clearTrail();
            previousBrainNameList.set({});
            return;
        }
        returnToTopLevel();
        return;
    }
    const int depth = int(previousBrainNameList.get().size());
    // An index equal to the depth stands for the folder already on screen, so there is nothing to
    // go back to.
    if (index < 0 || index >= depth) {
        print("Index out of range. Please provide a valid index within the length of the array.");
        return;
    }
    previousBrainNameList.update([index](QStringList& names) { names = names.mid(0, index); });
    if (index < m_previousBrainArray.size()) {
        m_previousBrainArray = m_previousBrainArray.mid(0, index + 1);
    } else {
        print("Navigation index ", index, " is at or beyond array bounds ", m_previousBrainArray.size());
    }
    if (m_previousBrainArray.isEmpty()) {
        return;
    }
    // takeLast hands over the listing to show and also drops it from the trail. The two cuts below
    // use the shortened size, so they must come after it to keep the lists the same length.
    showRows(m_previousBrainArray.takeLast());
    m_previousBrainArrayIndex = m_previousBrainArrayIndex.mid(0, m_previousBrainArray.size());
    m_openedFolders = m_openedFolders.mid(0, m_previousBrainArray.size());
}

// Looks for a live cached model first, then for a row on screen, then for a row below the first
// one listed, and builds a model from the first match. Returns null when no row carries the id, so
// callers must check the result.
BrainFilesPreviewViewModel* BrainFileListController::getFilePreviewModel(const QString& fileID)
{
    const auto withId = [&fileID](const QList<BrainFiles>& rows) {
        QList<BrainFiles> found;
        for (const BrainFiles& row : rows) {
            if (row.id && filelist_navigation_detail::idKey(*row.id) == fileID) {
                found.append(row);
            }
        }
        return found;
    };
    // The QPointer turns null once its model is destroyed, so a dead cache entry falls through and
    // a new model is built.
    if (const QPointer<BrainFilesPreviewViewModel> cached = m_previewModels.value(fileID)) {
        const QList<BrainFiles> rows = withId(brainFilesArray.get());
        if (!rows.isEmpty() && rows.first().progressStatus > 0.99) {
            // The progress is set on the next turn of the event loop, not while the caller is
            // still asking for the model. The model is looked up again by id because it may have
            // been replaced or deleted by then, and using `this` as context drops the call if the
            // controller is gone.
            QTimer::singleShot(0, this, [this, fileID] {
                if (const QPointer<BrainFilesPreviewViewModel> model = m_previewModels.value(fileID)) {
                    model->progressReal.set(1.0);
                }
            });
        }
        return cached.data();
    }
    QList<BrainFiles> matches = withId(brainFilesArray.get());
    if (matches.isEmpty() && !brainFilesArray.get().isEmpty()
        && m_graph.contains(brainFilesArray.get().first().objectId)) {
        QList<BrainFiles> below;
        for (const QUuid& key : BrainFileHub::getBrainFileArray(m_graph, brainFilesArray.get().first().objectId)) {
            below.append(m_graph.row(key));
        }
        matches = withId(below);
    }
    if (matches.isEmpty()) {
        print("return nil getFilePreviewModel");
        return nullptr;
    }
    print("FOund matching file preview");
    // The callbacks handed to the model may run after the controller is destroyed. Through the
    // QPointer they then skip the graph and report no indexing instead of reading a dead object.
    QPointer<BrainFileListController> self(this);
    const auto counter = [self](const BrainFiles& folder) {
        BrainFilesPreviewViewModel::FolderProgress counts;
        if (self && self->m_graph.contains(folder.objectId)) {
            counts.loaded = int(BrainFileHub::getLoadedFilesList(self->m_graph, folder.objectId, folder.path).size());
            counts.updating
                = int(BrainFileHub::getUpdateInProgressCount(self->m_graph, folder.objectId, folder.path).size());
        }
        return counts;
    };
    auto* model = new BrainFilesPreviewViewModel(
        matches.first(), counter, [self] { return self && self->isIndexing(); }, this);
    if (const std::optional<QUuid>& parent = matches.first().parentId) {
        for (const BrainFiles& row : brainFilesArray.get()) {
            if (row.id == parent) {
                model->progressLevel(row);
                break;
            }
        }
    }
    if (QPointer<BrainFilesPreviewViewModel> old = m_previewModels.value(fileID)) {
        old->deleteLater();
    }
    m_previewModels.insert(fileID, model);
    return model;
}

void BrainFileListController::setPreviewModelFiles()
{
    print("setPreviewModelFiles");
    for (const QPointer<BrainFilesPreviewViewModel>& model : std::as_const(m_previewModels)) {
        if (model) {
            model->deleteLater();
        }
    }
    // deleteLater leaves the old models alive until the event loop runs, so their pointers are
    // still non-null here. Without this clear, getFilePreviewModel below would return models that
    // are about to be deleted.
    m_previewModels.clear();
    for (const BrainFiles& row : brainFilesArray.get()) {
        if (row.id) {
            getFilePreviewModel(filelist_navigation_detail::idKey(*row.id));
        }
    }
}

bool BrainFileListController::isMoveInPossible(const QString& path) const
{
    for (const BrainFiles& row : brainFilesArray.get()) {
        if (filelist_navigation_detail::liesInside(path, row.path.value_or(QString()))) {
            return true;
        }
    }
    return false;
}

// Gives the first folder in listing order that holds the row's path, not the deepest one. The
// result is a position in brainFilesArray, so it holds only until the listing changes.
std::optional<int> BrainFileListController::containingFolderIndex(const BrainFiles& row) const
{
    const QList<BrainFiles>& rows = brainFilesArray.get();
    for (int i = 0; i < rows.size(); ++i) {
        if (!rows[i].isFile && rows[i].objectId != row.objectId
            && filelist_navigation_detail::liesInside(row.path.value_or(QString()), rows[i].path.value_or(QString()))) {
            return i;
        }
    }
    return std::nullopt;
}

// Takes the key out of the roots and out of each child list that has it, so that a following
// attachRow leaves it in one place. The row itself, its parentId and its own children stay in the
// graph, and nothing is stored until commitTree.
void BrainFileListController::detachRow(const QUuid& key)
{
    m_roots.removeAll(key);
    for (const QUuid& holder : m_graph.keys()) {
        std::optional<QList<QUuid>> children = m_graph.children(holder);
        if (children && children->contains(key)) {
            children->removeAll(key);
            m_graph.setChildren(holder, children);
        }
    }
}

// `folder` is the graph key of the holder, while `parentId` is the id written on the row; the two
// are different values. The key is appended without a check for duplicates, so detachRow has to
// come first.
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

// Writes the edited tree to the store, ties the roots to the brain and saves. A failure in the
// commit or the save rolls the context back but leaves the edits in m_graph, which is why callers
// run loadGraph when this fails.
Result<void> BrainFileListController::commitTree()
{
    const std::optional<BrainItemNew> selected = brain();
    if (!selected || !m_services.store) {
        return AppError(QStringLiteral("Corvane.FileList"), 1, BrainViewModel::brainNotLoadedMessage);
    }
    StoreContext& context = m_services.store->viewContext();
    Result<void> committed = m_graph.commit(context, m_roots);
    if (committed) {
        context.setRelated(relationships::brainFiles, selected->objectId, m_roots);
        committed = context.save();
    }
    if (!committed) {
        context.rollback();
        banner(BrainViewModel::brainNotLoadedMessage, LumenoErrorType::error);
    }
    return committed;
}

// Lifts a row straight to the top level, however deep it lies: a row in A/B goes to the roots, not
// to A. The index must still point at the same row, which guards against a listing that changed in
// between, and at the top level the call does nothing.
void BrainFileListController::moveOut(const BrainFiles& row, int index)
{
    const std::optional<BrainFiles> shown = rowAt(index);
    if (!shown || shown->objectId != row.objectId || !currentFolderKey() || !m_graph.contains(row.objectId)) {
        return;
    }
    detachRow(row.objectId);
    attachRow(row.objectId, std::nullopt, std::nullopt);
    if (commitTree()) {
        refreshBrainFileArray();
    } else {
        loadGraph();
    }
}

// Files a row where its path belongs. With the path "/a/b/x.txt" and "/a" on screen, the search
// takes "/a", then its child "/a/b", and stops when no child holds the path. If no listed folder
// matches, the row goes to the open folder, or to the roots when none is open.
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
    // Each folder is entered at most once, so child lists that refer back to each other cannot
    // keep the search running forever.
    QSet<QUuid> walked;
    for (bool deeper = true; deeper;) {
        deeper = false;
        for (const QUuid& key : std::as_const(level)) {
            if (key == row.objectId || walked.contains(key) || !m_graph.contains(key) || m_graph.row(key).isFile) {
                continue;
            }
            if (filelist_navigation_detail::liesInside(path, m_graph.path(key))) {
                walked.insert(key);
                target = key;
                // Replacing `level` invalidates both the running loop and `key`, which refers into
                // it. So `target` takes its copy first, and the break must follow before the loop
                // moves on.
                level = m_graph.children(key).value_or(QList<QUuid>());
                deeper = true;
                break;
            }
        }
    }
    detachRow(row.objectId);
    if (target) {
        attachRow(row.objectId, target, m_graph.row(*target).id ? m_graph.row(*target).id : parentID);
    } else {
        const std::optional<QUuid> folder = currentFolderKey();
        // Here the caller's parentID wins over the open folder's id. In the branch above it is the
        // other way round: the target's own id wins and parentID only fills in when there is none.
        const std::optional<QUuid> parent = parentID ? parentID : (folder ? m_graph.row(*folder).id : std::nullopt);
        attachRow(row.objectId, folder, parent);
    }
    if (commitTree()) {
        refreshBrainFileArray();
    } else {
        loadGraph();
    }
}

// Rows are matched by path, not by key, so each listed row with the same path goes, and a row
// without a path takes the other pathless rows with it.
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

// The argument holds the rows that stay, not those to remove. Whatever the current level has
// beyond them is leaving: rows still held elsewhere only lose their place here, while rows held
// nowhere else are removed for good.
void BrainFileListController::removeStepByStep(const QList<BrainFiles>& updatedBrainFileArray)
{
    QList<QUuid> keys;
    for (const BrainFiles& row : updatedBrainFileArray) {
        if (m_graph.contains(row.objectId) && !keys.contains(row.objectId)) {
            keys.append(row.objectId);
        }
    }
    const std::optional<QUuid> folder = currentFolderKey();
    const QList<QUuid> before = folder ? m_graph.children(*folder).value_or(QList<QUuid>()) : m_roots;
    // Rows that leave the level and sit nowhere else in the tree would leave chunks nobody owns:
    // those go the way a removal goes, chunks and records together.
    QList<QUuid> leaving;
    for (const QUuid& key : before) {
        // A row at brainfile::mainPath never counts as leaving, even when the passed rows lack it.
        // The next loop puts it back into the level.
        if (!keys.contains(key) && m_graph.contains(key) && m_graph.path(key) != brainfile::mainPath) {
            leaving.append(key);
        }
    }
    QList<QUuid> kept = keys;
    for (const QUuid& key : before) {
        if (m_graph.contains(key) && m_graph.path(key) == brainfile::mainPath) {
            kept.append(key);
        }
    }
    if (folder) {
        m_graph.setChildren(*folder, kept);
    } else {
        m_roots = kept;
    }
    // The walk starts from the roots after the edit, so a row that left folder A but still sits in
    // folder B is reached and is no orphan. The set also stops the walk from circling.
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
        // Reloading drops the edit made above, which is not committed on this path; removeFileRows
        // does the removal. The listing is refreshed whether or not that succeeds.
        loadGraph();
        if (m_services.brains) {
            if (Result<void> removed = m_services.brains->removeFileRows(orphans); !removed) {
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

// An index without a row and a name that yields no value both give an empty string, so callers
// don't receive an invalid QVariant.
QVariant BrainFileListController::getSelectedBrainFilesArrayAttribute(const QString& name, int index) const
{
    const std::optional<BrainFiles> row = rowAt(index);
    QVariant value = row ? recordAttribute(*row, name) : QVariant();
    return value.isValid() ? value : QVariant(QString());
}

} // namespace corvane::filelist
