#include "foundation/UserDefaults.h"
#include "onboarding/OnboardingNavigation.h"
#include "redaction/DataSensitivity.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

using namespace corvane;
using namespace corvane::onboarding;

namespace {

using enum BoardingPageNFEnum;

// The road alone, over a store and two switches the test holds: whether the sensitivity level was
// chosen before, and whether the private mode would walk the on-device pages.
class OnboardingPageWalkTest : public ::testing::Test
{
protected:
    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    bool onDevice = false;
    int completions = 0;

    std::unique_ptr<OnboardingNavigation> makeNavigation(bool levelChosenBefore)
    {
        defaults->setValue(DataSensitivityStore::explicitKey, levelChosenBefore);
        return std::make_unique<OnboardingNavigation>(
            *defaults, [this] { return onDevice; }, [this] { ++completions; });
    }
};

// Forward and back over the numbered pages skip the sensitivity page once a level was chosen,
// leave the numbered path by the page graph, and end the onboarding only where the graph ends.
TEST_F(OnboardingPageWalkTest, StepsOverSkippedPagesAndEndsOnlyPastTheLastPage)
{
    struct Case
    {
        bool levelChosen;
        BoardingPageNFEnum from;
        int offset;
        BoardingPageNFEnum to;
        int completions;
    };
    const Case cases[] = {
        { false, welcomePage, 1, dataSensitivityPage, 0 },
        { true, welcomePage, 1, iCloudStoragePage, 0 },
        { true, iCloudStoragePage, -1, welcomePage, 0 },
        { false, iCloudStoragePage, -1, dataSensitivityPage, 0 },
        // Nothing before the first page, and Back there never ends the onboarding.
        { false, welcomePage, -1, welcomePage, 0 },
        // Past the numbered path the graph leads on.
        { true, iCloudStoragePage, 1, meetDuzevAriziPage, 0 },
        { false, askBrainPage, -1, privacyModePage, 0 },
        { false, privacyModePage, 1, askBrainPage, 0 },
        // The closing page has nowhere further to go: the onboarding completes, once per press.
        { false, completionPage, 1, completionPage, 1 },
        { false, completionPage, -1, browserPermissionPage, 0 },
    };
    for (const Case& c : cases) {
        completions = 0;
        const std::unique_ptr<OnboardingNavigation> navigation = makeNavigation(c.levelChosen);
        navigation->goToPage(c.from);
        navigation->moveToAdjacentPage(c.offset);
        EXPECT_EQ(navigation->currentPage.get(), c.to) << int(c.from) << " by " << c.offset;
        EXPECT_EQ(completions, c.completions) << int(c.from) << " by " << c.offset;
    }
}

// The page that follows is read from the list as it stands when asked: choosing the level on its
// page takes that page off the path, and the step count keeps it so the total does not shrink.
TEST_F(OnboardingPageWalkTest, TheRoadFollowsChoicesMadeOnTheWay)
{
    const std::unique_ptr<OnboardingNavigation> navigation = makeNavigation(false);
    navigation->goToPage(dataSensitivityPage);
    EXPECT_EQ(navigation->pageAfterCurrent(), iCloudStoragePage);
    const qsizetype before = navigation->roadPages().size();

    defaults->setValue(DataSensitivityStore::explicitKey, true);
    EXPECT_EQ(navigation->visiblePages(), (QList { welcomePage, iCloudStoragePage }));
    EXPECT_EQ(navigation->roadPages().size(), before);
    EXPECT_EQ(navigation->stepLabel(iCloudStoragePage), u"Step 3 of 14"_qs);

    // The on-device pages join the road whenever the private mode would take them, and leave it
    // again when it would not.
    onDevice = true;
    EXPECT_EQ(navigation->stepLabel(deviceCheckPage), u"Step 11 of 17"_qs);
    onDevice = false;
    EXPECT_EQ(navigation->stepLabel(deviceCheckPage), u"Setup"_qs);
    EXPECT_EQ(navigation->roadPages().size(), before);
}

} // namespace
