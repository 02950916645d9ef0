#pragma once

#include "brain/BrainViewModel.h"
#include "foundation/Result.h"
#include "store/Entities.h"

#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace corvane {

/// What the assistant asks of the brain controller and the indexing lock. One seam, so that the
/// actions run against the real controller in the program and against a double in tests.
class BrainOperations
{
public:
    virtual ~BrainOperations();

    /// Whether any brain holds the indexing lock right now.
    virtual bool isIndexing() const = 0;
    /// Removes the brain with its files, threads and index folder; an error when any of it failed.
    virtual Result<void> removeBrain(const BrainItemNew& brain) = 0;
    /// Removes these files' chunks and records together under the indexing lock, or changes nothing.
    virtual Result<void> removeFiles(const BrainItemNew& brain, const QStringList& paths) = 0;
    /// Adds the paths to the brain and starts indexing; `onOutcome` hears the first report.
    virtual QCoro::Task<IndexingStartOutcome> startIndexing(
        BrainItemNew brain, QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome)
        = 0;
    /// Indexes the brain's files again (nothing added): new, changed and failed files; a brain
    /// whose index no longer matches its files is dropped and rebuilt whole. Resolves when the run
    /// ends; `onOutcome` hears at once whether it started, or why not.
    virtual QCoro::Task<IndexingStartOutcome> reindex(
        BrainItemNew brain, std::function<void(IndexingStartOutcome)> onOutcome)
        = 0;
    /// Turns auto-sync of the brain on or off, saved in one transaction.
    virtual Result<void> setAutoSync(const BrainItemNew& brain, bool enabled) = 0;
};

/// Why a run is said not to have started when its first report did not come in time.
inline const QString indexingNotStartedYetReason
    = QStringLiteral("indexing didn't start yet - check again in a moment.");

/// Starts a run on `operations` (the brain indexed again when `reindex`, else `paths` added) and
/// waits for its first report, or for its end when it ends without one, for at most `limit`. The
/// run goes on after the wait: its end is the indexing-done notices' business. None when nothing
/// came in time, which the caller must say rather than claim a run that may not exist.
QCoro::Task<std::optional<IndexingStartOutcome>> awaitFirstReport(std::shared_ptr<BrainOperations> operations,
    BrainItemNew brain, QStringList paths, bool reindex, std::chrono::milliseconds limit);

} // namespace corvane
