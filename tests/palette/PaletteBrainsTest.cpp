/*
 * Checks how PaletteBrains lists the stored brains and finds one again by name or id. Each test
 * stores records through the fixture, calls reload, and then asks listed, chosen or record. The
 * list is one longer than the store, because the general chat stands first with a null id.
 */
#include "PaletteTestSupport.h"

#include "palette/PaletteBrains.h"

#include <gtest/gtest.h>

namespace corvane::palette {
namespace {

class PaletteBrainsTest : public test::PaletteFixture, public ::testing::Test
{
};

TEST_F(PaletteBrainsTest, TheGeneralChatIsTheEntryWithoutAnIdWhateverABrainIsCalled)
{
    const BrainItemNew mine = addBrain(QStringLiteral("default"));
    const BrainItemNew work = addBrain(QStringLiteral("Work"));
    PaletteBrains brains(&stacks->main());
    brains.reload();
    ASSERT_EQ(brains.listed().size(), 3);
    EXPECT_TRUE(brains.listed()[0].id.isNull());

    struct Case
    {
        const char* name;
        QString brain;
        std::optional<QUuid> id;
        // Empty both for the general chat and for a brain that is not found; chosen gives no brain
        // in either case.
        std::optional<QUuid> chosen;
    };
    const std::vector<Case> cases {
        { "the general chat by its name", QStringLiteral("default"), std::nullopt, std::nullopt },
        { "the general chat by its null id", QStringLiteral("default"), QUuid(), std::nullopt },
        { "a brain called default by its id", QStringLiteral("default"), mine.brainId, mine.brainId },
        { "a brain by its name", QStringLiteral("Work"), std::nullopt, work.brainId },
        { "the id wins over the name", QStringLiteral("Work"), mine.brainId, mine.brainId },
        { "a brain that is not there", QStringLiteral("Gone"), std::nullopt, std::nullopt },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<PaletteBrain> chosen = brains.chosen(c.brain, c.id);
        EXPECT_EQ(chosen ? std::optional(chosen->id) : std::nullopt, c.chosen);
    }
}

TEST_F(PaletteBrainsTest, AnOlderRecordWithoutABrainIdIsFoundByItsRecord)
{
    BrainItemNew older;
    older.name = QStringLiteral("Older");
    StoreContext& context = stacks->main().viewContext();
    context.insert(older);
    ASSERT_TRUE(context.save());
    PaletteBrains brains(&stacks->main());
    const QList<PaletteBrain> stored = brains.reload();
    ASSERT_EQ(stored.size(), 1);
    // brainId was left unset, so the list falls back on objectId, and record has to accept that id
    // as well.
    EXPECT_EQ(stored[0].id, older.objectId);
    const std::optional<BrainItemNew> found = brains.record(stored[0].id);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->name, QStringLiteral("Older"));

    removeBrain(older);
    // Asked before the next reload: a list loaded earlier, where the brain still stands, must not
    // be enough to find it.
    EXPECT_FALSE(brains.record(stored[0].id).has_value());
    EXPECT_TRUE(brains.reload().isEmpty());
    EXPECT_EQ(brains.listed().size(), 1);
}

} // namespace
} // namespace corvane::palette
