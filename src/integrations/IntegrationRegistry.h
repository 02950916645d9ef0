#pragma once

#include "foundation/Result.h"
#include "store/StoreContext.h"

#include <QString>

namespace corvane {

class SyncedKeyValueStore;

/// The launch pass that gives every brain one integration record of each kind it lists.
namespace IntegrationRegistry {

/// Set once the pass has been saved; while it is absent the pass runs at each launch.
inline const QString installedFlagKey = QStringLiteral("isIntegrationInstalled_V2");

/// Adds to every visible brain an inactive record of each listed kind it lacks (kinds compared as
/// stored, exactly), saves once, and only then sets the flag: after a failed save the store is as
/// it was and the pass runs again next time. Does nothing when the flag is set. The number of
/// records added.
Result<int> ensureAll(StoreContext& context, SyncedKeyValueStore& synced);

} // namespace IntegrationRegistry

} // namespace corvane
