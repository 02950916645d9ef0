/*
 * Holds one brain's file graph, its roots and the integrations together, and answers from them
 * which files belong to a source and status. load fills the three parts, and the const queries
 * then work on that snapshot without going back to the store. countAllKeys runs filesForKey for
 * every kind and integration and stores the lists under the keys that countKey builds. The walks
 * are limited by countBound, so a list can be partial and carries a flag that says so.
 */
#include "brain/LoadedBrainTree.h"

#include "brain/BrainFileHub.h"
#include "store/ObjectStore.h"

namespace corvane {

namespace {

// The text becomes the tail of the keys made by countKey, so changing a name here changes the keys
// under which lists are stored. A value outside the enumerators gives an empty string.
QString statusName(filelist::FilterBrainFileStatus status)
{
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

const QList<indexing::BrainFileType> allKinds { indexing::BrainFileType::File, indexing::BrainFileType::WebURL,
    indexing::BrainFileType::Notes, indexing::BrainFileType::YouTube, indexing::BrainFileType::Integrations };

} // namespace

Result<LoadedBrainTree> LoadedBrainTree::load(StoreContext& context, const BrainItemNew& brain)
{
    LoadedBrainTree tree;
    // loadBrain fills the roots through its last argument while returning the graph, so both come
    // from the same load. On an error the half-filled tree is discarded.
    Result<BrainFileGraph> graph = BrainFileGraph::loadBrain(context, brain, tree.m_roots);
    if (!graph) {
        return graph.error();
    }
    tree.m_graph = std::move(*graph);
    tree.m_integrations = sourcemetadata::loadIntegrations(context);
    return tree;
}

// A failed fetch, an unknown id and a failed load all come back as an empty optional; the error
// itself is not passed on.
std::optional<LoadedBrainTree> LoadedBrainTree::ofStoredBrain(StoreContext& context, const QUuid& brainObjectId)
{
    Result<QList<BrainItemNew>> all = context.fetch<BrainItemNew>();
    if (!all) {
        return std::nullopt;
    }
    for (const BrainItemNew& record : *all) {
        if (record.objectId == brainObjectId) {
            Result<LoadedBrainTree> tree = load(context, record);
            return tree ? std::optional(std::move(*tree)) : std::nullopt;
        }
    }
    return std::nullopt;
}

QString LoadedBrainTree::countKey(
    const QString& key, const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status)
{
    // An integration's id takes the place of the key, which is then ignored. For status indexed, a
    // plain key K gives "Kindexed", while an integration gives its UUID in upper case without
    // braces followed by "indexed". Lookups must use the same form.
    const QString prefix
        = externalIntegrationID ? externalIntegrationID->toString(QUuid::WithoutBraces).toUpper() : key;
    return prefix + statusName(status);
}

SourceMetadata LoadedBrainTree::sourceMetadata(const filelist::SourceScope& scope) const
{
    return sourcemetadata::compute(m_graph, m_roots, scope, m_integrations, countBound);
}

std::pair<QList<BrainFiles>, bool> LoadedBrainTree::filesForKey(
    const QString& key, const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status) const
{
    const std::optional<indexing::BrainFileType> kind = indexing::brainFileTypeFromRaw(key);
    // A key that names no known kind is answered with no files and an unset flag, not with an
    // error.
    if (!kind) {
        return { {}, false };
    }
    const BrainFileHub::LeafCollection leaves
        = sourcemetadata::sourceFiles(m_graph, m_roots, { *kind, externalIntegrationID }, m_integrations, countBound);
    QList<BrainFiles> files;
    for (const QUuid& leaf : leaves.files) {
        if (filelist::matchesStatus(status, m_graph.row(leaf))) {
            files.append(m_graph.row(leaf));
        }
    }
    // The flag describes the walk before the status filter, so it can be true even when the
    // returned list is empty.
    return { files, leaves.summary.hitTraversalLimit };
}

LoadedBrainTree::Counts LoadedBrainTree::countAllKeys() const
{
    Counts result;
    // Stores an entry for each status even when no file matches, so a key with an empty list means
    // it was counted and came to zero. Keys whose walk hit the limit are also put in bounded.
    const auto countOne = [&](const QString& key, const std::optional<QUuid>& integration) {
        for (filelist::FilterBrainFileStatus status : filelist::allFilterStatuses()) {
            auto [files, bounded] = filesForKey(key, integration, status);
            const QString counted = countKey(key, integration, status);
            result.files.insert(counted, std::move(files));
            if (bounded) {
                result.bounded.insert(counted);
            }
        }
    };
    // The Integrations kind is counted here without an id, under its plain key, in addition to the
    // separate counts below. With four statuses and two integrations that makes 5 × 4 + 2 × 4 = 28
    // keys.
    for (indexing::BrainFileType kind : allKinds) {
        countOne(indexing::rawValue(kind), std::nullopt);
    }
    // Each integration the brain's files came through gets its own four counts.
    for (const QUuid& id : integrationIds()) {
        countOne(indexing::rawValue(indexing::BrainFileType::Integrations), id);
    }
    return result;
}

// Goes from leaf files to integrations, so one without files among the collected leaves is not
// listed. The ids keep the order in which they were first met, without repeats.
QList<QUuid> LoadedBrainTree::integrationIds() const
{
    QList<QUuid> ids;
    const BrainFileHub::LeafCollection leaves = BrainFileHub::collectLeafFiles(m_graph, m_roots, countBound);
    for (const QUuid& leaf : leaves.files) {
        const std::optional<QUuid>& record = m_graph.row(leaf).externalIntegration;
        if (!record) {
            continue;
        }
        // A row refers to the integration's record, whereas the result lists
        // externalIntergrationID, hence the lookup. A record not found yields a default value, and
        // one without that id is skipped.
        const std::optional<QUuid> id = m_integrations.value(*record).externalIntergrationID;
        if (id && !ids.contains(*id)) {
            ids.append(*id);
        }
    }
    return ids;
}

} // namespace corvane
