#pragma once

#include "ai/offline/DeviceInfo.h"

#include <QString>

#include <functional>
#include <optional>

namespace corvane::onboarding {

/// What the device check reads: the processor and memory facts the on-device runtime decides by,
/// the system's name and the free space of the home volume. Read from the system in the program,
/// given by tests.
struct DeviceReadinessFacts
{
    DeviceFacts device;
    /// "Debian GNU/Linux 12 (bookworm)".
    QString osName;
    /// None when the home volume does not answer.
    std::optional<qint64> homeFreeBytes;

    static DeviceReadinessFacts readSystem();
};

using DeviceReadinessSource = std::function<DeviceReadinessFacts()>;

} // namespace corvane::onboarding
