#include "app/AppDelegate.h"

#include "foundation/DebugLog.h"

namespace corvane {

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
{
}

AppDelegate::~AppDelegate() = default;

void AppDelegate::applicationDidFinishLaunching()
{
    if (m_launched) {
        return;
    }
    m_launched = true;
    Q_EMIT didFinishLaunching();
}

void AppDelegate::applicationWillTerminate()
{
    print("applicationWillTerminate");
}

} // namespace corvane

#include "moc_AppDelegate.cpp"
