#include "brain/StatusCounts.h"

#include "foundation/Tasks.h"
#include "store/ObjectStore.h"

namespace corvane {

StatusCounts::StatusCounts(QPointer<ObjectStore> store, const Published<std::optional<BrainItemNew>>& selected,
    const Published<bool>& newlyAdded, QObject* parent)
    : ObservableObject(parent)
    , m_store(std::move(store))
    , m_selected(selected)
    , m_newlyAdded(newlyAdded)
{ }

QString StatusCounts::totalFilesCountKey(
    const QString& key, const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status)
{
    return LoadedBrainTree::countKey(key, externalIntegrationID, status);
}

void StatusCounts::clearTotalFilesCountDic()
{
    m_countedBrain.reset();
    totalFilesCount.set({});
    boundedTotalFilesCountKeys.set({});
    filteredBrainFilesArray.clear();
}

QCoro::Task<void> StatusCounts::refreshTotalFilesCount()
{
    clearTotalFilesCountDic();
    const quint64 generation = ++m_generation;
    if (!m_selected.get() || m_newlyAdded.get() || !m_store) {
        co_return;
    }
    const QUuid brainKey = m_selected.get()->objectId;
    std::shared_ptr<StoreContext> context = m_store->newBackgroundContext();
    QPointer<StatusCounts> self(this);
    auto counting = offload([context, brainKey]() -> std::optional<LoadedBrainTree::Counts> {
        const std::optional<LoadedBrainTree> tree = LoadedBrainTree::ofStoredBrain(*context, brainKey);
        return tree ? std::optional(tree->countAllKeys()) : std::nullopt;
    });
    std::optional<LoadedBrainTree::Counts> counted = co_await std::move(counting);
    if (self && counted) {
        publish(generation, brainKey, std::move(*counted));
    }
}

void StatusCounts::publish(quint64 generation, const QUuid& brainKey, LoadedBrainTree::Counts counted)
{
    if (m_generation != generation || !m_selected.get() || m_selected.get()->objectId != brainKey) {
        return;
    }
    QHash<QString, int> counts;
    for (auto entry = counted.files.cbegin(); entry != counted.files.cend(); ++entry) {
        counts.insert(entry.key(), int(entry->size()));
    }
    m_countedBrain = brainKey;
    filteredBrainFilesArray = std::move(counted.files);
    boundedTotalFilesCountKeys.set(std::move(counted.bounded));
    totalFilesCount.set(std::move(counts));
}

std::optional<QList<BrainFiles>> StatusCounts::getFileCountForType(const QString& key,
    const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status,
    const BrainItemNew& brain) const
{
    if (!m_store) {
        return std::nullopt;
    }
    Result<LoadedBrainTree> tree = LoadedBrainTree::load(m_store->viewContext(), brain);
    if (!tree) {
        return std::nullopt;
    }
    return tree->filesForKey(key, externalIntegrationID, status).first;
}

void StatusCounts::getTotalCount(const QString& key, const std::optional<QUuid>& externalIntegrationID,
    filelist::FilterBrainFileStatus status, const BrainItemNew& brain)
{
    if (!m_store) {
        return;
    }
    Result<LoadedBrainTree> tree = LoadedBrainTree::load(m_store->viewContext(), brain);
    if (!tree) {
        return;
    }
    auto [files, bounded] = tree->filesForKey(key, externalIntegrationID, status);
    const QString countKey = totalFilesCountKey(key, externalIntegrationID, status);
    if (m_countedBrain != brain.objectId) {
        clearTotalFilesCountDic();
        m_countedBrain = brain.objectId;
    }
    totalFilesCount.update([&](QHash<QString, int>& counts) { counts.insert(countKey, int(files.size())); });
    boundedTotalFilesCountKeys.update([&](QSet<QString>& keys) {
        if (bounded) {
            keys.insert(countKey);
        } else {
            keys.remove(countKey);
        }
    });
    filteredBrainFilesArray.insert(countKey, std::move(files));
}

quint64 StatusCounts::beginRecount()
{
    clearTotalFilesCountDic();
    return ++m_generation;
}

void StatusCounts::followSelection(const std::optional<BrainItemNew>& brain)
{
    if (m_countedBrain && (!brain || brain->objectId != *m_countedBrain)) {
        ++m_generation;
        clearTotalFilesCountDic();
    }
}

} // namespace corvane

#include "moc_StatusCounts.cpp"
