/*
 * Checks what a new onboarding preselects from the machine and the saved settings, and what its
 * steps write back when the user goes on. A test prepares an OnboardingStores first and calls
 * makeState after that, because the state takes its starting choices from the stores as it is
 * built. Steps are then driven by setting currentPage and a selection directly and calling a
 * method that moves the page on. Results are read from the state and from the same stores, so
 * several states over one OnboardingStores act as onboardings that follow one another.
 */
#include "testing/OnboardingFixture.h"

#include "ai/factory/FeatureModelStorage.h"
#include "vocabulary/AIProviderEnum.h"

#include <gtest/gtest.h>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;

namespace {

using enum BoardingPageNFEnum;

TEST(OnboardingStateTest, DefaultModelFollowsTheMemoryThresholds)
{
    struct Case
    {
        double gib;
        const char* model;
    };
    // Each threshold is tried just below and exactly on its value: 11.99 GiB still gives the 1b
    // model and 12 already the 2b one, 19.99 keeps that and 20 moves on to the 4b one.
    for (const Case& c : { Case { 8, "llama3.2:1b" }, Case { 11.99, "llama3.2:1b" }, Case { 12, "qwen3.5:2b" },
             Case { 19.99, "qwen3.5:2b" }, Case { 20, "qwen3:4b" }, Case { 64, "qwen3:4b" } }) {
        SCOPED_TRACE(c.gib);
        OnboardingStores stores;
        EXPECT_EQ(stores.makeState(c.gib)->modelChoice().selectedLocalModelId.get(), QString::fromLatin1(c.model));
    }
}

TEST(OnboardingStateTest, StartingModeFollowsTheOnDeviceEngine)
{
    OnboardingStores stores;
    EXPECT_EQ(stores.makeState()->choices().selectedPrivacyMode.get(), OnboardingPrivacyMode::hybrid);
    // The first state was a temporary and is gone by now, so the flag is seen by a state built
    // from scratch.
    stores.host.privateModeSupported = true;
    EXPECT_EQ(stores.makeState()->choices().selectedPrivacyMode.get(), OnboardingPrivacyMode::privateMode);
}

TEST(OnboardingStateTest, SensitivityShowsTheStoredLevelOnlyOnceChosenExplicitly)
{
    OnboardingStores stores;
    // Written straight to the defaults, past the sensitivity store, the level does not count as
    // chosen: the page starts from professional although general is stored.
    stores.defaults->setValue(DataSensitivityStore::levelKey, u"general"_qs);
    EXPECT_EQ(stores.makeState()->choices().selectedDataSensitivity.get(), DataSensitivityLevel::professional);
    stores.sensitivity.apply(DataSensitivityLevel::highlyConfidential, u"preferences"_qs);
    EXPECT_EQ(stores.makeState()->choices().selectedDataSensitivity.get(), DataSensitivityLevel::highlyConfidential);
}

TEST(OnboardingStateTest, ContinuingOnGeneralTurnsRedactionOff)
{
    OnboardingStores stores;
    auto state = stores.makeState();
    state->navigation().currentPage.set(dataSensitivityPage);
    EXPECT_TRUE(state->isRedactionActive());
    state->choices().selectedDataSensitivity.set(DataSensitivityLevel::general);
    state->continueAfterDataSensitivityChoice();
    EXPECT_FALSE(state->isRedactionActive());
    EXPECT_EQ(stores.sensitivity.current(), DataSensitivityLevel::general);
}

TEST(OnboardingStateTest, StorageChoiceMatrix)
{
    // The stored flag and both event properties follow from the choice and the availability
    // together: cloud chosen but unavailable is recorded as Local with false, just like a local
    // choice.
    struct Case
    {
        const char* name;
        OnboardingStorageOption chosen;
        bool available;
        bool stored;
        const char* storage;
        const char* availableText;
    };
    const Case cases[] = {
        { "cloud chosen and available", OnboardingStorageOption::icloud, true, true, "iCloud", "true" },
        { "cloud chosen, unavailable", OnboardingStorageOption::icloud, false, false, "Local", "false" },
        { "local chosen, cloud available", OnboardingStorageOption::local, true, false, "Local", "true" },
        { "local chosen, unavailable", OnboardingStorageOption::local, false, false, "Local", "false" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingStores stores;
        stores.host.cloudAvailable = c.available;
        auto state = stores.makeState();
        state->navigation().currentPage.set(iCloudStoragePage);
        state->choices().selectedStorageOption.set(c.chosen);
        state->continueAfterStorageChoice();
        EXPECT_EQ(stores.defaults->read<bool>(OnboardingChoices::brainStorageKey).value, c.stored);
        const auto events = stores.eventsNamed(u"User.Onboarding.StorageChoice.Selected"_qs);
        // Fatal on purpose: with no event, reading events[0] below would go past the end of the
        // list.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].property(u"storage"_qs), QString::fromLatin1(c.storage));
        EXPECT_EQ(events[0].property(u"iCloudAvailable"_qs), QString::fromLatin1(c.availableText));
        EXPECT_EQ(state->navigation().currentPage.get(), meetDuzevAriziPage)
            << "the road goes on past the numbered path";
        EXPECT_TRUE(stores.host.calls.isEmpty());
    }
}

TEST(OnboardingStateTest, AnUnavailableCloudMovesACloudSelectionToLocal)
{
    OnboardingStores stores;
    stores.host.cloudAvailable = true;
    auto state = stores.makeState();
    EXPECT_TRUE(state->choices().isICloudAvailable.get());
    stores.host.cloudAvailable = false;
    // The state holds its own copy of the availability, so the host's change shows only after this
    // call, which must leave the storage selection on local too.
    state->choices().refreshCloudAvailability();
    EXPECT_FALSE(state->choices().isICloudAvailable.get());
    EXPECT_EQ(state->choices().selectedStorageOption.get(), OnboardingStorageOption::local);
}

TEST(OnboardingStateTest, PrivacyStepGivesHybridCloudDefaultsUnlessChatHasACloudModel)
{
    const ModelPreference offline { aiProvider::rawValue(AIProviderEnum::corvaneOffline), u"qwen3:4b"_qs };
    const ModelPreference cloud { u"OpenAI"_qs, u"gpt-4o"_qs };
    // The palette row starts on the device in all three cases, so expectDefaults shows that chat
    // and palette get the defaults together or not at all.
    struct Case
    {
        const char* name;
        std::optional<ModelPreference> chatBefore;
        bool expectDefaults;
    };
    const Case cases[] = {
        { "nothing stored", std::nullopt, true },
        { "chat on the device", offline, true },
        { "chat on a cloud model", cloud, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingStores stores;
        FeatureModelStorage models(stores.synced, stores.defaults.get(), false);
        if (c.chatBefore) {
            models.saveSelection(*c.chatBefore, DataSensitivityStore::chatFeature);
        }
        models.saveSelection(offline, DataSensitivityStore::paletteFeature);
        auto state = stores.makeState();
        state->navigation().currentPage.set(privacyModePage);
        // Private mode is selected on a host without an engine, so nextPage has to correct the
        // mode to hybrid before it applies hybrid's rules to the rows and picks the next page.
        state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
        state->nextPage();
        EXPECT_EQ(state->choices().selectedPrivacyMode.get(), OnboardingPrivacyMode::hybrid)
            << "no engine: moved to hybrid";
        EXPECT_EQ(state->navigation().currentPage.get(), askBrainPage);
        const ModelPreference expectedDefault = models.getDefaultModelPreference();
        EXPECT_EQ(models.getSelection(DataSensitivityStore::chatFeature),
            c.expectDefaults ? std::optional(expectedDefault) : c.chatBefore);
        // With chat on gpt-4o the palette keeps its on-device model as well: the chat row alone
        // decides for both.
        EXPECT_EQ(
            models.getSelection(DataSensitivityStore::paletteFeature), c.expectDefaults ? expectedDefault : offline);
    }
}

TEST(OnboardingStateTest, PrivateModeOnACapableMachineGoesToTheDeviceCheck)
{
    OnboardingStores stores;
    // Set before makeState, the engine makes private mode the preselected one, so the test need
    // not select it.
    stores.host.privateModeSupported = true;
    auto state = stores.makeState();
    state->navigation().currentPage.set(privacyModePage);
    state->continueAfterPrivacyChoice();
    EXPECT_EQ(state->navigation().currentPage.get(), deviceCheckPage);
    state->nextPage();
    EXPECT_EQ(state->navigation().currentPage.get(), localModelChoicePage);
}

TEST(OnboardingStateTest, DecliningConsentWithoutAnEngineKeepsPageAndMode)
{
    OnboardingStores stores;
    auto state = stores.makeState();
    state->navigation().currentPage.set(askBrainPage);
    // An open sheet and a held message stand for a question waiting for consent. Declining must
    // clear both, and without an engine there is no private mode to move to.
    state->choices().showDataSharingConsentSheet.set(true);
    state->choices().pendingConsentMessage = u"held"_qs;
    state->handleConsentDeclined();
    EXPECT_FALSE(state->choices().showDataSharingConsentSheet.get());
    EXPECT_FALSE(state->choices().pendingConsentMessage.has_value());
    EXPECT_EQ(state->navigation().currentPage.get(), askBrainPage);
    EXPECT_EQ(state->choices().selectedPrivacyMode.get(), OnboardingPrivacyMode::hybrid);
}

TEST(OnboardingRolesTest, KeywordsAreTriedInTableOrder)
{
    struct Case
    {
        const char* text;
        const char* role;
    };
    for (const Case& c :
        { Case { "please review this pull request", "Developer" },
            Case { "summarise the clinical study", "Researcher" }, Case { "the patient chart", "Medical Professional" },
            Case { "the nda for acme", "Legal Professional" }, Case { "hello there", "Other" } }) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OnboardingRole::roleForText(QString::fromLatin1(c.text)), QString::fromLatin1(c.role));
    }
    // The title has to match exactly, case included, or the id becomes other. An id is not simply
    // the title in lower case either: Legal Professional gives legal.
    EXPECT_EQ(OnboardingRole::mapRoleTitleToId(u"Product Manager"_qs), u"product_manager"_qs);
    EXPECT_EQ(OnboardingRole::mapRoleTitleToId(u"product manager"_qs), u"other"_qs);
    EXPECT_EQ(OnboardingRole::mapRoleTitleToId(u"Legal Professional"_qs), u"legal"_qs);
}

TEST(OnboardingRolesTest, TheFirstInferenceOfAnOnboardingReplacesAnEarlierRoleAndTheLaterOnesKeepIt)
{
    // Blank text, a role title and free text are all replaced alike, so what is stored does not
    // protect itself from the first guess.
    for (const char* stored : { "", "  ", "Writer", "No", "my own words" }) {
        SCOPED_TRACE(stored);
        OnboardingStores stores;
        stores.defaults->setValue(OnboardingRole::userRoleKey, QString::fromLatin1(stored));
        auto state = stores.makeState();
        state->role().inferUserRoleIfNeeded(u"fix this bug"_qs);
        EXPECT_EQ(stores.defaults->stringValue(OnboardingRole::userRoleKey), u"Developer"_qs);
        EXPECT_EQ(state->role().inferredUserRole.get(), u"Developer"_qs);
        // This text would give Medical Professional, as the next state shows. That the same state
        // ignores it means the first guess is remembered per onboarding, not in the stored role.
        state->role().inferUserRoleIfNeeded(u"a clinical trial"_qs);
        EXPECT_EQ(stores.defaults->stringValue(OnboardingRole::userRoleKey), u"Developer"_qs);

        // The next onboarding guesses afresh, over the role the last one guessed.
        auto next = stores.makeState();
        next->role().inferUserRoleIfNeeded(u"a clinical trial"_qs);
        EXPECT_EQ(stores.defaults->stringValue(OnboardingRole::userRoleKey), u"Medical Professional"_qs);
    }
}

TEST(OnboardingRolesTest, ARoleChosenOnTheRolePageIsNeverGuessedOver)
{
    OnboardingStores stores;
    auto state = stores.makeState();
    stores.defaults->setValue(OnboardingRole::userRoleKey, u"Writer"_qs);
    // This call is what protects the role. The stored text alone would not, since the test above
    // sees a stored Writer replaced by the first guess.
    state->role().noteRoleChosen();
    state->role().inferUserRoleIfNeeded(u"fix this bug"_qs);
    EXPECT_EQ(stores.defaults->stringValue(OnboardingRole::userRoleKey), u"Writer"_qs);
    EXPECT_TRUE(state->role().inferredUserRole.get().isEmpty());
}

} // namespace
