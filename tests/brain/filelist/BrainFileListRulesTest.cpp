/*
 * Checks the rules behind the brain's file list by calling each function with plain values and
 * comparing what it returns: shortened errors, relative times, the select-all box, row status,
 * status tabs with their counts, search and display texts. Most tests walk a table of cases, so a
 * further rule usually means a further table row, and SCOPED_TRACE names the row that failed. The
 * status and tab tests build their rows through one shared helper. No store, controller or event
 * loop is involved.
 */
#include "brain/filelist/BrainFileListRules.h"

#include <gtest/gtest.h>

#include <QDateTime>

namespace corvane::filelist {
namespace {

// The two limits apply to different messages: several words are cut after the tenth word, and only
// a message of a single word is cut after the tenth character. Ten whole words therefore pass
// uncut although they hold far more than ten characters.
TEST(BrainFileListRules, ShortErrorKeepsTenWordsOrTenCharacters)
{
    struct Case
    {
        const char* name;
        QString message;
        QString expected;
    };
    const QString eleven = QStringLiteral("one two three four five six seven eight nine ten eleven");
    // Words are split at blanks and joined again with one blank, which is why a double blank
    // collapses. The character limit works on the raw message instead: two leading blanks use up
    // two of the ten places, leaving room for "abcdefgh". The accented case is 20 UTF-16 units but
    // ten visible characters, so counting units would wrongly cut it.
    const QList<Case> cases {
        { "empty", QString(), QString() },
        { "one word of ten", QStringLiteral("abcdefghij"), QStringLiteral("abcdefghij") },
        { "one word of eleven", QStringLiteral("abcdefghijk"), QStringLiteral("abcdefghij...") },
        { "leading blanks count as characters", QStringLiteral("  abcdefghij"), QStringLiteral("  abcdefgh...") },
        { "ten words", QStringLiteral("one two three four five six seven eight nine ten"),
            QStringLiteral("one two three four five six seven eight nine ten") },
        { "eleven words", eleven, QStringLiteral("one two three four five six seven eight nine ten...") },
        { "double blanks collapse", QStringLiteral("two  words"), QStringLiteral("two words") },
        { "a line break is no separator", QStringLiteral("ab\ncdefg"), QStringLiteral("ab\ncdefg") },
        { "accents are one character",
            QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"),
            QStringLiteral("e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301") },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(shortError(c.message), c.expected);
    }
}

TEST(BrainFileListRules, TimeAgoTruncatesToWholeUnits)
{
    // The reference time is fixed and passed in, so the results do not depend on the clock of the
    // machine running the test.
    const QDateTime now = QDateTime(QDate(2026, 3, 1), QTime(12, 0), Qt::UTC);
    struct Case
    {
        qint64 secondsAgo;
        const char* expected;
    };
    // Division drops the remainder towards zero: 3599 seconds are 59 minutes, and 49 hours are 2
    // days. For times in the future, -30 seconds gives 0 and -90 gives -1, where rounding down
    // would give -2. The singular is used for exactly 1, so -1 takes the plural.
    const QList<Case> cases {
        { 30, "0 minutes ago" },
        { 90, "1 minute ago" },
        { 59 * 60 + 59, "59 minutes ago" },
        { 3600, "1 hour ago" },
        { 23 * 3600 + 59 * 60, "23 hours ago" },
        { 24 * 3600, "1 day ago" },
        { 49 * 3600, "2 days ago" },
        { -30, "0 minutes ago" },
        { -90, "-1 minutes ago" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.secondsAgo);
        // A negative secondsAgo is negated here and so yields a time later than now.
        EXPECT_EQ(timeAgoString(now.addSecs(-c.secondsAgo), now), QString::fromUtf8(c.expected));
    }
}

// The state depends on which visible rows are ticked. Selecting c and a hidden row while a and b
// are visible gives none, although both sets hold two entries; a comparison of sizes would report
// all.
TEST(BrainFileListRules, SelectAllComparesTheVisibleSetsNotCounts)
{
    const QUuid a = QUuid::createUuid(), b = QUuid::createUuid(), c = QUuid::createUuid();
    const QUuid hidden = QUuid::createUuid();
    struct Case
    {
        const char* name;
        QSet<QUuid> selected;
        QList<QUuid> visible;
        SelectAllState state;
        QSet<QUuid> afterPress;
    };
    // Pressing in state all clears the whole selection, including a tick on a hidden row. In the
    // states none and some, the press replaces the selection with the visible rows, so a hidden
    // tick is dropped there too. An empty list counts as none, not all, and stays empty after a
    // press.
    const QList<Case> cases {
        { "empty list", {}, {}, SelectAllState::none, {} },
        { "all visible ticked", { a, b }, { a, b }, SelectAllState::all, {} },
        { "some ticked", { a }, { a, b }, SelectAllState::some, { a, b } },
        { "ticks outside the view do not count", { hidden }, { a, b }, SelectAllState::none, { a, b } },
        { "same size, other rows", { c, hidden }, { a, b }, SelectAllState::none, { a, b } },
        { "all visible plus a hidden tick", { a, b, hidden }, { a, b }, SelectAllState::all, {} },
    };
    for (const Case& t : cases) {
        SCOPED_TRACE(t.name);
        EXPECT_EQ(selectAllState(t.selected, t.visible), t.state);
        EXPECT_EQ(pressSelectAll(t.selected, t.visible), t.afterPress);
    }
}

// The numeric state and the text summary are set independently, so a case can pair them freely. A
// null summary or error leaves that field at its default, which differs from storing an empty
// text.
BrainFiles fileIn(qint16 state, const char* summary, const char* error = nullptr)
{
    BrainFiles row;
    row.isFile = true;
    row.isLoaded = state;
    if (summary) {
        row.isFullyLoadedAsync = QString::fromUtf8(summary);
    }
    if (error) {
        row.error = QString::fromUtf8(error);
    }
    return row;
}

TEST(BrainFileListRules, RowStatusFollowsErrorThenStateThenSummary)
{
    struct Case
    {
        const char* name;
        BrainFiles row;
        bool indexing;
        QString message;
        bool capsule;
        bool indexedLabel;
        StatusColorRole color;
    };
    // An error text takes over the message and suppresses the indexed label even at state 1, but
    // leaves the colour alone. In these cases the colour goes with the summary: loadedState is
    // success, unloadedState is error and partiallyState is warning. The indexing flag is varied
    // for state 0, where it swaps the advice to re-index for a request to wait.
    const QList<Case> cases {
        { "error on a fully indexed row keeps the success colour", fileIn(1, "loadedState", "Parser failed"), false,
            QStringLiteral("Parser failed"), true, false, StatusColorRole::success },
        { "not indexed, no run", fileIn(0, "unloadedState"), false,
            QStringLiteral("This file is not indexed, please re-index this file"), true, false,
            StatusColorRole::error },
        { "not indexed during a run", fileIn(0, "unloadedState"), true,
            QStringLiteral("This file or folder is not indexed. Indexing is in progress. Please wait."), true, false,
            StatusColorRole::error },
        { "unknown state gives an empty pill", fileIn(12, "partiallyState"), false, QString(), false, false,
            StatusColorRole::warning },
        { "fully indexed", fileIn(1, "loadedState"), false, QString(), false, true, StatusColorRole::success },
        { "unsupported", fileIn(3, "unloadedState"), false, QStringLiteral("This file is not supported"), true, false,
            StatusColorRole::error },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RowStatus status = rowStatus(c.row, c.indexing);
        EXPECT_EQ(status.message, c.message);
        EXPECT_EQ(status.showsCapsule, c.capsule);
        EXPECT_EQ(status.showsIndexedLabel, c.indexedLabel);
        EXPECT_EQ(status.color, c.color);
    }
}

TEST(BrainFileListRules, StatusTabsAndCountsGroupStates)
{
    struct Case
    {
        qint16 state;
        bool indexed, unindexed, unsupported;
    };
    // Code 5 (removed by auto-sync) is in no tab; 7 (ignored) is listed as unindexed.
    const QList<Case> cases { { 1, true, false, false }, { 0, false, true, false }, { 10, false, true, false },
        { 3, false, false, true }, { 5, false, false, false }, { 7, false, true, false } };
    // One object collects all the rows, because countInto adds to what is already there.
    SourceStatistics statistics;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        // No summary is given, so the tabs have to decide by the state code.
        const BrainFiles row = fileIn(c.state, nullptr);
        EXPECT_EQ(matchesStatus(FilterBrainFileStatus::indexed, row), c.indexed);
        EXPECT_EQ(matchesStatus(FilterBrainFileStatus::notIndexed, row), c.unindexed);
        EXPECT_EQ(matchesStatus(FilterBrainFileStatus::unSupported, row), c.unsupported);
        countInto(statistics, row);
    }
    // Six rows were counted. States 0, 10 and 7 all match the notIndexed tab, yet no count here is
    // 3, so the statistics keep apart what that tab groups together.
    EXPECT_EQ(statistics, (SourceStatistics { 6, 1, 1, 1, 1 }));
    // State 1 would put a file into a tab, so isFile is what excludes this row.
    BrainFiles folder = fileIn(1, nullptr);
    folder.isFile = false;
    EXPECT_FALSE(matchesStatus(FilterBrainFileStatus::allFiles, folder)) << "tabs list files only";
}

TEST(BrainFileListRules, SearchAndNamesAndDisconnectTexts)
{
    // A search text of blanks alone matches everything. Otherwise blanks are significant and case
    // is not: "report " fails because a dot follows the word in the path, while "q3 " finds the
    // blank after Q3.
    EXPECT_TRUE(matchesSearch(QStringLiteral("/a/Report.pdf"), QStringLiteral("   ")));
    EXPECT_TRUE(matchesSearch(QStringLiteral("/a/Report.pdf"), QStringLiteral("report")));
    EXPECT_FALSE(matchesSearch(QStringLiteral("/a/Report.pdf"), QStringLiteral("report ")));
    EXPECT_TRUE(matchesSearch(QStringLiteral("/a/Q3 report.pdf"), QStringLiteral("q3 ")));

    EXPECT_EQ(displayNameOf(QStringLiteral("/home/me/notes/plan.txt")), QStringLiteral("plan.txt"));
    EXPECT_EQ(
        displayNameOf(QStringLiteral("https://example.com/docs/intro")), QStringLiteral("example.com/docs/intro"));
    // The name has 34 characters; its first 13 and last 13 are kept around six dots, which keeps
    // the extension visible.
    EXPECT_EQ(displayNameOf(QStringLiteral("/x/abcdefghijklmnopqrstuvwxyz0123.txt")),
        QStringLiteral("abcdefghijklm......vwxyz0123.txt"));
    EXPECT_EQ(displayNameOf(QStringLiteral("Title a/b")), QStringLiteral("b")) << "a title is read like a path";

    // A count of 0 means that nothing is selected and the action concerns the whole source; the
    // alert message below then names the source by its type.
    EXPECT_EQ(disconnectButtonText(0), QStringLiteral("Disconnect Source"));
    EXPECT_EQ(disconnectButtonText(1), QStringLiteral("Disconnect 1 Selected File"));
    EXPECT_EQ(disconnectButtonText(3), QStringLiteral("Disconnect 3 Selected Files"));
    EXPECT_EQ(disconnectAlertTitle(2), QStringLiteral("Disconnect Selected Files"));
    EXPECT_EQ(disconnectAlertMessage(1, indexing::BrainFileType::File),
        QStringLiteral("Are you sure you want to remove 1 selected file?"));
    EXPECT_EQ(disconnectAlertMessage(0, indexing::BrainFileType::WebURL),
        QStringLiteral(
            "Are you sure you want to disconnect 'Web Pages'? This will remove all files from this source."));
    EXPECT_EQ(footerText(50, 120), QStringLiteral("Showing 50 of 120 files"));
    EXPECT_EQ(removingText(QStringLiteral("a.pdf"), 1, 3), QStringLiteral("Removing a.pdf (1 of 3)"));
    // Six breaks make seven lines. The pair \r\n counts as one break, since counting it twice
    // would give 8, and U+2028 counts as a break too. An empty text is still one line.
    EXPECT_EQ(lineCount(QStringLiteral("1\n2\r\n3\u20284\n5\n6\n7")), 7);
    EXPECT_EQ(lineCount(QString()), 1);
}

} // namespace
} // namespace corvane::filelist
