#include "foundation/Timeout.h"

#include "foundation/CallbackAwaitable.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QObject>

#include <stdexcept>

namespace corvane {
namespace timeout_test {

using async_test::waitForOutcome;
using namespace std::chrono_literals;

// Ends with `value` once the test calls the completion it hands out, or with -1 when `token` is
// cancelled first, as a well-behaved loser does.
QCoro::Task<int> answerWhenTold(Completion<int>* tell, CancelToken token, QObject* context)
{
    auto answer = awaitCallback<int>([tell, token, context](Completion<int> done) {
        *tell = done;
        token.onCancel(context, [done] { done(-1); });
    });
    co_return co_await answer;
}

QCoro::Task<int> answerAtOnce()
{
    co_return 5;
}

QCoro::Task<int> failAfterASuspension(Completion<void>* resume)
{
    auto resumed = awaitCallback<void>([resume](Completion<void> done) { *resume = std::move(done); });
    co_await resumed;
    throw std::runtime_error("backend down");
}

class TimeoutTest : public testing::Test
{
protected:
    QObject context;
    CancelToken token;
};

TEST_F(TimeoutTest, TaskThatEndsFirstGivesItsValueAndLeavesTheTokenAlone)
{
    Completion<int> tell;
    auto timed = withTimeout(answerWhenTold(&tell, token, &context), 60s, token);
    tell(42);
    const auto outcome = waitForOutcome(std::move(timed));

    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(*outcome.value, 42);
    EXPECT_FALSE(token.isCancelled());
}

TEST_F(TimeoutTest, TaskThatIsAlreadyDoneWinsEvenAgainstNoTimeAtAll)
{
    const auto outcome = waitForOutcome(withTimeout(answerAtOnce(), 0ms, token));
    ASSERT_FALSE(outcome.failed());
    EXPECT_EQ(*outcome.value, 5);
}

TEST_F(TimeoutTest, TimeThatRunsOutFirstThrowsAndCancelsTheLoser)
{
    Completion<int> tell;
    const auto outcome = waitForOutcome(withTimeout(answerWhenTold(&tell, token, &context), 1ms, token));

    EXPECT_EQ(outcome.appError(), timeoutError());
    EXPECT_TRUE(token.isCancelled());
    // The loser's late answer goes nowhere.
    tell(42);
    QCoreApplication::processEvents();
}

TEST_F(TimeoutTest, TaskFailureThatComesFirstIsPassedOnUnchanged)
{
    Completion<void> resume;
    auto timed = withTimeout(failAfterASuspension(&resume), 60s, token);
    resume();
    const auto outcome = waitForOutcome(std::move(timed));

    ASSERT_TRUE(outcome.failed());
    EXPECT_THROW(std::rethrow_exception(outcome.exception), std::runtime_error);
    EXPECT_FALSE(token.isCancelled());
}

// A race the answer won is over: a cancel of the token it watched, coming after, reaches no timer
// and changes nothing of what was answered.
TEST_F(TimeoutTest, CancelAfterTheAnswerWonChangesNothing)
{
    Completion<int> tell;
    CancelToken stop;
    auto racing = detail::runTimedRace(answerWhenTold(&tell, token, &context), 60s, std::optional<CancelToken>(stop));
    tell(42);
    const auto outcome = waitForOutcome(std::move(racing));
    stop.cancel();
    QCoreApplication::processEvents();

    ASSERT_FALSE(outcome.failed());
    const auto& race = *outcome.value;
    EXPECT_FALSE(race->stopped);
    EXPECT_FALSE(race->timedOut);
    ASSERT_TRUE(race->value.has_value());
    EXPECT_EQ(*race->value, 42);
}

} // namespace timeout_test
} // namespace corvane
