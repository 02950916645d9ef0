/*
 * Turns folders read from disk into graph rows, merges repeated reads into the rows already held,
 * switches the auto-sync flag and collects leaves within a limit. A repeated read passes from the
 * disk walk through `addLocalRows`, which makes rows with fresh ids, to `mergeBrainFiles`, which
 * joins them to the existing ones. Both flag setters share one recursive walk and differ only in
 * how it treats placeholder rows. Graph changes are made in place, while the merge and the setters
 * also return the list of keys.
 */
#include "brain/BrainFileSync.h"

#include "brain/BrainFileMerge.h"
#include "foundation/DebugLog.h"

#include <QDateTime>

namespace corvane::BrainFileHub {

namespace sync_detail {

// Works from the bottom up: a folder joins the graph after its children, together with their keys.
// For /a holding /a/b.txt, b.txt is added first with the id of /a as its parent, then /a.
QUuid addRow(BrainFileGraph& graph, const LocalEntry& entry, const LocalRowOptions& options,
    const std::optional<QUuid>& parentId, const QDateTime& now)
{
    BrainFiles row;
    row.id = QUuid::createUuid();
    row.type = options.brainFileType;
    row.path = entry.path;
    row.createdTime = now;
    row.parentId = parentId;
    row.isLoaded = brainfile::notIndexed;
    row.externalIntegration = options.externalIntegration;
    // Linux has no security-scoped bookmarks: a row carries one only when the caller has it.
    row.bookMarkData = options.bookmarkData;
    row.canSync = options.isAutoSync;
    row.urlTitle = entry.title;
    row.isFile = entry.isFile;
    if (entry.isFile) {
        return graph.add(std::move(row));
    }
    const std::optional<QUuid> ownId = row.id;
    QList<QUuid> children;
    children.reserve(entry.children.size());
    for (const LocalEntry& child : entry.children) {
        children.append(addRow(graph, child, options, ownId, now));
    }
    return graph.add(std::move(row), std::move(children));
}

// How the walk treats a row at the placeholder path: pass over it with all it holds, or handle it
// like any folder.
enum class MainRows
{
    LeaveAlone,
    Walk
};

// `visited` is copied for each level, so it blocks paths met on the way down or earlier in the
// same list, but not those met inside a sibling's subtree. Each key enters the result before the
// checks, so skipped rows keep their place.
QList<QUuid> changeFlag(BrainFileGraph& graph, bool autoSync, const QList<QUuid>& rows, const std::optional<QUuid>& id,
    QSet<QString> visited, MainRows mainRows)
{
    QList<QUuid> result;
    result.reserve(rows.size());
    for (const QUuid& key : rows) {
        result.append(key);
        const QString path = graph.path(key);
        if (visited.contains(path)) {
            continue;
        }
        if (mainRows == MainRows::LeaveAlone && path == brainfile::mainPath) {
            continue;
        }
        visited.insert(path);
        const BrainFiles& row = graph.row(key);
        // A row that is neither the target nor its direct child ends its branch; the target is not
        // searched for below it.
        if (id && row.id != id && row.parentId != id) {
            continue;
        }
        if (row.canSync != autoSync) {
            graph.edit(key).canSync = autoSync;
        }
        const std::optional<QList<QUuid>> members = graph.children(key);
        if (row.isFile || !members) {
            continue;
        }
        // Below the target row its whole subtree changes.
        const std::optional<QUuid> childId = (id && id == row.id) ? std::nullopt : id;
        graph.setChildren(key, changeFlag(graph, autoSync, *members, childId, visited, mainRows));
    }
    return result;
}

} // namespace sync_detail

QUuid addLocalRows(BrainFileGraph& graph, const LocalEntry& entry, const LocalRowOptions& options)
{
    if (options.externalIntegration) {
        graph.activateIntegration(*options.externalIntegration);
        if (!options.integrationType.isEmpty()) {
            graph.setIntegrationType(*options.externalIntegration, options.integrationType);
        }
    }
    return sync_detail::addRow(graph, entry, options, options.parentId, QDateTime::currentDateTimeUtc());
}

QList<QUuid> checkTheFoldersSync(BrainFileGraph& graph, const QList<QUuid>& rows, const std::optional<QUuid>& fileId,
    const QStringList& ignoredFiles, NotesSource* notes)
{
    QList<QUuid> scans;
    for (const QUuid& key : rows) {
        const BrainFiles& row = graph.row(key);
        if (!row.canSync) {
            continue;
        }
        if (fileId) {
            if (row.id != fileId || row.isFile) {
                continue;
            }
        } else if (row.isFile) {
            // A leaf serves as its own scan, so the merge receives it without a disk read.
            scans.append(key);
            continue;
        }
        const QString integrationType = graph.integrationType(key);
        Result<std::optional<LocalEntry>> walked
            = getAllLocalFiles(row.path.value_or(QString()), ignoredFiles, integrationType, notes);
        // A failed read is logged and adds no scan, and the remaining folders are still read.
        if (!walked) {
            print(QStringLiteral("Error while getting local files: ") + walked.error().message());
            continue;
        }
        if (!walked->has_value()) {
            continue;
        }
        LocalRowOptions options;
        options.parentId = row.id;
        options.isAutoSync = row.canSync;
        options.brainFileType = brainfile::knownTypeOr(row.type);
        options.externalIntegration = row.externalIntegration;
        options.integrationType = integrationType;
        scans.append(addLocalRows(graph, **walked, options));
    }
    QSet<QString> processed;
    // The merge takes the full list, including rows skipped above, which simply have no scan.
    return mergeBrainFiles(graph, rows, scans, processed);
}

LeafCollection collectLeafFiles(const BrainFileGraph& graph, const QList<QUuid>& set, int maxVisitedNodes)
{
    LeafCollection out;
    const int limit = std::max(0, maxVisitedNodes);
    QList<QUuid> work;
    for (const QUuid& key : set) {
        if (graph.contains(key)) {
            work.append(key);
        }
    }
    QSet<QUuid> seenKeys;
    QSet<QString> seenPaths;
    int visited = 0;
    while (!work.isEmpty()) {
        const QUuid key = work.takeLast();
        // Tested after a row is taken, so the flag means work was left over: with a limit of 2,
        // two leaves finish normally and a third sets it.
        if (visited == limit) {
            out.summary.hitTraversalLimit = true;
            break;
        }
        const BrainFiles& row = graph.row(key);
        const QString path = row.path.value_or(QString());
        // Placeholders bypass the seen sets, so one that contains itself is stopped only by the
        // limit.
        if (path == brainfile::mainPath) {
            // Rows without a path share the empty one, so only the first of them is listed.
            work.append(graph.children(key).value_or(QList<QUuid>()));
        } else if (!seenKeys.contains(key) && !seenPaths.contains(path)) {
            seenKeys.insert(key);
            seenPaths.insert(path);
            if (row.isFile) {
                out.files.append(key);
            } else {
                out.folders.append(key);
                for (const QUuid& child : graph.children(key).value_or(QList<QUuid>())) {
                    // Dropping a folder's own key or id here keeps a self-listing from using up
                    // the limit.
                    if (child != key && !(row.id && graph.row(child).id == row.id)) {
                        work.append(child);
                    }
                }
            }
        }
        // Repeats and placeholders count too, so this can exceed files plus folders.
        ++visited;
    }
    out.summary.totalFiles = int(out.files.size());
    out.summary.visitedNodes = visited;
    return out;
}

QList<QUuid> changeStatus(BrainFileGraph& graph, bool autoSync, const QList<QUuid>& rows,
    const std::optional<QUuid>& id, QSet<QString> loadedPath)
{
    // The given paths seed the visited set, so the walk does not enter them.
    return sync_detail::changeFlag(graph, autoSync, rows, id, std::move(loadedPath), sync_detail::MainRows::LeaveAlone);
}

QList<QUuid> changeStatusForIntegration(BrainFileGraph& graph, bool autoSync, const QList<QUuid>& rows,
    const std::optional<QUuid>& id, QSet<QString> loadedPath)
{
    return sync_detail::changeFlag(graph, autoSync, rows, id, std::move(loadedPath), sync_detail::MainRows::Walk);
}

} // namespace corvane::BrainFileHub
