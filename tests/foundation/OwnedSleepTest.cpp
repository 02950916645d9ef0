#include "foundation/OwnedSleep.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

#include <memory>
#include <optional>

namespace corvane::owned_sleep_test {

using async_test::waitForOutcome;
using namespace std::chrono_literals;

TEST(OwnedSleep, EndsWhenTheTimePassesWithItsOwnerStillThere)
{
    QObject owner;
    const auto outcome = waitForOutcome(sleepWithOwner(&owner, 1ms));
    ASSERT_FALSE(outcome.failed());
    EXPECT_TRUE(*outcome.value);
    // A poll that sleeps again and again must not pile its timers up under a long-lived owner.
    EXPECT_TRUE(async_test::processEventsUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return owner.children().isEmpty();
    }));
}

// A wait far longer than any test may take ends all the same once its owner goes.
TEST(OwnedSleep, EndsOnTheNextTurnWhenItsOwnerGoesBeforeTheTimeIsUp)
{
    auto owner = std::make_unique<QObject>();
    std::optional<bool> slept;
    auto waiting = [](QObject* o, std::optional<bool>* result) -> QCoro::Task<void> {
        auto sleeping = sleepWithOwner(o, 1h);
        *result = co_await std::move(sleeping);
    }(owner.get(), &slept);
    owner.reset();
    EXPECT_FALSE(slept.has_value()) << "nothing resumes inside the owner's destruction";
    ASSERT_TRUE(async_test::processEventsUntil([&] { return slept.has_value(); }));
    EXPECT_FALSE(*slept);
}

TEST(OwnedSleep, AnOwnerThatIsAlreadyGoneEndsItAtOnce)
{
    const auto outcome = waitForOutcome(sleepWithOwner(nullptr, 1h));
    ASSERT_FALSE(outcome.failed());
    EXPECT_FALSE(*outcome.value);
}

} // namespace corvane::owned_sleep_test
