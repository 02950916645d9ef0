#include "index/embeddings/EmbeddingRateLimiterManager.h"
#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <thread>

namespace corvane::embedding_rate_limiter_test {

using namespace std::chrono_literals;

const ModelPreference customAI { QStringLiteral("Custom AI"), QStringLiteral("nomic-embed") };
const ModelPreference customAIOther { QStringLiteral("Custom AI"), QStringLiteral("bge-small") };
const ModelPreference openAI { QStringLiteral("OpenAI"), QStringLiteral("text-embedding-3-small") };

class EmbeddingRateLimiterTest : public ::testing::Test
{
protected:
    /// Starts a wait and returns a flag that turns true (or false on a time-out) once it answers.
    std::shared_ptr<std::optional<bool>> startWait(const ModelPreference& preference)
    {
        auto answer = std::make_shared<std::optional<bool>>();
        pacer->waitForEmbeddingRequest(preference, [answer](bool admitted) { *answer = admitted; });
        return answer;
    }

    /// `count` requests that are admitted and finish at once.
    void runRequests(const ModelPreference& preference, int count)
    {
        for (int i = 0; i < count; ++i) {
            auto answer = startWait(preference);
            ASSERT_EQ(*answer, std::optional<bool>(true)) << "request " << i;
            pacer->finishEmbeddingRequest();
        }
    }

    std::shared_ptr<ManualPacingScheduler> scheduler = std::make_shared<ManualPacingScheduler>();
    std::shared_ptr<EmbeddingRateLimiterManager> pacer
        = std::make_shared<EmbeddingRateLimiterManager>(EmbeddingRateLimiterManager::Options { scheduler });
};

TEST(EmbeddingRateLimiter, DefaultRequestsPerMinuteByProvider)
{
    struct Case
    {
        const char* provider;
        const char* model;
        int rpm;
    };
    const Case cases[] = {
        { "Corvane", "advanced-context-3", 200 },
        { "Corvane", "text-embedding-3-small", 400 },
        { "Corvane Offline", "bge", 600 },
        { "OpenAI", "text-embedding-3-small", 100 },
        { "Custom AI", "nomic", 50 },
        { "Tovalo", "text-embedding-3-small", 60 },
        { "VoyageAI", "voyage-3", 100 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.provider);
        EXPECT_EQ(
            EmbeddingRateLimiterManager::defaultRPM({ QString::fromUtf8(c.provider), QString::fromUtf8(c.model) }),
            c.rpm);
    }
}

TEST_F(EmbeddingRateLimiterTest, AFullWindowHoldsTheNextRequestUntilItsOldestStampIsAMinuteOld)
{
    runRequests(customAI, 25);
    scheduler->advance(10s);
    runRequests(customAI, 25);

    auto held = startWait(customAI);
    EXPECT_FALSE(held->has_value());
    // Another model of the same provider has a window of its own.
    EXPECT_EQ(*startWait(customAIOther), std::optional<bool>(true));
    pacer->finishEmbeddingRequest();

    scheduler->advance(49s);
    EXPECT_FALSE(held->has_value());
    scheduler->advance(1s);
    EXPECT_EQ(*held, std::optional<bool>(true));
    pacer->finishEmbeddingRequest();
    // The first 25 stamps have left the window: room for 24 more (the held request took one).
    runRequests(customAI, 24);
    EXPECT_FALSE(startWait(customAI)->has_value());
}

TEST_F(EmbeddingRateLimiterTest, TheGateAdmitsFourAtOnceAndReleasesTheLongestWaiterFirst)
{
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(*startWait(i % 2 ? openAI : customAI), std::optional<bool>(true));
    }
    auto fifth = startWait(openAI);
    auto sixth = startWait(customAIOther);
    EXPECT_FALSE(fifth->has_value());
    EXPECT_EQ(pacer->waitingAtGate(), 2);

    pacer->finishEmbeddingRequest();
    EXPECT_EQ(*fifth, std::optional<bool>(true));
    EXPECT_FALSE(sixth->has_value());
    pacer->finishEmbeddingRequest();
    EXPECT_EQ(*sixth, std::optional<bool>(true));
    EXPECT_EQ(pacer->freeGateSlots(), 0);

    for (int i = 0; i < 4; ++i) {
        pacer->finishEmbeddingRequest();
    }
    EXPECT_EQ(pacer->freeGateSlots(), 4);
    // A finish without a wait adds a place.
    pacer->finishEmbeddingRequestSync();
    EXPECT_EQ(pacer->freeGateSlots(), 5);
}

TEST_F(EmbeddingRateLimiterTest, AWaitThatTimesOutLetsTheRequestGoAndItsLateSlotIsBalancedByItsFinish)
{
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(*startWait(openAI), std::optional<bool>(true));
    }
    auto late = startWait(openAI);
    scheduler->advance(599s);
    EXPECT_FALSE(late->has_value());
    scheduler->advance(1s);
    EXPECT_EQ(*late, std::optional<bool>(false));

    // The late request's place is taken when one frees up, and its own finish gives it back.
    pacer->finishEmbeddingRequest();
    EXPECT_EQ(pacer->waitingAtGate(), 0);
    EXPECT_EQ(pacer->freeGateSlots(), 0);
    for (int i = 0; i < 4; ++i) {
        pacer->finishEmbeddingRequest();
    }
    EXPECT_EQ(pacer->freeGateSlots(), 4);
    EXPECT_EQ(*late, std::optional<bool>(false));
}

TEST_F(EmbeddingRateLimiterTest, AnAdmittedWaitDropsItsTimeOutHoweverItWasAdmitted)
{
    // A run against a quick server makes thousands of requests in a wait's ten minutes: a time-out
    // left behind by each admitted wait would hold every one of them until then.
    runRequests(customAI, 20);
    EXPECT_EQ(scheduler->pending(), 0) << "admitted at once";

    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(*startWait(openAI), std::optional<bool>(true));
    }
    auto atTheGate = startWait(openAI);
    EXPECT_EQ(scheduler->pending(), 1) << "a waiting request keeps its time-out";
    pacer->finishEmbeddingRequest();
    ASSERT_EQ(*atTheGate, std::optional<bool>(true));
    EXPECT_EQ(scheduler->pending(), 0) << "admitted by the gate";
    for (int i = 0; i < 4; ++i) {
        pacer->finishEmbeddingRequest();
    }

    pacer->updateRateLimitFromHeaders(
        customAIOther, { { QStringLiteral("x-ratelimit-limit-requests"), QStringLiteral("1") } });
    runRequests(customAIOther, 1);
    auto nextMinute = startWait(customAIOther);
    scheduler->advance(60s);
    ASSERT_EQ(*nextMinute, std::optional<bool>(true));
    EXPECT_EQ(scheduler->pending(), 0) << "admitted once the window had room";
    // Its time-out, dropped, never answers a second time.
    scheduler->advance(600s);
    EXPECT_EQ(*nextMinute, std::optional<bool>(true));
}

TEST_F(EmbeddingRateLimiterTest, AWaitSleepingInItsWindowDoesNotKeepItsSchedulerAlive)
{
    pacer->updateRateLimitFromHeaders(
        openAI, { { QStringLiteral("x-ratelimit-limit-requests"), QStringLiteral("1") } });
    runRequests(openAI, 1);
    auto sleeping = startWait(openAI);
    ASSERT_FALSE(sleeping->has_value());
    // The scheduler holds the sleeper; were the sleeper to hold the scheduler, neither would go.
    const std::weak_ptr<ManualPacingScheduler> held = scheduler;
    pacer.reset();
    scheduler.reset();
    EXPECT_TRUE(held.expired());
}

TEST_F(EmbeddingRateLimiterTest, AWaitThatOutlivesItsPacerIsAnsweredByItsTimeOutAlone)
{
    pacer->updateRateLimitFromHeaders(
        openAI, { { QStringLiteral("x-ratelimit-limit-requests"), QStringLiteral("1") } });
    ASSERT_EQ(*startWait(openAI), std::optional<bool>(true));
    auto sleeping = startWait(openAI);
    pacer.reset(); // the scheduler lives on with the sleeper's callbacks, which hold nothing of the pacer
    scheduler->advance(60s);
    EXPECT_FALSE(sleeping->has_value());
    scheduler->advance(540s);
    EXPECT_EQ(*sleeping, std::optional<bool>(false));
}

TEST_F(EmbeddingRateLimiterTest, TwoWaitsOnALimitOfOneAreAMinuteApart)
{
    pacer->updateRateLimitFromHeaders(
        openAI, { { QStringLiteral("x-ratelimit-limit-requests"), QStringLiteral("1") } });
    auto first = startWait(openAI);
    auto second = startWait(openAI);
    EXPECT_EQ(*first, std::optional<bool>(true));
    EXPECT_FALSE(second->has_value());
    EXPECT_EQ(scheduler->delays().back(), 60s);
    scheduler->advance(60s);
    EXPECT_EQ(*second, std::optional<bool>(true));
}

TEST_F(EmbeddingRateLimiterTest, TheLimitFollowsAWholeNumberInTheRequestsHeaderOnly)
{
    struct Case
    {
        const char* name;
        const char* header;
        const char* value;
        std::optional<int> limit;
    };
    const Case cases[] = {
        { "raised", "X-RateLimit-Limit-Requests", "3000", 3000 },
        { "capped", "x-ratelimit-limit-requests", "10000", 5000 },
        { "zero", "x-ratelimit-limit-requests", "0", 1 },
        { "negative", "x-ratelimit-limit-requests", "-4", 1 },
        { "plus sign", "x-ratelimit-limit-requests", "+70", 70 },
        { "fraction", "x-ratelimit-limit-requests", "60.5", std::nullopt },
        { "leading space", "x-ratelimit-limit-requests", " 60", std::nullopt },
        { "empty", "x-ratelimit-limit-requests", "", std::nullopt },
        { "other header", "x-ratelimit-remaining-requests", "10", std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmbeddingRateLimiterManager fresh({ scheduler });
        fresh.updateRateLimitFromHeaders(openAI, { { QString::fromUtf8(c.header), QString::fromUtf8(c.value) } });
        // A header for a model without a limiter makes one; a value that is no limit makes none.
        EXPECT_EQ(fresh.limitFor(openAI), c.limit);
    }
}

// A user's own server on this computer keeps no quota: unless it tells a limit, it is not held to
// a cloud service's pace, only to the four requests at a time of the gate. The same server moved
// elsewhere is paced again.
TEST_F(EmbeddingRateLimiterTest, AServerOnThisComputerThatTellsNoLimitIsNotPacedByTheMinute)
{
    const QMap<QString, QString> none { { QStringLiteral("content-type"), QStringLiteral("application/json") } };
    const QMap<QString, QString> told { { QStringLiteral("x-ratelimit-limit-requests"), QStringLiteral("700") } };
    struct Step
    {
        const char* name;
        const QMap<QString, QString>* headers;
        bool here;
        bool paced;
        std::optional<int> limit;
    };
    const Step steps[] = {
        { "here, no limit told", &none, true, false, std::nullopt },
        { "here, a limit told", &told, true, true, 700 },
        { "here again, none told", &none, true, false, std::nullopt },
        { "moved elsewhere, none told", &none, false, true, 50 },
        { "elsewhere, a limit told", &told, false, true, 700 },
        { "elsewhere, none told again", &none, false, true, 700 },
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        pacer->updateRateLimitFromHeaders(customAI, *step.headers, step.here);
        EXPECT_EQ(pacer->isPacedByTheMinute(customAI), step.paced);
        EXPECT_EQ(pacer->limitFor(customAI), step.limit);
    }
    EXPECT_TRUE(pacer->isPacedByTheMinute(customAIOther)) << "another model of the server keeps its own pace";

    // Unpaced: a hundred requests in the same instant all go ahead, four at a time.
    pacer->updateRateLimitFromHeaders(customAI, none, true);
    runRequests(customAI, 100);
    for (const std::chrono::milliseconds delay : scheduler->delays()) {
        EXPECT_EQ(delay, 600s) << "a request slept for the window";
    }
    std::vector<std::shared_ptr<std::optional<bool>>> waits;
    for (int i = 0; i < 5; ++i) {
        waits.push_back(startWait(customAI));
    }
    EXPECT_EQ(pacer->waitingAtGate(), 1);
    EXPECT_FALSE(waits.back()->has_value());
    pacer->finishEmbeddingRequest();
    EXPECT_EQ(*waits.back(), std::optional<bool>(true));
    for (int i = 0; i < 4; ++i) {
        pacer->finishEmbeddingRequest();
    }
}

TEST_F(EmbeddingRateLimiterTest, TheBlockingWaitReturnsOnceAPlaceFreesUp)
{
    for (int i = 0; i < 4; ++i) {
        ASSERT_EQ(*startWait(customAI), std::optional<bool>(true));
    }
    std::promise<void> passed;
    std::future<void> done = passed.get_future();
    std::thread worker([&] {
        pacer->waitForEmbeddingRequestSync(customAI);
        passed.set_value();
    });
    while (pacer->waitingAtGate() == 0) {
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(done.wait_for(0ms), std::future_status::timeout);
    pacer->finishEmbeddingRequestSync();
    done.wait();
    worker.join();
    EXPECT_EQ(pacer->freeGateSlots(), 0);
}

TEST_F(EmbeddingRateLimiterTest, TheAsyncWaitResumesTheCoroutineWhenAdmitted)
{
    const async_test::Outcome<bool> outcome = async_test::waitForOutcome(pacer->waitForEmbeddingRequest(openAI));
    ASSERT_FALSE(outcome.failed());
    EXPECT_TRUE(*outcome.value);
    EXPECT_EQ(pacer->freeGateSlots(), 3);
}

} // namespace corvane::embedding_rate_limiter_test
