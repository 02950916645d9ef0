// The main window on half of a wide screen (960x1040): the dashboard and every preferences pane
// show whole, each control in reach and no page read through a slot that scrolls sideways.
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "brain/BrainViewModel.h"
#include "brain/ConnectedSource.h"
#include "mainwindow/MainWindowModel.h"
#include "program/Program.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/knowledgebase/KnowledgeBaseRows.h"
#include "ui/chat/screen/ChatMessageLumenoView.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/dashboard/DashboardHomeWidgets.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoErrorView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/theme/CorvaneTheme.h"
#include "vocabulary/PreferencePane.h"

#include <QAbstractButton>
#include <QApplication>
#include <QImage>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::ui::half_screen_test {

using async_test::processEventsUntil;
namespace checks = corvane::test::view_checks;

/// The program's main window on half of a wide screen (960x1040), on its dashboard.
class HalfScreen : public program_over_home::ProgramOverHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.set(QSize(960, 1040)));
        shell = std::make_unique<Program>(application(), environment());
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*shell, main));
        window = main->window();
        window->showNormal();
        window->resize(960, 1040);
        main->model().chooseRoute(mainwindow::SegmentIcon::dashboard);
    }

    checks::ScreenOfSize screen;
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
    QWidget* window = nullptr;
};

/// The dashboard the window shows. Read again after the loop runs: a screen the window left
/// lingers hidden until the loop deletes it.
QScrollArea* shownDashboard(const QWidget* window)
{
    for (auto* found : window->findChildren<QScrollArea*>(u"homeDashboard"_s)) {
        if (found->isVisible()) {
            return found;
        }
    }
    return nullptr;
}

/// Every fault of the window once its pages have laid out, with the pages that scroll sideways.
QStringList faultsOf(QWidget* window)
{
    QStringList found;
    processEventsUntil([&] {
        found = checks::layoutFaults(window) + checks::sidewaysScrollingPages(window);
        return found.isEmpty();
    });
    return found;
}

TEST_F(HalfScreen, TheDashboardAndThePreferencesShowWholeOnHalfAWideScreen)
{
    QScrollArea* dashboard = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (dashboard = shownDashboard(window)); }));
    EXPECT_LE(dashboard->widget()->width(), dashboard->viewport()->width()) << "the dashboard is cut on the right";
    EXPECT_TRUE(faultsOf(window).isEmpty()) << faultsOf(window).join(u'\n').toStdString();
    checks::checkedShot(window, checks::artifactPath(u"half-screen-dashboard.png"_s));

    main->model().chooseRoute(mainwindow::SegmentIcon::preference);
    for (const PreferenceLeftSideType pane : allPreferencePanes()) {
        SCOPED_TRACE(title(pane).toStdString());
        main->model().selectedPreference.set(pane);
        const QStringList faults = faultsOf(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        EXPECT_EQ(window->width(), 960) << "the pane widened the window";
    }
    main->model().selectedPreference.set(PreferenceLeftSideType::modelSettings);
    QList<QPushButton*> pickers;
    ASSERT_TRUE(processEventsUntil([&] {
        pickers = window->findChildren<QPushButton*>(u"featureModel"_s);
        return !pickers.isEmpty() && pickers.first()->isVisible();
    }));
    // Each picker reads its whole model name, inside the card.
    auto* card = window->findChild<QScrollArea*>(u"paneScroll"_s);
    ASSERT_NE(card, nullptr);
    for (QPushButton* picker : pickers) {
        SCOPED_TRACE(picker->text().toStdString());
        EXPECT_GE(picker->width(), picker->sizeHint().width()) << "the picker is squeezed";
        const QRect seen(picker->mapTo(card->viewport(), QPoint(0, 0)), picker->size());
        EXPECT_TRUE(card->viewport()->rect().contains(seen)) << "the picker is cut by its card";
    }
    checks::checkedShot(window, checks::artifactPath(u"half-screen-model-settings.png"_s));
}

// A failed model download is said in a banner for as long as the user leaves it: on Home it stands
// at the page's foot, clear of the greeting's controls, which stay in reach under it.
TEST_F(HalfScreen, HomesBannersLeaveTheGreetingsControlsUncovered)
{
    dashboard_view::DashboardGreetingWidget* greeting = nullptr;
    ASSERT_TRUE(
        processEventsUntil([&] { return (greeting = window->findChild<dashboard_view::DashboardGreetingWidget*>()); }));
    shell->delegate().brains()->handleOfflineModelDownloadFailed(u"gemma-3-1b"_s);
    LumenoErrorItemView* banner = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        for (LumenoErrorItemView* card : window->findChildren<LumenoErrorItemView*>()) {
            banner = card->isVisible() ? card : banner;
        }
        return banner != nullptr;
    }));
    checks::letTheLoopRun(50);
    const QRect covered(banner->mapTo(window, QPoint(0, 0)), banner->size());
    const QList<QAbstractButton*> controls = greeting->findChildren<QAbstractButton*>();
    ASSERT_FALSE(controls.isEmpty());
    for (QAbstractButton* control : controls) {
        if (control->isVisible()) {
            const QRect at(control->mapTo(window, QPoint(0, 0)), control->size());
            EXPECT_FALSE(covered.intersects(at)) << "the banner covers " << control->text().toStdString();
        }
    }
    EXPECT_TRUE(window->rect().contains(covered));
    checks::checkedShot(window, checks::artifactPath(u"half-screen-dashboard-banner.png"_s));
}

/// What keeps the panel at `panel` (in the window's coordinates) from reading as laid over the
/// chat, as the window paints it: the column just left of it must be the theme's edge line down
/// its height, and the chat must darken towards it (a shadow) rather than run into it.
QString edgeFaultOf(QWidget* window, const QRect& panel)
{
    const QImage shot = window->grab().toImage().scaled(window->size());
    const QColor line = CorvaneTheme::border().current();
    int lined = 0;
    double nearShade = 0;
    double farShade = 0;
    int rows = 0;
    for (int y = panel.top() + 4; y < panel.bottom() - 4; ++y) {
        const QColor at = shot.pixelColor(panel.left() - 1, y);
        lined
            += std::abs(at.red() - line.red()) + std::abs(at.green() - line.green()) + std::abs(at.blue() - line.blue())
            <= 24;
        nearShade += shot.pixelColor(panel.left() - 3, y).lightnessF();
        farShade += shot.pixelColor(panel.left() - 30, y).lightnessF();
        ++rows;
    }
    QStringList faults;
    if (rows == 0 || lined < rows * 9 / 10) {
        faults << u"the edge line shows on %1 of %2 rows"_s.arg(lined).arg(rows);
    }
    if (rows > 0 && nearShade >= farShade - rows * 0.01) {
        faults << u"no shadow: %1 beside the panel against %2 further off"_s.arg(nearShade / rows).arg(farShade / rows);
    }
    return faults.join(u"; "_s);
}

/// The chat settings' toggle shown and enabled in `root`; none while there is none.
QAbstractButton* settingsToggleIn(const QWidget* root)
{
    QAbstractButton* toggle = nullptr;
    for (auto* found : root->findChildren<QAbstractButton*>(u"chatSettingsToggle"_s)) {
        toggle = found->isVisible() && found->isEnabled() ? found : toggle;
    }
    return toggle;
}

/// The program's main window on half of a laptop's 1366-pixel screen (683x768), on its dashboard.
class HalfALaptopScreen : public program_over_home::ProgramOverHomeTest
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(screen.set(QSize(683, 768)));
        shell = std::make_unique<Program>(application(), environment());
        ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(*shell, main));
        window = main->window();
        window->showNormal();
        window->resize(683, 768);
        main->model().chooseRoute(mainwindow::SegmentIcon::dashboard);
    }

    checks::ScreenOfSize screen;
    std::unique_ptr<Program> shell;
    LumenoMainView* main = nullptr;
    QWidget* window = nullptr;
};

// The dashboard is read whole by scrolling, and the chat's panel opened on a window the user
// sized leaves that size as it is: the panel takes its room from the chat beside it, and its edge
// line and shadow show it lies over the chat.
TEST_F(HalfALaptopScreen, TheDashboardScrollsAndTheChatsPanelKeepsTheWindowsWidth)
{
    ASSERT_TRUE(processEventsUntil([&] { return shownDashboard(window) != nullptr; }));
    checks::letTheLoopRun(100);
    QScrollArea* dashboard = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (dashboard = shownDashboard(window)); }));
    EXPECT_EQ(window->width(), 683);
    EXPECT_LE(dashboard->widget()->width(), dashboard->viewport()->width()) << "the dashboard is cut on the right";
    const QRect shown(dashboard->viewport()->mapTo(window, QPoint(0, 0)), dashboard->viewport()->size());
    EXPECT_TRUE(window->rect().contains(shown)) << "the dashboard runs past the window";
    if (dashboard->widget()->height() > dashboard->viewport()->height()) {
        EXPECT_GE(
            dashboard->verticalScrollBar()->maximum(), dashboard->widget()->height() - dashboard->viewport()->height())
            << "the dashboard's foot cannot be reached";
        EXPECT_TRUE(dashboard->verticalScrollBar()->isVisible()) << "the dashboard is cut with no scroll bar";
    }
    EXPECT_TRUE(faultsOf(window).isEmpty()) << faultsOf(window).join(u'\n').toStdString();
    checks::checkedShot(window, checks::artifactPath(u"half-laptop-dashboard.png"_s));

    // The chat's list with its panel open, as its toggle opens it.
    QTest::mouseClick(main->sidebar()->defaultChatRow(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return main->model().route.get() == mainwindow::SegmentIcon::chat; }));
    QAbstractButton* toggle = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (toggle = settingsToggleIn(window)); }));
    QTest::mouseClick(toggle, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return main->model().isRightToggleOn.get(); }));
    checks::letTheLoopRun(200);
    EXPECT_EQ(window->width(), 683) << "the panel widened the window the user sized";
    EXPECT_TRUE(faultsOf(window).isEmpty()) << faultsOf(window).join(u'\n').toStdString();
    checks::checkedShot(window, checks::artifactPath(u"half-laptop-chat-panel.png"_s));
    auto* listPanel = window->findChild<ChatSettingsView*>();
    ASSERT_NE(listPanel, nullptr);
    EXPECT_EQ(edgeFaultOf(window, QRect(listPanel->mapTo(window, QPoint(0, 0)), listPanel->size())).toStdString(), "");

    // The toggle stays in reach, and a click there puts the panel away again.
    EXPECT_FALSE(QRect(listPanel->mapTo(window, QPoint(0, 0)), listPanel->size())
                     .intersects(QRect(toggle->mapTo(window, QPoint(0, 0)), toggle->size())))
        << "the panel covers its own toggle";
    ASSERT_TRUE(checks::click(toggle));
    ASSERT_TRUE(processEventsUntil([&] { return !main->model().isRightToggleOn.get(); }));

    // A conversation's own panel, opened by its header's toggle, leaves the width as it is too.
    auto* newChat = window->findChild<QAbstractButton*>(u"newChatButton"_s);
    ASSERT_NE(newChat, nullptr);
    QTest::mouseClick(newChat, Qt::LeftButton);
    // The conversation the window shows, read again after the loop runs: a screen the window
    // replaced lingers hidden until the loop deletes it.
    auto shownConversation = [&]() -> ChatMessageLumenoView* {
        ChatMessageLumenoView* shown = nullptr;
        for (auto* found : window->findChildren<ChatMessageLumenoView*>()) {
            shown = found->isVisible() ? found : shown;
        }
        return shown;
    };
    ChatMessageLumenoView* conversation = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (conversation = shownConversation()); }));
    QAbstractButton* ownToggle = nullptr;
    ASSERT_TRUE(processEventsUntil([&] { return (ownToggle = settingsToggleIn(conversation)); }));
    QTest::mouseClick(ownToggle, Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] {
        conversation = shownConversation();
        return conversation && conversation->settingsPanel()->isVisible();
    }));
    checks::letTheLoopRun(200);
    ASSERT_TRUE(processEventsUntil([&] {
        conversation = shownConversation();
        return conversation && (ownToggle = settingsToggleIn(conversation));
    }));
    EXPECT_EQ(window->width(), 683) << "the conversation's panel widened the window the user sized";
    // Once the new conversation's header has taken its height (a loaded machine lays it out late),
    // the panel hangs below it.
    const auto panelIn = [&] {
        return QRect(conversation->settingsPanel()->mapTo(window, QPoint(0, 0)), conversation->settingsPanel()->size());
    };
    processEventsUntil([&] {
        conversation = shownConversation();
        return conversation && (ownToggle = settingsToggleIn(conversation))
            && !panelIn().intersects(QRect(ownToggle->mapTo(window, QPoint(0, 0)), ownToggle->size()));
    });
    const QRect panel = panelIn();
    EXPECT_TRUE(window->rect().contains(panel)) << "the panel runs past the window";
    EXPECT_FALSE(panel.intersects(QRect(ownToggle->mapTo(window, QPoint(0, 0)), ownToggle->size())))
        << "the panel covers its own toggle";
    EXPECT_TRUE(faultsOf(window).isEmpty()) << faultsOf(window).join(u'\n').toStdString();
    checks::checkedShot(window, checks::artifactPath(u"half-laptop-conversation-panel.png"_s));
    EXPECT_EQ(edgeFaultOf(window, panel).toStdString(), "");
    ASSERT_TRUE(checks::click(ownToggle));
    EXPECT_TRUE(processEventsUntil([&] {
        conversation = shownConversation();
        return conversation && !conversation->settingsPanel()->isVisible();
    }));
}

// A new brain opens its chat's list with the knowledge panel, which lies over the list below its
// header on a window the user sized, edged as a panel over it, and leaves that size as it is.
TEST_F(HalfALaptopScreen, ANewBrainsKnowledgePanelKeepsTheWindowsWidth)
{
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openNewBrain(main, shell->delegate().brains(), u"Orion"_s));
    KnowledgeBaseLumenoView* knowledge = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        knowledge = nullptr;
        for (auto* found : window->findChildren<KnowledgeBaseLumenoView*>()) {
            knowledge = found->isVisible() ? found : knowledge;
        }
        return knowledge != nullptr;
    })) << "the new brain's knowledge panel does not show";
    checks::letTheLoopRun(200);
    EXPECT_EQ(window->width(), 683) << "the knowledge panel widened the window the user sized";
    const QRect panel(knowledge->mapTo(window, QPoint(0, 0)), knowledge->size());
    EXPECT_TRUE(window->rect().contains(panel)) << "the panel runs past the window";
    auto* newChat = window->findChild<QAbstractButton*>(u"newChatButton"_s);
    ASSERT_NE(newChat, nullptr);
    EXPECT_FALSE(panel.intersects(QRect(newChat->mapTo(window, QPoint(0, 0)), newChat->size())))
        << "the panel covers the list's header";
    EXPECT_TRUE(faultsOf(window).isEmpty()) << faultsOf(window).join(u'\n').toStdString();
    checks::checkedShot(window, checks::artifactPath(u"half-laptop-knowledge-panel.png"_s));
    // The panel's column, with the separator it keeps beside the list.
    QWidget* column = knowledge->parentWidget();
    EXPECT_EQ(edgeFaultOf(window, QRect(column->mapTo(window, QPoint(0, 0)), column->size())).toStdString(), "");
}

// A brain of a million and a half documents, shown in the knowledge panel at its narrowest: each
// figure is read whole inside its card, smaller where the card has no room for it at its size.
TEST_F(HalfALaptopScreen, TheKnowledgePanelsLargestFiguresFitTheirCardsAtItsNarrowest)
{
    BrainViewModel* brains = shell->delegate().brains();
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openNewBrain(main, brains, u"Orion"_s));
    KnowledgeBaseLumenoView* knowledge = nullptr;
    ASSERT_TRUE(processEventsUntil([&] {
        knowledge = nullptr;
        for (auto* found : window->findChildren<KnowledgeBaseLumenoView*>()) {
            knowledge = found->isVisible() ? found : knowledge;
        }
        return knowledge != nullptr;
    }));
    // The figures as the store's count of such a brain publishes them.
    ConnectedSource files;
    files.brainFileType = indexing::BrainFileType::File;
    files.fileCount = 1'480'000;
    ConnectedSource pages;
    pages.brainFileType = indexing::BrainFileType::WebURL;
    pages.fileCount = 12'345;
    ConnectedSource apps;
    apps.brainFileType = indexing::BrainFileType::Integrations;
    apps.integrationNames = { u"Drive"_s, u"Mail"_s };
    // The new brain's own count may land after these figures were set and draw the cards again
    // from it: the figures are set again until they and the cards drawn from them stand.
    const auto standing = [&] {
        const QList<ConnectedSource> shown = brains->connectedSources().cached.get();
        return shown.size() == 3 && shown.first().fileCount == files.fileCount;
    };
    QList<KnowledgeBaseMetricCardView*> cards;
    bool settled = false;
    for (int attempt = 0; attempt < 5 && !settled; ++attempt) {
        if (!standing()) {
            brains->connectedSources().cached.set({ files, pages, apps });
        }
        ASSERT_TRUE(processEventsUntil([&] {
            cards = knowledge->metrics() ? knowledge->metrics()->cards() : QList<KnowledgeBaseMetricCardView*> {};
            return cards.size() == 3 && cards.first()->valueText() == u"1.48M"_s;
        })) << (cards.isEmpty() ? std::string("no cards") : cards.first()->valueText().toStdString());
        checks::letTheLoopRun(100);
        settled = standing() && knowledge->metrics() && knowledge->metrics()->cards() == cards;
    }
    ASSERT_TRUE(settled) << "the brain's own count kept replacing the figures";
    const QRect column = checks::visiblePart(knowledge);
    for (KnowledgeBaseMetricCardView* card : cards) {
        SCOPED_TRACE(card->labelText().toStdString());
        const QRect shown(card->mapTo(window, QPoint(0, 0)), card->size());
        EXPECT_TRUE(column.contains(shown)) << "the card runs out of the panel";
        for (QLabel* label : card->findChildren<QLabel*>()) {
            const int drawn = label->fontMetrics().horizontalAdvance(label->text());
            EXPECT_LE(drawn, card->width()) << label->text().toStdString() << " is wider than its card";
            EXPECT_TRUE(shown.contains(QRect(label->mapTo(window, QPoint(0, 0)), label->size())))
                << label->text().toStdString() << " lies outside its card";
        }
    }
    EXPECT_TRUE(faultsOf(window).isEmpty()) << faultsOf(window).join(u'\n').toStdString();
    checks::checkedShot(window, checks::artifactPath(u"half-laptop-knowledge-large-figures.png"_s));
}

} // namespace corvane::ui::half_screen_test
