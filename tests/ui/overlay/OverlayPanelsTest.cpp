#include "ui/overlay/OverlayPanels.h"

#include "foundation/UserDefaults.h"
#include "overlay/OverlayActionHandlers.h"
#include "platform/AccessibilityDouble.h"
#include "platform/Clock.h"
#include "platform/InMemoryClipboard.h"
#include "platform/SyntheticKeys.h"
#include "support/ViewChecks.h"
#include "text/ExpiringFlags.h"
#include "ui/overlay/OverlayActionPopup.h"
#include "ui/theme/ThemeStyle.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace corvane::ui {
namespace {

using A = overlay::OverlayActionType;
using namespace std::chrono_literals;

class RecordingRoutes final : public overlay::OverlayRoutes
{
public:
    void runPaletteCommand(const overlay::OverlayPaletteCommand& command) override { commands.append(command.name); }
    void openPalette(const QString& text, const QString& filter) override { opened.append({ text, filter }); }
    void openPaletteAndEnter(const QString&, const QString&) override { }
    void openChat(const QString&, const QString&) override { }
    void runWritingCommand(const WritingAction&, const QString&) override { }
    QCoro::Task<Result<QString>> writeOnly(WritingAction, QString) override { co_return QString(); }
    QString firstToneExamples() override { return {}; }

    QStringList commands;
    QList<QStringList> opened;
};

QStringList titles(const QMenu& menu)
{
    QStringList out;
    for (QAction* action : menu.actions()) {
        out.append(action->isSeparator() ? QStringLiteral("---") : action->text());
    }
    return out;
}

class OverlayPanelsTest : public ::testing::Test
{
protected:
    overlay::OverlayBadgeRequest request(const QString& appId, QList<A> actions)
    {
        return { QRect(300, 200, 36, 36), std::move(actions),
            { appId, QString(), QStringLiteral("The field's text"), nullptr }, false };
    }

    std::unique_ptr<UserDefaults> settings = UserDefaults::createTemporary();
    ManualClock clock;
    ExpiringFlags paused { *settings, clock };
    OverlayPanels panels { paused };
    ScriptedAccessibility desktop;
    RecordingRoutes routes;
    RecordingSyntheticKeys keys;
    InMemoryClipboard clipboard;
    overlay::OverlayActionHandler handler { overlay::OverlayServices { routes, desktop, keys, clipboard } };
};

TEST_F(OverlayPanelsTest, ABadgeClickListsTheActionsAndARowRunsItsHandler)
{
    QObject::connect(&panels, &OverlayPanels::actionChosen, &handler, &overlay::OverlayActionHandler::handleAction);
    panels.showBadge(request(QStringLiteral("firefox"), { A::summary, A::qa }));
    ASSERT_TRUE(panels.isBadgeVisible());
    EXPECT_EQ(panels.panel().geometry(), QRect(300, 200, 36, 36));
    EXPECT_EQ(panels.panel().windowTitle(), QStringLiteral("Corvane Overlay"));
    EXPECT_TRUE(panels.panel().windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus));
    MyOverlayAppkit* badge = panels.badge();
    ASSERT_NE(badge, nullptr);

    QTest::mouseClick(badge->button(), Qt::LeftButton);
    OverlayActionPopup* popup = badge->popover();
    ASSERT_NE(popup, nullptr);
    ASSERT_TRUE(popup->isVisible());
    QListWidget* list = popup->list();
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(0)->text(), QStringLiteral("Summarize"));
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Ask a question"));
    EXPECT_EQ(list->item(0)->sizeHint().height(), 30);
    EXPECT_EQ(list->item(2)->sizeHint().height(), 5);
    EXPECT_EQ(popup->width(), 180);

    QSignalSpy rows(popup, &OverlayActionPopup::rowChosen);
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(2)).center());
    EXPECT_EQ(rows.count(), 0) << "the closing row does nothing";
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(1)).center());
    ASSERT_EQ(rows.count(), 1);
    EXPECT_EQ(routes.opened, QList<QStringList>({ { QStringLiteral("The field's text"), QString() } }));
    EXPECT_FALSE(panels.isBadgeVisible()) << "a chosen action closes the badge";
}

TEST_F(OverlayPanelsTest, TheRightClickSwitchesTheBadgeOffForTheApplication)
{
    panels.showBadge(request(QStringLiteral("org.gnome.Notes"), { A::addToBrain }));
    MyOverlayAppkit* badge = panels.badge();
    QContextMenuEvent rightClick(QContextMenuEvent::Mouse, QPoint(5, 5), badge->mapToGlobal(QPoint(5, 5)));
    QCoreApplication::sendEvent(badge->button(), &rightClick);
    ASSERT_NE(badge->switchOffMenu(), nullptr);
    EXPECT_EQ(titles(*badge->switchOffMenu()),
        QStringList({ QStringLiteral("Turn off in Notes for 30 mins"), QStringLiteral("Turn off in Notes for 24 hours"),
            QStringLiteral("Turn off in Notes"), QStringLiteral("---"), QStringLiteral("Settings ") }));
    badge->switchOffMenu()->actions().first()->trigger();
    EXPECT_FALSE(panels.isBadgeVisible());
    EXPECT_TRUE(settings->boolValue(QStringLiteral("org.gnome.Notes-dynamicFloater-appName")));
    EXPECT_EQ(settings->dateValue(QStringLiteral("org.gnome.Notes-dynamicFloater-appExpirationDate")),
        clock.now().addSecs(1800));

    QSignalSpy settingsAsked(&panels, &OverlayPanels::settingsRequested);
    panels.showBadge(request(QString(), { A::addToBrain }));
    panels.badge()->showSwitchOffMenu(QPoint(10, 10));
    EXPECT_EQ(titles(*panels.badge()->switchOffMenu()), QStringList { QStringLiteral("Settings ") });
    panels.badge()->switchOffMenu()->actions().first()->trigger();
    ASSERT_EQ(settingsAsked.count(), 1);
    EXPECT_EQ(settingsAsked[0][0].toString(), QStringLiteral("General"));
}

TEST_F(OverlayPanelsTest, TheLightAndTheDarkLook)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts");
    QDir().mkpath(folder);
    QImage shots[2];
    for (bool dark : { false, true }) {
        applyCorvaneTheme(*application, dark);
        OverlayActionPopup popup(
            { QStringLiteral("Summarize"), QStringLiteral("ELIF"), QStringLiteral("Add to Brain") });
        popup.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&popup));
        shots[dark] = corvane::test::view_checks::checkedShot(&popup,
            folder
                + (dark ? QStringLiteral("/overlay-actions-dark.png") : QStringLiteral("/overlay-actions-light.png")));
        EXPECT_EQ(shots[dark].size() / shots[dark].devicePixelRatio(), QSize(180, 95));
    }
    EXPECT_NE(shots[0], shots[1]);
    EXPECT_LT(
        corvane::test::view_checks::meanLightness(shots[1]) + 60, corvane::test::view_checks::meanLightness(shots[0]))
        << "the dark look reads plainly darker";
    applyCorvaneTheme(*application, false);
}

} // namespace
} // namespace corvane::ui
