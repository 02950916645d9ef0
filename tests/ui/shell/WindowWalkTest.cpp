// Opens every window the program's main window and status menu lead to, the way a user opens them,
// at the two common screen sizes in the light and the dark look, and runs the layout and symbol
// checks on each.
#include "ui/shell/ApplicationShell.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "MainWindowSteps.h"
#include "ProgramOverHome.h"
#include "StatusMenuSteps.h"

#include "mainwindow/MainWindowModel.h"
#include "support/ScriptedServer.h"
#include "support/ViewChecks.h"
#include "ui/main/LumenoMainView.h"
#include "ui/theme/IconTable.h"
#include "vocabulary/UserDefaultsKey.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QSet>
#include <QTemporaryDir>

#include <iostream>

namespace corvane::ui::window_walk_test {

using async_test::processEventsUntil;
namespace checks = corvane::test::view_checks;

/// The shown top-level windows other than menus and tooltips.
QList<QWidget*> shownWindows()
{
    QList<QWidget*> shown;
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && !qobject_cast<QMenu*>(top) && top->windowType() != Qt::ToolTip) {
            shown << top;
        }
    }
    return shown;
}

struct Walk
{
    QStringList faults;
    QSet<QString> windows;
    int states = 0;

    void check(QWidget* shown, const QString& state, QSize screen)
    {
        const QPointer<QWidget> window(shown);
        checks::letTheLoopRun(30);
        if (!window || !window->isVisible()) {
            return;
        }
        const QString name = window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                             : window->windowTitle();
        windows.insert(name);
        ++states;
        for (const QString& fault : checks::layoutFaults(window)) {
            faults << state + QStringLiteral(" | ") + fault;
        }
        if (!checks::fitsOn(window, screen)) {
            faults << state + QStringLiteral(" | ") + name + QStringLiteral(" is larger than the screen");
        }
    }
};

// The entries of the status menu that open a window of their own (the others quit, or act on the
// front application's selection).
const QStringList& windowEntries()
{
    static const QStringList entries { QStringLiteral("Home"), QStringLiteral("Vadid Aduz"),
        QStringLiteral("Preferences"), QStringLiteral("Classic Settings"), QStringLiteral("Classic Chat"),
        QStringLiteral("What's New"), QStringLiteral("Older Preferences") };
    return entries;
}

TEST(WindowWalk, EveryWindowTheMainWindowAndTheStatusMenuOpenFitsAndDrawsItsSymbols)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    const QPalette before = QApplication::palette();
    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles = makeTestPlatformServices();
    AppEnvironment environment = program_over_home::environment(home, doubles.services, server.baseUrl());
    std::shared_ptr<UserDefaults> defaults = environment.defaults;
    ApplicationShell shell(*application, std::move(environment));
    LumenoMainView* main = nullptr;
    ASSERT_NO_FATAL_FAILURE(main_window_steps::openMainWindow(shell, main));
    ASSERT_TRUE(processEventsUntil([&] { return shell.statusBar() != nullptr; }));
    forgetUnresolvedSymbolNames();

    Walk walk;
    const QString colorCode = userDefaultsKey::rawValue(UserDefaultsKey::colorCode);
    for (const QSize size : { QSize(1280, 720), QSize(1440, 900) }) {
        for (const bool dark : { false, true }) {
            defaults->setValue(colorCode, dark ? 2 : 1);
            const QString look = QStringLiteral("%1x%2 %3")
                                     .arg(size.width())
                                     .arg(size.height())
                                     .arg(dark ? QStringLiteral("dark") : QStringLiteral("light"));
            QPointer<QWidget> window = shell.windows().window(WindowSlots::mainWindow);
            if (!window) {
                shell.showMainWindow();
                ASSERT_TRUE(processEventsUntil([&] {
                    window = shell.windows().window(WindowSlots::mainWindow);
                    return window && window->isVisible() && window->findChild<LumenoMainView*>();
                }));
                main = window->findChild<LumenoMainView*>();
            }
            window->showNormal();
            window->resize(size);
            for (const mainwindow::SegmentIcon segment : mainwindow::allSegmentIcons()) {
                main->model().chooseRoute(segment);
                walk.check(window, look + QStringLiteral(" main window ") + mainwindow::rawValue(segment), size);
            }
            for (const QString& entry : windowEntries()) {
                const QList<QWidget*> earlier = shownWindows();
                status_menu_steps::trigger(*shell.statusBar(), { entry });
                checks::letTheLoopRun(50);
                // The main window opens maximised: on this screen size it takes that size.
                if (QWidget* reopened = shell.windows().window(WindowSlots::mainWindow)) {
                    reopened->showNormal();
                    reopened->resize(size);
                }
                QList<QPointer<QWidget>> opened;
                for (QWidget* top : shownWindows()) {
                    opened << QPointer<QWidget>(top);
                }
                for (const QPointer<QWidget>& top : opened) {
                    if (top) {
                        walk.check(top, look + QStringLiteral(" status menu ") + entry, size);
                    }
                }
                for (const QPointer<QWidget>& top : opened) {
                    if (top && !earlier.contains(top.data()) && top != window) {
                        top->close();
                    }
                }
            }
        }
    }
    std::cout << "windows checked: " << walk.windows.size() << ", states checked: " << walk.states << "\n";
    for (const QString& name : walk.windows) {
        std::cout << "  " << name.toStdString() << "\n";
    }
    EXPECT_TRUE(walk.faults.isEmpty()) << walk.faults.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(unresolvedSymbolNames().isEmpty()) << unresolvedSymbolNames().join(QLatin1Char(' ')).toStdString();
    QApplication::setPalette(before);
}

} // namespace corvane::ui::window_walk_test
