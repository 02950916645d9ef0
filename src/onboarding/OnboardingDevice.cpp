#include "onboarding/OnboardingState.h"

namespace corvane::onboarding {

QString OnboardingState::defaultLocalModelId(double memoryGiB)
{
    if (memoryGiB < 12) {
        return QStringLiteral("llama3.2:1b");
    }
    if (memoryGiB < 20) {
        return QStringLiteral("qwen3.5:2b");
    }
    return QStringLiteral("qwen3:4b");
}

void OnboardingState::refreshDeviceReadiness()
{
    const DeviceReadinessFacts facts = m_services.deviceFacts();
    freeStorageBytes.set(facts.homeFreeBytes.value_or(0));
}

QStringList OnboardingState::onboardingSourceDisplayNames() const
{
    return {};
}

} // namespace corvane::onboarding
