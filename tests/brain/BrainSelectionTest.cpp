/*
 * Follows the list of brains and the current selection as the store changes beneath them. Saves
 * reach the selection object through the store's signal, and it reloads from the event loop, so
 * tests turn the loop by hand before counting. The list leaves hidden brains out, while the
 * snapshot given to redaction holds them too. A selected brain is refreshed from its record on a
 * reload unless it is marked as newly added.
 */
#include "brain/BrainSelection.h"
#include "brain/BrainItemHub.h"
#include "redaction/BrainDirectory.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"
#include "store/StoreTypes.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>

namespace corvane::brain_selection_test {

/// A store of one listed brain and one hidden one, followed the way the controller follows it.
class BrainSelectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(BrainItemHub::saveBrain(listed, main.viewContext()).ok());
        ASSERT_TRUE(BrainItemHub::saveBrain(hidden, main.viewContext()).ok());
        // Connected after the two saves above, so the selection is not told of them and the
        // listing count starts from zero.
        QObject::connect(&main, &ObjectStore::didSave, &selection, &BrainSelection::followSave);
        selection.brain.subscribe(&selection, [this](const QList<BrainItemNew>&) { ++listings; });
    }

    static void settle()
    {
        // Several turns, because handling one event may post another that a single pass would
        // leave waiting.
        for (int turn = 0; turn < 3; ++turn) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    QStringList listedNames() const
    {
        QStringList names;
        for (const BrainItemNew& brain : selection.brain.get()) {
            names.append(brain.name.value_or(QString()));
        }
        return names;
    }

    QTemporaryDir dir;
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    std::shared_ptr<BrainDirectorySnapshot> redaction = std::make_shared<BrainDirectorySnapshot>();
    BrainSelection selection { &main, redaction };
    BrainItemNew listed = BrainItemHub::getNewBrain(QStringLiteral("Work Notes"), ModelPreference {});
    // The prefix `xauto` keeps this brain out of the list although it is stored like the other.
    BrainItemNew hidden = BrainItemHub::getNewBrain(QStringLiteral("xauto scratch"), ModelPreference {});
    int listings = 0;
};

TEST_F(BrainSelectionTest, TheListReloadsOnceForBrainsThatCameAndRedactionKnowsTheHiddenOnesToo)
{
    settle();
    EXPECT_EQ(listings, 0) << "the saves made before anything was listed are not a change of the list";
    selection.getBrain();
    EXPECT_EQ(listedNames(), QStringList { QStringLiteral("Work Notes") });
    EXPECT_EQ(redaction->brains().size(), 2);
    // Reset after the explicit load, so what follows counts reloads caused by saves alone.
    listings = 0;

    BrainItemNew renamed = listed;
    renamed.name = QStringLiteral("Work");
    ASSERT_TRUE(BrainItemHub::saveBrain(renamed, main.viewContext()).ok());
    settle();
    EXPECT_EQ(listings, 0) << "an update keeps the brain's place; its own operation publishes it";

    BrainItemNew first = BrainItemHub::getNewBrain(QStringLiteral("Alpha"), ModelPreference {});
    BrainItemNew second = BrainItemHub::getNewBrain(QStringLiteral("Beta"), ModelPreference {});
    ASSERT_TRUE(BrainItemHub::saveBrain(first, main.viewContext()).ok());
    ASSERT_TRUE(BrainItemHub::saveBrain(second, main.viewContext()).ok());
    EXPECT_EQ(listings, 0) << "the reload waits for the event loop";
    settle();
    EXPECT_EQ(listings, 1) << "two saves before it runs share one reload";
    // The reload reads the store anew, which is why the earlier rename to `Work` shows up here,
    // although it caused no reload itself.
    EXPECT_EQ(listedNames(), (QStringList { QStringLiteral("Alpha"), QStringLiteral("Beta"), QStringLiteral("Work") }));
    // Three listed brains and the hidden one.
    EXPECT_EQ(redaction->brains().size(), 4);
}

TEST_F(BrainSelectionTest, TheSelectionFollowsItsRecordAndLetsABrainInHandBe)
{
    // The selection holds its own copy of the record, so the rename below stays unseen until a
    // reload reads it back.
    selection.selectedBrain.set(listed);
    BrainItemNew renamed = listed;
    renamed.name = QStringLiteral("Renamed");
    ASSERT_TRUE(BrainItemHub::saveBrain(renamed, main.viewContext()).ok());
    selection.getBrain();
    ASSERT_TRUE(selection.selectedBrain.get());
    EXPECT_EQ(selection.selectedBrain.get()->name, QStringLiteral("Renamed"));

    BrainItemNew inHand = BrainItemHub::getNewBrain(QStringLiteral("Unsaved"), ModelPreference {});
    // Marks the brain in hand as not stored yet. Without the mark, a reload that finds no record
    // for it would have reason to drop it.
    selection.newlyAddedBrain.set(true);
    selection.selectedBrain.set(inHand);
    selection.getBrain();
    ASSERT_TRUE(selection.selectedBrain.get());
    EXPECT_EQ(selection.selectedBrain.get()->name, QStringLiteral("Unsaved"))
        << "a reload never drops the brain in hand";

    // Looks in the store instead of the list, which is how a brain left out of the list can still
    // be opened.
    EXPECT_EQ(selection.storedBrainWithId(*hidden.brainId)->name, hidden.name) << "a hidden brain still opens by id";
    EXPECT_FALSE(selection.storedBrainWithId(QUuid::createUuid()));
}

} // namespace corvane::brain_selection_test
