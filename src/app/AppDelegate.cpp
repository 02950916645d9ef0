#include "app/AppDelegate.h"

#include "foundation/DebugLog.h"

namespace corvane {

AppDelegate::AppDelegate(AppEnvironment environment, QObject* parent)
    : QObject(parent)
    , m_environment(std::move(environment))
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched) {
        return;
    }
    m_launched = true;
    // The switch is decided once per launch; changing the setting takes effect at the next one.
    applyTraceSwitch(m_environment.defaults->stringValue(traceSwitchKey));
    Q_EMIT didFinishLaunching();
}

void AppDelegate::applicationWillTerminate()
{
    print("applicationWillTerminate");
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
