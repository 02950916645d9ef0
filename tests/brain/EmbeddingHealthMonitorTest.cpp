#include "brain/EmbeddingHealthMonitor.h"

#include "testing/AsyncTestSupport.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>

namespace corvane {
namespace {

using namespace std::chrono_literals;
using async_test::processEventsUntil;

/// Checks that answer only when the test says so, in the order they were asked.
class ScriptedChecks
{
public:
    struct Pending
    {
        std::optional<std::optional<QString>> answer;
        /// The check has handed its answer to the monitor.
        bool delivered = false;
    };

    EmbeddingHealthMonitor::Check check()
    {
        return [this]() -> QCoro::Task<std::optional<QString>> {
            auto pending = std::make_shared<Pending>();
            asked.push_back(pending);
            return wait(pending);
        };
    }
    static QCoro::Task<std::optional<QString>> wait(std::shared_ptr<Pending> pending)
    {
        while (!pending->answer) {
            co_await QCoro::sleepFor(2ms);
        }
        pending->delivered = true;
        co_return *pending->answer;
    }
    void answer(size_t index, std::optional<QString> text) { asked.at(index)->answer = std::move(text); }
    /// Answers every check still waiting with `text`.
    void answerAll(const std::optional<QString>& text)
    {
        for (const std::shared_ptr<Pending>& pending : asked) {
            if (!pending->answer) {
                pending->answer = text;
            }
        }
    }

    std::vector<std::shared_ptr<Pending>> asked;
};

const QString refused = QStringLiteral("OpenAI embedding test failed: Invalid or expired API key");

TEST(EmbeddingHealthMonitor, RetryAsksOnceAndStaysBusyUntilAfterTheAnswer)
{
    ScriptedChecks checks;
    EmbeddingHealthMonitor monitor(checks.check(), false, { 1h, 30, 50ms });
    monitor.setMessage(refused);
    auto first = monitor.retry();
    auto second = monitor.retry();
    EXPECT_TRUE(monitor.isRefreshing.get());
    ASSERT_EQ(checks.asked.size(), 1u);
    checks.answer(0, std::nullopt);
    EXPECT_FALSE(async_test::waitForOutcome(std::move(first)).failed());
    EXPECT_FALSE(async_test::waitForOutcome(std::move(second)).failed());
    EXPECT_EQ(monitor.errorMessage.get(), QString());
    EXPECT_FALSE(monitor.isAutoRefreshing());
    EXPECT_TRUE(monitor.isRefreshing.get()) << "busy for the settle time after the answer";
    ASSERT_TRUE(processEventsUntil([&] { return !monitor.isRefreshing.get(); }));
}

TEST(EmbeddingHealthMonitor, ReChecksRunOnTheirOwnUntilTheProviderPassesOrTheyGiveUp)
{
    ScriptedChecks checks;
    // Each tick asks anew, overtaking a check still running: every check asked gets the same
    // answer, so the one that counts answers however late the machine gets to it. The count of
    // ticks does not run out meanwhile.
    EmbeddingHealthMonitor monitor(checks.check(), false, { 10ms, 1000000, 1ms });
    monitor.setMessage(refused);
    EXPECT_TRUE(monitor.isAutoRefreshing());
    ASSERT_TRUE(processEventsUntil([&] {
        checks.answerAll(refused);
        return checks.asked.size() >= 2 && checks.asked.front()->delivered;
    }));
    EXPECT_EQ(monitor.errorMessage.get(), refused);
    EXPECT_TRUE(monitor.isAutoRefreshing()) << "a refusal goes on re-checking";
    ASSERT_TRUE(processEventsUntil([&] {
        checks.answerAll(std::nullopt);
        return monitor.errorMessage.get().isEmpty();
    }));
    EXPECT_FALSE(monitor.isAutoRefreshing());
    checks.answerAll(std::nullopt);

    // Ticks 1 and 2 check; tick 3 ends the re-checks and the message stays.
    EmbeddingHealthMonitor limited(
        [&checks]() -> QCoro::Task<std::optional<QString>> {
            auto pending = std::make_shared<ScriptedChecks::Pending>();
            pending->answer = refused;
            checks.asked.push_back(pending);
            return ScriptedChecks::wait(pending);
        },
        false, { 5ms, 3, 1ms });
    const size_t before = checks.asked.size();
    limited.setMessage(refused);
    ASSERT_TRUE(processEventsUntil([&] { return !limited.isAutoRefreshing(); }));
    EXPECT_EQ(checks.asked.size() - before, 2u);
    EXPECT_EQ(limited.attemptCount(), 3);
    EXPECT_EQ(limited.errorMessage.get(), refused);
}

TEST(EmbeddingHealthMonitor, AClosedBannerOrAnOvertakenCheckWritesNothing)
{
    ScriptedChecks checks;
    // Ticks every 10 ms, each asking anew while no Retry runs; the count of ticks does not run out
    // while the test waits, however slowly the machine gets to each step.
    EmbeddingHealthMonitor monitor(checks.check(), false, { 10ms, 1000000, 1ms });
    monitor.setMessage(refused);
    ASSERT_TRUE(processEventsUntil([&] { return !checks.asked.empty(); }));
    // A Retry overtakes the latest tick's check: the tick's later answer is dropped.
    const size_t overtaken = checks.asked.size() - 1;
    auto retrying = monitor.retry();
    ASSERT_EQ(checks.asked.size(), overtaken + 2) << "the Retry asks at once";
    const size_t retried = overtaken + 1;
    const QString timedOut = QStringLiteral("OpenAI embedding test timed out. Check your internet connection.");
    checks.answer(retried, timedOut);
    EXPECT_FALSE(async_test::waitForOutcome(std::move(retrying)).failed());
    checks.answer(overtaken, std::nullopt);
    ASSERT_TRUE(
        processEventsUntil([&] { return checks.asked.at(overtaken)->delivered && !monitor.isRefreshing.get(); }));
    EXPECT_EQ(monitor.errorMessage.get(), timedOut);

    // Closed while a tick's check runs: the message stays empty when it answers.
    ASSERT_TRUE(processEventsUntil([&] { return checks.asked.size() > retried + 1; }));
    const size_t running = checks.asked.size() - 1;
    monitor.close();
    EXPECT_FALSE(monitor.isAutoRefreshing());
    checks.answer(running, refused);
    ASSERT_TRUE(processEventsUntil([&] { return checks.asked.at(running)->delivered; }));
    QCoreApplication::processEvents();
    EXPECT_EQ(monitor.errorMessage.get(), QString());

    // The checks the ticks overtook are answered too, so none waits on past the test.
    checks.answerAll(std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] {
        return std::all_of(checks.asked.begin(), checks.asked.end(),
            [](const std::shared_ptr<ScriptedChecks::Pending>& pending) { return pending->delivered; });
    }));
    EXPECT_EQ(monitor.errorMessage.get(), QString());
}

TEST(EmbeddingHealthMonitor, ARetiredModelOffersANewBrainAndIsNeverReChecked)
{
    ScriptedChecks checks;
    EmbeddingHealthMonitor monitor(checks.check(), true, { 5ms, 30, 1ms });
    monitor.setMessage(QStringLiteral("The Ada embedding model is no longer supported on Tovalo."));
    monitor.appeared();
    EXPECT_TRUE(monitor.offersNewBrain());
    EXPECT_FALSE(monitor.isAutoRefreshing());
    EXPECT_FALSE(async_test::waitForOutcome(monitor.retry()).failed());
    EXPECT_TRUE(checks.asked.empty());
}

} // namespace
} // namespace corvane
