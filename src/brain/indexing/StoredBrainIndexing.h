#pragma once

#include "brain/indexing/IndexingRun.h"
#include "store/Entities.h"

#include <QPointer>

#include <functional>

namespace corvane {

class ObjectStore;

/// Lets the caller change a brain's top-level rows before the run (add what a folder gained since,
/// the rows of a new source); gets the loaded rows and answers the rows to index. It runs on the
/// worker that loaded them (adding thousands of rows would hold the window), so it touches only
/// what it captured and the rows.
using PrepareRoots = std::function<QList<QUuid>(BrainFileGraph& graph, QList<QUuid> roots)>;

/// A run's outcome in the rows: every folder's state derived from its files, then every row's
/// state and the brain's top-level rows in one save of `context`. Meant for a lease's `whileHeld`
/// step (on the saving worker, in a context made for it), so the next holder of the lock reads
/// rows that agree with the brain's three files. A failed save is rolled back. Without
/// `writeRoots` the brain's top-level rows are left as the store has them.
/// How many rows `saveIndexedRows` holds queued at once.
inline constexpr qsizetype rowsPerWrittenPiece = 512;

Result<void> saveIndexedRows(StoreContext& context, BrainFileGraph& graph, const BrainItemNew& brain,
    const QList<QUuid>& roots, bool writeRoots = true);

/// Called on the saving worker once the rows are written, with the rows and the brain's top-level
/// rows as saved: what a caller would otherwise read back from the store, row by row, to show them.
using SavedRows = std::function<void(const BrainFileGraph& graph, const QList<QUuid>& roots)>;

/// The brain's top-level rows as the store lists them after a save of `roots`: in their order, each
/// once, the ones without a row left out.
QList<BrainFiles> topLevelRows(const BrainFileGraph& graph, const QList<QUuid>& roots);

/// The brain controller's entry: takes the lock for the brain, loads its rows in a worker's context
/// of the store, runs over them (the collection, the triage and the save of the brain's three
/// files), then, still under the lock, derives every folder's state and writes every row's new
/// state and the brain's top-level rows in one save from a worker's context. A run refused or
/// failed writes nothing. Started on the GUI thread (the store's); `prepared` runs there once
/// `prepare` has, before the run goes on; `saved` is told of the rows once they are written.
QCoro::Task<Result<IndexingReport>> indexStoredBrain(IndexingRunServices services, IndexingRequest request,
    QPointer<ObjectStore> store, BrainItemNew brain, PrepareRoots prepare = {}, std::function<void()> prepared = {},
    SavedRows saved = {});

} // namespace corvane
