#include "testing/OnboardingFixture.h"

#include "ai/factory/FeatureModelStorage.h"
#include "vocabulary/AIProviderEnum.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;

namespace {

using enum BoardingPageNFEnum;

class OnboardingNavigationTest : public ::testing::Test
{
protected:
    OnboardingStores stores;
    std::unique_ptr<OnboardingState> state = stores.makeState();

    void show(BoardingPageNFEnum page)
    {
        // Pages off the numbered path are reached by operations of later topics; a test puts the
        // state there directly.
        state->navigation().currentPage.set(page);
    }
};

// Every page the user walks through is counted, from the welcome page to the closing one: the
// step counter never says "Step 2 of 2" with ten pages still to come.
TEST_F(OnboardingNavigationTest, StepLabelsCountEveryPageOfTheRoad)
{
    EXPECT_EQ(state->navigation().visiblePages(), (QList { welcomePage, dataSensitivityPage, iCloudStoragePage }));
    const QList<BoardingPageNFEnum> road { welcomePage, dataSensitivityPage, iCloudStoragePage, meetDuzevAriziPage,
        userRolePage, testimonialsPage, seeInActionPage, createBrainPage, tryWithYourFilePage, privacyModePage,
        askBrainPage, superCommandPage, browserPermissionPage, completionPage };
    EXPECT_EQ(state->navigation().roadPages(), road);
    EXPECT_EQ(state->navigation().stepLabel(welcomePage), u"Step 1 of 14"_qs);
    EXPECT_EQ(state->navigation().stepLabel(iCloudStoragePage), u"Step 3 of 14"_qs);
    EXPECT_EQ(state->navigation().stepLabel(askBrainPage), u"Step 11 of 14"_qs);
    EXPECT_EQ(state->navigation().stepLabel(completionPage), u"Step 14 of 14"_qs);
    EXPECT_EQ(state->navigation().stepLabel(deviceCheckPage), u"Setup"_qs) << "no on-device pages on this machine";

    // Where the private mode runs on the device, its three pages come after the mode page while
    // it is the mode chosen.
    stores.host.privateModeSupported = true;
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    EXPECT_EQ(state->navigation().stepLabel(deviceCheckPage), u"Step 11 of 17"_qs);
    EXPECT_EQ(state->navigation().stepLabel(localModelDownloadPage), u"Step 13 of 17"_qs);
    EXPECT_EQ(state->navigation().stepLabel(askBrainPage), u"Step 14 of 17"_qs);
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    EXPECT_EQ(state->navigation().stepLabel(askBrainPage), u"Step 11 of 14"_qs);

    // Choosing a sensitivity on its page keeps the page counted; one chosen before this
    // onboarding began leaves it off the road.
    stores.sensitivity.apply(DataSensitivityLevel::general, u"preferences"_qs);
    EXPECT_EQ(state->navigation().visiblePages(), (QList { welcomePage, iCloudStoragePage }));
    EXPECT_EQ(state->navigation().stepLabel(iCloudStoragePage), u"Step 3 of 14"_qs);
    const std::unique_ptr<OnboardingState> later = stores.makeState();
    later->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    EXPECT_EQ(later->navigation().stepLabel(iCloudStoragePage), u"Step 2 of 13"_qs);
    EXPECT_EQ(later->navigation().stepLabel(dataSensitivityPage), u"Setup"_qs);
}

TEST_F(OnboardingNavigationTest, TheFirstRunWalksWelcomeSensitivityStorageThenGoesOnToTheBrain)
{
    state->navigation().previousPage();
    EXPECT_EQ(state->navigation().currentPage.get(), welcomePage) << "Back on the first page does nothing";

    state->nextPage();
    EXPECT_EQ(state->navigation().currentPage.get(), dataSensitivityPage);
    // Continuing applies the level, which takes this page off the list: the storage page still follows.
    state->nextPage();
    EXPECT_EQ(state->navigation().currentPage.get(), iCloudStoragePage);
    EXPECT_TRUE(stores.defaults->boolValue(DataSensitivityStore::explicitKey));
    state->navigation().previousPage();
    EXPECT_EQ(state->navigation().currentPage.get(), welcomePage) << "the sensitivity page has left the path";

    state->nextPage();
    EXPECT_EQ(state->navigation().currentPage.get(), iCloudStoragePage);
    // The last numbered page leads on into the rest of the road, and back again.
    state->nextPage();
    EXPECT_EQ(state->navigation().currentPage.get(), meetDuzevAriziPage);
    EXPECT_TRUE(stores.host.calls.isEmpty()) << "leaving the numbered path completes nothing";
    state->navigation().previousPage();
    EXPECT_EQ(state->navigation().currentPage.get(), iCloudStoragePage);
}

TEST_F(OnboardingNavigationTest, TheWholeRoadRunsFromWelcomeToTheClosingPageWithoutFallingBack)
{
    // Every page's own Next, as its forward button calls it; the brain page goes on without
    // sources by its skip, and hybrid mode takes the privacy step straight to the ask page.
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    QList<BoardingPageNFEnum> walked { state->navigation().currentPage.get() };
    while (stores.host.calls.isEmpty() && walked.size() < 30) {
        if (state->navigation().currentPage.get() == createBrainPage) {
            state->skipCreateBrainStep();
        } else {
            state->nextPage();
        }
        if (stores.host.calls.isEmpty()) {
            walked.append(state->navigation().currentPage.get());
        }
    }
    EXPECT_EQ(walked,
        (QList { welcomePage, dataSensitivityPage, iCloudStoragePage, meetDuzevAriziPage, userRolePage,
            testimonialsPage, seeInActionPage, createBrainPage, tryWithYourFilePage, privacyModePage, askBrainPage,
            superCommandPage, browserPermissionPage, completionPage }));
    EXPECT_EQ(stores.host.calls, (QStringList { u"demoBrain"_qs, u"close"_qs, u"openMainWindow"_qs }));
    // A second click while the window closes does not complete twice.
    state->nextPage();
    EXPECT_EQ(stores.host.calls.size(), 3);
}

// A page with nothing to show gives way in the direction the user was going, and from then on
// the road, its count and both neighbours' Back and Next go past it.
TEST_F(OnboardingNavigationTest, APagePassedOverGivesWayAndLeavesTheRoad)
{
    OnboardingNavigation& road = state->navigation();
    show(userRolePage);
    road.moveToAdjacentPage(1);
    ASSERT_EQ(road.currentPage.get(), testimonialsPage);
    road.passOver(testimonialsPage);
    EXPECT_EQ(road.currentPage.get(), seeInActionPage) << "forward, as the user went";
    road.previousPage();
    EXPECT_EQ(road.currentPage.get(), userRolePage);
    road.moveToAdjacentPage(1);
    EXPECT_EQ(road.currentPage.get(), seeInActionPage);
    EXPECT_FALSE(road.roadPages().contains(testimonialsPage));
    EXPECT_EQ(road.stepLabel(createBrainPage), u"Step 7 of 13"_qs);

    // Met going back, it gives way backwards: Back is never sent forward again.
    const std::unique_ptr<OnboardingState> other = stores.makeState();
    OnboardingNavigation& back = other->navigation();
    back.currentPage.set(seeInActionPage);
    back.previousPage();
    ASSERT_EQ(back.currentPage.get(), testimonialsPage);
    back.passOver(testimonialsPage);
    EXPECT_EQ(back.currentPage.get(), userRolePage);
}

TEST_F(OnboardingNavigationTest, EveryPageOffThePathFollowsItsGraphRowAndNoneFallsBackToWelcome)
{
    const QList<BoardingPageNFEnum> numbered { welcomePage, dataSensitivityPage, iCloudStoragePage };
    // Forward actions of their own, checked by the choice tests and (creating the brain) the brain
    // page tests.
    const QList<BoardingPageNFEnum> ownNext { privacyModePage, completionPage, createBrainPage };
    for (const OnboardingPageLink& link : onboardingPageGraph()) {
        if (numbered.contains(link.page)) {
            continue;
        }
        SCOPED_TRACE(rawValue(link.page));
        ASSERT_TRUE(link.back.has_value()) << "every page off the path has a way back";
        EXPECT_NE(*link.back, welcomePage);
        show(link.page);
        state->navigation().previousPage();
        EXPECT_EQ(state->navigation().currentPage.get(), *link.back);
        EXPECT_TRUE(state->navigation().isPageChangeAnimated());
        if (ownNext.contains(link.page)) {
            continue;
        }
        show(link.page);
        state->nextPage();
        ASSERT_TRUE(link.next.has_value());
        EXPECT_EQ(state->navigation().currentPage.get(), *link.next);
        EXPECT_NE(state->navigation().currentPage.get(), welcomePage);
    }
    EXPECT_TRUE(stores.host.calls.isEmpty()) << "no page's Next or Back completed on the way";
}

TEST_F(OnboardingNavigationTest, TheGraphHasOneRowPerPageAndItsLinksReachEveryPage)
{
    ASSERT_EQ(onboardingPageGraph().size(), allOnboardingPages().size());
    // The numbered path, and the device check that the privacy step's private branch opens.
    QSet<BoardingPageNFEnum> reached { welcomePage, dataSensitivityPage, iCloudStoragePage, deviceCheckPage };
    for (const OnboardingPageLink& link : onboardingPageGraph()) {
        EXPECT_EQ(onboardingPageLink(link.page).page, link.page);
        if (link.next) {
            reached.insert(*link.next);
        }
    }
    for (BoardingPageNFEnum page : allOnboardingPages()) {
        EXPECT_TRUE(reached.contains(page)) << rawValue(page);
    }
}

TEST_F(OnboardingNavigationTest, ClosingPageCompletesAndTheRequestOpensTheChat)
{
    show(completionPage);
    state->nextPage();
    ASSERT_EQ(stores.host.mainWindows.size(), 1u);
    const OnboardingMainWindowRequest& request = stores.host.mainWindows.front();
    EXPECT_EQ(request.segmentIcon, u"chat"_qs);
    EXPECT_EQ(request.selectedContent, u"file"_qs);
    EXPECT_EQ(request.initialSourceTab, u"All"_qs);
    EXPECT_EQ(request.temp, 0.5);
    EXPECT_TRUE(request.brainName.isEmpty());
}

TEST_F(OnboardingNavigationTest, CompletionSetsTheIntroductionFlagsBeforeTheWindowCloses)
{
    bool flagsAtClose = false;
    stores.host.onClose = [this, &flagsAtClose] {
        flagsAtClose = stores.defaults->boolValue(OnboardingCompletion::pendingIntroductionKey)
            && stores.defaults->boolValue(OnboardingCompletion::introductionHandledKey);
    };
    state->skipAction();
    EXPECT_TRUE(flagsAtClose);
}

TEST(OnboardingPagesTest, RawValuesParseStrictly)
{
    EXPECT_EQ(onboardingPageFromRaw(16), meetDuzevAriziPage);
    EXPECT_EQ(onboardingPageFromRaw(1), std::nullopt);
    EXPECT_EQ(onboardingPageFromRaw(17), seeInActionPage);
    EXPECT_EQ(onboardingPageFromRaw(18), testimonialsPage);
    EXPECT_EQ(onboardingPageFromRaw(19), std::nullopt);
    EXPECT_EQ(onboardingStorageOptionFromRaw(u"icloud"_qs), OnboardingStorageOption::icloud);
    EXPECT_EQ(onboardingStorageOptionFromRaw(u"iCloud"_qs), std::nullopt);
    EXPECT_EQ(onboardingPrivacyModeFromRaw(u"private"_qs), OnboardingPrivacyMode::privateMode);
    EXPECT_EQ(onboardingPrivacyModeFromRaw(u"Hybrid"_qs), std::nullopt);
}

} // namespace
