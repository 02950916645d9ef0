#pragma once

#include "assistant/cards/CardPresentation.h"
#include "assistant/queries/BrainFileQuery.h"
#include "foundation/Observable.h"

#include <QElapsedTimer>
#include <QTimer>

#include <chrono>
#include <memory>
#include <optional>

namespace corvane {
class ObjectStore;
}

namespace corvane::assistant {

/// Where the live card learns a brain's file states and whether an indexing run is on. The counts
/// are read on a worker thread, so `breakdown` and `brainExists` must be safe there.
class IndexingStatusSource
{
public:
    virtual ~IndexingStatusSource();
    virtual bool isIndexing() const = 0;
    virtual BrainFileQuery::Breakdown breakdown(const QString& brainName) const = 0;
    virtual bool brainExists(const QString& brainName) const = 0;
};

/// The program's source: the main store read through a context of the counting thread, and the
/// indexing lock's flag.
class StoreIndexingStatusSource : public IndexingStatusSource
{
public:
    StoreIndexingStatusSource(ObjectStore* store, std::function<bool()> isIndexing);
    bool isIndexing() const override;
    BrainFileQuery::Breakdown breakdown(const QString& brainName) const override;
    bool brainExists(const QString& brainName) const override;

private:
    ObjectStore* m_store;
    std::function<bool()> m_isIndexing;
};

/// Keeps a card's indexing numbers current while it is on screen: counts the brain's files by
/// state, counts again when indexing progresses (at most once per interval, with one trailing
/// count so the last change is never lost) and when the indexing lock is released, and settles
/// once a count saw no run holding the lock. GUI thread.
class AssistantLiveIndexingModel : public ObservableObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds defaultInterval { 1500 };

    /// Without a brain the model never changes.
    AssistantLiveIndexingModel(std::optional<QString> brain, std::shared_ptr<const IndexingStatusSource> source,
        std::chrono::milliseconds interval = defaultInterval, QObject* parent = nullptr);
    ~AssistantLiveIndexingModel() override;

    Published<std::optional<int>> done { this };
    Published<std::optional<int>> total { this };
    Published<bool> settled { this, false };

    std::optional<double> fraction() const;
    LiveCounts counts() const { return { done.get(), total.get(), settled.get() }; }
    const std::optional<QString>& brain() const { return m_brain; }

    /// Starts one count on a worker.
    void refresh();
    /// The shared indexing progress changed: counts now, or once when the interval is over.
    void progressChanged();
    /// The indexing lock was released: the run may be over, so count at once.
    void lockReleased();

    /// Counts started so far (for tests and diagnostics).
    int countsStarted() const { return m_started; }

private:
    void apply(quint64 sequence, BrainFileQuery::NotIndexedSummary summary, bool lockHeld, bool exists);

    std::optional<QString> m_brain;
    std::shared_ptr<const IndexingStatusSource> m_source;
    std::chrono::milliseconds m_interval;
    QElapsedTimer m_sinceLastRefresh;
    QTimer m_trailing;
    quint64 m_nextSequence = 0;
    quint64 m_appliedSequence = 0;
    int m_started = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace corvane::assistant
