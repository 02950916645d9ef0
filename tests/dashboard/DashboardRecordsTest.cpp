// The dashboard's records and tables: streaks, icons, categories, card order, the privacy pill and
// the protection groups.
#include "dashboard/DashboardRecords.h"
#include "dashboard/DashboardPrivacy.h"

#include <gtest/gtest.h>

namespace corvane::dashboard {

namespace {

// Checks the dashboard's value types and free functions with literal inputs, so nothing here needs
// a store, a fixture or a running event loop. Two small helpers build activity days, and the
// larger rule sets are written as tables whose rows pair an input with its expected result. The
// loops name the current row with SCOPED_TRACE and use EXPECT, so one failing row is identified
// and the rest still run. ASSERT guards a list's size before its elements are read by index.
DayActivity dayWith(qint64 total, QDate date = QDate(2026, 3, 2))
{
    DayActivity day = DayActivity::empty(date);
    // A total of zero adds no entry at all, leaving the day exactly as DayActivity::empty made it.
    if (total > 0) {
        day.counts[ActivityCategory::chats] = total;
    }
    return day;
}

// The days all share the default date, so only their position matters to a test: the last total
// stands for today.
QList<DayActivity> daysWith(std::initializer_list<qint64> totals)
{
    QList<DayActivity> days;
    for (qint64 total : totals) {
        days.append(dayWith(total));
    }
    return days;
}

} // namespace

TEST(DashboardRecordsTest, TheStreakCountsActiveDaysBackFromToday)
{
    struct Case
    {
        const char* name;
        std::initializer_list<qint64> totals;
        int streak;
    };
    // In the first row the count runs back from the end, 4 then 3, and stops at the 0, giving 2;
    // the older 2 is never reached. A 0 in last place ends the streak at once, whatever came
    // before it.
    const Case cases[] = {
        { "broken two days ago", { 2, 0, 3, 4 }, 2 },
        { "nothing today", { 2, 3, 0 }, 0 },
        { "every day", { 1, 1, 1 }, 3 },
        { "no days", {}, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DailyActivityData::streakOf(daysWith(c.totals)), c.streak);
    }
}

// The maximum is 1 only when the list of days is empty. Days that exist but hold nothing give 0,
// so code dividing by this value still has to handle zero.
TEST(DashboardRecordsTest, TheBusiestDayIsOneWithoutDaysAndZeroWhenAllAreEmpty)
{
    EXPECT_EQ(DailyActivityData {}.maxDayTotal(), 1);
    // The extra parentheses are needed because the preprocessor would split the braced initialiser
    // at its commas into several macro arguments.
    EXPECT_EQ((DailyActivityData { daysWith({ 0, 0, 0 }), {}, 0 }.maxDayTotal()), 0);
    EXPECT_EQ((DailyActivityData { daysWith({ 3, 7, 2 }), {}, 0 }.maxDayTotal()), 7);
    DayActivity mixed = DayActivity::empty(QDate(2026, 1, 1));
    mixed.counts
        = { { ActivityCategory::chats, 2 }, { ActivityCategory::summaries, 0 }, { ActivityCategory::superCommand, 5 } };
    // The total sums across categories, 2 + 0 + 5, and a category stored with zero does no harm.
    EXPECT_EQ(mixed.totalCount(), 7);
}

// Two days built from the same date and count still compare unequal, while a copy equals its
// source. Equality therefore can't be used to ask whether two days hold the same figures.
TEST(DashboardRecordsTest, EveryDayHasAnIdentityOfItsOwnAndTodayIsLabelledSo)
{
    const DayActivity first = dayWith(3);
    const DayActivity second = dayWith(3);
    EXPECT_NE(first, second);
    const DayActivity copy = first;
    EXPECT_EQ(copy, first);
    const QDate today(2026, 3, 5);
    EXPECT_EQ(dayWith(0, today).dayLabel(today), QStringLiteral("Today"));
    // The expected weekday goes through the default QLocale, so the check holds whatever language
    // the machine runs in.
    EXPECT_EQ(
        dayWith(0, today.addDays(1)).dayLabel(today), QLocale().toString(today.addDays(1), QStringLiteral("ddd")));
}

// The order of the rules decides when a name fits several. "SuperCommand.Brain.SmartWrite" takes
// the keyboard and not the brain, "Web.Search" the magnifying glass and not the globe, and
// "File.Shared" the document and not the share arrow. "Settings.Opened" shows the fallback.
TEST(DashboardRecordsTest, EventsGetTheIconOfTheirFirstMatchingRule)
{
    const std::pair<const char*, const char*> cases[] = {
        { "SuperCommand.Brain.SmartWrite", "keyboard" },
        { "Chat.Response.Completed", "bubble.left.fill" },
        { "Brain.Indexed", "brain.head.profile" },
        { "Web.Search", "magnifyingglass" },
        { "File.Shared", "doc.fill" },
        { "Web.Opened", "globe" },
        { "Text.Copy", "doc.on.doc" },
        { "Link.Share", "square.and.arrow.up" },
        { "Settings.Opened", "sparkles" },
    };
    for (const auto& [event, icon] : cases) {
        SCOPED_TRACE(event);
        EXPECT_EQ(TopEventItem::iconForEvent(QString::fromLatin1(event)), QString::fromLatin1(icon));
    }
}

// Here from() maps event names and fromRaw() maps the categories' own raw values.
// "SuperCommand.Brain.Rewrite" is known to the first and not to the second. Matching is
// case-sensitive, and a shared "SuperCommand." prefix doesn't decide the category.
TEST(DashboardRecordsTest, EventNamesFindTheirCategoryExactly)
{
    using namespace activityCategory;
    EXPECT_EQ(from(QStringLiteral("SuperCommand.YouTube.Summarize")), ActivityCategory::summaries);
    EXPECT_EQ(from(QStringLiteral("SuperCommand.Brain.Rewrite")), ActivityCategory::textContent);
    EXPECT_EQ(from(QStringLiteral("chat.response.completed")), std::nullopt);
    EXPECT_EQ(from(QStringLiteral("Settings.Opened")), std::nullopt);
    EXPECT_EQ(fromRaw(QStringLiteral("SuperCommand.Brain.Rewrite")), std::nullopt);
    EXPECT_EQ(fromRaw(QStringLiteral("SuperCommand.Enter")), ActivityCategory::superCommand);
    EXPECT_EQ(
        displayCategories(true), (QList<ActivityCategory> { ActivityCategory::chats, ActivityCategory::textContent }));
    EXPECT_EQ(displayCategories(false), allCases());
    EXPECT_EQ(allEventNames().size(), 7);
}

TEST(DashboardRecordsTest, CardsWithDocumentsComeFirstThenByNameIgnoringCase)
{
    auto card = [](const char* name, qint64 sources) {
        BrainCardItem item;
        item.id = QUuid::createUuid();
        item.name = QString::fromLatin1(name);
        item.sourcesCount = sources;
        return item;
    };
    // Both cards with sources precede both without, although by name alone "Alpha" would open the
    // list.
    const QList<BrainCardItem> sorted
        = sortedForDisplay({ card("beta", 2), card("Alpha", 0), card("alpha2", 5), card("Gamma", 0) });
    QStringList names;
    for (const BrainCardItem& item : sorted) {
        names.append(item.name);
    }
    EXPECT_EQ(names,
        (QStringList {
            QStringLiteral("alpha2"), QStringLiteral("beta"), QStringLiteral("Alpha"), QStringLiteral("Gamma") }));
    EXPECT_EQ(sourceIconsFor(3, true),
        (QStringList { QStringLiteral("folder.fill"), QStringLiteral("doc.fill"), QStringLiteral("globe") }));
    // The folder is also the fallback when there is nothing to show, but the globe alone replaces
    // it when only the flag is set.
    EXPECT_EQ(sourceIconsFor(0, false), QStringList { QStringLiteral("folder.fill") });
    EXPECT_EQ(sourceIconsFor(0, true), QStringList { QStringLiteral("globe") });
}

// The text is cut at each "**" and the pieces alternate between plain and emphasised, starting
// plain. A closing marker at the very end leaves an empty plain run, and a marker that is never
// closed emphasises the rest.
TEST(DashboardRecordsTest, SubtitleMarkersEmphasiseThePiecesBetweenThem)
{
    EXPECT_EQ(emphasisRuns(QStringLiteral("Across **3 knowledge spaces**")),
        (QList<TextRun> { { QStringLiteral("Across "), false }, { QStringLiteral("3 knowledge spaces"), true },
            { QString(), false } }));
    EXPECT_EQ(emphasisRuns(QStringLiteral("plain")), (QList<TextRun> { { QStringLiteral("plain"), false } }));
    EXPECT_EQ(emphasisRuns(QStringLiteral("a **b")),
        (QList<TextRun> { { QStringLiteral("a "), false }, { QStringLiteral("b"), true } }));
}

TEST(DashboardRecordsTest, ThePillTellsWhereTheBrainsTextGoes)
{
    const QString offline = QStringLiteral("Corvane Offline");
    const QString ollama = QStringLiteral("Offline AI");
    const QString custom = QStringLiteral("Custom AI");
    const QString cloud = QStringLiteral("openAI");
    struct Case
    {
        const char* name;
        bool global;
        // Each entry gives the chat provider, the embeddings provider and whether redaction is
        // forced off for that brain.
        QList<BrainPrivacyFacts> brains;
        bool customLoopback;
        PrivacyStatus status;
    };
    // The global switch is decisive: off gives disabled even when everything is local or no brain
    // exists. With it on, localOnly needs both providers of every brain to be local, so one cloud
    // brain or cloud embeddings suffice to lose it. Forcing redaction off matters only for a brain
    // that sends text out. A provider name that isn't recognised counts as not local.
    const Case cases[] = {
        { "switch off, all local", false, { { offline, offline, false } }, true, PrivacyStatus::disabled },
        { "switch off, no brains", false, {}, true, PrivacyStatus::disabled },
        { "no brains", true, {}, true, PrivacyStatus::protectedData },
        { "all on this machine", true, { { offline, offline, false }, { ollama, ollama, false } }, true,
            PrivacyStatus::localOnly },
        { "local chat, cloud embeddings", true, { { offline, cloud, false } }, true, PrivacyStatus::protectedData },
        { "custom server on loopback", true, { { custom, offline, false } }, true, PrivacyStatus::localOnly },
        { "custom server elsewhere", true, { { custom, offline, false } }, false, PrivacyStatus::protectedData },
        { "one cloud brain", true, { { custom, offline, false }, { cloud, cloud, false } }, true,
            PrivacyStatus::protectedData },
        { "cloud brain with redaction forced off", true, { { cloud, cloud, true } }, true, PrivacyStatus::disabled },
        { "local brain with redaction forced off", true, { { offline, offline, true } }, true,
            PrivacyStatus::localOnly },
        { "unknown provider name", true, { { QStringLiteral("Mystery"), offline, false } }, true,
            PrivacyStatus::protectedData },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolvePrivacy(c.global, c.brains, c.customLoopback), c.status);
    }
    EXPECT_EQ(privacyStatus::label(PrivacyStatus::disabled), QStringLiteral("Protection off"));
    EXPECT_EQ(
        privacyStatus::tooltip(PrivacyStatus::disabled), QStringLiteral("Smart Redaction is off — tap to enable"));
}

TEST(DashboardRecordsTest, OnlyLoopbackAddressesAreOnThisMachine)
{
    const std::pair<const char*, bool> cases[] = {
        { "", true },
        { "http://127.0.0.1:1234", true },
        { "http://localhost:1234/v1", true },
        { "http://[::1]:8080", true },
        { "http://10.0.0.5:1234", false },
        { "http://0.0.0.0:1234", false },
        { "https://llm.example.com", false },
        { "not an address", false },
    };
    for (const auto& [address, local] : cases) {
        SCOPED_TRACE(address);
        EXPECT_EQ(isOnThisMachine(QString::fromLatin1(address)), local);
    }
}

// Grouping merges kinds, so person 4 and place 1 become names 5, and ssn 3 joins the unknown kind
// 1 in other, giving 4. The rows keep a fixed order, here 5, 2, 9, 4, whereas the detailed list
// keeps all six kinds apart and puts the highest count first.
TEST(DashboardRecordsTest, RedactionKindsFallIntoTheirGroupsAndTheBreakdownIsByCount)
{
    const RedactionCategoryCounts counts { { QStringLiteral("person"), 4 }, { QStringLiteral("place"), 1 },
        { QStringLiteral("email"), 2 }, { QStringLiteral("creditCard"), 9 }, { QStringLiteral("ssn"), 3 },
        { QStringLiteral("somethingNew"), 1 } };
    const auto grouped = groupedCounts(counts);
    ASSERT_EQ(grouped.size(), 4);
    EXPECT_EQ(grouped.at(0), std::make_pair(ProtectionRow::names, qint64(5)));
    EXPECT_EQ(grouped.at(1), std::make_pair(ProtectionRow::contact, qint64(2)));
    EXPECT_EQ(grouped.at(2), std::make_pair(ProtectionRow::financial, qint64(9)));
    EXPECT_EQ(grouped.at(3), std::make_pair(ProtectionRow::other, qint64(4)));
    EXPECT_EQ(maxRowCount(grouped), 9);
    // With no rows the maximum is 1 and not 0.
    EXPECT_EQ(maxRowCount(groupedCounts({})), 1);
    const auto detailed = detailedCounts(counts);
    ASSERT_EQ(detailed.size(), 6);
    EXPECT_EQ(detailed.at(0), std::make_pair(QStringLiteral("Credit cards"), qint64(9)));
    EXPECT_EQ(detailed.at(1), std::make_pair(QStringLiteral("Names"), qint64(4)));
    // A kind without a display name is shown under its raw name, so new kinds still appear.
    EXPECT_EQ(kindDisplayName(QStringLiteral("somethingNew")), QStringLiteral("somethingNew"));
    EXPECT_EQ(kindDisplayName(QStringLiteral("policyNumber")), QStringLiteral("Policy/member IDs"));
}

} // namespace corvane::dashboard
