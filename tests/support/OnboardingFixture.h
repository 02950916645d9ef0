#pragma once

// The onboarding state over temporary stores, a recording host and scripted device facts; shared by
// the onboarding's model and view tests.

#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UsageLog.h"
#include "foundation/UserDefaults.h"
#include "onboarding/OnboardingState.h"
#include "redaction/DataSensitivity.h"
#include "redaction/RedactionSettings.h"

#include <QTemporaryDir>

#include <memory>
#include <utility>
#include <vector>

namespace corvane::onboarding::testing {

/// Records what the onboarding asked of the program, in order.
class RecordingOnboardingHost : public OnboardingHost
{
public:
    bool cloudAvailable = false;
    bool privateModeSupported = false;
    QStringList calls;
    std::vector<OnboardingMainWindowRequest> mainWindows;
    /// Run when the window is asked to close (a test may read the stores at that moment).
    std::function<void()> onClose;

    bool isCloudStorageAvailable() const override { return cloudAvailable; }
    bool supportsBuiltInPrivateMode() const override { return privateModeSupported; }
    void createDemoSupportBrainIfNeeded() override { calls << QStringLiteral("demoBrain"); }
    void closeOnboardingWindow() override
    {
        calls << QStringLiteral("close");
        if (onClose) {
            onClose();
        }
    }
    void openMainWindow(const OnboardingMainWindowRequest& request) override
    {
        calls << QStringLiteral("openMainWindow");
        mainWindows.push_back(request);
    }
};

struct RecordedEvent
{
    QString name;
    UsageProperties properties;

    /// The property as text; empty when absent.
    QString property(const QString& key) const
    {
        const auto found = properties.constFind(key);
        return found == properties.constEnd() ? QString() : found->toString();
    }
};

/// A machine of `memoryGiB` with `freeBytes` free in the home volume.
inline DeviceReadinessFacts deviceFacts(double memoryGiB, std::optional<qint64> freeBytes = 50'000'000'000LL)
{
    DeviceReadinessFacts facts;
    facts.device.architecture = QStringLiteral("x86_64");
    facts.device.cpuInfo = QStringLiteral("model name\t: Test CPU 9000\nflags\t\t: fpu avx2\n");
    facts.device.memInfo = QStringLiteral("MemTotal:       %1 kB\n").arg(qint64(memoryGiB * 1024 * 1024));
    facts.device.osBuild = QStringLiteral("6.1.0");
    facts.osName = QStringLiteral("Debian GNU/Linux 12 (bookworm)");
    facts.homeFreeBytes = freeBytes;
    return facts;
}

class OnboardingStores
{
public:
    OnboardingStores()
    {
        installUsageLog(std::make_shared<UsageLog>([] { return true; },
            [this](const QString& name, const UsageProperties& properties) {
                events.push_back({ name, properties });
            }));
    }
    ~OnboardingStores() { installUsageLog(nullptr); }
    OnboardingStores(const OnboardingStores&) = delete;
    OnboardingStores& operator=(const OnboardingStores&) = delete;

    std::unique_ptr<OnboardingState> makeState(double memoryGiB = 16)
    {
        OnboardingServices services { host, *defaults, synced, sensitivity, redaction, [memoryGiB] {
                                         return deviceFacts(memoryGiB);
                                     } };
        return std::make_unique<OnboardingState>(std::move(services));
    }

    /// The events of that name, in order.
    std::vector<RecordedEvent> eventsNamed(const QString& name) const
    {
        std::vector<RecordedEvent> found;
        for (const RecordedEvent& event : events) {
            if (event.name == name) {
                found.push_back(event);
            }
        }
        return found;
    }

    std::unique_ptr<UserDefaults> defaults = UserDefaults::createTemporary();
    QTemporaryDir dir;
    SyncedKeyValueStore synced { dir.path() + QStringLiteral("/synced.json") };
    std::shared_ptr<BrainDirectorySnapshot> brains = std::make_shared<BrainDirectorySnapshot>();
    RedactionSettings redaction { *defaults, synced, brains };
    DataSensitivityStore sensitivity { *defaults, synced, redaction };
    RecordingOnboardingHost host;
    std::vector<RecordedEvent> events;
};

} // namespace corvane::onboarding::testing
