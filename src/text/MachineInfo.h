#pragma once

#include <QString>

namespace corvane {

/// The machine's processor architecture ("x86_64", "aarch64").
QString getCPUArchitecture();

} // namespace corvane
