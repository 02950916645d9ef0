#include "vocabulary/ColorCode.h"

#include "foundation/KeyValueStore.h"

namespace corvane {

int readColorCode(const KeyValueStore& defaults)
{
    return defaults.intValue(colorCodeKey, 0);
}

void writeColorCode(KeyValueStore& defaults, int code)
{
    defaults.setValue(colorCodeKey, code);
}

} // namespace corvane
