/*
 * Builds a Program over a test machine in a temporary home and looks at the services it ends up
 * with. A file chooser supplied by the machine must stay the very same object, while an absent one
 * is replaced by a DialogFileChooser. The page loader is checked directly on the machine, through
 * the dynamic type behind its pointer.
 */
#include "program/Program.h"
#include "app/AppDelegate.h"

#include "ui/kit/RenderedPageFetcher.h"
#include "ui/shell/DialogFileChooser.h"

#include "platform/FileChooser.h"
#include "testing/MachineOverHome.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QTemporaryDir>

namespace corvane {
namespace program_test {

QApplication& application()
{
    // Precondition: a QApplication already exists, since the cast gives null for a missing
    // instance or a plain QCoreApplication.
    return *qobject_cast<QApplication*>(QCoreApplication::instance());
}

// The file adds of every window ask this chooser: a test that scripts its own must get it, and
// the program must never be left without one.
TEST(Program, KeepsTheEnvironmentsOwnFileChooserAndShowsTheDesktopsDialogOtherwise)
{
    QTemporaryDir home;
    TestPlatformServices doubles = makeTestPlatformServices();
    {
        Program program(application(), test::composeOffline(test::machineOverHome(home, doubles.services)));
        EXPECT_EQ(program.delegate().platform().fileChooser.get(), doubles.fileChooser.get());
        EXPECT_EQ(&program.shell().host(), &program.delegate());
    }
    QTemporaryDir otherHome;
    PlatformServices withoutChooser = makeTestPlatformServices().services;
    withoutChooser.fileChooser.reset();
    Program program(application(), test::composeOffline(test::machineOverHome(otherHome, withoutChooser)));
    EXPECT_NE(dynamic_cast<ui::DialogFileChooser*>(program.delegate().platform().fileChooser.get()), nullptr);
}

TEST(Program, GivesTheMachineTheWebEnginesPageLoads)
{
    QTemporaryDir home;
    AppEnvironment::Machine machine = test::machineOverHome(home, makeTestPlatformServices().services);
    // Must start out null, or the check after the call could pass on a loader that was there
    // before.
    ASSERT_EQ(machine.pages, nullptr);
    Program::addWindowServices(machine);
    EXPECT_NE(dynamic_cast<ui::RenderedPageFetcher*>(machine.pages.get()), nullptr);
}

} // namespace program_test
} // namespace corvane
