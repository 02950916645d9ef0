#pragma once

#include "foundation/SyncedKeyValueStore.h"
#include "foundation/UserDefaults.h"
#include "platform/desktop/PlatformServices.h"

#include <memory>

namespace corvane {

/// The services the application delegate is built from. The program builds the real set once at
/// start-up; tests build one over temporary files and platform doubles.
struct AppEnvironment
{
    std::shared_ptr<UserDefaults> defaults;
    /// The store that follows the user between computers; absent in tests that do not need it.
    std::shared_ptr<SyncedKeyValueStore> synced;
    PlatformServices platform;

    /// Settings and the synced store in the user's configuration folder, and the Linux platform layers.
    static AppEnvironment makeDefault();
};

} // namespace corvane
