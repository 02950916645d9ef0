/*
 * Counts a source's figures by loading the selected brain's file tree, either on a background
 * context into two published caches or from the view context for an immediate answer. Both caches
 * use the same key of brain, kind and integration; without a key there is nothing to look up or
 * refresh. The cached getters start no count themselves, so a refresh has to finish before they
 * have figures.
 */
#include "brain/SourceFigures.h"

#include "brain/LoadedBrainTree.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"

namespace corvane {

SourceFigures::SourceFigures(QPointer<ObjectStore> store, const Published<std::optional<BrainItemNew>>& selected,
    const Published<bool>& newlyAdded, QObject* parent)
    : ObservableObject(parent)
    , m_store(std::move(store))
    , m_selected(selected)
    , m_newlyAdded(newlyAdded)
{ }

std::optional<QString> SourceFigures::sourceMetadataCacheKey(indexing::BrainFileType kind,
    const std::optional<QUuid>& externalIntegrationID, const std::optional<QUuid>& brainObjectId) const
{
    std::optional<QUuid> brainKey = brainObjectId;
    // The selection is consulted only when the caller names no brain, and not while the brain is
    // newly added. An explicit, non-null id is used whatever the selection.
    if (!brainKey && m_selected.get() && !m_newlyAdded.get()) {
        brainKey = m_selected.get()->objectId;
    }
    if (!brainKey || brainKey->isNull()) {
        return std::nullopt;
    }
    return sourcemetadata::cacheKey(*brainKey, { kind, externalIntegrationID });
}

filelist::SourceStatistics SourceFigures::cachedSourceStatistics(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    const std::optional<QString> key = sourceMetadataCacheKey(kind, externalIntegrationID);
    return key ? sourceStatisticsCache.get().value(*key) : filelist::SourceStatistics();
}

std::optional<filelist::SourceStatistics> SourceFigures::countedSourceStatistics(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    const std::optional<QString> key = sourceMetadataCacheKey(kind, externalIntegrationID);
    if (!key) {
        return std::nullopt;
    }
    const auto found = sourceStatisticsCache.get().constFind(*key);
    if (found == sourceStatisticsCache.get().constEnd()) {
        return std::nullopt;
    }
    return *found;
}

std::optional<QDateTime> SourceFigures::cachedLastSyncTime(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    const std::optional<QString> key = sourceMetadataCacheKey(kind, externalIntegrationID);
    if (!key) {
        return std::nullopt;
    }
    const auto found = sourceLastSyncCache.get().constFind(*key);
    return found == sourceLastSyncCache.get().constEnd() ? std::nullopt : std::optional<QDateTime>(*found);
}

QCoro::Task<void> SourceFigures::refreshSourceMetadata(
    indexing::BrainFileType kind, std::optional<QUuid> externalIntegrationID)
{
    const std::optional<QString> key = sourceMetadataCacheKey(kind, externalIntegrationID);
    if (!key || !m_store) {
        co_return;
    }
    // The key was made without an explicit brain, so having one implies a selected brain and the
    // dereference holds.
    const QUuid brainKey = m_selected.get()->objectId;
    // Refreshes of one source may finish out of order; only the newest may write.
    const quint64 generation = ++m_sourceRefreshGeneration[*key];
    // The worker shares ownership of the context and takes copies of the brain id and the scope,
    // so it touches no member of this object.
    std::shared_ptr<StoreContext> context = m_store->newBackgroundContext();
    const filelist::SourceScope scope { kind, externalIntegrationID };
    // This object may be destroyed while the coroutine is suspended. The guarded pointer is null
    // then, and is tested before any member is read.
    QPointer<SourceFigures> self(this);
    auto computing = offload([context, brainKey, scope]() -> std::optional<SourceMetadata> {
        const std::optional<LoadedBrainTree> tree = LoadedBrainTree::ofStoredBrain(*context, brainKey);
        return tree ? std::optional(tree->sourceMetadata(scope)) : std::nullopt;
    });
    const std::optional<SourceMetadata> metadata = co_await std::move(computing);
    // Two refreshes of one source take generations 1 and 2. If 2 finishes first it is written;
    // when 1 arrives the stored number is 2, so 1 is dropped. A tree that could not be read leaves
    // the old figures in place.
    if (!self || !metadata || m_sourceRefreshGeneration.value(*key) != generation) {
        co_return;
    }
    // Figures made for a brain that is no longer on screen are not its figures.
    if (!m_selected.get() || m_selected.get()->objectId != brainKey) {
        co_return;
    }
    sourceStatisticsCache.update(
        [&](QHash<QString, filelist::SourceStatistics>& cache) { cache.insert(*key, metadata->statistics); });
    sourceLastSyncCache.update([&](QHash<QString, QDateTime>& cache) {
        if (metadata->lastSync) {
            cache.insert(*key, *metadata->lastSync);
        } else {
            // The newest count found no sync time, so an older entry has to go or
            // cachedLastSyncTime() would keep reporting it.
            cache.remove(*key);
        }
    });
}

filelist::SourceStatistics SourceFigures::getSourceStatistics(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    if (!m_selected.get() || !m_store) {
        return {};
    }
    // The tree is loaded anew on each call and nothing is put in the caches, so the whole cost
    // falls on the caller.
    Result<LoadedBrainTree> tree = LoadedBrainTree::load(m_store->viewContext(), *m_selected.get());
    return tree ? tree->sourceMetadata({ kind, externalIntegrationID }).statistics : filelist::SourceStatistics();
}

std::optional<QDateTime> SourceFigures::getLastSyncTime(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    if (!m_selected.get() || !m_store) {
        return std::nullopt;
    }
    Result<LoadedBrainTree> tree = LoadedBrainTree::load(m_store->viewContext(), *m_selected.get());
    return tree ? tree->sourceMetadata({ kind, externalIntegrationID }).lastSync : std::nullopt;
}

QList<WatchedFolder> SourceFigures::getWatchedFolders(
    indexing::BrainFileType kind, const std::optional<QUuid>& externalIntegrationID) const
{
    if (!m_selected.get() || !m_store) {
        return {};
    }
    Result<LoadedBrainTree> tree = LoadedBrainTree::load(m_store->viewContext(), *m_selected.get());
    if (!tree) {
        return {};
    }
    return sourcemetadata::watchedFolders(
        tree->graph(), tree->roots(), { kind, externalIntegrationID }, tree->integrations());
}

void SourceFigures::forgetBrain(const QUuid& brainObjectId)
{
    // A key reads brain|kind|integration, and the part before the first bar is kept with its bar.
    // Cutting it from a real key keeps the prefix in step with cacheKey(), and the bar makes the
    // match cover the whole id.
    const QString keyPrefix = sourcemetadata::cacheKey(brainObjectId, {}).section(u'|', 0, 0) + u'|';
    const auto forget = [&keyPrefix](auto& cache) {
        cache.removeIf([&keyPrefix](const auto& entry) { return entry.key().startsWith(keyPrefix); });
    };
    sourceStatisticsCache.update(forget);
    sourceLastSyncCache.update(forget);
}

} // namespace corvane

#include "moc_SourceFigures.cpp"
