#include "app/AppEnvironment.h"

namespace corvane {

AppEnvironment AppEnvironment::makeDefault()
{
    AppEnvironment environment;
    environment.defaults = std::make_shared<UserDefaults>(UserDefaults::defaultPath());
    environment.synced = std::make_shared<SyncedKeyValueStore>();
    environment.platform = makeLinuxPlatformServices();
    return environment;
}

} // namespace corvane
