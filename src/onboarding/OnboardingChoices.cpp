/*
 * Holds the user's onboarding choices as public observable values and writes two of them out on
 * request: the sensitivity level to its store, the storage place to the defaults. The privacy mode
 * stays in memory, where OnboardingChatModel reads it. What the host says this machine offers sets
 * the starting values and limits what takes effect.
 */
#include "onboarding/OnboardingChoices.h"

#include "foundation/KeyValueStore.h"
#include "foundation/UsageLog.h"
#include "onboarding/OnboardingHost.h"

namespace corvane::onboarding {

OnboardingChoices::OnboardingChoices(
    OnboardingHost& host, KeyValueStore& defaults, DataSensitivityStore& sensitivity, QObject* parent)
    : ObservableObject(parent)
    , m_host(host)
    , m_defaults(defaults)
    , m_sensitivity(sensitivity)
{
    // A level shows as chosen only once the user chose one; until then the page proposes the
    // recommended one, whatever an earlier default stored.
    if (defaults.boolValue(DataSensitivityStore::explicitKey)) {
        selectedDataSensitivity.set(sensitivity.current());
    }
    isICloudAvailable.set(host.isCloudStorageAvailable());
    // This is a preselection: m_privacyModeChosen stays false, so OnboardingChatModel still holds
    // back questions to models elsewhere.
    selectedPrivacyMode.set(
        host.supportsBuiltInPrivateMode() ? OnboardingPrivacyMode::privateMode : OnboardingPrivacyMode::hybrid);
}

bool OnboardingChoices::takesOnDevicePages() const
{
    return selectedPrivacyMode.get() == OnboardingPrivacyMode::privateMode && m_host.supportsBuiltInPrivateMode();
}

void OnboardingChoices::applyDataSensitivity()
{
    m_sensitivity.apply(selectedDataSensitivity.get(), QStringLiteral("onboarding"));
}

void OnboardingChoices::refreshCloudAvailability()
{
    isICloudAvailable.set(m_host.isCloudStorageAvailable());
    // The move goes one way: a cloud that comes back leaves a local selection alone.
    if (!isICloudAvailable.get() && selectedStorageOption.get() == OnboardingStorageOption::icloud) {
        selectedStorageOption.set(OnboardingStorageOption::local);
    }
}

void OnboardingChoices::storeStorageChoice()
{
    // Both values are tested because the selection starts as icloud whatever the host reports:
    // icloud selected with no cloud available stores false and logs "Local".
    const bool cloud = selectedStorageOption.get() == OnboardingStorageOption::icloud && isICloudAvailable.get();
    m_defaults.setValue(brainStorageKey, cloud);
    trackLog(QStringLiteral("User.Onboarding.StorageChoice.Selected"),
        { { QStringLiteral("storage"), cloud ? QStringLiteral("iCloud") : QStringLiteral("Local") },
            { QStringLiteral("iCloudAvailable"),
                isICloudAvailable.get() ? QStringLiteral("true") : QStringLiteral("false") } });
}

void OnboardingChoices::handleConsentAccepted()
{
    showDataSharingConsentSheet.set(false);
    // Nothing raises the sheet yet; a held message would be sent by the file chat.
    pendingConsentMessage.reset();
}

bool OnboardingChoices::declineConsent()
{
    showDataSharingConsentSheet.set(false);
    pendingConsentMessage.reset();
    if (!m_host.supportsBuiltInPrivateMode()) {
        return false;
    }
    // Set without marking the mode as chosen, so privacyModeChosen() keeps its value.
    selectedPrivacyMode.set(OnboardingPrivacyMode::privateMode);
    return true;
}

} // namespace corvane::onboarding

#include "moc_OnboardingChoices.cpp"
