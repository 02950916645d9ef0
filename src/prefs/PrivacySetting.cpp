/*
 * Reads and writes one stored boolean under a shared key, taking true when none is stored.
 */
#include "prefs/PrivacySetting.h"

#include "foundation/KeyValueStore.h"

namespace corvane::privacySetting {

bool isAllowed(const KeyValueStore& defaults)
{
    return defaults.boolValue(key, true);
}

void setAllowed(KeyValueStore& defaults, bool allowed)
{
    defaults.setValue(key, allowed);
}

} // namespace corvane::privacySetting
