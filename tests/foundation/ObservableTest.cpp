/*
 * Checks the order in which observable models report a change: the owner's objectWillChange comes
 * first, while the old value can still be read, and subscribers or rowChanged follow with the new
 * one. Small models write through set, update or changeRow, and the tests compare a log of what
 * each watcher saw.
 */
#include "foundation/Observable.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <memory>

namespace corvane {
namespace observable_test {

class Model : public ObservableObject
{
public:
    // Each property is given its owner, through which a write to any of them raises the owner's
    // objectWillChange.
    Published<int> count { this, 0 };
    Published<QString> name { this };
    Published<QStringList> items { this };
};

class RowModel : public ObservableList
{
public:
    QStringList rows { QStringLiteral("a"), QStringLiteral("b") };
    void rewrite(int row, QString text)
    {
        // The edit is passed as a callable so that changeRow can announce before it and name the
        // row after it.
        changeRow(row, [&] { rows[row] = std::move(text); });
    }
};

// Records what the watchers saw, and the value readable at that moment.
class ObservableTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Reads the count inside the handler, so the log shows whether the write had already
        // happened.
        QObject::connect(&model, &ObservableObject::objectWillChange, &context,
            [this] { log << QStringLiteral("will:") + QString::number(model.count.get()); });
        model.count.subscribe(
            &context, [this](const int& value) { log << QStringLiteral("did:") + QString::number(value); });
    }

    Model model;
    QObject context;
    QStringList log;
};

// An equal value is not skipped: the second set(5) logs will:5 and did:5 again, so three writes
// give six entries.
TEST_F(ObservableTest, WillChangeComesBeforeEveryWriteAndSubscribersSeeTheNewValue)
{
    model.count.set(5);
    model.count.set(5);
    model.count.set(7);

    EXPECT_EQ(log,
        QStringList({ QStringLiteral("will:0"), QStringLiteral("did:5"), QStringLiteral("will:5"),
            QStringLiteral("did:5"), QStringLiteral("will:5"), QStringLiteral("did:7") }));
    EXPECT_EQ(model.count.get(), 7);
}

TEST_F(ObservableTest, SubscriptionFollowsOnlyItsOwnProperty)
{
    QStringList names;
    model.name.subscribe(&context, [&names](const QString& value) { names << value; });

    model.count.set(1);
    model.name.set(QStringLiteral("x"));

    EXPECT_EQ(names, QStringList { QStringLiteral("x") });
    // The owner announces writes of every property.
    EXPECT_EQ(log, QStringList({ QStringLiteral("will:0"), QStringLiteral("did:1"), QStringLiteral("will:1") }));
}

TEST_F(ObservableTest, InPlaceUpdateAnnouncesBeforeTheEdit)
{
    // Starts at -1 so that a handler that was never called cannot pass for one that saw the empty
    // list.
    int sizeSeenBeforeChange = -1;
    QObject::connect(&model, &ObservableObject::objectWillChange, &context,
        [&] { sizeSeenBeforeChange = int(model.items.get().size()); });
    QStringList seen;
    model.items.subscribe(&context, [&seen](const QStringList& value) { seen = value; });

    model.items.update([](QStringList& list) { list << QStringLiteral("first"); });

    EXPECT_EQ(sizeSeenBeforeChange, 0);
    EXPECT_EQ(seen, QStringList { QStringLiteral("first") });
}

TEST_F(ObservableTest, NoCallAfterTheContextDiesOrTheConnectionIsCut)
{
    int calls = 0;
    auto shortLived = std::make_unique<QObject>();
    model.count.subscribe(shortLived.get(), [&calls](const int&) { ++calls; });
    const auto connection = model.count.subscribe(&context, [&calls](const int&) { ++calls; });

    // One subscription ends with its context and the other by its connection, both before the
    // write. The context of the second stays alive, so only the disconnect can silence it.
    shortLived.reset();
    QObject::disconnect(connection);
    model.count.set(3);

    EXPECT_EQ(calls, 0);
}

TEST(ObservableListTest, NamesTheRowAfterItChangedAndAnnouncesBefore)
{
    RowModel model;
    QObject context;
    QStringList log;
    // Reads the row when the signal arrives: b proves that it came before the edit, and B in the
    // rowChanged entry that the edit was done by then.
    QObject::connect(&model, &ObservableObject::objectWillChange, &context, [&] { log << u"will:" + model.rows[1]; });
    QObject::connect(&model, &ObservableList::rowChanged, &context,
        [&](int row) { log << QStringLiteral("row %1:").arg(row) + model.rows[row]; });

    model.rewrite(1, QStringLiteral("B"));

    EXPECT_EQ(log, QStringList({ QStringLiteral("will:b"), QStringLiteral("row 1:B") }));
}

} // namespace observable_test
} // namespace corvane
