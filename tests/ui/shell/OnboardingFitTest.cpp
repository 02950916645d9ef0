#include "program/Program.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"
#include "onboarding/OnboardingState.h"
#include "testing/AsyncTestSupport.h"
#include "testing/ViewChecks.h"
#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/BoardingModelPages.h"
#include "ui/onboarding/BoardingNewDesignNF.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

namespace corvane::ui {
namespace ui_shell_onboarding_fit_test {

using async_test::processEventsUntil;
using corvane::onboarding::BoardingPageNFEnum;
using namespace corvane::ui::onboarding;
namespace checks = corvane::test::view_checks;

/// Scrolls every scroll area around `widget`, innermost first, as a user drags its bar: just far
/// enough to bring the widget's whole height into view (a line edit's own scroll request shows only
/// its cursor).
void scrollTo(QWidget* widget)
{
    for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
        auto* area = qobject_cast<QScrollArea*>(up);
        if (!area || !area->widget()) {
            continue;
        }
        QScrollBar* bar = area->verticalScrollBar();
        const QRect placed(widget->mapTo(area->widget(), QPoint(0, 0)), widget->size());
        const int view = area->viewport()->height();
        if (placed.bottom() >= bar->value() + view) {
            bar->setValue(placed.bottom() + 1 - view);
        }
        if (placed.top() < bar->value()) {
            bar->setValue(placed.top());
        }
    }
    QCoreApplication::processEvents();
}

/// The controls and texts of the window a user cannot see whole, even after scrolling to each:
/// one line each, with where it lies and how much of it shows.
QStringList notWhollySeen(QWidget* window)
{
    QStringList faults;
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        const auto* label = qobject_cast<QLabel*>(widget);
        const bool text = label && !label->text().isEmpty();
        if ((!text && !checks::isControl(widget)) || !checks::isShown(widget) || widget->window() != window
            || checks::insideControl(widget, window)) {
            continue;
        }
        QList<std::pair<QScrollBar*, int>> before;
        for (QWidget* up = widget->parentWidget(); up; up = up->parentWidget()) {
            if (auto* area = qobject_cast<QScrollArea*>(up)) {
                before.append({ area->verticalScrollBar(), area->verticalScrollBar()->value() });
            }
        }
        scrollTo(widget);
        const QRect whole = checks::inWindow(widget);
        const QRect seen = checks::visiblePart(widget);
        if (seen != whole) {
            faults << checks::describe(widget)
                    + QStringLiteral(" lies at %1,%2 %3x%4, of which %5x%6 shows")
                          .arg(whole.x())
                          .arg(whole.y())
                          .arg(whole.width())
                          .arg(whole.height())
                          .arg(seen.width())
                          .arg(seen.height());
        }
        for (const auto& [bar, value] : before) {
            bar->setValue(value);
        }
    }
    return faults;
}

class OnboardingFitTest : public program_over_home::ProgramOverHomeTest
{
protected:
    /// The program's onboarding window on its first launch, on a screen with room for its
    /// default size; null when it did not open.
    QWidget* openOnboarding(Program& shell)
    {
        shell.shell().start();
        QWidget* window = nullptr;
        processEventsUntil([&] {
            window = shell.shell().windows().window(onboardingWindowSlot);
            return window && window->isVisible() && window->findChild<BoardingNewDesignNF*>();
        });
        return window;
    }

    /// Shows `page` and waits for its fade-in to end.
    static void showPage(BoardingNewDesignNF* container, BoardingPageNFEnum page)
    {
        container->state().navigation().currentPage.set(page);
        ASSERT_TRUE(processEventsUntil(
            [&] { return container->currentPageView() && !container->currentPageView()->graphicsEffect(); }));
        checks::letTheLoopRun(50);
    }

    checks::ScreenOfSize screen;
};

// Every page, at the smallest window the user can drag the onboarding to and at its default size:
// each control and each text shows whole, where it stands or once the page is scrolled to it.
TEST_F(OnboardingFitTest, EveryPageShowsItsControlsAndTextsWholeAtTheSmallestWindowAndTheDefault)
{
    ASSERT_TRUE(screen.set(QSize(1920, 1080)));
    Program shell(application(), environment());
    QWidget* window = openOnboarding(shell);
    ASSERT_NE(window, nullptr);
    auto* container = window->findChild<BoardingNewDesignNF*>();
    const QSize defaultSize = window->size();
    EXPECT_EQ(defaultSize, QSize(1280, 720));
    // As small as a user drags it.
    window->resize(1, 1);
    checks::letTheLoopRun(50);
    const QSize smallest = window->size();
    EXPECT_EQ(smallest, window->minimumSize());
    EXPECT_TRUE(smallest.width() <= 1024 && smallest.height() <= 640)
        << "the onboarding must still fit a small laptop's screen: " << smallest.width() << "x" << smallest.height();

    for (const BoardingPageNFEnum page : corvane::onboarding::allOnboardingPages()) {
        window->resize(defaultSize);
        showPage(container, page);
        const QString name
            = QString::fromLatin1(container->currentPageView()->metaObject()->className()).section(u':', -1);
        SCOPED_TRACE(name.toStdString());
        const auto check = [&](const QString& state) {
            for (const QSize size : { smallest, defaultSize }) {
                window->resize(size);
                checks::letTheLoopRun(50);
                SCOPED_TRACE(
                    QStringLiteral("%1 at %2x%3").arg(state).arg(size.width()).arg(size.height()).toStdString());
                EXPECT_EQ(window->size(), size);
                checks::checkedShot(window,
                    checks::artifactPath(QStringLiteral("onboarding-fit-%1%2-%3x%4.png")
                                             .arg(name, state)
                                             .arg(size.width())
                                             .arg(size.height())));
                const QStringList faults = notWhollySeen(window);
                EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
            }
        };
        check(QString());
        // The privacy page grows a warning under its cards when Private cannot run here.
        if (auto* privacy = qobject_cast<BoardingPrivacyModeNF*>(container->currentPageView())) {
            window->resize(defaultSize);
            checks::letTheLoopRun(20);
            ASSERT_TRUE(checks::click(privacy->card(corvane::onboarding::OnboardingPrivacyMode::privateMode)));
            ASSERT_TRUE(privacy->isWarningShown());
            check(QStringLiteral("-warned"));
        }
    }
}

// On a screen as small as the window's default size, the window never hangs below the screen: a
// window whose frame (a window manager's title bar) takes it past the screen's room gives up the
// excess, and the page's footer is on the screen whole.
TEST_F(OnboardingFitTest, OnAScreenOfItsOwnSizeTheWindowKeepsItsFooterOnTheScreen)
{
    ASSERT_TRUE(screen.set(QSize(1280, 720)));
    Program shell(application(), environment());
    QWidget* window = openOnboarding(shell);
    ASSERT_NE(window, nullptr);
    auto* container = window->findChild<BoardingNewDesignNF*>();
    showPage(container, BoardingPageNFEnum::welcomePage);
    const QRect room = window->screen()->availableGeometry();
    // As large as the screen, so its frame is not on it, when the window manager hands it the keyboard.
    window->resize(room.size());
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    checks::letTheLoopRun(50);
    EXPECT_TRUE(room.contains(window->frameGeometry()))
        << window->frameGeometry().y() << "+" << window->frameGeometry().height() << " on " << room.height();
    checks::checkedShot(window, checks::artifactPath(QStringLiteral("onboarding-fit-small-screen.png")));
    const QStringList faults = notWhollySeen(window);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
}

// On half a laptop's screen (683 of its 1366 pixels) the window is no wider than the screen, and
// every page shows its controls and texts whole there: the ask page's question field and its Send
// ran past the screen's edge in a window that would not go below 800.
TEST_F(OnboardingFitTest, OnHalfALaptopsScreenTheWindowFitsAndEveryPageShowsWhole)
{
    ASSERT_TRUE(screen.set(QSize(683, 768)));
    Program shell(application(), environment());
    QWidget* window = openOnboarding(shell);
    ASSERT_NE(window, nullptr);
    auto* container = window->findChild<BoardingNewDesignNF*>();
    window->resize(683, 768);
    checks::letTheLoopRun(50);
    EXPECT_LE(window->width(), 683) << "the window is wider than the screen";
    for (const BoardingPageNFEnum page : corvane::onboarding::allOnboardingPages()) {
        showPage(container, page);
        const QString name
            = QString::fromLatin1(container->currentPageView()->metaObject()->className()).section(u':', -1);
        SCOPED_TRACE(name.toStdString());
        EXPECT_LE(window->width(), 683);
        checks::checkedShot(window, checks::artifactPath(QStringLiteral("onboarding-half-laptop-%1.png").arg(name)));
        const QStringList faults = notWhollySeen(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
    }
}

// On a laptop's 1280x720 screen, less the title bar a window manager puts over the window and a
// desktop panel along one edge, the first page shows whole and does not scroll: the room above and
// below its content gives way first.
TEST_F(OnboardingFitTest, OnALaptopsShortScreenTheFirstPageShowsWholeWithoutScrolling)
{
    ASSERT_TRUE(screen.set(QSize(1280, 720)));
    Program shell(application(), environment());
    QWidget* window = openOnboarding(shell);
    ASSERT_NE(window, nullptr);
    auto* container = window->findChild<BoardingNewDesignNF*>();
    showPage(container, BoardingPageNFEnum::welcomePage);
    // Less a title bar, then less a panel of the desktop as well.
    for (const QSize size : { QSize(1280, 698), QSize(1280, 656) }) {
        SCOPED_TRACE(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
        window->resize(size);
        checks::letTheLoopRun(50);
        ASSERT_EQ(window->size(), size);
        QScrollArea* page = nullptr;
        for (auto* area : container->currentPageView()->findChildren<QScrollArea*>()) {
            page = area->isVisible() ? area : page;
        }
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->verticalScrollBar()->maximum(), 0) << "the first page scrolls";
        EXPECT_FALSE(page->verticalScrollBar()->isVisible()) << "the first page shows a scroll bar";
        const QStringList faults = notWhollySeen(window);
        EXPECT_TRUE(faults.isEmpty()) << faults.join(u'\n').toStdString();
        // Its content keeps clear of the page's top edge and of its footer.
        const QRect content = checks::inWindow(page->widget()->layout()->itemAt(0)->widget());
        const QRect view = checks::inWindow(page->viewport());
        EXPECT_GE(content.top() - view.top(), 14);
        EXPECT_GE(view.bottom() - content.bottom(), 10);
        checks::checkedShot(window,
            checks::artifactPath(QStringLiteral("onboarding-welcome-%1x%2.png").arg(size.width()).arg(size.height())));
    }
}

} // namespace ui_shell_onboarding_fit_test
} // namespace corvane::ui
