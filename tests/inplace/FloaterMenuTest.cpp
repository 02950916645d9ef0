/*
 * Checks the floater's menus as plain lists of entries, along with the inline reply prompt and the
 * size and timeout rules of the diff badge. The menu builders take a context, lists or an
 * application name and return the entries; titles flattens one level to strings, and find picks an
 * entry so that a test can go down into its children. An entry's effect is read from its command,
 * which holds a kind, a value and a number of seconds. The tests share only constant data.
 */
#include "inplace/FloaterMenu.h"
#include "inplace/DiffBadgeRules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace corvane::inplace {
namespace {

// Covers one level and doesn't go into children. A separator shows as "---" whatever its title is,
// so its position is compared too.
QStringList titles(const QList<FloaterMenuEntry>& entries)
{
    QStringList out;
    for (const FloaterMenuEntry& entry : entries) {
        out.append(entry.separator ? QStringLiteral("---") : entry.title);
    }
    return out;
}

// Searches one level and returns the first match, or null if there is none. The pointer leads into
// the list passed in, so that list must stay alive and unchanged while the pointer is used.
const FloaterMenuEntry* find(const QList<FloaterMenuEntry>& entries, const QString& title)
{
    for (const FloaterMenuEntry& entry : entries) {
        if (entry.title == title) {
            return &entry;
        }
    }
    return nullptr;
}

// The fixed entries in menu order. Inline Reply is expected before them and the update entry after
// them.
const QStringList everyAction { QStringLiteral("Rewrite"), QStringLiteral("Continue"), QStringLiteral("Fix grammar"),
    QStringLiteral("Smart write"), QStringLiteral("Snippets"), QStringLiteral("Add to Brain"),
    QStringLiteral("Content") };

TEST(FloaterActionMenu, OffersTheInlineReplyOnlyInAMailClientsEditableField)
{
    // Being a mail client isn't enough, the field has to be editable as well. For a browser the
    // page's address settles it: firefox counts as mail when it shows mail.google.com.
    const struct
    {
        const char* name;
        FloaterContext context;
        bool reply;
    } cases[] = {
        { "read-only text in a mail client", { false, QStringLiteral("thunderbird"), QString() }, false },
        { "editable field of a mail client", { true, QStringLiteral("org.gnome.Evolution"), QString() }, true },
        { "web mail in a browser", { true, QStringLiteral("firefox"), QStringLiteral("https://mail.google.com/x") },
            true },
        { "office web mail", { true, QStringLiteral("chromium"), QStringLiteral("https://outlook.office.com/mail") },
            true },
        { "an editor", { true, QStringLiteral("org.gnome.TextEditor"), QString() }, false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QList<FloaterMenuEntry> menu = floaterActionMenu(c.context, {});
        QStringList expected = everyAction;
        if (c.reply) {
            expected.prepend(QStringLiteral("Inline Reply"));
        }
        EXPECT_EQ(titles(menu), expected);
        if (c.reply) {
            // No mail thread can be read here: the entry says so instead of replying to nothing.
            EXPECT_FALSE(menu.first().enabled);
            EXPECT_FALSE(menu.first().command.has_value());
            EXPECT_TRUE(menu.first().note.startsWith(u"Unavailable"));
        }
    }
}

TEST(FloaterActionMenu, ListsTheUsersTonesSnippetsAndBrains)
{
    const QList<FloaterMenuEntry> bare = floaterActionMenu({}, {});
    EXPECT_EQ(titles(find(bare, QStringLiteral("Rewrite"))->children),
        QStringList({ QStringLiteral("Professional"), QStringLiteral("Friendly"), QStringLiteral("Brevane mode"),
            QStringLiteral("Viral mode"), QStringLiteral("Persuasive") }))
        << "no tones: five entries and no separator";
    // With no snippets the entry keeps its place but can't be chosen.
    EXPECT_FALSE(find(bare, QStringLiteral("Snippets"))->enabled);

    FloaterMenuLists lists;
    // The empty tone must not become an entry. Among the brains, xautoTemp is left out while
    // notxauto stays, so merely containing "xauto" doesn't hide a brain.
    lists.rewriteTones = { QStringLiteral("Pirate"), QString() };
    lists.snippets = { QStringLiteral("Signature") };
    lists.brains = { QStringLiteral("Work"), QStringLiteral("xautoTemp"), QStringLiteral("notxauto") };
    lists.updateAvailable = true;
    const QList<FloaterMenuEntry> menu = floaterActionMenu({}, lists);
    const FloaterMenuEntry* rewrite = find(menu, QStringLiteral("Rewrite"));
    // Skips the five built-in entries; the separator appears only now that a tone of the user's
    // follows it.
    EXPECT_EQ(titles(rewrite->children).mid(5), QStringList({ QStringLiteral("---"), QStringLiteral("Pirate") }));
    EXPECT_EQ(rewrite->children.last().command,
        (FloaterCommand { FloaterCommand::Kind::ToneRewrite, QStringLiteral("Pirate"), 0 }));
    EXPECT_EQ(find(menu, QStringLiteral("Snippets"))->children.first().command,
        (FloaterCommand { FloaterCommand::Kind::Snippet, QStringLiteral("Signature"), 0 }));
    EXPECT_EQ(titles(find(menu, QStringLiteral("Add to Brain"))->children),
        QStringList({ QStringLiteral("Work"), QStringLiteral("notxauto") }));
    EXPECT_EQ(menu.last().title, QStringLiteral("Update available"));
    EXPECT_EQ(menu.last().command->kind, FloaterCommand::Kind::Update);
}

TEST(FloaterActionMenu, EntriesAskTheEngineForTheirActions)
{
    const QList<FloaterMenuEntry> menu = floaterActionMenu({}, {});
    // The title shown and the title the engine knows can differ: "Continue" has to send "Continue
    // writing". The command carries the engine's title, so renaming a menu entry must not change
    // it.
    const struct
    {
        const char* parent;
        const char* entry;
        const char* engineTitle;
    } cases[] = {
        { "", "Continue", "Continue writing" },
        { "", "Fix grammar", "Fix grammar" },
        { "", "Smart write", "Smart write" },
        { "Rewrite", "Brevane mode", "Brevane mode" },
        { "Content", "Counter argument", "Counter argument" },
        { "Content", "Smart reply", "Smart reply" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        // An empty parent means the top level, since its first character is then the terminating
        // zero. The reference leads into menu without a copy, so the entry found below stays
        // valid.
        const QList<FloaterMenuEntry>& level = *c.parent ? find(menu, QString::fromUtf8(c.parent))->children : menu;
        const FloaterMenuEntry* entry = find(level, QString::fromUtf8(c.entry));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->command,
            (FloaterCommand { FloaterCommand::Kind::WritingAction, QString::fromUtf8(c.engineTitle), 0 }));
    }
}

TEST(FloaterSwitchOffMenu, ThreeDurationsThenTheSettings)
{
    const QList<FloaterMenuEntry> menu = floaterSwitchOffMenu(QStringLiteral("Mail"));
    // The comparison is exact, so the blank at the end of "Settings " is part of the expected
    // title.
    EXPECT_EQ(titles(menu),
        QStringList({ QStringLiteral("Turn off Corvane in Mail for 30 mins"),
            QStringLiteral("Turn off Corvane in Mail for 24 hours"), QStringLiteral("Turn off Corvane in Mail"),
            QStringLiteral("---"), QStringLiteral("Settings ") }));
    // The seconds follow from the titles: 30 * 60 = 1800 and 24 * 3600 = 86400. The entry that
    // names no duration still has an end, 30 * 86400 = 2592000 seconds or 30 days.
    EXPECT_EQ(menu[0].command->seconds, 1800);
    EXPECT_EQ(menu[1].command->seconds, 86400);
    EXPECT_EQ(menu[2].command->seconds, 2592000);
    EXPECT_EQ(menu[0].command->value, QStringLiteral("Mail"));
    EXPECT_EQ(menu[4].command, (FloaterCommand { FloaterCommand::Kind::Settings, QStringLiteral("Snippets"), 0 }));

    // Without an application name there is nothing to switch off, so the durations and the
    // separator go too.
    EXPECT_EQ(titles(floaterSwitchOffMenu(QString())), QStringList { QStringLiteral("Settings ") });
    const QList<FloaterMenuEntry> badge = diffBadgeMenu();
    // Fatal, because the next line reads the first entry.
    ASSERT_EQ(badge.size(), 1);
    EXPECT_EQ(badge[0].command, (FloaterCommand { FloaterCommand::Kind::Settings, QStringLiteral("iOS"), 0 }));
}

TEST(InlineReplyPrompt, TheHintComesFirstWhenThereIsOne)
{
    // The layout is compared to the character. Without a hint one line break leads to "Input:"; a
    // hint follows the full stop directly, with no blank, and is closed by three line breaks.
    EXPECT_EQ(inlineReplyPrompt(QString(), QStringLiteral("Hi there")),
        QStringLiteral("Reply to the email.\nInput:\nHi there"));
    EXPECT_EQ(inlineReplyPrompt(QStringLiteral("say yes"), QStringLiteral("Hi")),
        QStringLiteral("Reply to the email.Use hint: say yes\n\n\nInput:\nHi"));
}

TEST(DiffBadgeRules, WindowTiersCoverEveryCount)
{
    // Both edges of the tiers are listed, because each lower bound is inclusive: 49 characters
    // still give 250 by 150, 50 give 450 by 150. The last tier has no upper end, so 100000 gets
    // the same window as 500.
    const struct
    {
        qsizetype characters;
        QSize size;
    } cases[] = {
        { 0, { 250, 150 } },
        { 49, { 250, 150 } },
        { 50, { 450, 150 } },
        { 99, { 450, 150 } },
        { 100, { 600, 220 } },
        { 120, { 600, 220 } },
        { 199, { 600, 220 } },
        { 200, { 600, 300 } },
        { 499, { 600, 300 } },
        { 500, { 900, 500 } },
        { 100000, { 900, 500 } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.characters);
        EXPECT_EQ(diffWindowSize(c.characters), c.size);
    }
}

TEST(DiffBadgeRules, TheTimeoutIsHeldToZeroToTenWholeSeconds)
{
    // Fractions are cut, not rounded, so 3.9 gives 3 and 0.5 gives 0. Finite values are then held
    // to the range: -4 becomes 0 and 1e9 becomes 10. A missing setting, NaN and infinity give the
    // default of 3; infinity doesn't count as a very large number. The last two have to be sorted
    // out before a conversion to int, which is undefined for them.
    const struct
    {
        std::optional<double> setting;
        int seconds;
    } cases[] = {
        { std::nullopt, 3 },
        { 3.9, 3 },
        { 0.5, 0 },
        { 0, 0 },
        { -4, 0 },
        { 10, 10 },
        { 1e9, 10 },
        { std::numeric_limits<double>::quiet_NaN(), 3 },
        { std::numeric_limits<double>::infinity(), 3 },
    };
    for (const auto& c : cases) {
        // -1 marks the missing setting in the trace; no case uses it as a value.
        SCOPED_TRACE(c.setting ? *c.setting : -1.0);
        EXPECT_EQ(diffBadgeSeconds(c.setting), c.seconds);
    }
}

} // namespace
} // namespace corvane::inplace
