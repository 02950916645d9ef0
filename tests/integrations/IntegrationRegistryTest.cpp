/*
 * Checks, with a store and a synced key-value file in a temporary folder, how
 * IntegrationRegistry::ensureAll fills in missing integration records. Brains are saved first,
 * then the pass runs over the same view context, and kindsOf() reads back what a brain ended up
 * with. The flag in the synced store carries over between calls and makes the second pass add
 * nothing.
 */
#include "integrations/IntegrationRegistry.h"

#include "brain/BrainItemHub.h"
#include "foundation/SyncedKeyValueStore.h"
#include "store/ObjectStore.h"
#include "store/Predicate.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane {
namespace {

class IntegrationRegistryTest : public ::testing::Test
{
protected:
    BrainItemNew brain(const QString& name, bool autoSync = false)
    {
        BrainItemNew record
            = BrainItemHub::getNewBrain(name, ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("m") });
        record.autoSync = autoSync;
        EXPECT_TRUE(BrainItemHub::saveBrain(record, store.viewContext()).ok());
        return record;
    }
    QStringList kindsOf(const BrainItemNew& record)
    {
        FetchRequest request;
        request.predicate = Predicate::equals(QStringLiteral("brainItemNew"), record.objectId);
        QStringList kinds;
        // Held here: iterating the temporary result's value would dangle.
        const Result<QList<ExternalIntegration>> found = store.viewContext().fetch<ExternalIntegration>(request);
        for (const ExternalIntegration& integration : found.value()) {
            kinds.append(integration.integrationType.value_or(QString()));
        }
        // Sorting goes by character code, so "Notion" comes ahead of "appleNotes" in the expected
        // list.
        kinds.sort();
        return kinds;
    }

    // Must stay ahead of the two stores: they take their paths from it, and destruction in reverse
    // order lets them go before the folder is deleted.
    QTemporaryDir dir;
    ObjectStore store { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("stores")) };
    SyncedKeyValueStore synced { dir.filePath(QStringLiteral("synced.json")) };
};

TEST_F(IntegrationRegistryTest, VisibleBrainsGainTheKindsTheyLackOnceAndTheFlagFollowsTheSave)
{
    const BrainItemNew hidden = brain(QStringLiteral("xAuto1"));
    const BrainItemNew work = brain(QStringLiteral("Work"), true);
    // The capital spelling does not count as the kind "notion", so the brain still lacks seven
    // kinds: 7 are added and it ends with 8 records.
    ExternalIntegration capital;
    capital.integrationType = QStringLiteral("Notion");
    capital.brainItemNew = work.objectId;
    store.viewContext().insert(capital);
    ASSERT_TRUE(store.viewContext().save().ok());

    const Result<int> added = IntegrationRegistry::ensureAll(store.viewContext(), synced);

    ASSERT_TRUE(added.ok());
    EXPECT_EQ(*added, 7);
    EXPECT_EQ(kindsOf(work),
        (QStringList { QStringLiteral("Notion"), QStringLiteral("appleNotes"), QStringLiteral("devonthink"),
            QStringLiteral("loqseq"), QStringLiteral("notion"), QStringLiteral("obsidian"), QStringLiteral("roam"),
            QStringLiteral("zoom") }));
    EXPECT_TRUE(kindsOf(hidden).isEmpty());
    EXPECT_TRUE(synced.boolValue(IntegrationRegistry::installedFlagKey));
    FetchRequest request;
    request.predicate = Predicate::equals(QStringLiteral("brainItemNew"), work.objectId);
    const Result<QList<ExternalIntegration>> records = store.viewContext().fetch<ExternalIntegration>(request);
    for (const ExternalIntegration& record : records.value()) {
        if (record.integrationType == u"appleNotes") {
            // The title is the kind with its first letter raised and the rest lowered. autoSync is
            // true, like that of the brain.
            EXPECT_EQ(record.title, QStringLiteral("Applenotes"));
            EXPECT_TRUE(record.autoSync);
            EXPECT_FALSE(record.isActive);
            EXPECT_EQ(record.brainID, work.brainId);
        }
    }

    // This brain has no integrations yet, but the flag is already set, so the second call returns
    // 0.
    brain(QStringLiteral("Later"));
    EXPECT_EQ(IntegrationRegistry::ensureAll(store.viewContext(), synced).value(), 0) << "the pass runs once";
}

} // namespace
} // namespace corvane
