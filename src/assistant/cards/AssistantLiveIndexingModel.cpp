#include "assistant/cards/AssistantLiveIndexingModel.h"

#include "foundation/MainThread.h"
#include "foundation/Tasks.h"
#include "store/ObjectStore.h"

#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

namespace corvane::assistant {

IndexingStatusSource::~IndexingStatusSource() = default;

StoreIndexingStatusSource::StoreIndexingStatusSource(ObjectStore* store, std::function<bool()> isIndexing)
    : m_store(store)
    , m_isIndexing(std::move(isIndexing))
{ }

bool StoreIndexingStatusSource::isIndexing() const
{
    return m_isIndexing && m_isIndexing();
}

BrainFileQuery::Breakdown StoreIndexingStatusSource::breakdown(const QString& brainName) const
{
    if (!m_store) {
        return {};
    }
    // A context of this thread: the GUI thread's connection is never shared with a worker.
    std::unique_ptr<StoreContext> context = m_store->newBackgroundContext();
    return BrainFileQuery::statusBreakdown(*context, brainName);
}

bool StoreIndexingStatusSource::brainExists(const QString& brainName) const
{
    if (!m_store) {
        return false;
    }
    std::unique_ptr<StoreContext> context = m_store->newBackgroundContext();
    return BrainFileQuery::brainExists(*context, brainName);
}

AssistantLiveIndexingModel::AssistantLiveIndexingModel(std::optional<QString> brain,
    std::shared_ptr<const IndexingStatusSource> source, std::chrono::milliseconds interval, QObject* parent)
    : ObservableObject(parent)
    , m_brain(std::move(brain))
    , m_source(std::move(source))
    , m_interval(interval)
{
    m_trailing.setSingleShot(true);
    connect(&m_trailing, &QTimer::timeout, this, [this] { refresh(); });
    if (m_brain && m_source) {
        refresh();
    }
}

AssistantLiveIndexingModel::~AssistantLiveIndexingModel()
{
    *m_alive = false;
}

std::optional<double> AssistantLiveIndexingModel::fraction() const
{
    return counts().fraction();
}

void AssistantLiveIndexingModel::refresh()
{
    if (!m_brain || !m_source) {
        return;
    }
    m_trailing.stop();
    m_sinceLastRefresh.start();
    ++m_started;
    const quint64 sequence = ++m_nextSequence;
    const QString brain = *m_brain;
    std::shared_ptr<const IndexingStatusSource> source = m_source;
    QPointer<AssistantLiveIndexingModel> self(this);
    std::shared_ptr<bool> alive = m_alive;
    std::lock_guard submitting(detail::poolHandover());
    workerPool().start([self, alive, sequence, brain, source] {
        {
            std::lock_guard started(detail::poolHandover());
        }
        // The lock is read before counting: a run that ends during the count leaves it unsettled,
        // and the release itself asks for one more count.
        const bool lockHeld = source->isIndexing();
        const BrainFileQuery::NotIndexedSummary summary = BrainFileQuery::summarize(source->breakdown(brain));
        const bool exists = summary.total() > 0 || source->brainExists(brain);
        postToMain(qApp, [self, alive, sequence, summary, lockHeld, exists] {
            if (*alive && self) {
                self->apply(sequence, summary, lockHeld, exists);
            }
        });
    });
}

void AssistantLiveIndexingModel::apply(
    quint64 sequence, BrainFileQuery::NotIndexedSummary summary, bool lockHeld, bool exists)
{
    // Counts may finish out of order; an older one must not overwrite a newer one's numbers.
    if (sequence <= m_appliedSequence) {
        return;
    }
    m_appliedSequence = sequence;
    if (!exists) {
        // A renamed or deleted brain: keep the card's own numbers rather than "0 of 0, Done".
        return;
    }
    const int doneCount = summary.indexedTotal();
    done.set(doneCount);
    total.set(doneCount + summary.notIndexedTotal());
    if (!lockHeld && !settled.get()) {
        settled.set(true);
        m_trailing.stop();
    }
}

void AssistantLiveIndexingModel::progressChanged()
{
    if (!m_brain || !m_source || settled.get()) {
        return;
    }
    const qint64 elapsed = m_sinceLastRefresh.isValid() ? m_sinceLastRefresh.elapsed() : m_interval.count();
    if (elapsed >= m_interval.count()) {
        refresh();
        return;
    }
    if (!m_trailing.isActive()) {
        m_trailing.start(int(m_interval.count() - elapsed));
    }
}

void AssistantLiveIndexingModel::lockReleased()
{
    if (!m_brain || !m_source || settled.get()) {
        return;
    }
    refresh();
}

} // namespace corvane::assistant

#include "moc_AssistantLiveIndexingModel.cpp"
