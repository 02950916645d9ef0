// The onboarding's ask page on the screens a new user has: the question field and its Send stand
// whole inside the window, and the window inside the screen, with a question and its answer in
// the chat above them.
#include "OnboardingWindowFixture.h"

using namespace Qt::StringLiterals;

namespace corvane::ui {
namespace ui_shell_onboarding_window_test {

TEST_F(OnboardingWindowTest, TheAskPagesQuestionFieldIsWholeOnEveryScreen)
{
    AppEnvironment configured = environment();
    answerChats(configured);
    Program shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), std::move(configured));
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    auto* ask = askPageWithExampleBrain(shell);
    ASSERT_NE(ask, nullptr);
    ASSERT_TRUE(askInTurn(ask->chat(), { u"What does the product need before launch?"_s }, answerText));
    QWidget* window = onboardingWindow(shell);
    // A laptop's screen, half of a wide one, half of a laptop's.
    for (const QSize size : { QSize(1280, 720), QSize(960, 1040), QSize(683, 768) }) {
        SCOPED_TRACE(testing::PrintToString(size.width()) + "x" + testing::PrintToString(size.height()));
        test::view_checks::ScreenOfSize screen;
        ASSERT_TRUE(screen.set(size));
        window->resize(size);
        test::view_checks::letTheLoopRun(100);
        EXPECT_LE(window->width(), size.width()) << "the window is wider than the screen";
        for (QWidget* part :
            { static_cast<QWidget*>(ask->chat()->field()), static_cast<QWidget*>(ask->chat()->sendButton()) }) {
            const QRect placed(part->mapTo(window, QPoint(0, 0)), part->size());
            EXPECT_TRUE(QRect(QPoint(0, 0), size).contains(placed) && window->rect().contains(placed))
                << "cut: " << placed.x() << "," << placed.y() << " " << placed.width() << "x" << placed.height();
            EXPECT_EQ(part->visibleRegion().boundingRect(), part->rect());
        }
        // Each bubble of the conversation shows whole in the chat's list, the question's too.
        for (ChatBubble* bubble : ask->chat()->bubbles()) {
            EXPECT_EQ(bubble->visibleRegion().boundingRect(), bubble->rect())
                << "cut: " << bubble->shownText().toStdString() << " " << bubble->width() << " shows "
                << bubble->visibleRegion().boundingRect().width();
            for (QLabel* text : bubble->findChildren<QLabel*>()) {
                if (text->isVisible() && !text->text().isEmpty()) {
                    EXPECT_EQ(text->visibleRegion().boundingRect(), text->rect())
                        << "cut: " << text->text().toStdString() << " " << text->width() << " shows "
                        << text->visibleRegion().boundingRect().width();
                }
            }
        }
        test::view_checks::checkedShot(
            window, onboardingArtifact(QStringLiteral("ask-page-%1x%2.png").arg(size.width()).arg(size.height())));
    }
}

} // namespace ui_shell_onboarding_window_test
} // namespace corvane::ui
