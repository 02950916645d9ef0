// An add of files that the program's end cut short, as the user meets it at the next launch: the
// window names what was not added and one click on its banner adds it.

#include "program/Program.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"

#include "app/AppDelegate.h"
#include "brain/BrainViewModel.h"
#include "brain/InterruptedAdds.h"
#include "foundation/Tasks.h"
#include "testing/AsyncTestSupport.h"
#include "ui/main/LumenoErrorView.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace corvane::ui::interrupted_add_route_test {

using async_test::processEventsUntil;

class InterruptedAddRoute : public program_over_home::ProgramOverHomeTest
{
protected:
    // Calls environment() anew for each launch. The test resets the running program before it
    // launches again, so two programs are never alive at once.
    std::unique_ptr<Program> launch() { return launchInstalled(environment()); }

    // Belongs to the fixture, not to a program, so the notes are still on disk when the second
    // launch is asked to add them.
    QTemporaryDir files;
};

TEST_F(InterruptedAddRoute, AnAddCutShortByAQuitIsNamedAtTheNextLaunchAndOneClickAddsIt)
{
    constexpr int notes = 60;
    for (int i = 0; i < notes; ++i) {
        QFile note(files.filePath(QStringLiteral("notes/ferry-%1.txt").arg(i)));
        // QFile::open creates no missing folders, so the folder has to come first; mkpath also
        // returns true when it already exists, which lets it run on each pass.
        ASSERT_TRUE(QDir().mkpath(files.filePath(QStringLiteral("notes"))));
        ASSERT_TRUE(note.open(QIODevice::WriteOnly));
        note.write(QStringLiteral("Ferry %1 leaves the north pier at ten.").arg(i).toUtf8());
    }
    const QString folder = files.filePath(QStringLiteral("notes"));

    std::unique_ptr<Program> shell = launch();
    ASSERT_FALSE(HasFailure());
    BrainViewModel* brains = shell->delegate().brains();
    ASSERT_NE(brains, nullptr);
    brains->addNewBrain();
    // A copy to edit: nothing is stored until saveBrain. The dereference relies on addNewBrain
    // having just set a selection.
    BrainItemNew draft = *brains->selectedBrain.get();
    draft.name = QStringLiteral("Harbour");
    draft.provider = QStringLiteral("Corvane");
    draft.model = modelPreference::bm25ModelId;
    ASSERT_TRUE(brains->saveBrain(draft).ok());
    // Kept by value, because the brain is selected again by this id in the next program.
    const QUuid harbour = brains->selectedBrain.get()->objectId;

    // The add starts, and the program goes before its run has ended.
    detach(brains->startIndexing({ folder }), QStringLiteral("The add the quit cuts short"));
    shell.reset();

    shell = launch();
    ASSERT_FALSE(HasFailure());
    brains = shell->delegate().brains();
    QWidget* window = program_over_home::shownMainWindow(*shell);
    ASSERT_NE(window, nullptr);
    brains->selectBrain(harbour);
    LumenoErrorItemView* card = program_over_home::shownActionBanner(window);
    ASSERT_NE(card, nullptr) << "the window says nothing of the add";
    // The banner names the folder that was handed over, by its last path part, and not the 60
    // files in it.
    EXPECT_EQ(card->message()->text(),
        QStringLiteral("Adding to Harbour was cut short when the program ended: notes was not added."));
    EXPECT_EQ(card->actionButton()->text(), QStringLiteral("Add them"));

    QTest::mouseClick(card->actionButton(), Qt::LeftButton);
    // An assertion, since the report is dereferenced right after. The wait also covers the end of
    // loading and the emptied list of interrupted adds.
    ASSERT_TRUE(processEventsUntil([&] {
        return brains->lastReport.get().has_value() && !brains->isLoading.get()
            && brains->fileAdds().interruptedAdds().isEmpty();
    }));
    EXPECT_EQ(brains->lastReport.get()->indexed, notes);
    EXPECT_TRUE(processEventsUntil([&] {
        // Searched afresh on each poll, so no pointer to a removed banner is kept. Banners without
        // a button do not count.
        for (LumenoErrorItemView* shown : window->findChildren<LumenoErrorItemView*>()) {
            if (shown->isVisible() && shown->actionButton()) {
                return false;
            }
        }
        return true;
    })) << "the banner goes with its click";

    // A launch after that has nothing to offer again.
    shell.reset();
    shell = launch();
    ASSERT_FALSE(HasFailure());
    EXPECT_TRUE(shell->delegate().brains()->fileAdds().interruptedAdds().isEmpty());
    // Plain errors may be listed here; only one that offers an action fails the test.
    for (const LumenoErrorItem& banner : shell->delegate().brains()->errorListView.get()) {
        EXPECT_TRUE(banner.actionTitle.isEmpty()) << banner.message.toStdString();
    }
}

} // namespace corvane::ui::interrupted_add_route_test
