// Keyboard focus in the main window as the user moves it: Tab rings each control it reaches, the
// ring is in the window's picture, and a click puts it away.
#include "MainWindowLaunch.h"
#include "ProgramOverHome.h"

#include "brain/BrainViewModel.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/kit/FocusRing.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/theme/CorvaneTheme.h"

#include <QApplication>
#include <QSet>
#include <QTest>
#include <cstdlib>

#include <gtest/gtest.h>

namespace corvane::ui {
namespace {

namespace checks = corvane::test::view_checks;

/// Whether `shot` shows the ring's colour somewhere on the ring's left side.
bool ringDrawn(const QImage& shot, const QRect& ringArea)
{
    const QColor accent = CorvaneTheme::Primary::p500().current();
    const int x = ringArea.left() + FocusRing::outset - 2;
    for (int y = ringArea.top() + 6; y < ringArea.bottom() - 6; ++y) {
        const QColor seen = shot.pixelColor(x, y);
        if (std::abs(seen.red() - accent.red()) < 40 && std::abs(seen.green() - accent.green()) < 40
            && std::abs(seen.blue() - accent.blue()) < 40) {
            return true;
        }
    }
    return false;
}

TEST(FocusRingRoute, TabRingsTheControlItReachesAndAClickPutsTheRingAway)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(1440, 900)));
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    window->resize(1280, 800);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    FocusRing* ring = main->focusRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->target(), nullptr) << "no ring before the keyboard moved the focus: "
                                       << (ring->target() ? ring->target()->metaObject()->className() : "")
                                       << (ring->target() ? ring->target()->objectName().toStdString() : "");

    QSet<QWidget*> ringed;
    for (int press = 0; press < 8; ++press) {
        QWidget* from = QApplication::focusWidget();
        QTest::keyClick(from ? from : window, Qt::Key_Tab);
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        if (!main->isAncestorOf(focused)) {
            continue;
        }
        SCOPED_TRACE(focused->metaObject()->className());
        ASSERT_EQ(ring->target(), focused) << "the focus moved without its ring";
        const QRect control = QRect(focused->mapTo(main, QPoint(0, 0)), focused->size()) & main->rect();
        EXPECT_TRUE(ring->geometry().contains(control)) << "the ring does not go round its control";
        EXPECT_TRUE(ring->isVisible());
        ringed << focused;
    }
    EXPECT_GE(ringed.size(), 3) << "Tab goes through the window's controls";

    ASSERT_NE(ring->target(), nullptr);
    const QRect ringArea(ring->mapTo(window, QPoint(0, 0)), ring->size());
    const QImage shot = checks::checkedShot(window, checks::artifactPath(QStringLiteral("main-window-focus-ring.png")));
    EXPECT_TRUE(ringDrawn(shot, ringArea)) << "the ring is not in the window's picture";
    EXPECT_TRUE(checks::staysOnScreen(window));

    // A click is the pointer's: the ring goes, and the next Tab brings it back.
    QWidget* homeEntry = main->sidebar()->findChild<QWidget*>(QStringLiteral("homeEntry"));
    ASSERT_NE(homeEntry, nullptr);
    QTest::mouseClick(homeEntry, Qt::LeftButton);
    EXPECT_EQ(ring->target(), nullptr);
    EXPECT_FALSE(ring->isVisible());
    QWidget* from = QApplication::focusWidget();
    QTest::keyClick(from ? from : window, Qt::Key_Tab);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return ring->target() != nullptr; }));
}

// Escape puts a brain's knowledge panel away, as its close button does, and then is the
// controls' own again.
TEST(FocusRingRoute, EscapeClosesTheKnowledgePanel)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    QWidget* window = main->window();
    BrainViewModel* brains = shell.delegate().brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = QStringLiteral("Research");
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    main->model().endTour();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !main->sidebar()->brainRows().isEmpty(); }));
    main->model().endTour();
    QTest::mouseClick(main->sidebar()->brainRows().first(), Qt::LeftButton);
    const auto panelShown = [] {
        return program_over_home::findVisibleAnywhere<KnowledgeBaseLumenoView>() != nullptr;
    };
    ASSERT_TRUE(async_test::processEventsUntil(panelShown));
    main->model().endTour();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));

    QWidget* focused = QApplication::focusWidget();
    QTest::keyClick(focused ? focused : window, Qt::Key_Escape);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return !panelShown(); })) << "Escape left the panel open";
    EXPECT_FALSE(main->model().isKnowledgeBaseVisible.get());
}

} // namespace
} // namespace corvane::ui
