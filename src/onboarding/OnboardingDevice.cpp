#include "onboarding/OnboardingState.h"

#include "foundation/Tasks.h"
#include "onboarding/OnboardingFigures.h"

#include <QPointer>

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
    detach(measureDevice(), QStringLiteral("[Onboarding] Device check"));
}

QCoro::Task<void> OnboardingState::measureDevice()
{
    QPointer<OnboardingState> self(this);
    auto measuring = offload([source = m_services.deviceFacts] { return source(); });
    DeviceReadinessFacts facts = co_await std::move(measuring);
    if (!self) {
        co_return;
    }
    sendWillChange();
    m_facts = std::move(facts);
    freeStorageBytes.set(m_facts.homeFreeBytes.value_or(0));
}

QString OnboardingState::processorDisplayName() const
{
    const QString brand = m_device.processorInfo().brand;
    const QString architecture = m_facts.device.architecture;
    return (brand.isEmpty() ? QStringLiteral("Unknown") : brand) + QStringLiteral(" (")
        + (architecture.isEmpty() ? QStringLiteral("Unknown") : architecture) + u')';
}

QString OnboardingState::memoryDisplayName() const
{
    return figures::memoryByteCount(m_device.memoryInfo().totalMemoryBytes);
}

QString OnboardingState::freeStorageDisplayName() const
{
    return figures::fileByteCount(freeStorageBytes.get());
}

QString OnboardingState::osDisplayName() const
{
    const QString name = m_facts.osName;
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

double OnboardingState::processorReadinessScore() const
{
    return figures::engineReadinessScore(supportsBuiltInPrivateMode());
}

double OnboardingState::memoryReadinessScore() const
{
    return figures::memoryReadinessScore(m_device.memoryInfo().totalMemoryGB);
}

double OnboardingState::storageReadinessScore() const
{
    const std::optional<OfflineModel> model = selectedLocalModel();
    return figures::storageReadinessScore(
        freeStorageBytes.get(), model ? std::optional<qint64>(model->fileSizeBytes) : std::nullopt);
}

double OnboardingState::osReadinessScore() const
{
    // What decides here is whether the on-device engine is installed, not the system's version.
    return figures::engineReadinessScore(supportsBuiltInPrivateMode());
}

bool OnboardingState::isStorageReadinessLow() const
{
    return figures::storageScoreIsLow(storageReadinessScore());
}

QString OnboardingState::deviceRecommendationHeadline() const
{
    const std::optional<OfflineModel> model = recommendedLocalModel();
    return figures::recommendationHeadline(model ? std::optional<QString>(model->name) : std::nullopt);
}

QString OnboardingState::deviceRecommendationBody() const
{
    return figures::recommendationBody(m_device.memoryInfo().totalMemoryGB);
}

} // namespace corvane::onboarding
