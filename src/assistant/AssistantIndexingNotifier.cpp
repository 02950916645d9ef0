/*
 * Matches ended indexing runs with the chat threads that wait for them, whichever of the two is
 * reported first. Each end gets a running number and is remembered per brain, so a wait registered
 * late can tell that its run is already over. A matched wait is removed from the list, the brain's
 * file counts are read from the store, and the done text is posted as a notice. The list and the
 * numbers share one mutex, which is released before the store is read or the notice is posted.
 */
#include "assistant/AssistantIndexingNotifier.h"
#include "foundation/CountText.h"

#include "foundation/NotificationCenter.h"
#include "store/ObjectStore.h"

#include <QVariantMap>

namespace corvane::assistant {

AssistantIndexingNotifier::AssistantIndexingNotifier(ObjectStore* store, std::shared_ptr<NotificationCenter> notices)
    : m_store(store)
    , m_notices(std::move(notices))
{ }

quint64 AssistantIndexingNotifier::runsEnded() const
{
    QMutexLocker locker(&m_lock);
    return m_runsEnded;
}

void AssistantIndexingNotifier::expectCompletion(
    const QString& brainName, const QUuid& thread, std::optional<quint64> endedBefore)
{
    {
        QMutexLocker locker(&m_lock);
        m_pending.removeIf(
            [&brainName](const PendingRun& run) { return run.brainName.compare(brainName, Qt::CaseInsensitive) == 0; });
        // A small run may be over before the action that started it has handed back its reply;
        // its end was heard with no one waiting, so the thread is told now instead of never.
        const bool alreadyEnded = endedBefore && m_lastEnd.value(brainName.toLower(), 0) > *endedBefore;
        // Say four runs had ended before the action and this brain's run then ended as number 5: 5
        // > 4, so the thread is told now. An end numbered 4 or lower belongs to an older run, and
        // a brain with no recorded end yields 0, so both leave the thread waiting.
        if (!alreadyEnded) {
            m_pending.append(PendingRun { brainName, thread });
            return;
        }
    }
    // Called after the block above has released the lock. QMutex is not recursive, so a receiver
    // of the notice that called back into this object would otherwise deadlock.
    tellDone(PendingRun { brainName, thread });
}

// Takes the lock itself, so a caller must not hold it. The entry is removed as it is returned, so
// one wait is answered once.
std::optional<AssistantIndexingNotifier::PendingRun> AssistantIndexingNotifier::consumePending(const QString& brainName)
{
    QMutexLocker locker(&m_lock);
    for (qsizetype i = 0; i < m_pending.size(); ++i) {
        if (m_pending.at(i).brainName.compare(brainName, Qt::CaseInsensitive) == 0) {
            return m_pending.takeAt(i);
        }
    }
    return std::nullopt;
}

void AssistantIndexingNotifier::indexingRunEnded(const QString& brainName)
{
    {
        // The end is recorded before the waiting threads are searched. A wait registered between
        // the two steps sees the new number and is told at once, so it is not lost.
        QMutexLocker locker(&m_lock);
        m_lastEnd.insert(brainName.toLower(), ++m_runsEnded);
    }
    if (const std::optional<PendingRun> run = consumePending(brainName)) {
        tellDone(*run);
    }
}

void AssistantIndexingNotifier::tellDone(const PendingRun& run)
{
    BrainFileQuery::NotIndexedSummary summary;
    if (m_store) {
        // A context of its own: the run's last writes are read as saved, not as the view has them.
        std::unique_ptr<StoreContext> context = m_store->newBackgroundContext();
        summary = BrainFileQuery::summarize(BrainFileQuery::statusBreakdown(*context, run.brainName));
    }
    if (m_notices) {
        m_notices->post(assistantIndexingRunDone,
            QVariantMap { { QStringLiteral("thread"), QVariant::fromValue(run.thread) },
                { QStringLiteral("brain"), run.brainName },
                { QStringLiteral("text"), doneMessage(run.brainName, summary) } });
    }
}

// With 7 files indexed and 3 failed the text says "7 of 10 indexed; 3 couldn't be indexed" and
// names the question that explains why. A brain with no counted files gets the short sentence
// without numbers.
QString AssistantIndexingNotifier::doneMessage(const QString& brain, const BrainFileQuery::NotIndexedSummary& summary)
{
    const int indexed = summary.indexedTotal();
    const int failed = summary.notIndexedTotal();
    const int total = indexed + failed;
    const QString name = QStringLiteral("**") + brain + QStringLiteral("**");
    if (total < 1) {
        return name + QStringLiteral(" finished indexing.");
    }
    if (failed > 0) {
        return name + QStringLiteral(" finished indexing - ") + QString::number(indexed) + QStringLiteral(" of ")
            + QString::number(total) + QStringLiteral(" indexed; ") + QString::number(failed)
            + QStringLiteral(" couldn't be indexed. Ask \"status of ") + brain + QStringLiteral("\" for the why.");
    }
    // A single file drops the word "all".
    return QStringLiteral("✅ ") + name + QStringLiteral(" finished indexing - ")
        + (total == 1 ? QString() : QStringLiteral("all ")) + countText(total, QStringLiteral("file"))
        + QStringLiteral(" indexed. Ask me anything from it.");
}

QList<chat::HappyChip> AssistantIndexingNotifier::doneChips(const QString& brain)
{
    const QString what = QStringLiteral("What's in ") + brain + QStringLiteral("?");
    return { { what, what }, { QStringLiteral("Status of ") + brain, QStringLiteral("status of ") + brain } };
}

} // namespace corvane::assistant
