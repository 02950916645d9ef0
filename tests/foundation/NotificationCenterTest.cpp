/*
 * Checks that a notification reaches only the observers of its name, on the thread of the centre,
 * and no longer once the observer object has died.
 */
#include "foundation/NotificationCenter.h"

#include "testing/AsyncTestSupport.h"

#include <gtest/gtest.h>

#include <QThread>

namespace corvane {
namespace {

TEST(NotificationCenterTest, ObserversHearTheirNameOnlyAndPostsFromOtherThreadsArriveOnTheCentresThread)
{
    NotificationCenter center;
    QObject observer;
    QStringList heard;
    QList<QThread*> threads;
    center.observe(QStringLiteral("ChatInitiated"), &observer, [&](const QVariant& object) {
        heard.append(object.toString());
        threads.append(QThread::currentThread());
    });
    center.post(QStringLiteral("removeEnable"), QStringLiteral("other"));
    center.post(QStringLiteral("ChatInitiated"), QStringLiteral("here"));
    // A post from another thread arrives only when events are processed, hence the wait below. The
    // earlier post from the centre's own thread is already in the list, which fixes the order.
    async_test::runOnOtherThread([&center] { center.post(QStringLiteral("ChatInitiated"), QStringLiteral("there")); });
    EXPECT_TRUE(async_test::processEventsUntil([&] { return heard.size() == 2; }));
    EXPECT_EQ(heard, (QStringList { QStringLiteral("here"), QStringLiteral("there") }));
    EXPECT_EQ(threads, (QList<QThread*> { center.thread(), center.thread() }));

    {
        QObject gone;
        center.observe(
            QStringLiteral("ChatInitiated"), &gone, [&](const QVariant&) { heard.append(QStringLiteral("gone")); });
    }
    center.post(QStringLiteral("ChatInitiated"));
    // The first observer is still alive and adds the third entry, an empty string as no object was
    // posted. A call for the dead one would make it 4.
    EXPECT_EQ(heard.size(), 3) << "an observer that is gone hears nothing";
}

} // namespace
} // namespace corvane
