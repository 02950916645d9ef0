/*
 * Derives folder states from the files below them in two passes. A depth-first walk first notes
 * each folder's depth and the files under it; the folders are then taken deepest first, and the
 * states of their files are tallied into unsupported, not indexed, partly indexed or indexed. The
 * tally reads file rows alone, so a sub-folder's own state never feeds into its parent's. Two
 * small helpers average progress and reset a progress file.
 */
#include "brain/FolderStatuses.h"

#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/AtomicFile.h"
#include "foundation/DebugLog.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>

namespace corvane::FolderStatuses {

namespace folder_statuses_detail {

struct Mapping
{
    // The files below each folder at any depth; an id appears twice when two sub-folders lead to
    // it.
    QHash<QUuid, QList<QUuid>> descendants;
    QHash<QUuid, int> depth;
    QSet<QUuid> visited;
};

void mapFolder(const BrainFileGraph& graph, const QUuid& folder, int depth, Mapping& mapping)
{
    // Marking on entry ends cycles: with A holding B and B holding A, the second visit to A
    // returns at once. A folder under a second parent is not walked again, but its finished list
    // is still read there.
    if (mapping.visited.contains(folder)) {
        return;
    }
    mapping.visited.insert(folder);
    mapping.depth.insert(folder, depth);
    QList<QUuid> files;
    for (const QUuid& child : graph.children(folder).value_or(QList<QUuid>())) {
        if (!graph.contains(child)) {
            continue;
        }
        if (graph.row(child).isFile) {
            files.append(child);
            continue;
        }
        mapFolder(graph, child, depth + 1, mapping);
        files.append(mapping.descendants.value(child));
    }
    // Stored only once the children are done, so a parent that reads it after the call gets the
    // complete list.
    mapping.descendants.insert(folder, files);
}

} // namespace folder_statuses_detail

int updateAllFolderStatuses(BrainFileGraph& graph, const QList<QUuid>& roots, const QDateTime& now)
{
    using indexing::FileLoadedType;
    folder_statuses_detail::Mapping mapping;
    for (const QUuid& root : roots) {
        if (graph.contains(root) && !graph.row(root).isFile) {
            folder_statuses_detail::mapFolder(graph, root, 0, mapping);
        }
    }
    QList<QUuid> folders = mapping.depth.keys();
    std::stable_sort(folders.begin(), folders.end(),
        [&mapping](const QUuid& a, const QUuid& b) { return mapping.depth.value(a) > mapping.depth.value(b); });
    for (const QUuid& folder : std::as_const(folders)) {
        // A file reached through two sub-folders is still one file.
        const QList<QUuid> all = mapping.descendants.value(folder);
        const QSet<QUuid> files(all.cbegin(), all.cend());
        int done = 0;
        int unsupported = 0;
        for (const QUuid& file : files) {
            const qint16 state = graph.row(file).isLoaded;
            if (state == indexing::rawValue(FileLoadedType::Indexed)
                || state == indexing::rawValue(FileLoadedType::DeletedInAutoSync)) {
                ++done;
            } else if (state == indexing::rawValue(FileLoadedType::UnSupported)) {
                ++unsupported;
            }
        }
        const int total = int(files.size());
        BrainFiles& row = graph.edit(folder);
        // Direct children as the graph lists them, sub-folders included, whereas `total` counts
        // distinct files at any depth.
        row.fileCount = qint32(graph.children(folder).value_or(QList<QUuid>()).size());
        row.updateTime = now;
        row.progressStatus = 1.0;
        if (total > 0 && unsupported == total) {
            row.isLoaded = indexing::rawValue(FileLoadedType::UnSupported);
            row.isFullyLoadedAsync = QStringLiteral("unloadedState");
            row.error = indexing::errorMessage(FileLoadedType::UnSupported, false);
        } else if (total > 0 && done != total && done != total - unsupported) {
            // With 5 files of which 2 are unsupported, 3 done skips this branch and counts as
            // indexed, 1 done is partly indexed and 0 done is not indexed.
            const bool none = done == 0;
            row.isLoaded = indexing::rawValue(none ? FileLoadedType::NotIndexed : FileLoadedType::PartiallyIndexed);
            row.isFullyLoadedAsync = none ? QStringLiteral("unloadedState") : QStringLiteral("partiallyState");
            row.error = none ? notIndexedError : partlyIndexedError;
        } else {
            // An empty folder lands here too, since both branches above ask for at least one file.
            row.isLoaded = indexing::rawValue(FileLoadedType::Indexed);
            row.isFullyLoadedAsync = QStringLiteral("loadedState");
            row.error = std::nullopt;
        }
    }
    return int(folders.size());
}

double getProgressForParent(const BrainFileGraph& graph, const QList<QUuid>& rows, const QUuid& parentId)
{
    // Keeps the division below from being zero by zero.
    if (rows.isEmpty()) {
        return 0.0;
    }
    double sum = 0.0;
    for (const QUuid& key : rows) {
        if (graph.contains(key) && graph.row(key).parentId == parentId) {
            sum += graph.row(key).progressStatus;
        }
    }
    // Rows outside the folder add nothing but still count in the divisor: 1.0 and 0.5 inside plus
    // one row elsewhere give 1.5 / 3 = 0.5.
    return sum / double(rows.size());
}

void resetProgressFileIfExists(const QString& path)
{
    // Checked first because the write would otherwise create the file.
    if (!QFileInfo::exists(path)) {
        return;
    }
    // A failed write is only logged; the caller does not hear of it.
    if (Result<void> written = writeFileAtomically(path, QByteArrayLiteral("0.0")); !written) {
        print("Error resetting file contents: ", written.error());
    }
}

} // namespace corvane::FolderStatuses
