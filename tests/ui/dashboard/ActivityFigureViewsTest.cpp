// The activity figures' companion views offscreen: streak, statistic, category shares, top events,
// a day's breakdown and the row of day totals, read back from what they were given.
#include "ui/dashboard/ActivityFigureViews.h"
#include "ui/dashboard/DashboardPainting.h"

#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/theme/ThemeStyle.h"

#include <QApplication>
#include <QCursor>
#include <QDir>
#include <QTest>
#include <QVBoxLayout>

namespace corvane::ui::dashboard_view {

namespace {

using async_test::processEventsUntil;

// Deliberately fewer than all categories: counts in others, such as summaries, must still affect
// totals and idleness without getting a row or chip.
const QList<ActivityCategory> twoCategories { ActivityCategory::chats, ActivityCategory::textContent };

// Builds events named Event.0, Event.1 and so on, in the order of the counts. The order is kept
// because the list under test shows its events unsorted.
QList<TopEventItem> eventsWith(std::initializer_list<qint64> counts)
{
    QList<TopEventItem> events;
    for (qint64 count : counts) {
        TopEventItem event;
        event.eventName = QStringLiteral("Event.%1").arg(events.size());
        event.count = count;
        event.icon = TopEventItem::iconForEvent(event.eventName);
        events.append(event);
    }
    return events;
}

/// Days ending `today`, the last one today, each with its total in chats.
QList<DayActivity> daysWithTotals(const QList<qint64>& totals, QDate today)
{
    QList<DayActivity> days;
    for (int i = 0; i < totals.size(); ++i) {
        // The offset runs from 1 - size up to 0: with three totals, index 0 is two days before
        // `today`, index 1 the day before and index 2 `today` itself.
        DayActivity day = DayActivity::empty(today.addDays(i - totals.size() + 1));
        // A zero leaves the counts without an entry, so such a day is as empty as one that never
        // saw activity.
        if (totals.at(i) > 0) {
            day.counts[ActivityCategory::chats] = totals.at(i);
        }
        days.append(day);
    }
    return days;
}

/// A top-events list in a window with room below its rows.
struct EventsWindow
{
    // The layout and the list are children of `window` and go with it; `list` is a plain pointer
    // that must not be used after the struct is gone. The 80 points of spacing give the pointer a
    // place inside the window but off the rows.
    explicit EventsWindow(const QList<TopEventItem>& events)
    {
        auto* stack = new QVBoxLayout(&window);
        list = new TopEventsList(events, &window);
        stack->addWidget(list);
        stack->addSpacing(80);
        window.resize(360, 260);
    }

    QWidget window;
    TopEventsList* list = nullptr;
};

} // namespace

// The full bar is 60 wide and the fill is count / maxCount of it, raised to 8 where it would be
// less: 40 of 80 gives 30, while 1 of 1000 would be 0.06 and becomes 8. A maximum of zero also
// gives 8 and no division by zero, even for a count of 5.
TEST(ActivityFigureViewsTest, TopEventBarsKeepAVisibleMinimumAgainstTheLargestCount)
{
    struct Case
    {
        qint64 count;
        qint64 maxCount;
        qreal fill;
    };
    for (const Case& c : std::initializer_list<Case> {
             { 80, 80, 60 }, { 40, 80, 30 }, { 1, 1000, 8 }, { 0, 80, 8 }, { 0, 0, 8 }, { 5, 0, 8 } }) {
        EXPECT_DOUBLE_EQ(TopEventRow::fillWidth(c.count, c.maxCount), c.fill) << c.count << " of " << c.maxCount;
    }
}

// Against 80, the count 10 would fill 7.5 and is raised to 8, 40 fills 30, 20 fills 15, and 5
// would fill 3.75 and becomes 8. A list of zeros keeps a maximum of 0, whereas a list without
// events reports 1.
TEST(ActivityFigureViewsTest, TopEventsShowTheFirstFiveScaledAgainstEveryEvent)
{
    struct Case
    {
        QList<TopEventItem> events;
        qint64 maxCount;
        QList<qreal> fills;
    };
    const QList<TopEventItem> seven = eventsWith({ 10, 40, 0, 20, 5, 80, 1 });
    for (const Case& c : std::initializer_list<Case> {
             // The sixth event, 80, is not shown but sets the scale.
             { seven, 80, { 8, 30, 8, 15, 8 } },
             { eventsWith({ 0, 0 }), 0, { 8, 8 } },
             { {}, 1, {} },
         }) {
        TopEventsList list(c.events);
        EXPECT_EQ(list.maxCount(), c.maxCount);
        // An assertion that stops the test, because the loop below indexes the rows by the
        // expected fills.
        ASSERT_EQ(list.rows().size(), c.fills.size());
        for (int i = 0; i < c.fills.size(); ++i) {
            EXPECT_EQ(list.rows().at(i)->event().id, c.events.at(i).id) << "in list order, unsorted";
            EXPECT_EQ(list.rows().at(i)->maxCount(), c.maxCount);
            EXPECT_DOUBLE_EQ(list.rows().at(i)->fill(), c.fills.at(i)) << i;
        }
    }
    TopEventsList list(seven);
    // Emptying a filled list must remove the row widgets themselves; the child search catches rows
    // that were dropped from `rows()` but still live under the list.
    list.setEvents({});
    EXPECT_TRUE(list.rows().isEmpty());
    EXPECT_TRUE(list.findChildren<TopEventRow*>().isEmpty()) << "old rows go with their events";
}

TEST(ActivityFigureViewsTest, ATopEventRowLightsOnlyWhileThePointerIsOverIt)
{
    // Held by pointer so that the first window can be destroyed midway, before a second one opens
    // under the resting pointer.
    auto shown = std::make_unique<EventsWindow>(eventsWith({ 3, 2, 1 }));
    QWidget& window = shown->window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QList<TopEventRow*> rows = shown->list->rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_FALSE(rows.at(1)->isHovered());

    QTest::mouseMove(rows.at(1), rows.at(1)->rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return rows.at(1)->isHovered(); }));
    EXPECT_FALSE(rows.at(0)->isHovered());
    EXPECT_FALSE(rows.at(2)->isHovered());

    QTest::mouseMove(rows.at(2), rows.at(2)->rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return rows.at(2)->isHovered(); }));
    EXPECT_FALSE(rows.at(1)->isHovered());

    // Ten points above the bottom edge lies in the spacing under the rows, so the pointer leaves
    // the last row without entering another.
    QTest::mouseMove(&window, QPoint(window.width() / 2, window.height() - 10));
    ASSERT_TRUE(processEventsUntil([&] { return !rows.at(2)->isHovered(); }));
    // Its fill fades out to nothing.
    ASSERT_TRUE(processEventsUntil([&] { return rows.at(2)->hoverLevel() == 0; }));

    // A list shown under a resting pointer: the row under it lights, and lets go when the pointer
    // moves on, whether or not a leave reaches it.
    const QRect placed(QCursor::pos() - rows.at(0)->mapTo(&window, rows.at(0)->rect().center()), window.size());
    // The first window goes only now, since the position above was worked out from its rows.
    // Moving the new window's corner to the cursor minus the centre of row 0 puts that centre
    // under the cursor; three events again give the same layout.
    shown.reset();
    EventsWindow again(eventsWith({ 9, 8, 7 }));
    again.window.setGeometry(placed);
    again.window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again.window));
    const QList<TopEventRow*> fresh = again.list->rows();
    // No mouse move is sent before this wait: the row has to light because the window appeared
    // beneath the pointer.
    ASSERT_TRUE(processEventsUntil([&] { return fresh.at(0)->isHovered(); }));
    QTest::mouseMove(fresh.at(1), fresh.at(1)->rect().center());
    ASSERT_TRUE(processEventsUntil([&] { return fresh.at(1)->isHovered(); }));
    EXPECT_FALSE(fresh.at(0)->isHovered());
}

TEST(ActivityFigureViewsTest, ProgressBarsShareATotalOfEveryCategory)
{
    // One of 1000 would fill 0.2 of a 200 bar and is raised to 8. A count of zero stays at 0 here,
    // unlike a top-event bar, which keeps its minimum even for zero.
    EXPECT_DOUBLE_EQ(ActivityProgressRow::fillWidth(200, 1, 1000), 8.0) << "never a fill under a point";
    EXPECT_DOUBLE_EQ(ActivityProgressRow::fillWidth(200, 0, 10), 0.0);
    EXPECT_DOUBLE_EQ(ActivityProgressRow::fillWidth(200, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(ActivityProgressRow::fillWidth(200, 50, 100), 100.0);

    struct Case
    {
        QList<ActivityCategory> categories;
        CategoryCounts counts;
        qint64 total;
        QList<qint64> rowCounts;
        QList<qreal> fills;
    };
    const QList<ActivityCategory> all = corvane::dashboard::activityCategory::displayCategories(false);
    // In the first case the whole is 1 + 999 = 1000, so the chat bar would be 0.2 and shows 8. In
    // the second, 50 of 100 fills half of 200, which is 100. Without counts the total is 0 and the
    // four bars stay empty.
    for (const Case& c : std::initializer_list<Case> {
             // Summaries are no display category here but still count towards the whole.
             { twoCategories, { { ActivityCategory::chats, 1 }, { ActivityCategory::summaries, 999 } }, 1000, { 1, 0 },
                 { 8, 0 } },
             { twoCategories, { { ActivityCategory::chats, 50 }, { ActivityCategory::summaries, 50 } }, 100, { 50, 0 },
                 { 100, 0 } },
             { all, {}, 0, { 0, 0, 0, 0 }, { 0, 0, 0, 0 } },
         }) {
        ActivityProgressList list(c.categories, c.counts);
        list.resize(370, 200); // a bar of 200 in every row
        list.show();
        EXPECT_EQ(list.total(), c.total);
        ASSERT_EQ(list.rows().size(), c.categories.size());
        for (int i = 0; i < c.categories.size(); ++i) {
            const ActivityProgressRow* row = list.rows().at(i);
            EXPECT_EQ(row->category(), c.categories.at(i));
            EXPECT_EQ(row->count(), c.rowCounts.at(i));
            EXPECT_EQ(row->totalCount(), c.total);
            // The expected fills hold for a bar of exactly 200, so a layout that gives another
            // width stops the test here and not with misleading fill values.
            ASSERT_DOUBLE_EQ(row->barRect().width(), 200);
            EXPECT_DOUBLE_EQ(row->fill(), c.fills.at(i)) << i;
        }
    }
}

TEST(ActivityFigureViewsTest, ANameWiderThanItsFrameEndsInAnEllipsis)
{
    // Must be the font the row draws its name in, or the widths measured here say nothing about
    // what fits.
    const QFontMetrics metrics(dashboardFont(13, QFont::Medium));
    for (ActivityCategory category : corvane::dashboard::activityCategory::displayCategories(false)) {
        const ActivityProgressRow row(category, 1, 2);
        const QString full = corvane::dashboard::activityCategory::displayName(category);
        EXPECT_LE(metrics.horizontalAdvance(row.shownName()), ActivityProgressRow::nameWidth) << full.toStdString();
        // Which names are too wide depends on the font in use, so the test measures each one and
        // expects an ellipsis or the full name accordingly.
        if (metrics.horizontalAdvance(full) > ActivityProgressRow::nameWidth) {
            EXPECT_TRUE(row.shownName().endsWith(QChar(0x2026))) << full.toStdString();
        } else {
            EXPECT_EQ(row.shownName(), full);
        }
    }
    // Checked by itself so that at least one name is sure to take the shortened path, whatever the
    // loop above met.
    const ActivityProgressRow palette(ActivityCategory::superCommand, 1, 2);
    EXPECT_TRUE(palette.shownName().endsWith(QChar(0x2026))) << "the palette's name is wider than 80";
}

TEST(ActivityFigureViewsTest, StreakAndStatisticSayWhatTheyWereGiven)
{
    EXPECT_EQ(DayStreakCard(0).headline(), QStringLiteral("0 Day Streak"));
    EXPECT_EQ(DayStreakCard(12).headline(), QStringLiteral("12 Day Streak"));
    // On the page of a window tiled to half a screen the card is narrower than its reminder.
    DayStreakCard wide;
    wide.resize(400, 64);
    EXPECT_EQ(wide.shownReminder(), QStringLiteral("Keep using Corvane daily to maintain your streak"));
    DayStreakCard narrow;
    narrow.resize(216, 64);
    EXPECT_TRUE(narrow.shownReminder().endsWith(QChar(0x2026))) << narrow.shownReminder().toStdString();
    // Of the 216 points, 64 go to the rest of the card, which leaves 152 for the reminder; the
    // shortened text, ellipsis included, has to fit them.
    EXPECT_LE(QFontMetrics(dashboardFont(12)).horizontalAdvance(narrow.shownReminder()), 216 - 64);

    EXPECT_EQ(ActivityStat(QStringLiteral("42"), QStringLiteral("answers")).texts(),
        (QStringList { QStringLiteral("42"), QStringLiteral("answers") }));
    // The third argument adds the flame as a last text; without it, as above, there are two.
    EXPECT_EQ(ActivityStat(QStringLiteral("5"), QStringLiteral("days"), true).texts(),
        (QStringList { QStringLiteral("5"), QStringLiteral("days"), QStringLiteral("\U0001F525") }));
}

TEST(ActivityFigureViewsTest, ADaysBreakdownChipsShownCategoriesAndSaysNoActivityOnlyWhenEmpty)
{
    struct Case
    {
        CategoryCounts counts;
        QStringList chips;
        bool noActivity;
    };
    for (const Case& c : std::initializer_list<Case> {
             { {}, {}, true },
             { { { ActivityCategory::chats, 3 }, { ActivityCategory::superCommand, 4 } }, { QStringLiteral("3 Chats") },
                 false },
             // In the order of the shown categories, not of the counts.
             { { { ActivityCategory::textContent, 2 }, { ActivityCategory::chats, 1 } },
                 { QStringLiteral("1 Chats"), QStringLiteral("2 Text Content") }, false },
             // Activity of a category not shown: no chip, yet the day was not idle.
             { { { ActivityCategory::summaries, 5 } }, {}, false },
         }) {
        // A day other than today, so that nothing in the result can hang on the day being the
        // current one.
        DayActivity day = DayActivity::empty(QDate::currentDate().addDays(-1));
        day.counts = c.counts;
        DayBreakdownView view(twoCategories, day);
        EXPECT_EQ(view.chips(), c.chips);
        EXPECT_EQ(view.saysNoActivity(), c.noActivity);
    }
    // A view without a day differs from a view of an empty day: the first is silent, the second
    // says that there was no activity.
    EXPECT_FALSE(DayBreakdownView(twoCategories).saysNoActivity()) << "no day, nothing to say";
}

TEST(ActivityFigureViewsTest, DayCountsLightTheLargestTotalAboveZeroAndTodaysLabel)
{
    // A fixed date keeps the labels independent of the day the test runs on; the row is told what
    // today is.
    const QDate today(2026, 3, 12);
    struct Case
    {
        QList<qint64> totals;
        qint64 maxCount;
        QList<bool> lit;
    };
    // Totals that share the maximum all light, as both sevens do. A maximum of zero lights
    // nothing, although every total equals it, and a row without days reports 1.
    for (const Case& c : std::initializer_list<Case> {
             { { 0, 0, 0 }, 0, { false, false, false } },
             { { 3, 7, 7, 1 }, 7, { false, true, true, false } },
             { { 5 }, 5, { true } },
             { {}, 1, {} },
         }) {
        DayCountsRow row(daysWithTotals(c.totals, today));
        EXPECT_EQ(row.maxCount(), c.maxCount);
        for (int i = 0; i < c.totals.size(); ++i) {
            EXPECT_EQ(row.isTotalHighlighted(i), c.lit.at(i)) << i;
        }
    }

    DayCountsRow row(daysWithTotals({ 1, 2, 3 }, today));
    EXPECT_EQ(row.days().last().dayLabel(today), QStringLiteral("Today"));
    EXPECT_FALSE(row.isLabelHighlighted(0, today));
    EXPECT_FALSE(row.isLabelHighlighted(1, today));
    EXPECT_TRUE(row.isLabelHighlighted(2, today));
    // The highlight follows the date passed in and not the last column: asked about the next day,
    // column 2 is no longer today.
    EXPECT_FALSE(row.isLabelHighlighted(2, today.addDays(1))) << "tomorrow it is yesterday";

    // The width is three columns of 60, two gaps of 8 and a margin of 4 on either side, 204 in
    // all. Column 2 therefore starts at 4 + 2 * 68 = 140.
    row.resize(3 * 60 + 2 * 8 + 8, row.sizeHint().height());
    EXPECT_DOUBLE_EQ(row.columnRect(0).width(), 60);
    EXPECT_DOUBLE_EQ(row.columnRect(2).left(), 4 + 2 * (60 + 8));
}

TEST(ActivityFigureViewsTest, TheViewsDrawInBothAppearances)
{
    const QDate today = QDate::currentDate();
    QList<DayActivity> week = daysWithTotals({ 4, 0, 9, 2, 9, 1, 3 }, today);
    // Index 6 is today, which gets three categories, so its breakdown holds two chips and one
    // count that is not shown.
    week[6].counts[ActivityCategory::textContent] = 2;
    week[6].counts[ActivityCategory::summaries] = 1;
    // Matches the week above: 4 + 0 + 9 + 2 + 9 + 1 + 3 chats make 28, plus today's two texts and
    // one summary.
    CategoryCounts totals { { ActivityCategory::chats, 28 }, { ActivityCategory::textContent, 2 },
        { ActivityCategory::summaries, 1 } };

    QWidget panel;
    auto* stack = new QVBoxLayout(&panel);
    stack->setSpacing(12);
    stack->addWidget(new DayStreakCard(3, &panel));
    stack->addWidget(new ActivityStat(QStringLiteral("3"), QStringLiteral("day streak"), true, &panel));
    stack->addWidget(
        new ActivityProgressList(corvane::dashboard::activityCategory::displayCategories(false), totals, &panel));
    // The sixth event, 20, has no row but sets the scale: 12 fills 36 of 60, 7 fills 21 and 3
    // fills 9, while 0 and 1 take the minimum of 8.
    auto* top = new TopEventsList(eventsWith({ 12, 7, 3, 0, 1, 20 }), &panel);
    stack->addWidget(top);
    stack->addWidget(new DayBreakdownView(twoCategories, week.last(), &panel));
    // Index 1 had a total of zero, so this view draws the text for a day without activity beside
    // the one with chips.
    stack->addWidget(new DayBreakdownView(twoCategories, week.at(1), &panel));
    stack->addWidget(new DayCountsRow(week, &panel));
    panel.resize(380, 640);
    panel.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&panel));
    QTest::mouseMove(top->rows().at(1), top->rows().at(1)->rect().center());
    // Waits for the hover fade to end at exactly 1 on the second row and 0 on the others, so that
    // both pictures show a settled state and not a moment of the animation.
    ASSERT_TRUE(processEventsUntil([&] {
        return std::ranges::all_of(top->rows(),
            [&](const TopEventRow* row) { return row->hoverLevel() == (row == top->rows().at(1) ? 1.0 : 0.0); });
    }));

    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const auto [light, dark] = corvane::test::view_checks::bothLooks(&panel, QStringLiteral("activity-figures"),
        [application](bool dark) { applyCorvaneTheme(*application, dark); });
    // A pixel near the corner shows the panel's own background. Lightness runs from 0 to 255, so
    // 128 parts the light look from the dark one without fixing a colour.
    EXPECT_GE(light.pixelColor(2, 2).lightness(), 128) << "the panel takes the light appearance";
    EXPECT_LT(dark.pixelColor(2, 2).lightness(), 128) << "the panel takes the dark appearance";
    // The theme belongs to the whole application, so it is put back to light for the tests that
    // run after this one.
    applyCorvaneTheme(*application, false);
}

} // namespace corvane::ui::dashboard_view
