/*
 * Follows a new brain from its first appearance in the selection through a refused name to a
 * successful save, and then through a second save. The creation object works on the selection's
 * published values, while the store keeps the records and the host hears what changed. The test
 * reads these three places after each step, so the order of its steps matters.
 */
#include "brain/BrainCreation.h"
#include "brain/BrainItemHub.h"
#include "store/ObjectStore.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane::brain_creation_test {

/// The selection the brain controller would own.
class Selection : public ObservableObject
{
public:
    Published<std::optional<BrainItemNew>> brain { this };
    Published<bool> newlyAdded { this, false };
};

/// A store holding one brain, selected, and the words the creation sends its controller.
class BrainCreationTest : public ::testing::Test
{
protected:
    // Saves before selecting, so that the selected brain is one the store already holds and its
    // name counts as taken.
    void SetUp() override
    {
        ASSERT_TRUE(BrainItemHub::saveBrain(stored, main.viewContext()).ok());
        selection.brain.set(stored);
    }

    /// The controller as a save reaches it, writing down what it is told.
    class HeardController : public BrainCreationHost
    {
    public:
        explicit HeardController(QStringList& heard)
            : m_heard(heard)
        { }
        void reloadBrains() override { m_heard.append(QStringLiteral("reload")); }
        void buildBrains() override { m_heard.append(QStringLiteral("names")); }

    private:
        // Refers to the fixture's list, so the test can read the words although the host itself is
        // handed away. The list must outlive the host.
        QStringList& m_heard;
    };

    BrainCreationServices services()
    {
        BrainCreationServices s;
        s.store = &main;
        s.embeddingModel = ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("custom-embedder") };
        s.host = std::make_shared<HeardController>(heard);
        return s;
    }

    QList<ExternalIntegration> integrationsOf(const QUuid& brainRecord)
    {
        return BrainIntegrationRecords(&main).of(brainRecord);
    }

    QTemporaryDir dir;
    // Declared after the folder, so the store is closed before the folder is removed.
    ObjectStore main { mainStoreDefinition(), mainStoreProfile(), dir.path() };
    BrainItemNew stored = BrainItemHub::getNewBrain(QStringLiteral("Work Notes"), ModelPreference {});
    Selection selection;
    QStringList heard;
};

TEST_F(BrainCreationTest, ANewBrainIsRefusedATakenNameThenSavedWithItsRecordsAndAnnouncedOnce)
{
    BrainCreation creation(services(), selection.brain, selection.newlyAdded);
    creation.addNewBrain();
    // Called again while the first new brain is unsaved: the remembered selection must stay the
    // stored brain, not become the unsaved one.
    creation.addNewBrain();
    EXPECT_EQ(creation.selectionBeforeNewBrain(), stored.objectId) << "a second new brain keeps the way back";
    ASSERT_TRUE(selection.newlyAdded.get());
    BrainItemNew inHand = *selection.brain.get();
    EXPECT_EQ(inHand.model, QStringLiteral("custom-embedder"));

    // Differs from the stored "Work Notes" in case and separator and is still taken, so names are
    // not compared letter by letter.
    inHand.name = QStringLiteral("work-notes");
    const Result<void> refused = creation.saveBrain(inHand);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message(), BrainCreation::nameTakenMessage);
    EXPECT_FALSE(creation.canSaveData.get());
    // A refusal leaves the new brain in hand, so the user can rename it and save again.
    EXPECT_TRUE(selection.newlyAdded.get());
    EXPECT_TRUE(heard.isEmpty());

    inHand.name = QStringLiteral("Fresh");
    ASSERT_TRUE(creation.saveBrain(inHand).ok());
    ASSERT_TRUE(selection.brain.get());
    // Read back from the selection, since the save publishes the brain there with its record id
    // and safe name.
    const BrainItemNew saved = *selection.brain.get();
    EXPECT_FALSE(saved.objectId.isNull());
    EXPECT_TRUE(saved.useBM25);
    EXPECT_EQ(saved.safeName, QStringLiteral("fresh"));
    EXPECT_FALSE(selection.newlyAdded.get());
    EXPECT_TRUE(creation.canSaveData.get());
    EXPECT_EQ(integrationsOf(saved.objectId).size(), BrainIntegrationRecords::listedKinds().size());
    // Compares the whole list, so a repeated or reordered call would fail.
    EXPECT_EQ(heard, (QStringList { QStringLiteral("reload"), QStringLiteral("names") }));

    // A stored brain saved again is reloaded, not announced as a new one.
    BrainItemNew renamed = saved;
    renamed.name = QStringLiteral("Fresher");
    heard.clear();
    ASSERT_TRUE(creation.saveBrain(renamed).ok());
    EXPECT_EQ(heard, QStringList { QStringLiteral("reload") });
    // The count is the same as after the first save: saving again adds no second set of records.
    EXPECT_EQ(integrationsOf(saved.objectId).size(), BrainIntegrationRecords::listedKinds().size());
}

} // namespace corvane::brain_creation_test
