/*
 * Checks that awaitFirstReport answers with the first outcome a run tells, with the run's return
 * value when it tells none, and with nothing once the limit passes. The tests set up a
 * ScriptedRuns before handing it to firstOf, and awaitResult drives the resulting task to its end.
 * The scripted run follows its first report with a different one, so an answer taken from a later
 * report shows up as a mismatch.
 */
#include "BrainStoreTestSupport.h"

#include "assistant/queries/BrainOperations.h"
#include "testing/AsyncTestSupport.h"

#include <QTimer>

#include <gtest/gtest.h>

namespace corvane::assistant_test {

using namespace std::chrono_literals;

namespace first_report_test_detail {

/// How a scripted run tells its start.
enum class Telling
{
    atOnce,
    afterADelay,
    onlyByItsEnd,
    never,
};

/// Runs that report the way the case says; the later reports of a run are its progress.
class ScriptedRuns : public FakeBrainOperations
{
public:
    Telling telling = Telling::atOnce;
    IndexingStartOutcome first = IndexingStartOutcome::rejected(QStringLiteral("the brain is busy elsewhere."));
    // Context of the delayed report's timer: once the run object is destroyed, a timer still
    // pending no longer fires.
    QObject context;

    QCoro::Task<IndexingStartOutcome> startIndexing(
        BrainItemNew, QStringList paths, std::function<void(IndexingStartOutcome)> onOutcome) override
    {
        startedPaths.append(paths);
        const IndexingStartOutcome said = first;
        switch (telling) {
        case Telling::atOnce:
            onOutcome(said);
            onOutcome(IndexingStartOutcome::started(99));
            break;
        case Telling::afterADelay:
            // The lambda holds its own copies because the coroutine goes straight on to co_return
            // and does not wait out the 20 ms.
            QTimer::singleShot(20ms, &context, [onOutcome, said] {
                onOutcome(said);
                onOutcome(IndexingStartOutcome::started(99));
            });
            break;
        case Telling::onlyByItsEnd:
            break;
        case Telling::never: {
            auto stalling = stall();
            co_await std::move(stalling);
            break;
        }
        }
        co_return IndexingStartOutcome(said);
    }
};

QCoro::Task<std::optional<IndexingStartOutcome>> firstOf(
    std::shared_ptr<ScriptedRuns> runs, std::chrono::milliseconds limit, bool reindex = false)
{
    auto waiting = awaitFirstReport(runs, BrainItemNew(), { QStringLiteral("/a.txt") }, reindex, limit);
    co_return co_await std::move(waiting);
}

} // namespace first_report_test_detail
using namespace first_report_test_detail;

TEST(FirstIndexingReport, TheFirstWordOfARunAnswersAndASilentRunAnswersNothing)
{
    // Must equal the default of ScriptedRuns::first, since the cases set nothing but the telling.
    const IndexingStartOutcome busy = IndexingStartOutcome::rejected(QStringLiteral("the brain is busy elsewhere."));
    const struct
    {
        Telling telling;
        std::optional<IndexingStartOutcome> answer;
    } cases[] = {
        { Telling::atOnce, busy },
        // A limit far beyond the test's own: only a wait woken by the report itself ends in time.
        { Telling::afterADelay, busy },
        { Telling::onlyByItsEnd, busy },
        { Telling::never, std::nullopt },
    };
    for (const auto& c : cases) {
        auto runs = std::make_shared<ScriptedRuns>();
        runs->telling = c.telling;
        // The silent run has to use up its whole limit, so that one is kept short.
        const std::chrono::milliseconds limit = c.telling == Telling::never ? 60ms : std::chrono::milliseconds(1h);
        EXPECT_EQ(async_test::awaitResult(firstOf(runs, limit)), c.answer) << int(c.telling);
    }
}

TEST(FirstIndexingReport, TheGuiThreadGoesOnWhileARunIsAwaited)
{
    auto runs = std::make_shared<ScriptedRuns>();
    runs->telling = Telling::never;
    int ticks = 0;
    QTimer other;
    QObject::connect(&other, &QTimer::timeout, [&ticks] { ++ticks; });
    other.start(5ms);

    EXPECT_EQ(async_test::awaitResult(firstOf(runs, 150ms)), std::nullopt);
    // 150 ms leave room for about thirty ticks of 5 ms, so more than 3 holds on a slow machine
    // too, while a wait that blocked the event loop would leave the count at 0.
    EXPECT_GT(ticks, 3);
}

TEST(FirstIndexingReport, AReindexIsAwaitedAsItsOwnRun)
{
    auto runs = std::make_shared<ScriptedRuns>();
    // Differs from the default of first, so the answer itself tells which of the two runs was
    // awaited.
    runs->reindexReport = IndexingStartOutcome::rejected(QStringLiteral("nothing changed."));

    EXPECT_EQ(async_test::awaitResult(firstOf(runs, 1h, true)), runs->reindexReport);
    EXPECT_EQ(runs->reindexed.size(), 1);
    EXPECT_TRUE(runs->startedPaths.isEmpty());
}

} // namespace corvane::assistant_test
