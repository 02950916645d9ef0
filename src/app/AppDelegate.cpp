#include "app/AppDelegate.h"

#include "ai/settings/LaunchSettings.h"
#include "foundation/DebugLog.h"
#include "foundation/SyncedKeyValueStore.h"
#include "foundation/Tasks.h"
#include "text/Edition.h"

namespace corvane {

AppDelegate::AppDelegate(AppEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{ }

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched) {
        return;
    }
    m_launched = true;
    // The switch is decided once per launch; changing the setting takes effect at the next one.
    applyTraceSwitch(m_environment.defaults->stringValue(traceSwitchKey));
    // Keys that earlier versions kept in clear move into the secret store before anything asks for them.
    const ApiKeyStores keyStores { m_environment.platform.secrets, m_environment.defaults, m_environment.synced };
    detach(launchSettings::prepareAtLaunch(keyStores, isTovalo(), m_environment.platform.loginItem),
        QStringLiteral("Settings at launch"));
    Q_EMIT didFinishLaunching();
}

void AppDelegate::applicationWillTerminate()
{
    print("applicationWillTerminate");
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
