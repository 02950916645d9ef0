#include "app/AppEnvironment.h"

#include "platform/AlertService.h"

namespace corvane {

AppEnvironment AppEnvironment::makeDefault()
{
    AppEnvironment environment;
    environment.defaults = std::make_shared<UserDefaults>(UserDefaults::defaultPath());
    environment.synced = std::make_shared<SyncedKeyValueStore>();
    environment.platform = makeLinuxPlatformServices();
    environment.parsers = makeParsers(environment.platform);
    return environment;
}

std::shared_ptr<ParserDispatch> AppEnvironment::makeParsers(const PlatformServices& platform)
{
    ParserServices services;
    services.recognizer = platform.textRecognizer;
    services.speech = platform.speech;
    services.alerts = platform.alerts.get();
    return std::make_shared<ParserDispatch>(std::move(services));
}

} // namespace corvane
