#include "testing/OnboardingFixture.h"

#include "ai/ProviderTestSupport.h"
#include "ai/factory/FeatureModelStorage.h"
#include "brain/indexing/IndexingHub.h"
#include "onboarding/OnboardingChatModel.h"
#include "onboarding/OnboardingChoices.h"
#include "onboarding/OnboardingDevice.h"
#include "onboarding/OnboardingModelChoice.h"
#include "testing/AsyncTestSupport.h"
#include "vocabulary/AIProviderEnum.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;

namespace {

// The chat model alone, before the privacy choice: only a provider at this computer's own address
// may take a question, and every saved choice is looked at again.
TEST(OnboardingChatModelTest, OnlyAProviderAtALoopbackAddressAnswersBeforeThePrivacyChoice)
{
    OnboardingStores stores;
    test::ProviderFixtureBase ai;
    QUrl endpoint = ai.server.url(u"/v1/chat/completions"_qs);
    stores.host.noProviders.provider = [&] {
        auto provider = ai.provider(AIProviderEnum::lmStudio, u"llama"_qs);
        provider->m_endpoint = endpoint;
        return provider;
    };
    OnboardingChoices choices { stores.host, *stores.defaults, stores.sensitivity };
    OnboardingDevice device { stores.host, [] {
                                 return deviceFacts(16);
                             } };
    OnboardingModelChoice modelChoice { stores.models, *stores.defaults, stores.synced, false, device, choices,
        stores.handOver };
    OnboardingChatModel chatModel { stores.host, *stores.defaults, stores.synced, false, choices, modelChoice };
    FeatureModelStorage storage(stores.synced, stores.defaults.get(), false);
    const std::vector<ModelPreference>& asked = stores.host.noProviders.preferences;

    const ModelPreference own { aiProvider::rawValue(AIProviderEnum::lmStudio), u"llama"_qs };
    storage.saveSelection(own, DataSensitivityStore::chatFeature);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return chatModel.chatProviderOnThisComputer(); }));
    EXPECT_EQ(chatModel.configuredChatPreference(), own) << "the user's own provider stands in for the on-device one";
    EXPECT_TRUE(chatModel.canAskQuestionsNow(true, true));
    EXPECT_FALSE(chatModel.canAskQuestionsNow(true, false));

    // The same kind of server on another computer is not this computer's once it was looked at.
    endpoint = QUrl(u"http://192.0.2.7:1234/v1/chat/completions"_qs);
    const ModelPreference remote { aiProvider::rawValue(AIProviderEnum::lmStudio), u"llama-big"_qs };
    storage.saveSelection(remote, DataSensitivityStore::chatFeature);
    ASSERT_TRUE(async_test::processEventsUntil([&] { return !asked.empty() && asked.back() == remote; }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(chatModel.chatProviderOnThisComputer());
    EXPECT_FALSE(chatModel.canAskQuestionsNow(true, true));

    // The indexing lock's record says nothing of the providers: it asks nothing.
    const std::size_t before = asked.size();
    stores.synced.setValue(brainBeingIndexedKey, u"brain"_qs);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), before);

    // A cloud service is elsewhere by definition: no provider is made to ask where it is.
    storage.saveSelection(ModelPreference { aiProvider::rawValue(AIProviderEnum::openAI), u"gpt-4o"_qs },
        DataSensitivityStore::chatFeature);
    QCoreApplication::processEvents();
    EXPECT_EQ(asked.size(), before);
    EXPECT_FALSE(chatModel.chatProviderOnThisComputer());
    EXPECT_FALSE(chatModel.canAskQuestionsNow(true, true));
}

} // namespace
