/*
 * Tests how runs of commands are kept, ranked and offered again. Rows go from the store, newest
 * first, through the ranking, which wants at least three uses, and then through filters that
 * depend on the selection, the application in front and the brains that exist. What is suggested
 * is left out of the recents, so the two groups don't repeat each other. Most tests feed rows made
 * by `run` straight to the ranking and the suggestions; the first goes through a real store in a
 * temporary folder.
 */
#include "palette/RecentCommands.h"
#include "palette/PaletteSuggestions.h"
#include "platform/Clock.h"
#include "store/ObjectStore.h"
#include "store/StoreContext.h"
#include "store/StoreStacks.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace corvane::palette {
namespace {

using C = SuperCommandCategory;

// Builds a row used at 09:`minute` UTC on one fixed day, so a higher minute is a later use. The
// minute has to stay within 0 to 59 for the time to be valid. A null name leaves the command name
// unset, which is not the same as an empty one.
RecentsSuperCommand run(const char* name, const char* app = "gedit", const char* host = "", int minute = 0,
    const char* output = "showPreview", const char* category = "Command")
{
    RecentsSuperCommand r;
    if (name) {
        r.commandName = QString::fromUtf8(name);
    }
    r.appName = QString::fromUtf8(app);
    r.appUrl = QString::fromUtf8(host);
    r.outPuttype = QString::fromUtf8(output);
    r.superCommandCategory = QString::fromUtf8(category);
    r.createdDate = QDateTime(QDate(2025, 1, 1), QTime(9, minute), Qt::UTC);
    return r;
}

QStringList namesOf(const QList<RecentsSuperCommand>& rows)
{
    QStringList names;
    for (const RecentsSuperCommand& row : rows) {
        names << row.commandName.value_or(QStringLiteral("<none>"));
    }
    return names;
}

QStringList namesOf(const QList<SuperCommandItem>& items)
{
    QStringList names;
    for (const SuperCommandItem& item : items) {
        names << item.name;
    }
    return names;
}

TEST(RecentCommandsStore, TheThousandthSaveLeavesNineHundredFifty)
{
    QTemporaryDir folder;
    StoreStacks::Options options;
    options.folder = folder.path();
    StoreStacks stacks(std::move(options));
    // This clock moves when the test advances it, which makes the dates below exact to the second.
    auto clock = std::make_shared<ManualClock>();
    RecentCommands recents(stacks.recents(), clock);
    StoreContext& context = stacks.recents().viewContext();
    // 998 older rows written at once, then the saves that matter go through the store of recents.
    for (int i = 0; i < 998; ++i) {
        RecentsSuperCommand r = run("old");
        r.createdDate = clock->now().addSecs(i);
        context.insert(r);
    }
    ASSERT_TRUE(context.save());
    // The old rows lie 0 to 997 seconds after the start, so an hour later is past all of them.
    clock->advance(std::chrono::hours(1));
    ASSERT_TRUE(recents.saveCommand(run("999th")));
    // 999 rows are still under the limit and nothing is removed.
    EXPECT_EQ(*context.count<RecentsSuperCommand>(), 999);
    clock->advance(std::chrono::minutes(1));
    ASSERT_TRUE(recents.saveCommand(run("1000th")));
    // The save that brings the count to 1000 cuts it back to 950, so the next cut is 50 saves away
    // and not due at each save.
    EXPECT_EQ(*context.count<RecentsSuperCommand>(), 950);
    // Of the 950 rows, 948 are old ones (998 less the 50 removed) and two were saved through
    // `recents`.
    const QList<RecentsSuperCommand> rows = recents.fetchRecents();
    ASSERT_EQ(rows.size(), 950);
    EXPECT_EQ(rows[0].commandName, QStringLiteral("1000th"));
    EXPECT_EQ(rows[1].commandName, QStringLiteral("999th"));
    // The 50 oldest went: the oldest left is the 51st written.
    EXPECT_EQ(rows.last().createdDate, clock->now().addSecs(-3600 - 60).addSecs(50));
}

TEST(RecentCommandsRanking, CountsThenRecencyOneRowPerName)
{
    struct Case
    {
        const char* name;
        QList<RecentsSuperCommand> rows;
        QString app;
        QString host;
        int limit;
        QStringList expected;
    };
    // A has two uses and B three, so B alone reaches the three uses a top command needs.
    const QList<RecentsSuperCommand> twiceAndThrice { run("A", "gedit", "", 1), run("A", "gedit", "", 2),
        run("B", "gedit", "", 3), run("B", "gedit", "", 4), run("B", "gedit", "", 5) };
    // Both have three uses. B's last is at minute 6 and A's at minute 3, so B comes first.
    const QList<RecentsSuperCommand> tie { run("A", "gedit", "", 1), run("A", "gedit", "", 2), run("A", "gedit", "", 3),
        run("B", "gedit", "", 4), run("B", "gedit", "", 5), run("B", "gedit", "", 6) };
    // W was used once in each of three applications on the same host. Counted per application it
    // would stay at one; counted by host it reaches three. X has no host and does not count.
    const QList<RecentsSuperCommand> site { run("W", "firefox", "docs.example.com", 1, "showWindow"),
        run("W", "chromium", "docs.example.com", 2, "showWindow"),
        run("W", "gedit", "docs.example.com", 3, "showWindow"), run("X", "gedit", "", 4) };
    // Three uses would be enough, but a command that opens a window is left out when there is no
    // host. The rows of `site` have the same output type and do count there.
    const QList<RecentsSuperCommand> windows { run("W", "gedit", "", 1, "showWindow"),
        run("W", "gedit", "", 2, "showWindow"), run("W", "gedit", "", 3, "showWindow") };
    // Three rows that would reach the limit together if a missing name were treated as a name.
    const QList<RecentsSuperCommand> nameless { run(nullptr), run(nullptr), run(nullptr) };
    const Case cases[] = {
        { "used twice is not enough", twiceAndThrice, QStringLiteral("gedit"), QString(), 3, { QStringLiteral("B") } },
        { "a tie goes to the latest use", tie, QStringLiteral("gedit"), QString(), 3,
            { QStringLiteral("B"), QStringLiteral("A") } },
        { "a host counts every application", site, QStringLiteral("gedit"), QStringLiteral("docs.example.com"), 3,
            { QStringLiteral("W") } },
        { "no host leaves windows out", windows, QStringLiteral("gedit"), QString(), 3, {} },
        { "another application", twiceAndThrice, QStringLiteral("kate"), QString(), 3, {} },
        { "nameless rows are never returned", nameless, QStringLiteral("gedit"), QString(), 3, {} },
        { "limit zero", tie, QStringLiteral("gedit"), QString(), 0, {} },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(namesOf(getTopCommands(t.rows, t.app, t.host, t.limit)), t.expected);
    }
    const QList<RecentsSuperCommand> picked = getTopCommands(tie, QStringLiteral("gedit"), QString(), 1);
    ASSERT_EQ(picked.size(), 1);
    // The row returned for a name is its latest use: B ran at minutes 4, 5 and 6, and the row of
    // minute 6 comes back.
    EXPECT_EQ(picked[0].createdDate->time().minute(), 6);

    // The second "A" goes because the name was already seen, and "C" because it is in the list of
    // names to leave out. The order of the rest is kept.
    EXPECT_EQ(namesOf(removeDuplicates({ run("A"), run("B"), run("A"), run("C") }, { QStringLiteral("C") })),
        (QStringList { QStringLiteral("A"), QStringLiteral("B") }));
    EXPECT_EQ(hostOfAddress(QStringLiteral("https://docs.example.com/a?b")), QStringLiteral("docs.example.com"));
    // Text that is no address gives an empty host, the same value the ranking takes as "no host".
    EXPECT_EQ(hostOfAddress(QStringLiteral("not an address")), QString());
}

TEST(PaletteSuggestions, PlaceholderShowsAtMostThirtyFiveCharacters)
{
    const QString exact(35, u'x');
    // Blanks at both ends are trimmed before counting, so 35 characters with blanks around them
    // come back uncut.
    EXPECT_EQ(shortenedForPlaceholder(QStringLiteral("  \n") + exact + QStringLiteral(" \n")), exact);
    // With 36 characters the first 35 stay and the dots are added after them, 38 characters in
    // all.
    EXPECT_EQ(shortenedForPlaceholder(exact + u'y'), exact + QStringLiteral("..."));
}

TEST(PaletteSuggestions, TopCommandsAndRecentsFollowTheContext)
{
    QList<RecentsSuperCommand> rows;
    // Three uses each, so all three commands pass the ranking, and what drops one of them below is
    // the context: the missing selection or the missing brain.
    for (int i = 0; i < 3; ++i) {
        rows << run("Fix Grammar", "gedit", "", 10 + i, "replaceText");
        rows << run("Summarize", "gedit", "", 20 + i, "showPreview");
        rows << run("Chat with Gone", "gedit", "", 30 + i, "showPreview", "Chat with Brain");
    }
    // A single use, too few for a suggestion, which leaves it to the recents.
    rows << run("Odd one", "gedit", "", 40, "showPreview", "Not a category");
    // Newest first, the order in which the store of recents returns its rows.
    std::sort(rows.begin(), rows.end(),
        [](const RecentsSuperCommand& a, const RecentsSuperCommand& b) { return *a.createdDate > *b.createdDate; });

    SuggestionContext nothingSelected { FrontContext { QStringLiteral("gedit"), QString(), false }, false, {}, false };
    // "Fix Grammar" replaces text and nothing is selected, and the brain of "Chat with Gone" is
    // not in the list, so "Summarize" is left.
    EXPECT_EQ(namesOf(buildSuggestions(rows, nothingSelected)), (QStringList { QStringLiteral("Summarize") }));
    SuggestionContext selected = nothingSelected;
    selected.hasSelection = true;
    selected.brains = { PaletteBrain { QUuid(), QStringLiteral("default") } };
    // The brain that is gone drops its entry; a replacing command needs the selection.
    EXPECT_EQ(namesOf(buildSuggestions(rows, selected)),
        (QStringList { QStringLiteral("Summarize"), QStringLiteral("Fix Grammar") }));

    PaletteGroups visible { { C::command, {} } };
    insertSuggestionsAndRecents(visible, rows, selected);
    // Suggestions and recents go in front of the groups already there, which makes at least three
    // with the command group.
    ASSERT_GE(visible.size(), 3);
    EXPECT_EQ(visible[0].superCommandCategory, C::smartSuggestion);
    EXPECT_EQ(visible[1].superCommandCategory, C::recents);
    // Not a top command, and its unknown category becomes the Recent category.
    EXPECT_EQ(namesOf(visible[1].superCommandItem), (QStringList { QStringLiteral("Odd one") }));
    EXPECT_EQ(visible[1].superCommandItem[0].superCommandCategory, C::recents);

    PaletteGroups overFiles { { C::command, {} } };
    SuggestionContext files = nothingSelected;
    files.filesSelected = true;
    insertSuggestionsAndRecents(overFiles, rows, files);
    // With files selected no recents group is added at all.
    EXPECT_EQ(indexOfCategory(overFiles, C::recents), -1);

    PaletteGroups noHistory { { C::command, {} } };
    insertSuggestionsAndRecents(noHistory, {}, nothingSelected);
    // With no history and nothing to suggest, no empty group is put in.
    EXPECT_EQ(noHistory.size(), 1);
}

TEST(PaletteSuggestions, ARecentRunOfABrainFindsItByItsIdUnderItsNameOfNow)
{
    const QUuid called = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    // The general chat's entry, a brain the user called "default", and one renamed since.
    const PaletteBrain general { QUuid(), QStringLiteral("default") };
    // Has the name of the general chat's entry, which comes before it in the list. A search by
    // name would stop at the general chat; the id tells them apart.
    const PaletteBrain namedDefault { called, QStringLiteral("default") };
    const PaletteBrain renamed { QUuid::createUuid(), QStringLiteral("Orion") };
    // Records a run with both the brain's id and its name at that time. Passing no id gives a row
    // as it was kept before ids were recorded.
    auto brainRun = [](const char* name, int minute, std::optional<QUuid> id, const char* brain) {
        RecentsSuperCommand r = run(name, "gedit", "", minute, "showPreview", "Chat with Brain");
        r.brainSelected = QString::fromUtf8(brain);
        r.brainId = id;
        return r;
    };
    struct Case
    {
        const char* name;
        RecentsSuperCommand record;
        bool offered;
        QString shownBrain;
        std::optional<QUuid> brainId;
    };
    // The id decides when there is one: the renamed brain is found although its row says "Old
    // name", and the row whose id matches nothing is dropped although its name "default" is in the
    // list. The name is used just for the row without an id, which then receives the id of
    // "Orion".
    const QList<Case> cases {
        { "the brain called default, by its id", brainRun("Ask default", 1, called, "default"), true,
            QStringLiteral("default"), called },
        { "a renamed brain, by its id", brainRun("Ask Orion", 2, renamed.id, "Old name"), true, QStringLiteral("Orion"),
            renamed.id },
        { "a brain that is gone", brainRun("Ask gone", 3, gone, "default"), false, {}, std::nullopt },
        { "a run kept before ids, by name", brainRun("Ask old", 4, std::nullopt, "Orion"), true,
            QStringLiteral("Orion"), renamed.id },
    };
    SuggestionContext context { FrontContext { QStringLiteral("gedit"), QString(), false }, false,
        { general, namedDefault, renamed }, false };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each record is built alone, so the result has one entry or none.
        const QList<SuperCommandItem> built = buildRecents({ c.record }, {}, context);
        ASSERT_EQ(built.size(), c.offered ? 1 : 0);
        if (c.offered) {
            EXPECT_EQ(built.first().brainName, c.shownBrain);
            EXPECT_EQ(built.first().brainId, c.brainId) << "the run goes to the brain, not to the general chat";
        }
    }
}

TEST(PaletteSuggestions, PageAndMailCommandsOnlyWhereTheirTextCanBeRead)
{
    const FrontContext browser { QStringLiteral("firefox"), QStringLiteral("https://example.com/a"), false };
    const FrontContext mail { QStringLiteral("thunderbird"), QString(), false };
    EXPECT_FALSE(isWebPage(browser));
    EXPECT_FALSE(inSupportedApps(mail));
    // The copies differ from the originals in this flag alone, so it must be what turns the page
    // and mail commands on.
    FrontContext readableBrowser = browser;
    readableBrowser.pageTextReadable = true;
    FrontContext readableMail = mail;
    readableMail.pageTextReadable = true;
    EXPECT_TRUE(isWebPage(readableBrowser));
    EXPECT_TRUE(inSupportedApps(readableMail));
    SuggestionContext context { readableBrowser, false, {}, false };
    // There is no history here: the suggestion comes from the readable page in front.
    EXPECT_EQ(namesOf(buildSuggestions({}, context)), (QStringList { QStringLiteral("Summarize - Web Page") }));
    context.front = browser;
    EXPECT_TRUE(buildSuggestions({}, context).isEmpty());

    // An address that ends at the inbox has no message open; one more component after "#inbox/"
    // means that one is.
    EXPECT_FALSE(checkLastComponentOrFragment(QStringLiteral("https://mail.google.com/mail/u/0/#inbox")));
    EXPECT_TRUE(
        checkLastComponentOrFragment(QStringLiteral("https://mail.google.com/mail/u/0/#inbox/FMfcgzQZTMVbcdef")));
    EXPECT_FALSE(checkLastComponentOrFragment(QStringLiteral("just words")));
    EXPECT_TRUE(userInThread(QStringLiteral("https://example.com/")));
}

} // namespace
} // namespace corvane::palette
