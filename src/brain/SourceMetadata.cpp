/*
 * Works out which top-level rows of a brain belong to a source, then derives the source's files,
 * statistics, last sync and watched folders from them. compute() takes the sync time from the
 * roots and the counts from sourceFiles(), where the roots share one budget of visited nodes.
 * Watched folders go through a test of their own. Only loadIntegrations() reads the store; the
 * rest works on the graph and table passed in.
 */
#include "brain/SourceMetadata.h"

#include "brain/BrainFileQueries.h"
#include "brain/BrainFileSync.h"
#include "store/ObjectStore.h"

#include <algorithm>

namespace corvane::sourcemetadata {

IntegrationsByKey loadIntegrations(StoreContext& context)
{
    IntegrationsByKey byKey;
    // A failed fetch leaves the table empty, and then no row matches a scope that names an
    // integration.
    if (Result<QList<ExternalIntegration>> records = context.fetch<ExternalIntegration>(); records) {
        for (const ExternalIntegration& record : *records) {
            byKey.insert(record.objectId, record);
        }
    }
    return byKey;
}

namespace source_metadata_detail {

bool carriesIntegration(const BrainFiles& row, const QUuid& externalId, const IntegrationsByKey& integrations)
{
    if (!row.externalIntegration) {
        return false;
    }
    // Two ids are involved: the row refers to the record by its store id, while the scope names
    // the record's external id, so the table bridges them. A reference to an unknown record is no
    // match.
    const auto record = integrations.constFind(*row.externalIntegration);
    return record != integrations.constEnd() && record->externalIntergrationID == externalId;
}

bool isPlaceholder(const BrainFiles& row)
{
    return row.path.value_or(QString()) == brainfile::mainPath;
}

} // namespace source_metadata_detail

bool rowBelongsToSource(
    const BrainFiles& row, const filelist::SourceScope& scope, const IntegrationsByKey& integrations)
{
    if (!filelist::matchesKind(row, scope.kind)) {
        return false;
    }
    if (scope.externalIntegrationID) {
        return source_metadata_detail::carriesIntegration(row, *scope.externalIntegrationID, integrations);
    }
    // Without a named integration, the Integrations kind takes rows that carry one, and every
    // other kind takes rows that carry none.
    const bool integrated = row.externalIntegration.has_value();
    return scope.kind == indexing::BrainFileType::Integrations ? integrated : !integrated;
}

QList<QUuid> sourceRoots(const BrainFileGraph& graph, const QList<QUuid>& roots, const filelist::SourceScope& scope,
    const IntegrationsByKey& integrations)
{
    QList<QUuid> keys;
    for (const QUuid& key : roots) {
        if (graph.contains(key) && !source_metadata_detail::isPlaceholder(graph.row(key))
            && rowBelongsToSource(graph.row(key), scope, integrations) && !keys.contains(key)) {
            keys.append(key);
        }
    }
    return keys;
}

BrainFileHub::LeafCollection sourceFiles(const BrainFileGraph& graph, const QList<QUuid>& roots,
    const filelist::SourceScope& scope, const IntegrationsByKey& integrations, int bound)
{
    // Root by root, so the files come in the order of the source's top level.
    BrainFileHub::LeafCollection all;
    QSet<QUuid> seen;
    int remaining = std::max(bound, 0);
    for (const QUuid& root : sourceRoots(graph, roots, scope, integrations)) {
        const BrainFileHub::LeafCollection part = BrainFileHub::collectLeafFiles(graph, { root }, remaining);
        for (const QUuid& file : part.files) {
            // A file reached through two roots is listed once, at its first place, though both
            // visits use up the budget.
            if (!seen.contains(file)) {
                seen.insert(file);
                all.files.append(file);
            }
        }
        all.folders.append(part.folders);
        all.summary.visitedNodes += part.summary.visitedNodes;
        remaining -= part.summary.visitedNodes;
        // With a bound of 100 and two roots visiting 60 and 40 nodes, the second leaves 0 and the
        // result is marked as cut off, even when no third root follows. A bound met exactly counts
        // as reached.
        if (part.summary.hitTraversalLimit || remaining <= 0) {
            all.summary.hitTraversalLimit = part.summary.hitTraversalLimit || remaining <= 0;
            break;
        }
    }
    all.summary.totalFiles = int(all.files.size());
    return all;
}

SourceMetadata compute(const BrainFileGraph& graph, const QList<QUuid>& roots, const filelist::SourceScope& scope,
    const IntegrationsByKey& integrations, int bound)
{
    SourceMetadata metadata;
    for (const QUuid& key : sourceRoots(graph, roots, scope, integrations)) {
        const BrainFiles& row = graph.row(key);
        // The latest update time among the syncable roots wins; files below them take no part.
        if (row.canSync && row.updateTime && (!metadata.lastSync || *row.updateTime > *metadata.lastSync)) {
            metadata.lastSync = row.updateTime;
        }
    }
    const BrainFileHub::LeafCollection files = sourceFiles(graph, roots, scope, integrations, bound);
    for (const QUuid& key : files.files) {
        filelist::countInto(metadata.statistics, graph.row(key));
    }
    metadata.statistics.reachedBound = files.summary.hitTraversalLimit;
    return metadata;
}

QList<WatchedFolder> watchedFolders(const BrainFileGraph& graph, const QList<QUuid>& roots,
    const filelist::SourceScope& scope, const IntegrationsByKey& integrations)
{
    QList<WatchedFolder> folders;
    QSet<QUuid> seen;
    for (const QUuid& key : roots) {
        if (!graph.contains(key) || seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        const BrainFiles& row = graph.row(key);
        if (row.parentId || row.isFile || !row.canSync || source_metadata_detail::isPlaceholder(row)
            || !filelist::matchesKind(row, scope.kind)) {
            continue;
        }
        // Unlike in rowBelongsToSource(), a scope without an integration wants rows that carry
        // none whatever the kind, Integrations included.
        const bool integrationMatches = scope.externalIntegrationID
            ? source_metadata_detail::carriesIntegration(row, *scope.externalIntegrationID, integrations)
            : !row.externalIntegration.has_value();
        if (integrationMatches) {
            folders.append({ row.path.value_or(QString()), BrainFileHub::getFileCounts(graph, key).total });
        }
    }
    return folders;
}

QString cacheKey(const QUuid& brainObjectId, const filelist::SourceScope& scope)
{
    const QString integration = scope.externalIntegrationID
        ? scope.externalIntegrationID->toString(QUuid::WithoutBraces).toUpper()
        : QStringLiteral("none");
    // The brain id comes first so that all keys of one brain share a prefix, which
    // SourceFigures::forgetBrain() relies on to drop them together.
    return brainObjectId.toString(QUuid::WithoutBraces).toUpper() + u'|' + indexing::rawValue(scope.kind) + u'|'
        + integration;
}

} // namespace corvane::sourcemetadata
