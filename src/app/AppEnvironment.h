#pragma once

#include "foundation/UserDefaults.h"
#include "platform/PlatformServices.h"

#include <memory>

namespace corvane {

/// The services the application delegate is built from. The program builds the real set once at
/// start-up; tests build one over temporary files and platform doubles.
struct AppEnvironment
{
    std::shared_ptr<UserDefaults> defaults;
    PlatformServices platform;

    /// Settings in the user's configuration folder and the Linux platform layers.
    static AppEnvironment makeDefault();
};

} // namespace corvane
