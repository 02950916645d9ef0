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

QCoro::Task<void> noteWhenStepReached(std::shared_ptr<TurnOrder::Place> place, int step, QStringList* log, QString name)
{
    auto waiting = place->reached(step);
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

// A step the line keeps goes in the places' order as soon as the earlier places are past it, while
// they still hold their places; a place given back entirely is past every step, and a step the line
// does not keep is reached at once.
TEST(TurnOrder, AStepGoesOnceTheEarlierPlacesArePastIt)
{
    auto line = std::make_shared<TurnOrder>(2);
    auto first = line->take();
    auto second = line->take();
    auto third = line->take();
    QStringList reached;
    detach(noteWhenStepReached(third, 0, &reached, QStringLiteral("third making")), QStringLiteral("turn"));
    detach(noteWhenStepReached(second, 0, &reached, QStringLiteral("second making")), QStringLiteral("turn"));
    detach(noteWhenStepReached(second, 1, &reached, QStringLiteral("second asking")), QStringLiteral("turn"));
    detach(noteWhenStepReached(third, 1, &reached, QStringLiteral("third asking")), QStringLiteral("turn"));
    detach(noteWhenReached(second, &reached, QStringLiteral("second whole")), QStringLiteral("turn"));
    settle();
    EXPECT_TRUE(reached.isEmpty());
    EXPECT_TRUE(first->hasReached(0));
    EXPECT_FALSE(second->hasReached(0));

    first->giveBack(0);
    settle();
    EXPECT_EQ(reached, QStringList { QStringLiteral("second making") }) << "a step went out of order";
    EXPECT_TRUE(second->hasReached(0));
    EXPECT_FALSE(second->hasReached(1));
    EXPECT_FALSE(third->hasReached(0));

    second->giveBack(0);
    first->giveBack(1);
    settle();
    EXPECT_EQ(reached,
        (QStringList {
            QStringLiteral("second making"), QStringLiteral("third making"), QStringLiteral("second asking") }));
    EXPECT_EQ(line->held(), 3) << "giving back steps gave back the places";

    // The second place is given back as a whole: the third is past it at every step.
    second->giveBack();
    settle();
    EXPECT_EQ(reached.last(), QStringLiteral("third asking"));
    EXPECT_FALSE(reached.contains(QStringLiteral("second whole"))) << "reached before the first place was back";
    first->giveBack();
    settle();
    EXPECT_EQ(reached.last(), QStringLiteral("second whole"));
    EXPECT_TRUE(third->hasReached(7)) << "a step the line does not keep";

    // A place that holds its steps to the end lets no one past a step before it is back as a whole.
    auto fourth = line->take();
    auto fifth = line->take();
    fourth->holdStepsToTheEnd();
    detach(noteWhenStepReached(fifth, 0, &reached, QStringLiteral("fifth making")), QStringLiteral("turn"));
    third->giveBack();
    fourth->giveBack(0);
    settle();
    EXPECT_NE(reached.last(), QStringLiteral("fifth making")) << "went past a step held to the end";
    fourth->giveBack();
    settle();
    EXPECT_EQ(reached.last(), QStringLiteral("fifth making"));

    auto plain = std::make_shared<TurnOrder>();
    auto ahead = plain->take();
    auto behind = plain->take();
    EXPECT_TRUE(behind->hasReached(0));
    detach(noteWhenStepReached(behind, 0, &reached, QStringLiteral("unkept step")), QStringLiteral("turn"));
    settle();
    EXPECT_EQ(reached.last(), QStringLiteral("unkept step"));
}

} // namespace corvane::turn_order_test
