#pragma once

#include "brain/BrainFileGraph.h"
#include "brain/indexing/IndexingVocabulary.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

namespace corvane {

class StoreContext;

/// What a brain holds of one kind of source, for the knowledge-base panel and the chat screens.
struct ConnectedSource
{
    QUuid id;
    indexing::BrainFileType brainFileType = indexing::BrainFileType::File;
    int fileCount = 0;
    int folderCount = 0;
    std::optional<QDateTime> lastSynced;
    /// For integrations: the connected applications' names, sorted; empty for other kinds.
    QStringList integrationNames;
};

/// One summary per kind, in the kinds' order, over the brain's whole file tree. A kind the brain
/// has nothing of still has its summary, with zero counts.
Result<QList<ConnectedSource>> computeConnectedSourcesForBrain(StoreContext& context, const BrainItemNew& brain);
/// The same over a brain's tree already loaded.
QList<ConnectedSource> connectedSourcesOf(const BrainFileGraph& graph, const QList<QUuid>& roots);

/// The summary of `type` in `sources`, if any.
const ConnectedSource* connectedSourceOf(const QList<ConnectedSource>& sources, indexing::BrainFileType type);

} // namespace corvane
