#include "integrations/autosync/SyncChanges.h"

#include "brain/BrainFileSync.h"
#include "brain/indexing/IndexingVocabulary.h"

#include <QSet>

namespace corvane::autosync {

using indexing::FileLoadedType;

namespace {
constexpr qint16 goneStatus = qint16(FileLoadedType::YetToDeleteInAutoSync);
constexpr qint16 noLimitStatus = 2;

bool isPlaceholder(const BrainFileGraph& graph, const QUuid& key)
{
    return graph.path(key) == brainfile::mainPath;
}

/// Rows below `folder` (any depth) whose content is in the brain.
QList<QUuid> indexedBelow(const BrainFileGraph& graph, const QUuid& folder)
{
    QList<QUuid> found;
    QSet<QUuid> seen { folder };
    QList<QUuid> work = graph.children(folder).value_or(QList<QUuid>());
    while (!work.isEmpty()) {
        const QUuid key = work.takeFirst();
        if (seen.contains(key) || !graph.contains(key)) {
            continue;
        }
        seen.insert(key);
        const qint16 status = graph.row(key).isLoaded;
        if (status == brainfile::indexed || status == noLimitStatus) {
            found.append(key);
        }
        work.append(graph.children(key).value_or(QList<QUuid>()));
    }
    return found;
}

bool markGone(BrainFileGraph& graph, const QUuid& key)
{
    const qint16 status = graph.row(key).isLoaded;
    if (status == goneStatus || status == brainfile::deletedInAutoSync) {
        return false;
    }
    if (!graph.row(key).isFile) {
        const QList<QUuid> below = indexedBelow(graph, key);
        for (const QUuid& child : below) {
            BrainFiles& row = graph.edit(child);
            row.isLoaded = goneStatus;
            row.error = goneInAutoSyncText;
        }
        graph.setChildren(key, below);
    }
    BrainFiles& row = graph.edit(key);
    row.md5Data.reset();
    row.isLoaded = goneStatus;
    row.error = goneInAutoSyncText;
    return true;
}

SyncChanges applyLevel(
    BrainFileGraph& graph, const QUuid& folder, const BrainFileHub::LocalEntry& listing, QSet<QUuid>& visited)
{
    SyncChanges changes;
    if (visited.contains(folder)) {
        return changes;
    }
    visited.insert(folder);
    QHash<QString, const BrainFileHub::LocalEntry*> listed;
    for (const BrainFileHub::LocalEntry& entry : listing.children) {
        listed.insert(entry.path, &entry);
    }
    QSet<QString> known;
    QList<QUuid> children = graph.children(folder).value_or(QList<QUuid>());
    for (const QUuid& child : std::as_const(children)) {
        if (child == folder || !graph.contains(child) || isPlaceholder(graph, child)) {
            continue;
        }
        const QString path = graph.path(child);
        if (known.contains(path)) {
            // A second row of the same item: the first one speaks for it.
            continue;
        }
        known.insert(path);
        if (!graph.row(child).canSync) {
            continue;
        }
        const BrainFileHub::LocalEntry* entry = listed.value(path, nullptr);
        if (!entry) {
            changes.markedGone += markGone(graph, child) ? 1 : 0;
            continue;
        }
        const qint16 status = graph.row(child).isLoaded;
        if (status == brainfile::deletedInAutoSync || status == goneStatus) {
            BrainFiles& row = graph.edit(child);
            row.isLoaded = brainfile::indexed;
            row.error.reset();
            // The content was taken out: the next run reads the item again.
            row.md5Data.reset();
            ++changes.restored;
        }
        if (!graph.row(child).isFile && !entry->isFile) {
            changes += applyLevel(graph, child, *entry, visited);
        }
    }
    const BrainFiles parent = graph.row(folder);
    BrainFileHub::LocalRowOptions options;
    options.parentId = parent.id;
    options.isAutoSync = true;
    options.brainFileType = brainfile::knownTypeOr(parent.type);
    options.externalIntegration = parent.externalIntegration;
    options.integrationType = graph.integrationType(folder);
    bool grown = false;
    for (const BrainFileHub::LocalEntry& entry : listing.children) {
        if (known.contains(entry.path)) {
            continue;
        }
        known.insert(entry.path);
        children.append(BrainFileHub::addLocalRows(graph, entry, options));
        ++changes.added;
        grown = true;
    }
    if (grown) {
        graph.setChildren(folder, children);
    }
    return changes;
}
} // namespace

SyncChanges& SyncChanges::operator+=(const SyncChanges& other)
{
    markedGone += other.markedGone;
    restored += other.restored;
    added += other.added;
    return *this;
}

QList<QUuid> foldersToList(const BrainFileGraph& graph, const QList<QUuid>& roots)
{
    QList<QUuid> folders;
    QSet<QUuid> seen;
    QList<QUuid> work = roots;
    while (!work.isEmpty()) {
        const QUuid key = work.takeFirst();
        if (seen.contains(key) || !graph.contains(key)) {
            continue;
        }
        seen.insert(key);
        const BrainFiles& row = graph.row(key);
        if (isPlaceholder(graph, key)) {
            work.append(graph.children(key).value_or(QList<QUuid>()));
            continue;
        }
        if (row.isFile) {
            continue;
        }
        if (row.canSync) {
            folders.append(key);
            continue;
        }
        work.append(graph.children(key).value_or(QList<QUuid>()));
    }
    return folders;
}

SyncChanges applyListing(BrainFileGraph& graph, const QUuid& folder, const BrainFileHub::LocalEntry& listing)
{
    QSet<QUuid> visited;
    return applyLevel(graph, folder, listing, visited);
}

} // namespace corvane::autosync
