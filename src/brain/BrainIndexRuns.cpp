#include "brain/BrainIndexRuns.h"

#include "brain/BrainFileGraph.h"
#include "brain/BrainFileHub.h"
#include "brain/BrainFileMerge.h"
#include "brain/BrainFileQueries.h"
#include "brain/BrainItemHub.h"
#include "brain/BrainSelection.h"
#include "brain/IndexingSessions.h"
#include "brain/indexing/FileTypeRules.h"
#include "brain/indexing/IndexingHub.h"
#include "brain/indexing/StoredBrainIndexing.h"
#include "foundation/DebugLog.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "store/ObjectStore.h"
#include "store/StoreValue.h"

#include <QSet>

#include <utility>

namespace corvane {

namespace brain_index_runs_detail {

/// The brain's top level once `added` (the rows of `withAdded` that `existing` lacks) is merged
/// in: a source added again is one row, its own, with the new listing merged into it, never a
/// second row of the same path.
QList<QUuid> mergeAddedRows(BrainFileGraph& graph, const QList<QUuid>& existing, const QList<QUuid>& withAdded)
{
    const QSet<QUuid> before(existing.cbegin(), existing.cend());
    QList<QUuid> kept;
    QList<QUuid> added;
    for (const QUuid& row : withAdded) {
        (before.contains(row) ? kept : added).append(row);
    }
    if (added.isEmpty()) {
        return withAdded;
    }
    // A file added again that the brain holds inside one of its folders is that file: a second
    // row of its own would stay "not indexed" for good, its chunks being the folder's file's.
    QSet<QString> nested;
    const QSet<QUuid> topLevel(kept.cbegin(), kept.cend());
    for (const QUuid& leaf : BrainFileHub::getAllFile(graph, kept)) {
        if (!topLevel.contains(leaf)) {
            nested.insert(graph.path(leaf));
        }
    }
    if (!nested.isEmpty()) {
        added.removeIf([&](const QUuid& row) { return graph.row(row).isFile && nested.contains(graph.path(row)); });
    }
    QSet<QString> processedPaths;
    return BrainFileHub::mergeBrainFiles(graph, kept, added, processedPaths);
}

} // namespace brain_index_runs_detail

BrainIndexRuns::BrainIndexRuns(BrainIndexRunServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
{ }

bool BrainIndexRuns::isLockHeld() const
{
    return m_services.indexing && m_services.indexing->hub && m_services.indexing->hub->isAcquired();
}

double BrainIndexRuns::fraction(qsizetype done, qsizetype total)
{
    return total > 0 ? double(done) / double(total) : 0.0;
}

QCoro::Task<IndexingStartOutcome> BrainIndexRuns::reindexBrain(
    QUuid objectId, std::optional<ModelPreference> newModel, std::function<void(IndexingStartOutcome)> onOutcome)
{
    const auto refuse = [this, &onOutcome](const QString& reason) {
        m_services.host->showProblem(reason);
        const IndexingStartOutcome refused = IndexingStartOutcome::rejected(reason);
        if (onOutcome) {
            onOutcome(refused);
        }
        return refused;
    };
    std::optional<BrainItemNew> target = m_services.host->storedBrain(objectId);
    if (!target || !m_services.indexing || !m_services.store) {
        co_return refuse(BrainSelection::brainNotLoadedMessage);
    }
    if (target->sharedByOther) {
        co_return refuse(IndexingStartOutcome::sharedByOtherReason);
    }
    const std::shared_ptr<IndexingHub> hub = m_services.indexing->hub;
    if (!hub || hub->isAcquired()) {
        co_return refuse(IndexingStartOutcome::lockHeldReason);
    }
    const std::optional<QUuid> selected = m_services.host->selectedBrain();
    if (!selected || *selected != objectId) {
        m_services.host->select(objectId);
    }
    if (newModel) {
        target->previousModel = target->model;
        target->model = newModel->model;
        target->provider = newModel->provider;
        m_services.store->viewContext().update(*target);
    }

    StoreContext& context = m_services.store->viewContext();
    QList<QUuid> roots;
    Result<BrainFileGraph> loaded = BrainFileGraph::loadBrain(context, *target, roots);
    if (!loaded) {
        co_return refuse(loaded.error().message());
    }
    BrainFileGraph& graph = *loaded;
    // Every row that holds vectors of the old model is marked; rows that never indexed are
    // taken again by the run anyway. The times go too, so no source judges a row unchanged.
    QSet<QUuid> seen;
    QList<QUuid> pending = roots;
    while (!pending.isEmpty()) {
        const QUuid key = pending.takeLast();
        if (!graph.contains(key) || seen.contains(key)) {
            continue;
        }
        seen.insert(key);
        pending.append(graph.children(key).value_or(QList<QUuid>()));
        const BrainFiles& row = graph.row(key);
        if (!row.isFile) {
            continue;
        }
        if (row.isLoaded == brainfile::indexed || row.isLoaded == brainfile::partiallyIndexed) {
            BrainFiles& changed = graph.edit(key);
            changed.isLoaded = brainfile::updatedIndex;
            changed.md5Data.reset();
            changed.updateTime.reset();
        }
    }
    if (Result<void> committed = graph.commit(context, roots); !committed) {
        context.rollback();
        co_return refuse(committed.error().message());
    }
    if (Result<void> saved = context.save(); !saved) {
        context.rollback();
        co_return refuse(saved.error().message());
    }
    // The same reduction the run makes of the name it is given, so the folder dropped is the one
    // the run writes.
    const QString folderName
        = BrainItemHub::removeSpecialCharsFromString(target->safeName.value_or(target->name.value_or(QString())));
    if (const std::shared_ptr<IndexingSessions> sessions = hub->services().sessions) {
        if (Result<void> dropped = sessions->dropIndex(folderName); !dropped) {
            co_return refuse(dropped.error().message());
        }
    }
    trackLog(QStringLiteral("Brain.Reindex"));
    IndexingRowsAdd addRows = [](const BrainItemNew&, BrainFileGraph&, QList<QUuid>& roots) {
        return roots.isEmpty() ? IndexingStartOutcome::nothingIndexable(IndexingStartOutcome::nothingReadableReason)
                               : IndexingStartOutcome::started(0);
    };
    auto indexing = index(m_services.host->selectedBrain(), std::move(addRows), std::move(onOutcome));
    co_return co_await std::move(indexing);
}

QCoro::Task<bool> BrainIndexRuns::needsRebuild(QUuid objectId)
{
    const std::optional<BrainItemNew> target = m_services.host->storedBrain(objectId);
    const std::shared_ptr<IndexingSessions> sessions
        = m_services.indexing && m_services.indexing->hub ? m_services.indexing->hub->services().sessions : nullptr;
    if (!target || !sessions) {
        co_return false;
    }
    const QString folderName
        = BrainItemHub::removeSpecialCharsFromString(target->safeName.value_or(target->name.value_or(QString())));
    const ModelPreference preference { target->provider.value_or(QString()), target->model.value_or(QString()) };
    auto checking
        = offload([sessions, folderName, preference] { return sessions->needsRebuild(folderName, preference); });
    co_return co_await std::move(checking);
}

QCoro::Task<IndexingStartOutcome> BrainIndexRuns::index(std::optional<QUuid> objectId, IndexingRowsAdd addRows,
    std::function<void(IndexingStartOutcome)> onOutcome, QStringList askPasswordsFor)
{
    bool told = false;
    const auto tell = [&told, &onOutcome](IndexingStartOutcome outcome) {
        if (!told && onOutcome) {
            onOutcome(outcome);
        }
        told = true;
        return outcome;
    };
    const auto showProblem = [this](const QString& message) {
        m_services.host->showProblem(message);
    };
    const auto warn = [this](const QString& message) {
        m_services.host->warn(message);
    };
    const std::optional<BrainItemNew> target = objectId ? m_services.host->storedBrain(*objectId) : std::nullopt;
    if (!target || !m_services.indexing || !m_services.store) {
        co_return tell(IndexingStartOutcome::rejected(BrainSelection::brainNotLoadedMessage));
    }
    if (target->sharedByOther) {
        showProblem(QStringLiteral("You can't add data to this brain as it is shared by another user."));
        co_return tell(IndexingStartOutcome::rejected(IndexingStartOutcome::sharedByOtherReason));
    }
    // Requests are refused, never queued, while any brain holds the lock. The user is told on the
    // window: files picked in a chooser that has closed would otherwise vanish without a word (the
    // example brain's pages are still being read when a new user adds their first files).
    if (m_services.indexing->hub && m_services.indexing->hub->isAcquired()) {
        showProblem(IndexingStartOutcome::lockHeldReason);
        warn(IndexingStartOutcome::lockHeldReason);
        co_return tell(IndexingStartOutcome::rejected(IndexingStartOutcome::lockHeldReason));
    }

    IndexingRequest request;
    request.brainId = storecodec::uuidText(target->brainId.value_or(target->objectId));
    // The run finds the brain's folder by reducing the name it is given; the stored folder name is
    // already unique, where two brains' display names may reduce alike.
    request.brainName = target->safeName.value_or(target->name.value_or(QString()));
    request.embedding = { target->provider.value_or(QString()), target->model.value_or(QString()) };
    if (modelPreference::isBM25Only(request.embedding)) {
        request.batchSize = 25;
    }
    request.askPasswordsFor = std::move(askPasswordsFor);
    std::optional<IndexingStartOutcome> collected;
    // The rows are added on the worker that loaded them, under the run's lock; the outcome is told
    // from here once they are, while the run itself goes on.
    PrepareRoots prepare = [addRows = std::move(addRows), brain = *target, &collected](
                               BrainFileGraph& graph, QList<QUuid> roots) -> QList<QUuid> {
        const QList<QUuid> existing = roots;
        collected = addRows(brain, graph, roots);
        return brain_index_runs_detail::mergeAddedRows(graph, existing, roots);
    };
    const auto prepared = [&collected, &tell] {
        if (collected) {
            tell(*collected);
        }
    };

    // The run's top-level rows as the worker that wrote them holds them: read back from the store
    // they cost another worker's read after the save, 7 ms a thousand rows, while the user waits.
    auto written = std::make_shared<std::optional<QList<BrainFiles>>>();
    SavedRows keepTopLevel = [written](const BrainFileGraph& graph, const QList<QUuid>& roots) {
        *written = topLevelRows(graph, roots);
    };

    QPointer<BrainIndexRuns> self(this);
    isLoading.set(true);
    brainIndexProgress.set(0.0);
    auto run = indexStoredBrain(
        *m_services.indexing, request, m_services.store, *target, prepare, prepared, std::move(keepTopLevel));
    Result<IndexingReport> report = co_await std::move(run);
    if (!self) {
        co_return collected.value_or(IndexingStartOutcome::rejected(BrainSelection::brainNotLoadedMessage));
    }
    isLoading.set(false);
    if (!report) {
        const bool busy
            = report.error().domain() == indexingErrorDomain && report.error().code() == int(IndexingError::Busy);
        const QString reason = busy ? IndexingStartOutcome::lockHeldReason : report.error().message();
        showProblem(reason);
        if (busy) {
            warn(IndexingStartOutcome::lockHeldReason);
        } else {
            // Said where the add was shown: the progress that was there goes with the run.
            const bool saveFailed = report.error().domain() == indexingErrorDomain
                && report.error().code() == int(IndexingError::SaveFailed);
            m_services.host->fail(saveFailed
                    ? QStringLiteral("Adding to %1 stopped. %2").arg(target->name.value_or(QString()), reason)
                    : reason);
        }
        print("Indexing did not run: ", report.error());
        co_return tell(collected && collected->kind == IndexingStartOutcome::Kind::NothingIndexable
                ? *collected
                : IndexingStartOutcome::rejected(reason));
    }
    // The run's new top-level rows came with its save, before anything tells of the run's end, so
    // the report and the listing still change in one turn.
    const std::optional<QList<BrainFiles>> top = std::move(*written);
    const qsizetype dealtWith = report->indexed + report->failed + report->skipped + report->removed;
    brainIndexProgress.set(fraction(dealtWith, dealtWith));
    lastReport.set(*report);
    m_services.host->ended(*target, *report, top);
    IndexingStartOutcome outcome
        = collected.value_or(IndexingStartOutcome::nothingIndexable(IndexingStartOutcome::nothingReadableReason));
    if (outcome.kind == IndexingStartOutcome::Kind::Started) {
        outcome.ran = IndexingStartOutcome::RunCounts { report->indexed, report->failed };
    }
    co_return tell(outcome);
}

} // namespace corvane

#include "moc_BrainIndexRuns.cpp"
