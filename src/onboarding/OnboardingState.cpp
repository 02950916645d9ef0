#include "onboarding/OnboardingState.h"

#include "foundation/KeyValueStore.h"
#include "redaction/RedactionSettings.h"

namespace corvane::onboarding {

OnboardingState::OnboardingState(OnboardingServices services, QObject* parent)
    : ObservableObject(parent)
    , m_services(std::move(services))
    , m_device([source = m_services.deviceFacts] { return source().device; })
{
    // A level shows as chosen only once the user chose one; until then the page proposes the
    // recommended one, whatever an earlier default stored.
    if (m_services.defaults.boolValue(DataSensitivityStore::explicitKey)) {
        selectedDataSensitivity.set(m_services.sensitivity.current());
    }
    isICloudAvailable.set(m_services.host.isCloudStorageAvailable());
    selectedPrivacyMode.set(
        supportsBuiltInPrivateMode() ? OnboardingPrivacyMode::privateMode : OnboardingPrivacyMode::hybrid);
    refreshDeviceReadiness();
    selectedLocalModelId.set(defaultLocalModelId(m_device.memoryInfo().totalMemoryGB));
}

OnboardingState::~OnboardingState() = default;

bool OnboardingState::supportsBuiltInPrivateMode() const
{
    return m_services.host.supportsBuiltInPrivateMode();
}

bool OnboardingState::isRedactionActive() const
{
    return m_services.redaction.readEnabled();
}

bool OnboardingState::reduceMotion() const
{
    return m_services.defaults.boolValue(reduceMotionKey);
}

} // namespace corvane::onboarding
