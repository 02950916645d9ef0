#pragma once

#include "brain/BrainFileQueries.h"
#include "brain/filelist/BrainFileListRules.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QUuid>

#include <optional>

namespace corvane {

class StoreContext;

/// A top-level folder a source keeps in sync, with the files below it.
struct WatchedFolder
{
    QString path;
    int fileCount = 0;
    bool operator==(const WatchedFolder&) const = default;
};

/// The figures of one source of a brain.
struct SourceMetadata
{
    filelist::SourceStatistics statistics;
    /// The latest change among the source's synced top-level rows.
    std::optional<QDateTime> lastSync;
};

// The one reading of "which rows are this source's": the brain controller's caches and counts and
// the file list's tabs and statistics all go through it, so the figures of one source agree
// wherever they show. Pure functions over a loaded tree, any thread.
namespace sourcemetadata {

/// Integration records by store key, as rows refer to them.
using IntegrationsByKey = QHash<QUuid, ExternalIntegration>;

/// Every integration record of the store, by key; empty when they cannot be read.
IntegrationsByKey loadIntegrations(StoreContext& context);

/// The row is of the source: its kind, and its integration (one given: that one; none given: for
/// the integrations kind any, for the other kinds none).
bool rowBelongsToSource(
    const BrainFiles& row, const filelist::SourceScope& scope, const IntegrationsByKey& integrations);

/// The source's top-level rows among `roots`, in their order; the placeholder root is never one.
QList<QUuid> sourceRoots(const BrainFileGraph& graph, const QList<QUuid>& roots, const filelist::SourceScope& scope,
    const IntegrationsByKey& integrations);

/// The files below the source's roots, each once, depth first, walking at most `bound` rows.
BrainFileHub::LeafCollection sourceFiles(const BrainFileGraph& graph, const QList<QUuid>& roots,
    const filelist::SourceScope& scope, const IntegrationsByKey& integrations, int bound);

/// The source's five counts (flagged when the walk stopped at `bound`) and its last sync.
SourceMetadata compute(const BrainFileGraph& graph, const QList<QUuid>& roots, const filelist::SourceScope& scope,
    const IntegrationsByKey& integrations, int bound);

/// The synced top-level folders of the source, in their order. Here an integrations-kind scope
/// without an identifier takes the folders that came from no integration.
QList<WatchedFolder> watchedFolders(const BrainFileGraph& graph, const QList<QUuid>& roots,
    const filelist::SourceScope& scope, const IntegrationsByKey& integrations);

/// "<brain record key>|<kind>|<integration id or none>": a key names one brain's source only.
QString cacheKey(const QUuid& brainObjectId, const filelist::SourceScope& scope);

} // namespace sourcemetadata
} // namespace corvane
