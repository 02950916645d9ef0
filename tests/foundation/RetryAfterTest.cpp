/*
 * Checks how a server's request to wait is read and obeyed: parsing the Retry-After value,
 * deciding by status whether it counts, limiting the waits, and sleeping until the time is up or
 * the user cancels. The parsing tests take the current time as an argument, so their expected
 * delays are exact.
 */
#include "foundation/RetryAfter.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QTimeZone>
#include <QTimer>

namespace corvane::retry_after_test {

using namespace std::chrono_literals;

// The expected delays for dates are counted from this moment. Being the last afternoon of the
// year, it makes the asctime case cross into 2027: midnight is nine hours away.
const QDateTime now = QDateTime(QDate(2026, 12, 31), QTime(15, 0, 0), QTimeZone::utc());

TEST(RetryAfter, ReadsSecondsAndEachFormOfHttpDate)
{
    struct Case
    {
        const char* name;
        QByteArray value;
        // Empty means the value is unusable, which differs from zero, a valid request to go on at
        // once.
        std::optional<std::chrono::milliseconds> delay;
    };
    // The huge count does not fit in 64 bits and is capped at 365 days. The asctime form names no
    // zone and is read as UTC, while a date that names a zone other than GMT is refused.
    const Case cases[] = {
        { "seconds", "20", 20s },
        { "zero seconds", "0", 0s },
        { "blanks around", " 7 ", 7s },
        { "preferred date form", "Thu, 31 Dec 2026 15:00:42 GMT", 42s },
        { "obsolete RFC 850 form", "Thursday, 31-Dec-26 15:01:00 GMT", 60s },
        { "asctime form, one-digit day", "Fri Jan  1 00:00:00 2027", 9h },
        { "a date gone by asks for no wait", "Wed, 30 Dec 2026 15:00:00 GMT", 0s },
        { "an absurd count stays finite", "99999999999999999999", std::chrono::seconds(365LL * 24 * 3600) },
        { "negative", "-5", std::nullopt },
        { "fraction", "1.5", std::nullopt },
        { "words", "soon", std::nullopt },
        { "a date in another zone", "Thu, 31 Dec 2026 15:00:42 CET", std::nullopt },
        { "empty", "", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(retryAfterDelay(c.value, now), c.delay);
    }
}

TEST(RetryAfter, OnlyATooManyRequestsOrUnavailableReplyAsksForAWait)
{
    const HttpHeaders headers { { "content-type", "application/json" }, { "retry-after", "3" } };
    EXPECT_EQ(requestedWait(429, headers, now), std::optional(std::chrono::milliseconds(3s)));
    EXPECT_EQ(requestedWait(503, headers, now), std::optional(std::chrono::milliseconds(3s)));
    // The header is the same as above, so the status alone makes the difference.
    EXPECT_EQ(requestedWait(500, headers, now), std::nullopt);
    EXPECT_EQ(requestedWait(200, headers, now), std::nullopt);
    EXPECT_EQ(requestedWait(429, { { "content-type", "text/plain" } }, now), std::nullopt);
}

TEST(RetryAfter, WaitsAreBoundedInNumberAndLength)
{
    const RateLimitPolicy policy { 3, 60s, {} };
    // The last argument is the number of waits already taken, so 0 leads to wait 1 and 2 to wait
    // 3, the last one allowed.
    EXPECT_EQ(nextWait(policy, 20s, 0)->wait, 1);
    EXPECT_EQ(nextWait(policy, 20s, 2)->wait, 3);
    EXPECT_EQ(nextWait(policy, 20s, 2)->of, 3);
    EXPECT_FALSE(nextWait(policy, 20s, 3)) << "the fourth refusal ends the request";
    EXPECT_TRUE(nextWait(policy, 60s, 0));
    EXPECT_FALSE(nextWait(policy, 61s, 0)) << "a wait longer than allowed is not taken";
    EXPECT_FALSE(nextWait(policy, std::nullopt, 0)) << "a refusal that names no time is not waited out";
    EXPECT_EQ((RateLimitWait { 2, 3, 20s }).describe(), QStringLiteral("Trying again in 20 seconds (2 of 3)"));
    // A part of a second is shown as 1, not 0, and in the singular.
    EXPECT_EQ((RateLimitWait { 1, 3, 300ms }).describe(), QStringLiteral("Trying again in 1 second (1 of 3)"));
}

TEST(RetryAfter, ACancelledWaitEndsAtOnce)
{
    // A wait of an hour that the user stops after it began: a wait that ignored the token would
    // hold the test until CTest ends it.
    CancelToken token;
    QObject context;
    // The lambda holds a copy of the token, so copies have to share one cancelled state for this
    // to reach the sleep.
    QTimer::singleShot(20, &context, [token] { token.cancel(); });
    EXPECT_FALSE(async_test::awaitResult(sleepUnlessCancelled(std::chrono::hours(1), token)));
    // True means the time ran out undisturbed, false that the wait was cancelled.
    EXPECT_TRUE(async_test::awaitResult(sleepUnlessCancelled(1ms, CancelToken())));
}

} // namespace corvane::retry_after_test
