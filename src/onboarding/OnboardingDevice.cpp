/*
 * Holds one set of measured machine facts and turns it into the names and scores the device page
 * shows. The constructor measures synchronously; a refresh measures on a worker and swaps the
 * facts in once they arrive. Both also copy the free space into freeStorageBytes, which the
 * storage text reads. Scores and recommendation texts come from the figures functions, so none are
 * worked out here.
 */
#include "onboarding/OnboardingDevice.h"

#include "foundation/Tasks.h"
#include "onboarding/OnboardingFigures.h"
#include "onboarding/OnboardingHost.h"

#include <QPointer>

namespace corvane::onboarding {

// The member order matters: m_facts calls the m_source member because the parameter has already
// been moved from, and m_device reads m_facts through its lambda.
OnboardingDevice::OnboardingDevice(const OnboardingHost& host, DeviceReadinessSource source, QObject* parent)
    : ObservableObject(parent)
    , m_host(host)
    , m_source(std::move(source))
    , m_facts(m_source())
    , m_device([this] { return m_facts.device; })
{
    freeStorageBytes.set(m_facts.homeFreeBytes.value_or(0));
}

QString OnboardingDevice::defaultLocalModelId(double memoryGiB)
{
    // The limits match those in figures::recommendationBody, so change both together: 11.9 GiB
    // takes the first model, 12 the second, 20 the third.
    if (memoryGiB < 12) {
        return QStringLiteral("llama3.2:1b");
    }
    if (memoryGiB < 20) {
        return QStringLiteral("qwen3.5:2b");
    }
    return QStringLiteral("qwen3:4b");
}

void OnboardingDevice::refreshDeviceReadiness()
{
    detach(measureDevice(), QStringLiteral("[Onboarding] Device check"));
}

QCoro::Task<void> OnboardingDevice::measureDevice()
{
    QPointer<OnboardingDevice> self(this);
    // The worker gets its own copy of the source, so it never touches this object, which may be
    // destroyed while the measurement runs.
    auto measuring = offload([source = m_source] { return source(); });
    DeviceReadinessFacts facts = co_await std::move(measuring);
    if (!self) {
        co_return;
    }
    // m_facts is a plain member, so its change is announced by hand, before the new facts replace
    // the old.
    sendWillChange();
    m_facts = std::move(facts);
    freeStorageBytes.set(m_facts.homeFreeBytes.value_or(0));
}

QString OnboardingDevice::processorDisplayName() const
{
    const QString brand = m_device.processorInfo().brand;
    const QString architecture = m_facts.device.architecture;
    return (brand.isEmpty() ? QStringLiteral("Unknown") : brand) + QStringLiteral(" (")
        + (architecture.isEmpty() ? QStringLiteral("Unknown") : architecture) + u')';
}

QString OnboardingDevice::memoryDisplayName() const
{
    return figures::memoryByteCount(m_device.memoryInfo().totalMemoryBytes);
}

QString OnboardingDevice::freeStorageDisplayName() const
{
    return figures::fileByteCount(freeStorageBytes.get());
}

QString OnboardingDevice::osDisplayName() const
{
    const QString name = m_facts.osName;
    return name.isEmpty() ? QStringLiteral("Unknown") : name;
}

double OnboardingDevice::processorReadinessScore() const
{
    return figures::engineReadinessScore(m_host.supportsBuiltInPrivateMode());
}

double OnboardingDevice::memoryReadinessScore() const
{
    return figures::memoryReadinessScore(m_device.memoryInfo().totalMemoryGB);
}

double OnboardingDevice::osReadinessScore() const
{
    // What decides here is whether the on-device engine is installed, not the system's version.
    return figures::engineReadinessScore(m_host.supportsBuiltInPrivateMode());
}

QString OnboardingDevice::deviceRecommendationBody() const
{
    return figures::recommendationBody(m_device.memoryInfo().totalMemoryGB);
}

} // namespace corvane::onboarding

#include "moc_OnboardingDevice.cpp"
