#include "assistant/queries/BrainOperations.h"

#include "foundation/FirstOutcome.h"
#include "foundation/Tasks.h"

namespace corvane {

BrainOperations::~BrainOperations() = default;

namespace {

using FirstReport = FirstOutcome<IndexingStartOutcome>;

// A run that ends without having reported has still said how it went: its end answers the wait.
QCoro::Task<void> offerRunEnd(QCoro::Task<IndexingStartOutcome> run, std::shared_ptr<FirstReport> first)
{
    IndexingStartOutcome ended = co_await std::move(run);
    first->offer(std::move(ended));
}

} // namespace

QCoro::Task<std::optional<IndexingStartOutcome>> awaitFirstReport(std::shared_ptr<BrainOperations> operations,
    BrainItemNew brain, QStringList paths, bool reindex, std::chrono::milliseconds limit)
{
    std::shared_ptr<FirstReport> first = FirstReport::make();
    std::function<void(IndexingStartOutcome)> report = [first](IndexingStartOutcome outcome) {
        first->offer(std::move(outcome));
    };
    QCoro::Task<IndexingStartOutcome> run = reindex
        ? operations->reindex(std::move(brain), std::move(report))
        : operations->startIndexing(std::move(brain), std::move(paths), std::move(report));
    detach(offerRunEnd(std::move(run), first), QStringLiteral("Indexing run"));
    auto waiting = FirstReport::awaitFor(first, limit);
    co_return co_await std::move(waiting);
}

} // namespace corvane
