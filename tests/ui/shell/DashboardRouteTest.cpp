// The dashboard reached as a user reaches it: the program composed as `main()` composes it, the
// sidebar's Home, and the week read back from this computer's usage-event file.
#include "ui/shell/DashboardRoute.h"
#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowLaunch.h"
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "desktop/ShortcutNames.h"
#include "platform/AccessibilityDouble.h"
#include "platform/AlertService.h"
#include "platform/Analytics.h"
#include "platform/Clock.h"
#include "platform/GlobalHotKeys.h"
#include "redaction/RedactionStats.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/dashboard/DashboardActivityWidget.h"
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "ui/dashboard/DashboardInsightsWidget.h"
#include "ui/dashboard/DashboardPainting.h"
#include "ui/dashboard/DashboardStatsWidgets.h"
#include "ui/dashboard/HomeDashboardView.h"
#include "ui/kit/ShortcutGlassButtonLumeno.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "vocabulary/UserDefaultsKey.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace corvane::ui::dashboard_route_test {

using async_test::processEventsUntil;
using dashboard::ActivityCategory;
using dashboard_view::HomeDashboardView;

/// A week of usage events ending now: one chat five days ago, 150 chats and 50 rewrites yesterday,
/// two summaries today.
void writeFixtureWeek(const QString& path, const QDateTime& now)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    auto event = [&file](const QDateTime& when, const char* name) {
        file.write(QStringLiteral(R"({"time":"%1","event":"%2","properties":{}})")
                       .arg(when.toString(Qt::ISODateWithMs), QString::fromLatin1(name))
                       .toUtf8()
            + '\n');
    };
    event(now.addDays(-5), "Chat.Response.Completed");
    for (int i = 0; i < 150; ++i) {
        event(now.addDays(-1), "Chat.Response.Completed");
    }
    for (int i = 0; i < 50; ++i) {
        event(now.addDays(-1), "SuperCommand.Brain.Rewrite");
    }
    event(now.addSecs(-60), "SuperCommand.Web.Summarize");
    event(now.addSecs(-30), "SuperCommand.YouTube.Summarize");
}

/// The page's picture, kept as "dashboard-page-<name>.png", checked for reach, overlapping buttons
/// and cut texts over the whole window.
QImage saveShot(QWidget* widget, const QString& name)
{
    // Widgets added to a shown parent appear on the next turn of the event loop.
    QCoreApplication::processEvents();
    return corvane::test::view_checks::checkedShot(widget,
        corvane::test::view_checks::artifactPath(QStringLiteral("dashboard-page-") + name + QStringLiteral(".png")));
}

/// Midday, so that the fixture's events a minute before now fall on today whenever the test runs.
QDateTime middayToday()
{
    return QDateTime(QDateTime::currentDateTimeUtc().date(), QTime(12, 0), Qt::UTC);
}

/// Stands the program's clock still at `now` and has it record its usage events in the home's
/// event file, whose path it returns.
QString recordEventsInHome(TestPlatformServices& doubles, const QTemporaryDir& home, const QDateTime& now)
{
    doubles.services.clock = std::make_shared<ManualClock>(now);
    const QString events = home.filePath(QStringLiteral("usage-events.jsonl"));
    doubles.services.analytics = std::make_shared<FileAnalytics>(events, doubles.services.clock);
    return events;
}

/// A chat without a brain, updated now, as an earlier session stored it.
void storeChatWithoutBrain(Program& shell, const QString& title)
{
    BrainMessages thread;
    thread.id = QUuid::createUuid();
    thread.title = title;
    thread.selectedBrain = QStringLiteral("default");
    thread.dateUpdated = QDateTime::currentDateTimeUtc();
    StoreContext& chats = shell.delegate().stores().chat().viewContext();
    chats.insert(thread);
    ASSERT_TRUE(chats.save().ok());
}

/// Records the addresses the program asks the desktop to open, instead of opening them.
class UrlRecorder : public QObject
{
    Q_OBJECT
public:
    explicit UrlRecorder(QList<QUrl>& opened)
        : m_opened(opened)
    {
        QDesktopServices::setUrlHandler(QStringLiteral("https"), this, "open");
    }
    ~UrlRecorder() override { QDesktopServices::unsetUrlHandler(QStringLiteral("https")); }

public Q_SLOTS:
    void open(const QUrl& url) { m_opened.append(url); }

private:
    QList<QUrl>& m_opened;
};

// The greeting's palette button names the keys the program binds for the palette, as this desktop
// names them, without the other system's key symbols; a combination the user recorded replaces
// them, in the button as in the grab.
TEST(DashboardRouteTest, ThePaletteButtonNamesTheKeysTheProgramBinds)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    for (const bool recorded : { false, true }) {
        SCOPED_TRACE(recorded ? "recorded" : "default");
        QTemporaryDir home;
        test::ScriptedServer server;
        TestPlatformServices doubles = makeTestPlatformServices();
        AppEnvironment::Machine machine = program_over_home::machine(home, doubles.services, server.baseUrl());
        machine.accessibility = std::make_shared<ScriptedAccessibility>();
        AppEnvironment environment = AppEnvironment::compose(std::move(machine));
        const QKeyCombination mine(Qt::MetaModifier | Qt::ShiftModifier, Qt::Key_K);
        if (recorded) {
            shortcuts::superCmdShortcut.record(*environment.defaults, mine);
        }
        Program shell(*application, std::move(environment));
        LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
        ASSERT_NE(main, nullptr);
        QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
        dashboard_view::DashboardGreetingWidget* greeting = nullptr;
        ASSERT_TRUE(processEventsUntil([&] {
            greeting = program_over_home::findVisibleAnywhere<dashboard_view::DashboardGreetingWidget>();
            return greeting && greeting->paletteButton()->isVisible();
        }));
        const QKeyCombination bound = doubles.hotKeys->grabs().value(shortcuts::superCmdShortcut.name);
        EXPECT_EQ(bound, recorded ? mine : QKeyCombination(Qt::ControlModifier | Qt::AltModifier, Qt::Key_Space));
        EXPECT_EQ(greeting->paletteButton()->shortcutText(),
            recorded ? QStringLiteral("Shift+Super+K") : QStringLiteral("Ctrl+Alt+Space"));
        EXPECT_EQ(greeting->paletteButton()->shortcutIcons(), QStringList()) << "no key symbols of another system";
        saveShot(main->window(), recorded ? QStringLiteral("palette-keys-recorded") : QStringLiteral("palette-keys"));
    }
}

// Without the desktop's accessibility, the greeting's "Enable Accessibility" tells how to turn it
// on, and its "Learn more" opens the walkthrough on the maker's support site.
TEST(DashboardRouteTest, TheAccessibilityCallToActionExplainsAndLinksTheWalkthrough)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    window->resize(1400, 1000);
    QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
    dashboard_view::DashboardGreetingWidget* greeting = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        greeting = program_over_home::findVisibleAnywhere<dashboard_view::DashboardGreetingWidget>();
        return greeting && greeting->accessibilityButton()->isVisible();
    }));
    QTest::mouseClick(greeting->accessibilityButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !doubles.alerts->questions().isEmpty(); }));
    EXPECT_TRUE(doubles.alerts->questions().last().message.contains(QStringLiteral("toolkit-accessibility true")));

    QList<QUrl> opened;
    UrlRecorder browser(opened);
    QTest::mouseClick(greeting->learnMoreButton(), Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first(), QUrl(dashboardSettings::defaultSuperCommandLearnMoreUrl));
}

TEST(DashboardRouteTest, TheSidebarsHomeShowsTheWeekThisComputerRecorded)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QPalette before = QApplication::palette();
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    const QDateTime now = middayToday();
    const QString events = recordEventsInHome(doubles, home, now);
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    shell.shell().start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0; }));
    shell.shell().showMainWindow();
    QWidget* window = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        window = shell.shell().windows().window(WindowSlots::mainWindow);
        return window && window->isVisible() && window->findChild<LumenoMainView*>();
    }));
    auto* main = window->findChild<LumenoMainView*>();
    ASSERT_TRUE(processEventsUntil([&] { return main->sidebar() && main->sidebar()->isVisible(); }));
    ASSERT_TRUE(processEventsUntil([&] { return main->roleSheet() && main->roleSheet()->isVisible(); }));
    QTest::mouseClick(main->roleSheet()->roleCards().first(), Qt::LeftButton);
    QTest::mouseClick(main->roleSheet()->saveButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !main->roleSheet(); }));
    window->resize(1400, 1000);

    // Empty first: nothing recorded yet.
    QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
    HomeDashboardView* page = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        page = program_over_home::findVisibleAnywhere<HomeDashboardView>();
        return page && page->activity()->chart()->data().days.size() == 7;
    })) << "the sidebar's Home shows no dashboard";
    EXPECT_TRUE(page->brains()->showsEmptyState());
    const double emptyLight
        = corvane::test::view_checks::meanLightness(saveShot(page->widget(), QStringLiteral("empty-light")));
    // A window of 1280 by 800 shows the whole width of the page: the greeting's buttons move
    // under its titles rather than pushing the cards past the window's edge.
    window->resize(1280, 800);
    ASSERT_TRUE(processEventsUntil([&] { return page->widget()->width() <= page->viewport()->width(); }))
        << page->widget()->width() << " wide in a view of " << page->viewport()->width();
    EXPECT_TRUE(page->findChild<dashboard_view::DashboardGreetingWidget*>()->stacksButtons());
    saveShot(page->widget(), QStringLiteral("narrow-light"));
    // Half of a 1600-wide screen: the rows of cards stand one under another, whole, rather than
    // running past a view that does not scroll sideways.
    window->resize(800, 800);
    auto* statsRow = page->stats()->findChild<dashboard_view::DashboardFoldingRow*>();
    auto* chatsRow = page->findChild<dashboard_view::DashboardFoldingRow*>(QStringLiteral("dashboardChatsRow"));
    ASSERT_NE(statsRow, nullptr);
    ASSERT_NE(chatsRow, nullptr);
    EXPECT_TRUE(processEventsUntil([&] {
        return page->widget()->width() <= page->viewport()->width() && statsRow->isFolded() && chatsRow->isFolded()
            && page->stats()->usageCard()->height() == page->stats()->usageCard()->minimumHeight()
            && page->activity()->geometry().top() > page->recentChats()->geometry().bottom();
    })) << page->widget()->width()
        << " wide in a view of " << page->viewport()->width() << ", the last stats card "
        << page->stats()->usageCard()->height() << " high";
    // The layout check also finds "Learn more" in reach: its line wraps beside it.
    saveShot(page->widget(), QStringLiteral("half-screen-light"));
    const auto* ask = page->greeting()->findChild<QLabel*>(QStringLiteral("accessibilityAsk"));
    ASSERT_NE(ask, nullptr);
    EXPECT_GE(ask->height(), 2 * ask->fontMetrics().lineSpacing()) << "the call to action wraps on half a screen";
    window->resize(1400, 1000);
    EXPECT_TRUE(processEventsUntil([&] { return !statsRow->isFolded() && !chatsRow->isFolded(); }))
        << "a wide window has the cards side by side again";
    EXPECT_TRUE(processEventsUntil([&] { return ask->height() < 2 * ask->fontMetrics().lineSpacing(); }))
        << "with room to spare the call to action keeps to one line (" << ask->height() << " high)";

    // Away and back: the new page reads the week from the event file.
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<HomeDashboardView>(); }));
    writeFixtureWeek(events, now);
    QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        page = program_over_home::findVisibleAnywhere<HomeDashboardView>();
        return page && page->activity()->chart()->data().dayStreak == 2;
    }));
    dashboard_view::DashboardActivityWidget* activity = page->activity();
    dashboard_view::StackedBarChart* chart = activity->chart();
    EXPECT_EQ(chart->data().days.at(1).count(ActivityCategory::chats), 1);
    ASSERT_EQ(chart->segments(1).size(), 1);
    EXPECT_DOUBLE_EQ(chart->segments(1).at(0).height, 2.0);
    EXPECT_TRUE(chart->showsPlaceholder(0));
    EXPECT_EQ(activity->periodText(), QStringLiteral("Today"));
    EXPECT_EQ(activity->legend()->count(ActivityCategory::summaries), 2);
    // On half a screen the top events stand under the streak with their names whole, inside the
    // card; on a wide window the two columns stand side by side again, names still whole.
    dashboard_view::DashboardInsightsWidget* insights = page->insights();
    QStringList shownNames;
    const auto namesWhole = [&] {
        shownNames.clear();
        bool whole = !insights->topEvents()->rows().isEmpty();
        for (dashboard_view::TopEventRow* row : insights->topEvents()->rows()) {
            shownNames << row->shownName();
            whole = whole && row->shownName() == row->event().eventName
                && row->mapTo(insights, QPoint(row->width(), 0)).x() <= insights->width();
        }
        return whole;
    };
    window->resize(800, 800);
    // The top events are read beside the week's days and mostly arrive after them, so for a moment
    // the list may still hold the ones of the page's last visit: the new week's are the ones to wait for.
    EXPECT_TRUE(processEventsUntil([&] {
        return insights->columns()->isFolded() && namesWhole() && shownNames.contains(QStringLiteral("Zudav Adiduda"));
    })) << shownNames.join(QStringLiteral(", ")).toStdString();
    page->ensureWidgetVisible(insights);
    saveShot(insights, QStringLiteral("insights-half-screen"));
    window->resize(1400, 1000);
    // Side by side: the top events start right of the streak's column.
    EXPECT_TRUE(processEventsUntil([&] {
        return !insights->columns()->isFolded()
            && insights->topEvents()->mapTo(insights, QPoint(0, 0)).x() > insights->width() / 3 && namesWhole();
    })) << shownNames.join(QStringLiteral(", ")).toStdString();
    saveShot(insights, QStringLiteral("insights-wide"));
    page->ensureWidgetVisible(activity);
    // The pointer over yesterday's column, as the window system reports it.
    const QPointF over = chart->columnRect(5).center();
    QMouseEvent move(QEvent::MouseMove, over, chart->mapToGlobal(over), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(chart, &move);
    ASSERT_TRUE(processEventsUntil([&] { return activity->legend()->count(ActivityCategory::chats) == 150; }));
    EXPECT_TRUE(activity->legend()->isHighlighted(ActivityCategory::textContent));
    page->verticalScrollBar()->setValue(0);
    const QImage loadedLight = saveShot(page->widget(), QStringLiteral("loaded-light"));

    shell.delegate().environment().defaults->setValue(userDefaultsKey::rawValue(UserDefaultsKey::colorCode), 2);
    QApplication::processEvents();
    EXPECT_LT(corvane::test::view_checks::meanLightness(saveShot(page->widget(), QStringLiteral("loaded-dark"))) + 60,
        corvane::test::view_checks::meanLightness(loadedLight));
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<HomeDashboardView>(); }));
    QFile::remove(events);
    QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        page = program_over_home::findVisibleAnywhere<HomeDashboardView>();
        return page && page->activity()->chart()->data().dayStreak == 0
            && !page->activity()->chart()->data().days.isEmpty();
    }));
    EXPECT_LT(corvane::test::view_checks::meanLightness(saveShot(page->widget(), QStringLiteral("empty-dark"))) + 60,
        emptyLight);
    shell.delegate().environment().defaults->setValue(userDefaultsKey::rawValue(UserDefaultsKey::colorCode), 1);
    QApplication::setPalette(before);

    // A chat without a brain, stored by an earlier session, is listed and opens where it was left.
    ASSERT_NO_FATAL_FAILURE(storeChatWithoutBrain(shell, QStringLiteral("Budget review")));
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<HomeDashboardView>(); }));
    QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        page = program_over_home::findVisibleAnywhere<HomeDashboardView>();
        return page && page->recentChats()->rows().size() == 1;
    }));
    HoverButton* row = page->recentChats()->rows().first();
    page->ensureWidgetVisible(row);
    QTest::mouseClick(row, Qt::LeftButton, {}, QPoint(row->width() / 2, row->height() / 2));
    ASSERT_TRUE(processEventsUntil([&] { return main->model().route.get() == mainwindow::SegmentIcon::chat; }));
    EXPECT_EQ(main->model().chat().currentTitle(), QStringLiteral("Budget review"));
    EXPECT_TRUE(main->model().chat().hasSelectedThread());
    EXPECT_FALSE(main->model().brains().selectedBrainId().has_value());
}

// A main window 960 wide and 1040 high, a tall window on half of a wide screen, on Home with a
// brain, a recent chat and a recorded week: every control of the page stands in the window or in
// the page's own scrolling, and the page scrolls down to its last card.
TEST(DashboardRouteTest, OnANarrowTallWindowEveryControlOfThePageIsInReach)
{
    namespace checks = corvane::test::view_checks;
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(1920, 1080)));
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    const QDateTime now = middayToday();
    writeFixtureWeek(recordEventsInHome(doubles, home, now), now);
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(main, shell.delegate().brains(), QStringLiteral("Orion")));
    ASSERT_NO_FATAL_FAILURE(storeChatWithoutBrain(shell, QStringLiteral("Budget review")));

    QWidget* window = main->window();
    window->resize(960, 1040);
    QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
    HomeDashboardView* page = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        page = program_over_home::findVisibleAnywhere<HomeDashboardView>();
        return page && page->recentChats()->rows().size() == 1 && !page->brains()->showsEmptyState()
            && page->activity()->chart()->data().dayStreak == 2;
    })) << "the page did not fill";
    checks::letTheLoopRun(50);
    ASSERT_EQ(window->size(), QSize(960, 1040));
    saveShot(window, QStringLiteral("narrow-tall-top"));
    // The page is the one that scrolls: it holds the window's height, and its column goes on below.
    EXPECT_LE(page->mapTo(window, QPoint(0, page->height())).y(), window->height());
    EXPECT_LE(page->widget()->width(), page->viewport()->width());
    ASSERT_GT(page->verticalScrollBar()->maximum(), 0)
        << "the column is " << page->widget()->height() << " high in a view of " << page->viewport()->height();
    const QStringList unreachable = checks::unreachableControls(window);
    EXPECT_TRUE(unreachable.isEmpty()) << unreachable.join(u'\n').toStdString();
    // A wrapped text is as high as its lines at the width it got: a shorter one shows its last line
    // cut, under whatever stands below it.
    for (QLabel* label : page->widget()->findChildren<QLabel*>()) {
        if (checks::isShown(label) && label->wordWrap() && !label->text().isEmpty()) {
            EXPECT_GE(label->height(), label->heightForWidth(label->width()))
                << checks::describe(label).toStdString() << " " << label->width() << " wide";
        }
    }

    // Scrolled to its end, the page's lowest control stands inside the view, whole.
    page->verticalScrollBar()->setValue(page->verticalScrollBar()->maximum());
    checks::letTheLoopRun(20);
    const QRect view(page->viewport()->mapTo(window, QPoint(0, 0)), page->viewport()->size());
    QWidget* lowest = nullptr;
    for (QWidget* widget : page->widget()->findChildren<QWidget*>()) {
        if (checks::isControl(widget) && checks::isShown(widget)
            && (!lowest || checks::inWindow(widget).bottom() > checks::inWindow(lowest).bottom())) {
            lowest = widget;
        }
    }
    ASSERT_NE(lowest, nullptr);
    EXPECT_TRUE(view.contains(checks::inWindow(lowest))) << checks::describe(lowest).toStdString();
    saveShot(window, QStringLiteral("narrow-tall-bottom"));
}

// The page stays open while time passes: the protection card's "Last: …" follows the age of the
// last redaction on its own, though no figure was published meanwhile.
TEST(DashboardRouteTest, TheLastRedactionsAgeFollowsTheClockWhileHomeStaysOpen)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    auto clock = std::make_shared<ManualClock>(QDateTime(QDate(2026, 3, 2), QTime(12, 0), Qt::UTC));
    doubles.services.clock = clock;
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    RedactionStatsManager& stats = *shell.delegate().environment().redactionStats;
    stats.increment(QUuid::createUuid(), { { PIIEntityType::email, 1 } });
    stats.flush();
    const QDateTime redacted = clock->now();

    QTest::mouseClick(main->sidebar()->homeRow(), Qt::LeftButton);
    HomeDashboardView* page = nullptr;
    const auto shows = [&](const QDateTime& now) {
        page = program_over_home::findVisibleAnywhere<HomeDashboardView>();
        return page
            && page->stats()->protectionCard()->content().subtitle.endsWith(
                QStringLiteral("Last: ") + dashboard_view::DashboardStatsWidget::lastActivityText(redacted, now));
    };
    ASSERT_TRUE(processEventsUntil([&] { return shows(clock->now()); }))
        << (page ? page->stats()->protectionCard()->content().subtitle.toStdString() : std::string("no page"));
    const QString fresh = page->stats()->protectionCard()->content().subtitle;

    clock->advance(std::chrono::minutes(5));
    EXPECT_TRUE(processEventsUntil([&] { return shows(clock->now()); }))
        << page->stats()->protectionCard()->content().subtitle.toStdString();
    EXPECT_NE(page->stats()->protectionCard()->content().subtitle, fresh);
    EXPECT_TRUE(page->stats()->isAging());

    // Away from Home the card is not worded again.
    QPointer<dashboard_view::DashboardStatsWidget> hidden = page->stats();
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return !program_over_home::findVisibleAnywhere<HomeDashboardView>(); }));
    EXPECT_TRUE(!hidden || !hidden->isAging());
}

} // namespace corvane::ui::dashboard_route_test

#include "DashboardRouteTest.moc"
