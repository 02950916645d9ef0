/*
 * Checks the rules for presets and the editor that keeps unsaved edits apart from the store.
 * Setters change a draft, save() writes one preset's draft, and rollback() drops what is left; the
 * tests compare what the editor shows with what a fetch from the store returns. A recording search
 * index shows which entries the editor adds and removes along the way.
 */
#include "prefs/PresetEditing.h"

#include "platform/DesktopSearchIndex.h"
#include "redaction/ProgramText.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"
#include "store/StoreSchemas.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace corvane {
namespace {

class PresetEditingTest : public ::testing::Test
{
protected:
    // Fetches anew on each call, so tests see what the store's context holds and not the editor's
    // drafts. A failed fetch reads as an empty list.
    QList<PresetData> stored() { return store.viewContext().fetch<PresetData>().valueOr({}); }
    std::optional<PresetData> storedById(const QUuid& id)
    {
        for (const PresetData& preset : stored()) {
            if (preset.objectId == id) {
                return preset;
            }
        }
        return std::nullopt;
    }

    QTemporaryDir dir;
    ObjectStore store { mainStoreDefinition(), mainStoreProfile(), dir.filePath(QStringLiteral("store")),
        StoreServices() };
    RecordingDesktopSearchIndex index;
    // Declared last, because it is built on the store's context and the index and has to be
    // destroyed before them.
    PresetEditing editing { store.viewContext(), index };
};

TEST(PresetRules, EmptyMeansPresentAndBlankAndTheFillRequestEndsWithTheInstruction)
{
    struct Case
    {
        const char* name;
        std::optional<QString> title;
        std::optional<QString> instruction;
        bool canSave;
        bool canFill;
    };
    // A missing value is not blank: with both fields nullopt the preset can be saved and filled. A
    // present value made of spaces, tabs or line breaks is blank. Title and instruction both gate
    // saving, while filling looks at the instruction alone, so a blank title blocks the first and
    // not the second.
    const Case cases[] = {
        { "both set", QStringLiteral("Blog"), QStringLiteral("Write"), true, true },
        { "both missing", std::nullopt, std::nullopt, true, true },
        { "title of spaces", QStringLiteral("  \n"), QStringLiteral("Write"), false, true },
        { "instruction of spaces", QStringLiteral("Blog"), QStringLiteral(" \t"), false, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PresetData preset;
        preset.title = c.title;
        preset.instruction = c.instruction;
        EXPECT_EQ(presetRules::canSave(preset), c.canSave);
        EXPECT_EQ(presetRules::canFill(preset), c.canFill);
    }
    // What leaves is the prompt without the marks of the program's words.
    const QString prompt = programText::unmarked(presetRules::fillPrompt(QStringLiteral("Write a poem")));
    EXPECT_TRUE(prompt.startsWith(u"Write a suitable output format to feed the GPT-3 model.\nInput:\n"));
    EXPECT_TRUE(prompt.endsWith(u"Include section headings.}\n\nInput:Write a poem\n\nOutput:"));
    // With no instruction the length is fixed: 1153 characters up to and including the last
    // "Input:", then two line breaks and the seven characters of "Output:", which make the 9.
    EXPECT_EQ(programText::unmarked(presetRules::fillPrompt(QString())).size(), 1153 + 9)
        << "the fixed text and the closing";
}

TEST_F(PresetEditingTest, ANewPresetIsStoredAtOnceWithItsDefaultsAndIndexed)
{
    Result<PresetData> created = editing.create(QStringLiteral("French"));
    ASSERT_TRUE(created);
    // Looked up in the store rather than taken from the returned value, which shows that create()
    // stores without a call to save().
    const std::optional<PresetData> kept = storedById(created->objectId);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->title, QStringLiteral("NEW"));
    EXPECT_EQ(kept->instruction, QStringLiteral("Write a blog post on TITLE"));
    EXPECT_EQ(kept->format, QString());
    EXPECT_EQ(kept->language, QStringLiteral("French"));
    EXPECT_EQ(index.entries,
        (QList<SearchIndexEntry> { { QStringLiteral("NEW"), QStringLiteral("NEW"), QStringLiteral("corvane") } }));
}

// Saving one preset stores its edits only; another's unsaved edits stay a draft until the window
// closes, and then they are gone.
TEST_F(PresetEditingTest, SavingOnePresetNeverStoresAnothersEdits)
{
    const PresetData a = *editing.create(QStringLiteral("English"));
    const PresetData b = *editing.create(QStringLiteral("English"));
    editing.setTitle(a.objectId, QStringLiteral("Half-made A"));
    // Present but empty, which is what makes the later save of this preset fail.
    editing.setInstruction(a.objectId, QString());
    editing.setTitle(b.objectId, QStringLiteral("Press release"));
    editing.setFormat(b.objectId, QStringLiteral("## Headline ##"));

    Result<PresetData> saved = editing.save(b.objectId);
    ASSERT_TRUE(saved);
    EXPECT_EQ(storedById(b.objectId)->title, QStringLiteral("Press release"));
    EXPECT_EQ(storedById(b.objectId)->format, QStringLiteral("## Headline ##"));
    EXPECT_EQ(storedById(a.objectId)->title, QStringLiteral("NEW")) << "A's edits are not stored with B";
    EXPECT_TRUE(editing.hasDraft(a.objectId));
    EXPECT_EQ(editing.shown(a.objectId)->title, QStringLiteral("Half-made A"));

    EXPECT_FALSE(editing.save(a.objectId)) << "an empty instruction is refused";
    // A refused save writes nothing, so the default from create() is still there.
    EXPECT_EQ(storedById(a.objectId)->instruction, QStringLiteral("Write a blog post on TITLE"));

    editing.rollback();
    EXPECT_EQ(editing.shown(a.objectId)->title, QStringLiteral("NEW"));
    EXPECT_TRUE(index.calls.contains(QStringLiteral("index Press release")));
}

TEST_F(PresetEditingTest, RemovingDeletesTheRecordAndItsTitledEntryOnly)
{
    const PresetData titled = *editing.create(QStringLiteral("English"));
    const PresetData untitled = *editing.create(QStringLiteral("English"));
    editing.setTitle(untitled.objectId, QString());
    editing.setInstruction(untitled.objectId, QStringLiteral("Write"));
    // A present empty title cannot be saved; store one through the context to delete it.
    PresetData blank = untitled;
    // An empty string inside the optional is a title that is present, unlike nullopt.
    blank.title = QString();
    store.viewContext().update(blank);
    ASSERT_TRUE(store.viewContext().save());
    // The change went past the editor, so it reads the store again before remove() has to deal
    // with the empty title.
    ASSERT_TRUE(editing.reload());
    // Drops the lines left by the two create() calls, so what follows shows the removals alone.
    index.calls.clear();

    ASSERT_TRUE(editing.remove(untitled.objectId));
    EXPECT_TRUE(index.calls.isEmpty()) << "a preset without a title has no entry to remove";
    ASSERT_TRUE(editing.remove(titled.objectId));
    EXPECT_EQ(index.calls, QStringList { QStringLiteral("remove NEW") });
    EXPECT_TRUE(stored().isEmpty());
    EXPECT_FALSE(editing.hasDraft(untitled.objectId));
}

} // namespace
} // namespace corvane
