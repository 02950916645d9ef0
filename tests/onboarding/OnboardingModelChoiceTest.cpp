/*
 * Follows an onboarding from the offered model cards to the preference that answers the chat, and
 * checks the device and permission pages on the way. Choosing a mode and preparing a model ask the
 * fixture's runtime for a load and put the on-device model on the saved feature rows, or leave a
 * row waiting for it. The tests then play the runtime through setState, failures, downloads and
 * its signals. A second FeatureModelStorage over the same stores reads the rows back. The
 * hand-over that moves waiting rows belongs to the stores, so it outlives the onboarding state.
 */
#include "testing/OnboardingFixture.h"

#include "ai/factory/FeatureModelStorage.h"
#include "onboarding/OnboardingDemoChat.h"
#include "onboarding/OnboardingFigures.h"
#include "testing/AsyncTestSupport.h"
#include "vocabulary/AIProviderEnum.h"

#include <gtest/gtest.h>

#include <limits>

using namespace corvane;
using namespace corvane::onboarding;
using namespace corvane::onboarding::testing;

namespace {

using enum BoardingPageNFEnum;

// Writes the cards as ids in their shown order, with a star on the recommended one, so a single
// list comparison checks which cards are there, their order and the mark.
QStringList cardIds(const OnboardingState& state)
{
    QStringList ids;
    for (const OnboardingLocalModelOption& card : state.modelChoice().onboardingLocalModelCards()) {
        ids << card.id + (card.isRecommended ? u"*"_qs : QString());
    }
    return ids;
}

TEST(OnboardingModelChoiceTest, CardsFollowTheirTableAndTheMemoryRecommendation)
{
    struct Case
    {
        double gib;
        QStringList cards;
    };
    // Only the star moves with the memory. 16 GiB lies between the limits of 12 and 20, so it
    // marks the 2b model.
    const Case cases[] = {
        { 8, { u"llama3.2:1b*"_qs, u"qwen3.5:2b"_qs, u"qwen3:4b"_qs } },
        { 16, { u"llama3.2:1b"_qs, u"qwen3.5:2b*"_qs, u"qwen3:4b"_qs } },
        { 32, { u"llama3.2:1b"_qs, u"qwen3.5:2b"_qs, u"qwen3:4b*"_qs } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gib);
        OnboardingStores stores;
        EXPECT_EQ(cardIds(*stores.makeState(c.gib)), c.cards) << "table order, not catalogue order";
    }

    // A catalogue without the recommended model: its card goes, and no card is marked.
    OnboardingStores stores;
    // The model has to go before makeState, which picks the recommended model from the catalogue.
    // At 16 GiB that would have been this one.
    std::erase_if(stores.models.models, [](const OfflineModel& model) { return model.id == u"qwen3.5:2b"_qs; });
    auto state = stores.makeState(16);
    EXPECT_EQ(cardIds(*state), (QStringList { u"llama3.2:1b"_qs, u"qwen3:4b"_qs }));
    EXPECT_EQ(state->modelChoice().selectedLocalModel(), std::nullopt);
    EXPECT_EQ(state->deviceRecommendationHeadline(), u"This computer is best paired with a local model."_qs);
    state->navigation().currentPage.set(localModelChoicePage);
    state->beginSelectedModelPreparation();
    EXPECT_EQ(state->navigation().currentPage.get(), localModelChoicePage) << "nothing happens without a chosen model";
    EXPECT_TRUE(stores.models.loads.isEmpty());

    // A model that cannot be had (no download, no file here) is neither shown nor recommended, and
    // nothing stands in for it unasked.
    OnboardingStores unobtainable;
    unobtainable.models.unobtainable = { u"qwen3.5:2b"_qs, u"qwen3:4b"_qs };
    auto offered = unobtainable.makeState(16);
    EXPECT_EQ(cardIds(*offered), QStringList { u"llama3.2:1b"_qs });
    EXPECT_EQ(offered->modelChoice().selectedLocalModel(), std::nullopt);
    // At 8 GiB the recommended model is the one that can still be had, so the same catalogue gives
    // a marked card again.
    EXPECT_EQ(cardIds(*unobtainable.makeState(8)), QStringList { u"llama3.2:1b*"_qs });
}

TEST(OnboardingModelChoiceTest, PreparationLoadsOncePerModelAndTheRowsFollowItOnceItIsHere)
{
    OnboardingStores stores;
    auto state = stores.makeState(16);
    state->navigation().currentPage.set(localModelChoicePage);
    // Leaving the choice page does two things: it moves to the download page and starts preparing
    // the selected model, here the 2b one recommended for 16 GiB.
    state->nextPage();
    EXPECT_EQ(state->navigation().currentPage.get(), localModelDownloadPage);
    EXPECT_EQ(stores.models.loads, QStringList { u"qwen3.5:2b"_qs });
    FeatureModelStorage storage(stores.synced, stores.defaults.get(), false);
    // Rows that held nothing would fall to the maker's service: the private choice takes them at
    // once, before the download.
    const ModelPreference offline { aiProvider::rawValue(AIProviderEnum::corvaneOffline), u"qwen3.5:2b"_qs };
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature), offline) << "still to be downloaded";
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::downloaded);
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature), offline);
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::paletteFeature), offline);
    // The loading state is what the next preparation has to notice in order not to ask for a
    // second load.
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::loading);

    // Coming back while it loads: the shown progress starts over, the load does not.
    state->modelChoice().handleModelLoadProgress(u"qwen3.5:2b"_qs, 0.5);
    EXPECT_EQ(state->modelChoice().mlxModelLoadProgress.get(), 0.5);
    state->navigation().previousPage();
    state->beginSelectedModelPreparation();
    EXPECT_EQ(state->modelChoice().mlxModelLoadProgress.get(), 0.0);
    EXPECT_EQ(stores.models.loads.size(), 1);

    // Another model loads even while the first still does; a failed load is tried again.
    state->modelChoice().selectedLocalModelId.set(u"qwen3:4b"_qs);
    state->beginSelectedModelPreparation();
    stores.models.setState(u"qwen3:4b"_qs, OfflineModelState::error);
    state->beginSelectedModelPreparation();
    // The second qwen3:4b entry is the retry. A model in the error state does not count as being
    // loaded, unlike qwen3.5:2b above, which was asked for only once.
    EXPECT_EQ(stores.models.loads, (QStringList { u"qwen3.5:2b"_qs, u"qwen3:4b"_qs, u"qwen3:4b"_qs }));
}

// A model with no download and not on this computer is never put on a row; one that is there is,
// and choosing hybrid afterwards gives the rows back what the user had on them.
TEST(OnboardingModelChoiceTest, OnlyAModelThatCanBeHadTakesTheRowsAndHybridGivesThemBack)
{
    OnboardingStores stores;
    stores.host.privateModeSupported = true;
    // Both the address and the checksum go, and no file is here, so no model in the catalogue can
    // be had. This happens before makeState because the recommendation is made there.
    for (OfflineModel& model : stores.models.models) {
        model.modelDownloadURL.clear();
        model.modelSha256.reset();
    }
    auto state = stores.makeState(16);
    // Nothing that cannot be had is recommended; the model stays chosen from before its download went.
    EXPECT_EQ(state->modelChoice().selectedLocalModelId.get(), QString());
    state->modelChoice().selectedLocalModelId.set(u"qwen3.5:2b"_qs);
    FeatureModelStorage storage(stores.synced, stores.defaults.get(), false);
    // The two rows get different models, so giving them back later shows that each row's own value
    // was kept and not one value for both.
    const ModelPreference chat { u"Custom AI"_qs, u"local-model"_qs };
    const ModelPreference palette { u"Custom AI"_qs, u"palette-model"_qs };
    storage.saveSelection(chat, DataSensitivityStore::chatFeature);
    storage.saveSelection(palette, DataSensitivityStore::paletteFeature);
    // Private mode is preselected on this host, so this call confirms it. Neither this step nor
    // the preparation may touch the rows while the model cannot be had.
    state->continueAfterPrivacyChoice();
    state->beginSelectedModelPreparation();
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature), chat);
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::paletteFeature), palette);
    EXPECT_EQ(state->chatModel().configuredChatPreference(), chat) << "a model nothing can load answers nothing";

    const ModelPreference local { aiProvider::rawValue(AIProviderEnum::corvaneOffline), u"qwen3.5:2b"_qs };
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::downloaded);
    // The catalogue still has no address for the model, but its file is here now. The same call
    // that left the rows alone before therefore takes both.
    state->beginSelectedModelPreparation();
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature), local) << "on this computer, it is had";
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::paletteFeature), local);

    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    // Setting the mode only changes the selection on the page. Going on from the page is what
    // makes the choice count and returns the rows.
    state->continueAfterPrivacyChoice();
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature), chat);
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::paletteFeature), palette);
}

// A fresh install seeds every row with the maker's service. Private takes each of them at once,
// before any download: the writing rows to the on-device model, the indexing row to the full-text
// search; a row the user set up stays theirs. Hybrid afterwards gives every taken row back.
TEST(OnboardingModelChoiceTest, PrivateTakesEveryRowOnTheMakersServiceAndHybridGivesThemBack)
{
    OnboardingStores stores;
    stores.host.privateModeSupported = true;
    auto state = stores.makeState(16);
    FeatureModelStorage storage(stores.synced, stores.defaults.get(), false);
    const ModelPreference seeded { aiProvider::rawValue(AIProviderEnum::corvane), u"claude-haiku"_qs };
    const ModelPreference seededIndexing { aiProvider::rawValue(AIProviderEnum::corvane), u"advanced-context-3"_qs };
    const ModelPreference users { u"Custom AI"_qs, u"local-model"_qs };
    const QString indexing = u"indexingModel"_qs;
    // Every known row is seeded, so a feature added to featureKeys later is covered as well. The
    // indexing row gets a model of its own, which shows that each row gets back its own value.
    for (const QString& feature : FeatureModelStorage::featureKeys()) {
        storage.saveSelection(feature == indexing ? seededIndexing : seeded, feature);
    }
    // Saved after the loop, which would otherwise overwrite it with the seeded value. This is the
    // one row that counts as the user's.
    storage.saveSelection(users, u"accuracyTranslate"_qs);

    state->continueAfterPrivacyChoice();
    const ModelPreference local { aiProvider::rawValue(AIProviderEnum::corvaneOffline), u"qwen3.5:2b"_qs };
    // The full-text search is stored under the same provider as the seeded rows. Only the model id
    // tells that the indexing row was taken, so comparing providers would miss it.
    const ModelPreference fullText { aiProvider::rawValue(AIProviderEnum::corvane), modelPreference::bm25ModelId };
    for (const QString& feature : FeatureModelStorage::featureKeys()) {
        SCOPED_TRACE(feature.toStdString());
        const ModelPreference expected = feature == indexing ? fullText
            : feature == u"accuracyTranslate"_qs             ? users
                                                             : local;
        EXPECT_EQ(storage.getSelection(feature), expected);
    }

    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    state->continueAfterPrivacyChoice();
    for (const QString& feature : FeatureModelStorage::featureKeys()) {
        SCOPED_TRACE(feature.toStdString());
        const ModelPreference expected = feature == indexing ? seededIndexing
            : feature == u"accuracyTranslate"_qs             ? users
                                                             : seeded;
        EXPECT_EQ(storage.getSelection(feature), expected);
    }
    // The record of taken rows has to go once they are given back, since there is nothing left to
    // return.
    EXPECT_FALSE(stores.defaults->contains(OnDeviceModelHandOver::claimedKey));
}

// The user's provider answers the chat and the palette while the on-device model is not here;
// each row follows the model when it arrives only if the user left it as it was, also after the
// onboarding has gone.
TEST(OnboardingModelChoiceTest, AFailedInstallKeepsTheUsersProviderUntilTheModelArrives)
{
    const ModelPreference custom { u"Custom AI"_qs, u"local-model"_qs };
    const ModelPreference openAI { u"OpenAI"_qs, u"gpt-4o"_qs };
    const ModelPreference local { aiProvider::rawValue(AIProviderEnum::corvaneOffline), u"qwen3.5:2b"_qs };
    // The first fields say what the user does while the model is away, and chat and palette are
    // the rows expected after it has arrived.
    struct Case
    {
        const char* name;
        /// The chat row the user sets while the model is away, if any.
        std::optional<ModelPreference> chatMeanwhile;
        bool hybridMeanwhile;
        ModelPreference chat;
        ModelPreference palette;
    };
    // Each row is decided on its own. Untouched, both move to the on-device model; with another
    // chat provider only the palette moves; choosing hybrid ends the wait, so neither does.
    const Case cases[] = {
        { "left as it was", std::nullopt, false, local, local },
        { "another provider chosen for the chat", openAI, false, openAI, local },
        { "the hybrid mode chosen", std::nullopt, true, custom, custom },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OnboardingStores stores;
        stores.host.privateModeSupported = true;
        FeatureModelStorage storage(stores.synced, stores.defaults.get(), false);
        // The user's provider is on both rows before private mode is chosen. That is why the rows
        // stay with it and wait, where rows on the maker's service would be taken at once.
        storage.saveSelection(custom, DataSensitivityStore::chatFeature);
        storage.saveSelection(custom, DataSensitivityStore::paletteFeature);
        auto state = stores.makeState(16);
        state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
        state->continueAfterPrivacyChoice();
        state->navigation().currentPage.set(localModelChoicePage);
        state->nextPage();
        // The reason is stored before the state changes, so whoever reacts to the error already
        // finds it.
        stores.models.failures.insert(u"qwen3.5:2b"_qs, u"The server answered with status 503."_qs);
        stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::error);
        EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature), custom);
        EXPECT_EQ(storage.getSelection(DataSensitivityStore::paletteFeature), custom);
        EXPECT_EQ(state->chatModel().answererUntilModelArrives(),
            u"Until the private model is on this computer, Custom AI answers your chats."_qs);
        // A Retry waits on; the rows it keeps are those from before the first install.
        state->beginSelectedModelPreparation();
        // The new provider is saved after the wait began, and the preparation then runs again. If
        // that retry took OpenAI as the row's starting value, the row would look untouched later
        // and the arriving model would replace it.
        if (c.chatMeanwhile) {
            storage.saveSelection(*c.chatMeanwhile, DataSensitivityStore::chatFeature);
            state->beginSelectedModelPreparation();
        }
        if (c.hybridMeanwhile) {
            state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
            state->continueAfterPrivacyChoice();
            EXPECT_EQ(state->chatModel().answererUntilModelArrives(), std::nullopt);
        }
        // The onboarding window may be long gone when the download finishes.
        const bool windowClosed = c.chatMeanwhile || c.hybridMeanwhile;
        if (windowClosed) {
            state.reset();
        }
        stores.models.failures.clear();
        // The arrival is the only trigger here: no preparation runs after it, so the rows checked
        // next were moved by the waiting hand-over itself.
        stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::downloaded);
        EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature), c.chat);
        EXPECT_EQ(storage.getSelection(DataSensitivityStore::paletteFeature), c.palette);
        if (!windowClosed) {
            EXPECT_EQ(state->chatModel().answererUntilModelArrives(), std::nullopt) << "the model is here";
        }
    }

    // A later launch goes on waiting with the rows as they were when the wait began.
    {
        OnboardingStores restarted;
        FeatureModelStorage storage(restarted.synced, restarted.defaults.get(), false);
        storage.saveSelection(custom, DataSensitivityStore::chatFeature);
        // This state is built without an engine on the host, so hybrid is preselected. Going on
        // from the model choice page starts the wait all the same.
        auto state = restarted.makeState(16);
        state->navigation().currentPage.set(localModelChoicePage);
        state->nextPage();
        state.reset();
        const std::optional<QVariant> record = restarted.defaults->value(OnDeviceModelHandOver::awaitedKey);
        // Stops the test before the record is dereferenced below, if no wait was written.
        ASSERT_TRUE(record);
        // That launch's program ends (its hand-over with it), the record is what stays.
        restarted.handOver.forget();
        restarted.defaults->setValue(OnDeviceModelHandOver::awaitedKey, *record);
        // Built only after the record is back in the defaults, because the new hand-over has to
        // know the awaited model from its start, as the next check shows.
        OnDeviceModelHandOver nextLaunch(restarted.models, *restarted.defaults, restarted.synced, false);
        EXPECT_EQ(nextLaunch.awaitedModelId(), u"qwen3.5:2b"_qs);
        storage.saveSelection(openAI, DataSensitivityStore::paletteFeature);
        restarted.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::downloaded);
        EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature), local);
        EXPECT_EQ(storage.getSelection(DataSensitivityStore::paletteFeature), openAI) << "set since the wait began";
        // A record left behind would make yet another launch wait for a model that has already
        // arrived.
        EXPECT_FALSE(restarted.defaults->contains(OnDeviceModelHandOver::awaitedKey));
    }

    // Without a provider of the user's, no provider is named.
    OnboardingStores stores;
    auto state = stores.makeState(16);
    state->navigation().currentPage.set(localModelChoicePage);
    state->nextPage();
    EXPECT_EQ(state->chatModel().answererUntilModelArrives(), std::nullopt);
    // Nothing of the user's held the row, so the on-device model holds it, loading or not: the
    // maker's service is never the one that answers meanwhile.
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::loading);
    FeatureModelStorage storage(stores.synced, stores.defaults.get(), false);
    EXPECT_EQ(storage.getSelection(DataSensitivityStore::chatFeature),
        (ModelPreference { aiProvider::rawValue(AIProviderEnum::corvaneOffline), u"qwen3.5:2b"_qs }));
}

TEST(OnboardingModelChoiceTest, LoadReportsCountOnlyForTheChosenModelAndOnlyAsNumbers)
{
    OnboardingStores stores;
    auto state = stores.makeState(16);
    struct Case
    {
        const char* name;
        QString modelId;
        QVariant progress;
        double expected;
    };
    // The rows share one state and build on each other. Reports for another model or with no id
    // leave the 0.5 of the row before. Text and NaN for the chosen model do count as reports, but
    // as 0.0. A report may name the model by its id or by its file name.
    const Case cases[] = {
        { "by id", u"qwen3.5:2b"_qs, 0.25, 0.25 },
        { "by file name", u"qwen3.5:2b-file"_qs, 0.5, 0.5 },
        { "another model", u"qwen3:4b"_qs, 0.9, 0.5 },
        { "no model id", QString(), 0.9, 0.5 },
        { "progress as text", u"qwen3.5:2b"_qs, u"0.75"_qs, 0.0 },
        { "not a number", u"qwen3.5:2b"_qs, std::numeric_limits<double>::quiet_NaN(), 0.0 },
        { "an integer", u"qwen3.5:2b"_qs, 1, 1.0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The runtime's own signal is sent instead of calling the handler, so the connection is
        // tested too. No events are processed before the check: the value has to be there when the
        // signal returns.
        Q_EMIT stores.models.loadProgress(c.modelId, c.progress);
        EXPECT_EQ(state->modelChoice().mlxModelLoadProgress.get(), c.expected);
    }
    Q_EMIT stores.models.loadCompleted(u"qwen3:4b"_qs);
    EXPECT_EQ(state->modelChoice().mlxModelLoadProgress.get(), 1.0);
    // Set back by hand, so that the completion report below visibly lifts the value to 1.0.
    state->modelChoice().mlxModelLoadProgress.set(0.2);
    Q_EMIT stores.models.loadCompleted(u"qwen3.5:2b-file"_qs);
    EXPECT_EQ(state->modelChoice().mlxModelLoadProgress.get(), 1.0);
}

TEST(OnboardingModelChoiceTest, OnboardingChatsAnswerWithTheLocalModelOnlyInPrivateMode)
{
    OnboardingStores stores;
    stores.host.privateModeSupported = true;
    auto state = stores.makeState(16);
    FeatureModelStorage storage(stores.synced, stores.defaults.get(), false);
    const ModelPreference local { aiProvider::rawValue(AIProviderEnum::corvaneOffline), u"qwen3.5:2b"_qs };
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    // With nothing stored for the chat, hybrid falls back to the storage's default, which is asked
    // for here so that the test does not depend on which model that is.
    EXPECT_EQ(state->chatModel().configuredChatPreference(), storage.getDefaultModelPreference());
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    EXPECT_EQ(state->chatModel().configuredChatPreference(), local)
        << "preselected private mode, no provider of the user's";
    const ModelPreference saved { u"OpenAI"_qs, u"gpt-4o"_qs };
    storage.saveSelection(saved, DataSensitivityStore::chatFeature);
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    EXPECT_EQ(state->chatModel().configuredChatPreference(), saved);
    // Preselected only, private mode gives way to the provider the user set up.
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    EXPECT_EQ(state->chatModel().configuredChatPreference(), saved);
    // Chosen on the mode page, private mode answers on this computer whatever is stored.
    state->continueAfterPrivacyChoice();
    EXPECT_EQ(state->chatModel().configuredChatPreference(), local);
    // An id that is not in the catalogue leaves no on-device model to answer with. Even the chosen
    // private mode then falls back to the saved provider.
    state->modelChoice().selectedLocalModelId.set(u"no-such-model"_qs);
    EXPECT_EQ(state->chatModel().configuredChatPreference(), saved);
}

TEST(OnboardingModelChoiceTest, TheDemoChatAnswersWithTheOnDeviceModelInPrivateMode)
{
    OnboardingStores stores;
    stores.host.privateModeSupported = true;
    // The stored role selects the demo content, which is why the developer's files are expected at
    // the end.
    stores.defaults->setValue(OnboardingRole::userRoleKey, u"Developer"_qs);
    auto state = stores.makeState(16);
    state->initializeDemoContent();
    // Fatal because front() on an empty list is undefined. A size of one also shows that loading
    // the demo asks for a provider just once.
    ASSERT_EQ(stores.host.noProviders.preferences.size(), 1u);
    EXPECT_EQ(stores.host.noProviders.preferences.front(),
        (ModelPreference { aiProvider::rawValue(AIProviderEnum::corvaneOffline), u"qwen3.5:2b"_qs }));
    EXPECT_TRUE(state->demoChat().isDemoContentLoaded.get());
    EXPECT_TRUE(state->demoChat().demoFiles.get().contains(u"API Reference.md"_qs)) << "the developer's demo";
}

TEST(OnboardingModelChoiceTest, InstallTextsFollowTheRuntime)
{
    OnboardingStores stores;
    auto state = stores.makeState(16);
    // Before a download has a record, the total comes from the catalogue's size for the model.
    EXPECT_EQ(state->modelChoice().localModelInstallProgressLine(), u"0 bytes of 1.6 GB"_qs);
    EXPECT_EQ(state->modelChoice().localModelInstallFootnote(), u"0%"_qs);

    // The total is 0, meaning not known, with 400 MB received, a fraction of 0.25 and 61 seconds
    // left. The line takes its total from the catalogue instead, and the footnote turns 61 into
    // 1:01.
    OfflineDownloadProgress download { u"qwen3.5:2b"_qs, 0, 400'000'000, 0.25, 1, 61 };
    stores.models.downloads.insert(u"qwen3.5:2b"_qs, download);
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::downloading);
    EXPECT_EQ(state->modelChoice().localModelInstallProgressLine(), u"400 MB of 1.6 GB"_qs)
        << "an unknown total is the model's size";
    EXPECT_EQ(state->modelChoice().localModelInstallFootnote(), u"ETA 1:01"_qs);
    EXPECT_EQ(state->modelChoice().localModelInstallStatusLine(), u"Downloading privately to this computer."_qs);
    EXPECT_DOUBLE_EQ(state->modelChoice().localModelInstallProgress(), 0.25);

    // The download record goes before the state becomes loaded, so that the texts below come from
    // the state alone.
    stores.models.downloads.clear();
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::loaded);
    EXPECT_TRUE(state->modelChoice().isSelectedLocalModelReady());
    EXPECT_EQ(state->modelChoice().localModelInstallFootnote(), u"Ready"_qs);
    EXPECT_EQ(state->modelChoice().localModelInstallProgress(), 1.0);

    // A failed model says why, in the runtime's words, wherever its state is told.
    stores.models.failures.insert(u"qwen3.5:2b"_qs, u"The server answered with status 503."_qs);
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::error);
    EXPECT_EQ(state->modelChoice().localModelInstallStatusLine(),
        u"This model could not be set up: The server answered with status 503. You can retry from setup or change "
        "models."_qs);
    // No state change follows, so the shorter sentence shows that the reason is looked up each
    // time the line is asked for and not kept from the failure.
    stores.models.failures.clear();
    EXPECT_EQ(state->modelChoice().localModelInstallStatusLine(),
        u"This model could not be set up. You can retry from setup or change models."_qs);

    // An unknown id has no catalogue entry and so no size to show. The state reads as not
    // downloaded and the line names no figures.
    state->modelChoice().selectedLocalModelId.set(u"no-such-model"_qs);
    EXPECT_EQ(state->modelChoice().localModelState(), OfflineModelState::notDownloaded);
    EXPECT_EQ(state->modelChoice().localModelInstallProgressLine(), u"Preparing..."_qs);
}

TEST(OnboardingModelChoiceTest, OnlyPrivateModeWaitsForTheModelBeforeQuestions)
{
    OnboardingStores stores;
    auto state = stores.makeState(16);
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
    EXPECT_FALSE(state->chatModel().canAskQuestionsNow(true, true))
        << "a preselected hybrid mode is no choice of the cloud";
    state->continueAfterPrivacyChoice();
    EXPECT_TRUE(state->chatModel().canAskQuestionsNow(true, true)) << "hybrid answers without the on-device model";
    EXPECT_FALSE(state->modelChoice().shouldShowInlineModelProgress());
    // Both arguments have to be true in either mode. Here the second one blocks hybrid, and the
    // last check of this test has the first one block private mode with a loaded model.
    EXPECT_FALSE(state->chatModel().canAskQuestionsNow(true, false));
    state->choices().selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    EXPECT_FALSE(state->chatModel().canAskQuestionsNow(true, true));
    EXPECT_TRUE(state->modelChoice().shouldShowInlineModelProgress());
    // The loaded state flips both answers together: the inline progress shows just as long as
    // private mode is waiting for its model.
    stores.models.setState(u"qwen3.5:2b"_qs, OfflineModelState::loaded);
    EXPECT_TRUE(state->chatModel().canAskQuestionsNow(true, true));
    EXPECT_FALSE(state->modelChoice().shouldShowInlineModelProgress());
    EXPECT_FALSE(state->chatModel().canAskQuestionsNow(false, true));
}

TEST(OnboardingModelChoiceTest, DeviceCheckReadsTheMachine)
{
    OnboardingStores stores;
    // The free space is set before makeState, because the machine is measured once while the state
    // is built.
    stores.freeBytes = 4'000'000'000;
    auto state = stores.makeState(8);
    // The storage score depends on the selected model, so a model other than the recommended one
    // is chosen to tell the two apart.
    state->modelChoice().selectedLocalModelId.set(u"qwen3:4b"_qs);
    EXPECT_EQ(state->device().processorDisplayName(), u"Test CPU 9000 (x86_64)"_qs);
    EXPECT_EQ(state->device().memoryDisplayName(), u"8 GB"_qs);
    EXPECT_EQ(state->device().freeStorageDisplayName(), u"4 GB"_qs);
    EXPECT_EQ(state->device().osDisplayName(), u"Debian GNU/Linux 12 (bookworm)"_qs);
    EXPECT_DOUBLE_EQ(state->storageReadinessScore(), 0.8);
    EXPECT_FALSE(state->isStorageReadinessLow());
    EXPECT_DOUBLE_EQ(state->device().processorReadinessScore(), 0.2) << "no on-device engine is installed";
    EXPECT_DOUBLE_EQ(state->device().osReadinessScore(), 0.2);
    // The headline follows the memory and not the selection: 8 GiB recommends the 1b model
    // although the 4b one is selected.
    EXPECT_EQ(state->deviceRecommendationHeadline(), u"This computer is best paired with Llama 3.2 1B."_qs);

    // A volume that does not answer counts as full.
    stores.freeBytes = std::nullopt;
    // The new measure is taken on a worker and comes back through the event loop, so the figures
    // change only while events are processed below.
    state->device().refreshDeviceReadiness();
    ASSERT_TRUE(async_test::processEventsUntil([&] { return state->device().freeStorageBytes.get() == 0; }));
    EXPECT_DOUBLE_EQ(state->storageReadinessScore(), 0.2);
    EXPECT_TRUE(state->isStorageReadinessLow());
}

TEST(OnboardingModelChoiceTest, TheDevicePageReadsOnlyWhatWasMeasuredAndMeasuresOnAWorker)
{
    OnboardingStores stores;
    auto state = stores.makeState(16);
    EXPECT_EQ(stores.deviceReads.load(), 1) << "measured once when the onboarding starts";
    // A redraw of the device page asks for every figure; none of them measures the machine again.
    for (int redraw = 0; redraw < 5; ++redraw) {
        EXPECT_FALSE(state->device().processorDisplayName().isEmpty());
        EXPECT_FALSE(state->device().memoryDisplayName().isEmpty());
        EXPECT_FALSE(state->device().osDisplayName().isEmpty());
        // The results are dropped because only the calls matter: none of them may raise the count
        // of device reads.
        state->device().memoryReadinessScore();
        state->storageReadinessScore();
        state->deviceRecommendationHeadline();
    }
    EXPECT_EQ(stores.deviceReads.load(), 1);

    // Changing the fixture's value alone changes nothing in the state. It is read when the refresh
    // measures again.
    stores.freeBytes = 1'000'000'000;
    int announced = 0;
    // The listener is the connection's context. Declared after the counter, it is destroyed first
    // and takes the connection with it, so the lambda cannot reach a counter that is gone.
    QObject listener;
    QObject::connect(state.get(), &ObservableObject::objectWillChange, &listener, [&announced] { ++announced; });
    state->device().refreshDeviceReadiness();
    ASSERT_TRUE(
        async_test::processEventsUntil([&] { return state->device().freeStorageBytes.get() == 1'000'000'000; }));
    EXPECT_EQ(stores.deviceReads.load(), 2);
    // Two reads in all with one on the window's thread leave the refresh on another thread, so a
    // slow disk does not hold up the page.
    EXPECT_EQ(stores.deviceReadsOnWindowThread.load(), 1) << "only the first measure, at the start";
    // A lower bound only, since the number of notices one refresh sends is not part of the rule.
    EXPECT_GE(announced, 1) << "the page hears of the new figures";
}

TEST(OnboardingModelChoiceTest, ByteCountsUseOnlyTheUnitsAsked)
{
    using figures::ByteUnits;
    struct Case
    {
        qint64 bytes;
        ByteUnits units;
        const char* text;
    };
    // File sizes count in thousands, so 4'500'000'000 bytes read 4.5 GB. When only mega and giga
    // are asked for, 12'000 bytes become 0 MB and not 12 KB.
    const Case cases[] = {
        { 4'500'000'000, ByteUnits::megaOrGiga, "4.5 GB" },
        { 800'000'000, ByteUnits::megaOrGiga, "800 MB" },
        { 12'000, ByteUnits::megaOrGiga, "0 MB" },
        { 12'000, ByteUnits::any, "12 KB" },
        { 2'000'000'000, ByteUnits::any, "2 GB" },
        { 512, ByteUnits::any, "512 bytes" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        EXPECT_EQ(figures::fileByteCount(c.bytes, c.units), QString::fromLatin1(c.text));
    }
    // Memory counts in powers of 1024: 16 << 30 is 17'179'869'184 bytes, which would read as about
    // 17 GB in the units used for files. The LL suffix keeps the shift from overflowing a 32-bit
    // int.
    EXPECT_EQ(figures::memoryByteCount(16LL << 30), u"16 GB"_qs);
}

TEST(OnboardingPermissionsTest, TrustIsAskedWithoutPromptAndTheButtonPromptsOnlyWhenUntrusted)
{
    OnboardingStores stores;
    auto state = stores.makeState();
    state->navigation().currentPage.set(superCommandPage);
    EXPECT_FALSE(state->permissions().isAppTrusted());
    EXPECT_EQ(stores.host.accessibilityRequests, 0) << "asking is not prompting";
    // Untrusted, the button prompts once and returns false, and the page stays where it is so that
    // the user can try again.
    EXPECT_FALSE(state->openSystemSettings()) << "this desktop has no settings page to open";
    EXPECT_EQ(stores.host.accessibilityRequests, 1);
    EXPECT_EQ(state->navigation().currentPage.get(), superCommandPage);

    stores.host.accessibilityTrusted = true;
    // Once trust is given, the same button returns true and moves to the next page. The request
    // count stays at one, so no second prompt appears.
    EXPECT_TRUE(state->openSystemSettings());
    EXPECT_EQ(state->navigation().currentPage.get(), browserPermissionPage);
    EXPECT_EQ(stores.host.accessibilityRequests, 1);
}

TEST(OnboardingPermissionsTest, BrowserChoiceIsStoredOnlyWhereAddressesCanBeRead)
{
    OnboardingStores stores;
    auto state = stores.makeState();
    EXPECT_TRUE(state->permissions().browserURLReadingEnabled()) << "on until the user turns it off";
    // Where addresses cannot be read, the choice is dropped without writing the key. The setting
    // therefore still reads as on if reading becomes possible later.
    state->permissions().saveBrowserURLReadingEnabled(false);
    EXPECT_FALSE(stores.defaults->contains(OnboardingPermissions::browserURLReadingKey))
        << "unavailable: left as it is";
    // The same state is used on, so saving has to ask the host each time and not rely on what was
    // true when the state was built.
    stores.host.browserAddressesReadable = true;
    state->permissions().saveBrowserURLReadingEnabled(false);
    EXPECT_FALSE(state->permissions().browserURLReadingEnabled());
    EXPECT_EQ(stores.defaults->read<bool>(OnboardingPermissions::browserURLReadingKey).value, false);
}

} // namespace
