#include "ui/shell/ApplicationShell.h"
#include "ui/shell/OnboardingWindowOpening.h"
#include "ui/shell/StatusBarController.h"
#include "ui/shell/WindowSlots.h"

#include "ProgramOverHome.h"
#include "app/AppDelegate.h"
#include "brain/BrainItemHub.h"
#include "brain/DemoSupportBrain.h"
#include "brain/indexing/IndexingHub.h"
#include "onboarding/OnboardingState.h"
#include "platform/desktop/PlatformServices.h"
#include "redaction/DataSensitivity.h"
#include "store/ObjectStore.h"
#include "store/StoreStacks.h"
#include "support/AsyncTestSupport.h"
#include "support/ScriptedServer.h"
#include "ui/main/LumenoMainView.h"
#include "ui/onboarding/BoardingChoicePages.h"
#include "ui/onboarding/BoardingClosingPages.h"
#include "ui/onboarding/BoardingModelPages.h"
#include "ui/onboarding/BoardingNewDesignNF.h"
#include "ui/onboarding/BoardingWelcomPageNF.h"
#include "ui/onboarding/kit/BoardingButtons.h"
#include "ui/onboarding/kit/OnboardingKit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace corvane::ui {
namespace {

using async_test::processEventsUntil;
using namespace corvane::ui::onboarding;

QString onboardingArtifact(const QString& name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/artifacts/onboarding");
    QDir().mkpath(folder);
    return folder + u'/' + name;
}

/// The program over a temporary home, the platform doubles, and the maker's support pages served
/// by the scripted server.
class OnboardingWindowTest : public ::testing::Test
{
protected:
    OnboardingWindowTest()
        : doubles(makeTestPlatformServices())
    {
        // One page answers; the other two are missing and still become web files.
        test::ScriptedResponse page;
        page.headers = { { "Content-Type", "text/html; charset=utf-8" } };
        page.body = "<html><head><title>Apple Notes</title></head><body>Connect your notes.</body></html>";
        server.on("GET", QStringLiteral("/articles/connecting-apple-notes"), page);
    }

    AppEnvironment environment()
    {
        AppEnvironment e = program_over_home::environment(home, doubles.services, server.baseUrl());
        e.defaults->setValue(AppDelegate::demoSupportHostKey, server.baseUrl().toString());
        return e;
    }

    QWidget* onboardingWindow(ApplicationShell& shell) { return shell.windows().window(onboardingWindowSlot); }

    BoardingNewDesignNF* container(ApplicationShell& shell)
    {
        QWidget* window = onboardingWindow(shell);
        return window ? window->findChild<BoardingNewDesignNF*>() : nullptr;
    }

    /// Starts the program on its first launch and waits for the welcome page; the onboarding's
    /// state, or null when the page did not come.
    corvane::onboarding::OnboardingState* startFirstLaunch(ApplicationShell& shell)
    {
        shell.start();
        if (!processEventsUntil([&] { return currentPage<BoardingWelcomPageNF>(shell) != nullptr; })) {
            return nullptr;
        }
        return &container(shell)->state();
    }

    /// Waits for `Page` in the program's onboarding window and keeps its picture.
    template<typename Page> Page* reach(ApplicationShell& shell, const QString& screenshot = {})
    {
        if (!processEventsUntil([&] {
                BoardingNewDesignNF* shown = container(shell);
                return shown && qobject_cast<Page*>(shown->currentPageView())
                    && !shown->currentPageView()->graphicsEffect();
            })) {
            return nullptr;
        }
        if (!screenshot.isEmpty()) {
            EXPECT_TRUE(onboardingWindow(shell)->grab().save(onboardingArtifact(screenshot + QStringLiteral(".png"))));
        }
        return currentPage<Page>(shell);
    }

    template<typename Page> Page* currentPage(ApplicationShell& shell)
    {
        QWidget* window = onboardingWindow(shell);
        auto* container = window ? window->findChild<BoardingNewDesignNF*>() : nullptr;
        return container ? qobject_cast<Page*>(container->currentPageView()) : nullptr;
    }

    QTemporaryDir home;
    test::ScriptedServer server;
    TestPlatformServices doubles;
};

void clickOnboarding(QWidget* widget)
{
    ASSERT_NE(widget, nullptr);
    ASSERT_TRUE(widget->isVisible());
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

TEST_F(OnboardingWindowTest, TheFirstLaunchIsOnboardedIntoTheMainWindowWithTheExampleBrain)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ASSERT_NE(application, nullptr);
    ApplicationShell shell(*application, environment());
    QSignalSpy demoFinished(&shell.delegate(), &AppDelegate::demoSupportBrainFinished);
    shell.start();
    ASSERT_TRUE(processEventsUntil([&] { return currentPage<BoardingWelcomPageNF>(shell) != nullptr; }));
    QWidget* window = onboardingWindow(shell);
    ASSERT_TRUE(window->isVisible());
    EXPECT_LE(window->width(), 1280);
    EXPECT_LE(window->height(), 720);
    EXPECT_TRUE(window->grab().save(onboardingArtifact(QStringLiteral("first-launch.png"))));

    clickOnboarding(currentPage<BoardingWelcomPageNF>(shell)->continueButton());
    ASSERT_TRUE(processEventsUntil([&] { return currentPage<BoardingDataSensitivityNF>(shell) != nullptr; }));
    auto* sensitivity = currentPage<BoardingDataSensitivityNF>(shell);
    clickOnboarding(sensitivity->row(DataSensitivityLevel::general));
    clickOnboarding(sensitivity->continueButton());
    ASSERT_TRUE(processEventsUntil([&] { return currentPage<BoardingICloudStorageNF>(shell) != nullptr; }));
    const UserDefaults& defaults = *shell.delegate().environment().defaults;
    EXPECT_EQ(defaults.stringValue(DataSensitivityStore::levelKey), u"general"_qs);
    clickOnboarding(currentPage<BoardingICloudStorageNF>(shell)->continueButton());

    // The onboarding window goes, the main window opens on the chat.
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* main = shell.windows().window(WindowSlots::mainWindow);
        return main && main->isVisible() && main->findChild<LumenoMainView*>();
    }));
    EXPECT_FALSE(shell.windows().isWindowVisible(onboardingWindowSlot));
    // The main window opened after the onboarding, on the chat, is where the assistant introduces
    // itself: the pending introduction is taken.
    ASSERT_TRUE(processEventsUntil([&] { return !defaults.contains(u"pendingAssistantIntroductionV1"_qs); }));
    EXPECT_TRUE(defaults.boolValue(u"assistantIntroHandledV1"_qs));
    EXPECT_TRUE(defaults.boolValue(u"brainStorage"_qs) == false);

    // The example brain finishes after the window has gone: its pages are saved (the flag says
    // so only then) and its indexing runs.
    ASSERT_TRUE(processEventsUntil([&] { return defaults.boolValue(AppDelegate::demoSupportBrainCreatedKey); }));
    StoreContext& context = shell.delegate().stores().main().viewContext();
    Result<QList<BrainItemNew>> brains = BrainItemHub::getBrainItems(context);
    ASSERT_TRUE(brains);
    const auto demo = std::find_if(brains->begin(), brains->end(),
        [](const BrainItemNew& brain) { return brain.name == DemoSupportBrain::name(); });
    ASSERT_NE(demo, brains->end());
    EXPECT_EQ(demo->model, modelPreference::bm25ModelId);
    ASSERT_TRUE(processEventsUntil([&] {
        int asked = 0;
        for (const test::RecordedRequest& request : server.requests()) {
            asked += request.path.startsWith(u"/articles/"_qs) ? 1 : 0;
        }
        return asked >= 3;
    })) << "every support page was asked for";
    ASSERT_TRUE(processEventsUntil([&] { return demoFinished.count() > 0; }));
    EXPECT_TRUE(demoFinished.first().first().toBool()) << "the run started and ended";
}

TEST_F(OnboardingWindowTest, TheLongerRoadIsWalkedPageByPageToTheMainWindow)
{
    using corvane::onboarding::BoardingPageNFEnum;
    ApplicationShell shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    corvane::onboarding::OnboardingState& state = *started;

    // The pages past the numbered path, in the program's own window: the road's first page is
    // put on screen, every later one is reached by its buttons (or, on the pages of the brain
    // demo, by the state's own Next).
    state.currentPage.set(BoardingPageNFEnum::meetDuzevAriziPage);
    auto* meet = reach<BoardingMeetDuzevAriziNF>(shell, QStringLiteral("road-meet"));
    ASSERT_NE(meet, nullptr);
    clickOnboarding(meet->continueButton());
    ASSERT_TRUE(processEventsUntil([&] { return state.currentPage.get() == BoardingPageNFEnum::userRolePage; }));
    for (BoardingPageNFEnum demoPage : { BoardingPageNFEnum::userRolePage, BoardingPageNFEnum::createBrainPage,
             BoardingPageNFEnum::tryWithYourFilePage }) {
        ASSERT_EQ(state.currentPage.get(), demoPage);
        // The create-brain page goes on by its own Next only with sources; without, it is skipped.
        if (demoPage == BoardingPageNFEnum::createBrainPage) {
            state.skipCreateBrainStep();
        } else {
            state.nextPage();
        }
    }
    auto* privacy = reach<BoardingPrivacyModeNF>(shell, QStringLiteral("road-privacy-mode"));
    ASSERT_NE(privacy, nullptr);
    clickOnboarding(privacy->card(corvane::onboarding::OnboardingPrivacyMode::privateMode));
    EXPECT_TRUE(privacy->isWarningShown()) << "no on-device engine is installed here";
    clickOnboarding(privacy->continueButton());
    ASSERT_TRUE(processEventsUntil([&] { return state.currentPage.get() == BoardingPageNFEnum::askBrainPage; }));
    EXPECT_EQ(state.selectedPrivacyMode.get(), corvane::onboarding::OnboardingPrivacyMode::hybrid);
    state.nextPage();
    auto* access = reach<BoardingTextAndImageViewNF>(shell, QStringLiteral("road-super-command"));
    ASSERT_NE(access, nullptr);
    clickOnboarding(access->bottomView()->laterButton());
    auto* browser = reach<BoardingBrowserPermissionNF>(shell, QStringLiteral("road-browser-permission"));
    ASSERT_NE(browser, nullptr);
    EXPECT_FALSE(browser->toggle()->isEnabled()) << "no desktop here can read the browser's address";
    const UserDefaults& defaults = *shell.delegate().environment().defaults;
    const QString browserKey = corvane::onboarding::OnboardingState::browserURLReadingKey;
    const bool storedBefore = defaults.contains(browserKey);
    clickOnboarding(browser->skipButton());
    EXPECT_EQ(defaults.contains(browserKey), storedBefore) << "the stored choice is untouched";
    EXPECT_TRUE(defaults.boolValue(browserKey, true));
    auto* completion = reach<BoardingCompletionNF>(shell);
    ASSERT_NE(completion, nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return completion->textOpacity() == 1.0; }));
    EXPECT_TRUE(onboardingWindow(shell)->grab().save(onboardingArtifact(QStringLiteral("road-completion.png"))));
    clickOnboarding(completion->proceedButton());
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* main = shell.windows().window(WindowSlots::mainWindow);
        return main && main->isVisible() && main->findChild<LumenoMainView*>();
    }));
    EXPECT_FALSE(shell.windows().isWindowVisible(onboardingWindowSlot));
}

TEST_F(OnboardingWindowTest, TheOnDeviceBranchRunsOverTheProgramsRuntime)
{
    using corvane::onboarding::BoardingPageNFEnum;
    ApplicationShell shell(*qobject_cast<QApplication*>(QCoreApplication::instance()), environment());
    corvane::onboarding::OnboardingState* started = startFirstLaunch(shell);
    ASSERT_NE(started, nullptr);
    corvane::onboarding::OnboardingState& state = *started;
    state.currentPage.set(BoardingPageNFEnum::deviceCheckPage);
    auto* device = reach<BoardingDeviceCheckNF>(shell, QStringLiteral("road-device-check"));
    ASSERT_NE(device, nullptr);
    clickOnboarding(device->chooseButton());
    auto* choice = reach<BoardingLocalModelChoiceNF>(shell, QStringLiteral("road-local-model-choice"));
    ASSERT_NE(choice, nullptr);
    EXPECT_EQ(choice->cards().size(), 3) << "the program's catalogue has the three models";
    clickOnboarding(choice->installButton());
    auto* download = reach<BoardingLocalModelDownloadNF>(shell);
    ASSERT_NE(download, nullptr);
    // No engine is installed here: the load fails and the page says so, without trapping the user.
    ASSERT_TRUE(processEventsUntil([&] { return download->statusLine()->text().startsWith(u"We hit a snag"_qs); }))
        << download->statusLine()->text().toStdString();
    EXPECT_TRUE(
        onboardingWindow(shell)->grab().save(onboardingArtifact(QStringLiteral("road-local-model-download.png"))));
    clickOnboarding(download->goNowButton());
    ASSERT_TRUE(processEventsUntil([&] { return state.currentPage.get() == BoardingPageNFEnum::askBrainPage; }));
}

// Where the desktop has no status area (as on the offscreen display), the first launch shows the
// onboarding alone; closed before its end, it gives way to the main window so that the program
// stays reachable.
TEST_F(OnboardingWindowTest, WithoutAStatusAreaTheMainWindowWaitsForTheOnboarding)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    ApplicationShell shell(*application, environment());
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    ASSERT_NE(startFirstLaunch(shell), nullptr);
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && shell.statusBar(); }));
    ASSERT_FALSE(shell.statusBar()->isTrayAvailable());
    QTest::qWait(300);
    EXPECT_TRUE(onboardingWindow(shell)->isVisible());
    EXPECT_FALSE(shell.windows().isWindowVisible(WindowSlots::mainWindow));

    onboardingWindow(shell)->close();
    ASSERT_TRUE(processEventsUntil([&] { return shell.windows().isWindowVisible(WindowSlots::mainWindow); }));
}

TEST_F(OnboardingWindowTest, ALaterLaunchOpensNoOnboarding)
{
    auto* application = qobject_cast<QApplication*>(QCoreApplication::instance());
    AppEnvironment e = environment();
    e.defaults->setValue(u"alreadyInstalled"_qs, true);
    ApplicationShell shell(*application, std::move(e));
    QSignalSpy launched(&shell.delegate(), &AppDelegate::didFinishLaunching);
    QSignalSpy jobs(&shell.delegate(), &AppDelegate::launchJobsFinished);
    shell.start();
    ASSERT_TRUE(processEventsUntil([&] { return launched.count() > 0 && jobs.count() > 0; }));
    // The program opens as it always did: the main window when asked, and no onboarding.
    shell.showMainWindow();
    ASSERT_TRUE(processEventsUntil([&] {
        QWidget* main = shell.windows().window(WindowSlots::mainWindow);
        return main && main->isVisible() && main->findChild<LumenoMainView*>();
    }));
    EXPECT_EQ(onboardingWindow(shell), nullptr);
}

} // namespace
} // namespace corvane::ui
