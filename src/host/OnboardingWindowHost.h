#pragma once

#include "host/HostServices.h"

#include <functional>
#include <memory>

namespace corvane {

class AIProviderFactory;
class Accessibility;
class DataSensitivityStore;
class HttpClient;
class OfflineRuntime;
class RedactionSettings;
namespace onboarding {
class OnboardingBrainBackend;
} // namespace onboarding

/// What the onboarding window asks of the composition: its pages' checks, the brain it makes and the
/// example support brain.
class OnboardingWindowHost : public virtual HostServices
{
public:
    virtual ~OnboardingWindowHost() = default;

    /// Reads other applications' fields; null on a desktop without it.
    virtual std::shared_ptr<Accessibility> accessibility() const = 0;

    /// The program's one HTTP client; null in a program composed without one.
    virtual std::shared_ptr<HttpClient> http() const = 0;

    /// The redaction switch and its lists, as the user set them.
    virtual std::shared_ptr<RedactionSettings> redactionSettings() const = 0;

    /// The user's data-sensitivity level over the redaction switch.
    virtual DataSensitivityStore& dataSensitivity() = 0;

    /// Makes a provider for a model choice.
    virtual std::shared_ptr<AIProviderFactory> providerFactory() const = 0;

    /// The on-device runtime and this device's description; null where it is not built in.
    virtual std::shared_ptr<OfflineRuntime> offline() const = 0;

    /// The free bytes where on-device models are stored; empty: the home volume's.
    virtual std::function<qint64()> modelsFreeSpace() const = 0;

    /// Whether brain data may go to a cloud folder of the desktop's.
    virtual bool cloudStorageAvailable() const = 0;

    /// The onboarding brain's road into the program's brains, indexing runs, retrieval and
    /// providers, with a brain controller of its own; one per onboarding window, owned by it.
    virtual std::unique_ptr<onboarding::OnboardingBrainBackend> makeOnboardingBrain() = 0;

    /// Makes the example brain of the maker's support pages unless it was made already; the end
    /// comes as `demoSupportBrainFinished`.
    virtual void createDemoSupportBrainIfNeeded() = 0;

protected:
    OnboardingWindowHost() = default;
    OnboardingWindowHost(const OnboardingWindowHost&) = default;
    OnboardingWindowHost& operator=(const OnboardingWindowHost&) = default;
};

} // namespace corvane
