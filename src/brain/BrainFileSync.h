#pragma once

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/NotesSource.h"

#include <QByteArray>
#include <QSet>
#include <QStringList>

#include <optional>

namespace corvane::BrainFileHub {

/// What every row built from one walk on disk carries.
struct LocalRowOptions
{
    std::optional<QUuid> parentId;
    bool isAutoSync = false;
    std::optional<QByteArray> bookmarkData;
    QString brainFileType = brainfile::typeFile;
    /// The connected source the rows come from (its store key), with its kind.
    std::optional<QUuid> externalIntegration;
    QString integrationType;
};

/// Turns a walk on disk into new rows of the graph: fresh ids, not indexed, created now, each
/// child naming its folder as parent; the top row gets `options.parentId`. The integration, when
/// given, is marked active. The top row's key.
QUuid addLocalRows(BrainFileGraph& graph, const LocalEntry& entry, const LocalRowOptions& options);

/// Reads the auto-synced folders among `rows` again from disk (with `fileId`, only the folder with
/// that id) and merges what was found into them. A folder that cannot be read is left as it is;
/// rows that are not auto-synced, and leaves, pass unchanged; nothing is deleted or marked for a
/// file that is gone. The merged list, which the caller sets where `rows` were.
QList<QUuid> checkTheFoldersSync(BrainFileGraph& graph, const QList<QUuid>& rows, const std::optional<QUuid>& fileId,
    const QStringList& ignoredFiles, NotesSource* notes = nullptr);

/// Totals of a bounded walk.
struct CountTraversalSummary
{
    int totalFiles = 0;
    int visitedNodes = 0;
    bool hitTraversalLimit = false;
    bool operator==(const CountTraversalSummary&) const = default;
};

struct LeafCollection
{
    QList<QUuid> files;
    QList<QUuid> folders;
    CountTraversalSummary summary;
};

/// The leaves and folders under a set of rows, each row once (by key and by path), depth first,
/// taking up at most `maxVisitedNodes` rows (a negative limit acts as 0). Placeholder rows are
/// walked through but listed nowhere.
LeafCollection collectLeafFiles(const BrainFileGraph& graph, const QList<QUuid>& set, int maxVisitedNodes = 10000);

/// Sets the auto-sync flag of the rows (all of them when `id` is absent; else the row with that id
/// and its whole subtree, and the rows whose parent it is) and of what lies below them. Paths in
/// `loadedPath` are left alone, placeholder rows too. Only the flag changes; `rows` comes back in
/// its order. A folder that lists itself among its children no longer does afterwards.
QList<QUuid> changeStatus(BrainFileGraph& graph, bool autoSync, const QList<QUuid>& rows,
    const std::optional<QUuid>& id, QSet<QString> loadedPath = {});
/// The same for an integration's rows, whose placeholder rows are walked like any other.
QList<QUuid> changeStatusForIntegration(BrainFileGraph& graph, bool autoSync, const QList<QUuid>& rows,
    const std::optional<QUuid>& id, QSet<QString> loadedPath = {});

} // namespace corvane::BrainFileHub
