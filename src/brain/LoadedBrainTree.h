#pragma once

#include "brain/BrainFileGraph.h"
#include "brain/SourceMetadata.h"
#include "brain/filelist/BrainFileListRules.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

namespace corvane {

class StoreContext;

/// One brain's files read into a tree of their own, with the integration records they came
/// through: what the figures of its sources and status tabs are counted from, on any thread.
/// Every walk stops at `countBound` rows, so a huge brain costs a bounded read.
class LoadedBrainTree
{
public:
    /// The bound of one count's walk, in rows visited.
    static constexpr int countBound = 10000;

    /// The files of every count key, and the keys whose walk stopped at the bound.
    struct Counts
    {
        QHash<QString, QList<BrainFiles>> files;
        QSet<QString> bounded;
    };

    /// The brain's tree as `context` holds it.
    static Result<LoadedBrainTree> load(StoreContext& context, const BrainItemNew& brain);
    /// The tree of the brain record with this store key as `context` holds it; none when the
    /// record or its tree cannot be read.
    static std::optional<LoadedBrainTree> ofStoredBrain(StoreContext& context, const QUuid& brainObjectId);
    /// The count key of `key` (a kind's raw value) or of the integration, with the status:
    /// "fileallFiles", "webURLindexed", an integration's upper-case id followed by the status.
    static QString countKey(
        const QString& key, const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status);

    const BrainFileGraph& graph() const { return m_graph; }
    const QList<QUuid>& roots() const { return m_roots; }
    const sourcemetadata::IntegrationsByKey& integrations() const { return m_integrations; }

    SourceMetadata sourceMetadata(const filelist::SourceScope& scope) const;
    /// The files under one key and status, and whether the walk stopped at the bound; none for a
    /// key that names no kind.
    std::pair<QList<BrainFiles>, bool> filesForKey(const QString& key,
        const std::optional<QUuid>& externalIntegrationID, filelist::FilterBrainFileStatus status) const;
    /// Every kind under each status, and each integration the files came through under each status.
    Counts countAllKeys() const;
    /// The distinct identifiers of the integrations the tree's files came through, in the order
    /// first met.
    QList<QUuid> integrationIds() const;

private:
    BrainFileGraph m_graph;
    QList<QUuid> m_roots;
    sourcemetadata::IntegrationsByKey m_integrations;
};

} // namespace corvane
