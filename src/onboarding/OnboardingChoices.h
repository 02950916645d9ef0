#pragma once

#include "foundation/Observable.h"
#include "onboarding/OnboardingPages.h"
#include "redaction/DataSensitivity.h"

#include <QString>

#include <optional>

namespace corvane {
class KeyValueStore;
} // namespace corvane

namespace corvane::onboarding {

class OnboardingHost;

/// What the user chose on the choice pages: the privacy mode, the sensitivity level, where brains
/// are stored, and the consent sheet's answer. GUI thread only.
class OnboardingChoices : public ObservableObject
{
    Q_OBJECT
public:
    OnboardingChoices(
        OnboardingHost& host, KeyValueStore& defaults, DataSensitivityStore& sensitivity, QObject* parent = nullptr);

    Published<OnboardingPrivacyMode> selectedPrivacyMode { this, OnboardingPrivacyMode::privateMode };
    Published<DataSensitivityLevel> selectedDataSensitivity { this, DataSensitivityLevel::professional };
    Published<OnboardingStorageOption> selectedStorageOption { this, OnboardingStorageOption::icloud };
    Published<bool> isICloudAvailable { this, false };
    Published<bool> showDataSharingConsentSheet { this, false };
    std::optional<QString> pendingConsentMessage;

    /// The user went past the privacy-mode page: until then no choice lets file names or text leave.
    bool privacyModeChosen() const { return m_privacyModeChosen; }
    void markPrivacyModeChosen() { m_privacyModeChosen = true; }
    /// The private mode is selected and this machine has an on-device engine to take it.
    bool takesOnDevicePages() const;
    /// Applies the selected level (which marks it explicit).
    void applyDataSensitivity();
    /// Stores "brainStorage": cloud only when chosen and available.
    void storeStorageChoice();
    /// Asks the host again whether cloud storage is available (the storage page does on appear);
    /// an unavailable cloud moves a cloud selection to local.
    void refreshCloudAvailability();
    void handleConsentAccepted();
    /// Closes the sheet; where this machine can keep things on it, the private mode comes back.
    /// True when it did.
    bool declineConsent();

    static inline const QString brainStorageKey = QStringLiteral("brainStorage");

private:
    OnboardingHost& m_host;
    KeyValueStore& m_defaults;
    DataSensitivityStore& m_sensitivity;
    bool m_privacyModeChosen = false;
};

} // namespace corvane::onboarding
