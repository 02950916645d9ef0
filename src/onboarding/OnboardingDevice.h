#pragma once

#include "ai/offline/DeviceInfo.h"
#include "foundation/Observable.h"
#include "onboarding/DeviceReadinessFacts.h"

#include <QCoro/QCoroTask>
#include <QString>

namespace corvane::onboarding {

class OnboardingHost;

/// The device check's facts: this machine's processor, memory, free space and system, measured
/// once at the start and again on request. GUI thread only.
class OnboardingDevice : public ObservableObject
{
    Q_OBJECT
public:
    OnboardingDevice(const OnboardingHost& host, DeviceReadinessSource source, QObject* parent = nullptr);

    Published<qint64> freeStorageBytes { this, 0 };
    /// The default on-device chat model for `memoryGiB` of memory (12 and 20 GiB thresholds).
    static QString defaultLocalModelId(double memoryGiB);
    /// The memory the facts measured last tell, in GiB.
    double memoryGiB() const { return m_device.memoryInfo().totalMemoryGB; }
    /// Measures the machine again on a worker (the disk may be slow to answer); the device page
    /// redraws when the facts arrive. The pages read only the facts measured last.
    void refreshDeviceReadiness();
    /// "<processor> (<architecture>)" of the processor facts ("Unknown" where the system is silent).
    QString processorDisplayName() const;
    /// The memory in whole gigabytes of 1024³ bytes.
    QString memoryDisplayName() const;
    QString freeStorageDisplayName() const;
    /// The system's own name ("Debian GNU/Linux 12 (bookworm)").
    QString osDisplayName() const;
    /// 1 where the on-device engine runs, else 0.2; the system's score alike.
    double processorReadinessScore() const;
    double memoryReadinessScore() const;
    double osReadinessScore() const;
    QString deviceRecommendationBody() const;

private:
    QCoro::Task<void> measureDevice();

    const OnboardingHost& m_host;
    DeviceReadinessSource m_source;
    DeviceReadinessFacts m_facts;
    DeviceInfo m_device;
};

} // namespace corvane::onboarding
