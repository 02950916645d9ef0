/*
 * Checks the tone rules as plain functions, then the tone editor of NewPreferencesVM over the
 * fixture's store. getTones loads the list and comes first; addNewTone or selectTone then opens a
 * tone, and the setters change it and recompute canSaveData. saveTone writes the tone to the
 * store, while resetTone drops a new draft. Shortcuts are keyed by tone title, so renaming and
 * removing are also checked through the recorded calls.
 */
#include "PrefsTestSupport.h"

#include "store/StoreContext.h"
#include "testing/TextLists.h"

namespace corvane::test {
namespace {

class ToneEditingTest : public PrefsFixture
{
protected:
    // A filled tone gets two samples of 200 characters, inside the allowed 144 to 480. With filled
    // set to false both samples are empty.
    ToneItem storeTone(const QString& title, bool filled = true)
    {
        ToneItem tone;
        tone.title = title;
        tone.examples = QStringList { filled ? test::graphemeSample(200) : QString(),
            filled ? test::graphemeSample(200) : QString() };
        store.viewContext().insert(tone);
        EXPECT_TRUE(store.viewContext().save());
        return tone;
    }
    QList<ToneItem> stored() { return store.viewContext().fetch<ToneItem>().valueOr({}); }
};

TEST(ToneRules, SamplesCountWhatTheUserSees)
{
    // Both limits are inclusive, so each is tested with its neighbour outside: 143 and 144, 480
    // and 481.
    for (const auto& [count, fits] : { std::pair { 143, false }, { 144, true }, { 480, true }, { 481, false } }) {
        SCOPED_TRACE(count);
        EXPECT_EQ(toneRules::sampleFits(test::graphemeSample(count)), fits);
    }
    EXPECT_TRUE(toneRules::isBlankTitle(QStringLiteral(" \t ")));
    // Spaces and tabs make a blank title, but a line break does not.
    EXPECT_FALSE(toneRules::isBlankTitle(QStringLiteral("\n")));
    ToneItem e;
    e.objectId = QUuid::createUuid();
    e.title = QStringLiteral("Caf\u00e9");
    // The stored title has one accented character, the candidate an "e" followed by a combining
    // accent. They must compare as equal.
    EXPECT_TRUE(toneRules::isTitleTaken(QStringLiteral("Cafe\u0301"), { e }, QUuid())) << "one title typed two ways";
    // Passing a tone's own objectId leaves it out of the comparison, so a tone can keep its title.
    // The null QUuid used in the other checks leaves out nothing.
    EXPECT_FALSE(toneRules::isTitleTaken(QStringLiteral("Caf\u00e9"), { e }, e.objectId));
    ToneItem a;
    a.title = QStringLiteral("A");
    // A trailing space makes a different title, which is also why "Formal " is accepted beside
    // "Formal" in the next test.
    EXPECT_FALSE(toneRules::isTitleTaken(QStringLiteral("A "), { a }, QUuid()));
}

TEST_F(ToneEditingTest, ANewToneIsADraftUntilSaveAndItsTitleNeverRepeats)
{
    storeTone(QStringLiteral("Formal"));
    // Numbers 1 and 2 are free here, yet the draft is called "New Tone 4", so numbering does not
    // restart from one to fill gaps.
    storeTone(QStringLiteral("New Tone 3"));
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    vm->getTones();
    vm->addNewTone();
    EXPECT_EQ(vm->selectedToneTitle.get(), QStringLiteral("New Tone 4")) << "\"New Tone 3\" is taken";
    EXPECT_FALSE(vm->canSaveData.get());
    EXPECT_EQ(vm->tones.get().size(), 3) << "the draft is listed";
    EXPECT_EQ(stored().size(), 2) << "Add stores nothing";
    // Called while canSaveData is false: saveTone checks the rules itself and leaves the store at
    // two rows.
    vm->saveTone();
    EXPECT_EQ(stored().size(), 2) << "a draft that breaks the rules is not saved";
    vm->resetTone();
    EXPECT_EQ(vm->tones.get().size(), 2);
    EXPECT_EQ(stored().size(), 2) << "Cancel keeps nothing";

    vm->addNewTone();
    // One fitting sample is not enough; canSaveData turns true once the second one fits as well.
    // The lengths 144 and 480 are the two limits.
    vm->setToneExample(0, test::graphemeSample(144));
    EXPECT_FALSE(vm->canSaveData.get());
    vm->setToneExample(1, test::graphemeSample(480));
    EXPECT_TRUE(vm->canSaveData.get()) << "recomputed on every edit";
    vm->setToneTitle(QStringLiteral("   "));
    EXPECT_FALSE(vm->canSaveData.get()) << "and it falls again when an edit breaks a rule";
    vm->setToneTitle(QStringLiteral("Formal "));
    EXPECT_TRUE(vm->canSaveData.get());
    vm->saveTone();
    EXPECT_EQ(stored().size(), 3);
    EXPECT_FALSE(vm->canSaveData.get());
    EXPECT_TRUE(shell.calls.contains(QStringLiteral("tones")));
}

TEST_F(ToneEditingTest, AReloadNeverDeletesAndShortcutsFollowRenameAndRemoval)
{
    storeTone(QString(), false);
    const ToneItem kept = storeTone(QStringLiteral("Warm"));
    std::unique_ptr<NewPreferencesVM> vm = makeVM();
    vm->getTones();
    // The second read shows that repeating it removes nothing either.
    vm->getTones();
    EXPECT_EQ(stored().size(), 2) << "an untitled tone is not deleted by reading";
    EXPECT_EQ(vm->tones.get().size(), 1);

    vm->selectTone(kept.objectId);
    vm->setToneTitle(QStringLiteral("Warmer"));
    vm->saveTone();
    EXPECT_EQ(
        shortcuts.calls, QStringList { QStringLiteral("rename Warm-toneRewriteHotkey>Warmer-toneRewriteHotkey") });
    // Selected again by the same objectId, which the rename left unchanged.
    vm->selectTone(kept.objectId);
    vm->removeSelectedTone();
    EXPECT_EQ(shortcuts.calls.last(), QStringLiteral("reset Warmer-toneRewriteHotkey"));
    // The row that remains is the untitled tone, which the list does not show.
    EXPECT_EQ(stored().size(), 1);
    EXPECT_FALSE(vm->selectedtone());
}

} // namespace
} // namespace corvane::test
