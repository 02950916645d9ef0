// The brain controller's figures of the selected brain's sources and status tabs, and the trail of
// files opened from a filtered tab.
#include "brain/BrainViewModel.h"

#include "brain/BrainFileQueries.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"
#include "store/RecordAttributes.h"
#include "store/Relationships.h"

namespace corvane {

namespace brain_listing_detail {

// These words end the keys that totalFilesCountKey builds. The same function serves writing and
// looking up a count, so a changed word must change for both at once.
QString statusName(filelist::FilterBrainFileStatus status)
{
    // There is no default label, so a compiler can warn when a new status lacks a case. A value
    // outside the enum falls through to the empty string, and its key would then be the bare
    // prefix.
    switch (status) {
    case filelist::FilterBrainFileStatus::allFiles:
        return QStringLiteral("allFiles");
    case filelist::FilterBrainFileStatus::indexed:
        return QStringLiteral("indexed");
    case filelist::FilterBrainFileStatus::notIndexed:
        return QStringLiteral("notIndexed");
    case filelist::FilterBrainFileStatus::unSupported:
        return QStringLiteral("unSupported");
    }
    return {};
}

/// The brain record with this store key, read in `context`.
std::optional<BrainItemNew> brainWithObjectId(StoreContext& context, const QUuid& objectId)
{
    // Reads every brain and compares keys one by one. A failed read and an absent brain give the
    // same empty result, so callers can't tell them apart.
    Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>();
    if (!all) {
        return std::nullopt;
    }
    for (const BrainItemNew& record : *all) {
        if (record.objectId == objectId) {
            return record;
        }
    }
    return std::nullopt;
}

// countAllKeys goes through this list, so a kind left out of it gets no entry in the totals.
const QList<indexing::BrainFileType> allKinds { indexing::BrainFileType::File, indexing::BrainFileType::WebURL,
    indexing::BrainFileType::Notes, indexing::BrainFileType::YouTube, indexing::BrainFileType::Integrations };

} // namespace brain_listing_detail

void BrainViewModel::addFilteredClickedFilePath(const QString& path, bool isFiltered)
{
    // Keeps the paths in the order of their first click, each once. An unfiltered click or a
    // repeated path skips the update altogether.
    if (isFiltered && !filteredClickedFilePaths.get().contains(path)) {
        filteredClickedFilePaths.update([&path](QStringList& paths) { paths.append(path); });
    }
}

void BrainViewModel::setFilteredNavigationHistory(int index, const QStringList& path)
{
    // Keeps the trail up to and including `index`: with index 1 and [a, b, c] the result is [a,
    // b]. An index outside the list, such as -1 or 3 here, empties the trail.
    filteredNavigationHistory.set(index >= 0 && index < path.size() ? path.mid(0, index + 1) : QStringList());
}

Result<BrainViewModel::LoadedBrainTree> BrainViewModel::loadBrainTree(StoreContext& context, const BrainItemNew& brain)
{
    LoadedBrainTree tree;
    // loadBrain fills `tree.roots` as an output while returning the graph, so the two belong
    // together. Every figure below is worked out from this pair plus the integrations read from
    // the same context.
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, brain, tree.roots);
    if (!graph) {
        return graph.error();
    }
    tree.graph = std::move(*graph);
    tree.integrations = sourcemetadata::loadIntegrations(context);
    return tree;
}

SourceMetadata BrainViewModel::calculateSourceMetadata(const LoadedBrainTree& tree, const filelist::SourceScope& scope)
{
    // Works only on the loaded tree and touches no member of the controller, which is why
    // refreshSourceMetadata can call it inside offload.
    return sourcemetadata::compute(tree.graph, tree.roots, scope, tree.integrations, brainFileCountBound);
}

std::optional<QString> BrainViewModel::sourceMetadataCacheKey(indexing::BrainFileType kind,
    const std::optional<QUuid>& externalIntegrationID, const std::optional<QUuid>& brainObjectId) const
{
    std::optional<QUuid> brainKey = brainObjectId;
    // A brain id given by the caller wins. Otherwise the selected brain is used, but not while it
    // is newly added; then there is no key, and the cache readers below find nothing.
    if (!brainKey && selectedBrain.get() && !newlyAddedBrain.get()) {
        brainKey = selectedBrain.get()->objectId;
    }
    if (!brainKey || brainKey->isNull()) {
        return std::nullopt;
    }
    return sourcemetadata::cacheKey(*brainKey, { kind, externalIntegrationID });
}

filelist::SourceStatistics BrainViewModel::cachedSourceStatistics(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    // An uncached source reads as default statistics here, the same as one with nothing in it. Use
    // countedSourceStatistics where "not counted yet" must be told apart.
    const std::optional<QString> key = sourceMetadataCacheKey(kind, externalIntegrationID);
    return key ? sourceStatisticsCache.get().value(*key) : filelist::SourceStatistics();
}

std::optional<filelist::SourceStatistics> BrainViewModel::countedSourceStatistics(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    const std::optional<QString> key = sourceMetadataCacheKey(kind, externalIntegrationID);
    if (!key) {
        return std::nullopt;
    }
    // Looks the entry up with constFind instead of value(), so a source that was counted and came
    // out empty still returns its statistics, and only an uncounted one returns nothing.
    const auto found = sourceStatisticsCache.get().constFind(*key);
    if (found == sourceStatisticsCache.get().constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QDateTime> BrainViewModel::cachedLastSyncTime(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    const std::optional<QString> key = sourceMetadataCacheKey(kind, externalIntegrationID);
    if (!key) {
        return std::nullopt;
    }
    // No time comes back both for a source not counted yet and for one counted without a sync
    // time, since refreshSourceMetadata removes the entry in the second case.
    const auto found = sourceLastSyncCache.get().constFind(*key);
    return found == sourceLastSyncCache.get().constEnd() ? std::nullopt : std::optional<QDateTime>(*found);
}

// The integration id is taken by value because the coroutine still needs it after its caller has
// moved on; a reference could dangle by then.
QCoro::Task<void> BrainViewModel::refreshSourceMetadata(
    indexing::BrainFileType kind, std::optional<QUuid> externalIntegrationID)
{
    const std::optional<QString> key = sourceMetadataCacheKey(kind, externalIntegrationID);
    if (!key || !m_services.store) {
        co_return;
    }
    // The dereference holds because the key above was made without an explicit brain id, so a key
    // exists only when a brain is selected.
    const QUuid brainKey = selectedBrain.get()->objectId;
    // Refreshes of one source may finish out of order; only the newest may write.
    const quint64 generation = ++m_sourceRefreshGeneration[*key];
    std::shared_ptr<StoreContext> context = m_services.store->newBackgroundContext();
    const filelist::SourceScope scope { kind, externalIntegrationID };
    QPointer<BrainViewModel> self(this);
    // The lambda captures the context, the brain's key and the scope, but not `this`, so the
    // controller may be destroyed while it runs. The brain is read afresh by key in the background
    // context.
    auto computing = offload([context, brainKey, scope]() -> std::optional<SourceMetadata> {
        const std::optional<BrainItemNew> record = brain_listing_detail::brainWithObjectId(*context, brainKey);
        if (!record) {
            return std::nullopt;
        }
        Result<LoadedBrainTree> tree = loadBrainTree(*context, *record);
        if (!tree) {
            return std::nullopt;
        }
        return calculateSourceMetadata(*tree, scope);
    });
    const std::optional<SourceMetadata> metadata = co_await std::move(computing);
    // `self` must be tested first, as the generation map is a member and is gone with the
    // controller. Example: two refreshes of one key take generations 1 and 2; if the first ends
    // last, it finds 2, not its own 1, and drops its result.
    if (!self || !metadata || m_sourceRefreshGeneration.value(*key) != generation) {
        co_return;
    }
    // Figures made for a brain that is no longer on screen are not its figures.
    if (!selectedBrain.get() || selectedBrain.get()->objectId != brainKey) {
        co_return;
    }
    sourceStatisticsCache.update(
        [&](QHash<QString, filelist::SourceStatistics>& cache) { cache.insert(*key, metadata->statistics); });
    // When no sync time was found the old entry is removed, otherwise a time from an earlier count
    // would stand beside the new statistics.
    sourceLastSyncCache.update([&](QHash<QString, QDateTime>& cache) {
        if (metadata->lastSync) {
            cache.insert(*key, *metadata->lastSync);
        } else {
            cache.remove(*key);
        }
    });
}

filelist::SourceStatistics BrainViewModel::getSourceStatistics(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    if (!selectedBrain.get() || !m_services.store) {
        return {};
    }
    // Loads the whole tree through the view context on the calling thread, at each call, and
    // leaves the caches alone. A tree that can't be read gives default statistics.
    Result<LoadedBrainTree> tree = loadBrainTree(m_services.store->viewContext(), *selectedBrain.get());
    return tree ? calculateSourceMetadata(*tree, { kind, externalIntegrationID }).statistics
                : filelist::SourceStatistics();
}

std::optional<QDateTime> BrainViewModel::getLastSyncTime(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    if (!selectedBrain.get() || !m_services.store) {
        return std::nullopt;
    }
    // Computes the full metadata, statistics included, and keeps only the sync time. A caller that
    // needs both pays for two loads if it also calls getSourceStatistics.
    Result<LoadedBrainTree> tree = loadBrainTree(m_services.store->viewContext(), *selectedBrain.get());
    return tree ? calculateSourceMetadata(*tree, { kind, externalIntegrationID }).lastSync : std::nullopt;
}

QList<WatchedFolder> BrainViewModel::getWatchedFolders(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    if (!selectedBrain.get() || !m_services.store) {
        return {};
    }
    Result<LoadedBrainTree> tree = loadBrainTree(m_services.store->viewContext(), *selectedBrain.get());
    if (!tree) {
        return {};
    }
    // An empty list can mean no brain, no store, an unreadable tree or simply no watched folders.
    return sourcemetadata::watchedFolders(
        tree->graph, tree->roots, { kind, externalIntegrationID }, tree->integrations);
}

QString BrainViewModel::totalFilesCountKey(
    const QString& key, const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status)
{
    // With an integration id the id replaces the kind's key instead of joining it, so integrations
    // don't share counts. Without one, the key is the raw kind followed by the status, such as
    // "indexed". Upper case is part of the key, because QUuid itself writes lower case.
    const QString prefix
        = externalIntegrationID ? externalIntegrationID->toString(QUuid::WithoutBraces).toUpper() : key;
    return prefix + brain_listing_detail::statusName(status);
}

std::pair<QList<BrainFiles>, bool> BrainViewModel::filesForKey(const LoadedBrainTree& tree, const QString& key,
    const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status)
{
    // A key that names no known kind counts as empty and unbounded, not as an error.
    const std::optional<indexing::BrainFileType> kind = indexing::brainFileTypeFromRaw(key);
    if (!kind) {
        return { {}, false };
    }
    const BrainFileHub::LeafCollection leaves = sourcemetadata::sourceFiles(
        tree.graph, tree.roots, { *kind, externalIntegrationID }, tree.integrations, brainFileCountBound);
    QList<BrainFiles> files;
    // The status filter runs after the bounded walk. The returned flag therefore speaks of the
    // walk, not of this list: a short list of indexed files can still be marked as incomplete.
    for (const QUuid& leaf : leaves.files) {
        if (filelist::matchesStatus(status, tree.graph.row(leaf))) {
            files.append(tree.graph.row(leaf));
        }
    }
    return { files, leaves.summary.hitTraversalLimit };
}

BrainViewModel::CountResult BrainViewModel::countAllKeys(const LoadedBrainTree& tree)
{
    CountResult result;
    // Stores the file list and the bounded mark under one key, so publishTotalFilesCount can take
    // each count from its list. With two integrations the result holds 5 kinds × 4 statuses + 2 ×
    // 4 = 28 lists.
    const auto countOne = [&](const QString& key, const std::optional<QUuid>& integration) {
        for (filelist::FilterBrainFileStatus status : filelist::allFilterStatuses()) {
            auto [files, bounded] = filesForKey(tree, key, integration, status);
            const QString countKey = totalFilesCountKey(key, integration, status);
            result.files.insert(countKey, std::move(files));
            if (bounded) {
                result.bounded.insert(countKey);
            }
        }
    };
    for (indexing::BrainFileType kind : brain_listing_detail::allKinds) {
        countOne(indexing::rawValue(kind), std::nullopt);
    }
    // Each integration the brain's files came through gets its own four counts.
    for (const QUuid& id : getUniqueExternalIntegrationID(tree)) {
        countOne(indexing::rawValue(indexing::BrainFileType::Integrations), id);
    }
    return result;
}

QList<QUuid> BrainViewModel::getUniqueExternalIntegrationID(const LoadedBrainTree& tree)
{
    QList<QUuid> integrationIds;
    // Walks the whole brain under the same bound as the counts and lists each integration in the
    // order its first file is met.
    const BrainFileHub::LeafCollection leaves
        = BrainFileHub::collectLeafFiles(tree.graph, tree.roots, brainFileCountBound);
    for (const QUuid& leaf : leaves.files) {
        const std::optional<QUuid>& record = tree.graph.row(leaf).externalIntegration;
        if (!record) {
            continue;
        }
        // A file points to an integration record, while the counts are keyed by the id inside that
        // record, so the id is looked up first. Files whose record has no id add nothing.
        const std::optional<QUuid> id = tree.integrations.value(*record).externalIntergrationID;
        if (id && !integrationIds.contains(*id)) {
            integrationIds.append(*id);
        }
    }
    return integrationIds;
}

void BrainViewModel::clearTotalFilesCountDic()
{
    // The owner, the counts, the bounded keys and the file lists describe one brain and are
    // emptied together; leaving one behind would mix two brains' figures.
    m_totalCountBrain.reset();
    totalFilesCount.set({});
    boundedTotalFilesCountKeys.set({});
    filteredBrainFilesArray.clear();
}

QCoro::Task<void> BrainViewModel::refreshTotalFilesCount()
{
    // Clearing and raising the generation both come before the early return. So with no brain
    // selected the old totals still go, and a count already running can no longer publish.
    clearTotalFilesCountDic();
    const quint64 generation = ++m_totalCountGeneration;
    if (!selectedBrain.get() || newlyAddedBrain.get() || !m_services.store) {
        co_return;
    }
    const QUuid brainKey = selectedBrain.get()->objectId;
    std::shared_ptr<StoreContext> context = m_services.store->newBackgroundContext();
    QPointer<BrainViewModel> self(this);
    // As in refreshSourceMetadata, only the context and the key go to the other thread, and an
    // unreadable brain yields no result, which leaves the totals cleared.
    auto counting = offload([context, brainKey]() -> std::optional<CountResult> {
        const std::optional<BrainItemNew> record = brain_listing_detail::brainWithObjectId(*context, brainKey);
        if (!record) {
            return std::nullopt;
        }
        Result<LoadedBrainTree> tree = loadBrainTree(*context, *record);
        if (!tree) {
            return std::nullopt;
        }
        return countAllKeys(*tree);
    });
    std::optional<CountResult> counted = co_await std::move(counting);
    if (self && counted) {
        publishTotalFilesCount(generation, brainKey, std::move(*counted));
    }
}

void BrainViewModel::publishTotalFilesCount(quint64 generation, const QUuid& brainKey, CountResult counted)
{
    // Two separate checks: the generation drops a count overtaken by a newer refresh, and the key
    // drops one whose brain was deselected without a refresh.
    if (m_totalCountGeneration != generation || !selectedBrain.get() || selectedBrain.get()->objectId != brainKey) {
        return;
    }
    // The sizes are taken before `counted.files` is moved away below.
    QHash<QString, int> counts;
    for (auto entry = counted.files.cbegin(); entry != counted.files.cend(); ++entry) {
        counts.insert(entry.key(), int(entry->size()));
    }
    // The totals are set last, so code that reacts to their change finds the owner, the file lists
    // and the bounded keys already matching.
    m_totalCountBrain = brainKey;
    filteredBrainFilesArray = std::move(counted.files);
    boundedTotalFilesCountKeys.set(std::move(counted.bounded));
    totalFilesCount.set(std::move(counts));
}

std::optional<QList<BrainFiles>> BrainViewModel::getFileCountForType(const QString& key,
    const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status,
    const BrainItemNew& brain) const
{
    if (!m_services.store) {
        return std::nullopt;
    }
    // Uses the brain passed in, not the selected one, and stores nothing. No value means the tree
    // couldn't be read, while an empty list is a real answer.
    Result<LoadedBrainTree> tree = loadBrainTree(m_services.store->viewContext(), brain);
    if (!tree) {
        return std::nullopt;
    }
    return filesForKey(*tree, key, externalIntegrationID, status).first;
}

void BrainViewModel::getTotalCount(const QString& key, const std::optional<QUuid>& externalIntegrationID,
    filelist::FilterBrainFileStatus status, const BrainItemNew& brain)
{
    if (!m_services.store) {
        return;
    }
    Result<LoadedBrainTree> tree = loadBrainTree(m_services.store->viewContext(), brain);
    if (!tree) {
        return;
    }
    auto [files, bounded] = filesForKey(*tree, key, externalIntegrationID, status);
    const QString countKey = totalFilesCountKey(key, externalIntegrationID, status);
    // Adds one key to the totals already held, but only if they are of the same brain. After a
    // clear the owner is empty, which also differs from any id, so the owner is recorded again.
    if (m_totalCountBrain != brain.objectId) {
        clearTotalFilesCountDic();
        m_totalCountBrain = brain.objectId;
    }
    totalFilesCount.update([&](QHash<QString, int>& counts) { counts.insert(countKey, int(files.size())); });
    // A recount that stays within the bound must take the mark away again, or an exact figure
    // would keep showing as bounded.
    boundedTotalFilesCountKeys.update([&](QSet<QString>& keys) {
        if (bounded) {
            keys.insert(countKey);
        } else {
            keys.remove(countKey);
        }
    });
    // Comes last because it moves the list away, and the count above still needs its size.
    filteredBrainFilesArray.insert(countKey, std::move(files));
}

BrainFileHub::FileCounts BrainViewModel::getFileCounts(const BrainFiles& row) const
{
    if (!selectedBrain.get() || !m_services.store) {
        return {};
    }
    Result<LoadedBrainTree> tree = loadBrainTree(m_services.store->viewContext(), *selectedBrain.get());
    // The row may belong to another brain or be gone from the store, so it is looked for in the
    // freshly loaded graph before its counts are asked for.
    if (!tree || !tree->graph.contains(row.objectId)) {
        return {};
    }
    return BrainFileHub::getFileCounts(tree->graph, row.objectId);
}

QVariant BrainViewModel::getSelectedAttribute(const QString& name) const
{
    const std::optional<BrainItemNew>& selected = selectedBrain.get();
    if (!selected) {
        return {};
    }
    // The files are a relationship and are read from the store; other names are answered from the
    // record in hand. A failed read gives an invalid QVariant, but a list that is present and
    // empty gives a valid one.
    if (name == u"brainFiles") {
        if (!m_services.store) {
            return {};
        }
        Result<std::optional<QList<BrainFiles>>> rows
            = m_services.store->viewContext().related<BrainFiles>(relationships::brainFiles, selected->objectId);
        return rows && rows->has_value() ? QVariant::fromValue(**rows) : QVariant();
    }
    return recordAttribute(*selected, name);
}

QVariant BrainViewModel::getSelectedBrainItemNewAttribute(const QString& name, const BrainItemNew& brainFiles)
{
    // Despite the parameter's name this is the brain's own record, not one of its files.
    return recordAttribute(brainFiles, name);
}

QVariant BrainViewModel::getSelectedbrainFilesAttribute(const QString& name, const BrainFiles& brainFiles)
{
    return recordAttribute(brainFiles, name);
}

} // namespace corvane
