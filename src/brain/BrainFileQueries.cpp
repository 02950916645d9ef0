/*
 * Answers read-only questions about a BrainFileGraph: which files lie under a row, which of them
 * are indexed, how many there are and how large. The status lists, the size and isFullyLoaded
 * share one chain: getAllFile walks down to the file rows, filterChild narrows them to a path, and
 * scopedLeaves keeps those with the wanted status. The other walks read the tree directly. The
 * walks written out here remember the paths they have met, so a tree that leads back into itself
 * still ends. Whether that record is shared between branches or copied for each decides if a file
 * listed twice is reported twice.
 */
#include "brain/BrainFileQueries.h"

#include "foundation/Tasks.h"

#include <QUrl>

namespace corvane::BrainFileHub {

namespace query_detail {

bool isWebURL(const QString& path)
{
    return (path.startsWith(QStringLiteral("https://")) || path.startsWith(QStringLiteral("http://")))
        && !path.trimmed().isEmpty();
}

QString hostOrPath(const QString& path)
{
    const QString host = QUrl(path).host();
    return host.isEmpty() ? path : host;
}

/// The scoped leaves of a row, each path once, whose status passes `take`.
template<typename Take>
QList<QUuid> scopedLeaves(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path, Take take)
{
    if (!graph.contains(row)) {
        return {};
    }
    QList<QUuid> taken;
    QSet<QString> takenPaths;
    for (const QUuid& leaf : filterChild(graph, getAllFile(graph, row), row, path)) {
        const BrainFiles& file = graph.row(leaf);
        const QString leafPath = file.path.value_or(QString());
        // The status is tested before the path is recorded, so a copy that fails `take` does not
        // hide a later row of the same path that passes. A path held by rows of different status
        // can therefore appear in both the loaded and the unloaded list.
        if (take(file.isLoaded) && !takenPaths.contains(leafPath)) {
            takenPaths.insert(leafPath);
            taken.append(leaf);
        }
    }
    return taken;
}

QStringList pathsOf(const BrainFileGraph& graph, const QList<QUuid>& rows)
{
    QStringList paths;
    paths.reserve(rows.size());
    for (const QUuid& key : rows) {
        paths.append(graph.path(key));
    }
    return paths;
}

// `visited` is shared by the whole search, so a folder reached by two routes is searched once. The
// row with the main path never counts as a file itself, but its children are still searched.
bool hasAnyFileIn(const BrainFileGraph& graph, const QList<QUuid>& set, QSet<QString>& visited)
{
    for (const QUuid& key : set) {
        const QString path = graph.path(key);
        if (visited.contains(path)) {
            continue;
        }
        visited.insert(path);
        if (graph.row(key).isFile && path != brainfile::mainPath) {
            return true;
        }
        if (auto members = graph.children(key); members && hasAnyFileIn(graph, *members, visited)) {
            return true;
        }
    }
    return false;
}

// `visited` is passed by reference: a file listed in several folders is reported once, with the
// folders of the first route that reached it.
void collectWithFolders(const BrainFileGraph& graph, const QUuid& key, QSet<QString>& visited,
    const QStringList& parentPaths, QList<LeafWithFolders>& result)
{
    const QString path = graph.path(key);
    if (visited.contains(path)) {
        return;
    }
    visited.insert(path);
    const BrainFiles& row = graph.row(key);
    if (row.isFile) {
        result.append({ key, parentPaths });
        return;
    }
    // The chain runs from the outermost folder inwards and never holds the file itself. Each level
    // builds its own copy, so siblings do not see each other's folders.
    const QStringList chain = parentPaths + QStringList { path };
    for (const QUuid& child : graph.children(key).value_or(QList<QUuid>())) {
        collectWithFolders(graph, child, visited, chain, result);
    }
}

// Decides whether a listed child counts for the folder: by parent id for external integrations, by
// host for web rows, otherwise by path.
bool belongsTo(const BrainFileGraph& graph, const QUuid& childKey, const BrainFiles& folder, bool byParent)
{
    const BrainFiles& child = graph.row(childKey);
    if (byParent) {
        return child.parentId == folder.id;
    }
    const QString childPath = child.path.value_or(QString());
    const QString folderPath = folder.path.value_or(QString());
    // Only a longer path can lie below the folder; this also keeps the at() call further down
    // within range.
    if (childPath == folderPath || childPath.size() <= folderPath.size()) {
        return false;
    }
    const QString type = child.type.value_or(QString());
    if (type == brainfile::typeWebURL || type == brainfile::typeYouTube) {
        // Same host only: a prefix test would count "example.com.evil.org" under "example.com".
        return hostOrPath(childPath) == hostOrPath(folderPath);
    }
    // The character after the prefix must be a separator: under "/a/b", "/a/b/c" has '/' at index
    // 4 and belongs, while "/a/bc" has 'c' there and does not. A folder path that already ends in
    // '/' needs no such test.
    return childPath.startsWith(folderPath) && (folderPath.endsWith(u'/') || childPath.at(folderPath.size()) == u'/');
}

// Only folder paths go into `visited`; that stops loops, but files are counted once per listing.
// `byParent` is set by the starting row and holds for all levels below it.
void countFolder(const BrainFileGraph& graph, const QUuid& folderKey, bool byParent, bool includeSubfolders,
    QSet<QString>& visited, FileCounts& counts)
{
    const BrainFiles& folder = graph.row(folderKey);
    const QString path = folder.path.value_or(QString());
    if (visited.contains(path)) {
        return;
    }
    visited.insert(path);
    for (const QUuid& child : graph.children(folderKey).value_or(QList<QUuid>())) {
        if (!belongsTo(graph, child, folder, byParent)) {
            continue;
        }
        const BrainFiles& row = graph.row(child);
        if (row.isFile) {
            ++counts.total;
            // The conditional picks which counter to raise, so total stays the sum of indexed and
            // nonIndexed.
            ++(row.isLoaded == brainfile::indexed ? counts.indexed : counts.nonIndexed);
        } else if (includeSubfolders) {
            countFolder(graph, child, byParent, includeSubfolders, visited, counts);
        }
    }
}

/// Records the row's path on the way down; false for an absent row or a path already met.
bool enter(const BrainFileGraph& graph, const QUuid& row, QSet<QString>& visited)
{
    if (!graph.contains(row)) {
        return false;
    }
    const QString path = graph.path(row);
    if (visited.contains(path)) {
        return false;
    }
    visited.insert(path);
    return true;
}

} // namespace query_detail

// `loadedPath` is taken by value, so each branch knows only the paths above it. This ends loops
// but lets a file under two sibling folders appear twice; callers that need distinct paths remove
// the repeats themselves.
QList<QUuid> getAllFile(const BrainFileGraph& graph, const QUuid& row, QSet<QString> loadedPath)
{
    if (!query_detail::enter(graph, row, loadedPath)) {
        return {};
    }
    if (graph.row(row).isFile) {
        return { row };
    }
    QList<QUuid> leaves;
    for (const QUuid& child : graph.children(row).value_or(QList<QUuid>())) {
        leaves.append(getAllFile(graph, child, loadedPath));
    }
    return leaves;
}

QList<QUuid> getAllFile(const BrainFileGraph& graph, const QList<QUuid>& set, QSet<QString> loadedPath)
{
    QList<QUuid> leaves;
    for (const QUuid& member : set) {
        for (const QUuid& leaf : getAllFile(graph, member, loadedPath)) {
            leaves.append(leaf);
            // Leaves of earlier members are passed on to later ones, so a later member does not
            // return them again. Repeats inside a single member remain.
            loadedPath.insert(graph.path(leaf));
        }
    }
    return leaves;
}

QList<QUuid> filterChild(
    const BrainFileGraph& graph, const QList<QUuid>& leaves, const QUuid& from, const std::optional<QString>& path)
{
    // Without a path there is no narrowing.
    if (!path || !graph.contains(from)) {
        return leaves;
    }
    const BrainFiles& row = graph.row(from);
    QList<QUuid> kept;
    if (query_detail::isWebURL(row.path.value_or(QString()))) {
        if (row.isFile) {
            return leaves;
        }
        // Pages are matched by parent id, not by address, so only leaves directly under this row
        // stay. Here `path` matters only by being present, not by its value.
        for (const QUuid& leaf : leaves) {
            if (graph.row(leaf).parentId == row.id) {
                kept.append(leaf);
            }
        }
        return kept;
    }
    if (row.isFile || *path == brainfile::mainPath) {
        return leaves;
    }
    for (const QUuid& leaf : leaves) {
        if (graph.path(leaf).contains(*path)) {
            kept.append(leaf);
        }
    }
    return kept;
}

QStringList getLoadedFilesList(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path)
{
    return query_detail::pathsOf(graph, getLoadedFilesListAsBrainFiles(graph, row, path));
}

QList<QUuid> getLoadedFilesListAsBrainFiles(
    const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path)
{
    return query_detail::scopedLeaves(graph, row, path, [](qint16 s) { return s == brainfile::indexed; });
}

// Every status other than indexed counts as unloaded, including deletedInAutoSync.
QList<QUuid> getUnloadedFileList(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path)
{
    return query_detail::scopedLeaves(graph, row, path, [](qint16 s) { return s != brainfile::indexed; });
}

// Returns the paths, not a number. Files with status updatedIndex are included, so the result of
// getUpdateInProgressCount is a subset of this one.
QStringList getYetToLoadCount(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path)
{
    return query_detail::pathsOf(graph, query_detail::scopedLeaves(graph, row, path, [](qint16 s) {
        return s == brainfile::notIndexed || s == brainfile::updatedIndex;
    }));
}

QStringList getUpdateInProgressCount(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path)
{
    return query_detail::pathsOf(
        graph, query_detail::scopedLeaves(graph, row, path, [](qint16 s) { return s == brainfile::updatedIndex; }));
}

// Counts distinct paths, since getAllFile may repeat a file. For a file row `path` is ignored and
// the result is 1.
int getAllFilesCount(const BrainFileGraph& graph, const QUuid& row, const QString& path)
{
    if (!graph.contains(row)) {
        return 0;
    }
    const bool folder = !graph.row(row).isFile;
    QSet<QString> distinct;
    for (const QUuid& leaf : getAllFile(graph, row)) {
        const QString leafPath = graph.path(leaf);
        if (!folder || leafPath.contains(path)) {
            distinct.insert(leafPath);
        }
    }
    return int(distinct.size());
}

// The arguments are taken by value because a coroutine may outlive the caller's variables; the
// graph then moves into the task, which counts on its own copy.
QCoro::Task<int> getAllFilesCountAsync(BrainFileGraph graph, QUuid row, QString path)
{
    auto counting = offload([graph = std::move(graph), row, path] { return getAllFilesCount(graph, row, path); });
    co_return co_await std::move(counting);
}

double getLoadedFileSize(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path)
{
    double megabytes = 0;
    for (const QUuid& leaf : getLoadedFilesListAsBrainFiles(graph, row, path)) {
        // Multiplying as double keeps fractions: a fileSize of 512 adds 0.5 and one of 2048 adds
        // 2.
        megabytes += double(graph.row(leaf).fileSize) * (1.0 / 1024.0);
    }
    return megabytes;
}

FileLoadedStatus isFullyLoaded(const BrainFileGraph& graph, const QUuid& row)
{
    // The path is read only when the row exists. An absent row, like a folder without files, ends
    // as notIndexed, because its loaded list is empty.
    const std::optional<QString> own = graph.contains(row) ? std::optional<QString>(graph.path(row)) : std::nullopt;
    if (getLoadedFilesListAsBrainFiles(graph, row, own).isEmpty()) {
        return FileLoadedStatus::notIndexed;
    }
    return getUnloadedFileList(graph, row, own).isEmpty() ? FileLoadedStatus::fullyIndexed
                                                          : FileLoadedStatus::partiallyIndexed;
}

// A child marked deletedInAutoSync is left out with everything below it, but the starting row's
// own status is not tested. As in getAllFile, the set is copied per branch, so a path may appear
// twice.
QStringList retrieveFilePaths(const BrainFileGraph& graph, const QUuid& row, QSet<QString> loadedPath)
{
    if (!query_detail::enter(graph, row, loadedPath)) {
        return {};
    }
    if (graph.row(row).isFile) {
        return { graph.path(row) };
    }
    QStringList paths;
    for (const QUuid& child : graph.children(row).value_or(QList<QUuid>())) {
        if (graph.row(child).isLoaded != brainfile::deletedInAutoSync) {
            paths.append(retrieveFilePaths(graph, child, loadedPath));
        }
    }
    return paths;
}

bool hasAnyFile(const BrainFileGraph& graph, const std::optional<QList<QUuid>>& set)
{
    if (!set) {
        return false;
    }
    QSet<QString> visited;
    return query_detail::hasAnyFileIn(graph, *set, visited);
}

QList<LeafWithFolders> getFilteredFilesPath(
    const BrainFileGraph& graph, const QUuid& row, QSet<QString> loadedPath, const QStringList& parentPaths)
{
    // The explicit list selects the overload below; passing `row` itself would call this function
    // again.
    return getFilteredFilesPath(graph, QList<QUuid> { row }, std::move(loadedPath), parentPaths);
}

// One `loadedPath` serves all members, so a file under two of them is reported only for the first.
// Paths the caller puts in it beforehand are skipped, along with their subtrees.
QList<LeafWithFolders> getFilteredFilesPath(
    const BrainFileGraph& graph, const QList<QUuid>& set, QSet<QString> loadedPath, const QStringList& parentPaths)
{
    QList<LeafWithFolders> result;
    for (const QUuid& member : set) {
        if (graph.contains(member)) {
            query_detail::collectWithFolders(graph, member, loadedPath, parentPaths, result);
        }
    }
    return result;
}

FileCounts getFileCounts(const BrainFileGraph& graph, const QUuid& row, bool includeSubfolders)
{
    FileCounts counts;
    if (!graph.contains(row)) {
        return counts;
    }
    const BrainFiles& start = graph.row(row);
    if (start.isFile) {
        const bool done = start.isLoaded == brainfile::indexed;
        return { 1, done ? 1 : 0, done ? 0 : 1 };
    }
    QSet<QString> visited;
    // The way of matching children is chosen once, from the starting row. Without
    // `includeSubfolders` only files directly in the folder are counted.
    query_detail::countFolder(graph, row, isFromExternalIntegration(start), includeSubfolders, visited, counts);
    return counts;
}

CountTraversalSummary countFilteredFiles(const BrainFileGraph& graph, const QList<QUuid>& set, int maxVisitedNodes)
{
    return collectLeafFiles(graph, set, maxVisitedNodes).summary;
}

} // namespace corvane::BrainFileHub
