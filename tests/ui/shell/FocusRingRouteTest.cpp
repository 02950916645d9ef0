// Keyboard focus in the main window as the user moves it: Tab rings each control it reaches, the
// ring is in the window's picture, and a click puts it away.
#include "MainWindowLaunch.h"
#include "MainWindowSteps.h"
#include "ProgramOverHome.h"

#include "brain/BrainViewModel.h"
#include "platform/desktop/PlatformServices.h"
#include "testing/ScriptedServer.h"
#include "testing/ViewChecks.h"
#include "ui/brain/knowledgebase/KnowledgeBaseLumenoView.h"
#include "ui/brain/settings/BrainSettingsLumenoView.h"
#include "ui/chat/composer/ChatInputView.h"
#include "ui/chat/composer/ExpandableTaggableEditor.h"
#include "ui/chat/composer/TokenTextView.h"
#include "ui/kit/FocusRing.h"
#include "ui/main/BrainSidebarLumenoView.h"
#include "ui/main/LumenoMainView.h"
#include "ui/main/SidebarItemView.h"
#include "ui/theme/CorvaneTheme.h"

#include <QApplication>
#include <QPlainTextEdit>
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
    Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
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

/// Whether a brain's knowledge panel shows anywhere.
bool knowledgePanelShown()
{
    return program_over_home::findVisibleAnywhere<KnowledgeBaseLumenoView>() != nullptr;
}

/// A brain made and opened from the sidebar, its tour ended, its chat and knowledge panel shown in
/// the active window.
void openBrainWithPanel(Program& shell, LumenoMainView* main)
{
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
    ASSERT_TRUE(async_test::processEventsUntil(knowledgePanelShown));
    main->model().endTour();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
}

/// Clicks into the composer of the chat shown; its text view, which then has the keyboard.
TokenTextView* clickIntoComposer(LumenoMainView* main)
{
    ChatInputView* composer = nullptr;
    EXPECT_TRUE(async_test::processEventsUntil(
        [&] { return (composer = main_window_steps::visibleIn<ChatInputView>(main->window())); }));
    if (!composer) {
        return nullptr;
    }
    TokenTextView* text = composer->editor()->textView();
    QTest::mouseClick(text->viewport(), Qt::LeftButton);
    EXPECT_TRUE(async_test::processEventsUntil([&] { return QApplication::focusWidget() == text; }));
    return text;
}

// Escape puts a brain's knowledge panel away, as its close button does, wherever the keyboard is:
// on the window's first control, or in the chat's composer, whose screen has an Escape of its own.
TEST(FocusRingRoute, EscapeClosesTheKnowledgePanel)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    for (const bool inComposer : { false, true }) {
        SCOPED_TRACE(inComposer ? "in the composer" : "where the window put the focus");
        QTemporaryDir home;
        test::ScriptedServer server;
        TestPlatformServices doubles = makeTestPlatformServices();
        Program shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
        LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
        ASSERT_NE(main, nullptr);
        ASSERT_NO_FATAL_FAILURE(openBrainWithPanel(shell, main));
        if (inComposer) {
            ASSERT_NE(clickIntoComposer(main), nullptr);
        }
        QWidget* focused = QApplication::focusWidget();
        QTest::keyClick(focused ? focused : main->window(), Qt::Key_Escape);
        EXPECT_TRUE(async_test::processEventsUntil([&] { return !knowledgePanelShown(); }))
            << "Escape left the panel open";
        EXPECT_FALSE(main->model().isKnowledgeBaseVisible.get());
    }
}

using FocusRingRouteOverHome = program_over_home::ProgramOverHomeTest;

// Tab in the composer moves on to the next control, as in every field; the message gets no tab.
TEST_F(FocusRingRouteOverHome, TabLeavesTheComposerWithoutWritingATab)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(openBrainWithPanel(shell, main));
    TokenTextView* text = clickIntoComposer(main);
    ASSERT_NE(text, nullptr);
    QTest::keyClicks(text, QStringLiteral("Notes"));
    QTest::keyClick(text, Qt::Key_Tab);
    EXPECT_EQ(text->plainText(), u"Notes");
    EXPECT_NE(QApplication::focusWidget(), text) << "Tab stayed in the composer";
    EXPECT_TRUE(async_test::processEventsUntil([&] { return main->focusRing()->target() != nullptr; }))
        << "the control Tab reached has no ring";
    // Shift+Tab comes back to it, and the text is still the user's.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), text);
    EXPECT_EQ(text->plainText(), u"Notes");
}

// The same in a sheet: the new brain's instructions take the text typed and let Tab move on to
// the sheet's next control.
TEST_F(FocusRingRouteOverHome, TabLeavesTheNewBrainsInstructionsWithoutWritingATab)
{
    Program shell(application(), environment());
    LumenoMainView* main = main_window_launch::openPastRoleSheet(shell);
    ASSERT_NE(main, nullptr);
    ASSERT_NO_FATAL_FAILURE(main_window_steps::createBrain(
        main, shell.delegate().brains(), QStringLiteral("Research"), [](BrainSettingsLumenoView* sheet) {
            QPlainTextEdit* instructions = main_window_steps::visibleIn<QPlainTextEdit>(sheet);
            ASSERT_NE(instructions, nullptr);
            sheet->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(sheet));
            QTest::mouseClick(instructions->viewport(), Qt::LeftButton);
            ASSERT_TRUE(async_test::processEventsUntil([&] { return QApplication::focusWidget() == instructions; }));
            QTest::keyClicks(instructions, QStringLiteral("Answer briefly"));
            QTest::keyClick(instructions, Qt::Key_Tab);
            EXPECT_EQ(instructions->toPlainText(), u"Answer briefly");
            EXPECT_NE(QApplication::focusWidget(), instructions) << "Tab stayed in the instructions";
        }));
}

} // namespace
} // namespace corvane::ui
