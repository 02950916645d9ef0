/*
 * Checks the functions behind the palette's list on values built in memory, with no fixture and no
 * event loop. They cover moving the selection, turning brains into entries, updating and filtering
 * the groups, and decoding help documents. Groups are ordered and each holds its own items, so the
 * tests compare order as well as content.
 */
#include "palette/PaletteCatalog.h"
#include "palette/PaletteItems.h"

#include <gtest/gtest.h>

namespace corvane::palette {
namespace {

using C = SuperCommandCategory;

// Sets the name and category and leaves the rest at its defaults. The navigation cases rely on
// each item having an id of its own.
SuperCommandItem named(const char* name, C category = C::command)
{
    SuperCommandItem item;
    item.name = QString::fromUtf8(name);
    item.superCommandCategory = category;
    return item;
}

QStringList names(const QList<PaletteBrain>& brains)
{
    QStringList out;
    for (const PaletteBrain& brain : brains) {
        out << brain.name;
    }
    return out;
}

// Gives the raw category values in group order, so one comparison shows both what was kept and
// where it stands.
QStringList categories(const PaletteGroups& groups)
{
    QStringList out;
    for (const SuperCommandAndCategoryModel& group : groups) {
        out << rawValue(group.superCommandCategory);
    }
    return out;
}

TEST(PaletteNavigation, MovesInDisplayOrderWithoutWrapping)
{
    const SuperCommandItem a = named("a"), b = named("b"), c = named("c");
    const PaletteGroups groups { { C::command, { a, b } }, { C::rewriteCommand, {} }, { C::translate, { c } } };
    const PaletteGroups emptyFirst { { C::command, {} }, { C::translate, { c } } };
    const QUuid unknown = QUuid::createUuid();
    struct Case
    {
        const char* name;
        PaletteGroups groups;
        std::optional<QUuid> from;
        std::optional<QUuid> down;
        std::optional<QUuid> up;
    };
    // An empty id means that nothing is selected. From b, down passes over the empty group and
    // lands on c. Down from c stays on c, while up from a leaves the list and selects nothing.
    // That exit exists only at the first item of the first group: with an empty first group, up
    // from c stays on c, and down from nothing finds nothing. An id that is not on show comes back
    // unchanged.
    const Case cases[] = {
        { "from none", groups, std::nullopt, a.id, std::nullopt },
        { "first item", groups, a.id, b.id, std::nullopt },
        { "across an empty category", groups, b.id, c.id, a.id },
        { "last item", groups, c.id, c.id, b.id },
        { "not displayed", groups, unknown, unknown, unknown },
        { "empty first category", emptyFirst, std::nullopt, std::nullopt, std::nullopt },
        { "first shown item of a later category", emptyFirst, c.id, c.id, c.id },
        { "empty list", {}, std::nullopt, std::nullopt, std::nullopt },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(nextId(t.groups, t.from), t.down);
        EXPECT_EQ(previousId(t.groups, t.from), t.up);
    }
    // Leaving the list upwards can be undone: up from a selects nothing, and down from there
    // returns to a.
    EXPECT_EQ(nextId(groups, previousId(groups, a.id)), a.id);
}

TEST(PaletteBrains, ListsSkipHiddenNamesAndRepeats)
{
    const QList<PaletteBrain> stored { { QUuid::createUuid(), QStringLiteral("Work") },
        { QUuid::createUuid(), QStringLiteral("xautoTemp") }, { QUuid::createUuid(), QStringLiteral("Change Me") },
        { QUuid::createUuid(), QString() }, { QUuid::createUuid(), QStringLiteral("work") },
        { QUuid::createUuid(), QStringLiteral("Work") }, { QUuid::createUuid(), QStringLiteral("XautoTemp") } };
    // Of seven names three are left. The empty one, "Change Me", "xautoTemp" and the second "Work"
    // go. Case counts, so "work" is no repeat of "Work", and "XautoTemp" stays although
    // "xautoTemp" is hidden.
    EXPECT_EQ(names(paletteBrains(stored, false)),
        (QStringList { QStringLiteral("Work"), QStringLiteral("work"), QStringLiteral("XautoTemp") }));
    EXPECT_EQ(names(paletteBrains(stored, true)),
        (QStringList {
            QStringLiteral("default"), QStringLiteral("Work"), QStringLiteral("work"), QStringLiteral("XautoTemp") }));
    // A brain called "default" is kept beside the general chat, which has no id.
    const QUuid mine = QUuid::createUuid();
    const QList<PaletteBrain> withBrain = paletteBrains({ { mine, QStringLiteral("default") } }, true);
    EXPECT_EQ(withBrain,
        (QList<PaletteBrain> { { QUuid(), QStringLiteral("default") }, { mine, QStringLiteral("default") } }));
}

TEST(PaletteBrains, WebSearchAndDefaultGetNoAddEntries)
{
    const QUuid work = QUuid::createUuid();
    const QUuid mine = QUuid::createUuid();
    const QList<PaletteBrain> brains { { QUuid(), QStringLiteral("default") },
        { QUuid::createUuid(), QStringLiteral("Web Search") }, { work, QStringLiteral("Work") },
        { mine, QStringLiteral("default") } };
    const QList<SuperCommandItem> add = brainItems(C::duzevArizi, brains);
    // Two of the four brains are passed over: the general chat for its null id, and Web Search.
    ASSERT_EQ(add.size(), 2);
    EXPECT_EQ(add[0].name, QStringLiteral("Add Text to - Work"));
    EXPECT_EQ(add[0].brainId, work);
    // The general chat gets no entry; a brain called "default" gets its own, by its id.
    EXPECT_EQ(add[1].name, QStringLiteral("Add Text to - default"));
    EXPECT_EQ(add[1].brainId, mine);
    EXPECT_EQ(brainItems(C::addToBrainWeb, brains).size(), 2);
    const QList<SuperCommandItem> chat = brainItems(C::chatWithbrain, brains);
    // Chat does list Web Search, so just the general chat is missing here.
    ASSERT_EQ(chat.size(), 3);
    EXPECT_EQ(chat[0].name, QStringLiteral("Chat with Web Search"));
    EXPECT_EQ(chat[0].outPuttype, OutputType::showPreview);
    EXPECT_EQ(chat[2].brainId, mine);
    // Work has index 1 here, as in the chat list, and not index 0 as among the add entries.
    EXPECT_EQ(brainItems(C::smartWriteWithBrain, brains)[1].name, QStringLiteral("Smart write using Work"));
}

TEST(PaletteLists, UpdateKeepsOneEntryPerCategoryAndClampsThePosition)
{
    const PaletteGroups three { { C::command, { named("a") } }, { C::rewriteCommand, { named("b") } },
        { C::translate, { named("c") } } };
    struct Case
    {
        const char* name;
        std::optional<int> index;
        int expectedAt;
    };
    // With three groups the valid places run from 0 to 3, so 7 becomes 3 and -2 becomes 0. No
    // index means the end, which is 3 as well.
    const Case cases[] = { { "past the end", 7, 3 }, { "before the start", -2, 0 }, { "none", std::nullopt, 3 } };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        PaletteGroups master = three;
        PaletteGroups visible = three;
        updateCategory(visible, master, C::addToBrainWeb, { named("web") }, t.index);
        EXPECT_EQ(indexOfCategory(master, C::addToBrainWeb), t.expectedAt);
        EXPECT_EQ(indexOfCategory(visible, C::addToBrainWeb), t.expectedAt);
        // The same category a second time replaces its entry: the lists stay at four groups and
        // the new item is found in the old place.
        updateCategory(visible, master, C::addToBrainWeb, { named("web again") }, t.index);
        EXPECT_EQ(master.size(), 4);
        EXPECT_EQ(visible.size(), 4);
        EXPECT_EQ(visible[t.expectedAt].superCommandItem[0].name, QStringLiteral("web again"));
    }
    PaletteGroups master = three;
    PaletteGroups visible = three;
    // An empty list of items removes the category, from the master list as well as from the
    // visible one.
    updateCategory(visible, master, C::rewriteCommand, {});
    EXPECT_EQ(categories(master), (QStringList { QStringLiteral("Command"), QStringLiteral("Translate") }));
    EXPECT_EQ(categories(visible), categories(master));
}

TEST(PaletteLists, TextSelectionFilterDropsTheCategoriesThatNeedText)
{
    // The groups are empty, so the filter can only go by category here and must not drop a group
    // for having no items.
    const PaletteGroups groups { { C::recents, {} }, { C::command, {} }, { C::snippets, {} }, { C::translate, {} },
        { C::helpDocument, {} } };
    EXPECT_EQ(categories(filterTextSelection(groups)),
        (QStringList { QStringLiteral("Recent"), QStringLiteral("Snippet"), QStringLiteral("Help Document") }));
}

TEST(PaletteLists, FilterMatchesNamesAndCategoryNames)
{
    const QList<PaletteBrain> brains { { QUuid::createUuid(), QStringLiteral("Notes") } };
    // The recent item has "brain" in its name but appears in none of the results: recents take no
    // part in a search.
    PaletteGroups master { { C::recents, { named("brain recent", C::recents) } },
        { C::command, { named("Fix Grammar"), named("Ask brain stuff") } },
        { C::chatWithbrain, brainItems(C::chatWithbrain, brains) }, { C::tones, { named("Brainy", C::tones) } } };
    struct Case
    {
        const char* query;
        QStringList kept;
    };
    // For "brain", "Chat with Notes" is kept through its category's name, as its own name lacks
    // the word. For "brain ", "Brainy" falls out because no blank follows. A single blank keeps
    // the names that contain one; its category test must match nothing, or "Brainy" would be kept
    // too.
    const Case cases[] = {
        { "brain", { QStringLiteral("Ask brain stuff"), QStringLiteral("Chat with Notes"), QStringLiteral("Brainy") } },
        // The category test ignores the trailing blank, the name test does not.
        { "brain ", { QStringLiteral("Ask brain stuff"), QStringLiteral("Chat with Notes") } },
        { "GRAMMAR", { QStringLiteral("Fix Grammar") } },
        { "recent", {} },
        { " ",
            { QStringLiteral("Fix Grammar"), QStringLiteral("Ask brain stuff"), QStringLiteral("Chat with Notes") } },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.query);
        QStringList kept;
        for (const SuperCommandAndCategoryModel& group : filterGroups(master, QString::fromUtf8(t.query))) {
            for (const SuperCommandItem& item : group.superCommandItem) {
                kept << item.name;
            }
        }
        EXPECT_EQ(kept, t.kept);
    }
}

TEST(HelpDocs, OneBadEntryEmptiesTheList)
{
    struct Case
    {
        const char* name;
        QByteArray json;
        int count;
    };
    // Decoding is all or nothing: with the url missing from the first entry, the valid second one
    // is lost too. An id has to be a number, while an unknown key is ignored. Bad input gives an
    // empty list, the same result as an empty array.
    const Case cases[] = {
        { "empty array", "[]", 0 },
        { "string id", R"([{"id":"1","name":"A","url":"https://a"}])", 0 },
        { "missing url", R"([{"id":1,"name":"A"},{"id":2,"name":"B","url":"https://b"}])", 0 },
        { "extra key", R"([{"id":1,"name":"A","url":"https://a","x":true}])", 1 },
        { "three in order",
            R"([{"id":1,"name":"A","url":"https://a"},{"id":2,"name":"B","url":"https://b"},{"id":3,"name":"C","url":"https://c"}])",
            3 },
        { "not JSON", "[{", 0 },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        const QList<HelpDocument> docs = decodeHelpDocs(t.json);
        EXPECT_EQ(docs.size(), t.count);
        if (t.count == 3) {
            EXPECT_EQ(docs[2], (HelpDocument { 3, QStringLiteral("C"), QStringLiteral("https://c") }));
        }
    }
    const QList<SuperCommandItem> items = helpDocItems(loadHelpDocs());
    ASSERT_FALSE(items.isEmpty());
    // A help item carries its address in the description, next to an output type of openUrl.
    EXPECT_TRUE(items[0].description.startsWith(QLatin1String("https://")));
    EXPECT_EQ(items[0].outPuttype, OutputType::openUrl);
}

} // namespace
} // namespace corvane::palette
