/*
 * Tests the share button under a reply and the popover it opens, from the press to the place on
 * the screen. The export view inside the popover comes from a factory handed in with the services,
 * so the tests pass one that records the message and question it is given and returns a plain
 * label. A press makes the button build the popover through that factory, and the action row
 * announces the change. The remaining tests check that the popover keeps its size, stays within
 * the screen and the window, and closes on a second press.
 */
#include "ui/chat/render/ActionsView.h"
#include "ui/chat/render/ResponseMessageActions.h"
#include "ui/kit/SmallViews.h"

#include "../ViewTestSupport.h"
#include "testing/ViewChecks.h"

#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

using namespace corvane::ui;
using corvane::ui::viewtest::processEventsUntil;

namespace {

// Stands in for the real export view and keeps a list of the calls, so the number of entries tells
// how often the popover's content was built.
struct ExportRecorder
{
    QList<std::pair<QString, QString>> made;

    ExportViewFactory factory()
    {
        // The function holds a pointer to this recorder, so the recorder must outlive the views
        // that may call it. The tests declare it before the views, which are then destroyed first.
        // The label belongs to the parent it is given.
        return [this](const QString& message, const QString& query, QWidget* parent) -> QWidget* {
            made.append({ message, query });
            auto* label = new QLabel(QStringLiteral("Export: ") + query, parent);
            label->setObjectName(QStringLiteral("exportViewDouble"));
            return label;
        };
    }
};

void press(BackgroundHoverableView* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
}

} // namespace

TEST(ActionsViewTest, ShareButtonShowsOnlyForAReplyWithTextAndAnExportView)
{
    ExportRecorder recorder;
    RenderServices services;
    services.exportView = recorder.factory();
    // The button needs both a text and a factory. The first reply has only the factory, the second
    // has both, and the third has a text but empty services, so only the second gets a button.
    ResponseMessageActions empty(QString(), QUuid::createUuid(), {}, services, QStringLiteral("q"));
    EXPECT_EQ(empty.exportButton(), nullptr);
    ResponseMessageActions withText(QStringLiteral("Answer"), QUuid::createUuid(), {}, services, QStringLiteral("q"));
    EXPECT_NE(withText.exportButton(), nullptr);
    ResponseMessageActions noExporter(QStringLiteral("Answer"), QUuid::createUuid(), {}, RenderServices {});
    EXPECT_EQ(noExporter.exportButton(), nullptr);
}

TEST(ActionsViewTest, PressingTogglesThePopoverWithTheCleanedReplyAndQuestion)
{
    ExportRecorder recorder;
    RenderServices services;
    services.exportView = recorder.factory();
    // The block sits in the middle of the reply, so the text on both sides has to survive and join
    // up: "Final answer" and ", in full".
    ResponseMessageActions actions(QStringLiteral("Final answer<Thinking>private notes</Thinking>, in full"),
        QUuid::createUuid(), {}, services, QStringLiteral("What is the answer?"));
    actions.resize(200, 30);
    actions.show();
    ActionsView* share = actions.exportButton();
    ASSERT_NE(share, nullptr);
    QList<bool> announced;
    QObject::connect(&actions, &ResponseMessageActions::exportPopedChanged, [&](bool open) { announced.append(open); });

    press(share->button());
    ASSERT_TRUE(share->showPopover());
    EXPECT_TRUE(actions.isExportPoped());
    ASSERT_NE(share->popover(), nullptr);
    // The popover is fetched anew and checked for null on each pass, since it exists only while it
    // is open.
    ASSERT_TRUE(processEventsUntil([&] { return share->popover() && share->popover()->isVisible(); }));
    ASSERT_NE(share->rows(), nullptr);
    EXPECT_EQ(share->rows()->size(), QSize(400, 350));
    EXPECT_EQ(share->popover()->size(), QSize(420, 370)) << "10 px of padding around the content";
    ASSERT_EQ(recorder.made.size(), 1);
    EXPECT_EQ(recorder.made[0].first, QStringLiteral("Final answer, in full")) << "thinking blocks are not exported";
    EXPECT_EQ(recorder.made[0].second, QStringLiteral("What is the answer?"));

    const QString dir = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("render-artifacts"));
    QDir().mkpath(dir);
    corvane::test::view_checks::checkedShot(share->popover(), QDir(dir).filePath(QStringLiteral("export-popover.png")));

    share->setShowPopover(false);
    EXPECT_FALSE(share->showPopover());
    EXPECT_FALSE(actions.isExportPoped());

    // Opened again, the export view is made afresh; a popover that closes by itself clears the flag.
    share->setShowPopover(true);
    // The count goes from one to two because closing drops the old content and opening calls the
    // factory again.
    EXPECT_EQ(recorder.made.size(), 2);
    ASSERT_NE(share->popover(), nullptr);
    share->popover()->close();
    EXPECT_FALSE(share->showPopover());
    // One entry for each change of state: the press, the close by the setter, the second opening,
    // and the popover closing itself. A missing last entry would mean the row still believes it is
    // open.
    EXPECT_EQ(announced, (QList<bool> { true, false, true, false }));
}

TEST(ActionsViewTest, APopoverOpenedNearTheScreensEdgesStaysOnTheScreen)
{
    // The available area leaves out panels and docks, so it can be smaller than the screen and
    // need not start at 0, 0.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ExportRecorder recorder;
    RenderServices services;
    services.exportView = recorder.factory();
    // A reply low in the window at the bottom right of the screen, and one at the top left.
    for (const bool low : { true, false }) {
        SCOPED_TRACE(low ? "bottom right" : "top left");
        ResponseMessageActions actions(
            QStringLiteral("Answer"), QUuid::createUuid(), {}, services, QStringLiteral("q"));
        actions.resize(200, 30);
        // At the bottom right, the row of 200 by 30 is placed 200 to the left of the corner and 40
        // above it. It fits on the screen itself, but there is no room for the popover of 420 by
        // 370 below it or to its right.
        actions.move(low ? area.bottomRight() - QPoint(200, 40) : area.topLeft());
        actions.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&actions));
        ActionsView* share = actions.exportButton();
        ASSERT_NE(share, nullptr);
        ASSERT_TRUE(corvane::test::view_checks::click(share->button()));
        ASSERT_TRUE(processEventsUntil([&] { return share->popover() && share->popover()->isVisible(); }));
        EXPECT_TRUE(corvane::test::view_checks::staysOnScreen(share->popover()))
            << share->popover()->frameGeometry().y() << "+" << share->popover()->height() << " on " << area.bottom();
        // Closed before the row goes out of scope, so the second round starts with no popup open
        // to catch its click.
        share->popover()->close();
    }
}

// A window smaller than its screen (1280x700 on a tall one), a reply near its foot: the sheet opens
// inside the window, above the reply, rather than hanging below the window's edge on the screen.
TEST(ActionsViewTest, APopoverOpenedLowInAWindowStaysInsideTheWindow)
{
    corvane::test::view_checks::ScreenOfSize screen;
    ASSERT_TRUE(screen.set(QSize(1920, 1200)));
    // Read after the screen has been given its size, because the window is placed from this area.
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    ExportRecorder recorder;
    RenderServices services;
    services.exportView = recorder.factory();
    QWidget window;
    window.setGeometry(QRect(area.topLeft(), QSize(1280, 700)));
    auto* actions = new ResponseMessageActions(
        QStringLiteral("Answer"), QUuid::createUuid(), {}, services, QStringLiteral("q"), &window);
    // The row starts at 640 and ends at 670 in a window 700 high, which leaves 30 pixels below it.
    // A popover 370 high would end near 1040: still on the 1200 high screen but outside the
    // window, so keeping to the screen alone would not pass here.
    actions->setGeometry(540, 700 - 60, 200, 30);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ActionsView* share = actions->exportButton();
    ASSERT_NE(share, nullptr);
    ASSERT_TRUE(corvane::test::view_checks::click(share->button()));
    ASSERT_TRUE(processEventsUntil([&] { return share->popover() && share->popover()->isVisible(); }));
    // The window and the popover are both top-level, so their geometries are in screen coordinates
    // and can be compared directly.
    EXPECT_TRUE(window.geometry().contains(share->popover()->geometry()))
        << share->popover()->geometry().y() << "+" << share->popover()->height() << " in a window ending at "
        << window.geometry().bottom();
    share->popover()->close();
}

TEST(ActionsViewTest, ALongReplyKeepsThePopoverSize)
{
    ExportRecorder recorder;
    // Builds the view directly, without the action row around it, as only the size of the content
    // matters. The text of 20000 characters must not stretch it beyond 400 by 350.
    ActionsView share(QString(20000, u'x'), QStringLiteral("q"), recorder.factory());
    share.show();
    share.setShowPopover(true);
    ASSERT_NE(share.rows(), nullptr);
    EXPECT_EQ(share.rows()->size(), QSize(400, 350));
}

TEST(ActionsViewTest, PressingTheButtonAgainClosesTheOpenPopover)
{
    ExportRecorder recorder;
    ActionsView share(QStringLiteral("Answer"), QStringLiteral("q"), recorder.factory());
    share.resize(60, 30);
    share.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&share));
    press(share.button());
    ASSERT_TRUE(share.showPopover());
    // The popover has to be on the screen before the second press, or there would be no active
    // popup to receive it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(share.popover()));
    // The press lands on the popover first (it is the active popup), which closes it; the
    // release that follows must not open it again.
    press(share.button());
    QCoreApplication::processEvents();
    EXPECT_FALSE(share.showPopover());
    // A release that opened the popover again would have called the factory a second time, so a
    // count of one shows it stayed closed throughout.
    EXPECT_EQ(recorder.made.size(), 1);
}
