/*
 * Follows redaction counts from increment, where they gather in memory per brain, through a flush
 * after a quiet period, into one SQLite row per brain, and back out as single or summed
 * statistics. Most tests move a manual clock and call flush or flushIfDue themselves, so they need
 * no real waiting. The later ones cover threads, failed writes and the end of a manager's life,
 * where a timer or a worker may still be busy; those that rely on the timer also run the event
 * loop.
 */
#include "redaction/RedactionStats.h"
#include "foundation/Sqlite.h"
#include "platform/Clock.h"
#include "testing/AsyncTestSupport.h"

#include "QtPrinters.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QCoro/QCoroTask>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <condition_variable>
#include <thread>

using namespace corvane;
using namespace std::chrono_literals;

namespace redaction_redaction_stats_test {

// The store's file lies in dir, and manager takes both store and clock, so these members must stay
// in this order. The clock moves only when a test advances it, which makes the five-second quiet
// period exact.
class RedactionStatsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    std::shared_ptr<SqliteRedactionStatsStore> store
        = std::make_shared<SqliteRedactionStatsStore>(dir.path() + u"/main.sqlite"_qs);
    std::shared_ptr<ManualClock> clock = std::make_shared<ManualClock>();
    RedactionStatsManager manager { store, clock, 5s };
    const QUuid brainA = QUuid::createUuid();
    const QUuid brainB = QUuid::createUuid();

    // Returns a default record when the brain has no row; callers recognise that by its null
    // brainId.
    RedactionStatsRecord recordOf(const QUuid& brain)
    {
        auto records = store->all();
        EXPECT_TRUE(records);
        for (const auto& r : records.value()) {
            if (r.brainId == brain) {
                return r;
            }
        }
        return {};
    }
};

TEST_F(RedactionStatsTest, EmptyCountsScheduleNothing)
{
    // An empty set of counts must not start a quiet period, or a flush would follow with nothing
    // to write.
    manager.increment(brainA, {});
    EXPECT_FALSE(manager.hasPending());
}

TEST_F(RedactionStatsTest, DebounceFlushesOnceAfterTheQuietPeriodWithSummedTotals)
{
    // Each increment restarts the wait. The last one happens at 2s and the loop ends at 3s, so one
    // second of quiet has passed by then.
    for (int i = 0; i < 3; ++i) {
        manager.increment(brainA, { { PIIEntityType::email, 1 }, { PIIEntityType::person, 2 } });
        clock->advance(1s);
        manager.flushIfDue();
        EXPECT_TRUE(manager.hasPending()) << "a count less than five seconds ago postpones the flush";
    }
    // That makes 4.9s of quiet, just under the limit; the next 200ms bring it to 5.1s and the
    // flush becomes due.
    clock->advance(3900ms);
    manager.flushIfDue();
    EXPECT_TRUE(manager.hasPending());
    clock->advance(200ms);
    manager.flushIfDue();
    EXPECT_FALSE(manager.hasPending());

    const RedactionStatsRecord r = recordOf(brainA);
    // Three rounds of one email and two persons: 3 + 6 = 9, written by a single flush.
    EXPECT_EQ(r.totalRedactions, 9);
    EXPECT_EQ(r.categoryCounts, (RedactionCategoryCounts { { u"email"_qs, 3 }, { u"person"_qs, 6 } }));
    EXPECT_EQ(r.docsProcessedLocally, 0);
    EXPECT_EQ(r.lastRedactionDate, clock->now());
    EXPECT_EQ(r.createdAt, clock->now());
}

TEST_F(RedactionStatsTest, LaterFlushesAddToTheRecordAndZeroCountsCreateKeys)
{
    manager.increment(brainA, { { PIIEntityType::email, 2 } });
    manager.flush();
    const QDateTime created = clock->now();
    clock->advance(1h);
    // A count of zero still creates its category in the record but adds nothing to the total,
    // which is 2 + 3 = 5.
    manager.increment(brainA, { { PIIEntityType::email, 3 }, { PIIEntityType::creditCard, 0 } });
    manager.flush();
    const RedactionStatsRecord r = recordOf(brainA);
    EXPECT_EQ(r.categoryCounts, (RedactionCategoryCounts { { u"email"_qs, 5 }, { u"creditCard"_qs, 0 } }));
    EXPECT_EQ(r.totalRedactions, 5);
    // The creation date stays that of the first flush, while the last redaction date moves on by
    // the hour.
    EXPECT_EQ(r.createdAt, created);
    EXPECT_EQ(r.lastRedactionDate, clock->now());
}

TEST_F(RedactionStatsTest, ForgettingABrainDropsItsRecordAndPendingCountsOnly)
{
    manager.increment(brainA, { { PIIEntityType::email, 2 } });
    manager.increment(brainB, { { PIIEntityType::phone, 1 } });
    manager.flush();
    // Both brains now have a stored row as well as a pending count, so forgetting one has to clear
    // two places and leave the other brain's two alone.
    manager.increment(brainA, { { PIIEntityType::email, 1 } });
    manager.increment(brainB, { { PIIEntityType::phone, 1 } });

    ASSERT_TRUE(manager.forget(brainA));
    // If forget left the pending email behind, this flush would create the row again.
    manager.flush();
    EXPECT_EQ(recordOf(brainA).brainId, QUuid()) << "no record, and nothing pending wrote it back";
    EXPECT_EQ(recordOf(brainB).totalRedactions, 2);
    EXPECT_TRUE(manager.forget(QUuid::createUuid())) << "a brain without statistics";
}

TEST_F(RedactionStatsTest, AggregateSumsAllBrains)
{
    // Before any count is stored the sum equals the empty value; waitFor runs an event loop until
    // the coroutine is done.
    EXPECT_EQ(QCoro::waitFor(manager.aggregatedStats()), AggregatedRedactionStats::empty());
    manager.increment(brainA, { { PIIEntityType::email, 2 } });
    manager.flush();
    clock->advance(1min);
    manager.increment(brainB, { { PIIEntityType::email, 3 }, { PIIEntityType::person, 1 } });
    manager.flush();
    const AggregatedRedactionStats total = QCoro::waitFor(manager.aggregatedStats());
    EXPECT_EQ(total.categoryCounts, (RedactionCategoryCounts { { u"email"_qs, 5 }, { u"person"_qs, 1 } }));
    EXPECT_EQ(total.totalRedactions, 6);
    EXPECT_EQ(total.brainCount, 2);
    // The newest date of all the brains wins, here that of the second flush, one minute after the
    // first.
    EXPECT_EQ(total.lastRedactionDate, clock->now());

    const auto [counts, sum] = QCoro::waitFor(manager.stats(brainB));
    EXPECT_EQ(sum, 4);
    // An unknown brain yields no categories and zero, not an error.
    const auto [none, zero] = QCoro::waitFor(manager.stats(QUuid::createUuid()));
    EXPECT_TRUE(none.isEmpty());
    EXPECT_EQ(zero, 0);
}

TEST_F(RedactionStatsTest, AggregateIgnoresMissingDatesAndUndecodableCounts)
{
    // The totals are summed from each record's own fields, 2 + 3 = 5, even though the second
    // record lists no categories. The missing date is skipped and does not displace the one that
    // exists.
    AggregatedRedactionStats total = AggregatedRedactionStats::of({
        { brainA, {}, 2, 1, std::nullopt, { { u"email"_qs, 2 } } },
        { brainB, {}, 3, 0, QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC), {} },
    });
    EXPECT_EQ(total.totalRedactions, 5);
    EXPECT_EQ(total.docsProcessedLocally, 1);
    EXPECT_EQ(total.lastRedactionDate, QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));

    // A record whose counts were damaged still counts in the totals.
    auto db = sqlite::Database::open(dir.path() + u"/main.sqlite"_qs);
    manager.increment(brainA, { { PIIEntityType::email, 1 } });
    manager.flush();
    // Without a WHERE clause this damages every row, here just the one of brainA. The total has a
    // column of its own and so survives at 1.
    ASSERT_TRUE(db.value().exec(u"UPDATE redaction_stats SET category_counts = 'garbage'"_qs));
    const AggregatedRedactionStats stored = QCoro::waitFor(manager.aggregatedStats());
    EXPECT_TRUE(stored.categoryCounts.isEmpty());
    EXPECT_EQ(stored.totalRedactions, 1);
}

TEST_F(RedactionStatsTest, ConcurrentFlushesNeitherLoseNorDuplicateCounts)
{
    // Two managers over the same file stand for two unordered flushes of separate contexts.
    RedactionStatsManager other { std::make_shared<SqliteRedactionStatsStore>(dir.path() + u"/main.sqlite"_qs), clock,
        5s };
    constexpr int rounds = 25;
    // Each thread has its own manager and store object, so the counts meet only in the file.
    // Flushing in every round makes the writes overlap as often as possible; adding in separate,
    // unprotected read and write steps would lose some.
    auto work = [this](RedactionStatsManager* m) {
        for (int i = 0; i < rounds; ++i) {
            m->increment(brainA, { { PIIEntityType::email, 1 } });
            m->increment(brainB, { { PIIEntityType::phone, 2 } });
            m->flush();
        }
    };
    std::thread first(work, &manager);
    std::thread second(work, &other);
    first.join();
    second.join();
    auto records = store->all();
    ASSERT_TRUE(records);
    EXPECT_EQ(records.value().size(), 2) << "one row per brain";
    // Two managers times 25 rounds gives 50 emails; with two phones per round the other brain
    // reaches 100.
    EXPECT_EQ(recordOf(brainA).totalRedactions, 2 * rounds);
    EXPECT_EQ(recordOf(brainB).categoryCounts.value(u"phone"_qs), 4 * rounds);
}

TEST_F(RedactionStatsTest, FailedWriteKeepsTheCounts)
{
    // SQLite does not create missing folders, so the database cannot be opened and the write
    // fails. The counts have to stay pending for a later attempt.
    RedactionStatsManager broken {
        std::make_shared<SqliteRedactionStatsStore>(dir.path() + u"/no/such/folder/x.sqlite"_qs), clock, 5s
    };
    broken.increment(brainA, { { PIIEntityType::email, 4 } });
    broken.flush();
    EXPECT_TRUE(broken.hasPending());
}

TEST_F(RedactionStatsTest, PendingCountsAreWrittenWhenTheManagerGoes)
{
    {
        // The clock does not move in this block and nothing calls flush, so the row can only come
        // from the manager's destruction.
        RedactionStatsManager shortLived { store, clock, 5s };
        shortLived.increment(brainB, { { PIIEntityType::iban, 1 } });
    }
    EXPECT_EQ(recordOf(brainB).totalRedactions, 1);
}

// The redactor that holds the manager can be let go last on a worker a send awaited: its timer,
// started on the GUI thread, must neither be stopped from the worker nor fire afterwards.
TEST_F(RedactionStatsTest, AManagerLetGoOnAWorkerLeavesNoTimerBehind)
{
    // Static because a Qt message handler is a plain function pointer and its lambda can capture
    // nothing. Cleared in case the test is repeated within one process.
    static QStringList warnings;
    warnings.clear();
    const QtMessageHandler previous
        = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString& m) { warnings << m; });
    auto shortLived = std::make_shared<RedactionStatsManager>(store, clock, 20ms);
    shortLived->increment(brainB, { { PIIEntityType::iban, 1 } });
    // The only reference is moved into the lambda, so the reset destroys the manager on the worker
    // thread.
    std::thread worker([held = std::move(shortLived)]() mutable { held.reset(); });
    worker.join();
    // Well beyond the 20ms period, so a timer left behind would get its chance to fire while
    // events are processed.
    QDeadlineTimer settle(150);
    while (!settle.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    qInstallMessageHandler(previous);
    EXPECT_EQ(warnings.filter(u"Timers cannot"_qs), QStringList {});
    EXPECT_EQ(recordOf(brainB).totalRedactions, 1);
}

/// A store whose writes wait at a gate until the test opens it.
class GatedStatsStore : public RedactionStatsStore
{
public:
    Result<void> add(const QHash<QUuid, RedactionCategoryCounts>& batch, const QDateTime&) override
    {
        // Waiting on the condition releases the mutex, so hasStarted and openGate can still take
        // it while a write is held here. Once open, the gate stays open for later writes.
        std::unique_lock lock(mutex);
        started = true;
        gateChanged.wait(lock, [this] { return open; });
        batches.append(batch);
        return {};
    }
    Result<QList<RedactionStatsRecord>> all() const override { return QList<RedactionStatsRecord> {}; }
    Result<void> remove(const QUuid&) override { return {}; }

    void openGate()
    {
        std::lock_guard lock(mutex);
        open = true;
        gateChanged.notify_all();
    }
    bool hasStarted() const
    {
        std::lock_guard lock(mutex);
        return started;
    }
    // Returns a copy made under the lock, as a worker may append at any moment.
    QList<QHash<QUuid, RedactionCategoryCounts>> written() const
    {
        std::lock_guard lock(mutex);
        return batches;
    }

private:
    mutable std::mutex mutex;
    std::condition_variable gateChanged;
    bool open = false;
    bool started = false;
    QList<QHash<QUuid, RedactionCategoryCounts>> batches;
};

TEST_F(RedactionStatsTest, AWriteOnItsWayOutlivesTheManager)
{
    auto gated = std::make_shared<GatedStatsStore>();
    // Opens the gate however the test ends, so no worker is left waiting at it.
    std::shared_ptr<void> opener(nullptr, [gated](void*) { gated->openGate(); });
    auto shortLived = std::make_unique<RedactionStatsManager>(gated, clock, 1ms);
    shortLived->increment(brainA, { { PIIEntityType::email, 2 } });
    // Both kinds of time are involved: the manual clock has to pass the quiet period, and the real
    // timer needs the event loop below to fire.
    clock->advance(1s);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return gated->hasStarted(); }))
        << "the quiet period passed, so the timer hands the write to a worker";

    shortLived.reset(); // nothing is pending any more: the manager goes while its write waits
    gated->openGate();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !gated->written().isEmpty(); }));
    const auto written = gated->written();
    // Exactly one batch: the manager's destruction must not write the counts again that were
    // already on their way.
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written[0].value(brainA), (RedactionCategoryCounts { { u"email"_qs, 2 } }));
}

} // namespace redaction_redaction_stats_test
