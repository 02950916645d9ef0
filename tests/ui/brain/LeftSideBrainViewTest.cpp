// The brain list pane over a real brain controller and indexing hub: rows, selection, the trash
// that the brain being indexed never offers, removal after asking, creation without records.
#include "ui/brain/LeftSideBrainView.h"

#include "brain/filelist/FileListFixture.h"
#include "platform/AlertService.h"
#include "store/StoreValue.h"
#include "testing/AsyncTestSupport.h"
#include "ui/kit/AddNewButtonLumeno.h"
#include "ui/kit/LeftListTextView.h"

#include <QLabel>
#include <QTest>
#include <QToolButton>

namespace corvane::filelisttest::brain_list_pane_test {
namespace {

using async_test::processEventsUntil;
using ui::LeftListTextView;
using ui::LeftSideBrainView;

// Gives queued work several passes, since one handler may post events for the next. It waits for
// no condition, which suits checks that something did not happen. Where a change is expected, the
// tests use processEventsUntil instead.
void settle()
{
    for (int i = 0; i < 6; ++i) {
        QCoreApplication::processEvents();
    }
}

class LeftSideBrainViewTest : public ::testing::Test, public FileListFixture
{
protected:
    std::unique_ptr<LeftSideBrainView> open()
    {
        // The callback captures the fixture, so the view must not outlive it. The tests keep the
        // view in a local, which is gone before the fixture is.
        auto view = std::make_unique<LeftSideBrainView>(*vm, hub, alerts, [this] { ++settingsAsked; });
        view->resize(260, 400);
        view->show();
        // EXPECT is used here because gtest's ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        settle();
        return view;
    }

    BrainItemNew saved(const QString& name)
    {
        vm->addNewBrain();
        BrainItemNew record = *vm->selectedBrain.get();
        record.name = name;
        EXPECT_TRUE(vm->saveBrain(record).ok());
        // The record is read back from the controller and not taken from the local copy, so the
        // caller sees it as it stands after saving. This relies on the saved brain being the
        // selected one.
        return *vm->selectedBrain.get();
    }

    /// Each row as "name[ *][ trash]", in name order.
    QStringList rowStates(const LeftSideBrainView& view) const
    {
        QStringList states;
        for (LeftListTextView* row : view.rows()) {
            // isHidden() tells whether the button itself was hidden, whatever the state of its
            // parents. A selected row that can be removed reads "Archive * trash", a plain one
            // just "Archive".
            states.append(row->titleLabel()->text() + (row->content().isSelected ? QStringLiteral(" *") : QString())
                + (row->removeButton()->isHidden() ? QString() : QStringLiteral(" trash")));
        }
        // Sorting lets the tests compare with fixed lists without depending on the order of the
        // pane's rows.
        states.sort();
        return states;
    }

    // Looks the row up anew by its exact title, so no test has to keep a row pointer across a
    // rebuild. A missing name is recorded as a failure, and the caller then gets null.
    static LeftListTextView* rowNamed(const LeftSideBrainView& view, const QString& name)
    {
        for (LeftListTextView* row : view.rows()) {
            if (row->titleLabel()->text() == name) {
                return row;
            }
        }
        ADD_FAILURE() << "no row " << name.toStdString();
        return nullptr;
    }

    ScriptedAlertService alerts;
    int settingsAsked = 0;
};

TEST_F(LeftSideBrainViewTest, SelectingOffersTheTrashExceptOnTheBrainBeingIndexed)
{
    // Together with the fixture's own brain, Research, this makes the two rows the test works
    // with.
    const BrainItemNew other = saved(QStringLiteral("Archive"));
    auto view = open();
    ASSERT_EQ(view->rows().size(), 2);
    QTest::mouseClick(rowNamed(*view, QStringLiteral("Research")), Qt::LeftButton, {}, QPoint(40, 10));
    const QStringList firstChosen { QStringLiteral("Archive"), QStringLiteral("Research * trash") };
    ASSERT_TRUE(processEventsUntil([&] { return rowStates(*view) == firstChosen; }));
    EXPECT_EQ(vm->selectedBrain.get()->objectId, brain.objectId);

    // The run holds the first brain, whatever name it goes by: the brain of that name keeps its trash.
    Result<IndexingLease> run = hub->acquireLock(storecodec::uuidText(brain.brainId.value_or(brain.objectId)),
        QStringLiteral("Archive"), model.model, model.provider);
    // The lease stays in this local until the test ends, so the run on Research goes on through
    // all the steps below.
    ASSERT_TRUE(run.ok());
    view->rebuild();
    // Research is still selected and had its trash a moment ago, so the run alone accounts for the
    // loss.
    EXPECT_EQ(rowStates(*view), (QStringList { QStringLiteral("Archive"), QStringLiteral("Research *") }));
    QTest::mouseClick(rowNamed(*view, QStringLiteral("Archive")), Qt::LeftButton, {}, QPoint(40, 10));
    const QStringList otherChosen { QStringLiteral("Archive * trash"), QStringLiteral("Research") };
    ASSERT_TRUE(processEventsUntil([&] { return rowStates(*view) == otherChosen; }));

    // The answer has to be in place before the click that raises the question.
    alerts.setNextAnswer(QStringLiteral("No"));
    QTest::mouseClick(rowNamed(*view, QStringLiteral("Archive"))->removeButton(), Qt::LeftButton);
    // After "No" there is no change to wait for, so the loop is only given time in which a wrong
    // removal would show. After "Yes" the test can wait for the count to drop to 1.
    settle();
    EXPECT_EQ(vm->brain.get().size(), 2);
    EXPECT_EQ(alerts.questions().last().title, LeftSideBrainView::removeQuestion);
    alerts.setNextAnswer(QStringLiteral("Yes"));
    QTest::mouseClick(rowNamed(*view, QStringLiteral("Archive"))->removeButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return vm->brain.get().size() == 1; }));
    EXPECT_EQ(vm->brain.get().first().objectId, brain.objectId);
    EXPECT_NE(other.objectId, brain.objectId);
}

TEST_F(LeftSideBrainViewTest, CreatingAsksForTheSettingsAndStoresNothingYet)
{
    auto view = open();
    // The fixture has already stored records of its own, so the test compares counts before and
    // after and does not expect zero.
    const qsizetype filesBefore = main.viewContext().fetch<BrainFiles>()->size();
    const qsizetype brainsBefore = main.viewContext().fetch<BrainItemNew>()->size();
    QTest::mouseClick(view->createButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(settingsAsked, 1);
    // The new brain exists in the controller alone at this point; the two counts below show that
    // the store has not changed.
    EXPECT_TRUE(vm->newlyAddedBrain.get());
    EXPECT_EQ(main.viewContext().fetch<BrainItemNew>()->size(), brainsBefore);
    EXPECT_EQ(main.viewContext().fetch<BrainFiles>()->size(), filesBefore)
        << "no root record before the brain is saved";
}

} // namespace
} // namespace corvane::filelisttest::brain_list_pane_test
