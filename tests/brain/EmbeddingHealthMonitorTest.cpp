#include "brain/EmbeddingHealthMonitor.h"

#include "support/AsyncTestSupport.h"

#include <QCoroTimer>

#include <gtest/gtest.h>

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
    EmbeddingHealthMonitor monitor(checks.check(), false, { 10ms, 30, 1ms });
    monitor.setMessage(refused);
    EXPECT_TRUE(monitor.isAutoRefreshing());
    ASSERT_TRUE(processEventsUntil([&] { return checks.asked.size() == 1; }));
    checks.answer(0, refused);
    ASSERT_TRUE(processEventsUntil([&] { return checks.asked.size() == 2; }));
    EXPECT_EQ(monitor.errorMessage.get(), refused);
    EXPECT_TRUE(monitor.isAutoRefreshing());
    checks.answer(1, std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return monitor.errorMessage.get().isEmpty(); }));
    EXPECT_FALSE(monitor.isAutoRefreshing());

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
    EmbeddingHealthMonitor monitor(checks.check(), false, { 10ms, 30, 1ms });
    monitor.setMessage(refused);
    ASSERT_TRUE(processEventsUntil([&] { return checks.asked.size() == 1; }));
    // A Retry overtakes the tick's check: the tick's later answer is dropped.
    auto retrying = monitor.retry();
    ASSERT_EQ(checks.asked.size(), 2u);
    const QString timedOut = QStringLiteral("OpenAI embedding test timed out. Check your internet connection.");
    checks.answer(1, timedOut);
    EXPECT_FALSE(async_test::waitForOutcome(std::move(retrying)).failed());
    checks.answer(0, std::nullopt);
    ASSERT_TRUE(processEventsUntil([&] { return checks.asked.at(0)->delivered && !monitor.isRefreshing.get(); }));
    EXPECT_EQ(monitor.errorMessage.get(), timedOut);

    // Closed while a check runs: the message stays empty when it answers.
    ASSERT_TRUE(processEventsUntil([&] { return checks.asked.size() == 3; }));
    monitor.close();
    EXPECT_FALSE(monitor.isAutoRefreshing());
    checks.answer(2, refused);
    ASSERT_TRUE(processEventsUntil([&] { return checks.asked.at(2)->delivered; }));
    QCoreApplication::processEvents();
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
