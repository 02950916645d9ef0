#pragma once

#include "brain/indexing/FilePreviews.h"
#include "brain/indexing/IndexingRun.h"
#include "foundation/TaskThread.h"

#include <QPointer>
#include <QSet>
#include <QString>

#include <coroutine>
#include <deque>
#include <optional>
#include <vector>

namespace corvane {

struct IndexingRun::State
{
    IndexingRunServices services;
    std::shared_ptr<IndexingLease> lease;
    std::shared_ptr<BrainFileGraph> graph;
    IndexingRequest request;
    std::shared_ptr<IndexingReport> report;
    /// The pictures of the files this run indexes; none without a drawer.
    std::shared_ptr<FilePreviews::Run> previews;
    /// Files examined by the collection.
    int examined = 0;
    /// Each local file's top folder, the one the user chose: what opens must lie inside it.
    FileFolders folders;
    /// Why the run stopped early (see `IndexingRun::stoppedBy`); batches not started yet start no more.
    std::optional<AppError> stopped;
    /// The run's files listed as indexed by the last listing of its rows.
    int listedIndexed = 0;
    /// `request.askPasswordsFor` made clean, once the run meets its first PDF; the run's thread only.
    std::optional<QSet<QString>> askPasswordsUnder;
    /// Where the run was made (the GUI thread's application object in the program): the connected
    /// sources' parsers, the sources' change checks and the tokens of connected sources are asked
    /// there, whichever thread the run's own steps resume on. Null off the GUI thread: they are
    /// asked in place.
    QPointer<QObject> home;
};

namespace indexingrun_detail {

/// Awaits every task; they were started when they were made, so they run side by side.
QCoro::Task<void> joinAll(std::vector<QCoro::Task<void>> tasks);

template<typename Item, typename Job> QCoro::Task<void> drainQueue(std::shared_ptr<std::deque<Item>> queue, Job job)
{
    while (!queue->empty()) {
        Item item = queue->front();
        queue->pop_front();
        auto working = job(item);
        co_await std::move(working);
    }
}

/// Runs `job(item)` for every item with at most `limit` at a time. GUI thread.
template<typename Item, typename Job> QCoro::Task<void> forEachLimited(QList<Item> items, int limit, Job job)
{
    auto queue = std::make_shared<std::deque<Item>>(items.begin(), items.end());
    std::vector<QCoro::Task<void>> workers;
    for (int i = 0; i < std::max(1, limit) && i < int(items.size()); ++i) {
        workers.push_back(drainQueue<Item, Job>(queue, job));
    }
    auto joining = joinAll(std::move(workers));
    co_await std::move(joining);
}

/// The task `make()` gives, run where the run's GUI-bound services live (see `State::home`);
/// resumes the caller on its own thread.
template<typename Make> auto atHome(const IndexingRun::State& state, Make make)
{
    return runOnThreadOf(state.home.data(), std::move(make));
}

/// What a file that is gone and was taken out of the index says when it may not be synchronised.
inline const QString goneFileText = QStringLiteral("The file no longer exists.");

void setStatus(BrainFiles& row, indexing::FileLoadedType status);
/// A file that is gone and whose chunks were already taken out: nothing is left to do for it.
bool isRemovedAlready(const BrainFiles& row);
indexing::FileLoadedType statusOf(const BrainFiles& row);

} // namespace indexingrun_detail

} // namespace corvane
