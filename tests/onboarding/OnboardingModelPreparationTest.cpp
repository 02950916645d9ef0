#include "testing/OnboardingFixture.h"

#include "onboarding/OnboardingChoices.h"
#include "onboarding/OnboardingDevice.h"
#include "onboarding/OnboardingModelChoice.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;

namespace {

// The model step alone, over the runtime and the stores of the onboarding fixture, with no page
// to move: what a second Install asks of the runtime.
struct ModelStep
{
    OnboardingStores stores;
    OnboardingChoices choices { stores.host, *stores.defaults, stores.sensitivity };
    OnboardingDevice device { stores.host, [] {
                                 return deviceFacts(16);
                             } };
    OnboardingModelChoice modelChoice { stores.models, *stores.defaults, stores.synced, false, device, choices,
        stores.handOver };
};

// A model that loads or is loaded is not loaded again; one that failed, or that the runtime lost,
// is tried again, and the shown progress starts over on every ask.
TEST(OnboardingModelPreparationTest, ASecondAskLoadsAgainOnlyWhereTheFirstLoadIsNotUnderWay)
{
    struct Case
    {
        OfflineModelState after;
        qsizetype loads;
    };
    const Case cases[] = {
        { OfflineModelState::loading, 1 },
        { OfflineModelState::loaded, 1 },
        { OfflineModelState::error, 2 },
        { OfflineModelState::notDownloaded, 2 },
    };
    for (const Case& c : cases) {
        ModelStep step;
        OnboardingModelChoice& choice = step.modelChoice;
        ASSERT_EQ(choice.selectedLocalModelId.get(), u"qwen3.5:2b"_qs);
        choice.prepareSelectedModel();
        choice.handleModelLoadProgress(u"qwen3.5:2b"_qs, 0.5);
        step.stores.models.setState(u"qwen3.5:2b"_qs, c.after);
        choice.prepareSelectedModel();
        EXPECT_EQ(step.stores.models.loads.size(), c.loads) << int(c.after);
        EXPECT_EQ(choice.mlxModelLoadProgress.get(), 0.0) << int(c.after);
        EXPECT_TRUE(choice.localModelPreparationStarted.get());
    }
}

// Choosing another model while the first still loads loads the new one; without a model the
// catalogue has, nothing is asked and nothing reads as started.
TEST(OnboardingModelPreparationTest, AnotherModelLoadsAtOnceAndNoModelAsksNothing)
{
    ModelStep step;
    step.modelChoice.prepareSelectedModel();
    step.modelChoice.selectedLocalModelId.set(u"qwen3:4b"_qs);
    step.modelChoice.prepareSelectedModel();
    EXPECT_EQ(step.stores.models.loads, (QStringList { u"qwen3.5:2b"_qs, u"qwen3:4b"_qs }));

    ModelStep none;
    none.modelChoice.selectedLocalModelId.set(u"no-such-model"_qs);
    EXPECT_EQ(none.modelChoice.selectedLocalModel(), std::nullopt);
    none.modelChoice.prepareSelectedModel();
    EXPECT_TRUE(none.stores.models.loads.isEmpty());
    EXPECT_FALSE(none.modelChoice.localModelPreparationStarted.get());
}

} // namespace
