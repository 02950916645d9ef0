// The dashboard's widgets offscreen over a model on fixture stores: the week's chart, the protection
// card, the statistics, the brains grid, recent chats, suggestions, the greeting and the page's
// clicks.
#include "ui/dashboard/DashboardActivityWidget.h"
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "ui/dashboard/DashboardInsightsWidget.h"
#include "ui/dashboard/DashboardStatsWidgets.h"
#include "ui/dashboard/HomeDashboardView.h"
#include "ui/kit/ActivityIndicator.h"

#include "foundation/HttpClient.h"
#include "testing/DashboardFixture.h"
#include "testing/ScriptedServer.h"
#include "ui/kit/ActionButtons.h"
#include "ui/kit/ShortcutGlassButtonLumeno.h"
#include "ui/theme/IconTable.h"

#include "dashboard/DashboardPrivacy.h"
#include "testing/ViewChecks.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QTest>

namespace corvane::ui::dashboard_view {

namespace {

using async_test::processEventsUntil;
using corvane::dashboard::ActivityCategory;
using corvane::dashboard::BrainCardItem;
using corvane::dashboard::DailyActivityData;
using corvane::dashboard::DayActivity;
using corvane::dashboard::HomeDashboardViewModel;

/// Every navigation the page asks for, in order.
class RecordingNavigator final : public DashboardNavigator
{
public:
    void setSelectedBrainId(const std::optional<QUuid>& id) override
    {
        // Clearing the selection is recorded as "select none", so a test can tell it from a
        // navigation that left the selection alone.
        calls.append(QStringLiteral("select ") + (id ? id->toString() : QStringLiteral("none")));
    }
    void showChatRoute() override { calls.append(QStringLiteral("chat route")); }
    void showKnowledgeBaseWithSources() override { calls.append(QStringLiteral("sources")); }
    void onBrainSelect(const QUuid& id) override { calls.append(QStringLiteral("brain ") + id.toString()); }
    void onBrainChatSelect(const QUuid& brain, const QUuid& chat, const QString& title) override
    {
        calls.append(QStringLiteral("brain chat %1 %2 %3").arg(brain.toString(), chat.toString(), title));
    }
    void onBrainChatWithQuestion(const QUuid& brain, const QString& question) override
    {
        calls.append(QStringLiteral("question %1 %2").arg(brain.toString(), question));
    }
    void onDefaultChatSelect(const QUuid& chat, const QString& title) override
    {
        calls.append(QStringLiteral("default chat %1 %2").arg(chat.toString(), title));
    }
    void onNewBrain() override { calls.append(QStringLiteral("new brain")); }
    void onSuperCommand() override { calls.append(QStringLiteral("palette")); }
    void onOpenPrivacySettings() override { calls.append(QStringLiteral("privacy")); }

    // One list for all the calls, so a test can check their order as well as their number; tests
    // clear it between steps.
    QStringList calls;
};

/// A week ending today: one chat on Monday's slot, 200 events the day before today, nothing on the
/// other days but today's two summaries.
DailyActivityData fixtureWeek()
{
    DailyActivityData week;
    const QDate today = QDate::currentDate();
    // Offsets run down from 6 to 0, so index 0 is six days ago, index 5 yesterday and index 6
    // today. The tests address days and chart columns by these indexes.
    for (int offset = 6; offset >= 0; --offset) {
        week.days.append(DayActivity::empty(today.addDays(-offset)));
    }
    week.days[1].counts[ActivityCategory::chats] = 1;
    // Yesterday's 150 chats and 50 texts make 200, the largest total of the week, which sets the
    // chart's scale.
    week.days[5].counts[ActivityCategory::chats] = 150;
    week.days[5].counts[ActivityCategory::textContent] = 50;
    week.days[6].counts[ActivityCategory::summaries] = 2;
    week.dayStreak = 2;
    return week;
}

// Every card gets a fresh random id, so two cards with the same name remain distinct and a test
// can show that actions go by id and not by name.
BrainCardItem card(const QString& name, qint64 sources = 1)
{
    BrainCardItem item;
    item.id = QUuid::createUuid();
    item.name = name;
    item.sourcesCount = sources;
    return item;
}

/// The widget's picture, kept as "dashboard-<name>.png", checked for reach, overlapping buttons and
/// cut texts.
QImage saveShot(QWidget& widget, const QString& name)
{
    // Widgets added to a shown parent appear on the next turn of the event loop.
    QCoreApplication::processEvents();
    // The processed events above matter for the check too: a child that has not appeared yet would
    // be missing from both the picture and the search for faults.
    return corvane::test::view_checks::checkedShot(&widget,
        corvane::test::view_checks::artifactPath(QStringLiteral("dashboard-") + name + QStringLiteral(".png")));
}

// Adds nothing of its own; it gives these tests their suite name. They build a model from the
// fixture's `services()` and steer it through the fixture's doubles, such as `redaction` and
// `accessibility`.
class DashboardWidgetsTest : public corvane::dashboard::test::DashboardFixture
{
};

/// The page's services with the mobile-app card shown (it opens nothing).
HomeDashboardPageServices pageWithMobileCard()
{
    HomeDashboardPageServices page;
    // Fresh temporary defaults, so that a card dismissed or collapsed in another test does not
    // stay that way here.
    page.mobileApp.defaults = UserDefaults::createTemporary();
    page.mobileApp.http = std::make_shared<HttpClient>();
    page.mobileApp.openUrl = [](const QUrl&) {
        return true;
    };
    return page;
}

} // namespace

TEST_F(DashboardWidgetsTest, TheWeekChartScalesSegmentsAndFollowsHoverAndClicks)
{
    // The model comes before the widget in every test here: the widget works on a reference to it,
    // so the model has to be destroyed last.
    HomeDashboardViewModel model(services());
    DashboardActivityWidget widget(model);
    widget.resize(340, 420);
    widget.show();
    // Without a week there is no day to name, so the period is the whole week.
    EXPECT_EQ(widget.periodText(), QStringLiteral("This week"));
    EXPECT_TRUE(widget.isFooterShown());

    model.dailyActivity.set(fixtureWeek());
    StackedBarChart* chart = widget.chart();
    // The first week to arrive picks today.
    EXPECT_EQ(widget.periodText(), QStringLiteral("Today"));
    EXPECT_EQ(widget.legend()->count(ActivityCategory::summaries), 2);
    ASSERT_EQ(chart->segments(1).size(), 1);
    // Yesterday's 200 events stand 100 high, so 150 chats take 75. One chat would be 0.5 high and
    // is raised to the minimum, so a day with any activity stays visible.
    EXPECT_DOUBLE_EQ(chart->segments(1).at(0).height, StackedBarChart::minSegmentHeight);
    EXPECT_DOUBLE_EQ(chart->segments(5).at(0).height, 75.0);
    // Day 0 has no counts and gets a placeholder in place of segments; one chat on day 1 is enough
    // to do without it.
    EXPECT_TRUE(chart->showsPlaceholder(0));
    EXPECT_TRUE(chart->segments(0).isEmpty());
    EXPECT_FALSE(chart->showsPlaceholder(1));
    EXPECT_TRUE(chart->isOutlined(6));
    EXPECT_FALSE(chart->isOutlined(5));

    // Hovering lends the legend the counts of the day under the pointer, but the picked day stays:
    // the period text still says today.
    QTest::mouseMove(chart, chart->columnRect(5).center());
    ASSERT_TRUE(processEventsUntil([&] { return widget.hoveredDay().has_value(); }));
    EXPECT_EQ(widget.legend()->count(ActivityCategory::chats), 150);
    EXPECT_TRUE(widget.legend()->isHighlighted(ActivityCategory::textContent));
    // Yesterday had no summaries, so that legend entry is not highlighted while its column is
    // hovered.
    EXPECT_FALSE(widget.legend()->isHighlighted(ActivityCategory::summaries));
    EXPECT_EQ(widget.periodText(), QStringLiteral("Today"));
    saveShot(widget, QStringLiteral("activity-hovered"));

    // A click, unlike hovering, changes the picked day and with it the period text. The picked
    // column gains an outline, and today's column keeps its own.
    QTest::mouseClick(chart, Qt::LeftButton, {}, chart->columnRect(1).center());
    EXPECT_EQ(widget.periodText(), fixtureWeek().days.at(1).dayLabel());
    EXPECT_TRUE(chart->isOutlined(1));
    EXPECT_TRUE(chart->isOutlined(6));

    // The promise of protection goes with the switch.
    redaction->setEnabled(false);
    // Read without waiting: the footer has to follow the switch at once.
    EXPECT_FALSE(widget.isFooterShown());
}

TEST_F(DashboardWidgetsTest, TheChartWaitsForItsFirstWeekWhileLoading)
{
    HomeDashboardViewModel model(services());
    DashboardActivityWidget widget(model);
    widget.resize(700, 400);
    widget.show();
    model.isLoadingAnalytics.set(true);
    EXPECT_TRUE(widget.isShowingLoading());
    const auto* spinner = widget.findChild<ActivityIndicator*>(QStringLiteral("activitySpinner"));
    ASSERT_NE(spinner, nullptr);
    // The spinner starts turning on a later pass of the event loop, so this waits where the
    // loading state above is read directly.
    EXPECT_TRUE(processEventsUntil([&] { return spinner->isTurning(); }));
    // The loading flag stays true. The arrival of a week is enough to end the loading state, so a
    // later refresh would not cover a chart that already has data.
    model.dailyActivity.set(fixtureWeek());
    EXPECT_FALSE(widget.isShowingLoading());
    EXPECT_TRUE(processEventsUntil([&] { return !spinner->isTurning(); })) << "a hidden spinner stops";
}

TEST_F(DashboardWidgetsTest, AStatisticsCardTurnsASpinnerInPlaceOfItsValueWhileLoading)
{
    HomeDashboardViewModel model(services());
    DashboardStatsWidget widget(model, {}, {});
    widget.resize(900, 300);
    widget.show();
    model.isLoadingAnalytics.set(true);
    StatsCard* usage = widget.usageCard();
    const auto* spinner = usage->findChild<ActivityIndicator*>(QStringLiteral("statsSpinner"));
    ASSERT_NE(spinner, nullptr);
    // Waits for the card's content and the spinner together, since the two need not change on the
    // same pass of the event loop.
    ASSERT_TRUE(processEventsUntil([&] { return usage->content().isLoading && spinner->isTurning(); }));
    // The value label still exists while loading and is merely hidden, so the test finds it by
    // name and asks for its visibility.
    EXPECT_FALSE(usage->findChild<QLabel*>(QStringLiteral("statsValue"))->isVisible());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    // The folder is made first, as the picture is written straight into it.
    QDir().mkpath(folder);
    corvane::test::view_checks::checkedShot(&widget, folder + QStringLiteral("/dashboard-stats-loading.png"));
    // No figures were set in between: the end of loading alone has to bring the value label back
    // and hide the spinner.
    model.isLoadingAnalytics.set(false);
    ASSERT_TRUE(processEventsUntil([&] { return !usage->content().isLoading; }));
    EXPECT_FALSE(spinner->isVisible());
    EXPECT_TRUE(usage->findChild<QLabel*>(QStringLiteral("statsValue"))->isVisible());
}

TEST_F(DashboardWidgetsTest, TheProtectionCardShowsTotalsGroupsAndTheBreakdown)
{
    HomeDashboardViewModel model(services());
    DashboardProtectionActivityWidget widget(model);
    widget.resize(900, 500);
    widget.show();
    EXPECT_FALSE(widget.showsFigures());
    AggregatedRedactionStats stats;
    // The four categories add up to this total, 600 + 300 + 100 + 500, which the card shortens to
    // "1.5K".
    stats.totalRedactions = 1500;
    stats.categoryCounts = { { QStringLiteral("person"), 600 }, { QStringLiteral("email"), 300 },
        { QStringLiteral("iban"), 100 }, { QStringLiteral("ssn"), 500 } };
    model.redactionStats.set(stats);
    EXPECT_TRUE(widget.showsFigures());
    EXPECT_EQ(widget.totalText(), QStringLiteral("1.5K"));
    const QList<qreal> fractions = widget.barFractions();
    ASSERT_EQ(fractions.size(), 4);
    // Bars are measured against the largest group and not the total: 600 gives 1.0 and 300 gives
    // 300 / 600 = 0.5, where shares of 1500 would be 0.4 and 0.2. The 500 does not come second, so
    // the bars are not sorted by size.
    EXPECT_DOUBLE_EQ(fractions.at(0), 1.0);
    EXPECT_DOUBLE_EQ(fractions.at(1), 0.5);
    EXPECT_FALSE(widget.isExpanded());
    QTest::mouseClick(widget.toggleButton(), Qt::LeftButton);
    EXPECT_TRUE(widget.isExpanded());
    ASSERT_EQ(widget.detailRows().size(), 4);
    EXPECT_EQ(widget.detailRows().at(0).first, QStringLiteral("Names"));
    // The breakdown's entries stand edge to edge with a rule between each two, none after the last.
    auto* breakdown = widget.findChild<QWidget*>(QStringLiteral("protectionBreakdown"));
    ASSERT_NE(breakdown, nullptr);
    // Lets the layout place the rows that the click has just revealed; the positions compared
    // below are not final before that.
    QApplication::processEvents();
    QList<QWidget*> entries;
    QList<QWidget*> rules;
    // Direct children only: widgets inside an entry would otherwise be counted as entries.
    // Whatever is not a divider counts as an entry, so four groups give four entries and three
    // rules.
    for (QWidget* child : breakdown->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        (qobject_cast<DashboardDivider*>(child) ? rules : entries).append(child);
    }
    ASSERT_EQ(entries.size(), 4);
    ASSERT_EQ(rules.size(), 3);
    for (qsizetype i = 0; i < rules.size(); ++i) {
        // `QRect::bottom()` is the last row of pixels inside the rectangle, y + height - 1, so the
        // neighbour that touches it starts one further down.
        EXPECT_EQ(rules.at(i)->y(), entries.at(i)->geometry().bottom() + 1) << "rule " << i;
        EXPECT_EQ(entries.at(i + 1)->y(), rules.at(i)->geometry().bottom() + 1) << "entry " << i + 1;
    }
    saveShot(widget, QStringLiteral("protection-expanded"));
}

TEST_F(DashboardWidgetsTest, StatisticsCardsShowFiguresMarkupAndFollowTheSwitch)
{
    HomeDashboardViewModel model(services());
    int knowledgeOpened = 0;
    int privacyOpened = 0;
    DashboardStatsWidget widget(
        model, [&] { ++knowledgeOpened; }, [&] { ++privacyOpened; });
    // The first number is the card's figure, shown as "1.5K", and the third is the count of
    // knowledge spaces in its subtitle.
    model.knowledgeIndexed.set({ 1500, 15000, 3 });
    // 2.9 hours appear as "2 hours": the fraction is cut off and not rounded, so the card does not
    // claim more than was saved.
    model.questionsAnswered.set({ 17, 2.9 });
    // The cards take up the model's values on a later pass of the event loop, so the test waits
    // for one of them before it reads the others.
    ASSERT_TRUE(processEventsUntil([&] { return widget.knowledgeCard()->content().value == QStringLiteral("1.5K"); }));
    EXPECT_EQ(widget.knowledgeCard()->subtitleHtml(), QStringLiteral("Across <b>3 knowledge spaces</b>"));
    EXPECT_EQ(widget.usageCard()->subtitleHtml(), QStringLiteral("~<b>2 hours</b> of research saved"));
    EXPECT_EQ(widget.protectionCard()->content().value, QStringLiteral("Active"));
    // Protection is on, but no redaction figures were set, which the subtitle puts into words.
    EXPECT_TRUE(widget.protectionCard()->content().subtitle.endsWith(QStringLiteral("No activity yet")));
    QTest::mouseClick(widget.knowledgeCard()->ctaButton(), Qt::LeftButton);
    QTest::mouseClick(widget.protectionCard()->ctaButton(), Qt::LeftButton);
    // Each counter stands at one after both clicks, so neither button calls the other's callback.
    EXPECT_EQ(knowledgeOpened, 1);
    EXPECT_EQ(privacyOpened, 1);

    redaction->setEnabled(false);
    // The cards follow the switch with a delay, so this waits for the new value; subtitle and
    // watermark are then read as part of the same content.
    ASSERT_TRUE(
        processEventsUntil([&] { return widget.protectionCard()->content().value == QStringLiteral("Not Active"); }));
    EXPECT_TRUE(widget.protectionCard()->content().subtitle.isEmpty());
    EXPECT_EQ(widget.protectionCard()->content().watermarkIcon, QStringLiteral("shield.slash.fill"));
}

TEST_F(DashboardWidgetsTest, TheBrainsGridRevealsNineCardsAPress)
{
    struct Case
    {
        int brains;
        QList<int> shownPerPress;
    };
    // Nine cards show at first and each press adds up to nine more: 20 cards go 9, 18, 20. With
    // exactly nine there is nothing left to reveal, which tests the limit.
    const Case cases[] = { { 9, { 9 } }, { 10, { 9, 10 } }, { 20, { 9, 18, 20 } } };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.brains);
        HomeDashboardViewModel model(services());
        QList<BrainCardItem> cards;
        for (int i = 0; i < c.brains; ++i) {
            cards.append(card(QStringLiteral("Brain %1").arg(i, 2, 10, QLatin1Char('0'))));
        }
        // Both lists get the same cards, so the model is consistent whichever of them the widget
        // reads.
        model.duzevArizis.set(cards);
        model.sortedDuzevArizis.set(cards);
        DashboardBrainsWidget widget(model, {}, {});
        for (int press = 0; press < c.shownPerPress.size(); ++press) {
            EXPECT_EQ(widget.cards().size(), c.shownPerPress.at(press));
            const bool more = press + 1 < c.shownPerPress.size();
            // Asks `isHidden` and not `isVisible`: the widget is never shown here, so its children
            // would count as not visible in any case.
            EXPECT_EQ(!widget.showMoreButton()->isHidden(), more);
            if (more) {
                // Pressed only while more cards are left, so the last turn of the loop checks the
                // end state with the button gone.
                QTest::mouseClick(widget.showMoreButton(), Qt::LeftButton);
            }
        }
        // After all 20 cards were revealed the list shrinks to five. The widget must drop the
        // surplus cards and leave no button that promises more.
        if (c.brains == 20) {
            model.duzevArizis.set(cards.mid(0, 5));
            model.sortedDuzevArizis.set(cards.mid(0, 5));
            EXPECT_EQ(widget.cards().size(), 5);
            EXPECT_TRUE(widget.showMoreButton()->isHidden());
        }
    }
}

TEST_F(DashboardWidgetsTest, BrainCardsNameTheirCountsAndOfferKnowledgeByBrain)
{
    HomeDashboardViewModel model(services());
    // Two brains with one name: the callbacks below must receive the second one's id, which a
    // lookup by name could not ensure.
    BrainCardItem first = card(QStringLiteral("Same name"));
    BrainCardItem second = card(QStringLiteral("Same name"));
    BrainCardItem shared = card(QStringLiteral("A name that is longer than thirty characters"));
    shared.isSharedByOther = true;
    shared.chatsCount = 1500;
    model.duzevArizis.set({ first, second, shared });
    model.sortedDuzevArizis.set({ first, second, shared });
    QList<QUuid> added;
    QList<QUuid> opened;
    DashboardBrainsWidget widget(
        model, [&](BrainCardItem item) { opened.append(item.id); }, [&](QUuid id) { added.append(id); });
    widget.resize(900, 900);
    widget.show();
    ASSERT_EQ(widget.cards().size(), 3);
    BrainCard* secondCard = widget.cards().at(1);
    QTest::mouseMove(secondCard, QPoint(20, 200));
    // The button belongs to the hover state and shows on a later pass of the event loop, so it
    // cannot be clicked straight after the move.
    ASSERT_TRUE(processEventsUntil([&] { return secondCard->addKnowledgeButton()->isVisible(); }));
    QTest::mouseClick(secondCard->addKnowledgeButton(), Qt::LeftButton);
    EXPECT_EQ(added, QList<QUuid> { second.id });
    // The same spot on the card, away from the button. `opened` then holds one entry, which also
    // shows that the earlier click on the button did not open the brain.
    QTest::mouseClick(secondCard, Qt::LeftButton, {}, QPoint(20, 200));
    EXPECT_EQ(opened, QList<QUuid> { second.id });

    BrainCard* sharedCard = widget.cards().at(2);
    QTest::mouseMove(sharedCard, QPoint(20, 200));
    // Waits for the hover to register first; otherwise the missing button could just mean that the
    // card had not noticed the pointer yet.
    ASSERT_TRUE(processEventsUntil([&] { return sharedCard->isHovered(); }));
    EXPECT_FALSE(sharedCard->addKnowledgeButton()->isVisible());
    // Thirty characters are kept and three dots follow, so the shown name can be 33 long.
    EXPECT_EQ(sharedCard->shownName(), QStringLiteral("A name that is longer than thi..."));
    // One source takes the singular "Document", and 1500 chats are shortened like the figures on
    // the other cards.
    EXPECT_EQ(sharedCard->countsText(), QStringLiteral("📄 1 Document · 💬 1.5K chats"));
    EXPECT_EQ(sharedCard->placeholderRows(), 5);
}

TEST_F(DashboardWidgetsTest, RecentChatsShowPlaceholdersRowsOrTheEmptyState)
{
    HomeDashboardViewModel model(services());
    QList<corvane::dashboard::RecentChatItem> picked;
    DashboardRecentChatsWidget widget(model, [&](corvane::dashboard::RecentChatItem item) { picked.append(item); });
    widget.resize(600, 400);
    widget.show();
    model.isLoading.set(true);
    // Placeholders need both conditions: loading in progress and no chats yet.
    EXPECT_EQ(widget.shown(), DashboardRecentChatsWidget::Shown::placeholders);
    corvane::dashboard::RecentChatItem chat;
    chat.id = QUuid::createUuid();
    chat.title = QStringLiteral("Quarterly numbers");
    chat.brainName = QStringLiteral("Finance");
    chat.timestamp = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // Loading is still on, yet the rows show: chats at hand win over the placeholders, so a
    // refresh does not blank the list.
    model.recentChats.set({ chat });
    EXPECT_EQ(widget.shown(), DashboardRecentChatsWidget::Shown::rows);
    ASSERT_EQ(widget.rows().size(), 1);
    QTest::mouseClick(widget.rows().at(0), Qt::LeftButton, {}, QPoint(widget.rows().at(0)->width() / 2, 10));
    ASSERT_EQ(picked.size(), 1);
    EXPECT_EQ(picked.at(0), chat);
    // Loading ends before the list is cleared, because an empty list under a running load would
    // bring the placeholders back.
    model.isLoading.set(false);
    model.recentChats.set({});
    EXPECT_EQ(widget.shown(), DashboardRecentChatsWidget::Shown::empty);
}

TEST_F(DashboardWidgetsTest, SuggestionsChooseBetweenTheirThreeStates)
{
    HomeDashboardViewModel model(services());
    int created = 0;
    QList<corvane::dashboard::SuggestionItem> asked;
    DashboardSuggestionsWidget widget(
        model, [&](corvane::dashboard::SuggestionItem item) { asked.append(item); }, [&] { ++created; });
    widget.resize(600, 300);
    widget.show();
    corvane::dashboard::SuggestionItem question;
    question.question = QStringLiteral("What changed?");
    // A question is already there, but without a brain the offer to create one comes first.
    model.suggestedQuestions.set({ question });
    EXPECT_EQ(widget.shown(), DashboardSuggestionsWidget::Shown::createBrain);
    QTest::mouseClick(widget.createBrainButton(), Qt::LeftButton);
    EXPECT_EQ(created, 1);
    model.hasBrains.set(true);
    // A brain exists but none is marked as having questions, so the widget waits even though the
    // model holds a question.
    EXPECT_EQ(widget.shown(), DashboardSuggestionsWidget::Shown::waiting);
    model.hasBrainsWithQuestions.set(true);
    ASSERT_EQ(widget.rows().size(), 1);
    QTest::mouseClick(widget.rows().at(0), Qt::LeftButton);
    ASSERT_EQ(asked.size(), 1);
    // The id shows that the callback got the very question shown and not another with the same
    // text.
    EXPECT_EQ(asked.at(0).id, question.id);
}

TEST_F(DashboardWidgetsTest, TheGreetingAsksForThePermissionOnceAndShowsThePill)
{
    // Set before the model and page exist, so the first refresh already finds the permission
    // missing.
    accessibility->trusted = false;
    HomeDashboardViewModel model(services());
    auto navigator = std::make_shared<RecordingNavigator>();
    // Each turn builds and destroys a whole page over one model. That the request is reported once
    // must therefore be remembered outside the page, or the second page would report it again.
    for (int build = 0; build < 2; ++build) {
        HomeDashboardView page(model, navigator, {});
        page.resize(1200, 900);
        page.show();
        // Showing the page starts a refresh; the greeting is read once that refresh has ended.
        ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading.get(); }));
        EXPECT_TRUE(page.greeting()->showsCallToAction());
        EXPECT_FALSE(page.greeting()->accessibilityButton()->isHidden());
        // The accessibility button stands in for the palette button while the permission is
        // missing; the two are not offered together.
        EXPECT_TRUE(page.greeting()->paletteButton()->isHidden());
    }
    EXPECT_EQ(analytics.eventNames().count(QStringLiteral("Permission.Accessibility.CTA.Shown")), 1);
    // Two appearances, two refreshes.
    EXPECT_EQ(activity->userStatsCalls, 2);

    HomeDashboardView page(model, navigator, {});
    page.show();
    QTest::mouseClick(page.greeting()->accessibilityButton(), Qt::LeftButton);
    EXPECT_EQ(analytics.eventNames().count(QStringLiteral("Permission.Accessibility.CTA.Clicked")), 1);
    EXPECT_EQ(page.greeting()->pill()->status(), corvane::dashboard::PrivacyStatus::protectedData);
    redaction->setEnabled(false);
    // The pill takes the new status through the event loop, so the text and the click below wait
    // for it.
    ASSERT_TRUE(processEventsUntil(
        [&] { return page.greeting()->pill()->status() == corvane::dashboard::PrivacyStatus::disabled; }));
    EXPECT_EQ(page.greeting()->pill()->text(), QStringLiteral("Protection off"));
    QTest::mouseClick(page.greeting()->pill(), Qt::LeftButton);
    QTest::mouseClick(page.greeting()->createBrainButton(), Qt::LeftButton);
    // Exactly two calls: the earlier click on the accessibility button was reported to analytics
    // but navigated nowhere.
    EXPECT_EQ(navigator->calls, (QStringList { QStringLiteral("privacy"), QStringLiteral("new brain") }));
}

TEST_F(DashboardWidgetsTest, TheWalkthroughLinkOpensOnlyWebPages)
{
    accessibility->trusted = false;
    HomeDashboardViewModel model(services());
    QList<QUrl> opened;
    // One address for each kind of scheme: a script, a local file and a web page. The link is
    // clicked for all three, and just the last may reach the callback.
    for (const char* address : { "javascript:alert(1)", "file:///etc/passwd", "https://support.example/walkthrough" }) {
        DashboardGreetingWidget::Actions actions;
        // Records the address and reports success, so no browser is started and an address that
        // was held back simply leaves no entry.
        actions.openUrl = [&opened](const QUrl& url) {
            opened.append(url);
            return true;
        };
        actions.learnMoreUrl = QUrl(QString::fromLatin1(address));
        DashboardGreetingWidget greeting(model, actions);
        greeting.show();
        QTest::mouseClick(greeting.learnMoreButton(), Qt::LeftButton);
    }
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://support.example/walkthrough")) });
}

TEST_F(DashboardWidgetsTest, ThePageTurnsClicksIntoBindingsAndOneNavigation)
{
    HomeDashboardViewModel model(services());
    auto navigator = std::make_shared<RecordingNavigator>();
    // The page is not shown in this test: its handlers are called directly, and the recorder tells
    // what they asked for.
    HomeDashboardView page(model, navigator, {});
    BrainCardItem first = card(QStringLiteral("Twin"));
    BrainCardItem second = card(QStringLiteral("Twin"));
    model.duzevArizis.set({ first, second });

    corvane::dashboard::RecentChatItem general;
    general.id = QUuid::createUuid();
    general.title = QStringLiteral("Hello");
    // This chat has no brain, so the selection is cleared before the chat route opens and the chat
    // is picked last. The full list is compared, so an extra or misplaced navigation fails.
    page.openRecentChat(general);
    EXPECT_EQ(navigator->calls,
        (QStringList { QStringLiteral("select none"), QStringLiteral("chat route"),
            QStringLiteral("default chat %1 Hello").arg(general.id.toString()) }));

    navigator->calls.clear();
    corvane::dashboard::SuggestionItem loose;
    loose.question = QStringLiteral("Anything?");
    // The suggestion carries only its text and no brain to ask, so the page does nothing at all.
    page.askSuggestion(loose);
    EXPECT_TRUE(navigator->calls.isEmpty());

    // The second twin's id has to come through although both share a name. The brain is selected
    // first, so the sources view that opens next belongs to it.
    page.addKnowledge(second.id);
    EXPECT_EQ(navigator->calls,
        (QStringList { QStringLiteral("select ") + second.id.toString(), QStringLiteral("sources"),
            QStringLiteral("chat route"), QStringLiteral("brain ") + second.id.toString() }));

    navigator->calls.clear();
    page.openFirstBrain();
    // Only the last call is compared: the brain finally opened must be the first in the model's
    // order.
    EXPECT_EQ(navigator->calls.last(), QStringLiteral("brain ") + first.id.toString());
}

TEST_F(DashboardWidgetsTest, EveryControlOfThePageStaysReachableWhenTheGreetingGrowsAfterLayout)
{
    HomeDashboardViewModel model(services());
    HomeDashboardView page(model, std::make_shared<RecordingNavigator>(), pageWithMobileCard());
    // Wide enough for the greeting on one line until the accessibility question lengthens it.
    page.resize(1120, 720);
    page.show();
    corvane::test::view_checks::letTheLoopRun(50);
    // Checked before the change too, so that a fault found later can be put down to the longer
    // greeting.
    EXPECT_TRUE(corvane::test::view_checks::layoutFaults(&page).isEmpty());
    // The accessibility question arrives once the page is laid out: its longer line and extra
    // button neither cut the line nor push a button past the page's edge.
    model.needsAccessibilityPermission.set(true);
    ASSERT_TRUE(processEventsUntil([&] { return page.greeting()->showsCallToAction(); }));
    auto* ask = page.greeting()->findChild<QLabel*>(QStringLiteral("accessibilityAsk"));
    ASSERT_NE(ask, nullptr);
    // The page relays out on the turns after the change; a fault that outlasts them is the page's.
    QStringList faults;
    // The last list of faults is kept outside the lambda, so if the wait runs out the failure
    // message can say which faults remained. Both parts must hold in the same pass: a question not
    // yet visible would hide its own layout faults.
    EXPECT_TRUE(processEventsUntil([&] {
        faults = corvane::test::view_checks::layoutFaults(&page);
        return ask->isVisible() && faults.isEmpty();
    })) << "question shown: "
        << ask->isVisible() << "\n"
        << faults.join(QLatin1Char('\n')).toStdString();
}

TEST_F(DashboardWidgetsTest, EverySymbolThePageAsksForIsDrawn)
{
    using corvane::dashboard::PrivacyStatus;
    // An empty path means that the icon table has no picture for the symbol. Going over all rows
    // makes a newly added one without a picture fail here.
    for (const auto row : corvane::dashboard::protectionRow::allCases()) {
        EXPECT_FALSE(iconResourcePath(corvane::dashboard::protectionRow::symbol(row)).isEmpty())
            << corvane::dashboard::protectionRow::label(row).toStdString();
    }
    for (const auto status : { PrivacyStatus::protectedData, PrivacyStatus::disabled, PrivacyStatus::localOnly }) {
        EXPECT_FALSE(iconResourcePath(corvane::dashboard::privacyStatus::icon(status)).isEmpty())
            << corvane::dashboard::privacyStatus::label(status).toStdString();
    }
    // Sample event names of different kinds plus "Other", which fits none of them: the fallback
    // symbol needs a picture as well.
    for (const char* event : { "Chat.Response.Completed", "SuperCommand.Run", "Brain.Indexed", "Search.Done",
             "File.Added", "Web.Page", "Copy.Reply", "Share.Brain", "Other" }) {
        EXPECT_FALSE(
            iconResourcePath(corvane::dashboard::TopEventItem::iconForEvent(QString::fromLatin1(event))).isEmpty())
            << event;
    }

    // The whole page with protection off, a chat among the top events and the mobile card open.
    forgetUnresolvedSymbolNames();
    redaction->setEnabled(false);
    HomeDashboardViewModel model(services());
    HomeDashboardView page(model, std::make_shared<RecordingNavigator>(), pageWithMobileCard());
    page.resize(1280, 720);
    page.show();
    // The refresh begun by showing the page must be over first, or its results could replace the
    // figures that are set by hand below.
    ASSERT_TRUE(processEventsUntil([&] { return !model.isLoading.get(); }));
    corvane::dashboard::ActivityData activity;
    corvane::dashboard::TopEventItem chat;
    chat.eventName = QStringLiteral("Chat.Response.Completed");
    chat.icon = corvane::dashboard::TopEventItem::iconForEvent(chat.eventName);
    chat.count = 4;
    activity.topEvents = { chat };
    activity.totalEventsCount = 4;
    model.activityData.set(activity);
    AggregatedRedactionStats stats;
    // Ten in each of the four categories, so every group has something to draw.
    stats.totalRedactions = 40;
    stats.categoryCounts = { { QStringLiteral("person"), 10 }, { QStringLiteral("email"), 10 },
        { QStringLiteral("iban"), 10 }, { QStringLiteral("ssn"), 10 } };
    model.redactionStats.set(stats);
    // Waits until the switched-off state has reached the card, so that its own symbol is part of
    // what is drawn next.
    ASSERT_TRUE(processEventsUntil(
        [&] { return page.stats()->protectionCard()->content().value == QStringLiteral("Not Active"); }));
    ASSERT_NE(page.mobileAppCard(), nullptr);
    // Drawing is what makes the page look up its symbols, so the whole inner widget is rendered,
    // including what does not fit into 720 points of height. The list of unresolved names was
    // cleared beforehand, so names left by earlier tests do not count.
    page.widget()->grab();
    EXPECT_EQ(unresolvedSymbolNames(), QStringList());
}

} // namespace corvane::ui::dashboard_view

namespace corvane::ui::dashboard_view {

namespace {

// Supplies the card with a local scripted server for its picture, temporary defaults for its state
// and a recorder for opened addresses. Cards made in one test share all three, so a later card
// sees what an earlier one stored.
class MobileAppCardTest : public ::testing::Test
{
protected:
    // The path selects the outcome: the default is the one a test scripts with a picture, and
    // another path has no scripted answer and makes the load fail.
    MobileAppCardServices services(const QString& path = QStringLiteral("/iOSAppStore.png"))
    {
        MobileAppCardServices s;
        s.defaults = defaults;
        s.http = std::make_shared<HttpClient>();
        // Holds a pointer to the fixture, so the returned services are good for the length of the
        // test and no longer.
        s.openUrl = [this](const QUrl& url) {
            opened.append(url);
            return true;
        };
        s.imageUrl = server.url(path);
        s.storeUrl = QUrl(QStringLiteral("https://apps.example/corvane"));
        return s;
    }

    corvane::test::ScriptedServer server;
    std::shared_ptr<UserDefaults> defaults { UserDefaults::createTemporary() };
    QList<QUrl> opened;
};

// Encodes a small black image in memory, so the server can answer with real PNG bytes and the card
// goes through true decoding without a file on disk.
QByteArray pngPicture()
{
    QImage image(64, 64, QImage::Format_RGB32);
    image.fill(Qt::black);
    // Declared before the buffer that writes into it, so it outlives the buffer.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

TEST_F(MobileAppCardTest, ThePictureLoadsOrTheStorePageIsOffered)
{
    corvane::test::ScriptedResponse picture;
    picture.headers = { { "Content-Type", "image/png" } };
    picture.body = pngPicture();
    // Scripted before the card is shown, because the card asks for its picture as soon as it
    // appears expanded.
    server.on("GET", QStringLiteral("/iOSAppStore.png"), picture);
    DashboardIOSQRWidget shown(services());
    shown.show();
    EXPECT_TRUE(shown.isExpanded());
    // Waits for the end of loading and not for success, so a failed load is reported by the next
    // line and not as a timeout.
    ASSERT_TRUE(processEventsUntil([&] { return shown.picture() != DashboardIOSQRWidget::Picture::loading; }));
    EXPECT_EQ(shown.picture(), DashboardIOSQRWidget::Picture::loaded);
    // The phone app does not sync with this desktop: the card promises no knowledge across devices.
    QStringList shownWords;
    for (QLabel* label : shown.findChildren<QLabel*>()) {
        // Hidden labels are left out: the promise concerns what a user can read on the card now.
        if (label->isVisible()) {
            shownWords << label->text();
        }
    }
    EXPECT_TRUE(shownWords.contains(QStringLiteral("A separate app; brains made here stay on this computer")))
        << shownWords.join(u'|').toStdString();
    EXPECT_FALSE(shownWords.join(u'|').contains(QStringLiteral("across devices")));

    // Nothing is scripted under this path, so the picture cannot load and the card has to fall
    // back.
    DashboardIOSQRWidget missing(services(QStringLiteral("/gone.png")));
    missing.show();
    ASSERT_TRUE(processEventsUntil([&] { return missing.picture() != DashboardIOSQRWidget::Picture::loading; }));
    EXPECT_EQ(missing.picture(), DashboardIOSQRWidget::Picture::failed);
    // The square says in words that the code did not load, where a bare warning sign read as a
    // broken picture.
    auto* words = missing.findChild<QWidget*>(QStringLiteral("qrUnavailable"));
    ASSERT_NE(words, nullptr);
    EXPECT_TRUE(words->isVisible());
    // The notice exists on both cards and differs in visibility alone, so a null check would not
    // tell them apart.
    EXPECT_FALSE(shown.findChild<QWidget*>(QStringLiteral("qrUnavailable"))->isVisible()) << "beside a loaded code";
    // The store page stays within reach when the picture fails, as the button does not depend on
    // it.
    QTest::mouseClick(missing.storeButton(), Qt::LeftButton);
    EXPECT_EQ(opened, QList<QUrl> { QUrl(QStringLiteral("https://apps.example/corvane")) });
}

TEST_F(MobileAppCardTest, OnlyHttpsPicturesAreFetchedAndTheStoreEditionFetchesNone)
{
    MobileAppCardServices plain = services();
    plain.imageUrl = QUrl(QStringLiteral("http://assets.example/iOSAppStore.png"));
    plain.storeUrl = QUrl(QStringLiteral("javascript:alert(1)"));
    DashboardIOSQRWidget refused(plain);
    refused.show();
    // Read right after `show()`, with no wait: the address is turned down by its scheme before a
    // download is begun.
    EXPECT_EQ(refused.picture(), DashboardIOSQRWidget::Picture::failed);
    QTest::mouseClick(refused.storeButton(), Qt::LeftButton);
    // The store address goes through a check of its own: a script address never reaches the
    // callback, although the button can be clicked.
    EXPECT_TRUE(opened.isEmpty());

    MobileAppCardServices store = services();
    // The picture address is still the server's valid one, so it is this flag that holds back the
    // fetch, and any request would be seen below.
    store.storeEdition = true;
    DashboardIOSQRWidget tovalo(store);
    tovalo.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(MobileAppCardTest, TheCardCollapsesExpandsAndGoesForGood)
{
    // Stored before the card is built, so it starts out collapsed.
    defaults->setValue(DashboardIOSQRWidget::expandedKey, false);
    DashboardIOSQRWidget card(services());
    card.show();
    EXPECT_FALSE(card.isExpanded());
    // A collapsed card does not fetch its picture, which would be a request for something nobody
    // sees.
    EXPECT_TRUE(server.requests().empty());
    QTest::mouseClick(card.expandButton(), Qt::LeftButton);
    EXPECT_TRUE(card.isExpanded());
    // The expanded state is written back at once, so the next card opens the way this one was
    // left.
    EXPECT_TRUE(defaults->boolValue(DashboardIOSQRWidget::expandedKey));
    QTest::mouseClick(card.closeButton(), Qt::LeftButton);
    EXPECT_TRUE(card.isHidden());
    EXPECT_TRUE(defaults->boolValue(DashboardIOSQRWidget::dismissedKey));

    // Reads the same defaults as the closed card and is hidden without `show()` ever being called,
    // so closing holds for every later card over these defaults.
    DashboardIOSQRWidget later(services());
    EXPECT_TRUE(later.isHidden());
}

TEST_F(DashboardWidgetsTest, TheMobileAppCardLeavesOnceTheAppIsInUse)
{
    HomeDashboardViewModel model(services());
    HomeDashboardPageServices page;
    // The page watches this store for the sign that the app is in use; the card's own state lies
    // in `defaults`, which stays untouched here.
    page.synced = synced;
    page.mobileApp.defaults = defaults;
    HomeDashboardView view(model, std::make_shared<RecordingNavigator>(), page);
    ASSERT_NE(view.mobileAppCard(), nullptr);
    synced->setValue(HomeDashboardView::mobileAppUsedKey, true);
    // The card is taken out of a living page as soon as the value changes. `mobileAppCard()` can
    // thus turn null at any time and has to be asked anew, not kept.
    EXPECT_EQ(view.mobileAppCard(), nullptr);
}

} // namespace corvane::ui::dashboard_view
