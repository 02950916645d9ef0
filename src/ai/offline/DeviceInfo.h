#pragma once

#include <QString>

#include <functional>

namespace corvane {

/// What the machine says about itself, as text: read from the system in the program, given by
/// tests.
struct DeviceFacts
{
    /// "x86_64", "arm64", … (the processor architecture the program runs on).
    QString architecture;
    /// The processor section of /proc/cpuinfo (its "model name" and "flags" lines are read).
    QString cpuInfo;
    /// /proc/meminfo (its "MemTotal" line is read).
    QString memInfo;
    /// The kernel release, standing for the system build.
    QString osBuild;
    /// The computer's model as its firmware names it (DMI product name), empty when unreadable.
    QString machine;

    static DeviceFacts readSystem();
};

struct MemoryInfo
{
    qint64 totalMemoryBytes = 0;
    double totalMemoryGB = 0;
    bool canRunLargeModels = false;
    /// Gigabytes a model may take: the whole part of 0.3 × the memory in GiB.
    int recommendedMaxModelSize = 0;
};

enum class ProcessorType
{
    x86_64,
    arm64,
    unknown,
};

struct ProcessorInfo
{
    ProcessorType type = ProcessorType::unknown;
    QString brand;
    bool hasAVX2 = false;
    /// The on-device runtime may run here: x86-64 with AVX2 or arm64, and at least 8 GiB.
    bool supportsLocalAI = false;
    /// Which generation of its line the processor is ("x86_64 family 6 model 85"), as far as the
    /// system says.
    QString chipGeneration;
    /// The computer's model, "unknown" when the firmware does not say.
    QString machineIdentifier;
};

/// The processor and memory facts the on-device runtime decides by. Reads the facts on every call
/// (memory may change under a virtual machine); cheap.
class DeviceInfo
{
public:
    using Source = std::function<DeviceFacts()>;
    explicit DeviceInfo(Source source = &DeviceFacts::readSystem);

    static constexpr qint64 minimumMemoryBytes = 8LL * 1024 * 1024 * 1024;

    MemoryInfo memoryInfo() const;
    ProcessorInfo processorInfo() const;
    /// For the crash marker: "unknown" when the system does not say.
    QString osBuildString() const;
    QString chipBrandString() const;
    /// The compute family the runtime runs its models on: the processor, as no graphics
    /// back end ships here.
    static QString metalFamilyIdentifier();

private:
    Source m_source;
};

} // namespace corvane
