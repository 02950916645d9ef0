/*
 * Runs SnippetsViewModel against the fixture's store and checks what an edit leaves behind. A test
 * puts rows in the store first and builds the model afterwards, because the constructor already
 * reads the snippet list. From there an edit goes through a draft: addNewSnippets or
 * selectSnippetItem opens it, the setters change it, and save or cancel ends it. Results are read
 * in three places: the model's properties through get(), the rows through inStore(), and the calls
 * recorded by shortcuts and shell.
 */
#include "PrefsTestSupport.h"

#include "prefs/SnippetsViewModel.h"

namespace corvane::test {
namespace {

class SnippetsModelTest : public PrefsFixture
{
protected:
    // Saves a snippet that has a title and an instruction, then returns the item so that a test
    // can find the row again by objectId. The save is checked with EXPECT because ASSERT cannot be
    // used in a function that returns a value.
    SnippetItem stored(const QString& title)
    {
        SnippetItem item;
        item.title = title;
        item.id = QUuid::createUuid();
        item.instruction = QStringLiteral("Summarise");
        store.viewContext().insert(item);
        EXPECT_TRUE(store.viewContext().save());
        return item;
    }
    // Fetches anew on each call, so it shows what was saved rather than what a model holds. A
    // failed fetch comes back as an empty list.
    QList<SnippetItem> inStore() { return store.viewContext().fetch<SnippetItem>().valueOr({}); }
};

TEST_F(SnippetsModelTest, ReadingKeepsEverySnippetAndFlagsTheRepeatedTitles)
{
    const SnippetItem first = stored(QStringLiteral("A"));
    const SnippetItem second = stored(QStringLiteral("A"));
    // Has no title, unlike the two "A" rows, so the store holds three rows while the model lists
    // two.
    SnippetItem untitled;
    store.viewContext().insert(untitled);
    ASSERT_TRUE(store.viewContext().save());
    SnippetsViewModel model(services());
    EXPECT_EQ(inStore().size(), 3) << "a read deletes nothing";
    ASSERT_EQ(model.snippetItem.get().size(), 2);
    // Of the two rows titled "A" the one inserted later is flagged; the first keeps the title and
    // is not in the set.
    EXPECT_EQ(model.duplicates.get(), QSet<QUuid> { second.objectId });
    EXPECT_TRUE(shortcuts.calls.isEmpty()) << "the survivor keeps its shortcut";
}

TEST_F(SnippetsModelTest, ADraftReachesTheStoreOnlyThroughSave)
{
    SnippetsViewModel model(services());
    model.addNewSnippets();
    // A new draft starts without a title or an instruction, so it cannot be saved yet.
    EXPECT_FALSE(model.canSave.get());
    model.setTitle(QStringLiteral("Bullets"));
    model.setInstruction(QStringLiteral("Three bullets"));
    model.setTone(QStringLiteral("-None-"));
    // Another model drawn meanwhile (the pane redrawn) finds nothing and removes nothing.
    SnippetsViewModel redrawn(services());
    EXPECT_TRUE(redrawn.snippetItem.get().isEmpty());
    // Ends the first draft although its title and instruction were filled in; the store must still
    // be empty afterwards.
    model.cancel();
    EXPECT_TRUE(inStore().isEmpty());

    // This second draft sets neither tone nor temperature, so the empty tone and the 0.3 checked
    // below are what a new snippet is saved with.
    model.addNewSnippets();
    model.setTitle(QStringLiteral("Bullets"));
    model.setInstruction(QStringLiteral("Three bullets"));
    ASSERT_TRUE(model.save());
    const QList<SnippetItem> saved = inStore();
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().title, QStringLiteral("Bullets"));
    EXPECT_EQ(saved.first().tone, std::nullopt) << "\"-None-\" is stored as none";
    EXPECT_DOUBLE_EQ(saved.first().snippetTemp, 0.3);
    // The stored nullopt is turned back into the "-None-" entry when the tone is read for display.
    EXPECT_EQ(model.getSelectedValue(QStringLiteral("tone")), QStringLiteral("-None-"));
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("snippets")));
}

TEST_F(SnippetsModelTest, AChosenBrainIsKeptByIdAndShownByName)
{
    BrainItemNew notes;
    notes.brainId = QUuid::createUuid();
    notes.name = QStringLiteral("Notes");
    store.viewContext().insert(notes);
    ASSERT_TRUE(store.viewContext().save());
    SnippetsViewModel model(services());
    model.addNewSnippets();
    model.setTitle(QStringLiteral("Ask notes"));
    model.setInstruction(QStringLiteral("Answer from my notes"));
    // The setter takes the name the user picks, while the saved row holds the brain's brainId as
    // text without braces. getSelectedValue turns it back into the name.
    model.setBrain(QStringLiteral("Notes"));
    EXPECT_EQ(model.getSelectedValue(QStringLiteral("brain")), QStringLiteral("Notes"));
    ASSERT_TRUE(model.save());
    ASSERT_EQ(inStore().size(), 1);
    EXPECT_EQ(inStore().first().brain, notes.brainId->toString(QUuid::WithoutBraces));

    // A snippet saved before brains were kept by id shows the name it holds.
    SnippetItem older = stored(QStringLiteral("Older"));
    // Changed on the local item after it was stored and not saved again: the model shows the item
    // it is handed. "Gone brain" matches no stored brain, so the text itself is shown.
    older.brain = QStringLiteral("Gone brain");
    model.selectSnippetItem(older);
    EXPECT_EQ(model.getSelectedValue(QStringLiteral("brain")), QStringLiteral("Gone brain"));
    model.setBrain(QStringLiteral("-None-"));
    EXPECT_EQ(model.getSelectedValue(QStringLiteral("brain")), QStringLiteral("-None-"));
}

TEST_F(SnippetsModelTest, TitlesAreCheckedAgainstTheOthersIgnoringCase)
{
    stored(QStringLiteral("email"));
    const SnippetItem own = stored(QStringLiteral("Own"));
    SnippetsViewModel model(services());
    struct Case
    {
        const char* candidate;
        bool allowed;
    };
    // Selecting "Own" leaves that snippet out of the comparison, which is why its own title is
    // allowed below.
    model.selectSnippetItem(own);
    // "Email" clashes with the stored "email" because case is ignored, and two spaces count as no
    // title. "Fresh " passes with its trailing space.
    for (const Case row :
        { Case { "Email", false }, Case { "Own", true }, Case { "  ", false }, Case { "Fresh ", true } }) {
        SCOPED_TRACE(row.candidate);
        model.duplicateCheck(QString::fromUtf8(row.candidate));
        EXPECT_EQ(model.canSave.get(), row.allowed);
    }
    model.setTitle(QStringLiteral("EMAIL"));
    // save() applies the title rule itself and returns false, so a caller that ignores canSave
    // cannot store a repeated title.
    EXPECT_FALSE(model.save());
    // Index 1 is "Own" because it was stored second; the check relies on the fetch keeping that
    // order.
    EXPECT_EQ(inStore().at(1).title, QStringLiteral("Own")) << "a refused save changes nothing";
}

TEST_F(SnippetsModelTest, ARenameMovesTheShortcutAndADeleteResetsItAndEndsTheDraft)
{
    const SnippetItem item = stored(QStringLiteral("Old"));
    SnippetsViewModel model(services());
    model.selectSnippetItem(item);
    model.setTitle(QStringLiteral("New name"));
    ASSERT_TRUE(model.save());
    // A shortcut is keyed by the title plus "-snippethotkey", so a new title has to carry the
    // shortcut along. Comparing the whole list also proves that saving made exactly one call.
    EXPECT_EQ(shortcuts.calls, QStringList { QStringLiteral("rename Old-snippethotkey>New name-snippethotkey") });

    // Taken from the model's list because the local item still holds the title "Old". The reset
    // below must name the new title.
    model.selectSnippetItem(model.snippetItem.get().first());
    // The objectId does not change with a rename, so the one from the original item still finds
    // the row.
    ASSERT_TRUE(model.deleteSnippetItem(item.objectId));
    EXPECT_TRUE(inStore().isEmpty());
    EXPECT_EQ(shortcuts.calls.last(), QStringLiteral("reset New name-snippethotkey"));
    EXPECT_EQ(model.selectedSnippetItem.get(), std::nullopt);
}

TEST_F(SnippetsModelTest, ChoiceListsAndOpeningById)
{
    // Only "xautoSummary" is missing from the expected brain list. "XAuto brain" stays, so the
    // name test that hides entries respects case.
    for (const char* name : { "Work", "xautoSummary", "XAuto brain" }) {
        BrainItemNew brain;
        brain.name = QString::fromUtf8(name);
        store.viewContext().insert(brain);
    }
    ToneItem tone;
    tone.title = QStringLiteral("Mine");
    store.viewContext().insert(tone);
    ASSERT_TRUE(store.viewContext().save());
    const SnippetItem item = stored(QStringLiteral("Open me"));
    SnippetsViewModel model(services(), item.id);
    EXPECT_TRUE(model.showAddSnippetView.get());
    EXPECT_EQ(model.selectedSnippetItem.get()->objectId, item.objectId);
    // An identifier that matches no snippet leaves the editor closed instead of opening an empty
    // draft.
    EXPECT_FALSE(SnippetsViewModel(services(), QUuid::createUuid()).showAddSnippetView.get());
    EXPECT_EQ(model.getBrainState(),
        (QStringList { QStringLiteral("-None-"), QStringLiteral("Work"), QStringLiteral("XAuto brain") }));
    // The user's own tones come after the built-in ones, with "-None-" at the head.
    EXPECT_EQ(model.getToneState(),
        (QStringList { QStringLiteral("-None-"), QStringLiteral("Professional"), QStringLiteral("Casual"),
            QStringLiteral("Friendly"), QStringLiteral("Mine") }));
    model.setModelPreference(ModelPreference { QStringLiteral("OpenAI"), QStringLiteral("gpt-4o") });
    EXPECT_EQ(model.getModelPrefName(), QStringLiteral("OpenAI (gpt-4o)"));
    // The upper limit is inclusive: 1.01 is refused and 1 is accepted.
    EXPECT_FALSE(model.setTemperature(1.01));
    EXPECT_TRUE(model.setTemperature(1));
}

} // namespace
} // namespace corvane::test
