#include "onboarding/OnboardingState.h"

#include "ai/factory/FeatureModelStorage.h"
#include "foundation/KeyValueStore.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "foundation/UsageLog.h"
#include "vocabulary/AIProviderEnum.h"

namespace corvane::onboarding {

void OnboardingState::continueAfterDataSensitivityChoice()
{
    // Applying marks the level explicit, which takes this page off the numbered path: the page
    // that follows is the one the user saw coming when they pressed Continue.
    const std::optional<BoardingPageNFEnum> target = pageAfterCurrent();
    m_services.sensitivity.apply(selectedDataSensitivity.get(), QStringLiteral("onboarding"));
    if (target) {
        goToPage(*target);
    } else {
        skipAction();
    }
}

void OnboardingState::refreshCloudAvailability()
{
    isICloudAvailable.set(m_services.host.isCloudStorageAvailable());
    if (!isICloudAvailable.get() && selectedStorageOption.get() == OnboardingStorageOption::icloud) {
        selectedStorageOption.set(OnboardingStorageOption::local);
    }
}

void OnboardingState::continueAfterStorageChoice()
{
    const std::optional<BoardingPageNFEnum> target = pageAfterCurrent();
    const bool cloud = selectedStorageOption.get() == OnboardingStorageOption::icloud && isICloudAvailable.get();
    m_services.defaults.setValue(brainStorageKey, cloud);
    trackLog(QStringLiteral("User.Onboarding.StorageChoice.Selected"),
        { { QStringLiteral("storage"), cloud ? QStringLiteral("iCloud") : QStringLiteral("Local") },
            { QStringLiteral("iCloudAvailable"),
                isICloudAvailable.get() ? QStringLiteral("true") : QStringLiteral("false") } });
    if (target) {
        goToPage(*target);
    } else {
        skipAction();
    }
}

void OnboardingState::continueAfterPrivacyChoice()
{
    m_privacyModeChosen = true;
    // The choice may change the chat's model (the on-device one, or back to the user's own).
    detach(refreshChatProviderPlace(), QStringLiteral("[Onboarding] Provider place"));
    if (selectedPrivacyMode.get() == OnboardingPrivacyMode::hybrid || !supportsBuiltInPrivateMode()) {
        if (selectedPrivacyMode.get() == OnboardingPrivacyMode::privateMode) {
            selectedPrivacyMode.set(OnboardingPrivacyMode::hybrid);
        }
        configureHybridDefaultsIfNeeded();
        goToPage(BoardingPageNFEnum::askBrainPage);
        return;
    }
    refreshDeviceReadiness();
    goToPage(BoardingPageNFEnum::deviceCheckPage);
}

void OnboardingState::configureHybridDefaultsIfNeeded()
{
    FeatureModelStorage storage(m_services.synced, &m_services.defaults, m_services.tovaloEdition);
    const std::optional<ModelPreference> chat = storage.getSelection(DataSensitivityStore::chatFeature);
    if (chat && chat->provider != aiProvider::rawValue(AIProviderEnum::corvaneOffline)) {
        return;
    }
    // The on-device model this onboarding put on the rows goes, and what the user had there comes
    // back: the default stands only where they had nothing of their own.
    const ModelPreference preference = storage.getDefaultModelPreference();
    const RowsBeforeOnDevice before = m_rowsBeforeOnDevice.value_or(RowsBeforeOnDevice {});
    m_rowsBeforeOnDevice.reset();
    storage.saveSelection(before.chat.value_or(preference), DataSensitivityStore::chatFeature);
    const std::optional<ModelPreference> palette = storage.getSelection(DataSensitivityStore::paletteFeature);
    if (!palette || modelPreference::isCorvaneOffline(*palette)) {
        storage.saveSelection(before.palette.value_or(preference), DataSensitivityStore::paletteFeature);
    }
}

void OnboardingState::handleConsentAccepted()
{
    showDataSharingConsentSheet.set(false);
    // Nothing raises the sheet yet; a held message would be sent by the file chat.
    pendingConsentMessage.reset();
}

void OnboardingState::handleConsentDeclined()
{
    showDataSharingConsentSheet.set(false);
    pendingConsentMessage.reset();
    if (!supportsBuiltInPrivateMode()) {
        return;
    }
    selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    if (selectedLocalModelId.get().isEmpty()) {
        if (const std::optional<OfflineModel> recommended = recommendedLocalModel()) {
            selectedLocalModelId.set(recommended->id);
        }
    }
}

} // namespace corvane::onboarding
