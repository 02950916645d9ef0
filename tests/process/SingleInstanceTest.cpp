/*
 * Runs two instances inside one process, over temporary folders, to check who holds the lock and
 * how a later launch passes its request on. The first instance claims the lock and answers from
 * its event loop; the second fails to claim and hands over its bytes, which reach the first as a
 * signal. Instances meet when they share both folder and name.
 */
#include "process/SingleInstance.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <atomic>
#include <thread>

namespace corvane {
namespace single_instance_test {

// The second launch runs on a thread of its own, as another process would: the first must keep
// its event loop turning to answer.
bool handOverFromAnotherThread(const SingleInstance& second, const QByteArray& request)
{
    // Holds -1 while the hand-over runs, then 0 or 1 for its result. It is atomic because the
    // launch thread writes it while this thread polls it.
    std::atomic<int> answered { -1 };
    std::thread launch([&] { answered = second.handOver(request) ? 1 : 0; });
    async_test::processEventsUntil([&] { return answered != -1; });
    // The thread uses references to the arguments and to a local variable, so it must have ended
    // before this function returns.
    launch.join();
    return answered == 1;
}

TEST(SingleInstance, SecondLaunchHandsItsRequestToTheFirst)
{
    QTemporaryDir folder;
    SingleInstance first(folder.path(), QStringLiteral("corvane-test"));
    ASSERT_TRUE(first.claim());
    QList<QByteArray> received;
    QObject::connect(&first, &SingleInstance::requestReceived, [&](const QByteArray& request) { received << request; });

    SingleInstance second(folder.path(), QStringLiteral("corvane-test"));
    EXPECT_FALSE(second.claim()) << "the lock is held by the first instance";
    EXPECT_FALSE(second.isPrimary());
    // The length is given because the request contains a zero byte: 6 characters, the zero and 4
    // more make 11. Without it the array would end at "--open", and the check that the bytes
    // arrive whole would prove nothing.
    EXPECT_TRUE(handOverFromAnotherThread(second, QByteArray("--open\0chat", 11)));
    ASSERT_EQ(received.size(), 1);
    EXPECT_EQ(received.front(), QByteArray("--open\0chat", 11));
}

TEST(SingleInstance, TheLockIsFreeAgainOnceTheFirstHasGone)
{
    QTemporaryDir folder;
    {
        // The inner scope destroys the first instance, and that alone has to free the lock, as no
        // release is called.
        SingleInstance first(folder.path(), QStringLiteral("corvane-test"));
        ASSERT_TRUE(first.claim());
    }
    SingleInstance next(folder.path(), QStringLiteral("corvane-test"));
    EXPECT_TRUE(next.claim());
}

// Both use the same application name, so the differing server names must come from the folder.
TEST(SingleInstance, SeparateHomesDoNotMeet)
{
    QTemporaryDir one;
    QTemporaryDir other;
    SingleInstance first(one.path(), QStringLiteral("corvane-test"));
    SingleInstance second(other.path(), QStringLiteral("corvane-test"));
    EXPECT_TRUE(first.claim());
    EXPECT_TRUE(second.claim());
    EXPECT_NE(first.serverName(), second.serverName());
}

TEST(SingleInstance, HandingOverWithNobodyListeningFails)
{
    QTemporaryDir folder;
    SingleInstance lonely(folder.path(), QStringLiteral("corvane-test"));
    // No instance has claimed this folder, so the call has to come back with a failure instead of
    // waiting for an answer.
    EXPECT_FALSE(lonely.handOver("anything", 200));
}

} // namespace single_instance_test
} // namespace corvane
