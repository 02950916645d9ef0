// The chat-settings panel beside the thread list: opened by the header's toggle, kept in step with
// the flags the window and the composer hold, and shut by Escape before the knowledge base.
#include "chat/screen/ChatScreenTestSupport.h"
#include "ui/chat/ChatListLumenoView.h"
#include "ui/chat/ChatSearchBar.h"
#include "ui/chat/screen/ChatSettingsView.h"
#include "ui/theme/ThemeStyle.h"

#include "ViewTestSupport.h"
#include "testing/ViewChecks.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QTest>

namespace corvane::ui::list_settings_test {

using chat::test::ChatScreenFixture;
using viewtest::settle;

// Shows the thread list with or without chat settings and checks when its side panel opens and
// closes. Tests switch the panel by the header's toggle, by the view's setters, by Escape or by
// flags owned elsewhere, then read back both the flag and the panel's visibility. The base fixture
// supplies the list controller and the settings services; show() must run before a test touches
// the view.
class ChatListSettingsPanelTest : public ::testing::Test, public ChatScreenFixture
{
protected:
    void SetUp() override { applyCorvaneTheme(*qApp, false); }
    // The view works on the fixture's list controller, so it goes while the fixture is still
    // whole.
    void TearDown() override { view.reset(); }

    // Without settings the environment's chatSettings stays unset, which is how the last test gets
    // a list with no panel. The reload delay of zero spares the tests a wait.
    void show(bool withSettings = true)
    {
        threads->listController().setReloadDelay(std::chrono::milliseconds(0));
        ChatListLumenoView::Environment environment;
        environment.hasSelectedBrain = [] {
            return false;
        };
        if (withSettings) {
            environment.chatSettings = screenServices();
        }
        view = std::make_unique<ChatListLumenoView>(threads->listController(), environment);
        view->resize(1100, 700);
        view->show();
        settle();
    }

    void screenshot(const QString& name)
    {
        // Lets pending layout and repaints finish, so the picture shows the state the test has
        // just reached.
        settle();
        const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
        QDir().mkpath(folder);
        corvane::test::view_checks::checkedShot(
            view.get(), folder + QStringLiteral("/thread-list-") + name + QStringLiteral(".png"));
    }

    std::unique_ptr<ChatListLumenoView> view;
};

TEST_F(ChatListSettingsPanelTest, TheToggleOpensTheSettingsPanelBesideTheList)
{
    show();
    ASSERT_NE(view->settingsToggle(), nullptr);
    ASSERT_NE(view->settingsPanel(), nullptr);
    // Visibility is asked relative to the view, so the answer depends on the panel and its parents
    // up to the view, not on whether the window itself is on screen.
    EXPECT_FALSE(view->settingsPanel()->isVisibleTo(view.get()));

    QTest::mouseClick(view->settingsToggle(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(view->isRightToggleOn());
    ASSERT_TRUE(view->settingsPanel()->isVisibleTo(view.get()));
    EXPECT_EQ(view->settingsPanel()->width(), 300);
    // The panel stands at the right edge, beside the column with the search field.
    const QPoint panelAt = view->settingsPanel()->mapTo(view.get(), QPoint());
    // In a view 1100 wide, a panel of 300 must start at 800, and the search field has to end
    // before that.
    EXPECT_EQ(panelAt.x() + view->settingsPanel()->width(), view->width());
    EXPECT_LT(view->searchBar()->mapTo(view.get(), QPoint()).x() + view->searchBar()->width(), panelAt.x());
    // It works on the chat session the list starts threads in.
    ASSERT_NE(view->settingsPanel()->row(chat::ChatSettingsEnum::model), nullptr);
    screenshot(QStringLiteral("settings-panel"));

    QTest::mouseClick(view->settingsToggle(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(view->isRightToggleOn());
    EXPECT_FALSE(view->settingsPanel()->isVisibleTo(view.get()));
}

TEST_F(ChatListSettingsPanelTest, EscapeShutsTheSettingsPanelAndItsTemperatureFocus)
{
    show();
    // Both panels are opened first, so that one Escape can be seen to close only the settings and
    // leave the knowledge base.
    view->setRightToggleOn(true);
    view->setKnowledgeBaseVisible(true);
    // The flag is set on the model directly, since real keyboard focus goes to the search field
    // below. Closing the panel must clear it as well.
    view->settingsModel()->isTemperatureFieldFocused.set(true);
    view->activateWindow();
    view->searchBar()->field()->setFocus();

    QTest::keyClick(view->searchBar()->field(), Qt::Key_Escape);
    EXPECT_FALSE(view->isRightToggleOn());
    EXPECT_FALSE(view->settingsPanel()->isVisibleTo(view.get()));
    EXPECT_FALSE(view->settingsModel()->isTemperatureFieldFocused.get());
    EXPECT_TRUE(view->isKnowledgeBaseVisible()) << "the second Escape is the knowledge base's";
}

TEST_F(ChatListSettingsPanelTest, TheFlagsFollowTheirOwnersBothWays)
{
    ObservableObject window;
    // The owner starts with the panel open while the new list starts with it closed, so the check
    // after binding shows that the owner's value wins.
    Published<bool> windowRight { &window, true };
    Published<bool> windowKnowledge { &window, false };
    show();
    view->bindPanelFlags(windowRight, windowKnowledge);
    EXPECT_TRUE(view->isRightToggleOn()) << "a panel the window kept open stays open on a new list";
    EXPECT_TRUE(view->settingsPanel()->isVisibleTo(view.get()));

    // The composer's settings button, or any other owner, closes it.
    windowRight.set(false);
    EXPECT_FALSE(view->isRightToggleOn());
    EXPECT_FALSE(view->settingsPanel()->isVisibleTo(view.get()));

    // The list's own controls reach the owner: the composer's add-source action opens the knowledge
    // base and closes the settings.
    view->setRightToggleOn(true);
    // The other direction: a change made on the list has to arrive in the owner's flag.
    EXPECT_TRUE(windowRight.get());
    view->addSource();
    EXPECT_FALSE(windowRight.get());
    EXPECT_TRUE(windowKnowledge.get());
    // The bound flags are locals of this test, while the view is a fixture member that would live
    // until TearDown. Dropping it here keeps it from outliving them.
    view.reset();
}

TEST_F(ChatListSettingsPanelTest, WithoutSettingsServicesThereIsNoToggle)
{
    show(false);
    EXPECT_EQ(view->settingsToggle(), nullptr);
    EXPECT_EQ(view->settingsPanel(), nullptr);
    // The setter has to work without a panel to show, changing only the flag.
    view->setRightToggleOn(true);
    EXPECT_TRUE(view->isRightToggleOn()) << "the flag itself still belongs to the window";
}

} // namespace corvane::ui::list_settings_test
