#include "ui/shell/ApplicationShell.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"
#include "app/AppDelegate.h"
#include "brain/BrainItemHub.h"
#include "onboarding/OnboardingState.h"
#include "platform/desktop/PlatformServices.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"
#include "ui/onboarding/BoardingNewDesignNF.h"
#include "ui/onboarding/BoardingUserRoleNF.h"
#include "ui/onboarding/brain/BoardingTryWithFileNF.h"
#include "ui/onboarding/brain/BoardingcreateBrainView.h"
#include "ui/onboarding/brain/BrainDemoParts.h"
#include "ui/onboarding/kit/OnboardingKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui {
namespace ui_shell_onboarding_brain_road_test {

using async_test::processEventsUntil;
using corvane::onboarding::BoardingPageNFEnum;
using namespace corvane::ui::onboarding;

/// The program over a temporary home: its onboarding window's brain pages index a real file into
/// a real brain of the program's store.
class OnboardingBrainRoadTest : public ::testing::Test
{
protected:
    OnboardingBrainRoadTest()
        : doubles(makeTestPlatformServices())
    { }

    BoardingNewDesignNF* container(ApplicationShell& shell)
    {
        QWidget* window = shell.windows().window(onboardingWindowSlot);
        return window ? window->findChild<BoardingNewDesignNF*>() : nullptr;
    }

    template<typename Page> Page* shownPage(ApplicationShell& shell)
    {
        BoardingNewDesignNF* root = container(shell);
        return root ? qobject_cast<Page*>(root->currentPageView()) : nullptr;
    }

    QTemporaryDir home;
    QTemporaryDir files;
    test::ScriptedServer server;
    TestPlatformServices doubles;
};

TEST_F(OnboardingBrainRoadTest, AFileDroppedOnTheCreateBrainPageIsIndexedIntoTheOnboardingBrain)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    ApplicationShell shell(*application, program_over_home::environment(home, doubles.services, server.baseUrl()));
    shell.start();
    ASSERT_TRUE(processEventsUntil([&] { return container(shell) != nullptr; }));
    // The window test walks the road up to here; this one starts at the brain page.
    container(shell)->state().currentPage.set(BoardingPageNFEnum::createBrainPage);
    ASSERT_TRUE(processEventsUntil([&] { return shownPage<BoardingcreateBrainView>(shell) != nullptr; }));
    BoardingcreateBrainView* create = shownPage<BoardingcreateBrainView>(shell);

    const QString path = files.filePath(u"harbour-notes.txt"_qs);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("The harbour opens at six. Ferries leave every hour from the north pier.");
    file.close();
    QMimeData data;
    data.setUrls({ QUrl::fromLocalFile(path), QUrl(u"https://example.com/"_qs) });
    const QPoint at = create->dropZone()->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(create->dropZone(), &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(create->dropZone(), &drop);

    // The brain is in the program's store, and its file is indexed there.
    StoreContext& context = shell.delegate().stores().main().viewContext();
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context);
    ASSERT_TRUE(brains);
    const auto mine = std::find_if(
        brains->begin(), brains->end(), [](const BrainItemNew& brain) { return brain.name == u"My Brain"_qs; });
    ASSERT_NE(mine, brains->end());
    ASSERT_TRUE(processEventsUntil([&] {
        return create->rowViews().size() == 1 && create->rowViews().first()->statusShown() == u"Indexed"_qs
            && !create->indexingSummary()->isVisible();
    }));
    EXPECT_EQ(create->rowViews().first()->row().title, u"harbour-notes.txt"_qs);
    EXPECT_EQ(create->rowViews().first()->row().subtitle, u"TXT \u00B7 Added just now"_qs);
    EXPECT_TRUE(processEventsUntil([&] { return container(shell)->state().brainChunkCount.get() >= 1; }))
        << "the brain's full-text store holds the file's text";
    EXPECT_TRUE(create->createButton()->isEnabled());
    // The folder is this test's own to make: run alone, no other test has made it.
    const QString artifacts = QCoreApplication::applicationDirPath() + u"/artifacts/onboarding"_qs;
    ASSERT_TRUE(QDir().mkpath(artifacts));
    EXPECT_TRUE(container(shell)->grab().save(artifacts + u"/program-create-brain.png"_qs));

    QTest::mouseClick(create->createButton(), Qt::LeftButton);
    ASSERT_TRUE(processEventsUntil([&] { return shownPage<BoardingTryWithFileNF>(shell) != nullptr; }));
    BoardingTryWithFileNF* tryPage = shownPage<BoardingTryWithFileNF>(shell);
    EXPECT_EQ(tryPage->brainNameLabel()->text(), u"My Brain"_qs);
}

} // namespace ui_shell_onboarding_brain_road_test
} // namespace corvane::ui
