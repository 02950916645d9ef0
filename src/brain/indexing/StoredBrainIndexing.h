#pragma once

#include "brain/indexing/IndexingRun.h"
#include "store/Entities.h"

#include <QPointer>

#include <functional>

namespace corvane {

class ObjectStore;

/// Lets the caller change a brain's top-level rows before the run (add what a folder gained since,
/// the rows of a new source); gets the loaded rows and answers the rows to index.
using PrepareRoots = std::function<QList<QUuid>(BrainFileGraph& graph, QList<QUuid> roots)>;

/// The brain controller's entry: loads the brain's rows in a worker's context of the store, runs
/// `indexBrain` over them (the lock, the collection, the triage and the save of the brain's three
/// files), then writes every row's new state and the brain's top-level rows in one save from that
/// context. A run refused or failed writes nothing. Started on the GUI thread (the store's), which
/// also runs `prepare`.
QCoro::Task<Result<IndexingReport>> indexStoredBrain(IndexingRunServices services, IndexingRequest request,
    QPointer<ObjectStore> store, BrainItemNew brain, PrepareRoots prepare = {});

} // namespace corvane
