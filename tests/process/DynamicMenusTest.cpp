/*
 * Builds the menu lists of tones, snippets and brains from a real object store, while key grabs go
 * to a recording double instead of the system. A test writes entities through the store's view
 * context, calls a build method, and reads the outcome from the menus, the shared AppState or the
 * recorded grabs. For the key tests the order matters: a combination is recorded in the defaults,
 * buildAll grabs it, and a press on the double then reaches a callback that appends to actions or
 * snippetsRun. The menus work with the fixture's state through pointers, so two menus made by one
 * test share it.
 */
#include "process/DynamicMenus.h"

#include "desktop/HotKeys.h"
#include "desktop/ShortcutNames.h"
#include "foundation/UserDefaults.h"
#include "platform/GlobalHotKeys.h"
#include "prefs/SnippetsViewModel.h"
#include "prefs/ToneEditing.h"
#include "process/AppState.h"
#include "redaction/ProgramText.h"
#include "store/ObjectStore.h"
#include "store/SnippetDraft.h"
#include "store/StoreSchemas.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace corvane {
namespace dynamic_menus_test {

// The menus' lists over a real main store in a temporary folder and the key-grab double.
class DynamicMenusTest : public ::testing::Test
{
protected:
    // The store has to be loaded and hotKeys created before make runs, because make passes their
    // addresses on. The key double is shared with HotKeys, so a test can look at the grabs and
    // press combinations from outside.
    void SetUp() override
    {
        store = std::make_unique<ObjectStore>(mainStoreDefinition(), mainStoreProfile(), folder.path());
        ASSERT_TRUE(store->isLoaded());
        keys = std::make_shared<RecordingHotKeys>();
        hotKeys = std::make_unique<HotKeys>(keys, defaults);
        menus = make(*store);
    }

    // Builds menus over a given store, with the state, hot keys, settings and callbacks of the
    // fixture. A second instance therefore publishes into the same AppState, which the test with
    // an unreadable store depends on. The store is passed by address and must outlive the returned
    // menus.
    std::unique_ptr<DynamicMenus> make(ObjectStore& over)
    {
        DynamicMenus::Services services;
        services.store = &over;
        services.state = &state;
        services.hotKeys = hotKeys.get();
        services.settings = defaults.get();
        // Both callbacks just append, so the list sizes tell how often an item ran, and a handler
        // registered twice would show up as a second entry.
        services.runWritingAction = [this](WritingAction action) {
            actions.append(action);
        };
        services.runSnippet = [this](QString title) {
            snippetsRun.append(title);
        };
        return std::make_unique<DynamicMenus>(std::move(services));
    }

    // Passing QString() as the title gives an optional that holds an empty string, which is
    // different from std::nullopt. Leaving out the examples stores no list at all rather than an
    // empty one. A failed save ends this helper and marks the test as failed, but the test body
    // goes on.
    void addTone(std::optional<QString> title, bool rewrite, std::optional<QStringList> examples = {})
    {
        ToneItem tone;
        tone.title = std::move(title);
        tone.showAsRewrite = rewrite;
        tone.examples = std::move(examples);
        store->viewContext().insert(tone);
        ASSERT_TRUE(store->viewContext().save());
    }

    // The instruction is a fixed text, since the tests look at nothing but the title and the reply
    // flag.
    void addSnippet(const QString& title, bool reply)
    {
        SnippetItem snippet;
        snippet.title = title;
        snippet.isReply = reply;
        snippet.instruction = QStringLiteral("Do it");
        store->viewContext().insert(snippet);
        ASSERT_TRUE(store->viewContext().save());
    }

    void addBrain(const QString& name)
    {
        BrainItemNew brain;
        brain.objectId = QUuid::createUuid();
        brain.name = name;
        store->viewContext().insert(brain);
        ASSERT_TRUE(store->viewContext().save());
    }

    // Stores the combination in the defaults under the given name, with no default combination of
    // its own. The key is picked up by a build, so tests record first and call buildAll
    // afterwards.
    void recordKey(const QString& name, QKeyCombination combination)
    {
        ShortcutName { name, name, QKeyCombination(), {} }.record(*defaults, combination);
    }

    // Members are destroyed in reverse order, and the declarations rely on it: the menus go first,
    // while the hot keys, state and store they point to still exist, and the folder goes last,
    // after the store that keeps its files there.
    QTemporaryDir folder;
    // One temporary settings object serves HotKeys, the menus and recordKey, so a key recorded by
    // a test is visible to all three without touching real settings.
    std::shared_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    std::unique_ptr<ObjectStore> store;
    std::shared_ptr<RecordingHotKeys> keys;
    std::unique_ptr<HotKeys> hotKeys;
    AppState state;
    QList<WritingAction> actions;
    QStringList snippetsRun;
    std::unique_ptr<DynamicMenus> menus;
};

// Three tones separate the three results. "Formal" is titled and a rewrite tone, "Casual" is
// titled but no rewrite tone, and the third is a rewrite tone with an empty title. So tones()
// holds the first two, rewriteTones() the first and third, and the signal carries "Formal" alone.
TEST_F(DynamicMenusTest, TonesFollowTheStoreAndOnlyTitledRewriteTonesGetAnItem)
{
    addTone(QStringLiteral("Formal"), true, QStringList { QStringLiteral("Dear Sir,") });
    addTone(QStringLiteral("Casual"), false);
    addTone(QString(), true);
    // The spy must exist before buildTones, because the signal is emitted during the build.
    QSignalSpy rewrite(menus.get(), &DynamicMenus::rewriteTonesChanged);
    menus->buildTones();

    EXPECT_EQ(menus->tones(), (QStringList { QStringLiteral("Formal"), QStringLiteral("Casual") }));
    EXPECT_EQ(state.tonesState(), menus->tones());
    EXPECT_EQ(menus->rewriteTones().size(), 2) << "the untitled rewrite tone is kept for its examples";
    ASSERT_EQ(rewrite.size(), 1);
    EXPECT_EQ(rewrite.front().front().toStringList(), QStringList { QStringLiteral("Formal") });
}

// A click passes nothing but the title, so both tones called "Mine" match and give one action
// apiece, while "Other" stays out. The action of the tone without examples keeps the introduction
// and goes straight on to the input line.
TEST_F(DynamicMenusTest, AToneRewriteSendsTheExamplesAndTwoTonesAlikeRunTwice)
{
    addTone(QStringLiteral("Mine"), true, QStringList { QStringLiteral("Hi all"), QStringLiteral("Cheers") });
    addTone(QStringLiteral("Mine"), true);
    addTone(QStringLiteral("Other"), true);
    menus->buildTones();
    menus->toneRewriteClicked(QStringLiteral("Mine"));

    ASSERT_EQ(actions.size(), 2);
    // The prompt carries marks that tell the user's text from the program's, so it is compared
    // with the marks taken out. Examples are numbered from 1 in list order, one to a line.
    EXPECT_EQ(programText::unmarked(actions[0].prompt),
        u"I want you to rephrase exactly in my writing style. Here are some examples of my writing,\n"
        u"Example 1 :Hi all\nExample 2 :Cheers\n\nInput:");
    EXPECT_EQ(programText::unmarked(actions[1].prompt),
        u"I want you to rephrase exactly in my writing style. Here are some examples of my writing,\n\nInput:");
    // Only the examples are the user's writing and scanned; the instruction leaves as written.
    QStringList scanned;
    // Used here as a visitor: the callback notes the part and returns it unchanged. Prompt and out
    // are joined so that a user part in either of them would be noticed.
    programText::mapUserParts(actions[0].prompt + actions[0].out, [&](const QString& part) {
        scanned << part;
        return part;
    });
    // Empty parts are dropped, so the comparison depends on the text found and not on how many
    // empty stretches lie between the marks.
    scanned.removeAll(QString());
    EXPECT_EQ(scanned, (QStringList { u"Hi all"_qs, u"Cheers"_qs }));
    EXPECT_EQ(actions[0].title, u"Tone rewrite");
    EXPECT_EQ(programText::unmarked(actions[0].out), u"\nRephrased (in my writing style):");
    EXPECT_DOUBLE_EQ(actions[0].temperature, 0.2);
    EXPECT_EQ(actions[0].maxTokens, 2500);
}

// The second buildAll is the point of the test: if it added another handler for the same name, one
// press of the tone key would append two actions. "Plain" shows that a rewrite tone without a
// recorded combination gets no handler.
TEST_F(DynamicMenusTest, ARecordedToneOrSnippetKeyIsRegisteredOnceAndRunsItsItem)
{
    addTone(QStringLiteral("Formal"), true);
    addTone(QStringLiteral("Plain"), true);
    addSnippet(QStringLiteral("Sign-off"), false);
    const QKeyCombination toneKey(Qt::ControlModifier | Qt::AltModifier, Qt::Key_F);
    const QKeyCombination snippetKey(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S);
    recordKey(toneRules::shortcutName(QStringLiteral("Formal")), toneKey);
    recordKey(snippetTitles::shortcutName(QStringLiteral("Sign-off")), snippetKey);
    menus->buildAll();
    menus->buildAll();

    // The name is the item's title plus a fixed suffix, so "Formal" gives
    // "Formal-toneRewriteHotkey". A change to the suffix would lose the keys already recorded
    // under the old name.
    EXPECT_EQ(keys->grabs().value(QStringLiteral("Formal-toneRewriteHotkey")), toneKey);
    EXPECT_EQ(keys->grabs().value(QStringLiteral("Sign-off-snippethotkey")), snippetKey);
    EXPECT_FALSE(hotKeys->hasHandler(QStringLiteral("Plain-toneRewriteHotkey"))) << "no key recorded for it";

    EXPECT_TRUE(keys->press(toneKey));
    EXPECT_TRUE(keys->press(snippetKey));
    EXPECT_EQ(actions.size(), 1) << "the handler was registered once";
    EXPECT_EQ(snippetsRun, QStringList { QStringLiteral("Sign-off") });
}

// The name the snippets pane records a key under is the one the menus grab it by, whatever the
// title holds: the title as typed, blanks, punctuation and accents kept, then "-snippethotkey".
TEST_F(DynamicMenusTest, ASnippetsKeyIsGrabbedUnderTheNameItsEditorRecordedItUnder)
{
    struct Case
    {
        QString title;
        QString name;
    };
    // The padded title guards against trimming on one side alone: if the menus looked for
    // "padded-snippethotkey" while the editor recorded " padded  -snippethotkey", the key would
    // not be found.
    const QList<Case> cases {
        { u"Sign-off"_s, u"Sign-off-snippethotkey"_s },
        { u"Two words"_s, u"Two words-snippethotkey"_s },
        { u" padded  "_s, u" padded  -snippethotkey"_s },
        { u"Re: hello, world! (v2)"_s, u"Re: hello, world! (v2)-snippethotkey"_s },
        { u"Crème brûlée ☕ 日本"_s, u"Crème brûlée ☕ 日本-snippethotkey"_s },
    };
    QList<QKeyCombination> keysByCase;
    for (qsizetype i = 0; i < cases.size(); ++i) {
        addSnippet(cases[i].title, false);
        SnippetItem edited;
        edited.title = cases[i].title;
        // The name comes from the snippets pane's own function and the grab below from the menus,
        // so the test ties two separate pieces of code to one spelling.
        const std::optional<QString> recordedUnder = SnippetsViewModel::getSnippetShortcutName(edited);
        ASSERT_TRUE(recordedUnder.has_value()) << cases[i].title.toStdString();
        EXPECT_EQ(*recordedUnder, cases[i].name);
        // Gives the cases the digits 1 to 5 in turn, index 4 becoming Key_5. The combinations have
        // to differ, or a press could not tell which snippet it ran. Digits last for nine cases.
        keysByCase.append(QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key(Qt::Key_1 + int(i))));
        recordKey(*recordedUnder, keysByCase.last());
    }
    menus->buildAll();
    for (qsizetype i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(keys->grabs().value(cases[i].name), keysByCase[i]) << cases[i].title.toStdString();
        // Cleared before the press, so the comparison sees the run of this case and not those
        // before it.
        snippetsRun.clear();
        EXPECT_TRUE(keys->press(keysByCase[i]));
        EXPECT_EQ(snippetsRun, QStringList { cases[i].title });
    }

    // An empty title still names a key; a snippet with no title at all names none.
    SnippetItem empty;
    // Assigning QString() fills the optional with an empty string, whereas the default-made
    // SnippetItem below has no title. The two must not be treated alike.
    empty.title = QString();
    EXPECT_EQ(SnippetsViewModel::getSnippetShortcutName(empty), std::optional(u"-snippethotkey"_s));
    EXPECT_EQ(SnippetsViewModel::getSnippetShortcutName(SnippetItem {}), std::nullopt);
}

TEST_F(DynamicMenusTest, AToneOrSnippetThatGoesLetsGoOfItsKey)
{
    addTone(QStringLiteral("Formal"), true);
    addSnippet(QStringLiteral("Sign-off"), false);
    const QKeyCombination toneKey(Qt::ControlModifier | Qt::AltModifier, Qt::Key_F);
    const QKeyCombination snippetKey(Qt::ControlModifier | Qt::AltModifier, Qt::Key_S);
    // The keys stay recorded: only the items go (a rename leaves the old name's key behind).
    recordKey(toneRules::shortcutName(QStringLiteral("Formal")), toneKey);
    recordKey(snippetTitles::shortcutName(QStringLiteral("Sign-off")), snippetKey);
    menus->buildAll();
    // Asserted before the removal, so that the empty grabs later on prove a release and not a grab
    // that failed to happen.
    ASSERT_TRUE(keys->grabs().contains(QStringLiteral("Formal-toneRewriteHotkey")));
    ASSERT_TRUE(keys->grabs().contains(QStringLiteral("Sign-off-snippethotkey")));

    StoreContext& context = store->viewContext();
    // A failed fetch would give an empty list here; nothing would be removed, and the handler
    // checks after the second build would fail.
    for (const ToneItem& tone : context.fetch<ToneItem>().valueOr({})) {
        context.remove(tone);
    }
    for (const SnippetItem& snippet : context.fetch<SnippetItem>().valueOr({})) {
        context.remove(snippet);
    }
    ASSERT_TRUE(context.save());
    // The rebuild is what lets go of the keys: names registered by the build before that no longer
    // have an item lose both handler and grab. Without this the recorded combination would keep
    // running a deleted item.
    menus->buildAll();
    EXPECT_FALSE(hotKeys->hasHandler(QStringLiteral("Formal-toneRewriteHotkey")));
    EXPECT_FALSE(hotKeys->hasHandler(QStringLiteral("Sign-off-snippethotkey")));
    EXPECT_TRUE(keys->grabs().isEmpty()) << "the combinations go back to the other applications";
    EXPECT_FALSE(keys->press(toneKey));
    EXPECT_TRUE(actions.isEmpty());
}

// A reply snippet belongs to both lists: "Thanks" is in the full list and in the reply list,
// "Summary" in the full list alone. One build emits the change once, however many snippets it
// read.
TEST_F(DynamicMenusTest, SnippetsKeepTheirRepliesApart)
{
    addSnippet(QStringLiteral("Thanks"), true);
    addSnippet(QStringLiteral("Summary"), false);
    QSignalSpy changed(menus.get(), &DynamicMenus::snippetsChanged);
    menus->buildCustomSnippetsMenu();
    EXPECT_EQ(menus->getSnipps(), (QStringList { QStringLiteral("Thanks"), QStringLiteral("Summary") }));
    EXPECT_EQ(menus->getReplySnipps(), QStringList { QStringLiteral("Thanks") });
    EXPECT_EQ(changed.size(), 1);
}

// With no brains stored the list still holds the web search entry, and it keeps the first place
// once others are added. The two placeholder names are left out, one checked through the state and
// the other through getValidBrains.
TEST_F(DynamicMenusTest, BrainsStartWithWebSearchAndSkipPlaceholders)
{
    menus->buildBrains();
    EXPECT_EQ(state.brainsState(), QStringList { QStringLiteral("Web Search") });

    addBrain(QStringLiteral("Research"));
    addBrain(QStringLiteral("CHANGE ME"));
    addBrain(QStringLiteral("xautoInbox"));
    menus->buildBrains();
    EXPECT_TRUE(state.brainsState().contains(QStringLiteral("Research")));
    EXPECT_FALSE(state.brainsState().contains(QStringLiteral("CHANGE ME")));
    EXPECT_FALSE(menus->getValidBrains().contains(QStringLiteral("xautoInbox")));
    EXPECT_EQ(menus->getValidBrains().front(), QStringLiteral("Web Search"));
}

TEST_F(DynamicMenusTest, AStoreThatCannotBeReadLeavesTheListsAsTheyWere)
{
    addTone(QStringLiteral("Formal"), true);
    addSnippet(QStringLiteral("Thanks"), false);
    // Fills the shared state with good lists first, so that there is something for the failed
    // builds to destroy.
    menus->buildAll();

    QTemporaryDir other;
    // An ordinary file takes the path where the store expects a folder, so the store cannot put
    // its files there and stays unreadable.
    const QString blocked = other.filePath(QStringLiteral("blocked"));
    QFile(blocked).open(QIODevice::WriteOnly);
    ObjectStore closed(mainStoreDefinition(), mainStoreProfile(), blocked);
    std::unique_ptr<DynamicMenus> failing = make(closed);
    // These builds write to the same AppState as the first menus. If a failed read were taken for
    // an empty result, "Formal" would vanish from the state. The snippet titles, in contrast, are
    // asked of the new instance, which had none before.
    failing->buildTones();
    failing->buildCustomSnippetsMenu();
    failing->buildBrains();
    EXPECT_EQ(state.tonesState(), QStringList { QStringLiteral("Formal") });
    EXPECT_TRUE(failing->getSnipps().isEmpty());
    EXPECT_TRUE(state.brainsState().contains(QStringLiteral("Web Search")));
}

} // namespace dynamic_menus_test
} // namespace corvane
