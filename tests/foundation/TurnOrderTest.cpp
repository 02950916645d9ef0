#include "foundation/TurnOrder.h"

#include "foundation/Tasks.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

namespace corvane::turn_order_test {

QCoro::Task<void> noteWhenReached(std::shared_ptr<TurnOrder::Place> place, QStringList* log, QString name)
{
    auto waiting = place->reached();
    co_await std::move(waiting);
    log->append(name);
}

void settle()
{
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
}

// Places are reached in the order they were taken, however they are given back: one given back
// early holds no one up, and a holder that gave its place back waits for nothing.
TEST(TurnOrder, PlacesAreReachedInTheOrderTheyWereTaken)
{
    auto line = std::make_shared<TurnOrder>();
    auto first = line->take();
    auto second = line->take();
    auto third = line->take();
    auto fourth = line->take();
    QStringList reached;
    detach(noteWhenReached(first, &reached, QStringLiteral("first")), QStringLiteral("turn"));
    detach(noteWhenReached(fourth, &reached, QStringLiteral("fourth")), QStringLiteral("turn"));
    detach(noteWhenReached(second, &reached, QStringLiteral("second")), QStringLiteral("turn"));
    settle();
    EXPECT_EQ(reached, QStringList { QStringLiteral("first") });

    third->giveBack();
    settle();
    EXPECT_EQ(reached, QStringList { QStringLiteral("first") }) << "a later place went ahead of an earlier one";
    EXPECT_EQ(line->held(), 3);

    first->giveBack();
    settle();
    EXPECT_EQ(reached, (QStringList { QStringLiteral("first"), QStringLiteral("second") }));
    second.reset(); // a holder that goes gives its place back
    settle();
    EXPECT_EQ(reached, (QStringList { QStringLiteral("first"), QStringLiteral("second"), QStringLiteral("fourth") }));
    EXPECT_EQ(line->held(), 1);

    // A place taken after the others were given back is reached at once.
    fourth->giveBack();
    auto fifth = line->take();
    detach(noteWhenReached(fifth, &reached, QStringLiteral("fifth")), QStringLiteral("turn"));
    settle();
    EXPECT_EQ(reached.last(), QStringLiteral("fifth"));
    fifth->giveBack();
    fifth->giveBack();
    EXPECT_EQ(line->held(), 0);
}

} // namespace corvane::turn_order_test
