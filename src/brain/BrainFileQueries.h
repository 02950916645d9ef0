#pragma once

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileSync.h"
#include "store/BrainFileOperations.h"

#include <QCoro/QCoroTask>

#include <QSet>
#include <QStringList>

#include <optional>

// Read-only questions about a brain's file tree. A row key the graph does not hold (a null key
// included) stands for an absent row and gives an empty answer. Every walk stops at a path it has
// already met on its way down, so a folder that holds itself or an ancestor ends.
namespace corvane::BrainFileHub {

/// The leaves under a row, depth first; folders never. A leaf in two sibling folders comes twice.
QList<QUuid> getAllFile(const BrainFileGraph& graph, const QUuid& row, QSet<QString> loadedPath = {});
/// The leaves under the members of a set; a leaf path delivered once is not delivered again.
QList<QUuid> getAllFile(const BrainFileGraph& graph, const QList<QUuid>& set, QSet<QString> loadedPath = {});

/// The leaves (collected from `from`) that lie in scope: all of them without a path, from a leaf
/// or for "Main"; under a web address, the pages whose parent is `from`; else those whose path
/// holds `path`.
QList<QUuid> filterChild(
    const BrainFileGraph& graph, const QList<QUuid>& leaves, const QUuid& from, const std::optional<QString>& path);

/// Paths of the indexed leaves in scope, each once.
QStringList getLoadedFilesList(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path);
/// The indexed leaves in scope, one per path.
QList<QUuid> getLoadedFilesListAsBrainFiles(
    const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path);
/// The leaves in scope that are not indexed, one per path.
QList<QUuid> getUnloadedFileList(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path);
/// Paths of the leaves in scope waiting to be indexed or being indexed again.
QStringList getYetToLoadCount(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path);
/// Paths of the leaves in scope being indexed again.
QStringList getUpdateInProgressCount(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path);

/// The number of distinct leaf paths under a row (for a folder, those holding `path`).
int getAllFilesCount(const BrainFileGraph& graph, const QUuid& row, const QString& path);
/// The same, counted on a worker; the graph is copied, so the caller may go on changing its own.
QCoro::Task<int> getAllFilesCountAsync(BrainFileGraph graph, QUuid row, QString path);

/// Megabytes of the indexed leaves in scope.
double getLoadedFileSize(const BrainFileGraph& graph, const QUuid& row, const std::optional<QString>& path);

/// Fully indexed, partially, or not at all: nothing indexed is "not"; anything else waiting or
/// failed besides indexed files is "partially".
FileLoadedStatus isFullyLoaded(const BrainFileGraph& graph, const QUuid& row);

/// The paths to clean up below a row; rows removed by auto-sync, and everything under them, are
/// left out.
QStringList retrieveFilePaths(const BrainFileGraph& graph, const QUuid& row, QSet<QString> loadedPath = {});

/// Whether any real leaf (not a placeholder) lies in the set or below it.
bool hasAnyFile(const BrainFileGraph& graph, const std::optional<QList<QUuid>>& set);

/// A leaf with the paths of the folders from the start of the walk down to it, outermost first.
struct LeafWithFolders
{
    QUuid file;
    QStringList folders;
};
QList<LeafWithFolders> getFilteredFilesPath(
    const BrainFileGraph& graph, const QUuid& row, QSet<QString> loadedPath = {}, const QStringList& parentPaths = {});
QList<LeafWithFolders> getFilteredFilesPath(const BrainFileGraph& graph, const QList<QUuid>& set,
    QSet<QString> loadedPath = {}, const QStringList& parentPaths = {});

struct FileCounts
{
    int total = 0;
    int indexed = 0;
    int nonIndexed = 0;
    bool operator==(const FileCounts&) const = default;
};
/// The files that belong to a folder: for an integration's rows, those whose parent it is; for
/// web pages, those of the same host; for local files, those below its path (a whole path
/// component, so "/a/bc" is not under "/a/b"). Subfolders are counted into it unless
/// `includeSubfolders` is false; a leaf listed under two folders counts in both.
FileCounts getFileCounts(const BrainFileGraph& graph, const QUuid& row, bool includeSubfolders = true);

/// The totals of a bounded walk over a set (see `collectLeafFiles`).
CountTraversalSummary countFilteredFiles(
    const BrainFileGraph& graph, const QList<QUuid>& set, int maxVisitedNodes = 10000);

} // namespace corvane::BrainFileHub
